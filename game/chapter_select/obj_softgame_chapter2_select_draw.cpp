// The chapter 2 page: while the select has the input or the hub shows the chapter, a large
// triangle of 14 rows of small outlined triangles in the wall colour and the trail over it, done in
// the bullet colour up to the completion point; always the eleven markers at the page's alpha;
// then the selected level's title, number and best time, or the caption between two arrows.
#include "core/value_compare.h"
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

constexpr double kPendingColour = 57 + 31 * 256 + 59 * 65536;
// Rows added above the single triangle at the bottom, which makes 14 in all.
constexpr int kRows = 13;

// The palette lies in consecutive global slots starting at first_colour, and position is the
// offset into it.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }
double At(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }

// Offsets from a triangle's lower corner to its two upper ones. With the values from Create they
// are about (-17.9, -35.8) and (17.9, -35.8).
struct Edges {
    double dx1, dy1, dx2, dy2;
};

// A triangle pointing down with its lower corner at (x, y).
void LatticeTriangle(GameCode& code, const Edges& e, double x, double y)
{
    code.Call(fn::draw_triangle, x, y, x + e.dx1, y + e.dy1, x + e.dx2, y + e.dy2, true);
}

// Builds the large triangle from its lower corner upwards, each row starting one left edge further
// up. It uses xx and qm as running positions and so overwrites them; the trail and the markers are
// unaffected, since their positions were worked out in Create.
void DrawLattice(GameCode& code)
{
    const Edges e{code.Call(fn::lengthdir_x, code.Var(slot::lenn), code.Var(slot::ang1)).Real(),
                  code.Call(fn::lengthdir_y, code.Var(slot::lenn), code.Var(slot::ang1)).Real(),
                  code.Call(fn::lengthdir_x, code.Var(slot::lenn), code.Var(slot::ang2)).Real(),
                  code.Call(fn::lengthdir_y, code.Var(slot::lenn), code.Var(slot::ang2)).Real()};
    code.Line(3);
    // Set again on every call, because the previous frame left both at the start of the topmost
    // row.
    code.Set(slot::xx, code.BuiltinReal(var::room_width) * 0.5);
    code.Set(slot::qm, code.BuiltinReal(var::room_height) * 0.7);
    LatticeTriangle(code, e, code.Real(slot::xx), code.Real(slot::qm));
    code.Line(4);
    // By now base_lenn is the full width of 35.8, so neighbouring triangles in a row touch at
    // their upper corners.
    const double step = code.Real(slot::base_lenn);
    // Pass i draws i + 2 triangles: the inner loop makes i + 1, and its last turn adds one more.
    // The first pass draws 2 and the last 14, which with the bottom one makes 105.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kRows); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double n = code.Real(slot::i) + 1.0;
        code.Set(slot::xx1, code.Real(slot::xx) + e.dx1);
        code.Set(slot::qm1, code.Real(slot::qm) + e.dy1);
        for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), n); code.Set(slot::j, code.Real(slot::j) + 1.0)) {
            LatticeTriangle(code, e, code.Real(slot::xx1), code.Real(slot::qm1));
            // True only on the last turn of the inner loop, where the extra triangle closes the
            // row on the right.
            if (!Real_Less(code.Real(slot::j), n - 1.0)) {
                code.Set(slot::xx1, code.Real(slot::xx1) + step);
                LatticeTriangle(code, e, code.Real(slot::xx1), code.Real(slot::qm1));
            }
            code.Set(slot::xx1, code.Real(slot::xx1) + step);
        }
        code.Set(slot::xx, code.Real(slot::xx) + e.dx1);
        code.Set(slot::qm, code.Real(slot::qm) + e.dy1);
    }
}

// A trail point is done up to the completion point; with the whole chapter complete the point is
// undefined, which lies past every number.
bool Done(GameCode& code, double point)
{
    // The tolerance makes a point equal to the completion point count as done.
    return ScriptValue_Compare(ScriptValue::MakeReal(point), code.Var(slot::completion_trail), CoreSettings_Get().mathEpsilon) <= 0;
}

