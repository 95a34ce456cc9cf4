// The two boxes that grow open, wait for an answer and shrink away: obj_unlock_everything, the
// options menu's confirmation before everything is unlocked, and obj_notification_controller,
// which shows the queued chapter notices one after another. While one is open the menu behind it
// fades with the box's width and takes no input.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// GameMaker's own values for its key and gamepad constants, which the input calls below take as
// plain numbers.
constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkRight = 39;
constexpr int32_t kGpFace1 = 32769;
constexpr int32_t kGpFace2 = 32770;
constexpr int32_t kGpPadL = 32783;
constexpr int32_t kGpPadR = 32784;
constexpr int32_t kGpAxisLH = 32785;
constexpr int32_t kCentre = 1;   // fa_center and fa_middle
constexpr int32_t kBlendNormal = 0;

// Palette positions count from first_colour. The reference leads to the live global, so each draw
// uses the palette of that moment.
ScriptValue& Colour(int32_t position) { return Global_Cell(global::first_colour + position); }

// Asks pad 0 only. Like Key below, it is true just in the step in which the button goes down, so
// holding it does not answer twice.
bool Pad(GameCode& code, int32_t button) { return code.Call(fn::gamepad_button_check_pressed, 0, button).True(); }
bool Key(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check_pressed, key).True(); }

// Alarms count steps, so callers multiply seconds by room_speed: half a second at 60 is 30 steps.
void SetAlarm(GameCode& code, int32_t alarm, double steps) { code.SetBuiltin(var::alarm, steps, Element(alarm)); }

// Sets a variable on every instance of the object.
void SetOnAll(GameCode& code, int32_t object, int32_t variable, double value)
{
    // Inside the block, code.Set writes to the instance being visited and not to the box, so a
    // value that depends on the box must be worked out before the call. With no instance of the
    // object nothing is written.
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Set(variable, value);
}

// Creation common to both boxes: the window size and the languages object's small font.
void TakeWindowAndFont(GameCode& code)
{
    // Taken once at creation; the Draw events scale from these copies and not from the globals.
    code.Set(slot::width, Global_Cell(global::game_window_width));
    code.Set(slot::height, Global_Cell(global::game_window_height));
    code.Set(slot::font_22, Target_Get(obj::obj_languages, slot::font_22).value);
}

// The box's size glides toward its full size while "growing" and toward nothing while "shrinking".
void GrowOrShrink(GameCode& code)
{
    // Each step covers the share lerpAmt of the distance left. With 0.1 and a full width of 450
    // the width goes 45, 85.5, 121.95 and so on. It nears the full size without a clear moment of
    // arrival, so an alarm, not the size, ends the growing. After 30 steps the box stands at about
    // 96 percent.
    if (Cell_TextIs(code.Var(slot::state), "growing")) {
        code.Set(slot::grow_w, code.Call(fn::lerp, code.Var(slot::grow_w), code.Var(slot::grow_max_w), code.Var(slot::lerpAmt)).value);
        code.Set(slot::grow_h, code.Call(fn::lerp, code.Var(slot::grow_h), code.Var(slot::grow_max_h), code.Var(slot::lerpAmt)).value);
    }
    // With 0.1 each step keeps nine tenths of the size, so 15 steps leave about a fifth. In the
    // other states neither test matches and the size stays as it is.
    if (Cell_TextIs(code.Var(slot::state), "shrinking")) {
        code.Set(slot::grow_w, code.Call(fn::lerp, code.Var(slot::grow_w), 0, code.Var(slot::lerpAmt)).value);
        code.Set(slot::grow_h, code.Call(fn::lerp, code.Var(slot::grow_h), 0, code.Var(slot::lerpAmt)).value);
    }
}

// The answer's click: the gong at three times its pitch, and the box starts to shrink.
void Gong(GameCode& code)
{
    // The handle is kept so that the tripled pitch applies to this stroke alone.
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_gong, 0, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 3);
    // Leaving "active" is also what ends the input: from the next step on, Step_0 returns before
    // it looks at the answer buttons.
    code.Set(slot::state, "shrinking");
}

