#pragma once
// A device that draws nothing and keeps every vertex it is given, read as the batcher's 24-byte
// vertex, so a test can tell what reached the device and where.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/null/null_graphics_device.h"
#include "graphics/primitive_batcher.h"

namespace pixel_test {

class VertexRecordingDevice final : public NullGraphicsDevice {
public:
    void DrawVertices(int32_t, int32_t size, const void* data, int32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (int32_t i = 0; i < count; ++i, bytes += size) {
            BatchVertex24 v;
            std::memcpy(&v, bytes, sizeof(v));
            vertices.push_back(v);
        }
    }
    std::vector<BatchVertex24> vertices;
};

}  // namespace pixel_test
