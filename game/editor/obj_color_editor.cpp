// obj_color_editor: the palette's sliders and swatches, placed relative to view 0's corner (vx,
// vy). Entry i's row lies at Y(i) = vy + i / 13 x 800; a component v has its handle at
// X(v) = vx + 200 + v / 255 x 300, the red handle from Y(i) to Y(i) + 10, green and blue 10 and
// 20 lower. Its step takes the blend-mode button, then a left press on a handle (only while none
// is held), drags the held component along its track, lets go on any release, publishes group
// num_group's colours (and the background colour) while a handle is held, and saves on F4. The
// controller hides it, so its panel is drawn only when something shows it.
#include <string>

#include "game/editor/color_editor.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace color_editor;
using editor_holders::c_white;
using editor_holders::mb_left;

// Create copies these into blend_mode, and the button steps through positions, not values: two
// presses reach position 2, whose mode is 3, and a third reaches position 3, whose mode is 2.
constexpr double kBlendModes[] = {0, 1, 3, 2};
// A colour keeps red in its lowest byte, then green, then blue, so 255 is full red, 32768 is 128 x
// 256, a half-strength green, and 16711680 is 255 x 65536, full blue.
constexpr double kRedText = 255.0, kGreenText = 32768.0, kBlueText = 16711680.0;

// One slider of an entry: its component array, its name in slider_rgb, its getter and its drop
// below the entry's row.
struct Slider {
    int32_t array;
    const char* name;
    // Reads one component out of a packed colour. Grab and Draw both place the handle from it, so
    // the spot that can be clicked is the spot that is drawn.
    const GameLinkName* getter;
    double drop;
    double textColour;
};
const Slider kSliders[] = {
    {slot::color_r, "red", &fn::color_get_red, 0.0, kRedText},
    {slot::color_g, "green", &fn::color_get_green, 10.0, kGreenText},
    {slot::color_b, "blue", &fn::color_get_blue, 20.0, kBlueText},
};

struct View {
    double x, y;
};
View ViewCorner(GameCode& code)
{
    return {code.BuiltinReal(var::view_xview, Element(0)), code.BuiltinReal(var::view_yview, Element(0))};
}

// Dividing by the count less one puts the last row exactly 800 below the first. With 14 entries
// the rows are about 61.5 apart, which leaves room for the 30 pixels of sliders and the 50-pixel
// swatch. A count of 1 would divide by zero.
double RowY(GameCode& code, const View& view, double entry)
{
    return view.y + entry / (code.Real(slot::num_selection_max) - 1.0) * 800.0;
}

// Gives the handle's left edge: 0 lands at 200, 51 at 260 and 255 at 500 from the view's left.
// Drag holds the inverse, so the two formulas must change together.
double HandleX(const View& view, double value) { return view.x + 200.0 + value / 255.0 * 300.0; }

void BlendButton(GameCode& code, const View& view)
{
    code.Line(11);
    const double mx = code.BuiltinReal(var::mouse_x), my = code.BuiltinReal(var::mouse_y);
    if (mx > view.x + 900.0 && my > view.y + 600.0 && mx <= view.x + 1000.0 && my <= view.y + 700.0 &&
        code.Call(fn::mouse_check_button_pressed, mb_left).True()) {
        // With a maximum of 4, positions 0 to 2 move up by one and 3 returns to 0, which keeps
        // blend_mode_num a valid index into blend_mode.
        if (Real_Less(code.Real(slot::blend_mode_num), code.Real(slot::blend_mode_max) - 1.0))
            code.Set(slot::blend_mode_num, code.Real(slot::blend_mode_num) + 1.0);
        else
            code.Set(slot::blend_mode_num, 0.0);
    }
}

