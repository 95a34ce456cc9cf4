// The detach prompts: with a gamepad an ordinary drawn text; with a keyboard only, the detach
// prompt draws nothing but the four arrow keys as icons. In English the text shows only in
// room_nothingness.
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

// Shared by both detach prompts, which differ in the number of the text they hand to ShowText.
void CreateDetach(CInstance* self, CInstance* other, const char* entry, int32_t text)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Destroying the instance does not end the event, so the tests below still run in hard mode.
    if (tutorial_prompt::HardMode()) code.Call(fn::instance_destroy);
    code.Line(3);
    // Outside English the text is shown in each room, so in room_nothingness both calls run, with
    // the same text. In English elsewhere neither does, and the inherited setup stands.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::room_nothingness)) tutorial_prompt::ShowText(code, text);
    code.Line(4);
    if (!English()) tutorial_prompt::ShowText(code, text);
}

// Passes the draw end event on to the parent, under the entry name of the object that called it.
void InheritedDrawEnd(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
}

}  // namespace

void ksl_Object_obj_tut_detach_Create_0(CInstance* self, CInstance* other)
{
    CreateDetach(self, other, "ksl_Object_obj_tut_detach_Create_0", 5);
}

void ksl_Object_obj_tut_detach_new_Create_0(CInstance* self, CInstance* other)
{
    CreateDetach(self, other, "ksl_Object_obj_tut_detach_new_Create_0", 1);
}

void ksl_Object_obj_tut_detach_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_detach_Draw_0");
    code.Line(1);
    // Asked again in each frame, so plugging in or removing pad 0 switches between the inherited
    // drawing and the key icons at once.
    if (code.Call(fn::gamepad_is_connected, 0).True()) {
        code.Call(fn::event_inherited);
        return;
    }
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Call(fn::draw_set_font, Languages(slot::font_36));
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player2Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    // The double brackets mark icons for the text drawer; the string holds no other words.
    code.Set(slot::_text, "[[VK_UP]] [[VK_DOWN]] [[VK_LEFT]] [[VK_RIGHT]]");
    code.Line(4);
    // The icon drawer is handed no alpha, so both the draw alpha and the instance's image_alpha
    // are set before it runs.
    Builtin_Set(code.self, var::image_alpha, code.Var(slot::alpha));
    code.Line(5);
    // The row is left-aligned and always the same, so a fixed shift replaces a measured width: in
    // a room 1920 wide it starts at 830.
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.5 - 130, code.BuiltinReal(var::y) + 30,
             code.Var(slot::_text));
    code.Line(6);
    // Undoes the bm_add set above, so later drawing gets the global mode again.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

void ksl_Object_obj_tut_detach_Draw_73(CInstance* self, CInstance* other)
{
    InheritedDrawEnd(self, other, "ksl_Object_obj_tut_detach_Draw_73");
}

void ksl_Object_obj_tut_detach_new_Draw_73(CInstance* self, CInstance* other)
{
    InheritedDrawEnd(self, other, "ksl_Object_obj_tut_detach_new_Draw_73");
}
