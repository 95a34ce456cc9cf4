#pragma once
// What the physics built-in families share: the current room's world, the instances a target
// number visits, and the non-fatal reports every check gives.
#include <cstdint>
#include <functional>

class CInstance;
class CPhysicsWorld;

// The current room's world, or null (also when there is no current room).
CPhysicsWorld* PhysicsBuiltin_World();
// Reports the message as a non-fatal runtime error.
void PhysicsBuiltin_Report(const char* message);

// Visits the instances a target number selects: -3 every live instance of the current room, an
// object index the live instances of it and its descendants, 100000 and above the instance with
// that id (whatever its flags). False when an id names no instance.
bool PhysicsBuiltin_VisitTarget(int32_t target, const std::function<void(CInstance&)>& visit);
