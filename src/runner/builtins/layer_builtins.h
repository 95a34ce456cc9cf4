#pragma once
// The layer family: layers as a whole, the target room, the forced drawing depth, elements in
// general, instances on layers, background, sprite and tile elements, tile maps and tile data
// (144 rows). Every handler sets its result default first, tests the argument count it was given
// (a wrong count is an error that leaves the default), and acts on the target room.
void Layer_RegisterBuiltins();
