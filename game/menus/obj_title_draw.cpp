// The title screen's drawing: the animated background picture, the three menu entries in the
// current language (the one under the cursor in the painted-wall colour), and the fades of the
// new-game and options menus that the title opens.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace menu_input;

// Draws the title from state the other events leave behind: anim_pos picks the background frame,
// alpha the opacity of the text, selection the highlighted entry. The picture goes down first
// under its own blend factors, and the text is added over it. The draw event also steps the alpha
// of the two submenus, which are separate instances, so those fades go by frames drawn. At the end
// the global blend mode is put back for whatever is drawn next.
ScriptValue& Colour(int32_t position) { return Global_Cell(global::first_colour + position); }

// A menu's alpha rises by 0.01 a frame while its screen shows and falls while it does not.
void FadeMenu(GameCode& code, int32_t menuSlot, const char* menuScreen)
{
    const double menu = code.Real(menuSlot);
    const double alpha = Target_Real(menu, slot::alpha);
    if (Cell_TextIs(code.Var(slot::currentScreen), menuScreen)) {
        // A full rise from 0 to 1 takes about 100 frames; the tests on alpha stop the change at
        // either end.
        if (Real_Less(alpha, 1.0)) Target_SetReal(menu, slot::alpha, alpha + 0.01);
    } else if (Real_Above(alpha, 0.0)) {
        Target_SetReal(menu, slot::alpha, alpha - 0.01);
    }
}

}  // namespace

void ksl_Object_obj_title_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_Draw_0");
    code.Line(1);
    code.SetBuiltin(var::depth, 1.0);
    code.Line(2);
    code.Call(fn::draw_set_blend_mode_ext, bm_src_alpha_sat, bm_src_colour);
    code.Line(3);
    code.Call(fn::draw_sprite, game_sprite::spr_satur_test, code.Var(slot::anim_pos), 0, 0);
    code.Line(4);
    code.SetBuiltin(var::depth, 0.0);
    code.Line(5);
    // Replaces the factors set for the picture, which would otherwise apply to the text too.
    code.Call(fn::draw_set_blend_mode, bm_add);
    code.Line(6);
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_top);
    code.Line(7);
    code.Call(fn::draw_set_font, Target_Get(game_object::obj_languages, slot::font_60));
    code.Line(8);
    // The title's alpha goes from 0 down to about -1.25, so this gives 1.25 with the text fully
    // shown and about 0 with it gone.
    code.Call(fn::draw_set_alpha, 1.25 + code.Real(slot::alpha));
    const double centreX = code.BuiltinReal(var::room_width) * 0.5;
    const double middleY = code.BuiltinReal(var::room_height) * 0.5;
    const bool ps4 = Real_Equal(code.BuiltinReal(var::os_type), os_ps4);
    for (int32_t entry = 0; entry < 3; ++entry) {
        code.Line(9 + entry);
        const bool chosen = Real_Equal(Cell_ElementReal(code.Var(slot::selection), Element(entry)), 1.0);
        code.Call(fn::draw_set_colour, Colour(chosen ? palette::wallPaintedColor : palette::wallColor));
        // Matches the cursor, whose last index on PS4 is 1.
        if (entry == 2 && ps4) continue;
        // Entries stand 80, 180 and 280 below the room's middle.
        code.Call(fn::draw_text, centreX, middleY + 80.0 + 100.0 * entry,
                  Target_Get(code.Real(slot::text), slot::title_text_0 + entry));
    }
    code.Line(12);
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_colour, Colour(palette::wallColor));
    code.Line(13);
    FadeMenu(code, slot::newgame_select, "new game");
    code.Line(14);
    FadeMenu(code, slot::options_select, "options");
    code.Line(15);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
