#pragma once
// What the collision tests read of a sprite, where an instance's frame lies for a precise test,
// and the skeletal-animation state an instance of a skeleton sprite owns. The sprites themselves
// live above the core; the instance record holds only its skeleton state.
#include <cstdint>

#include "core/instance_box.h"

constexpr int32_t kSpriteKindSkeleton = 2;

// What the instance reads of a sprite. A collision mask holds one byte per pixel, width x height
// bytes, row-major, pixel (u, v) at v * width + u, 1 = solid.
struct InstanceSpriteInfo {
    int32_t frameCount = 0;
    InstanceBox box;             // in frame pixels
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 1;           // frame size; mask pixels outside it are not solid
    int32_t height = 1;
    bool precise = false;        // collides per pixel
    int32_t kind = 0;            // kSpriteKindSkeleton for a skeleton sprite
    int32_t maskCount = 0;       // 0: no masks (every mask test answers true)
    const uint8_t* const* masks = nullptr;
};

// Where an instance's sprite frame lies for a precise test: positions already whole numbers.
struct InstancePlacement {
    int32_t frame = 0;
    InstanceBox box;
    int32_t x = 0;
    int32_t y = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
};

// The skeletal-animation state of an instance whose sprite is a skeleton sprite. The instance owns
// it and deletes it through the virtual destructor.
class InstanceSkeleton {
public:
    virtual ~InstanceSkeleton() = default;
    virtual InstanceSkeleton* Clone() const = 0;
    virtual int32_t FrameCount() const = 0;
    // The box of the animation's frame placed at the instance; false when it gives none.
    virtual bool ComputeBoundingBox(InstanceBox& box, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle) = 0;
    virtual bool CollidePoint(const InstancePlacement& self, int32_t px, int32_t py) = 0;
    virtual bool CollideRectangle(const InstancePlacement& self, const InstanceBox& rectangle) = 0;
    virtual bool CollideEllipse(const InstancePlacement& self, const InstanceBox& rectangle) = 0;
    virtual bool CollideLine(const InstancePlacement& self, int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual bool CollideSkeleton(const InstancePlacement& self, InstanceSkeleton& other,
                                 const InstancePlacement& otherPlace) = 0;
    virtual bool CollideSprite(const InstancePlacement& self, const InstanceSpriteInfo& sprite,
                               const InstancePlacement& spritePlace) = 0;
};
