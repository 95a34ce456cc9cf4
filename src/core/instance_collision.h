#pragma once
// Collision tests between instances and between an instance and a point, rectangle, ellipse or
// line (the CInstance members live in instance_collision.cpp). Every test rejects on the integer
// box first and asks the mask only when both the caller and the sprite ask for precision.
#include <cstdint>

#include "core/instance_seams.h"

class CInstance;

// Whether two instances meet: their boxes overlap and, when precise, their masks.
bool Collision_Instance(CInstance& a, CInstance& b, bool precise);

// Whether (px, py) lies in the ellipse inscribed in the rectangle (centre and radii halved as
// integers), compared in double precision.
bool Rect_PointInEllipse(const InstanceBox& rectangle, double px, double py);
