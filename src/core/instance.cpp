#include "core/instance.h"

#include <algorithm>

#include "core/gc_object_table.h"
#include "core/float_to_int.h"
#include "core/game_state.h"
#include "core/instance_list.h"
#include "core/instance_record_state.h"
#include "core/object_model_mode.h"
#include "core/room_instances.h"
#include "core/slot_map.h"
#include "core/variable_list.h"

InstanceSeams g_InstanceSeams;

namespace {

bool FindObject(int32_t index, InstanceObjectInfo& info)
{
    return g_InstanceSeams.findObject && g_InstanceSeams.findObject(index, info);
}

bool FindSprite(int32_t index, InstanceSpriteInfo& info)
{
    return g_InstanceSeams.findSprite && g_InstanceSeams.findSprite(index, info);
}

CGameRoom* CurrentRoom() { return g_GameState.currentRoom; }

}  // namespace

CInstance::CInstance(float startX, float startY, int32_t instanceId, int32_t objectIndexArg, bool addToLists)
    : QMObjectBase(static_cast<uint32_t>(std::max(InstanceRecordState_Get().variableCount, 0)), ValueKind::Unset),
      id(instanceId), x(startX), y(startY), xStart(startX), yStart(startY), xPrevious(startX), yPrevious(startY)
{
    for (int32_t& counter : alarm)
        counter = -1;
    creationStamp = g_InstanceSeams.motionStamp ? g_InstanceSeams.motionStamp() : 0;
    SetObjectIndex(objectIndexArg, addToLists);
    m_gcIndex = GCObjectTable::Add(this);
    if (ObjectModelMode && g_InstanceSeams.addBuiltinAccessors)
        g_InstanceSeams.addBuiltinAccessors(this);
    ObjectKind = ObjectKindCode::Instance;
}

CInstance::~CInstance()
{
    LeaveObjectLists();
    object = nullptr;
    // Changed into another object during this stage and not re-filed yet: it is still in the lists
    // of the object it left.
    if (previousObject && g_InstanceSeams.objectRemoveInstance)
        g_InstanceSeams.objectRemoveInstance(previousObject, this);
    previousObject = nullptr;
    if (physicsBody)
        DestroyPhysicsBody(CurrentRoom());
    delete skeleton;
    skeleton = nullptr;
    GCObjectTable::Remove(this);
    if (g_InstanceSeams.forget)
        g_InstanceSeams.forget(this);
}

void CInstance::MarkBoxDirty()
{
    bboxDirty = true;
    if (g_InstanceSeams.markDirty)
        g_InstanceSeams.markDirty(this);
}

void CInstance::SetPosition(float newX, float newY)
{
    if (newX == x && newY == y)
        return;
    x = newX;
    y = newY;
    MarkBoxDirty();
}

void CInstance::SetXScale(float scale)
{
    if (scale == imageXScale)
        return;
    imageXScale = scale;
    MarkBoxDirty();
}

void CInstance::SetYScale(float scale)
{
    if (scale == imageYScale)
        return;
    imageYScale = scale;
    MarkBoxDirty();
}

void CInstance::SetAngle(float angle)
{
    if (angle == imageAngle)
        return;
    imageAngle = angle;
    MarkBoxDirty();
}

void CInstance::SetMaskIndex(int32_t mask)
{
    if (mask == maskIndex)
        return;
    maskIndex = mask;
    MarkBoxDirty();
}

void CInstance::SetSpriteIndex(int32_t sprite)
{
    spriteIndex = sprite;
    InstanceSpriteInfo info;
    int32_t frames = 0;
    if (FindSprite(sprite, info)) {
        frames = info.frameCount;
        delete skeleton;
        skeleton = nullptr;
        GetSkeletonInstance();
    }
    if (Float_ToInt32Trunc(imageIndex) >= frames)
        imageIndex = 0.0f;
    MarkBoxDirty();
}

