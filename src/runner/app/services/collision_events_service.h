#pragma once
// The frame's collision-event stage, whose module is not part of the runner yet. It installs itself
// here when it arrives; without it no object has collision events, so the stage has nothing to do.
class CollisionEventStage {
public:
    virtual ~CollisionEventStage() = default;
    virtual void Run() = 0;
};

// The installed stage, or the empty one.
CollisionEventStage& CollisionEvents();
// Null puts back the empty one.
void CollisionEvents_Install(CollisionEventStage* stage);
