#pragma once
// What the three-snake and the old three-snake share beyond the snake template: the tail cut of a
// hit, the swing of the body's colour and the weak point's rings.
#include "game/foundation/game_calls.h"

namespace three_snake_code {

// The end of a hit: 11 segments fewer from the next event on (`b_length`), a faster recovery, and
// the cut-off segments flashed by chance one half; `i` ends at `bodylength`.
void CutTail(GameCode& code);

// The body's colour of this draw, then the swing moved on by `merge_color_increment`; the draw
// colour set to it.
void SwingColour(GameCode& code);

// Every weak point: a flickering rim and a fill that grows with the charge, in `colour`.
void DrawWeakPoint(GameCode& code, double colour);

}  // namespace three_snake_code
