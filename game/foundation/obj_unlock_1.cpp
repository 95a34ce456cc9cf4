// obj_unlock_1: a single notice that fades in half a second after it appears, stays three
// seconds and fades out; shown once, as unlock_1_notice records.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr int32_t kCentre = 1;   // fa_center and fa_middle

}  // namespace

// Decides whether the notice is shown at all and, if so, sets up its two timers. Alarm 1 makes it
// active and alarm 0 starts the fade-out; until alarm 1 fires, Step and Draw return early.
void ksl_Object_obj_unlock_1_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_1_Create_0");
    code.Line(1);
    // The flag is among the keys obj_load_save writes and reads, so a notice already shown stays
    // away after a restart once a save has stored it.
    if (!Real_IsZero(Global_Real(global::unlock_1_notice))) {
        code.Line(2);
        code.Call(fn::instance_destroy);
        return;
    }
    code.Line(3);
    // Takes the slot three after notification_text_0, which relies on the notification text slots
    // being numbered consecutively.
    code.Set(slot::text, Target_Get(game_object::obj_languages, slot::notification_text_0 + 3).value);
    code.Line(4);
    code.Set(slot::alpha, 0.0);
    code.Line(5);
    // Counted from creation, not from the moment the notice is visible. At 60 steps a second it
    // fires after 180 steps, of which 30 pass before the fade-in and 15 during it.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 3.0, Element(0));
    code.Line(6);
    // A fixed number of steps, unlike alarm 0: half a second at 60 steps a second, a quarter at
    // 120.
    code.SetBuiltin(var::alarm, 30.0, Element(1));
    code.Line(7);
    code.Set(slot::fade, 0.0);
    code.Line(8);
    code.Set(slot::active, 0.0);
    code.Line(9);
    code.Set(slot::width, Global_Cell(global::game_window_width));
    code.Line(10);
    code.Set(slot::height, Global_Cell(global::game_window_height));
    code.Line(11);
    // Recorded at creation, so another instance created while this one is still on screen destroys
    // itself.
    Cell_Set(Global_Cell(global::unlock_1_notice), 1.0);
}

void ksl_Object_obj_unlock_1_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_1_Alarm_0");
    code.Line(1);
    code.Set(slot::fade, 1.0);
}

void ksl_Object_obj_unlock_1_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_1_Alarm_1");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

// Moves through waiting, fading in, holding and fading out, steered by active and fade, which the
// alarms set. While alpha is full and fade is still 0, nothing changes.
void ksl_Object_obj_unlock_1_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_1_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    if (!code.True(slot::fade)) {
        code.Line(3);
        // A full fade-in takes a quarter of a second: at 60 steps a second alpha grows by 1/15 a
        // step.
        if (Real_Less(code.Real(slot::alpha), 1.0))
            code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (code.BuiltinReal(var::room_speed) * 0.25));
        return;
    }
    code.Line(4);
    if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Line(5);
        // Half a second from full to none, 1/30 a step at 60 steps a second. The instance is
        // destroyed in a later step, once alpha is no longer above 0.
        code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (code.BuiltinReal(var::room_speed) * 0.5));
    } else {
        code.Line(6);
        code.Call(fn::instance_destroy);
    }
}

void ksl_Object_obj_unlock_1_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_unlock_1_Draw_64");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallColor));
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::draw_set_font, Target_Get(game_object::obj_languages, slot::font_36));
    code.Line(5);
    code.Call(fn::draw_set_halign, kCentre);
    code.Call(fn::draw_set_valign, kCentre);
    code.Line(6);
    // The text is centred in the window and scaled from a 1920 by 1080 layout. At 1280 by 720 it
    // sits 640 and 360 from the instance's position, at two thirds of its size.
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    code.Call(fn::draw_text_transformed, code.BuiltinReal(var::x) + width / 2.0, code.BuiltinReal(var::y) + height / 2.0,
              code.Var(slot::text), width / 1920.0, height / 1080.0, 0);
}