void Grab(GameCode& code, const View& view)
{
    code.Line(12);
    if (!Real_IsZero(code.Real(slot::slider_active))) return;
    const double mx = code.BuiltinReal(var::mouse_x), my = code.BuiltinReal(var::mouse_y);
    const double group = code.Real(slot::num_group);
    for (double entry = 0.0; Real_Less(entry, code.Real(slot::num_selection_max)); entry += 1.0) {
        const double colour = Colour(code, group, entry);
        const double y = RowY(code, view, entry);
        for (const Slider& slider : kSliders) {
            const double x = HandleX(view, code.Call(*slider.getter, colour).Real());
            // Left and top edges are excluded, right and bottom ones included, so a pointer on the
            // line shared by two stacked handles belongs to the upper one. With 14 entries the
            // rows do not overlap either, so one press matches at most one handle although the
            // loops run on.
            if (x < mx && mx <= x + 10.0 && y + slider.drop < my && my <= y + slider.drop + 10.0 &&
                code.Call(fn::mouse_check_button_pressed, mb_left).True()) {
                code.Set(slot::slider_active, 1.0);
                code.Set(slot::slider_selection, entry);
                // The group is remembered with the entry, so Drag keeps writing to the group where
                // the press happened even if num_group changes meanwhile.
                code.Set(slot::slider_group, group);
                code.Set(slot::slider_rgb, slider.name);
            }
        }
    }
}

void Drag(GameCode& code, const View& view)
{
    code.Line(13);
    if (!Real_Equal(code.Real(slot::slider_active), 1.0)) return;
    const double mx = code.BuiltinReal(var::mouse_x);
    const double group = code.Real(slot::slider_group), entry = code.Real(slot::slider_selection);
    for (const Slider& slider : kSliders) {
        if (!Cell_TextIs(code.Var(slot::slider_rgb), slider.name)) continue;
        // Red's track leaves out its left end; green's and blue's take it.
        const bool pastLeft = slider.array == slot::color_r ? mx > view.x + 200.0 : mx >= view.x + 200.0;
        // Off the track the component keeps its last value and the slider stays held. A handle at
        // 255 covers 500 to 510, past the track's end, so grabbing it changes nothing until the
        // pointer comes back to 500 or less.
        if (!pastLeft || !(mx <= view.x + 500.0)) continue;
        // The pointer sets the handle's left edge, not its middle: at 350 from the view's left the
        // value is 150 / 300 x 255 = 127.5. A handle caught 6 pixels in therefore rises by about 5
        // at once.
        Cell_SetElement(code.Var(slider.array), Element2(group, entry), (mx - view.x - 200.0) / 300.0 * 255.0);
        // The packed colour is rebuilt from all three arrays, so the two components not being
        // dragged keep their values. The gradient editor reads color, not the components.
        const HeldValue colour = code.Call(fn::make_colour_rgb, Cell_ElementReal(code.Var(slot::color_r), Element2(group, entry)),
                                           Cell_ElementReal(code.Var(slot::color_g), Element2(group, entry)),
                                           Cell_ElementReal(code.Var(slot::color_b), Element2(group, entry)));
        Cell_SetElement(code.Var(slot::color), Element2(group, entry), colour.value);
    }
}

void Release(GameCode& code)
{
    code.Line(14);
    if (!code.Call(fn::mouse_check_button_released, mb_left).True()) return;
    code.Set(slot::slider_active, 0.0);
    code.Set(slot::slider_selection, 0.0);
    code.Set(slot::slider_group, 0.0);
    code.Set(slot::slider_rgb, "na");
}

}  // namespace

void ksl_Object_obj_color_editor_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_editor_Create_0");
    code.Line(1);
    code.Set(slot::num_group, 0.0);
    code.Set(slot::num_group_max, double(kGroups));
    code.Set(slot::num_selection_max, double(kEntries));
    code.Set(slot::slider_active, 0.0);
    code.Set(slot::slider_selection, 0.0);
    code.Set(slot::slider_group, 0.0);
    code.Set(slot::slider_rgb, "null");
    for (int32_t mode = 0; mode < 4; ++mode) Cell_SetElement(code.Var(slot::blend_mode), Element(mode), kBlendModes[mode]);
    code.Set(slot::blend_mode_num, 0.0);
    code.Set(slot::blend_mode_max, 4.0);
    code.Set(slot::gradient_active, 0.0);
    code.Set(slot::gradient_type, 0.0);
    code.Line(2);
    for (int32_t entry = 0; entry < kEntries; ++entry) Cell_SetElement(code.Var(slot::color_id), Element(entry), kPalette[entry].label);
    code.Line(3);
    code.Call(fn::ini_open, kPaletteFile);
    Read(code);
    code.Call(fn::ini_close);
    Fallback(code);
    code.Line(6);
    Publish(code);
    code.Line(7);
    // Creating the gradient editor runs its create event at once, and that event copies two
    // entries of color, so the palette must be loaded first.
    code.Set(slot::gradient, code.Call(fn::instance_create, -200, -200, obj_gradient_editor).value);
    // That create event has set gradient_active to 1 and gradient_num to 0. These two writes
    // replace them with this editor's own values, so they must follow the creation.
    Target_Set(code.Real(slot::gradient), slot::gradient_active, code.Var(slot::gradient_active));
    Target_Set(code.Real(slot::gradient), slot::gradient_num, code.Var(slot::gradient_type));
}