void DrawTrail(GameCode& code)
{
    code.Line(5);
    // Starts at 1 because each segment runs from the point before and is coloured by its end
    // point. With completion point 11, segments 1 to 11 are done and segment 12 is pending.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_pos)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_set_colour, Done(code, i) ? Colour(palette::bulletColor) : kPendingColour);
        code.Call(fn::draw_line_width, At(code, slot::posx, i - 1), At(code, slot::posy, i - 1), At(code, slot::posx, i), At(code, slot::posy, i), 3);
    }
}

// Passes white and the page's alpha in the call itself. The markers are drawn even when the page
// is neither in use nor shown, and in that case the Draw event has not set the draw alpha.
void DrawMarker(GameCode& code, double marker, double frame)
{
    code.Call(fn::draw_sprite_ext, chapter_asset::spr_chapter2_levelmarker, frame, At(code, slot::markerx, marker),
              At(code, slot::markery, marker), 1, 1, 0, c_white, code.Var(slot::alpha));
}

void DrawLevelTexts(GameCode& code)
{
    const double marker = code.Real(slot::current_marker_pos);
    const double middle = code.BuiltinReal(var::room_width) * 0.5;
    code.Line(8);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_font, Languages(slot::font2_60));
    code.Line(9);
    code.Call(fn::draw_text, middle, 630, Cell_Element(code.Var(slot::chapter_description), Element(marker)));
    code.Line(10);
    HeldValue number(code.Call(fn::string, "2 - ").value);
    // Marker 0 is shown as "2 - 1", since the markers count from 0.
    number.value.AddAssign(code.Call(fn::string, marker + 1.0).value);
    code.Call(fn::draw_text, middle, 720, number);
    code.Line(11);
    // The best-time line below uses this smaller font slot; the title and the number above are
    // already drawn.
    code.Call(fn::draw_set_font, Languages(slot::font2_26));
    code.Line(12);
    const bool plus = Cell_True(Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value);
    // The first index is the chapter and the second the level from 0; the controller's flag
    // selects the table.
    const HeldValue best(Cell_Element(Global_Cell(plus ? global::best_time_ngp : global::best_time), Element2(2, marker)));
    // Zero stands for no recorded time, so no label appears without a value.
    if (!Real_IsZero(best.Real())) {
        HeldValue line = TextOf(code, slot::chapter2_text_0);
        line.value.AddAssign(code.Call(fn::string, " ").value);
        line.value.AddAssign(code.Call(fn::string, best).value);
        code.Call(fn::draw_text, middle, 810, line);
    }
    code.Line(13);
    // Restores the global blend mode for later drawing, after the normal mode set at the start of
    // the event.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

}  // namespace

void ksl_Object_obj_softgame_chapter2_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter2_select_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_colour, kPendingColour);
    // Skips the 105 triangles and the trail while the page is neither in use nor shown by the hub.
    if (code.True(slot::active) || code.True(slot::chapter)) {
        code.Line(2);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        // The lattice has to come before the trail, which would otherwise disappear under the
        // outlines.
        DrawLattice(code);
        DrawTrail(code);
    }
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_marker)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // Only indices above the completed count are locked, so the first open level is shown as
        // reached: with 4 completed, markers 0 to 4 use frame 1.
        code.Set(slot::sub_img, Real_Above(code.Real(slot::i), code.Real(slot::levels_completed)) ? 0.0 : 1.0);
        DrawMarker(code, code.Real(slot::i), code.Real(slot::sub_img));
    }
    if (code.True(slot::active)) {
        code.Line(7);
        // Drawn a second time, over the frame from the loop.
        DrawMarker(code, code.Real(slot::current_marker_pos), 2);
        DrawLevelTexts(code);
    } else if (code.True(slot::chapter)) {
        code.Line(14);
        const double width = code.BuiltinReal(var::room_width);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_set_font, Languages(slot::font2_60));
        // The caption sits in the text slot right after the best-time label.
        code.Call(fn::draw_text, width * 0.5, 775, TextOf(code, slot::chapter2_text_0 + 1));
        // The arrows stand at 35 and 65 percent of the width, evenly on both sides of the centred
        // caption.
        code.Call(fn::draw_text, width * 0.35, 775, "<-");
        code.Call(fn::draw_text, width * 0.65, 775, "->");
    }
}
