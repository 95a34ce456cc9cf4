#pragma once
// Drawing the high-score table: the ten names down the left edge of a box and the scores
// right-aligned to its right edge, one row per tenth of its height.
#include <cstdint>

// draw_highscore: row i (from 0) at y1 + i x ((y2 - y1) / 10, integer division), the name at x1 and
// the score ("%d") ending at x2, with the current font, colour and alignment.
void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
