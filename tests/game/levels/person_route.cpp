#include "person_route.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/instance.h"
#include "game/foundation/game_calls.h"

namespace person_route {

namespace {

using autoplayer_kit::Point;
namespace var = game_variable;

constexpr double kCell = 32.0;
// A body this near its cell's centre is on it.
constexpr double kOnCentre = 2.0;
// How near the room's edge the body's centre comes (the room's last cells reach past it).
constexpr double kBodyHalf = 16.0;

struct Grid {
    int columns, rows;
    double width, height;
    std::vector<bool> blocked;
    bool Free(int c, int r) const { return c >= 0 && r >= 0 && c < columns && r < rows && !blocked[size_t(r * columns + c)]; }
};

// Where the body stands on a cell: its centre, or as near it as the room's edge lets the body come.
Point CentreOf(const Grid& grid, int c, int r)
{
    return {std::clamp(c * kCell + kCell / 2, kBodyHalf, grid.width - kBodyHalf),
            std::clamp(r * kCell + kCell / 2, kBodyHalf, grid.height - kBodyHalf)};
}

// The body standing on the cell meets the solid (on the room's last cells it stands nearer the
// middle than the cell's centre, and a solid beside the edge can leave it no room there).
bool Covers(const Grid& grid, const Solid& solid, int c, int r)
{
    const Point at = CentreOf(grid, c, r);
    const double left = at.x - kBodyHalf, top = at.y - kBodyHalf, right = at.x + kBodyHalf, bottom = at.y + kBodyHalf;
    if (!solid.circle)
        return solid.centre.x + solid.halfWidth > left && solid.centre.x - solid.halfWidth < right &&
               solid.centre.y + solid.halfHeight > top && solid.centre.y - solid.halfHeight < bottom;
    const double nearX = std::clamp(solid.centre.x, left, right), nearY = std::clamp(solid.centre.y, top, bottom);
    return std::hypot(solid.centre.x - nearX, solid.centre.y - nearY) < solid.halfWidth;
}

Grid GridOf(CInstance* any, const std::vector<Solid>& solids)
{
    const double width = Builtin_Real(any, var::room_width), height = Builtin_Real(any, var::room_height);
    Grid grid{int(std::ceil(width / kCell)), int(std::ceil(height / kCell)), width, height, {}};
    grid.blocked.assign(size_t(grid.columns * grid.rows), false);
    for (const Solid& solid : solids) {
        const int c0 = int(std::floor((solid.centre.x - solid.halfWidth) / kCell)) - 1;
        const int c1 = int(std::floor((solid.centre.x + solid.halfWidth) / kCell)) + 1;
        const int r0 = int(std::floor((solid.centre.y - solid.halfHeight) / kCell)) - 1;
        const int r1 = int(std::floor((solid.centre.y + solid.halfHeight) / kCell)) + 1;
        for (int r = std::max(r0, 0); r <= std::min(r1, grid.rows - 1); ++r)
            for (int c = std::max(c0, 0); c <= std::min(c1, grid.columns - 1); ++c)
                if (Covers(grid, solid, c, r)) grid.blocked[size_t(r * grid.columns + c)] = true;
    }
    return grid;
}

}  // namespace

Point NextPlace(CInstance* body, Point to, const std::vector<Solid>& solids, double nearEnough)
{
    const Grid grid = GridOf(body, solids);
    const int startC = int(std::floor(body->x / kCell)), startR = int(std::floor(body->y / kCell));
    const int goalC = int(std::floor(to.x / kCell)), goalR = int(std::floor(to.y / kCell));
    if (startC < 0 || startR < 0 || startC >= grid.columns || startR >= grid.rows) return to;
    // The goal: the target's own cell when it is free, else a free cell beside it (a wall is met
    // from beside it).
    const auto isGoal = [&](int c, int r) {
        if (c == goalC && r == goalR) return true;
        return !grid.Free(goalC, goalR) && std::abs(c - goalC) + std::abs(r - goalR) == 1;
    };
    if (isGoal(startC, startR)) return to;
    std::vector<int> cameFrom(grid.blocked.size(), -1);
    const int start = startR * grid.columns + startC;
    cameFrom[size_t(start)] = start;
    std::deque<int> open{start};
    int found = -1;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty() && found < 0) {
        const int at = open.front();
        open.pop_front();
        for (const auto& step : kSteps) {
            const int c = at % grid.columns + step[0], r = at / grid.columns + step[1];
            if (!grid.Free(c, r)) continue;
            const int next = r * grid.columns + c;
            if (cameFrom[size_t(next)] >= 0) continue;
            cameFrom[size_t(next)] = at;
            if (isGoal(c, r)) {
                found = next;
                break;
            }
            open.push_back(next);
        }
    }
    if (found < 0) return to;
    int next = found;
    while (cameFrom[size_t(next)] != start) next = cameFrom[size_t(next)];
    const Point own = CentreOf(grid, startC, startR), ahead = CentreOf(grid, next % grid.columns, next / grid.columns);
    // Off its cell's centre across the way ahead, the body first comes onto it (a corner cut
    // would meet the wall beside the way).
    const double onCentre = std::max(kOnCentre, nearEnough);
    const bool acrossX = ahead.x == own.x && std::fabs(body->x - own.x) > onCentre;
    const bool acrossY = ahead.y == own.y && std::fabs(body->y - own.y) > onCentre;
    return acrossX || acrossY ? own : ahead;
}

}  // namespace person_route
