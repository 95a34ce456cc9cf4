// The options menu's drawing: each setting row a label right-aligned left of the room's centre and
// its value left-aligned at the centre, the row under the cursor in the painted-wall colour, the
// volumes as a track with a knob, the two commands centred a little left of the centre. The PC
// and console layouts are two scripts. While the credits fade out, each draw darkens the title
// picture's cover a step.
#include <string>

#include "core/value_string.h"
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


// The languages object's options texts, options_text_0 to options_text_15.
constexpr int32_t OptionsText(int32_t n) { return slot::options_text_0 + n; }

// Palette positions are offsets from first_colour, not slots in themselves.
ScriptValue& Colour(int32_t position) { return Global_Cell(global::first_colour + position); }

// Helpers shared by both layouts. They pass colour and alignment on through the current drawing
// state, so the order of calls inside each one matters.
class OptionsDrawing {
public:
    explicit OptionsDrawing(GameCode& code) : m_code(code) {}

    HeldValue Text(int32_t variable) { return Target_Get(obj::obj_languages, variable); }
    // Turns a number or text into a string. A result without text becomes an empty string, because
    // building a std::string from a null pointer is undefined.
    std::string String(const ScriptValue& value)
    {
        const HeldValue text = m_code.Call(fn::string, value);
        return text.Text() ? text.Text() : "";
    }
    double CentreX() { return m_code.BuiltinReal(var::room_width) / 2.0; }
    double Y(double dy) { return m_code.BuiltinReal(var::y) + dy; }

    // The painted-wall colour for the row under the cursor, the wall colour for the others.
    void RowColour(const char* key)
    {
        // The row is matched by its key, not by its place on the screen, so a layout can place or
        // leave out rows without touching the cursor's numbering.
        HeldValue current(Cell_Element(m_code.Var(slot::pos), Element(m_code.Real(slot::current_pos))));
        const bool highlighted = Cell_TextIs(current.value, key);
        m_code.Call(fn::draw_set_colour, Colour(highlighted ? palette::wallPaintedColor : palette::wallColor));
    }

    // Leaves the row's colour and left alignment set, and Row relies on both when it draws the
    // value straight after. The label ends 50 pixels left of the centre.
    void Label(const char* key, double dy, int32_t label)
    {
        RowColour(key);
        m_code.Call(fn::draw_set_halign, fa_right);
        m_code.Call(fn::draw_text, CentreX() - 50.0, Y(dy), Text(label));
        m_code.Call(fn::draw_set_halign, fa_left);
    }

    // The value may be a C string or a text held from the languages object; both go to draw_text
    // as they are.
    template <typename Value>
    void Row(const char* key, double dy, int32_t label, const Value& value)
    {
        Label(key, dy, label);
        m_code.Call(fn::draw_text, CentreX(), Y(dy), value);
    }

    // Options text 2 stands for on and text 3 for off, so the words follow the chosen language.
    void OnOffRow(const char* key, double dy, int32_t label, bool on)
    {
        Row(key, dy, label, Text(on ? OptionsText(2) : OptionsText(3)));
    }

    // Leaves centre alignment set. A Label drawn later sets its own, so rows and commands can be
    // mixed.
    template <typename Value>
    void CommandRow(const char* key, double dy, const Value& text)
    {
        RowColour(key);
        m_code.Call(fn::draw_set_halign, fa_center);
        m_code.Call(fn::draw_text, CentreX() - 30.0, Y(dy), text);
    }

    // A 100-pixel track 12.5 pixels below the row with a 2-pixel knob at volume x 100.
    void VolumeBar(const char* key, double dy, int32_t label, double volume, bool setsAdjust)
    {
        Label(key, dy, label);
        const double x0 = m_code.BuiltinReal(var::room_width) * 0.5;
        // The label alone shows whether the row is under the cursor: the track is always in the
        // wall colour and the knob always in the painted one.
        m_code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        // The measures are kept in instance variables and read back below, so they last beyond
        // this call.
        m_code.Set(slot::_lineheight, 5.0);
        m_code.Set(slot::_linewidth, 2.0);
        m_code.Set(slot::_linetotal, 100.0);
        // Only the music bar sets the offset. The effects bar reads the value left by it, so music
        // has to be drawn first.
        if (setsAdjust) m_code.Set(slot::_line_adjust, 12.5);
        const double total = m_code.Real(slot::_linetotal);
        const double adjust = m_code.Real(slot::_line_adjust);
        const double height = m_code.Real(slot::_lineheight);
        m_code.Call(fn::draw_line, x0, Y(dy) + adjust, x0 + total, Y(dy) + adjust);
        m_code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
        // At volume 0.5 the knob stands 50 pixels right of the centre and runs from 7.5 to 17.5
        // pixels below the row, 5 either side of the track.
        m_code.Call(fn::draw_line_width, x0 + total * volume, Y(dy) + adjust - height, x0 + total * volume,
                    Y(dy) + height + adjust, m_code.Var(slot::_linewidth));
    }

private:
    GameCode& m_code;
};

}  // namespace

