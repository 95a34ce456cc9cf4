// obj_drawn_vibrating_square runs room_vibrating_square: the music stops, the drawn square fades
// in with its own track, shakes ever harder, the room turns white, and at 24 s the game moves on
// to room_hardmode. Pad 0's A button skips: a first press shows a notice for three seconds, a
// second press while it shows ends the room. The room's end stops the music, shows the
// background circles and marks the hard game's opening as seen.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace story_code;

constexpr double kGpFace1 = 32769;
constexpr double kWhite = 0xFFFFFF;
constexpr double kBmAdd = 1;
constexpr double kFaLeft = 0;
constexpr double kFaMiddle = 1;
// The notice's text: the language object's notification text 6.
constexpr int32_t kNoticeText = slot::notification_text_0 + 6;

}  // namespace

// Create lays out the whole scene as alarms counted from the same moment, and the other events
// only raise flags or change rates. Moving one alarm does not move the rest, so their gaps have to
// be kept by hand.
void ksl_Object_obj_drawn_vibrating_square_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Call(fn::audio_stop_sound, Global_Cell(global::music_current_track));
    code.Line(2);
    code.Set(slot::vibration, 0.0);
    code.Set(slot::vib_increment, 0.02);
    code.Set(slot::active, 0.0);
    code.Set(slot::alpha_active, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::img_alpha_fade_trigger, 0.0);
    code.Set(slot::warning, 0.0);
    code.Set(slot::warning_alpha, 1.0);
    // The object must be visible although it starts fully transparent: the Draw event does the
    // fading in, and it does not run for an invisible instance.
    code.SetBuiltin(var::visible, 1);
    code.SetBuiltin(var::image_alpha, 0);
    code.Line(3);
    code.SetBuiltin(var::alarm, roomSpeed * 1, Element(1));
    code.SetBuiltin(var::alarm, roomSpeed * 1.5, Element(2));
    code.SetBuiltin(var::alarm, roomSpeed * 17.5, Element(4));
    // The white needs seven seconds to become opaque but starts only five before alarm 0 ends the
    // room, so it gets to about 0.71.
    code.SetBuiltin(var::alarm, roomSpeed * 19, Element(3));
    code.SetBuiltin(var::alarm, roomSpeed * 24, Element(0));
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_0");
    code.Line(1);
    // The target is whichever room follows in the project's room order, so reordering rooms
    // changes where both this and the skip lead.
    code.Call(fn::room_goto_next);
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_1");
    code.Line(1);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 10), 1, 20000, 1);
    code.Line(2);
    code.Set(slot::img_alpha_fade_trigger, 1.0);
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_2");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_3");
    code.Line(1);
    code.Set(slot::alpha_active, 1.0);
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_4");
    code.Line(1);
    // This comes 16 s after shaking began, an even number of steps, so the stored increment is
    // positive again and the swing keeps growing. At 60 steps a second it has reached 19.2 pixels
    // after 960 steps and goes on to 19.3.
    code.Set(slot::vib_increment, 0.1);
}

void ksl_Object_obj_drawn_vibrating_square_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Alarm_5");
    code.Line(1);
    // From here a press counts as a first one again and only brings the notice back.
    code.Set(slot::warning, 0.0);
}

void ksl_Object_obj_drawn_vibrating_square_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        code.Line(2);
        // Both signs flip each step, so the moves alternate and grow by one increment: +0.02,
        // -0.04, +0.06, -0.08. The offset from the start is then 0.02, -0.02, 0.04, -0.04, which
        // keeps the square swinging round its place instead of drifting away.
        code.Set(slot::vib_increment, -code.Real(slot::vib_increment));
        code.Set(slot::vibration, code.Real(slot::vibration) + code.Real(slot::vib_increment));
        code.Set(slot::vibration, -code.Real(slot::vibration));
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Real(slot::vibration));
        code.Line(3);
        // Skipping is possible only once the shaking is active, 1.5 s in. The check reports a
        // press for one step, so holding the button cannot both raise the notice and confirm it.
        if (code.Call(fn::gamepad_button_check_pressed, 0, kGpFace1).True()) {
            if (code.True(slot::warning)) {
                code.Call(fn::room_goto_next);
            } else {
                code.Set(slot::warning, 1.0);
                code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 3, Element(5));
            }
        }
    }
    code.Line(4);
    if (code.True(slot::alpha_active))
        code.Set(slot::alpha, code.Real(slot::alpha) + 1 / (code.BuiltinReal(var::room_speed) * 7));
}

void ksl_Object_obj_drawn_vibrating_square_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Other_5");
    code.Line(1);
    // This stops whatever track is current at the end, by then normally the one Alarm 1 asked for.
    code.Call(fn::audio_stop_sound, Global_Cell(global::music_current_track));
    code.Line(2);
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1);
    code.Line(3);
    // Set at the room's end, so a skipped scene counts as seen just like one watched through.
    Cell_Set(Global_Cell(global::hard_game_opening), 1.0);
}

void ksl_Object_obj_drawn_vibrating_square_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawn_vibrating_square_Draw_0");
    code.Line(1);
    // The fade takes five seconds from Alarm 1: at 60 steps a second each draw adds 1/300.
    if (Real_Less(code.BuiltinReal(var::image_alpha), 1) && code.True(slot::img_alpha_fade_trigger))
        code.SetBuiltin(var::image_alpha,
                        code.BuiltinReal(var::image_alpha) + 1 / (code.BuiltinReal(var::room_speed) * 5));
    code.Line(2);
    // The order is the layering: the square first, the white over it, and the notice on top so
    // that it is not covered.
    code.Call(fn::draw_self);
    code.Line(3);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_rectangle, 0, 0, code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height), false);
    code.Line(4);
    if (!code.True(slot::warning)) return;
    code.Call(fn::draw_set_blend_mode, kBmAdd);
    code.Call(fn::draw_set_halign, kFaLeft);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Call(fn::draw_set_alpha, code.Var(slot::warning_alpha));
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_36));
    code.Call(fn::draw_set_colour, kWhite);
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.7, code.BuiltinReal(var::room_height) * 0.9,
             Target_Get(obj::obj_languages, kNoticeText));
    // Only the notice changes the blend mode, so the early return above has nothing to restore.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