// The menus behind the box fade as it opens.
void FadeBehind(GameCode& code, int32_t first, int32_t second)
{
    // Worked out before SetOnAll, while code still stands on the box. A width of 0 gives alpha 1,
    // and 225 of 450 gives 0.5. The full width must not be 0, so Create has to set it before the
    // first draw.
    const double alpha = 1.0 - code.Real(slot::grow_w) / code.Real(slot::grow_max_w);
    SetOnAll(code, first, slot::alpha, alpha);
    SetOnAll(code, second, slot::alpha, alpha);
}

void DrawText(GameCode& code, double x, double y, const ScriptValue& text, double scaleX, double scaleY)
{
    // The last argument is the rotation; text is drawn upright.
    code.Call(fn::draw_text_transformed, x, y, text, scaleX, scaleY, 0);
}

}  // namespace

// ---- obj_unlock_everything ----

void ksl_Object_obj_unlock_everything_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Create_0");
    code.Line(1);
    TakeWindowAndFont(code);
    code.Line(2);
    // Stored first because the box's full width is measured from this text further down.
    Cell_SetElement(code.Var(slot::text), Element(0), Target_Get(obj::obj_languages, slot::notification_text_0).value);
    code.Line(3);
    code.Set(slot::state, "growing");
    code.Set(slot::current_pos, 0.0);
    // The number of answers, not the last position: the cursor runs from 0 to max_pos - 1, that is
    // 0 or 1.
    code.Set(slot::max_pos, 2.0);
    code.Set(slot::grow_w, 0.0);
    code.Set(slot::grow_h, 0.0);
    code.Line(4);
    const HeldValue question = code.Call(fn::string, Cell_Element(code.Var(slot::text), Element(0)));
    // Half the question's width plus a margin: a question 700 wide gives a box 450 wide.
    code.Set(slot::grow_max_w, code.Call(fn::string_width, question).Real() * 0.5 + 100.0);
    code.Set(slot::grow_max_h, 200.0);
    code.Set(slot::lerpAmt, 0.1);
    code.Line(5);
    // The box grows for half a second before Alarm_0 makes it active.
    SetAlarm(code, 0, code.BuiltinReal(var::room_speed) * 0.5);
}

void ksl_Object_obj_unlock_everything_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Step_0");
    code.Line(1);
    // The cursor is handled before the state test, so it can already be moved while the box grows.
    // The stick is read as a level and not as a press: held past 0.4 it pushes on every step, and
    // the upper limit stops it at the last answer.
    if ((Real_Above(code.Call(fn::gamepad_axis_value, 0, kGpAxisLH).Real(), 0.4) || Key(code, kVkRight) || Pad(code, kGpPadR)) &&
        Real_Less(code.Real(slot::current_pos), code.Real(slot::max_pos) - 1.0))
        code.Set(slot::current_pos, code.Real(slot::current_pos) + 1.0);
    code.Line(2);
    // The mirror image, with 0 as the lower limit. Between -0.4 and 0.4 the stick counts as at
    // rest.
    if ((Real_Less(code.Call(fn::gamepad_axis_value, 0, kGpAxisLH).Real(), -0.4) || Key(code, kVkLeft) || Pad(code, kGpPadL)) &&
        Real_Above(code.Real(slot::current_pos), 0.0))
        code.Set(slot::current_pos, code.Real(slot::current_pos) - 1.0);
    code.Line(3);
    // Has to run before the return below, since the size only changes while the box is not active.
    GrowOrShrink(code);
    code.Line(4);
    if (!Cell_TextIs(code.Var(slot::state), "active")) return;
    code.Line(5);
    // Confirming closes the box whichever answer is chosen; the position only decides whether
    // anything is unlocked.
    if (Pad(code, kGpFace1) || Key(code, kVkEnter)) {
        Gong(code);
        // Leaves a quarter of a second for the shrinking before Alarm_1 destroys the box.
        SetAlarm(code, 1, code.BuiltinReal(var::room_speed) * 0.25);
        code.Line(6);
        // The position is held as a real, hence the conversion. It starts at 0, so confirming
        // without moving the cursor unlocks nothing.
        if (Real_TruncateToInt32(code.Real(slot::current_pos)) == 1) {
            code.Run(ksl_Script_unlock_everything);
            code.Call(fn::audio_play_sound, game_sound::snd_chimechord, 10, false);
        }
    }
    code.Line(7);
    // Cancelling closes the box in the same way but never looks at the position.
    if (Pad(code, kGpFace2) || Key(code, kVkEscape)) {
        Gong(code);
        SetAlarm(code, 1, code.BuiltinReal(var::room_speed) * 0.25);
    }
}

