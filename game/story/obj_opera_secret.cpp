// obj_opera_secret: the message over a hard-mode level restarted often enough, the offer (sorry 0)
// or the apology (sorry 1); it fades in over a quarter of a second, holds until its alarm at
// 4 seconds, fades out over one second and goes.
#include "core/value_convert.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
using namespace story_code;

// GameMaker's number for the subtractive blend mode, bm_subtract.
constexpr double kSubtractive = 3;

bool Subtractive() { return Real_Equal(Global_Real(global::global_blend_mode), kSubtractive); }

}  // namespace

void ksl_Object_obj_opera_secret_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_secret_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    // No event here writes sorry again, so the instance shows the offer unless its creator sets
    // the slot after creating it.
    code.Set(slot::sorry, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha_switch, 0.0);
    // Both rates are per step. At 60 steps per second the alpha grows by 1/15, reaching full in 15
    // steps, and shrinks by 1/60, taking 60 steps to go.
    code.Set(slot::alpha_growth, 1 / (roomSpeed * 0.25));
    code.Set(slot::alpha_shrink, 1 / roomSpeed);
    code.Line(2);
    // The alarm counts from creation, not from the end of the fade-in, so the text stands at full
    // strength for about 3.75 seconds and the instance is gone after about 5.
    code.SetBuiltin(var::alarm, roomSpeed * 4, Element(0));
}

void ksl_Object_obj_opera_secret_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_secret_Alarm_0");
    code.Line(1);
    code.Set(slot::alpha_switch, 1.0);
}

void ksl_Object_obj_opera_secret_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_secret_Step_0");
    code.Line(1);
    if (code.True(slot::alpha_switch)) {
        code.Line(2);
        // The alpha is tested before it is lowered, so the instance is destroyed on the step after
        // it has reached zero, once the text is no longer visible.
        if (Real_Above(code.Real(slot::alpha), 0))
            code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_shrink));
        else
            code.Call(fn::instance_destroy);
        // Without this return, the fade-in below would add its larger step back as soon as the
        // alpha fell under 1, and the message would never disappear.
        return;
    }
    code.Line(3);
    if (Real_Less(code.Real(slot::alpha), 1)) code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alpha_growth));
}

void ksl_Object_obj_opera_secret_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_opera_secret_Draw_0");
    // Position and scale are taken from the view at every draw, so the message stays centred when
    // the view moves. A view 960 wide gives a horizontal scale of 0.5 against the 1920 layout.
    const double cx = View(code, var::view_xview) + View(code, var::view_wview) / 2;
    const double cy = View(code, var::view_yview) + View(code, var::view_hview) / 2;
    const double scaleX = View(code, var::view_wview) / 1920;
    const double scaleY = View(code, var::view_hview) / 1080;
    code.Line(1);
    // Under a subtractive global mode the text would be subtracted from the picture, so it is
    // drawn in normal mode and the global mode is put back at the end. With other modes, neither
    // call is made.
    if (Subtractive()) code.Call(fn::draw_set_blend_mode, 0);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    // The colour is read from the global palette at each draw, so a palette change shows at once.
    // Globals hold reals, hence the conversion to a whole colour number.
    code.Call(fn::draw_set_colour, Real_TruncateToInt32(Global_Real(global::first_colour + palette::player3Color)));
    code.Line(3);
    code.Call(fn::draw_set_halign, 1);
    code.Call(fn::draw_set_font, text_kit::Languages(slot::font_60));
    code.Call(fn::draw_set_valign, 1);
    const bool english = text_kit::English();
    code.Line(4);
    if (!code.True(slot::sorry)) {
        code.Line(5);
        if (english) {
            // The scale changes the size of the letters but not the offset of 40, so the two lines
            // stay 80 units apart at any view size.
            code.Call(fn::draw_text_transformed, cx, cy - 40, "If you can beat the level this time,", scaleX, scaleY, 0);
            code.Call(fn::draw_text_transformed, cx, cy + 40, "you will receive a special surprise!", scaleX, scaleY, 0);
        } else {
            code.Call(fn::draw_text, cx, cy - 40, "?");
        }
    } else {
        code.Line(6);
        if (english)
            code.Call(fn::draw_text_transformed, cx, cy, "Sorry", scaleX, scaleY, 0);
        else
            code.Call(fn::draw_text, cx, cy - 40, "!");
    }
    code.Line(7);
    if (Subtractive()) code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
