#pragma once
// What the physics layer keeps for the whole process, beside the pass that owns a game's fixtures,
// joints and worlds (physics/physics_pass.h).
#include <cstdint>

struct PhysicsPass;

struct PhysicsProcess {
    // The pass that lives; null between passes.
    PhysicsPass* pass = nullptr;
    // The last serial a world took. For the process, like the worlds' addresses: a world made in a
    // later pass at a gone world's address never takes a serial a stale record could hold.
    uint64_t lastWorldSerial = 0;
    // The last id a joint took: joint ids are never reused in the process, so a later pass (another
    // game run in it) goes on counting.
    int32_t lastJointId = 0;
};

// Made on first use and never destroyed.
PhysicsProcess& PhysicsProcess_Get();
