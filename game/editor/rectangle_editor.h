#pragma once
// The wall editor's parts that run inside its events: the loading of its sections of the level
// file (end of the create event) and the save (the F4 key of the step event).
#include "game/foundation/game_calls.h"

// Reads the walls and group settings of every layer and group from the open level file into the
// editor's holders. Entries the editor cannot hold are left out: a column or row outside the
// grid, a delay or lead-up sound outside the delay_sound table (it reads as sound 0), a wall type
// outside the wall pictures (type 0), and entries beyond the grid's number of cells.
void RectangleEditor_Load(GameCode& code);

// Rewrites the editor's sections of the level file from its holders.
void RectangleEditor_Save(GameCode& code);