void ksl_Object_obj_unlock_everything_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Alarm_0");
    code.Line(1);
    // Opens both gates at once: Step_0 starts taking answers and Draw_0 starts drawing the text.
    code.Set(slot::state, "active");
}

void ksl_Object_obj_unlock_everything_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Alarm_1");
    code.Line(1);
    // Runs Destroy_0, which gives the menus their controls and full opacity back.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_unlock_everything_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Alarm_2");
    code.Line(1);
    code.Set(slot::state, "growing");
    code.Line(2);
    SetAlarm(code, 0, code.BuiltinReal(var::room_speed) * 0.25);
}

void ksl_Object_obj_unlock_everything_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Alarm_3");
    code.Line(1);
    SetOnAll(code, obj::obj_options_select, slot::controls, 1.0);
    code.Line(2);
    SetOnAll(code, obj::obj_title, slot::controls, 1.0);
}

void ksl_Object_obj_unlock_everything_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Destroy_0");
    code.Line(1);
    // The menus take no input while the box is open, so whichever way it goes, its end has to hand
    // the controls back.
    SetOnAll(code, obj::obj_options_select, slot::controls, 1.0);
    SetOnAll(code, obj::obj_title, slot::controls, 1.0);
    code.Line(2);
    // The box is destroyed before it has shrunk to nothing, so the last FadeBehind left the menus
    // slightly transparent; this makes them fully opaque again.
    SetOnAll(code, obj::obj_options_select, slot::alpha, 1.0);
    SetOnAll(code, obj::obj_gelshape_title, slot::alpha, 1.0);
}

void ksl_Object_obj_unlock_everything_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_everything_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::bgColor));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // The layout is made for 1920 by 1080; a window of 1280 by 720 gives about 0.667 for both
    // factors.
    code.Set(slot::w_adjust, code.Real(slot::width) / 1920.0);
    code.Set(slot::h_adjust, code.Real(slot::height) / 1080.0);
    code.Line(3);
    // Stands before the state test so that the menus fade along with the growing and shrinking as
    // well.
    FadeBehind(code, obj::obj_gelshape_title, obj::obj_options_select);
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, kBlendNormal);
    code.Call(fn::draw_set_colour, Colour(palette::wallColor));
    code.Line(5);
    // The text shows only while the box is active. The drawing colour and alpha set above hold for
    // whatever is drawn next, even when this returns.
    if (!Cell_TextIs(code.Var(slot::state), "active")) return;
    code.Line(6);
    code.Call(fn::draw_set_halign, kCentre);
    code.Call(fn::draw_set_valign, kCentre);
    // Window scale times the share of the full size reached: 0.667 at 96 percent gives about 0.64.
    // The text therefore stays a little under its nominal size.
    const double sx = code.Real(slot::w_adjust) * code.Real(slot::grow_w) / code.Real(slot::grow_max_w);
    const double sy = code.Real(slot::h_adjust) * code.Real(slot::grow_h) / code.Real(slot::grow_max_h);
    const double w = code.BuiltinReal(var::room_width);
    const double h = code.BuiltinReal(var::room_height);
    const double hAdjust = code.Real(slot::h_adjust);
    const double wAdjust = code.Real(slot::w_adjust);
    code.Line(7);
    code.Call(fn::draw_set_font, code.Var(slot::font_22));
    DrawText(code, w / 2.0, h / 2.0 - 86.0 * hAdjust, Target_Get(obj::obj_languages, slot::notification_text_0).value, sx, sy);
    code.Line(8);
    // Puts the second text one question height below the first. The height is measured unscaled,
    // with the font set above.
    const double questionHeight = code.Call(fn::string_height, Cell_Element(code.Var(slot::text), Element(0))).Real();
    DrawText(code, w / 2.0, h / 2.0 - 86.0 * hAdjust + questionHeight,
             Target_Get(obj::obj_languages, slot::notification_text_0 + 5).value, sx, sy);
    code.Line(9);
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_36));
    const int32_t chosen = Real_TruncateToInt32(code.Real(slot::current_pos));
    // The factor times the answer's own width is its distance from the centre. Texts are centred
    // on their point, so at scale 1 an answer 100 wide sits at -50 and reaches from -100 to 0,
    // while the second sits at +75 and reaches from 25 to 125.
    const struct {
        int32_t textSlot;
        double widthFactor;
    } answers[] = {{slot::notification_text_0 + 1, -0.5}, {slot::notification_text_0 + 2, 0.75}};
    for (int32_t answer = 0; answer < 2; ++answer) {
        code.Line(10 + answer);
        // The row number is compared with the cursor position, so the rows must keep the order
        // Step_0 relies on, where position 1 unlocks.
        code.Call(fn::draw_set_colour, Colour(chosen == answer ? palette::wallPaintedColor : palette::wallColor));
        const HeldValue text = Target_Get(obj::obj_languages, answers[answer].textSlot);
        // Measured with the font set before the loop; setting it later would misplace the answers.
        const double textWidth = code.Call(fn::string_width, text).Real();
        DrawText(code, w / 2.0 + textWidth * answers[answer].widthFactor * wAdjust, h / 2.0 + 97.0 * hAdjust, text.value, sx, sy);
    }
}

