// The chapter 1 page: the grid, the preview cells of the level under the marker (while the select
// has the input), the trail in the done colour up to the completion point, a marker per level
// (reached or locked, the selected one marked over it), and the level's title, number and best
// time, or the chapter's caption with its arrow while the hub shows the chapter.
#include "core/value_compare.h"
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

// Colours are packed with red in the low byte, green times 256 and blue times 65536, so this one
// is red 57, green 31 and blue 59.
constexpr double kGridColour = 57 + 31 * 256 + 59 * 65536;
constexpr double kDoneColour = 255 + 234 * 256 + 98 * 65536;
constexpr double kPendingColour = 186 + 1 * 256 + 162 * 65536;

// The index arrives as a real because the loop counters below are instance variables holding
// reals; Element turns it into an array index.
double At(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }

// A trail point is done up to the completion point (an undefined completion point counts as past
// every point).
bool Done(GameCode& code, double point)
{
    // Equality within the epsilon counts as done: with the completion point at 4, point 4 compares
    // as zero and is done, while point 5 compares as positive and is pending.
    return ScriptValue_Compare(ScriptValue::MakeReal(point), code.Var(slot::completion_trail), CoreSettings_Get().mathEpsilon) <= 0;
}

// The callers pick the frame: 0 for a locked level, 1 for a reached one, 2 for the selected one.
void DrawMarker(GameCode& code, double marker, double frame)
{
    code.Call(fn::draw_sprite, chapter_asset::spr_levelmarker_played, frame, At(code, slot::markerx, marker), At(code, slot::markery, marker));
}

// Draws the inner lines and then the border, in the colour and alpha the Draw event has set. The
// two counts are numbers of grid lines, not pixels, and both must be at least 1 because count
// minus 1 is used as an index.
void DrawGrid(GameCode& code)
{
    const double width = code.Real(slot::grid_width);
    const double height = code.Real(slot::grid_height);
    const double top = At(code, slot::grid_y, 0), bottom = At(code, slot::grid_y, height - 1);
    const double left = At(code, slot::grid_x, 0), right = At(code, slot::grid_x, width - 1);
    code.Line(2);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), width - 1.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double x = At(code, slot::grid_x, code.Real(slot::i));
        // The ends stop one pixel inside the border, so a translucent line does not blend over it.
        code.Call(fn::draw_line, x, top + 1, x, bottom - 1);
    }
    code.Line(3);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), height - 1.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double y = At(code, slot::grid_y, code.Real(slot::i));
        code.Call(fn::draw_line, left + 1, y, right - 1, y);
    }
    code.Line(4);
    code.Call(fn::draw_rectangle, left, top, right, bottom, true);
}

// Fills one square per entry of the two active lists, still in the grid colour. It leaves the draw
// alpha at grid_alpha, so the caller has to set the page's alpha again afterwards.
void DrawPreview(GameCode& code)
{
    code.Line(5);
    // The count comes from the x list alone, so the y list must hold a matching entry at the same
    // position. An empty list draws nothing.
    code.Set(slot::max_active_grid, code.Call(fn::ds_list_size, code.Var(slot::grid_active_x)).value);
    code.Call(fn::draw_set_alpha, code.Var(slot::grid_alpha));
    const double size = code.Real(slot::grid_size);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_active_grid)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Set(slot::x1, code.Call(fn::ds_list_find_value, code.Var(slot::grid_active_x), code.Var(slot::i)).value);
        code.Set(slot::y1, code.Call(fn::ds_list_find_value, code.Var(slot::grid_active_y), code.Var(slot::i)).value);
        code.Call(fn::draw_rectangle, code.Var(slot::x1), code.Var(slot::y1), code.Real(slot::x1) + size, code.Real(slot::y1) + size, false);
    }
}

