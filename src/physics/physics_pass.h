#pragma once
// The physics area's state for one game pass: the fixture definitions, the joint records and the
// register of living worlds, owned by one object made when the pass begins and destroyed when it
// ends. The worlds themselves belong to the rooms, which end before this pass does.

// Ends the living pass, if any, and makes a fresh one.
void PhysicsPass_Begin();
// Destroys the pass's state. Nothing is left to release without a pass.
void PhysicsPass_End();
