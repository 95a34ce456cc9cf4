/*
 * Keeps an inner circle of radius rad (192) touching, from inside, a circle of twice rad about the
 * instance's own position, and tests the two bodies against the pair. Create has to run first,
 * because Step and Draw both read rad and dir. Step stores the angle in dir, and both the hard
 * body's test and Draw work out the inner centre from it through InnerX and InnerY, so the circle
 * drawn is the circle tested.
 */
#include "game/obstacles/following_circles.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"

namespace following_circles {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

namespace {

// The inner centre lies rad away from the fixed point, so the far side reaches 2 × rad: with x =
// 500, rad = 192 and dir = 0 the centre is at 692 and the edge at 884, which is also the outer
// circle's edge.
double InnerX(GameCode& code)
{
    return code.BuiltinReal(var::x) + hazard_code::LengthdirX(code, code.Real(slot::rad), code.Real(slot::dir));
}
double InnerY(GameCode& code)
{
    return code.BuiltinReal(var::y) + hazard_code::LengthdirY(code, code.Real(slot::rad), code.Real(slot::dir));
}

}  // namespace

// The parent's events are run as its entries: the children's only parent is obj_obstacle_parent.
void Create(GameCode& code)
{
    code.Line(1);
    code.Set(slot::rad, 192.0);
    code.Set(slot::dir, 0.0);
    code.Line(3);
    ksl_Object_obj_obstacle_parent_Create_0(code.self, code.other);
}

void Step(GameCode& code, double turn)
{
    code.Line(1);
    if (Cell_TextIs(code.Var(slot::state), "active")) {
        code.Line(2);
        if (hazard_code::Exists(code, obj::obj_player)) {
            code.Line(3);
            // Without a head dir keeps its last value, so the inner circle stops turning but is
            // still tested and drawn. The sum isn't wrapped: 270 + 180 is stored as 450, the same
            // direction as 90.
            code.Set(slot::dir, hazard_code::DirectionTo(code, obj::obj_player) + turn);
            code.Line(4);
            // The comparison is strict, so a distance of exactly 384 doesn't hurt.
            if (Real_Less(code.Call(fn::distance_to_object, obj::obj_player).Real(), code.Real(slot::rad) * 2.0)) {
                code.Line(5);
                HurtHead(code);
            }
        }
        code.Line(9);
        // Stands outside the head's block so that the hard body is still held inside the inner
        // circle when no head exists.
        if (BodyBeyond(code, InnerX(code), InnerY(code), code.Real(slot::rad), obj::obj_gelShape_2, Side::Outside)) {
            code.Line(10);
            PopHardBody(code);
        }
    }
    code.Line(13);
    // The parent's step runs in every state, hence its place after the "active" block.
    ksl_Object_obj_obstacle_parent_Step_0(code.self, code.other);
}

void Draw(GameCode& code)
{
    code.Line(1);
    SetAlphaAndBulletColour(code);
    code.Line(3);
    DrawCircleWidth(code, InnerX(code), InnerY(code), code.Real(slot::rad), 5.0, 120.0);
    code.Line(4);
    DrawCircleWidth(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad) * 2.0, 9.0, 120.0);
}

}  // namespace following_circles
