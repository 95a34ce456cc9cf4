#pragma once
// Point and rectangle containment tests: a point or an axis-aligned rectangle against a
// rectangle, a triangle or a circle, all in single precision. The point tests answer 0 or 1; the
// rectangle tests 0 (disjoint), 1 (wholly inside) or 2 (overlapping otherwise).

// Registers point_in_rectangle up to rectangle_in_circle (declared in game_registrar.h).

// Inside when both barycentric weights are at least 0 and their sum below 1: the edges through
// the first corner count as inside, the edge between the second and third corner as outside. A
// degenerate triangle contains nothing.
bool Containment_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