// ---- obj_notification_controller ----

void ksl_Object_obj_notification_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Create_0");
    code.Line(1);
    TakeWindowAndFont(code);
    code.Line(2);
    // Matches none of the states tested in Step_0 or Draw_0, so without a notice the box neither
    // grows nor shows text.
    code.Set(slot::state, "blank");
    code.Line(3);
    // Title and text share an index, which Draw_0 takes from current_pos.
    Cell_SetElement(code.Var(slot::title), Element(0), Target_Get(obj::obj_languages, slot::notification_text_0 + 3).value);
    Cell_SetElement(code.Var(slot::title), Element(1), "");
    Cell_SetElement(code.Var(slot::text), Element(0), Target_Get(obj::obj_languages, slot::notification_text_0 + 7).value);
    Cell_SetElement(code.Var(slot::text), Element(1), "");
    code.Line(4);
    code.Set(slot::notice_list, code.Call(fn::ds_list_create).value);
    code.Line(5);
    // Queued only when the chapter is unlocked and the notice has not been shown. The flag is set
    // at once, so a controller created later does not queue it again.
    if (Real_IsZero(Global_Real(global::unlock_1_notice)) && Real_Equal(Global_Real(global::chapter2_unlocked), 1.0)) {
        code.Line(6);
        Cell_Set(Global_Cell(global::unlock_1_notice), 1.0);
        code.Call(fn::ds_list_add, code.Var(slot::notice_list), 0);
        code.Set(slot::state, "growing");
    }
    code.Line(7);
    code.Set(slot::grow_w, 0.0);
    code.Set(slot::grow_h, 0.0);
    code.Set(slot::grow_max_w, 450.0);
    code.Set(slot::grow_max_h, 150.0);
    code.Set(slot::lerpAmt, 0.1);
    // Set even when nothing is queued; in that case alarm 3 below ends the instance long before
    // this one fires.
    SetAlarm(code, 0, code.BuiltinReal(var::room_speed) * 0.5);
    code.Set(slot::current_pos, 0.0);
    code.Line(8);
    if (!code.Call(fn::ds_list_empty, code.Var(slot::notice_list)).True()) {
        code.Line(9);
        code.Set(slot::current_value, code.Call(fn::ds_list_find_value, code.Var(slot::notice_list), 0).value);
        // Counted once, after the queue is filled. Step_0 uses this number to tell whether another
        // notice follows.
        code.Set(slot::list_size, code.Call(fn::ds_list_size, code.Var(slot::notice_list)).value);
    }
    code.Line(10);
    if (code.Call(fn::ds_list_empty, code.Var(slot::notice_list)).True()) {
        code.Line(11);
        // Nothing to show: the controller ends itself one step later, and the new-game menu gets
        // its controls without waiting for that.
        SetAlarm(code, 3, 1);
        SetOnAll(code, obj::obj_newgame_select, slot::controls, 1.0);
    }
}

