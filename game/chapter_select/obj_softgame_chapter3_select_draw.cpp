// Chapter 3's select screen drawn: the island, the falling squares, the underlay and the grid, the
// heartbeat diamond, the markers, the texts of the marker under the cursor or the chapter's title,
// the cursor's trail and the cursor, the entry fade and the darkness outside the room, the
// hard-game message; in hard mode the view's surface is shown inverted in the GUI layer.
#include "game/chapter_select/chapter3_levels.h"
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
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
namespace obj = game_object;
using namespace menu_input;
using chapter_code::Languages;
using chapter_code::TextOf;

constexpr int32_t fa_middle = 1;
constexpr int32_t pr_linestrip = 3;
constexpr int32_t pr_trianglefan = 6;

// The index is a double because the loops here keep their counter in the instance variable i. The
// array itself is an instance variable, so callers pass its slot and not a value.
double At(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }
double Bullet() { return Global_Real(global::first_colour + palette::bulletColor); }

// Sprites go through here at the grid's centre, at scale 1, unrotated and blended with white, so
// they keep their own colours. Callers differ in sprite, frame and alpha, which keeps the island,
// underlay and grid aligned.
void Picture(GameCode& code, int32_t sprite, double frame, double alpha)
{
    code.Call(fn::draw_sprite_ext, sprite, frame, chapter3::CentreX(code), chapter3::CentreY(code), 1, 1, 0, c_white, alpha);
}

// Draws each square as a triangle fan over its four corners. square_size is the distance from the
// centre to a corner, not the side: with size 10 and rotation 0 the corners lie at (x, y - 10), (x
// - 10, y), (x, y + 10) and (x + 10, y).
void Squares(GameCode& code)
{
    code.Line(3);
    code.Call(fn::draw_set_colour, c_white);
    // The squares are opaque while rooster_grid_image is zero and half transparent for other
    // values. This one alpha holds for the whole loop, since nothing inside it changes the draw
    // state.
    code.Call(fn::draw_set_alpha, Real_IsZero(code.Real(slot::rooster_grid_image)) ? 1.0 : 0.5);
    const double size = code.Real(slot::square_size);
    // The counter is the instance variable i, which other loops of this instance reuse. A function
    // called from the body must not run such a loop, or this one would lose its place.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        const double x = At(code, slot::square_x, i), y = At(code, slot::square_y, i), rot = At(code, slot::square_rot, i);
        code.Call(fn::draw_primitive_begin, pr_trianglefan);
        for (const double corner : {90.0, 180.0, 270.0, 0.0})
            code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, size, rot + corner).Real(),
                      y + code.Call(fn::lengthdir_y, size, rot + corner).Real());
        code.Call(fn::draw_primitive_end);
    }
}

// Outlines a diamond around the grid's centre. The corner distance is heart_length plus
// heart_grow, and the step event eases heart_length towards its maximum while heart_alpha sinks
// towards 0, so the outline grows and fades.
void Heartbeat(GameCode& code)
{
    code.Line(6);
    code.Call(fn::draw_set_colour, c_white);
    code.Call(fn::draw_set_alpha, code.Var(slot::heart_alpha));
    const double length = code.Real(slot::heart_length) + code.Real(slot::heart_grow);
    const double cx = chapter3::CentreX(code), cy = chapter3::CentreY(code);
    code.Call(fn::draw_primitive_begin, pr_linestrip);
    // The angle 90 comes twice because a line strip does not close itself. Without the last point
    // the side from the right corner back to the top would be missing.
    for (const double corner : {90.0, 180.0, 270.0, 0.0, 90.0})
        code.Call(fn::draw_vertex, cx + code.Call(fn::lengthdir_x, length, corner).Real(), cy + code.Call(fn::lengthdir_y, length, corner).Real());
    code.Call(fn::draw_primitive_end);
}

// The frame is the marker's level_complete value plus an offset of 0 or 2. A value of 1 therefore
// gives frame 1 while rooster_grid_image is zero and frame 3 otherwise.
void Markers(GameCode& code)
{
    code.Line(7);
    double count = code.Real(slot::max_marker);
    if (Real_IsZero(code.Real(slot::rooster_grid_image))) {
        code.Set(slot::sub_img, 0.0);
        // The last marker is left out while it is locked, but this test is made only when
        // rooster_grid_image is zero. In the other case the full max_marker count is drawn.
        if (Real_Equal(code.Real(slot::rooster_locked), 1.0)) count -= 1.0;
    } else {
        code.Set(slot::sub_img, 2.0);
    }
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_sprite_ext, chapter_asset::spr_chapter3_levelmarker, At(code, slot::level_complete, i) + code.Real(slot::sub_img),
                  At(code, slot::markerx, i), At(code, slot::markery, i), 1, 1, 0, c_white, code.Var(slot::alpha));
    }
}

