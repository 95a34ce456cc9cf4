#pragma once
// CInstance: one instance of a game object in a room. Its slots hold the game's instance variables
// (all in the slot map, created unset when first touched); beside them it keeps the state the
// runner needs for every instance: identity, object, sprite and image, position and motion,
// bounding box, alarms, path and timeline state, flags, and its links into the room's depth-ordered
// list and the collision structure. Positions, speeds, scales and angles are single precision.
//
// The geometry (x, y, scales, angle, sprite, mask) should be changed through the setters, which
// compare before they store and mark the bounding box dirty only on a change.
#include <cstdint>

#include "core/instance_seams.h"
#include "core/script_object.h"

class CByteStream;
class CCode;

constexpr int32_t kInstanceAlarmCount = 12;

// A link of one of the collision structure's update lists; unlinked, it points to itself.
struct InstanceListLink {
    InstanceListLink* next;
    InstanceListLink* previous;
    void* owner;

    InstanceListLink() : next(this), previous(this), owner(nullptr) {}
    InstanceListLink(const InstanceListLink&) = delete;
    InstanceListLink& operator=(const InstanceListLink&) = delete;
};

class CInstance : public QMObjectBase {
public:
    // A new instance at (x, y) of object `objectIndex`, registered for the collector. Joins the
    // object's instance lists when `addToLists`. The caller puts it in InstanceIdMap and the room.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToLists);
    ~CInstance() override;

    // Geometry setters: each stores only a changed value and then marks the box dirty.
    void SetPosition(float newX, float newY);
    void SetXScale(float scale);
    void SetYScale(float scale);
    void SetAngle(float angle);
    void SetMaskIndex(int32_t mask);
    // sprite_index := s; a skeleton sprite gets a new skeleton state; image_index restarts at 0
    // when it lies past the sprite's frames.
    void SetSpriteIndex(int32_t sprite);

    // Alarms 0 to 11; any other index reads -1 and is not written.
    int32_t GetAlarm(int32_t index) const;
    void SetAlarm(int32_t index, int32_t value);

    // Path fields: positions are clamped to 0..1.
    void SetPathPosition(float position);
    void SetPathPositionPrevious(float position);
    void SetPathSpeed(float newSpeed) { pathSpeed = newSpeed; }

    // Leaves the old object's lists, takes the object's mask, depth, flags and sprite.
    void SetObjectIndex(int32_t objectIndex, bool addToLists);
    // The instance-change command: the new object's settings now, the re-filing at the end of the
    // stage (Resort).
    void ChangeObject(int32_t objectIndex);
    void Resort();

    // Physics seam: the body is made and destroyed by the physics layer.
    void AttachPhysics(CGameRoom* room);
    void RebuildPhysics(CGameRoom* room);

    InstanceSkeleton* GetSkeletonInstance();
    int32_t GetImageNumber();

    // The instance-copy command's back end (the caller restores this instance's id afterwards).
    void CopyFrom(CInstance& source, bool addToLists);

    // Marks the box dirty and tells the collision structure.
    void MarkBoxDirty();

    // Neither marked for destruction nor deactivated: the instance takes part in queries and events.
    bool IsLive() const { return !markedForDestruction && !deactivated; }

    // The sprite whose mask collides: mask_index when set, else sprite_index.
    int32_t MaskSpriteIndex() const { return maskIndex >= 0 ? maskIndex : spriteIndex; }

    bool bboxDirty = true;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    bool markedForDestruction = false;
    bool deactivated = false;
    bool destroyEventPerformed = false;
    bool noCreateAtRoomStart = false;
    bool createEventPerformed = false;
    int64_t creationStamp = 0;
    int32_t id;
    int32_t objectIndex = 0;
    CGameObject* object = nullptr;
    CPhysicsObject* physicsBody = nullptr;
    InstanceSkeleton* skeleton = nullptr;
    int32_t spriteIndex = -1;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    float imageXScale = 1.0f;
    float imageYScale = 1.0f;
    float imageAngle = 0.0f;
    float imageAlpha = 1.0f;
    uint32_t imageBlend = 0xFFFFFF;
    int32_t maskIndex = -1;
    bool preciseMask = false;
    float x;
    float y;
    float xStart;
    float yStart;
    float xPrevious;
    float yPrevious;
    float direction = 0.0f;
    float speed = 0.0f;
    float friction = 0.0f;
    float gravityDirection = 270.0f;
    float gravity = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    InstanceBox bbox;
    int32_t alarm[kInstanceAlarmCount];
    int32_t pathIndex = -1;
    float pathPosition = 0.0f;
    float pathPositionPrevious = 0.0f;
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
    bool timelineRunning = false;
    bool timelineLoop = false;
    bool outsideRoomEventSent = false;
    CCode* creationCode = nullptr;
    CGameObject* previousObject = nullptr;
    int32_t mouseOverState = 2;
    int32_t layerId = -1;
    bool onLayer = false;
    CInstance* next = nullptr;       // room list
    CInstance* previous = nullptr;
    float depth = 0.0f;
    float sortDepth = 0.0f;
    int32_t collisionStamp = -1;
    InstanceListLink collisionLinks[3];

private:
    void LeaveObjectLists();
    void JoinObjectLists();
    // Takes mask, depth, flags and sprite from an object definition.
    void TakeObjectSettings(const InstanceObjectInfo& info);
    void DestroyPhysicsBody(CGameRoom* room);
};
