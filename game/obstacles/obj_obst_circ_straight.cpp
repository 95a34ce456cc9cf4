// obj_obst_circ_straight: a circle of radius 135 that leaves the room centre in straight legs
// between turning coordinates one radius in from the edges, resting a fifth of a second at each
// end. The hard body must stay inside it and the head out of it.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using namespace obstacle_code;

// The leg ends on its turning coordinate and rests until alarm 1.
void Rest(GameCode& code, const GameLinkName& axis, int32_t coordinate)
{
    // The coordinate argument is a slot number, read here for its value. A leg oversteps its end,
    // as in 137, 135, 133 for an end of 135, and alarm 1 compares positions for equality, so
    // without this snap it would find no match.
    code.SetBuiltin(axis, code.Real(coordinate));
    // No branch in Step matches "pause", so the circle stands still while the contact tests go on.
    code.Set(slot::state, "pause");
    code.SetBuiltin(var::alarm, code.Real(slot::pause_timer), Element(1));
}

// The sign of move_speed gives the direction: negative is left or up, since y grows downwards. It
// has to agree with state, which chooses the axis and the end to test.
void Move(GameCode& code, const GameLinkName& axis)
{
    code.SetBuiltin(axis, code.BuiltinReal(axis) + code.Real(slot::move_speed));
}

}  // namespace

void ksl_Object_obj_obst_circ_straight_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_circ_straight_Create_0");
    code.Line(1);
    code.Set(slot::rad, 135.0);
    code.Line(2);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5);
    code.Line(4);
    // Negative to suit the first state, "up".
    code.Set(slot::move_speed, -2.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::cool_down_timer, code.BuiltinReal(var::room_speed) * 5.0);
    code.Line(7);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
    // The first Rest overwrites this countdown with the short pause, so the first leg must end
    // before it runs out; otherwise the speed would reverse in mid-leg. In a room 1080 high at 60
    // steps a second, alarm 0 takes 60 steps and the leg from 540 to 135 takes 203, within the 300
    // set here.
    code.SetBuiltin(var::alarm, code.Real(slot::cool_down_timer), Element(1));
    code.Line(9);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::pause_timer, 0.2 * code.BuiltinReal(var::room_speed));
    code.Set(slot::state, "up");
    code.Line(12);
    // One radius in, the circle's edge just touches the room's edge. A room of 1920 by 1080 gives
    // 135 and 1785 across, 135 and 945 down.
    code.Set(slot::x_left_coord, code.Real(slot::rad));
    code.Set(slot::x_right_coord, code.BuiltinReal(var::room_width) - code.Real(slot::rad));
    code.Set(slot::y_up_coord, code.Real(slot::rad));
    code.Set(slot::y_down_coord, code.BuiltinReal(var::room_height) - code.Real(slot::rad));
}

void ksl_Object_obj_obst_circ_straight_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_circ_straight_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

// A vertical match, tested last, wins over a horizontal one.
void ksl_Object_obj_obst_circ_straight_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_circ_straight_Alarm_1");
    code.Line(1);
    // Speed and state turn round together: at the top, -2 becomes 2 and "up" gives way to "down"
    // below.
    code.Set(slot::move_speed, code.Real(slot::move_speed) * -1.0);
    code.Line(2);
    const double x = code.BuiltinReal(var::x);
    // At the room centre neither horizontal test matches, so the vertical pair decides the next
    // leg.
    if (Real_Equal(x, code.Real(slot::x_left_coord)))
        code.Set(slot::state, "right");
    else if (Real_Equal(x, code.Real(slot::x_right_coord)))
        code.Set(slot::state, "left");
    code.Line(6);
    const double y = code.BuiltinReal(var::y);
    if (Real_Equal(y, code.Real(slot::y_up_coord)))
        code.Set(slot::state, "down");
    else if (Real_Equal(y, code.Real(slot::y_down_coord)))
        code.Set(slot::state, "up");
}

void ksl_Object_obj_obst_circ_straight_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_circ_straight_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        const ScriptValue& state = code.Var(slot::state);
        const double rad = code.Real(slot::rad);
        if (Cell_TextIs(state, "left")) {
            code.Line(3);
            Move(code, var::x);
            // The radius cancels out, leaving x < x_left_coord. The comparison is strict, so
            // landing exactly on the coordinate allows one more step before Rest puts the circle
            // back.
            if (Real_Less(code.BuiltinReal(var::x) - rad, code.Real(slot::x_left_coord) - rad)) Rest(code, var::x, slot::x_left_coord);
        } else if (Cell_TextIs(state, "right")) {
            code.Line(9);
            Move(code, var::x);
            if (Real_Above(code.BuiltinReal(var::x) + rad, code.Real(slot::x_right_coord) + rad))
                Rest(code, var::x, slot::x_right_coord);
        } else if (Cell_TextIs(state, "up")) {
            code.Line(15);
            Move(code, var::y);
            if (Real_Less(code.BuiltinReal(var::y), code.Real(slot::y_up_coord))) Rest(code, var::y, slot::y_up_coord);
        } else if (Cell_TextIs(state, "down")) {
            code.Line(21);
            Move(code, var::y);
            if (Real_Above(code.BuiltinReal(var::y), code.Real(slot::y_down_coord))) Rest(code, var::y, slot::y_down_coord);
        }
    }
    code.Line(28);
    // Both contact tests stand outside the active check, so they are called before alarm 0 and
    // during rests too. They follow the move and so use the new centre.
    TestHardBody(code, code.Real(slot::rad), Side::Outside);
    code.Line(30);
    TestHead(code, code.Real(slot::rad), Side::Inside);
}

void ksl_Object_obj_obst_circ_straight_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_circ_straight_Draw_0");
    code.Line(1);
    SetAlphaAndBulletColour(code);
    code.Line(3);
    // The final 1 asks for an outline, not a filled disc.
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Var(slot::rad), 1);
    code.Line(4);
    FadeInDraw(code);
}