// Writes the description, the level number and the best time of the marker in current_marker_pos.
// That position outlives the cursor's visit, so the caller must check collision first.
void MarkerTexts(GameCode& code)
{
    code.Line(8);
    const double middle = code.BuiltinReal(var::room_width) * 0.5;
    const double marker = code.Real(slot::current_marker_pos);
    const bool rooster = Real_Equal(marker, chapter3::kRoosterMarker);
    // On the rooster grid the texts follow the screen's alpha at 70 percent, so alpha 0.5 gives
    // 0.35. Otherwise they are drawn at full strength whatever the screen's alpha is.
    code.Call(fn::draw_set_alpha, Real_Equal(code.Real(slot::rooster_grid_image), 1.0) ? code.Real(slot::alpha) * 0.7 : 1.0);
    code.Call(fn::draw_set_colour, Bullet());
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_font, Languages(slot::font2_60));
    code.Call(fn::draw_text, middle, 710, Cell_Element(code.Var(slot::level_description), Element(marker)));
    // Markers count from 0 and the shown numbers from 1, so marker 0 reads "3 - 1". The rooster
    // marker has a description but no number.
    if (!rooster) {
        HeldValue number(code.Call(fn::string, "3 - ").value);
        number.value.AddAssign(code.Call(fn::string, marker + 1.0).value);
        code.Call(fn::draw_text, middle, 800, number);
    }
    code.Line(9);
    code.Call(fn::draw_set_font, Languages(slot::font2_26));
    if (rooster) return;
    const bool plus = Cell_True(Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value);
    // The table is two-dimensional: row 3 is this chapter and the column is the marker, counted
    // from 0. The hub's ngp flag picks which of the two tables is read, so the time shown changes
    // with the mode.
    const HeldValue best(Cell_Element(Global_Cell(plus ? global::best_time_ngp : global::best_time), Element2(3, marker)));
    // A time of zero counts as no time, and the whole line is skipped, label included.
    if (Real_IsZero(best.Real())) return;
    HeldValue line = TextOf(code, slot::chapter3_text_0);
    line.value.AddAssign(code.Call(fn::string, " ").value);
    line.value.AddAssign(code.Call(fn::string, best).value);
    code.Call(fn::draw_text, middle, 900, line);
}

// Joins neighbouring points of the trail, whose element 0 is the cursor position stored by the
// step event. The loop starts at 1 because each line reaches back to point i - 1: five points give
// four lines.
void CursorTrail(GameCode& code)
{
    code.Line(10);
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_set_alpha, 1);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_line_width, At(code, slot::xx, i - 1), At(code, slot::qm, i - 1), At(code, slot::xx, i), At(code, slot::qm, i), 3);
    }
}

// The cursor where it stands: its trail draws in onto a cursor at rest until no line of it is long
// enough to be drawn, so the cursor itself is marked, a black dot in a white rim that shows on the
// light paths and the dark ground alike. The draw colour and alpha stay as the trail left them.
constexpr double kCursorRimRadius = 6;
// The difference between the radii is the rim's visible width, 2 pixels. The dot has to stay
// smaller than the rim circle or the white would vanish.
constexpr double kCursorDotRadius = 4;

// The white disc goes first and the black one on top of it; in the other order the dot would be
// hidden. The circles bring their own colours but use the current alpha, so this relies on
// CursorTrail having set it to 1.
void CursorMark(GameCode& code)
{
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Call(fn::draw_circle_colour, x, y, kCursorRimRadius, c_white, c_white, false);
    code.Call(fn::draw_circle_colour, x, y, kCursorDotRadius, c_black, c_black, false);
}

// Lays black over the whole room with a margin of 10 pixels on every side, so no edge shows
// through. The draw colour and alpha stay changed afterwards, and later drawing must set its own.
void Cover(GameCode& code, double alpha)
{
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_set_alpha, alpha);
    code.Call(fn::draw_rectangle, -10, -10, code.BuiltinReal(var::room_width) + 10, code.BuiltinReal(var::room_height) + 10, false);
}

