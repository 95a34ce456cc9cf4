#pragma once
// What an instance needs from the parts of the runner that sit above the core: object definitions,
// sprites, paths, skeletons, the collision structure, the change lists of the frame, the room and
// its physics world. Those parts install their answers in g_InstanceSeams; until they do, every
// lookup answers "none" and every notification does nothing, so instances work on their own.
#include <cstdint>

class CInstance;
class CGameObject;   // object definition (runner)
class CGameRoom;     // room (runner)
class CPhysicsObject;
struct InstanceList;

// An inclusive integer rectangle in room pixels (or frame pixels for a sprite's box).
struct InstanceBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const InstanceBox&) const = default;
};

// What the collision tests read of an object definition.
struct InstanceObjectInfo {
    CGameObject* object = nullptr;
    int32_t spriteIndex = -1;
    int32_t maskIndex = -1;
    float depth = 0.0f;
    uint32_t flags = 0;          // bit 0 solid, bit 1 visible, bit 2 persistent
    bool usesPhysics = false;
};

constexpr int32_t kSpriteKindSkeleton = 2;

// What the instance reads of a sprite. A collision mask is a plain bit array of width x height
// bits, row-major, pixel (u, v) at bit index v * width + u (bit i is bit i % 8 of byte i / 8).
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

struct InstanceSeams {
    // Object definitions: fills `out` and answers true when object `index` exists.
    bool (*findObject)(int32_t index, InstanceObjectInfo& out) = nullptr;
    void (*objectAddInstance)(CGameObject* object, CInstance* instance) = nullptr;
    void (*objectRemoveInstance)(CGameObject* object, CInstance* instance) = nullptr;

    // Sprites: fills `out` and answers true when sprite `index` exists.
    bool (*findSprite)(int32_t index, InstanceSpriteInfo& out) = nullptr;
    // A new skeleton state from a skeleton sprite's data, or null.
    InstanceSkeleton* (*makeSkeleton)(int32_t spriteIndex) = nullptr;

    // The collision structure: queue a moved or reshaped instance, re-file it after its box was
    // computed, and forget an instance that is being destroyed.
    void (*markDirty)(CInstance* instance) = nullptr;
    void (*updateBox)(CInstance* instance, const InstanceBox& oldBox) = nullptr;
    void (*forget)(CInstance* instance) = nullptr;

    // The frame's change lists (each adds an instance once) and the current room.
    void (*queueObjectChanged)(CInstance* instance) = nullptr;
    void (*queueDepthChanged)(CInstance* instance) = nullptr;
    CGameRoom* (*currentRoom)() = nullptr;
    InstanceList* (*activeList)(CGameRoom* room) = nullptr;

    // Physics: make the instance's body in the room's world (only called for objects that use
    // physics), and destroy a body in the room's world.
    void (*attachPhysics)(CInstance* instance, CGameRoom* room) = nullptr;
    void (*destroyPhysicsBody)(CInstance* instance, CGameRoom* room) = nullptr;

    // Object model: makes the built-in variables accessor properties of a new instance.
    void (*addBuiltinAccessors)(CInstance* instance) = nullptr;

    // The motion pass's stamp, given to new instances as their creation stamp.
    int64_t (*motionStamp)() = nullptr;
};

extern InstanceSeams g_InstanceSeams;
