#pragma once
// The game-library family: motion, collision, instances, rooms and the game, containment tests.
// Game_RegisterBuiltins enters them in their fixed order; the motion block (move_random up to
// mp_grid_to_ds_grid) and the containment block (point_in_rectangle up to rectangle_in_circle)
// are registered by their own files. Game_RegisterBuiltins also connects the walk of the
// instances (de)activated during the stage, which the with-iterators read.

void Game_RegisterBuiltins();
void Motion_RegisterBuiltins();
void Containment_RegisterBuiltins();
