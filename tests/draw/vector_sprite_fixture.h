#pragma once
// Vector sprite data for tests: solid rectangles placed in one frame, in the words the container
// and ".qms" files hold.
#include <cstdint>
#include <functional>
#include <vector>

#include "container_writer/vector_sprite_words.h"

namespace vector_fixture {

using container_writer::VectorSpriteWords;

constexpr float kPixel = 20.0f;   // twentieths of a pixel

inline void Solid(VectorSpriteWords& w, uint32_t argb) { VectorSpriteWords::SolidFill(w, argb); }

// A rectangle in pixels as a shape item with a solid fill.
inline void SolidRectangle(VectorSpriteWords& w, int32_t id, uint32_t argb, float left, float top, float right,
                           float bottom, int32_t version = 6)
{
    w.Rectangle(id, version, [&](VectorSpriteWords& s) { Solid(s, argb); }, left * kPixel, top * kPixel,
                right * kPixel, bottom * kPixel);
}

// One frame placing the items in order at depths 1, 2, ...; `clips[k]` is the clip depth of shape k.
inline std::vector<uint8_t> OneFrame(const std::function<void(VectorSpriteWords&)>& items, int32_t itemCount,
                                     const std::vector<int32_t>& clips, float size, int32_t version = 6,
                                     const std::function<void(VectorSpriteWords&)>& masks = {},
                                     uint32_t maskCount = 0, int32_t maskSize = 0)
{
    VectorSpriteWords w;
    w.Header(version);
    w.U32(uint32_t(itemCount));
    items(w);
    w.Timeline(1, 0, size * kPixel, 0, size * kPixel, maskCount, maskSize, maskSize);
    w.Frame(uint32_t(clips.size()), 0, size * kPixel, 0, size * kPixel);
    for (size_t k = 0; k < clips.size(); ++k)
        w.Placed(int32_t(k), int32_t(k) + 1, clips[k]);
    if (masks)
        masks(w);
    return w.Data();
}

}  // namespace vector_fixture
