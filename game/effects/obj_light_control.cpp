// obj_light_control: the director of the lit rooms. It makes the room's light map, fades the room
// in from black and, on a timer (the first room) or once every wall is painted (the third), zooms
// view 0 in, fades to black and changes room; Select on gamepad 0 leaves for the title.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace room = game_room;
using menu_input::gp_select;
using menu_input::PadPressed;

constexpr int32_t kOsPs4 = 14;
constexpr double kBlack = 0;
constexpr double kNormal = 0;
// Above 1 on purpose of timing: the screen is fully black at 1, and the extra 0.2 holds it black
// before the room changes. At 1 / 8 per second the limit is passed after about 9.6 seconds, at 1 /
// 12 after about 14.4.
constexpr double kLeaveAt = 1.2;

// Built-in variables are read as reals, so the room is cut to a whole number before it is compared
// with an id.
bool InRoom(GameCode& code, int32_t which) { return Real_TruncateToInt32(code.BuiltinReal(var::room)) == which; }
bool OnPs4(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPs4; }
double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void BlackOverRoom(GameCode& code, double x1, double y1, double x2, double y2)
{
    code.Call(fn::draw_rectangle, x1, y1, x2, y2, false);
}

// alpha -= 1 / (room_speed x 4) on every instance of the object.
void FadeEvery(GameCode& code, int32_t object, double step)
{
    // Inside the block code works on the instance being visited, so this alpha belongs to the
    // shadow caster or worm and not to the director, whose own alpha is the strength of the black
    // fade. The step is worked out by the caller beforehand.
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::alpha, code.Real(slot::alpha) - step);
}

}  // namespace

void ksl_Object_obj_light_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Create_0");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, game_object::obj_lightmap);
    code.Line(2);
    // Armed in each room that has a director, but Alarm_0 acts only in the first one.
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 40, Element(0));
    code.Line(3);
    code.Set(slot::fade_in, 1.0);
    code.Set(slot::fade_in_alpha, 1.0);
    // The black cover clears in about 3 seconds, or 10 in the third room, where the next line
    // replaces the rate.
    code.Set(slot::fade_in_alpha_shrink, 1.0 / (RoomSpeed(code) * 3));
    if (InRoom(code, room::room_brain_exploration_3)) code.Set(slot::fade_in_alpha_shrink, 1.0 / (RoomSpeed(code) * 10));
    code.Line(4);
    code.Set(slot::fade, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha_shrink, 1.0 / (RoomSpeed(code) * 8));
    code.Set(slot::room_3_complete, 0.0);
    code.Set(slot::painted, 0.0);
    code.Set(slot::complete, 0.0);
    code.Line(5);
    // Turns anti-aliasing off while the room lasts; Other_5 puts the stored level back.
    if (OnPs4(code)) code.Call(fn::display_reset, 0, false);
}

void ksl_Object_obj_light_control_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Alarm_0");
    code.Line(1);
    if (!InRoom(code, room::room_brain_exploration_1)) return;
    code.Line(2);
    code.Set(slot::fade, 1.0);
    // Alarm_1 comes 8 seconds into the fade, when alpha has reached about 1. The last 0.2 then
    // runs at the slower rate set there, which takes 2.4 seconds more, so the first room is left
    // about 10.4 seconds after this alarm.
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 8, Element(1));
}

void ksl_Object_obj_light_control_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Alarm_1");
    code.Line(1);
    // This flag starts the zoom in Step. The first room gets here too, through Alarm_0, so the
    // zoom is not limited to the third room.
    code.Set(slot::room_3_complete, 1.0);
    code.Set(slot::fade, 1.0);
    code.Set(slot::alpha_shrink, 1.0 / (RoomSpeed(code) * 12));
}

