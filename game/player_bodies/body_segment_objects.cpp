// The small objects of the bodies: the head's contact disc (obj_body), which reveals the hidden
// walls of the layered rooms it touches; the trail collider (obj_body2), which draws nothing; and
// the three single-circle puffs, whose set-up, control and alarm scripts they run.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr double kBlendNormal = 0.0;
constexpr double kBlendSubtract = 3.0;

// A puff's disc: the colour, its alpha, a filled circle of radius charge.
void DrawPuff(GameCode& code, double colour)
{
    // Colour and alpha are global draw state, so they are set before the circle and remain in
    // force for whatever is drawn next.
    code.Line(1);
    code.Call(fn::draw_set_colour, colour);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Var(slot::charge), 0);
}

}  // namespace

// Here other is the wall. It is revealed when it belongs to a layer, is active itself, its layer's
// state is "active", and its subgroup is either absent or "complete". This event only turns
// visible on; it never hides a wall again.
void ksl_Object_obj_body_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_Collision_214");
    ScriptValue& layer = Self_Cell(code.other, slot::layerID);
    code.Line(1);
    // A layerID of 0 means no layer. It must stop here, since Target_Get below would otherwise
    // take 0 as an object index.
    if (Real_IsZero(Cell_Real(layer))) return;
    code.Line(2);
    // The value is cut to a whole number first, so 0.5 counts as inactive, as do negative values.
    if (Real_TruncateToInt32(Cell_Real(Self_Cell(code.other, slot::active))) <= 0) return;
    code.Line(3);
    if (!Cell_TextIs(Target_Get(Cell_Real(layer), slot::state).value, "active")) return;
    code.Line(4);
    const double subgroup = Cell_Real(Self_Cell(code.other, slot::subgroupID));
    // The zero test comes first so that a wall without a subgroup never has its 0 looked up as a
    // target.
    if (Real_IsZero(subgroup) || Cell_TextIs(Target_Get(subgroup, slot::state).value, "complete"))
        Builtin_SetReal(code.other, var::visible, 1.0);
}

void ksl_Object_obj_body2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_Create_0");
    code.Line(1);
    // Half a second in steps: at a room_speed of 60 the alarm is set to 30.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) / 2.0, Element(0));
}

void ksl_Object_obj_body2_Alarm_0(CInstance*, CInstance*) {}

void ksl_Object_obj_body2_Draw_0(CInstance*, CInstance*) {}

void ksl_Object_obj_body_empty_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_empty_Create_0");
    code.Line(1);
    code.Run(ksl_Script_body_create);
    code.Line(2);
    // body_create leaves ID and alpha alone, so both are set here. An ID of 0 makes the control
    // script read the owner's stun and life as 0, and alpha must exist before the first draw.
    code.Set(slot::ID, 0.0);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_body_empty_Step_1(CInstance*, CInstance*) {}

void ksl_Object_obj_body_empty_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_empty_Step_0");
    code.Line(1);
    // Control must run first and once per step: it advances count, and body_alarms fires only on
    // an exact match with it. On step 1 count becomes 1 and alarm0 becomes 9; on step 9 shrink is
    // set, with the radius at 4 + 9 = 13. From step 10 it loses 1.2 a step, reaches -0.2 on step
    // 20, and control removes the puff on step 21.
    code.Run(ksl_Script_body_control);
    code.Line(2);
    code.Run(ksl_Script_body_alarms);
}

void ksl_Object_obj_body_empty_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_empty_Draw_0");
    // The colour is read from the palette at each draw, not from the white that body_create stores
    // in color, so a palette change shows at once.
    DrawPuff(code, player_bodies::Player1Colour());
}

void ksl_Object_obj_body22_empty_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body22_empty_Create_0");
    code.Line(1);
    code.Run(ksl_Script_body22_create);
    code.Line(2);
    // Written after the set-up script, so these values hold whatever that script does with the
    // same variables.
    code.Set(slot::ID, 0.0);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_body22_empty_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body22_empty_Alarm_4");
    code.Line(1);
    code.Set(slot::stun, 0.0);
}

void ksl_Object_obj_body22_empty_Step_1(CInstance*, CInstance*) {}

void ksl_Object_obj_body22_empty_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body22_empty_Step_0");
    code.Line(1);
    code.Run(ksl_Script_body22_control);
    code.Line(2);
    // Shares its countdowns with obj_body_empty, so an alarm3 that comes due restarts this puff
    // through body_create.
    code.Run(ksl_Script_body_alarms);
}

void ksl_Object_obj_body22_empty_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body22_empty_Draw_0");
    DrawPuff(code, code.Real(slot::color));
}

void ksl_Object_obj_body2_empty_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_empty_Create_0");
    code.Line(1);
    code.Run(ksl_Script_body2_create);
}

void ksl_Object_obj_body2_empty_Alarm_0(CInstance*, CInstance*) {}
void ksl_Object_obj_body2_empty_Alarm_1(CInstance*, CInstance*) {}
void ksl_Object_obj_body2_empty_Alarm_2(CInstance*, CInstance*) {}
void ksl_Object_obj_body2_empty_Alarm_3(CInstance*, CInstance*) {}
void ksl_Object_obj_body2_empty_Alarm_4(CInstance*, CInstance*) {}

// Step_1 is the begin step event, which GameMaker runs for all instances before any Step_0, so
// repeat_step has finished by the time body2_control starts.
void ksl_Object_obj_body2_empty_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_empty_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_body2_empty_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_empty_Step_0");
    code.Line(1);
    code.Run(ksl_Script_body2_control);
    code.Line(2);
    code.Run(ksl_Script_body2_alarms);
}

// Draws every obj_body2 (and child) whose active is set as a disc of its charge in its colour;
// a plain trail collider has no active and is passed over.
void ksl_Object_obj_body2_empty_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_empty_Draw_0");
    code.Line(1);
    for (WithBlock with(game_object::obj_body2, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        // The Unset test must stay on the left, so that active is read as a truth value only where
        // it exists.
        if (code.Var(slot::active).Is(ValueKind::Unset) || !code.True(slot::active)) continue;
        code.Line(3);
        const bool rooster = Real_Equal(code.BuiltinReal(var::room), game_room::rooster);
        // The mode is set anew for each disc, because the previous pass may have left the global
        // mode or the subtract mode in force.
        code.Call(fn::draw_set_blend_mode, kBlendNormal);
        if (rooster) code.Call(fn::draw_set_blend_mode, kBlendSubtract);
        code.Line(4);
        // While the second player is stunned each disc draws its own random alpha on every draw,
        // which makes the discs flicker independently.
        if (Real_IsTrue(Target_Real(game_object::obj_player2, slot::stun)))
            code.Set(slot::alpha, code.Call(fn::random_range, 0.1, 0.5).value);
        else
            code.Set(slot::alpha, 1.0);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_set_colour, code.Var(slot::color));
        code.Line(5);
        const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y), r = code.Real(slot::charge);
        // The ellipse takes opposite corners of its box: centre 100, 50 with radius 4 gives 96, 46
        // to 104, 54.
        code.Call(fn::draw_ellipse, x - r, y - r, x + r, y + r, 0);
        code.Line(6);
        if (!rooster) {
            code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
            code.Set(slot::alpha, 1.0);
        }
        code.Line(7);
        // Drawing also changes state here: while the game is "dead", each active disc has its two
        // shrink rates overwritten on every draw, replacing any values set earlier.
        if (Cell_TextIs(Global_Cell(global::gameState), "dead")) {
            code.Set(slot::dyingCharge, -0.1);
            code.Set(slot::negCharge, -0.6);
        }
    }
}
