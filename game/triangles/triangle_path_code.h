#pragma once
// The four-mode movement the triangle goon and the triangle projectile share: a regular polygon
// kept in a path asset that circles (mode 0), chases the nearer body while shedding sides (1),
// dashes as a triangle (2) and regrows while braking (3). The two objects differ in the few points
// a Variant names.
#include "game/foundation/game_calls.h"

namespace triangle_path {

struct Variant {
    double anchorSide;         // -1: the anchor left of the position (projectile); 1: right (goon)
    bool goon;                 // the goon's counter wraps, dt-scaled motion, trail and extra last turn
    double mode1Acceleration;  // 0.0052, 0.0104
    double mode2Acceleration;  // 0.018, 0.036
    double mode3Braking;       // 0.048, 0.096
};

constexpr Variant kProjectile{-1, false, 0.0052, 0.018, 0.048};
constexpr Variant kGoon{1, true, 0.0104, 0.036, 0.096};

// Points 0 to sides + 1 of the polygon of radius `length` into `path`: the anchor len / sides
// pixels to the variant's side of the position, the corners counter-clockwise from the right,
// then the first corner again.
void AddPolygon(GameCode& code, const Variant& variant);
// The path deleted and made anew, not closed, with the polygon.
void Rebuild(GameCode& code, const Variant& variant);
// image_angle, direction and the path turned towards `player` by at most `rate` degrees. With no
// body to aim at, nothing turns.
void Turn(GameCode& code, double rate);
// One run of the step handler.
void Step(GameCode& code, const Variant& variant);

}  // namespace triangle_path
