// The colour editor's palette: its fourteen entries with their defaults, reading them from and
// writing them to "room_new_work.ini" (a section "color G,E" per group G and entry E with the keys
// "red", "green" and "blue", and the section "gradient"), the fallback to the defaults and the
// publishing of group num_group to the game's colour globals.
#include <string>

#include "game/editor/color_editor.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "io/ini_builtins.h"

namespace color_editor {

// An entry's position is its number in the arrays and in the file's section names, so reordering
// the table would give saved colours to other entries. The published position is independent of
// it: entry 1 goes to player3Color and entry 2 to player2Color.
const Entry kPalette[kEntries] = {
    {"Gel Shape", 234, 233, 45, palette::player1Color},
    {"Gradient base", 128, 128, 24, palette::player3Color},
    {"Ghost Body", 255, 0, 100, palette::player2Color},
    {"Unpainted Geometry", 158, 0, 109, palette::wallColor},
    {"Painted Geometry", 234, 233, 45, palette::wallPaintedColor},
    {"Turtle Shell", 158, 0, 109, palette::turtleShellColor},
    {"Turret", 197, 60, 61, palette::turretColor},
    {"Background Objects", 160, 0, 119, palette::bgObjectColor},
    {"Rails", 160, 0, 119, palette::railColor},
    {"Bullet Trail", 0, 0, 255, palette::bulletTrailColor},
    {"Bullet", 255, 127, 255, palette::bulletColor},
    {"Background", 28, 1, 53, palette::bgColor},
    {"Turret Base", 56, 1, 68, palette::turretBaseColor},
    {"Rope", 0, 0, 255, palette::ropeColor},
};

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr const char* kGradientSection = "gradient";
// Runs in step with kComponentSlots: Read and Save pair a key with its array by the same index, so
// both lists must keep the order red, green, blue.
constexpr const char* kComponentKeys[] = {"red", "green", "blue"};
constexpr int32_t kComponentSlots[] = {slot::color_r, slot::color_g, slot::color_b};

// Read and both passes of Save take the name from here, so that they agree on it; group 0 and
// entry 13 give "color 0,13".
std::string SectionOf(double group, double entry)
{
    return editor_holders::PairName("color ", group, entry);
}

double Component(GameCode& code, int32_t array, double group, double entry)
{
    return Cell_ElementReal(code.Var(array), Element2(group, entry));
}

// color[group, entry] := make_colour_rgb of the entry's components (the built-in truncates them).
void BuildColour(GameCode& code, double group, double entry)
{
    // Only the colour loses the fraction: a red of 127.9 gives a colour with red 127, while
    // color_r keeps 127.9, which is what Save writes back.
    const HeldValue colour = code.Call(fn::make_colour_rgb, Component(code, slot::color_r, group, entry),
                                       Component(code, slot::color_g, group, entry), Component(code, slot::color_b, group, entry));
    Cell_SetElement(code.Var(slot::color), Element2(group, entry), colour.value);
}

}  // namespace

double Colour(GameCode& code, double group, double entry) { return Cell_ElementReal(code.Var(slot::color), Element2(group, entry)); }

// Opens and closes no file itself. The bounds are the instance's num_group_max and
// num_selection_max rather than kGroups and kEntries, so they must be set before the call.
void Read(GameCode& code)
{
    code.Line(3);
    for (double group = 0.0; Real_Less(group, code.Real(slot::num_group_max)); group += 1.0) {
        for (double entry = 0.0; Real_Less(entry, code.Real(slot::num_selection_max)); entry += 1.0) {
            // A missing section or key reads as 0, so an absent file leaves each red at 0, the
            // state Fallback looks for.
            const std::string section = SectionOf(group, entry);
            // ini_read_real's own reading, without making script strings of the names for each call.
            for (int32_t component = 0; component < 3; ++component)
                Cell_SetElement(code.Var(kComponentSlots[component]), Element2(group, entry),
                                ini_read_real_typed(section.c_str(), kComponentKeys[component], 0.0));
            BuildColour(code, group, entry);
        }
    }
    code.Line(4);
    // The settings are read into this instance's variables, whereas Save takes them from the
    // gradient editor, the type there from gradient_num.
    code.Set(slot::gradient_active, code.Call(fn::ini_read_real, kGradientSection, "gradient active", 0).value);
    code.Set(slot::gradient_type, code.Call(fn::ini_read_real, kGradientSection, "gradient type", 0).value);
}