// Works in two passes, all the lines first and then the squares on the points, so that no later
// line covers a square.
void DrawTrail(GameCode& code)
{
    const double points = code.Real(slot::max_pos);
    code.Line(7);
    // Segment i joins point i - 1 to point i and takes its colour from the end point. With
    // completion point 4, segments 1 to 4 are done and segment 5, which leaves point 4, is
    // pending.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), points); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_set_colour, Done(code, i) ? kDoneColour : kPendingColour);
        code.Call(fn::draw_line_width, At(code, slot::posx, i - 1), At(code, slot::posy, i - 1), At(code, slot::posx, i), At(code, slot::posy, i), 5);
    }
    code.Line(8);
    // This pass starts at 0 because the first point has a square of its own but no segment ending
    // in it.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), points); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::draw_set_colour, Done(code, i) ? kDoneColour : kPendingColour);
        const double x = At(code, slot::posx, i), y = At(code, slot::posy, i);
        code.Call(fn::draw_rectangle, x - 2, y - 2, x + 2, y + 2, false);
    }
}

void DrawLevelTexts(GameCode& code)
{
    const double marker = code.Real(slot::current_marker_pos);
    const double middle = code.BuiltinReal(var::room_width) * 0.5;
    code.Line(11);
    code.Call(fn::draw_set_colour, kDoneColour);
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_font, Languages(slot::font_60));
    code.Line(12);
    code.Call(fn::draw_text, middle, 720, Cell_Element(code.Var(slot::chapter_description), Element(marker)));
    code.Line(13);
    HeldValue number(code.Call(fn::string, "1 - ").value);
    // AddAssign joins the strings. Markers count from 0 and the shown numbers from 1, so marker 0
    // reads "1 - 1".
    number.value.AddAssign(code.Call(fn::string, marker + 1.0).value);
    code.Call(fn::draw_text, middle, 810, number);
    code.Line(14);
    // The flag lives on the chapter controller, not on this select, and decides which of the two
    // best-time tables is read.
    const bool plus = Cell_True(Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value);
    // Both tables are indexed by chapter and then by level from 0, so the 1 is this chapter.
    const HeldValue best(Cell_Element(Global_Cell(plus ? global::best_time_ngp : global::best_time), Element2(1, marker)));
    // A best time of zero means there is none to show, and the whole line is left out.
    if (!Real_IsZero(best.Real())) {
        HeldValue line = Languages(slot::chapter1_text_0);
        line.value.AddAssign(code.Call(fn::string, " ").value);
        line.value.AddAssign(code.Call(fn::string, best).value);
        code.Call(fn::draw_text, middle, 150, line);
    }
    code.Line(15);
    // Everything above was drawn in the normal blend mode; this hands the global mode on to
    // whatever is drawn next.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

}  // namespace

void ksl_Object_obj_softgame_chapter1_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter1_select_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_colour, kGridColour);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    DrawGrid(code);
    // The preview goes between the grid and the trail, so the trail and the markers stay visible
    // over the filled cells.
    if (code.True(slot::active)) DrawPreview(code);
    code.Line(6);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    // The preview may have left the draw alpha at grid_alpha; without this the trail and the texts
    // would be drawn with it.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, kDoneColour);
    DrawTrail(code);
    code.Line(9);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_marker)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // The level at index levels_completed is the first open one and counts as reached: with 3
        // levels completed, markers 0 to 3 use frame 1 and marker 4 onwards frame 0.
        code.Set(slot::sub_img, Real_Above(code.Real(slot::i), code.Real(slot::levels_completed)) ? 0.0 : 1.0);
        DrawMarker(code, code.Real(slot::i), code.Real(slot::sub_img));
    }
    if (code.True(slot::active)) {
        code.Line(10);
        // Comes after the loop so that the selected frame covers the marker already drawn at the
        // same place.
        DrawMarker(code, code.Real(slot::current_marker_pos), 2);
        DrawLevelTexts(code);
    } else if (code.True(slot::chapter)) {
        code.Line(16);
        const double width = code.BuiltinReal(var::room_width);
        code.Call(fn::draw_set_colour, kDoneColour);
        code.Call(fn::draw_set_halign, fa_center);
        code.Call(fn::draw_set_font, Languages(slot::font_60));
        // The caption is the language slot directly after the best-time label, so those two slots
        // have to stay next to each other.
        code.Call(fn::draw_text, width * 0.5, 775, Languages(slot::chapter1_text_0 + 1));
        code.Call(fn::draw_text, width * 0.65, 775, "->");
    }
}
