// The hard-game level select's drawing: the entries as a nest of square outlines centred on the
// screen, the selected entry's description and number, the new-game-plus heading or the normal
// list's hint led by a button icon, and the best time of the selected entry in its mode's row. All
// of it in the palette's wall colour at the screen's fading opacity; a dormant screen draws nothing.
#include <string>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_input.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace menu_input;

constexpr int32_t fa_middle = 1;
constexpr double kBestTimeRow = 4.0;
constexpr double kBestTimeRowNewGamePlus = 5.0;

using text_kit::Languages;

void DrawBestTime(GameCode& code, double row)
{
    const HeldValue best(Cell_Element(Global_Cell(global::best_time), Element2(row, code.Real(slot::current_pos))));
    if (Real_IsZero(best.Real())) return;
    HeldValue line = Languages(slot::hardgame_text_0 + 2);
    line.value.AddAssign(code.Call(fn::string, " ").value);
    line.value.AddAssign(code.Call(fn::string, best).value);
    code.Call(fn::draw_text, code.Builtin(var::x), 710, line);
}

}  // namespace

void ksl_Object_obj_hardgame_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_select_Draw_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallColor));
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_levels)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t entry = Element(code.Real(slot::i));
        // The selected square's half-side is its growth alone; every other adds its base size.
        double half = Cell_ElementReal(code.Var(slot::grow), entry);
        if (!Real_Equal(code.Real(slot::i), code.Real(slot::current_pos))) half += Cell_ElementReal(code.Var(slot::size), entry);
        code.Call(fn::draw_rectangle, x - half, y - half, x + half, y + half, true);
    }
    code.Line(4);
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_font, Languages(slot::font_60));
    const double middle = code.BuiltinReal(var::room_width) * 0.5;
    code.Line(5);
    code.Call(fn::draw_text, middle, 720, Cell_Element(code.Var(slot::chapter_description), Element(code.Real(slot::current_pos))));
    code.Line(6);
    code.Call(fn::draw_text, middle, 810, code.Call(fn::string, code.Real(slot::current_pos) + 1.0));
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    if (code.True(slot::ngp)) {
        code.Line(8);
        code.Call(fn::draw_set_valign, fa_middle);
        code.Call(fn::draw_set_font, Languages(slot::font_22));
        code.Line(9);
        code.Call(fn::draw_text, x, y - 350, Languages(slot::hardgame_text_0));
        code.Line(10);
        DrawBestTime(code, kBestTimeRowNewGamePlus);
        return;
    }
    code.Line(11);
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Call(fn::draw_set_font, Languages(slot::font_22));
    code.Line(12);
    // The hint is centred on x without its leading 16-character button token.
    const HeldValue hint = Languages(slot::hardgame_text_0 + 1);
    code.Set(slot::str, code.Call(fn::string_copy, hint, 0, code.Call(fn::string_length, hint)).value);
    code.Set(slot::str, code.Call(fn::string_delete, code.Var(slot::str), 1, 16).value);
    code.Line(13);
    code.Set(slot::str_w, code.Call(fn::string_width, code.Var(slot::str)).Real() * 0.5);
    code.Line(14);
    Builtin_Set(code.self, var::image_alpha, code.Var(slot::alpha));
    code.Line(15);
    code.Run(ksl_Script_draw_im_text, x - code.Real(slot::str_w), y - 350, hint);
    code.Line(16);
    code.Call(fn::draw_set_halign, fa_center);
    DrawBestTime(code, kBestTimeRow);
}
