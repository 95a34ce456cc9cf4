#pragma once
// A skeleton state for the instance tests: `frames` frames, a bounding box always (1, 2, 3, 4),
// no collisions; a copy counts 1000 frames more, so a test can tell the copy from the original.
#include <cstdint>

#include "core/instance_skeleton.h"

namespace instance_test {

class FakeSkeleton : public InstanceSkeleton {
public:
    explicit FakeSkeleton(int32_t frames) : m_frames(frames) {}
    InstanceSkeleton* Clone() const override { return new FakeSkeleton(m_frames + 1000); }
    int32_t FrameCount() const override { return m_frames; }
    bool ComputeBoundingBox(InstanceBox& box, int32_t, float, float, float, float, float) override
    {
        box = {1, 2, 3, 4};
        return true;
    }
    bool CollidePoint(const InstancePlacement&, int32_t, int32_t) override { return false; }
    bool CollideRectangle(const InstancePlacement&, const InstanceBox&) override { return false; }
    bool CollideEllipse(const InstancePlacement&, const InstanceBox&) override { return false; }
    bool CollideLine(const InstancePlacement&, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool CollideSkeleton(const InstancePlacement&, InstanceSkeleton&, const InstancePlacement&) override { return false; }
    bool CollideSprite(const InstancePlacement&, const InstanceSpriteInfo&, const InstancePlacement&) override { return false; }

private:
    int32_t m_frames;
};

}  // namespace instance_test
