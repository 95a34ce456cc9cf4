#pragma once
// The frame body's stages whose modules are not part of the runner yet: the layers' update, the
// game load queued by the load built-ins, and the collision events. Each module installs itself
// here as it arrives; without them a room has no layers, no load is ever queued and no object has
// collision events, so the stages have nothing to do.
class FrameStagesService {
public:
    virtual ~FrameStagesService() = default;
    virtual void ApplyQueuedLoad() = 0;
    virtual void UpdateLayers() = 0;
    virtual void CollisionEvents() = 0;
};

// The installed stages, or the empty ones.
FrameStagesService& FrameStages();
// Null puts back the empty ones.
void FrameStages_Install(FrameStagesService* service);
