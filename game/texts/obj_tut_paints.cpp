// The paint-walls prompt: below its picture or text a row of key icons (W A S D, Z Q S D in
// French) while no gamepad is connected; it fades out once the level's wall group in play is no
// longer group 0.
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

void ksl_Object_obj_tut_paints_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_paints_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    if (!English()) tutorial_prompt::ShowText(code, 0);
}

void ksl_Object_obj_tut_paints_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_paints_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::_controller, game_object::obj_level_controller);
    code.Line(3);
    const double controller = code.Real(slot::_controller);
    // The existence test comes first so that wall_controller is not read when there is no level
    // controller. The flag is only ever set here, so a return to group 0 does not call the fade
    // off.
    if (code.Call(fn::instance_exists, controller).True() && !Real_IsZero(Target_Real(controller, slot::wall_controller)))
        code.Set(slot::fade_out, 1.0);
}

void ksl_Object_obj_tut_paints_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_paints_Draw_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Leaves before any draw setting is changed, so there is nothing to put back on this path.
    if (code.Call(fn::gamepad_is_connected, 0).True()) return;
    code.Line(3);
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Call(fn::draw_set_font, Languages(slot::font_36));
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player2Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    Builtin_Set(code.self, var::image_alpha, code.Var(slot::alpha));
    code.Line(5);
    code.Set(slot::_text, "[[VK_W]][[VK_A]][[VK_S]][[VK_D]]");
    if (Cell_TextIs(Global_Cell(global::language), "french")) code.Set(slot::_text, "[[VK_Z]][[VK_Q]][[VK_S]][[VK_D]]");
    code.Line(6);
    // The text is left-aligned and starts 130 pixels left of the room's middle: in a room 1920
    // wide, at 960 - 130 = 830.
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.5 - 130, code.BuiltinReal(var::y) + 75,
             code.Var(slot::_text));
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