// Has to run after Read has filled color_r. One red that is not 0 among the four probed entries
// keeps everything that was read; otherwise all fourteen entries of group 0 are replaced and the
// other groups stay as read.
void Fallback(GameCode& code)
{
    code.Line(5);
    for (double entry : {0.0, 13.0, 12.0, 11.0})
        if (!Real_IsZero(Component(code, slot::color_r, 0.0, entry))) return;
    for (int32_t entry = 0; entry < kEntries; ++entry) {
        const Entry& defaults = kPalette[entry];
        const HeldValue colour = code.Call(fn::make_colour_rgb, defaults.red, defaults.green, defaults.blue);
        Cell_SetElement(code.Var(slot::color), Element2(0, entry), colour.value);
        // The components are taken back out of the finished colour, so the four arrays agree with
        // each other from the start.
        Cell_SetElement(code.Var(slot::color_r), Element2(0, entry), code.Call(fn::color_get_red, colour).value);
        Cell_SetElement(code.Var(slot::color_g), Element2(0, entry), code.Call(fn::color_get_green, colour).value);
        Cell_SetElement(code.Var(slot::color_b), Element2(0, entry), code.Call(fn::color_get_blue, colour).value);
    }
}

// Each global is found as first_colour plus the entry's published position, not plus its number.
// The group is read once, so all fourteen colours come from the same one.
void Publish(GameCode& code)
{
    const double group = code.Real(slot::num_group);
    for (int32_t entry = 0; entry < kEntries; ++entry)
        Cell_Set(Global_Cell(global::first_colour + kPalette[entry].published), Cell_Element(code.Var(slot::color), Element2(group, entry)));
}

// Works in two passes over the same bounds: the first deletes each colour section, the second
// writes it anew, so a section ends up with just its three keys. The gradient section is not
// deleted; its two keys are overwritten.
void Save(GameCode& code)
{
    code.Line(30);
    code.Call(fn::ini_open, kPaletteFile);
    code.Line(31);
    for (double group = 0.0; Real_Less(group, code.Real(slot::num_group_max)); group += 1.0)
        for (double entry = 0.0; Real_Less(entry, code.Real(slot::num_selection_max)); entry += 1.0)
            code.Call(fn::ini_section_delete, SectionOf(group, entry).c_str());
    code.Line(32);
    for (double group = 0.0; Real_Less(group, code.Real(slot::num_group_max)); group += 1.0) {
        for (double entry = 0.0; Real_Less(entry, code.Real(slot::num_selection_max)); entry += 1.0) {
            const std::string section = SectionOf(group, entry);
            // Writes the components and not the packed colour, which Read builds again from them.
            for (int32_t component = 0; component < 3; ++component)
                code.Call(fn::ini_write_real, section.c_str(), kComponentKeys[component],
                          Component(code, kComponentSlots[component], group, entry));
        }
    }
    code.Line(33);
    code.Call(fn::ini_write_real, kGradientSection, "gradient active", Target_Real(obj_gradient_editor, slot::gradient_active));
    code.Call(fn::ini_write_real, kGradientSection, "gradient type", Target_Real(obj_gradient_editor, slot::gradient_num));
    code.Line(34);
    // The changes are held in memory until the file is closed, so the palette reaches the disk
    // only here.
    code.Call(fn::ini_close);
}

}  // namespace color_editor
