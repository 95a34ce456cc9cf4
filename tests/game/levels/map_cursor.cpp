/*
 * Finds the cursor by its look alone: a block of the hub's surface is read back as pixels, each is
 * tested for brightness together with four neighbours, and the middle of those that pass is
 * returned. Distances are given in room pixels and scaled to the surface's width.
 */
#include "map_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "graphics/capture.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"

namespace map_cursor {

namespace {

namespace slot = instance_slot;
using autoplayer_kit::Point;

constexpr double kRoomWidth = 1920;
// The part of the room the map's paths lie in: the grid and the path off its left edge.
constexpr double kLeft = 680, kTop = 220, kRight = 1240, kBottom = 780;
// From the dot's middle to its rim, in room pixels.
constexpr double kRimDistance = 5;
constexpr double kDark = 0.1, kLight = 0.9;

// Weighs the channels as the eye does: full green alone gives 0.7152, full blue alone 0.0722. The
// alpha byte is ignored.
double Luminance(uint32_t argb)
{
    const double red = (argb >> 16) & 255u, green = (argb >> 8) & 255u, blue = argb & 255u;
    return (0.2126 * red + 0.7152 * green + 0.0722 * blue) / 255;
}

}  // namespace

std::optional<Point> Seen(CInstance* hub)
{
    if (!hub) return std::nullopt;
    const int32_t surface = int32_t(Cell_Real(Self_Cell(hub, slot::surf)));
    const int32_t texture = Surface_GetTexture(surface);
    if (texture < 0) return std::nullopt;
    const double scale = Surface_GetWidth(surface) / kRoomWidth;
    // With a surface 960 wide the scale is 0.5, so the block starts at (340, 110) and is 280 by
    // 280.
    const int left = int(kLeft * scale), top = int(kTop * scale);
    const int width = int(kRight * scale) - left, height = int(kBottom * scale) - top;
    const std::vector<uint32_t> map = GRTexture_ReadPixels(Texture_GetDeviceTexture(texture), left, top, width, height);
    // With another count the indexing below could run outside the vector.
    if (map.size() != size_t(width) * size_t(height)) return std::nullopt;
    const int rim = std::max(2, int(std::lround(kRimDistance * scale)));
    const auto at = [&](int x, int y) { return Luminance(map[size_t(y) * size_t(width) + size_t(x)]); };
    double sumX = 0, sumY = 0;
    int found = 0;
    // Starting and ending a rim's width inside the block keeps the four probes within it.
    for (int y = rim; y < height - rim; ++y)
        for (int x = rim; x < width - rim; ++x) {
            if (at(x, y) >= kDark) continue;
            if (at(x + rim, y) <= kLight || at(x - rim, y) <= kLight || at(x, y + rim) <= kLight || at(x, y - rim) <= kLight) continue;
            sumX += x;
            sumY += y;
            ++found;
        }
    if (found == 0) return std::nullopt;
    // The half moves from a pixel's index to its middle.
    return Point{(left + sumX / found + 0.5) / scale, (top + sumY / found + 0.5) / scale};
}

}  // namespace map_cursor
