#pragma once
// The colour editor (obj_color_editor) and the gradient editor it makes (obj_gradient_editor).
// The colour editor holds four groups of fourteen palette entries (only group 0 is shown, edited
// and published to the game's colour globals), edits them with mouse sliders, cycles the blend
// mode of its swatches and saves the palette with the gradient's settings in "room_new_work.ini".
// The gradient editor shows a room-sized gradient between two palette colours, or the plain
// background colour, as the room's background.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace color_editor {

// The gradient editor's object index in the container.
constexpr int32_t obj_gradient_editor = 128;

// The palette and gradient file of the save area.
constexpr const char* kPaletteFile = "room_new_work.ini";

constexpr int32_t kEntries = 14;
constexpr int32_t kGroups = 4;

// An entry of the palette: its label, default components and the colour global (a position of
// the palette table in game/foundation/palette_colours.h) it is published to.
struct Entry {
    const char* label;
    double red, green, blue;
    int32_t published;
};
extern const Entry kPalette[kEntries];

// Reads every group's entries and the gradient settings from the INI file already open. A
// component is taken as read; each colour is built from the truncated components.
void Read(GameCode& code);
// Gives group 0 the default palette when the file held none: entries 0, 13, 12 and 11 with red 0.
void Fallback(GameCode& code);
// Copies group num_group's colours to the fourteen colour globals.
void Publish(GameCode& code);
// Rewrites the 56 colour sections and the gradient section of the palette file.
void Save(GameCode& code);

// The colour of entry `entry` of group `group`, and its components.
double Colour(GameCode& code, double group, double entry);

}  // namespace color_editor