void ksl_Object_obj_light_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Step_0");
    code.Line(1);
    // room_goto does not cut the event short: the rest of this Step still runs before the room
    // changes.
    if (!OnPs4(code) && PadPressed(code, gp_select)) code.Call(fn::room_goto, room::room_intro);
    code.Line(2);
    if (code.True(slot::fade)) code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alpha_shrink));
    code.Line(3);
    if (Real_Above(code.Real(slot::alpha), kLeaveAt) && InRoom(code, room::room_brain_exploration_1))
        code.Call(fn::room_goto, room::room_8layer_easier);
    code.Line(4);
    if (Real_Above(code.Real(slot::alpha), kLeaveAt) && InRoom(code, room::room_brain_exploration_3))
        code.Call(fn::room_goto, room::room_hardgame_touch);
    code.Line(5);
    // The flag is cleared one step after the cover has run out, and Draw then stops drawing it.
    if (code.True(slot::fade_in)) {
        if (Real_Above(code.Real(slot::fade_in_alpha), 0))
            code.Set(slot::fade_in_alpha, code.Real(slot::fade_in_alpha) - code.Real(slot::fade_in_alpha_shrink));
        else
            code.Set(slot::fade_in, 0.0);
    }
    code.Line(6);
    // Create leaves painted at 0, which already passes this test, so other code has to raise it
    // above 0 before the first Step in the third room or the ending starts at once.
    if (InRoom(code, room::room_brain_exploration_3) && !Real_Above(code.Real(slot::painted), 0)) {
        code.Line(7);
        // The complete flag lets the alarm be set only once. Setting it on each step would keep
        // pushing it back, and Alarm_1 would not come.
        if (!code.True(slot::complete)) {
            code.Set(slot::complete, 1.0);
            code.SetBuiltin(var::alarm, RoomSpeed(code) * 6, Element(1));
        }
        code.Line(8);
        // Casters and worm lose 1 of alpha in 4 seconds, so those that start at 1 are gone about 2
        // seconds before Alarm_1 starts the fade to black.
        const double step = 1.0 / (RoomSpeed(code) * 4);
        FadeEvery(code, game_object::obj_shadowcaster, step);
        code.Line(9);
        FadeEvery(code, game_object::obj_player_worm, step);
    }
    code.Line(10);
    if (code.True(slot::room_3_complete)) {
        // The view shrinks by 0.32 by 0.18, a 16:9 step, and its corner moves by half of that,
        // 0.16 and 0.09, so the centre stays in place. Changing one pair without the other would
        // make the view slide as it zooms.
        code.SetBuiltin(var::view_wview, code.BuiltinReal(var::view_wview, Element(0)) - 0.32, Element(0));
        code.SetBuiltin(var::view_hview, code.BuiltinReal(var::view_hview, Element(0)) - 0.18, Element(0));
        code.SetBuiltin(var::view_xview, code.BuiltinReal(var::view_xview, Element(0)) + 0.16, Element(0));
        code.SetBuiltin(var::view_yview, code.BuiltinReal(var::view_yview, Element(0)) + 0.09, Element(0));
    }
}

void ksl_Object_obj_light_control_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Other_5");
    code.Line(1);
    if (OnPs4(code)) code.Call(fn::display_reset, Global_Cell(global::anti_aliasing), false);
}

void ksl_Object_obj_light_control_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_light_control_Draw_0");
    const double roomWidth = code.BuiltinReal(var::room_width);
    const double roomHeight = code.BuiltinReal(var::room_height);
    code.Line(1);
    if (code.True(slot::fade_in)) {
        code.Call(fn::draw_set_alpha, code.Var(slot::fade_in_alpha));
        code.Call(fn::draw_set_colour, kBlack);
        BlackOverRoom(code, 0, 0, roomWidth, roomHeight);
    }
    code.Line(2);
    if (code.True(slot::fade)) {
        code.Call(fn::draw_set_blend_mode, kNormal);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_set_colour, kBlack);
        BlackOverRoom(code, 0, 0, roomWidth, roomHeight);
    }
    code.Line(3);
    if (InRoom(code, room::room_brain_exploration_3)) {
        // The fades above may have left a partial alpha in the draw state, so it is set back to 1
        // for solid bars.
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_set_blend_mode, kNormal);
        code.Call(fn::draw_set_colour, kBlack);
        const double left = code.BuiltinReal(var::view_xview, Element(0));
        const double top = code.BuiltinReal(var::view_yview, Element(0));
        const double right = left + code.BuiltinReal(var::view_wview, Element(0));
        const double bottom = top + code.BuiltinReal(var::view_hview, Element(0));
        code.Line(4);
        // Four bars, each 4 units thick and centred on an edge of view 0, so 2 units lie inside
        // the view. They follow the view as it zooms because its edges are read again on each
        // draw.
        BlackOverRoom(code, left - 2, 0, left + 2, roomHeight);
        BlackOverRoom(code, right - 2, 0, right + 2, roomHeight);
        BlackOverRoom(code, 0, top - 2, roomWidth, top + 2);
        BlackOverRoom(code, 0, bottom - 2, roomWidth, bottom + 2);
    }
}
