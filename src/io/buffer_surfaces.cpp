#include "io/buffer_surfaces.h"
#include "platform/service_slot.h"

#include <cstring>

#include "io/buffer.h"
#include "platform/gs_assert.h"

namespace {

class NoBufferSurfaces final : public BufferSurfaceService {
public:
    bool Size(int32_t, int32_t&, int32_t&) override
    {
        GS_UNWIRED("BufferSurfaces::Size");
        return false;
    }
    std::vector<uint32_t> ReadPixels(int32_t) override
    {
        GS_UNWIRED("BufferSurfaces::ReadPixels");
        return {};
    }
    void WritePixels(int32_t, const uint32_t*) override { GS_UNWIRED("BufferSurfaces::WritePixels"); }
};

NoBufferSurfaces g_none;

}  // namespace

constinit ServiceSlot<BufferSurfaceService> BufferSurfaces{"BufferSurfaces", g_none};
const ServiceListing g_serviceListed{BufferSurfaces};

void Buffer_GetSurface(IBuffer& buffer, int32_t surface, int32_t offset, int32_t stride)
{
    int32_t width = 0, height = 0;
    if (!BufferSurfaces().Size(surface, width, height) || width <= 0 || height <= 0 || offset < 0) return;
    const int64_t rowBytes = int64_t(width) * 4, step = rowBytes + stride;
    const int64_t lastRow = int64_t(offset) + int64_t(height - 1) * step;
    // Rows may be closer together than a row is long, or in reverse, but every one lies inside: a
    // negative offset, or a row before the start or past the end, would be written outside the block.
    if (lastRow < 0 || lastRow + rowBytes > buffer.Size() || int64_t(offset) + rowBytes > buffer.Size()) return;
    const std::vector<uint32_t> pixels = BufferSurfaces().ReadPixels(surface);
    if (pixels.size() != size_t(width) * size_t(height)) return;
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(buffer.Data() + offset + int64_t(row) * step, &pixels[size_t(row) * size_t(width)], size_t(rowBytes));
}

void Buffer_SetSurface(IBuffer& buffer, int32_t surface, int32_t offset)
{
    int32_t width = 0, height = 0;
    // A negative offset would read the pixels from outside the block.
    if (!BufferSurfaces().Size(surface, width, height) || width <= 0 || height <= 0 || offset < 0) return;
    const int64_t bytes = int64_t(width) * height * 4;
    if (int64_t(offset) + bytes > buffer.Size()) return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    std::memcpy(pixels.data(), buffer.Data() + offset, size_t(bytes));
    BufferSurfaces().WritePixels(surface, pixels.data());
}