void ksl_Object_obj_notification_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Step_0");
    code.Line(1);
    GrowOrShrink(code);
    code.Line(2);
    if (!Cell_TextIs(code.Var(slot::state), "active")) return;
    code.Line(3);
    // The pad's buttons close the notice; Enter and Escape do too, as they answer the confirmation box,
    // or a player without a pad would be held here with the new-game menu's controls off.
    if (Pad(code, kGpFace1) || Pad(code, kGpFace2) || Key(code, kVkEnter) || Key(code, kVkEscape)) {
        Gong(code);
        code.Line(4);
        // With one notice 0 < 0 fails and the box closes through Alarm_1. With two, 0 < 1 holds at
        // first, so Alarm_2 brings up the next one and the box closes after that.
        if (Real_Less(code.Real(slot::current_pos), code.Real(slot::list_size) - 1.0))
            SetAlarm(code, 2, code.BuiltinReal(var::room_speed) * 0.25);
        else
            SetAlarm(code, 1, code.BuiltinReal(var::room_speed) * 0.25);
    }
}

void ksl_Object_obj_notification_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Alarm_0");
    code.Line(1);
    code.Set(slot::state, "active");
}

void ksl_Object_obj_notification_controller_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Alarm_1");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_notification_controller_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Alarm_2");
    code.Line(1);
    // Moves on first, because the lookup below reads the new position.
    code.Set(slot::current_pos, code.Real(slot::current_pos) + 1.0);
    code.Line(2);
    code.Set(slot::current_value, code.Call(fn::ds_list_find_value, code.Var(slot::notice_list), code.Var(slot::current_pos)).value);
    code.Line(3);
    // Growth resumes from what the shrinking left, about a fifth of the size at 60 steps a second.
    // The box therefore never vanishes between notices, and a shorter wait than at creation is
    // enough.
    code.Set(slot::state, "growing");
    code.Line(4);
    SetAlarm(code, 0, code.BuiltinReal(var::room_speed) * 0.25);
}

void ksl_Object_obj_notification_controller_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Alarm_3");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::notice_list));
    code.Line(2);
    SetOnAll(code, obj::obj_newgame_select, slot::controls, 1.0);
    code.Line(3);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_notification_controller_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Destroy_0");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::notice_list));
    code.Line(2);
    SetOnAll(code, obj::obj_newgame_select, slot::controls, 1.0);
    code.Line(3);
    // Undoes the fade that was still left when the box was destroyed.
    SetOnAll(code, obj::obj_newgame_select, slot::alpha, 1.0);
    SetOnAll(code, obj::obj_gelshape_title, slot::alpha, 1.0);
}

void ksl_Object_obj_notification_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_notification_controller_Draw_0");
    code.Line(1);
    code.Set(slot::w_adjust, code.Real(slot::width) / 1920.0);
    code.Set(slot::h_adjust, code.Real(slot::height) / 1080.0);
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, kBlendNormal);
    code.Line(3);
    // In the "blank" state the width is 0, which gives alpha 1, so the menus stay fully visible.
    FadeBehind(code, obj::obj_gelshape_title, obj::obj_newgame_select);
    code.Line(4);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_halign, kCentre);
    code.Call(fn::draw_set_valign, kCentre);
    code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
    code.Line(5);
    if (!Cell_TextIs(code.Var(slot::state), "active")) return;
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    const double sx = (width / 1920.0) * code.Real(slot::grow_w) / code.Real(slot::grow_max_w);
    const double sy = (height / 1080.0) * code.Real(slot::grow_h) / code.Real(slot::grow_max_h);
    // Turns the real position into an array index, used for both title and text below.
    const int32_t shown = Element(code.Real(slot::current_pos));
    code.Line(6);
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_42));
    // Centred on the window size taken at creation, where the confirmation box uses the room size.
    // Title and text sit 54 layout units above and below the middle.
    DrawText(code, width / 2.0, height / 2.0 - 54.0 * code.Real(slot::h_adjust), Cell_Element(code.Var(slot::title), shown), sx, sy);
    code.Line(7);
    code.Call(fn::draw_set_font, code.Var(slot::font_22));
    DrawText(code, width / 2.0, height / 2.0 + 54.0 * code.Real(slot::h_adjust), Cell_Element(code.Var(slot::text), shown), sx, sy);
}
