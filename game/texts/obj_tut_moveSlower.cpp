// The move-slower prompt: stays for the whole room; in English without a gamepad at creation it
// draws "Hold [[PS4_R2]] to move slower" with the R2 icon, in other languages its translated
// line through the icon drawer, otherwise its picture.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/tutorial_prompt.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

}  // namespace

void ksl_Object_obj_tut_moveSlower_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_moveSlower_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // A value of -1 switches alarm 1 off. This has to follow the inherited event, or a time set
    // there would remain in force.
    code.SetBuiltin(var::alarm, -1, Element(1));
    code.Line(3);
    // Gives the prompt a text in each room but room_turtles_tut. In that room, in English and with
    // a gamepad, neither this nor the next test applies, and the inherited state decides.
    if (!Real_Equal(code.BuiltinReal(var::room), game_room::room_turtles_tut)) {
        code.Set(slot::text_active, 1.0);
        code.Set(slot::text, "Hold R2 to move slower");
    }
    code.Line(4);
    // Runs after the assignment above, so the numbered text has the last word when both conditions
    // hold.
    if (!English() || !code.Call(fn::gamepad_is_connected, 0).True()) tutorial_prompt::ShowText(code, 4);
    code.Line(5);
    if (tutorial_prompt::HardMode()) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_tut_moveSlower_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_moveSlower_Draw_0");
    code.Line(1);
    // Without an active text the parent's drawing takes over, and the return skips the text setup.
    if (!Real_Equal(code.Real(slot::text_active), 1.0)) {
        code.Line(8);
        code.Call(fn::event_inherited);
        return;
    }
    code.Line(2);
    // Swaps in the tagged wording in each frame, so in English the line stored at creation is not
    // the one drawn. It has to happen before the width is measured.
    if (English()) code.Set(slot::text, "Hold [[PS4_R2]] to move slower");
    code.Line(3);
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Call(fn::draw_set_font, Languages(slot::font_22));
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player2Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    // string_width uses the current font, so font_22 must already be set. The tag counts with its
    // plain characters.
    code.Set(slot::str_w, code.Call(fn::string_width, code.Var(slot::text)).Real() * 0.5);
    code.Line(5);
    Builtin_Set(code.self, var::image_alpha, code.Var(slot::alpha));
    code.Line(6);
    // Half the width moves the left-aligned line back from the room's centre, and 50 shifts it
    // right again: a width of 400 in a room 1920 wide starts at 960 - 200 + 50 = 810.
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.5 - code.Real(slot::str_w) + 50,
             code.Builtin(var::y), code.Var(slot::text));
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

// Left empty without calling event_inherited, so the parent's draw end event does not run for this
// prompt.
void ksl_Object_obj_tut_moveSlower_Draw_73(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_moveSlower_Draw_73");
}
