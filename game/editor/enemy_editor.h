#pragma once
// The enemy editor (obj_enemy_editor_grid): for every layer and group a grid of square cells, each
// empty or holding one enemy kind of a catalogue of two rows (mobile enemies 0-20, turrets
// 100-115). The wall editor creates it and switches it on and off; its parts below run inside its
// create, step and draw events.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace enemy_editor {

// One kind of the catalogue: its row (0 mobile, 1 turret), id, name and picture.
struct CatalogueEntry {
    int32_t row;
    int32_t id;
    const char* name;
    int32_t sprite;
};
// The 37 kinds, mobile row first, each row in id order.
const CatalogueEntry* Catalogue();
int32_t CatalogueSize();

// The first id of each row and one past its last.
constexpr double kFirstMobile = 0.0, kEndMobile = 21.0, kFirstTurret = 100.0, kEndTurret = 116.0;

// The picture of the kind (row, id) as a cell stores it (both truncated toward zero), or -1 when
// the pair names no kind of the catalogue (only a hand-edited level file holds such a cell).
double SpriteOf(GameCode& code, double row, double id);

// True when [column, row] is a cell of the editor's grid: both 0 or more, their whole parts below
// grid_w and grid_h.
bool InGrid(GameCode& code, double column, double row);
// Whole columns times whole rows of the grid, a part column or row counted.
double GridCells(GameCode& code);

// Reads the enemies of every layer and group from the open level file into the cells. An entry
// outside the grid is left out, and a group's count reads no more entries than the grid has cells.
void Load(GameCode& code);
// Rewrites the enemy sections of the level file from the cells.
void Save(GameCode& code);

}  // namespace enemy_editor
