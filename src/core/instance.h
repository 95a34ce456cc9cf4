#pragma once
// CInstance: one instance of a game object in a room. Its slots hold the game's instance variables
// (all in the slot map, created unset when first touched); beside them it keeps the state the
// runner needs for every instance: identity, object, sprite and image, position and motion,
// bounding box, alarms, path and timeline state, flags, and its links into the room's depth-ordered
// list and the collision structure. Positions, speeds, scales and angles are single precision.
//
// This is the record alone: making, deleting and changing the object of an instance, its geometry
// setters and its sprite belong to the runner's instances (Instance_Create, Instance_SetPosition,
// ...), which keep the object lists, change lists and collision structure in step with it.
#include <cstddef>
#include <cstdint>

#include "core/instance_box.h"
#include "core/instance_queue.h"
#include "core/instance_skeleton.h"
#include "core/object_list_node.h"
#include "core/script_object.h"

class CCode;
class CGameObject;
class CPhysicsObject;
struct InstanceList;

constexpr int32_t kInstanceAlarmCount = 12;
// The object-list nodes an instance carries: its object's own list and all-instances list.
constexpr int32_t kInstanceListNodes = 2;

// A link of one of the collision structure's update lists; unlinked, it points to itself.
struct InstanceListLink {
    InstanceListLink* next;
    InstanceListLink* previous;
    void* owner;

    InstanceListLink() : next(this), previous(this), owner(nullptr) {}
    InstanceListLink(const InstanceListLink&) = delete;
    InstanceListLink& operator=(const InstanceListLink&) = delete;
};

// A flag of an instance that the room passes must hear of: the instance joins the queue when the
// flag turns on (kOnlyOn) or changes at all, however the flag is set. A flag is one byte on the
// line every walk reads; it finds its instance from where it lies in it (InstanceQueuedFlags), so
// it is never copied out of its instance.
template <InstanceQueue kQueue, bool kOnlyOn>
class QueuedFlag {
public:
    QueuedFlag() = default;
    QueuedFlag(const QueuedFlag&) = delete;
    QueuedFlag& operator=(const QueuedFlag& other) { return *this = static_cast<bool>(other); }
    QueuedFlag& operator=(bool value)
    {
        if (value != m_value && (value || !kOnlyOn)) InstanceQueue_Add(kQueue, Owner());
        m_value = value;
        return *this;
    }
    operator bool() const { return m_value; }

private:
    CInstance* Owner();

    bool m_value = false;
};

// The queued flags of an instance, a base of its record right after the variables' base, so that
// each flag reaches its instance by a cast.
struct InstanceQueuedFlags {
    QueuedFlag<InstanceQueue::Destroyed, true> markedForDestruction;
    QueuedFlag<InstanceQueue::Switched, false> deactivated;
};

class CInstance : public QMObjectBase, public InstanceQueuedFlags {
public:
    // A new record at (x, y) of object index `objectIndex` (-1 becomes 0) with no object
    // definition yet, registered for the collector, with the game's instance-variable count of
    // slots (instance_record_state.h).
    CInstance(float x, float y, int32_t id, int32_t objectIndex);
    // Unregisters from the collector and deletes the skeleton state.
    ~CInstance() override;

    // Instances are records of the memory manager: a room's instances lie one after another on
    // huge pages, each on lines of its own, so that a walk over many misses neither cache lines
    // nor address translations more than it must.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Alarms 0 to 11; any other index reads -1 and is not written.
    int32_t GetAlarm(int32_t index) const;
    void SetAlarm(int32_t index, int32_t value);

    // Path fields: positions are clamped to 0..1.
    void SetPathPosition(float position);
    void SetPathPositionPrevious(float position);
    void SetPathSpeed(float newSpeed) { pathSpeed = newSpeed; }

    // Takes the source's id, state, exactly its variables and a clone of its skeleton state. The
    // object's instance lists and the collision structure are the caller's (Instance_Copy).
    void CopyFrom(CInstance& source);

