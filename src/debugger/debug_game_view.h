#pragma once
// What the debugger needs of the runner above it: the window, the frame tick's pacing, restarts,
// the mouse pick, the real frame rate, the runner's tables (objects, rooms, timelines) for the
// game-structure reply, and the instances' physics bodies. The runner installs its view at its
// wiring point; the null view is a game without window, rooms, objects, timelines or physics.
#include <cstdint>
#include <vector>

#include "platform/service_slot.h"

class CCode;
class CInstance;

// What the instance record needs of the instance's sprite.
struct DebugSpriteFields {
    int32_t imageNumber = 0;
    float width = 0.0f;     // the sprite's size and origin, scaled by image_xscale and image_yscale
    float height = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

// What the instance record needs of the instance's physics body, in the body's own units.
struct DebugPhysicsBody {
    bool active = false;
    bool fixedRotation = false;
    bool bullet = false;
    bool awake = false;
    int32_t type = 0;                 // 0 static, 1 kinematic, 2 dynamic
    float angularVelocity = 0.0f;     // radians per second
    float angle = 0.0f;               // radians
    float inertia = 0.0f;             // about the body origin
    float mass = 0.0f;
};

struct DebugEventEntry {
    int32_t number = 0;
    const CCode* code = nullptr;
};

// One object definition with its events of types 0 to 10.
struct DebugObjectEntry {
    static constexpr int32_t kEventTypes = 11;
    int32_t index = 0;
    uint32_t flags = 0;   // bit 0 solid, bit 1 visible, bit 2 persistent
    int32_t sprite = -1;
    int32_t mask = -1;
    int32_t depth = 0;
    int32_t parent = -1;
    const char* name = nullptr;
    std::vector<DebugEventEntry> events[kEventTypes];
};

struct DebugPlacedCode {
    const CCode* code = nullptr;
    int32_t objectIndex = 0;
};

struct DebugRoomEntry {
    const char* name = nullptr;
    const CCode* creationCode = nullptr;
    // The placed instances with creation code, in template order.
    std::vector<DebugPlacedCode> instances;
};

struct DebugMoment {
    int32_t time = 0;
    const CCode* code = nullptr;
};

struct DebugTimelineEntry {
    const char* name = nullptr;
    std::vector<DebugMoment> moments;
};

class DebugGameView {
public:
    virtual ~DebugGameView() = default;
    virtual void ProcessMessages() = 0;
    virtual void BringWindowToFront() = 0;
    // The frame tick waits for the frame time while set.
    virtual void SetFramePacing(bool on) = 0;
    // Ends the game at its next unpaused frame and starts it again from the first room.
    virtual void RequestRestart() = 0;
    // Enters the first room of the room order, as the game's start does when it is not held.
    virtual void StartFirstRoom() = 0;
    // The figure behind fps_real.
    virtual float RealFrameRate() = 0;
    // Whether the left mouse button is down, and the instance of the current room under the mouse
    // (-1 for none).
    virtual bool LeftButtonDown() = 0;
    virtual int32_t InstanceUnderMouse() = 0;
    // Brings the instance's bounding box up to date and reads its sprite's fields.
    virtual void PrepareInstance(CInstance& instance, DebugSpriteFields& out) = 0;
    // Reads the instance's physics body; false when it has none.
    virtual bool PhysicsBody(CInstance& instance, DebugPhysicsBody& out) = 0;
    virtual void Objects(std::vector<DebugObjectEntry>& out) = 0;
    virtual void Rooms(std::vector<DebugRoomEntry>& out) = 0;
    // The n-th name of the placed-instance list of the debug-information side file; null when the
    // list is absent, n lies beyond it or its entry is empty.
    virtual const char* PlacedInstanceName(uint32_t n) = 0;
    virtual void Timelines(std::vector<DebugTimelineEntry>& out) = 0;
};

// Installing null puts back the null view.
extern constinit ServiceSlot<DebugGameView> DebugGame;