void HardGameMessage(GameCode& code)
{
    code.Line(14);
    // The existence test has to come before the read of completed, which needs an instance to read
    // from. The message is drawn while the blur instance exists and is not yet completed.
    if (!code.Call(fn::instance_exists, obj::obj_radial_blur_moving).True()) return;
    if (Cell_True(Target_Get(obj::obj_radial_blur_moving, slot::completed).value)) return;
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_set_font, Languages(slot::font2_60));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_middle);
    // The position is worked out from view 0 and not from the room, so the text keeps its place on
    // the screen if the view moves. With a view 1080 high at y 0, the text is centred at 540 - 42
    // = 498.
    const double x = code.BuiltinReal(var::view_xview, Element(0)) + code.BuiltinReal(var::view_wview, Element(0)) / 2.0;
    const double y = code.BuiltinReal(var::view_yview, Element(0)) + code.BuiltinReal(var::view_hview, Element(0)) * 0.5 - 42.0;
    // The text is sized for a 1920 by 1080 window and each axis is scaled on its own: a window
    // 1280 wide gives a horizontal scale of about 0.67.
    code.Call(fn::draw_text_transformed, x, y, TextOf(code, slot::chapter3_text_0 + 2), Global_Real(global::game_window_width) / 1920.0,
              Global_Real(global::game_window_height) / 1080.0, 0);
}

}  // namespace

// Later calls paint over earlier ones, so the order here is the order of the layers. The helpers
// leave colour, alpha, font and alignment as they last set them, and a call that is moved may pick
// up another state.
void ksl_Object_obj_softgame_chapter3_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    const bool shown = code.True(slot::active) || code.True(slot::chapter);
    const bool roosterGrid = Real_Equal(code.Real(slot::rooster_grid_image), 1.0);
    const double alpha = code.Real(slot::alpha);
    if (shown) {
        code.Line(2);
        // The island is a faint tint: at alpha 1 it is drawn at 0.07. Here it lies beneath the
        // underlay and the grid; on the rooster grid it is drawn after them instead.
        if (Real_IsZero(code.Real(slot::rooster_grid_image))) Picture(code, chapter_asset::spr_chapter3_island, 0, alpha - 0.93);
        Squares(code);
    }
    code.Line(4);
    Picture(code, chapter_asset::spr_chapter3_underlay, 0, roosterGrid ? alpha - 0.8 : alpha);
    code.Line(5);
    // While the rooster level is locked the grid stays on frame 0, whatever rooster_grid_image
    // says.
    const double gridFrame = Real_Equal(code.Real(slot::rooster_locked), 1.0) ? 0.0 : code.Real(slot::rooster_grid_image);
    Picture(code, chapter_asset::spr_chapter3_grid_rooster, gridFrame, alpha);
    if (roosterGrid) Picture(code, chapter_asset::spr_chapter3_island, 0, alpha - 0.93);
    if (roosterGrid && shown) Heartbeat(code);
    Markers(code);
    // active comes before chapter: with both flags set, the cursor is drawn and the chapter's
    // title is not. With neither set, both are left out.
    if (code.True(slot::active)) {
        if (code.True(slot::collision)) MarkerTexts(code);
        CursorTrail(code);
        CursorMark(code);
    } else if (code.True(slot::chapter)) {
        code.Line(11);
        const double width = code.BuiltinReal(var::room_width);
        code.Call(fn::draw_set_alpha, alpha);
        code.Call(fn::draw_set_colour, Bullet());
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_set_font, Languages(slot::font2_60));
        code.Call(fn::draw_text, width * 0.5, 775, TextOf(code, slot::chapter3_text_0 + 1));
        code.Call(fn::draw_text, width * 0.35, 775, "<-");
    }
    code.Line(12);
    if (code.True(slot::fade_in)) Cover(code, code.Real(slot::fade_alpha));
    code.Line(13);
    // Both covers come after the map, texts and cursor so that they darken all of it. The
    // hard-game message follows them and therefore stays readable on a dark screen.
    if (Real_Above(code.Real(slot::secret_alpha), 0.0)) Cover(code, code.Real(slot::secret_alpha));
    HardGameMessage(code);
}

// This is the Draw GUI event, which runs after the views are drawn. View 0 is directed into surf,
// and the surface is then put on the screen through the inverting shader.
void ksl_Object_obj_softgame_chapter3_select_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Draw_64");
    code.Line(1);
    if (!Cell_True(Global_Cell(global::hard_mode))) return;
    // Surfaces live in volatile video memory and can disappear, for example when the window
    // changes, so existence is tested on each draw. A new surface takes the window's size.
    if (!code.Call(fn::surface_exists, code.Var(slot::surf)).True()) {
        code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height)).value);
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    }
    code.Line(2);
    code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    code.Line(3);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    // The uniform belongs to the shader that is currently set, so shader_set must come before
    // shader_set_uniform_f. The reset at the end keeps later drawing from being inverted too.
    code.Call(fn::shader_set, chapter_asset::shd_invert);
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_shader_strength), 1);
    code.Call(fn::draw_surface, code.Var(slot::surf), 0, 0);
    code.Call(fn::shader_reset);
}
