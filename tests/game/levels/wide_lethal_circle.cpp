#include "wide_lethal_circle.h"

#include <algorithm>
#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_assets.h"

namespace wide_lethal_circle {

namespace {

using autoplayer_kit::Point;
namespace var = game_variable;

constexpr double kFullRadius = 304.0;
// How far inside the full radius the head keeps, and how far outside the circle the hard body keeps
// (a body's half box and a step of the head that carries the circle).
constexpr double kHeadMargin = 40.0;
constexpr double kHardBodyMargin = 16.0 + 48.0;
// The hard body's places to go to: a grid over the view, this far from its edges and apart.
constexpr double kEdge = 32.0;
constexpr double kGrid = 64.0;

CInstance* Circle(game_test::GameChild& game) { return game.Find(obstacle_asset::obj_lethal_circle_304); }

struct View {
    double left, top, width, height;
};

View ViewOf(CInstance* any)
{
    return {Builtin_Real(any, var::view_xview, Element(0)), Builtin_Real(any, var::view_yview, Element(0)),
            Builtin_Real(any, var::view_wview, Element(0)), Builtin_Real(any, var::view_hview, Element(0))};
}

// The circle's middle with the head at `head`: the head's place pulled in from the view's edges.
Point MiddleFor(CInstance* any, Point head)
{
    const View view = ViewOf(any);
    return {std::clamp(head.x, kFullRadius, view.left + view.width - kFullRadius),
            std::clamp(head.y, kFullRadius, view.top + view.height - kFullRadius)};
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool Present(game_test::GameChild& game) { return Circle(game) != nullptr; }

bool EndangersWithHead(game_test::GameChild& game, Point at)
{
    CInstance* circle = Circle(game);
    if (!circle) return false;
    const Point middle = MiddleFor(circle, at);
    if (Distance(middle, at) > kFullRadius - kHeadMargin) return true;
    CInstance* hard = game.Find(game_object::obj_gelShape_2);
    return hard && Distance(middle, {hard->x, hard->y}) < kFullRadius + kHardBodyMargin;
}

bool EndangersHardBody(game_test::GameChild& game, Point at)
{
    CInstance* circle = Circle(game);
    CInstance* head = game.Find(game_object::obj_player);
    if (!circle || !head) return false;
    return Distance(MiddleFor(circle, {head->x, head->y}), at) < kFullRadius + kHardBodyMargin;
}

bool KeepHardBodyAway(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves)
{
    CInstance* circle = Circle(game);
    CInstance* head = game.Find(game_object::obj_player);
    if (!circle || !head) return false;
    const Point middle = MiddleFor(circle, {head->x, head->y});
    const View view = ViewOf(circle);
    Point best = {hardBody->x, hardBody->y};
    double farthest = Distance(middle, best);
    for (double x = view.left + kEdge; x <= view.left + view.width - kEdge; x += kGrid)
        for (double y = view.top + kEdge; y <= view.top + view.height - kEdge; y += kGrid)
            // A place only a little farther is not worth the walk (the body would wander).
            if (Distance(middle, {x, y}) > farthest + kGrid) {
                best = {x, y};
                farthest = Distance(middle, best);
            }
    moves.glide(hardBody, best);
    return true;
}

}  // namespace wide_lethal_circle
