// The title picture, obj_gelshape_title: it fades in under a black cover that lifts after the
// title screen opens; other screens fade it out and in again, and the options menu reuses the
// cover to fade the window to black.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace menu_input;

}  // namespace

// The two alarms are matched to the half-second fade in Step. At 60 steps per second the cover
// starts to lift at step 42, needs 30 steps, and is clear at about step 72, when Alarm 0 switches
// its drawing off.
void ksl_Object_obj_gelshape_title_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::b_alpha, 1.0);
    code.Set(slot::b_alpha_cue, 0.0);
    code.Set(slot::fade_out, 0.0);
    code.Set(slot::fade_from_black, 1.0);
    code.Line(2);
    SetAlarm(code, 0, RoomSpeed(code) * 1.2);
    SetAlarm(code, 1, RoomSpeed(code) * 0.7);
}

// Ends the drawing of the cover altogether; b_alpha has run down to about 0 by now, so nothing
// jumps on screen.
void ksl_Object_obj_gelshape_title_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Alarm_0");
    code.Line(1);
    code.Set(slot::fade_from_black, 0.0);
}

void ksl_Object_obj_gelshape_title_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Alarm_1");
    code.Line(1);
    code.Set(slot::b_alpha_cue, 1.0);
}

// Moves both alphas toward their ends a little each step. Other objects only set fade_out; a
// change in mid-fade turns the picture around from the alpha it has reached, without a jump.
void ksl_Object_obj_gelshape_title_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Step_0");
    const double halfSecond = RoomSpeed(code) * 0.5;
    code.Line(1);
    if (code.True(slot::fade_out)) {
        code.Line(2);
        if (Real_Above(code.Real(slot::alpha), 0.0)) code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / halfSecond);
    } else {
        code.Line(3);
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / halfSecond);
    }
    code.Line(4);
    // The cover only ever gets lighter here, and nothing in this object clears the cue. Code that
    // wants to darken the cover again has to clear b_alpha_cue, or this line works against it.
    if (code.True(slot::b_alpha_cue) && Real_Above(code.Real(slot::b_alpha), 0.0))
        code.Set(slot::b_alpha, code.Real(slot::b_alpha) - 1.0 / halfSecond);
}

void ksl_Object_obj_gelshape_title_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Draw_0");
    code.Line(1);
    code.Call(fn::draw_sprite_ext, game_sprite::spr_title_test2, 0, 0, 0, 1, 1, 0, c_white, code.Var(slot::alpha));
}

// Runs in the GUI layer, above everything drawn in the room, which is why the rectangle is sized
// by the window and not by the view.
void ksl_Object_obj_gelshape_title_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_title_Draw_64");
    code.Line(1);
    // fade_from_black decides whether the cover is drawn at all, whatever b_alpha holds, so
    // darkening the window needs both.
    if (!code.True(slot::fade_from_black)) return;
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_set_alpha, code.Var(slot::b_alpha));
    code.Line(3);
    code.Call(fn::draw_rectangle, 0, 0, Global_Cell(global_slot::game_window_width), Global_Cell(global_slot::game_window_height),
              false);
}
