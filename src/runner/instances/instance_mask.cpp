/*
 * Decides whether a point, rectangle, ellipse, line or second sprite touches a solid pixel of a
 * sprite's mask as placed in the room. The tests go backwards: they take room pixels, map each to
 * a mask pixel and read that byte, stopping at the first hit. Apart from the point test they visit
 * only room pixels within `place.box`, so the caller must have that box up to date. The shape
 * tests share one mapping, which rounds down; the sprite-against-sprite test has its own, which
 * truncates, and the two differ by a pixel at some edges. Nothing is kept between calls.
 */
#include "runner/instances/instance_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "runner/instances/instance_bbox.h"
#include "services/profiler.h"

namespace {

// In degrees. The shape tests treat a smaller angle as no turn; Mask_CollideSprites compares with
// 0 exactly instead.
constexpr float kAngleEpsilon = 0.0001f;

// The frame's mask, or null when the sprite has none.
const uint8_t* FrameMask(const InstanceSpriteInfo& sprite, int32_t frame)
{
    // Tested before the remainder below, which would divide by zero with no masks.
    if (sprite.maskCount <= 0 || !sprite.masks)
        return nullptr;
    int32_t k = frame % sprite.maskCount;
    // The remainder keeps the sign of `frame`: frame -1 of 4 masks gives -1, and adding 4 picks
    // mask 3.
    if (k < 0)
        k += sprite.maskCount;
    return sprite.masks[k];
}

// Room pixel to mask pixel: either the plain mapping (offset and scale, rounded down) or the
// rotation mapping (turned back by the angle first).
class PixelMapping {
public:
    // Sine and cosine are worked out once here because Map runs for each room pixel of an area.
    PixelMapping(const InstanceSpriteInfo& sprite, const InstancePlacement& place, bool rotate)
        : m_x(static_cast<float>(place.x)), m_y(static_cast<float>(place.y)), m_xscale(place.xscale),
          m_yscale(place.yscale), m_originX(static_cast<float>(sprite.originX)),
          m_originY(static_cast<float>(sprite.originY)), m_rotate(rotate)
    {
        if (rotate) {
            // The angle is negated to undo the sprite's turn. At 90 degrees the sine is -1 and the
            // cosine about 0, so a room pixel 10 above the position (dy = -10) lands about 10 to
            // the right of the origin in the mask: the sprite's right side points up.
            const float theta = -place.angle * kPiSingle / 180.0f;
            m_sin = std::sin(theta);
            m_cos = std::cos(theta);
        }
    }