    // Neither marked for destruction nor deactivated: the instance takes part in queries and events.
    bool IsLive() const { return !markedForDestruction && !deactivated; }

    // The sprite whose mask collides: mask_index when set, else sprite_index.
    int32_t MaskSpriteIndex() const { return maskIndex >= 0 ? maskIndex : spriteIndex; }

    // What the frame's walks read of every instance lies in two lines: the base's last, which says
    // where the variables lie, with the queued flags; then all the image step, the motion walk
    // and the step events read (the speed and directions only where friction or gravity act), and
    // the flags the drawing walk and the event passes test. A walk of a crowded room reaches those
    // two lines of each instance (instance_list.h, event_list_walk.h).
    bool visible = true;
    bool bboxDirty = true;
    bool timelineRunning = false;
    bool persistent = false;
    bool solid = false;
    bool destroyEventPerformed = false;
    int64_t creationStamp = 0;
    int32_t objectIndex = 0;
    int32_t spriteIndex = -1;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    float x;
    float y;
    float xPrevious;
    float yPrevious;
    int32_t pathIndex = -1;
    float pathPosition = 0.0f;
    float pathPositionPrevious = 0.0f;
    float friction = 0.0f;
    float gravity = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float speed = 0.0f;
    float direction = 0.0f;
    float gravityDirection = 270.0f;
    bool noCreateAtRoomStart = false;
    bool createEventPerformed = false;
    float depth = 0.0f;
    int32_t id;
    CInstance* next = nullptr;       // room list
    CInstance* previous = nullptr;
    // The room list the instance is linked in (null when none) and when it was linked there, in
    // the order of every link made (instance_list.h).
    const InstanceList* roomList = nullptr;
    uint64_t roomListStamp = 0;
    float sortDepth = 0.0f;
    // Where the instance sits in each of the room passes' queues, -1 when not held
    // (instance_queue.h).
    int32_t queueSlots[2] = {-1, -1};
    CGameObject* object = nullptr;
    CPhysicsObject* physicsBody = nullptr;
    float imageXScale = 1.0f;
    float imageYScale = 1.0f;
    float imageAngle = 0.0f;
    float imageAlpha = 1.0f;
    uint32_t imageBlend = 0xFFFFFF;
    int32_t maskIndex = -1;
    bool preciseMask = false;
    float xStart;
    float yStart;
    // Beside the box: a collision test reads both.
    InstanceSkeleton* skeleton = nullptr;
    InstanceBox bbox;
    // Its nodes in the object lists it joined first (free ones have no list), and how many of its
    // nodes in further lists the runner's node index holds (runner/objects/game_object.h). Not
    // copied: each record's nodes are its own.
    ObjectListNode listNodes[kInstanceListNodes] = {};
    int32_t indexedListNodes = 0;
    int32_t alarm[kInstanceAlarmCount];
    float pathSpeed = 0.0f;
    float pathScale = 1.0f;
    float pathOrientation = 0.0f;
    int32_t pathEndAction = 0;
    float pathOriginX = 0.0f;
    float pathOriginY = 0.0f;
    int32_t timelineIndex = -1;
    float timelinePositionPrevious = 0.0f;
    float timelinePosition = 0.0f;
    float timelineSpeed = 1.0f;
    bool timelineLoop = false;
    bool outsideRoomEventSent = false;
    CCode* creationCode = nullptr;
    CGameObject* previousObject = nullptr;
    int32_t mouseOverState = 2;
    int32_t layerId = -1;
    bool onLayer = false;
    int32_t collisionStamp = -1;
    InstanceListLink collisionLinks[3];
};

template <InstanceQueue kQueue, bool kOnlyOn>
CInstance* QueuedFlag<kQueue, kOnlyOn>::Owner()
{
    constexpr size_t at = kQueue == InstanceQueue::Destroyed ? offsetof(InstanceQueuedFlags, markedForDestruction)
                                                             : offsetof(InstanceQueuedFlags, deactivated);
    return static_cast<CInstance*>(reinterpret_cast<InstanceQueuedFlags*>(reinterpret_cast<char*>(this) - at));
}
