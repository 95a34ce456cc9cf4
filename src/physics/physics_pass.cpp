/*
 * Owns the fixtures, joints and world register of one pass in a single object and points three
 * global slots at them. Beginning a pass ends the living one first, and reading a slot with none
 * living makes one through the same path.
 */
#include "physics/physics_pass.h"

#include "physics/physics_fixture.h"
#include "physics/physics_joint.h"
#include "physics/physics_process.h"
#include "physics/physics_world.h"

namespace {

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void PhysicsPass_MakeIfNone();

}  // namespace

// Constant initialisation makes the slots usable even from other files' static initialisers.
constinit PassSlot<FixtureTable> PhysicsFixturesPass{PhysicsPass_MakeIfNone};
constinit PassSlot<JointTable> PhysicsJointsPass{PhysicsPass_MakeIfNone};
constinit PassSlot<LivePhysicsWorlds> PhysicsWorldsPass{PhysicsPass_MakeIfNone};

struct PhysicsPass {
    FixtureTable fixtures;
    JointTable joints;
    LivePhysicsWorlds worlds;

    PhysicsPass()
    {
        PhysicsFixturesPass.Bind(&fixtures);
        PhysicsJointsPass.Bind(&joints);
        PhysicsWorldsPass.Bind(&worlds);
    }
    PhysicsPass(const PhysicsPass&) = delete;
    PhysicsPass& operator=(const PhysicsPass&) = delete;
    ~PhysicsPass()
    {
        // The slots are unbound before the members are destroyed, so none points at a
        // half-destroyed table.
        PhysicsFixturesPass.Bind(nullptr);
        PhysicsJointsPass.Bind(nullptr);
        PhysicsWorldsPass.Bind(nullptr);
    }
};

namespace {

void PhysicsPass_MakeIfNone()
{
    PhysicsPass*& living = PhysicsProcess_Get().pass;
    if (living == nullptr)
        living = new PhysicsPass;
}

}  // namespace

void PhysicsPass_Begin()
{
    PhysicsPass_End();
    PhysicsPass_MakeIfNone();
}

void PhysicsPass_End()
{
    PhysicsPass*& living = PhysicsProcess_Get().pass;
    PhysicsPass* ending = living;
    living = nullptr;
    delete ending;
}