void ksl_Object_obj_options_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Draw_0");
    code.Line(1);
    if (code.True(slot::active)) {
        code.Line(2);
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        // Font and alpha set here hold for the whole layout script; the console layout replaces
        // the font with a larger one.
        code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_16));
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Line(3);
        if (code.True(slot::os_pc))
            code.Run(ksl_Script_options_draw_pc);
        else
            code.Run(ksl_Script_options_draw_console);
    }
    code.Line(4);
    // Without a title picture there is no cover to darken.
    if (code.True(slot::blacking_out) && code.Call(fn::instance_exists, obj::obj_gelshape_title).True()) {
        // Each draw adds one step's share of a second: at a room speed of 60 and one draw per
        // step, the cover goes from 0 to 1 in 60 draws. That is within the 90 steps before alarm 2
        // changes the room.
        const double cover = Target_Get(obj::obj_gelshape_title, slot::b_alpha).Real();
        Target_SetReal(obj::obj_gelshape_title, slot::b_alpha, cover + 1.0 / RoomSpeed(code));
    }
}

void ksl_Script_options_draw_pc(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_options_draw_pc");
    OptionsDrawing draw(code);
    code.Line(1);
    // One index reads both tables, so index 4 gives "1280 x 720".
    const double res = code.Real(slot::current_res);
    const std::string resolution = draw.String(Cell_Element(code.Var(slot::res_w), Element(res))) + " x " +
                                   draw.String(Cell_Element(code.Var(slot::res_h), Element(res)));
    // The joined string is a named local, so the pointer from c_str stays valid through the call.
    draw.Row("res", 60, slot::options_text_0, resolution.c_str());
    code.Line(2);
    draw.OnOffRow("fullscreen", 85, OptionsText(1), code.True(slot::fullscreen));
    code.Line(3);
    // The index is turned into its level first: aa_current 2 shows "4x" and 0 shows "0x".
    const std::string level = draw.String(Cell_Element(code.Var(slot::aa), Element(code.Real(slot::aa_current)))) + "x";
    draw.Row("aa", 110, OptionsText(4), level.c_str());
    code.Line(4);
    // The temporary string lives until the end of the whole statement, so its c_str pointer may be
    // passed on but must not be stored.
    draw.Row("left_dz", 160, OptionsText(5), draw.String(code.Var(slot::deadzone_left_current)).c_str());
    draw.Row("right_dz", 185, OptionsText(6), draw.String(code.Var(slot::deadzone_right_current)).c_str());
    code.Line(5);
    // Music first: it sets the line offset that the effects bar then reuses.
    draw.VolumeBar("music", 235, OptionsText(14), Global_Real(global::music_volume), true);
    draw.VolumeBar("effects", 260, OptionsText(15), Global_Real(global::effects_volume), false);
    code.Line(6);
    draw.Row("difficulty", 310, OptionsText(7), draw.String(Global_Cell(global::difficulty)).c_str());
    draw.OnOffRow("timer", 335, OptionsText(8), Cell_True(Global_Cell(global::time_mode)));
    // The value is itself one of the options texts, so it changes when the texts are refreshed,
    // not directly with current_language.
    draw.Row("language", 360, OptionsText(11), draw.Text(OptionsText(12)));
    code.Line(7);
    draw.CommandRow("unlock", 410, draw.Text(OptionsText(9)));
    // This label is a fixed text, the same in every language.
    draw.CommandRow("credits", 460, "Credits");
}

void ksl_Script_options_draw_console(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_options_draw_console");
    OptionsDrawing draw(code);
    code.Line(1);
    // Replaces the font set by the draw event. With four rows instead of twelve, this layout has
    // room for larger text, its settings 40 pixels apart instead of 25.
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_22));
    code.Line(2);
    draw.Row("difficulty", 80, OptionsText(7), draw.String(Global_Cell(global::difficulty)).c_str());
    draw.OnOffRow("timer", 120, OptionsText(8), Cell_True(Global_Cell(global::time_mode)));
    draw.Row("language", 160, OptionsText(11), draw.Text(OptionsText(12)));
    code.Line(3);
    draw.CommandRow("credits", 240, "Credits");
}