    void Map(float px, float py, int64_t& u, int64_t& v) const
    {
        const float dx = px - m_x;
        const float dy = py - m_y;
        if (m_rotate) {
            // The division by the scales follows the turn, so the scales act along the sprite's
            // own axes and not the room's.
            u = Float_ToInt32Floor((dy * m_sin + dx * m_cos) / m_xscale + m_originX);
            v = Float_ToInt32Floor((dy * m_cos - dx * m_sin) / m_yscale + m_originY);
        } else {
            // Rounding down keeps pixels left of the mask outside it: with origin 0, scale 2 and
            // dx = -1 the value -0.5 becomes -1, which Mask_IsSolid rejects, while truncation
            // would give column 0.
            u = Float_ToInt32Floor(dx / m_xscale + m_originX);
            v = Float_ToInt32Floor(dy / m_yscale + m_originY);
        }
    }

private:
    float m_x, m_y, m_xscale, m_yscale, m_originX, m_originY;
    bool m_rotate;
    float m_sin = 0.0f;
    float m_cos = 1.0f;
};

// Edges are inclusive. Boxes that do not overlap give left > right or top > bottom (0..4 with
// 10..12 gives 10..4), and the loops over such an area run zero times, so no separate test for
// emptiness is needed.
InstanceBox Intersect(const InstanceBox& a, const InstanceBox& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// An angle of 360 is not unturned here and goes through the rotation, as does a NaN angle, which
// fails the comparison.
bool Unturned(const InstancePlacement& place)
{
    return std::fabs(place.angle) < kAngleEpsilon;
}

// Every cell of the area (inclusive), rows outer; stops at the first cell `test` accepts.
template <typename Test>
bool AnyCell(const InstanceBox& area, Test test)
{
    // The counters are 64 bits wide so that the loop still ends when an edge is the largest 32-bit
    // value.
    for (int64_t cy = area.top; cy <= area.bottom; ++cy) {
        for (int64_t cx = area.left; cx <= area.right; ++cx) {
            if (test(cx, cy))
                return true;
        }
    }
    return false;
}

// The rectangle and ellipse tests: solid pixels in the area, optionally only those `counts` admits.
template <typename Counts>
bool AnySolidInArea(const InstanceSpriteInfo& sprite, const uint8_t* mask, const InstancePlacement& place,
                    const InstanceBox& area, Counts counts)
{
    // Without scale or turn the mapping is a whole-number shift, exact and free of float work.
    // With origin 8 and the instance at x = 100, `du` is -92 and room column 95 reads mask column
    // 3.
    if (place.xscale == 1.0f && place.yscale == 1.0f && Unturned(place)) {
        const int64_t du = int64_t{sprite.originX} - place.x;
        const int64_t dv = int64_t{sprite.originY} - place.y;
        return AnyCell(area, [&](int64_t cx, int64_t cy) {
            return counts(cx, cy) && Mask_IsSolid(sprite, mask, cx + du, cy + dv);
        });
    }
    // The rotation mapping is used even when only the scales differ from 1; at angle 0 its sine is
    // 0 and its cosine 1, which gives the plain mapping's result.
    const PixelMapping mapping(sprite, place, true);
    return AnyCell(area, [&](int64_t cx, int64_t cy) {
        if (!counts(cx, cy))
            return false;
        int64_t u = 0;
        int64_t v = 0;
        mapping.Map(static_cast<float>(cx), static_cast<float>(cy), u, v);
        return Mask_IsSolid(sprite, mask, u, v);
    });
}

}  // namespace

// The mask holds one byte per pixel, row after row: in a frame 16 wide, pixel (3, 2) is byte 35.
// The range test must precede the read, since a `u` past the width would otherwise land in the
// next row. Callers rely on it and pass coordinates without clipping them to the frame.
bool Mask_IsSolid(const InstanceSpriteInfo& sprite, const uint8_t* mask, int64_t u, int64_t v)
{
    if (u < 0 || v < 0 || u >= sprite.width || v >= sprite.height)
        return false;
    return mask[v * sprite.width + u] != 0;
}

bool Mask_CollidePoint(const InstanceSpriteInfo& sprite, const InstancePlacement& place, int32_t px, int32_t py)
{
    // `place.box` is not consulted here; a point off the sprite is turned down by the range test
    // in Mask_IsSolid.
    const uint8_t* mask = FrameMask(sprite, place.frame);
    if (!mask)
        return true;
    // The order of the two tests counts: a sprite with neither masks nor frames has already
    // answered true above.
    if (sprite.frameCount <= 0)
        return false;
    const PixelMapping mapping(sprite, place, !Unturned(place));
    int64_t u = 0;
    int64_t v = 0;
    mapping.Map(static_cast<float>(px), static_cast<float>(py), u, v);
    return Mask_IsSolid(sprite, mask, u, v);
}

bool Mask_CollideRectangle(const InstanceSpriteInfo& sprite, const InstancePlacement& place, const InstanceBox& rectangle)
{
    const uint8_t* mask = FrameMask(sprite, place.frame);
    if (!mask)
        return true;
    if (sprite.frameCount <= 0)
        return false;
    return AnySolidInArea(sprite, mask, place, Intersect(place.box, rectangle), [](int64_t, int64_t) { return true; });
}

bool Mask_CollideEllipse(const InstanceSpriteInfo& sprite, const InstancePlacement& place, const InstanceBox& rectangle)
{
    const uint8_t* mask = FrameMask(sprite, place.frame);
    if (!mask)
        return true;
    if (sprite.frameCount <= 0)
        return false;
    // Whole-number halves, summed in 64 bits to avoid overflow. A rectangle from 10 to 20 has
    // centre 15 and radius 5, so column 20 on the centre row gives exactly 1 and counts. From 10
    // to 13 the centre is 11 and the radius 1, so column 13 gives 2 and is left out.
    const int64_t ex = (int64_t{rectangle.left} + rectangle.right) / 2;
    const int64_t ey = (int64_t{rectangle.top} + rectangle.bottom) / 2;
    // A radius of 0 (a rectangle one or two pixels across) divides by zero: the centre line's
    // cells give NaN and count, the others give infinity and are skipped.
    const double rx = static_cast<double>((int64_t{rectangle.right} - rectangle.left) / 2);
    const double ry = static_cast<double>((int64_t{rectangle.bottom} - rectangle.top) / 2);
    return AnySolidInArea(sprite, mask, place, Intersect(place.box, rectangle), [&](int64_t cx, int64_t cy) {
        const double u = static_cast<double>(cx - ex) / rx;
        const double v = static_cast<double>(cy - ey) / ry;
        // Written as a negation so that NaN counts as inside; `<= 1.0` would drop those cells.
        return !(u * u + v * v > 1.0);
    });
}

bool Mask_CollideLine(const InstanceSpriteInfo& sprite, const InstancePlacement& place, int32_t x1, int32_t y1,
                      int32_t x2, int32_t y2)
{
    // A line along an axis is a rectangle one pixel thick. This also takes the single point, for
    // which the slope below would be 0 / 0.
    if (x1 == x2 || y1 == y2) {
        const InstanceBox rectangle{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return Mask_CollideRectangle(sprite, place, rectangle);
    }
    const uint8_t* mask = FrameMask(sprite, place.frame);
    if (!mask)
        return true;
    if (sprite.frameCount <= 0)
        return false;
    const PixelMapping mapping(sprite, place, true);
    int64_t u = 0;
    int64_t v = 0;
    // Stepping along the longer axis takes one sample per row or column and leaves no gaps. From
    // (0, 0) to (3, 10) the rows are stepped with slope 0.3, so row 5 samples column 1.5. Both
    // ends are swapped together to make the loop run upwards.
    if (std::llabs(int64_t{x2} - x1) < std::llabs(int64_t{y2} - y1)) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const float slope = static_cast<float>(int64_t{x2} - x1) / static_cast<float>(int64_t{y2} - y1);
        // Only the stepped axis is clipped to the box. The column is still reckoned from y1, so
        // clipping does not shift the line, and columns off the sprite fail in Mask_IsSolid.
        const int64_t last = std::min(place.box.bottom, y2);
        for (int64_t row = std::max(place.box.top, y1); row <= last; ++row) {
            const float column = static_cast<float>(x1) + static_cast<float>(row - y1) * slope;
            mapping.Map(column, static_cast<float>(row), u, v);
            if (Mask_IsSolid(sprite, mask, u, v))
                return true;
        }
        return false;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The same walk with the axes exchanged; lines at exactly 45 degrees come here.
    const float slope = static_cast<float>(int64_t{y2} - y1) / static_cast<float>(int64_t{x2} - x1);
    const int64_t last = std::min(place.box.right, x2);
    for (int64_t column = std::max(place.box.left, x1); column <= last; ++column) {
        const float row = static_cast<float>(y1) + static_cast<float>(column - x1) * slope;
        mapping.Map(static_cast<float>(column), row, u, v);
        if (Mask_IsSolid(sprite, mask, u, v))
            return true;
    }
    return false;
}

namespace {

// Room pixel to mask pixel for the sprite-against-sprite test, which truncates toward zero and
// multiplies by the inverse scales.
class SpriteCellMapping {
public:
    SpriteCellMapping(const InstanceSpriteInfo& sprite, const InstancePlacement& place, bool rotate)
        : m_place(place), m_inverseX(1.0f / place.xscale), m_inverseY(1.0f / place.yscale),
          m_originX(static_cast<float>(sprite.originX)), m_originY(static_cast<float>(sprite.originY)), m_rotate(rotate)
    {
        if (rotate) {
            const float theta = -place.angle * kPiSingle / 180.0f;
            m_sin = std::sin(theta);
            m_cos = std::cos(theta);
        }
    }

    void Map(int64_t cx, int64_t cy, int64_t& u, int64_t& v) const
    {
        // The subtraction is done in whole numbers before the conversion, so it stays exact far
        // from the room's origin: 20000003 - 20000001 gives 2, though a float can hold neither
        // number.
        const float dx = static_cast<float>(cx - m_place.x);
        const float dy = static_cast<float>(cy - m_place.y);
        if (m_rotate) {
            u = Float_ToInt32Trunc((dy * m_sin + dx * m_cos) * m_inverseX + m_originX);
            v = Float_ToInt32Trunc((dy * m_cos - dx * m_sin) * m_inverseY + m_originY);
        } else {
            // Truncation turns -0.5 into 0, where PixelMapping gives -1. Exchanging one rounding
            // for the other would move hits at the mask's first row and column.
            u = Float_ToInt32Trunc(dx * m_inverseX + m_originX);
            v = Float_ToInt32Trunc(dy * m_inverseY + m_originY);
        }
    }

private:
    // A reference, so the placement must outlive the mapping.
    const InstancePlacement& m_place;
    float m_inverseX, m_inverseY, m_originX, m_originY;
    bool m_rotate;
    float m_sin = 0.0f;
    float m_cos = 1.0f;
};

}  // namespace

bool Mask_CollideSprites(const InstanceSpriteInfo& first, const InstancePlacement& firstPlace,
                         const InstanceSpriteInfo& second, const InstancePlacement& secondPlace)
{
    ProfileScope profile(ProfileRoutine::PreciseCollision);
    // Here the frames are tested before the masks, so a sprite with neither answers false, unlike
    // in the shape tests.
    if (first.frameCount < 1 || second.frameCount < 1)
        return false;
    // A null mask makes its sprite solid across its whole box; with two null masks, one shared
    // pixel of the boxes is a hit.
    const uint8_t* firstMask = FrameMask(first, firstPlace.frame);
    const uint8_t* secondMask = FrameMask(second, secondPlace.frame);
    const InstanceBox area = Intersect(firstPlace.box, secondPlace.box);

    // One turned sprite switches both mappings to rotation; the unturned one then has sine 0 and
    // cosine 1.
    const bool unturned = firstPlace.angle == 0.0f && secondPlace.angle == 0.0f;
    const bool unscaled = firstPlace.xscale == 1.0f && firstPlace.yscale == 1.0f && secondPlace.xscale == 1.0f &&
                          secondPlace.yscale == 1.0f;

    // Columns outer, rows inner.
    auto anyCell = [&](auto solidInBoth) {
        for (int64_t cx = area.left; cx <= area.right; ++cx) {
            for (int64_t cy = area.top; cy <= area.bottom; ++cy) {
                if (solidInBoth(cx, cy))
                    return true;
            }
        }
        return false;
    };

    if (unturned && unscaled) {
        return anyCell([&](int64_t cx, int64_t cy) {
            return (!firstMask || Mask_IsSolid(first, firstMask, first.originX + cx - firstPlace.x,
                                               first.originY + cy - firstPlace.y)) &&
                   (!secondMask || Mask_IsSolid(second, secondMask, second.originX + cx - secondPlace.x,
                                                second.originY + cy - secondPlace.y));
        });
    }
    const SpriteCellMapping firstMapping(first, firstPlace, !unturned);
    const SpriteCellMapping secondMapping(second, secondPlace, !unturned);
    return anyCell([&](int64_t cx, int64_t cy) {
        int64_t u = 0;
        int64_t v = 0;
        if (firstMask) {
            firstMapping.Map(cx, cy, u, v);
            if (!Mask_IsSolid(first, firstMask, u, v))
                return false;
        }
        if (secondMask) {
            secondMapping.Map(cx, cy, u, v);
            if (!Mask_IsSolid(second, secondMask, u, v))
                return false;
        }
        return true;
    });
}
