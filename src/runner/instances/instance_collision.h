#pragma once
// Collision tests between instances and between an instance and a point, rectangle, ellipse or
// line. Every test rejects on the integer
// box first and asks the mask only when both the caller and the sprite ask for precision.
#include <cstdint>

#include "core/instance_box.h"
#include "runner/instances/instance_collision.h"

class CInstance;

// Whether the instance's shape covers the point, meets the rectangle, the ellipse inscribed in
// the rectangle, or the segment. A marked-for-destruction instance never collides.
bool Instance_CollidePoint(CInstance& instance, float px, float py, bool precise);
bool Instance_CollideRectangle(CInstance& instance, float x1, float y1, float x2, float y2, bool precise);
bool Instance_CollideEllipse(CInstance& instance, float x1, float y1, float x2, float y2, bool precise);
bool Instance_CollideLine(CInstance& instance, float x1, float y1, float x2, float y2, bool precise);

// Whether two instances meet: their boxes overlap and, when precise, their masks.
bool Collision_Instance(CInstance& a, CInstance& b, bool precise);

// Whether (px, py) lies in the ellipse inscribed in the rectangle (centre and radii halved as
// integers), compared in double precision.
bool Rect_PointInEllipse(const InstanceBox& rectangle, double px, double py);
