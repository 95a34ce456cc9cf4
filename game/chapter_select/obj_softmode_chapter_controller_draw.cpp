// The chapter hub's drawing: the two dark strips with their prompts (the inline button icons taken
// from the layout three further on in new game plus), the new-game-plus band while a select has
// the input in new game plus, and the room's whole picture put on the screen through the
// inversion shader at the strength the hub has faded to.
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;
using chapter_code::Languages;
using chapter_code::TextOf;

constexpr int32_t fa_middle = 1;
constexpr double os_windows = 0.0;

// The text drawn from the left of its centred part: the leading characters (a button token) are
// left out of the width it is centred on.
void DrawStripText(GameCode& code, const HeldValue& text, int32_t leading, double y)
{
    code.Set(slot::str, code.Call(fn::string_copy, text, 0, code.Call(fn::string_length, text)).value);
    // Script strings count from 1, so with leading 24 the characters 1 to 24 go and the measuring
    // starts at the 25th. Only this trimmed copy in str is shortened; the text passed in stays
    // whole for the drawing.
    code.Set(slot::str, code.Call(fn::string_delete, code.Var(slot::str), 1, leading).value);
    // str_w holds half the width, not the width, and it is measured in the font in force, so the
    // caller has to set the font first. A trimmed text 400 wide in a room 1920 wide gives 200 here
    // and a left edge at 960 - 200 = 760.
    code.Set(slot::str_w, code.Call(fn::string_width, code.Var(slot::str)).Real() * 0.5);
    code.Run(ksl_Script_draw_im_text, code.BuiltinReal(var::room_width) * 0.5 - code.Real(slot::str_w), y, text);
}

}  // namespace

void ksl_Object_obj_softmode_chapter_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Draw_0");
    code.Line(1);
    // Leaving here comes before the button layout is shifted, so there is nothing to put back on
    // this path.
    if (Real_Equal(code.BuiltinReal(var::os_type), os_ps4)) return;
    // Kept in a local so that the end of the event takes off exactly what is added here: layout 1
    // is 4 while the prompts are drawn and 1 again afterwards. A return added in between would
    // leave the global shifted by 3.
    const double layoutOffset = code.True(slot::ngp) ? 3.0 : 0.0;
    Cell_Set(Global_Cell(global::button_layout), Global_Real(global::button_layout) + layoutOffset);
    code.Line(2);
    code.Set(slot::font_42, Languages(slot::font_42).value);
    code.Call(fn::draw_set_font, code.Var(slot::font_42));
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_colour, c_black);
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    const double grow = code.Real(slot::grow);
    code.Line(3);
    const HeldValue screen = Target_Get(obj::obj_title, slot::currentScreen);
    // ngp is truncated before the test, so 0.9 counts as 0 and draws no band.
    if (Real_TruncateToInt32(code.Real(slot::ngp)) > 0 && Cell_TextIs(screen.value, "nothing") && Real_IsZero(code.Real(slot::active))) {
        code.Call(fn::draw_set_alpha, 0.5);
        // The band does not move with grow. In a room 1080 high it covers 904 to 1000, the place
        // of the lower strip at grow 0, and its text is centred at 952.
        code.Call(fn::draw_rectangle, 0, height - 176, width, height - 80, false);
        code.Call(fn::draw_set_colour, c_white);
        // The place comes from the room's size but the scale from the window's: a 1280 by 720
        // window draws the text at two thirds. It counts on the centred alignment, so it has to
        // come before the switch to fa_left.
        code.Call(fn::draw_text_transformed, width * 0.5, height - 128, TextOf(code, slot::softgame_chapter_text_0),
                  Global_Real(global::game_window_width) / 1920.0, Global_Real(global::game_window_height) / 1080.0, 0);
    }
    code.Line(4);
    code.Call(fn::draw_set_alpha, 0.5);
    // Black is set again because the band, when drawn, leaves the colour white.
    code.Call(fn::draw_set_colour, c_black);
    // grow slides the strips apart, the upper one up and the lower one down. At grow 176 the upper
    // strip lies from -96 to 0 and the lower one starts at the room's height, so both are out of
    // the room.
    code.Call(fn::draw_rectangle, 0, 80 - grow, width, 176 - grow, false);
    code.Call(fn::draw_rectangle, 0, height - 176 + grow, width, height - 80 + grow, false);
    code.Line(5);
    code.Call(fn::draw_set_colour, c_white);
    code.Call(fn::draw_set_halign, fa_left);
    code.Line(6);
    // The count passed with each text is the length of its leading token, so a text whose token
    // changes length needs its count changed too, or the line is centred wrongly. The heights 128
    // - grow and height - 128 + grow are the middles of the two strips.
    if (Cell_True(Global_Cell(global::chapter2_unlocked)))
        DrawStripText(code, TextOf(code, slot::softgame_chapter_text_0 + 1), 24, 128 - grow);
    else
        DrawStripText(code, TextOf(code, slot::softgame_chapter_text_0 + 2), 12, 128 - grow);
    code.Line(7);
    DrawStripText(code, TextOf(code, slot::softgame_chapter_text_0 + 3), 34, height - 128 + grow);
    code.Line(8);
    // The blend mode and the button layout are globally shared, so both are put back before the
    // event ends.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    Cell_Set(Global_Cell(global::button_layout), Global_Real(global::button_layout) - layoutOffset);
}

void ksl_Object_obj_softmode_chapter_controller_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softmode_chapter_controller_Draw_64");
    code.Line(1);
    // A surface can be lost at any time, for instance when the graphics device is reset, so it is
    // tested at each draw. A new one has a new id, which view 0 must be given as well.
    if (!code.Call(fn::surface_exists, code.Var(slot::surf)).True()) {
        code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height)).value);
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    }
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::shader_set, chapter_asset::shd_invert);
    // A uniform is set on the shader in force, so this has to follow shader_set. The reset after
    // the surface keeps the inversion off later drawing.
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_shader_strength), code.Var(slot::var_shader_strength));
    code.Call(fn::draw_surface, code.Var(slot::surf), 0, 0);
    code.Call(fn::shader_reset);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(3);
    const double os = code.BuiltinReal(var::os_type);
    // Nothing is drawn with these settings here; they are the state left to whatever draws next on
    // these two platforms.
    if (Real_Equal(os, os_ps4) || Real_Equal(os, os_windows)) {
        code.Set(slot::font_42, Languages(slot::font_42).value);
        code.Call(fn::draw_set_font, code.Var(slot::font_42));
        code.Call(fn::draw_set_halign, fa_left);
        code.Call(fn::draw_set_valign, fa_middle);
        code.Call(fn::draw_set_colour, c_black);
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    }
}
