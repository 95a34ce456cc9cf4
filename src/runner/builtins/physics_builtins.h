#pragma once
// physics_*: the physics world of the current room, fixture definitions, bodies, joints, particles.
void Physics_RegisterBuiltins();
// The joint rows, registered by Physics_RegisterBuiltins after the body rows.
void PhysicsJoint_RegisterBuiltins();
// The particle rows, registered by Physics_RegisterBuiltins after the joint rows.
void PhysicsParticle_RegisterBuiltins();
