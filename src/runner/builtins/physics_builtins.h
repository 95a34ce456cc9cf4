#pragma once
// physics_*: the physics world of the current room, fixture definitions, bodies, joints.
void Physics_RegisterBuiltins();
