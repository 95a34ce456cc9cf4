#include "wall_areas.h"

#include <algorithm>
#include <cmath>

namespace wall_areas {

namespace {

constexpr double kCell = 32.0;
// The triangles' corners lie this far from their apex.
constexpr double kTriangleSide = 45.0;

}  // namespace

bool DrawnByTheController(int type)
{
    return type == kSquare || type == kSmallCircle || type == kLargeCircle || (type >= kFirstTriangle && type <= kLastTriangle);
}

Area AreaOf(int type, double x, double y)
{
    if (type == kSmallCircle || type == kLargeCircle) {
        const double radius = type == kSmallCircle ? kCell : 2 * kCell;
        return {x - radius, y - radius, x + radius, y + radius};
    }
    if (type < kFirstTriangle || type > kLastTriangle) return {x, y, x + kCell, y + kCell};
    // A triangle: its apex and the corners 45 pixels away in its type's two directions (type 6 is
    // type 5 turned half a turn).
    static constexpr double kDirections[4][2] = {{296.56, 243.44}, {63.44, 116.56}, {26.56, 333.44}, {26.56, 333.44}};
    const double sign = type == kLastTriangle ? -1.0 : 1.0;
    Area area{x, y, x, y};
    for (const double degrees : kDirections[type - kFirstTriangle]) {
        const double radians = degrees * M_PI / 180.0;
        const double cornerX = x + sign * kTriangleSide * std::cos(radians);
        const double cornerY = y - sign * kTriangleSide * std::sin(radians);
        area = {std::min(area.left, cornerX), std::min(area.top, cornerY), std::max(area.right, cornerX),
                std::max(area.bottom, cornerY)};
    }
    return area;
}

}  // namespace wall_areas