InstanceSkeleton* CInstance::GetSkeletonInstance()
{
    if (skeleton)
        return skeleton;
    InstanceSpriteInfo info;
    if (FindSprite(spriteIndex, info) && info.kind == kSpriteKindSkeleton && g_InstanceSeams.makeSkeleton)
        skeleton = g_InstanceSeams.makeSkeleton(spriteIndex);
    return skeleton;
}

int32_t CInstance::GetImageNumber()
{
    InstanceSpriteInfo info;
    if (!FindSprite(spriteIndex, info))
        return 0;
    if (info.kind == kSpriteKindSkeleton) {
        if (InstanceSkeleton* state = GetSkeletonInstance())
            return state->FrameCount();
    }
    return info.frameCount;
}

int32_t CInstance::GetAlarm(int32_t index) const
{
    return static_cast<uint32_t>(index) < kInstanceAlarmCount ? alarm[index] : -1;
}

void CInstance::SetAlarm(int32_t index, int32_t value)
{
    if (static_cast<uint32_t>(index) < kInstanceAlarmCount)
        alarm[index] = value;
}

void CInstance::SetPathPosition(float position)
{
    pathPosition = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::SetPathPositionPrevious(float position)
{
    pathPositionPrevious = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::LeaveObjectLists()
{
    if (object && g_InstanceSeams.objectRemoveInstance)
        g_InstanceSeams.objectRemoveInstance(object, this);
}

void CInstance::JoinObjectLists()
{
    if (object && g_InstanceSeams.objectAddInstance)
        g_InstanceSeams.objectAddInstance(object, this);
}

void CInstance::TakeObjectSettings(const InstanceObjectInfo& info)
{
    maskIndex = info.maskIndex;
    depth = info.depth;
    solid = (info.flags & 1u) != 0;
    visible = (info.flags & 2u) != 0;
    persistent = (info.flags & 4u) != 0;
    SetSpriteIndex(info.spriteIndex);
}

void CInstance::SetObjectIndex(int32_t newObjectIndex, bool addToLists)
{
    if (object) {
        LeaveObjectLists();
        object = nullptr;
    }
    objectIndex = newObjectIndex == -1 ? 0 : newObjectIndex;
    InstanceObjectInfo info;
    if (!FindObject(newObjectIndex, info) || !info.object)
        return;
    object = info.object;
    if (addToLists)
        JoinObjectLists();
    TakeObjectSettings(info);
    MarkBoxDirty();
}

void CInstance::ChangeObject(int32_t newObjectIndex)
{
    if (g_InstanceSeams.queueObjectChanged)
        g_InstanceSeams.queueObjectChanged(this);
    objectIndex = newObjectIndex;
    if (!previousObject)
        previousObject = object;

    InstanceObjectInfo info;
    if (!FindObject(newObjectIndex, info) || !info.object)
        return;
    object = info.object;
    TakeObjectSettings(info);
    if (g_InstanceSeams.queueDepthChanged)
        g_InstanceSeams.queueDepthChanged(this);

    CGameRoom* room = CurrentRoom();
    if (physicsBody)
        DestroyPhysicsBody(room);
    if (info.usesPhysics)
        AttachPhysics(room);
    MarkBoxDirty();
}

void CInstance::Resort()
{
    if (previousObject) {
        if (g_InstanceSeams.objectRemoveInstance)
            g_InstanceSeams.objectRemoveInstance(previousObject, this);
        previousObject = nullptr;
    }
    JoinObjectLists();
    if (deactivated)
        return;
    if (InstanceList* list = RoomInstances_CurrentList()) {
        list->Remove(this);
        list->InsertByDepth(this);
    }
}

void CInstance::DestroyPhysicsBody(CGameRoom* room)
{
    if (g_InstanceSeams.destroyPhysicsBody)
        g_InstanceSeams.destroyPhysicsBody(this, room);
    physicsBody = nullptr;
}

void CInstance::AttachPhysics(CGameRoom* room)
{
    InstanceObjectInfo objectInfo;
    InstanceSpriteInfo spriteInfo;
    if (!FindObject(objectIndex, objectInfo) || !objectInfo.usesPhysics || !FindSprite(spriteIndex, spriteInfo))
        return;
    if (g_InstanceSeams.attachPhysics)
        g_InstanceSeams.attachPhysics(this, room);
}

void CInstance::RebuildPhysics(CGameRoom* room)
{
    if (physicsBody)
        DestroyPhysicsBody(room);
    InstanceObjectInfo info;
    if (FindObject(objectIndex, info) && info.usesPhysics)
        AttachPhysics(room);
}

void CInstance::CopyFrom(CInstance& source, bool addToLists)
{
    if (&source == this)
        return;
    if (object)
        LeaveObjectLists();
    noCreateAtRoomStart = false;

    id = source.id;
    spriteIndex = source.spriteIndex;
    imageIndex = source.imageIndex;
    imageSpeed = source.imageSpeed;
    imageXScale = source.imageXScale;
    imageYScale = source.imageYScale;
    imageAngle = source.imageAngle;
    imageAlpha = source.imageAlpha;
    imageBlend = source.imageBlend;
    maskIndex = source.maskIndex;
    depth = source.depth;
    preciseMask = source.preciseMask;
    x = source.x;
    y = source.y;
    xStart = source.xStart;
    yStart = source.yStart;
    xPrevious = source.xPrevious;
    yPrevious = source.yPrevious;
    direction = source.direction;
    speed = source.speed;
    friction = source.friction;
    gravityDirection = source.gravityDirection;
    gravity = source.gravity;
    hspeed = source.hspeed;
    vspeed = source.vspeed;
    bboxDirty = source.bboxDirty;
    if (bboxDirty && g_InstanceSeams.markDirty)
        g_InstanceSeams.markDirty(this);
    bbox = source.bbox;
    visible = source.visible;
    solid = source.solid;
    persistent = source.persistent;
    objectIndex = source.objectIndex;
    object = source.object;
    if (addToLists)
        JoinObjectLists();
    for (int32_t i = 0; i < kInstanceAlarmCount; ++i)
        alarm[i] = source.alarm[i];

    if (m_variables) {
        if (source.m_variables)
            m_variables->CopyFrom(*source.m_variables);
        else
            m_variables->Clear();
    }

    // The copy holds exactly the source's variables: cells of our own that the source does not
    // have go back to unset (which reads as "no such variable"), the rest take copies.
    if (SlotMap* own = GetSlotMap()) {
        int32_t cursor = -1;
        int32_t key = 0;
        while (ScriptValue* cell = own->NextEntry(cursor, key)) {
            cell->Release();
            cell->i64 = 0;
            cell->flags = 0;
            cell->kindWord = m_initialKind;
        }
    }
    if (SlotMap* theirs = source.GetSlotMap()) {
        int32_t cursor = -1;
        int32_t key = 0;
        while (ScriptValue* value = theirs->NextEntry(cursor, key))
            GetSlot(key)->Assign(*value);
    }

    markedForDestruction = source.markedForDestruction;
    deactivated = source.deactivated;
    pathIndex = source.pathIndex;
    pathPosition = source.pathPosition;
    pathPositionPrevious = source.pathPositionPrevious;
    pathSpeed = source.pathSpeed;
    pathScale = source.pathScale;
    pathOrientation = source.pathOrientation;
    pathEndAction = source.pathEndAction;
    timelineIndex = source.timelineIndex;
    timelinePositionPrevious = source.timelinePositionPrevious;
    timelinePosition = source.timelinePosition;
    timelineSpeed = source.timelineSpeed;
    timelineRunning = source.timelineRunning;
    timelineLoop = source.timelineLoop;
    creationCode = source.creationCode;
    outsideRoomEventSent = source.outsideRoomEventSent;
    layerId = source.layerId;

    if (source.skeleton) {
        delete skeleton;
        skeleton = source.skeleton->Clone();
    }
}