void ksl_Object_obj_color_editor_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_editor_Step_0");
    const View view = ViewCorner(code);
    BlendButton(code, view);
    // Grab comes before Drag so that a press already moves the handle in the same step.
    Grab(code, view);
    Drag(code, view);
    Release(code);
    code.Line(15);
    if (Real_Equal(code.Real(slot::slider_active), 1.0)) {
        Publish(code);
        // The background colour is read back from the globals, so Publish has to run first.
        code.SetBuiltin(var::background_color, Global_Real(global::first_colour + palette::bgColor));
    }
    code.Line(16);
    if (editor_holders::Pressed(code, editor_holders::key::f4)) Save(code);
}

void ksl_Object_obj_color_editor_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_editor_Draw_0");
    const View view = ViewCorner(code);
    const double entries = code.Real(slot::num_selection_max), group = code.Real(slot::num_group);
    code.Line(1);
    code.Call(fn::draw_set_font, game_font::font_arial10);
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, c_white);
    code.Line(2);
    for (double entry = 0.0; Real_Less(entry, entries); entry += 1.0)
        code.Call(fn::draw_text, view.x + 120.0, RowY(code, view, entry), Cell_Element(code.Var(slot::color_id), Element(entry)));
    code.Line(3);
    code.Call(fn::draw_set_colour, c_white);
    const ScriptValue& mode = Cell_Element(code.Var(slot::blend_mode), Element(code.Real(slot::blend_mode_num)));
    const std::string caption = "blend mode: " + Game_NumberText(Cell_Real(mode));
    code.Call(fn::draw_text, view.x + 900.0, view.y + 570.0, caption.c_str());
    code.Call(fn::draw_rectangle, view.x + 900.0, view.y + 600.0, view.x + 1000.0, view.y + 700.0, 0);
    code.Line(4);
    for (double entry = 0.0; Real_Less(entry, entries); entry += 1.0) {
        const double colour = Colour(code, group, entry);
        const double y = RowY(code, view, entry);
        for (const Slider& slider : kSliders) {
            const double value = code.Call(*slider.getter, colour).Real();
            const double x = HandleX(view, value);
            code.Call(fn::draw_set_colour, c_white);
            code.Call(fn::draw_line, view.x + 200.0, y + slider.drop + 5.0, view.x + 500.0, y + slider.drop + 5.0);
            code.Call(fn::draw_rectangle, x, y + slider.drop, x + 10.0, y + slider.drop + 10.0, 0);
            code.Call(fn::draw_set_colour, slider.textColour);
            code.Call(fn::draw_text, view.x + 530.0, y + slider.drop, Game_NumberText(value).c_str());
        }
    }
    code.Line(5);
    code.Call(fn::draw_set_colour, c_white);
    // The chosen mode is set after the texts and sliders are drawn, so within this event it acts
    // on the swatches alone.
    code.Call(fn::draw_set_blend_mode, Cell_ElementReal(code.Var(slot::blend_mode), Element(code.Real(slot::blend_mode_num))));
    for (double entry = 0.0; Real_Less(entry, entries); entry += 1.0) {
        const double y = RowY(code, view, entry);
        code.Call(fn::draw_set_colour, Colour(code, group, entry));
        code.Call(fn::draw_rectangle, view.x + 50.0, y, view.x + 100.0, y + 50.0, 0);
    }
}
