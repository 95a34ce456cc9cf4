#pragma once
// The frame's collision pass: finds overlapping instances whose objects have collision events with
// each other and runs those events both ways. Without the collision-tree option every instance pair
// of every active object pair of the collision pair list is tested; with it, only the instances of
// the update list search the tree for partners. Solid instances are moved back to their previous
// positions before the events; when either is still solid after them, both take one path step and
// one speed move and are moved back again if they still collide.
#include "runner/instances/collision_events_service.h"

class CInstance;

void HandleCollision();
// One pair: the events when the two collide (tree mode also puts B on the update list).
void Collision_ProcessPair(CInstance& a, CInstance& b, bool treeMode);

// The stage installed by the wiring.
CollisionEventStage& CollisionEvents_Runner();
