#pragma once
// What the triangle prince's events share: the points of its figure (the axis point at a distance
// from the centre, a step of small sides along a figure direction) and the layout of its pawns on
// the border cells of the five-row triangle.
#include "game/foundation/game_calls.h"

namespace prince_code {

struct Point {
    double x, y;
};

// θ: the figure's turn in degrees.
double Theta(GameCode& code);
// The point at distance r along the figure's axis: (x - r sin rot, y - r cos rot).
Point AxisPoint(GameCode& code, double r);
// `from` moved by (lengthdir_x, lengthdir_y) of `length` along figure direction `angle` + θ.
Point Along(GameCode& code, Point from, double length, double angle);

// The pawns' places, edges and directions, computed into xx and qm (xx_2 and qm_2 for the bottom
// row) and copied to each pawn. The step also places pawns 0 and 9 and writes every place's
// side_pos; the create event leaves those to the pawns' first values.
void LayOutPawns(GameCode& code, bool step);

}  // namespace prince_code
