#pragma once
// The particle built-ins: particle types, particle systems, their particles and emitters, and the
// ready-made effects. Each handler converts its arguments and calls one particle or effect
// operation (draw/particle_*.h, draw/effects.h); indices that name nothing are handled there.
// Handlers without a result leave the call's result as it was.

// Appends the family's rows to the built-in table, in their fixed order.
void Particle_RegisterBuiltins();
