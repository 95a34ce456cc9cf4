#pragma once
// The two triangle editors are twins: obj_triangle_editor places triangles pointing up and down,
// obj_triangle_editor_90rotate triangles pointing left and right. Both keep, for every layer and
// group, a grid of cells each holding two triangles that share one apex point; they differ only
// in the names of their arrays and file sections, the shape of their triangles, the grid's pitch
// and extent, and a few orders. A Twin describes one of them; the events of both run the same code
// over it.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace triangle_editor {

// One kind of triangle of a cell.
struct Kind {
    // The cell arrays: apex point x and y, the placed flag, the latch of the mouse.
    int32_t xx, qm, active, clicked;
    // The level file: the prefixes of the columns, rows, x and y sections, and of the count key.
    const char* widthSection;
    const char* heightSection;
    const char* xSection;
    const char* ySection;
    const char* countKey;
    // The save's counter and the load's count.
    int32_t counter, count;
    // The mouse's hit triangle: the apex point, then the apex plus (or, when hitSign is -1, minus)
    // the offsets at these angles.
    float hitAngles[2];
    double hitSign;
    // The drawn triangle: the apex plus (or minus) the offsets at these angles; apexFirst puts the
    // apex before them, otherwise after.
    float drawAngles[2];
    double drawSign;
    bool apexFirst;
};

struct Twin {
    // The kinds in the order the file lists them (up then down; right then left) and the order the
    // mouse and the drawing take them (down then up; left then right).
    const Kind& fileFirst;
    const Kind& fileSecond;
    const Kind& drawFirst;
    const Kind& drawSecond;
    // The rotated twin exchanges the pitches, lets its columns reach 20 % past the room, shifts its
    // odd columns (not rows) by half a pitch, draws vertical grid lines and gives the blend mode
    // back to the game's after drawing.
    bool rotated;
    // The level file: the section of the counts, the subgroup sections.
    const char* countSection;
    const char* subgroupSection;
    const char* masterSection;
};

extern const Twin kUpDown;
extern const Twin kLeftRight;

void Create(GameCode& code, const Twin& twin);
void Step(GameCode& code, const Twin& twin);
void Draw(GameCode& code, const Twin& twin);

// Reads the twin's sections from the open level file into its holders. Entries outside the grid
// are left out, and a count reads no more entries than the grid has cells.
void Load(GameCode& code, const Twin& twin);
// Rewrites the twin's sections of the level file from its holders.
void Save(GameCode& code, const Twin& twin);

}  // namespace triangle_editor
