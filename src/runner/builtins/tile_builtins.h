#pragma once
// The tile built-ins: a script finds the playing room's run-time tiles by id, by depth and by
// position, reads and writes their fields, and adds and deletes them one by one or a whole depth
// (a "tile layer") at a time. Tile ids are ints; positions, depths, scales and alpha are reals,
// depths compared as floats. A tile id that no tile of the room has reports "Tile does not exist."
// (a getter then answers 0) and changes nothing.

// Appends the family's rows to the built-in table, in their fixed order.
void Tile_RegisterBuiltins();
