/*
 * Creates, destroys and copies instances on top of the variable storage of QMObjectBase.
 * Construction enters the instance in the collector's table, and destruction takes it out again
 * and has the instance queue forget it. CopyFrom overwrites an existing instance with another's
 * built-in fields, then its script variables, then its skeleton, while the target keeps its own
 * entry in the collector's table.
 */
#include "core/instance.h"

#include <algorithm>

#include "core/gc_object_table.h"
#include "core/instance_queue.h"
#include "core/instance_record_state.h"
#include "core/memory_manager.h"
#include "core/slot_map.h"
#include "core/variable_list.h"

// Paired with the operator delete below: a change of allocator here has to be matched there.
void* CInstance::operator new(size_t size) { return MemAllocRecord(size); }

void CInstance::operator delete(void* block) { MemFree(block); }

// A negative variable count becomes 0 before the unsigned cast. An object index of -1 is stored as
// 0, and the start position also fills the previous and starting coordinates.
CInstance::CInstance(float startX, float startY, int32_t instanceId, int32_t objectIndexArg)
    : QMObjectBase(static_cast<uint32_t>(std::max(InstanceRecordState_Get().variableCount, 0)), ValueKind::Unset),
      objectIndex(objectIndexArg == -1 ? 0 : objectIndexArg), x(startX), y(startY), xPrevious(startX),
      yPrevious(startY), id(instanceId), xStart(startX), yStart(startY)
{
    for (int32_t& counter : alarm)
        counter = -1;
    // The index is kept so that the entry can be found again when the instance is removed from the
    // table.
    m_gcIndex = GCObjectTable::Add(this);
    ObjectKind = ObjectKindCode::Instance;
}

CInstance::~CInstance()
{
    delete skeleton;
    skeleton = nullptr;
    GCObjectTable::Remove(this);
    InstanceQueue_Forget(this);
}

int32_t CInstance::GetAlarm(int32_t index) const
{
    // The unsigned cast covers both ends with one comparison: index -1 becomes 4294967295 and
    // fails it like any index that is too large.
    return static_cast<uint32_t>(index) < kInstanceAlarmCount ? alarm[index] : -1;
}

void CInstance::SetAlarm(int32_t index, int32_t value)
{
    if (static_cast<uint32_t>(index) < kInstanceAlarmCount)
        alarm[index] = value;
}

void CInstance::SetPathPosition(float position)
{
    // Held to the range 0 to 1, so 1.25 is stored as 1 and -0.5 as 0.
    pathPosition = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::SetPathPositionPrevious(float position)
{
    pathPositionPrevious = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
}

void CInstance::CopyFrom(CInstance& source)
{
    // Copying an instance onto itself must stop here, because the step that unsets our own cells
    // would wipe the source too.
    if (&source == this)
        return;
    noCreateAtRoomStart = false;

    // The id is copied as well, so afterwards both instances carry the same one.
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
    bbox = source.bbox;
    visible = source.visible;
    solid = source.solid;
    persistent = source.persistent;
    objectIndex = source.objectIndex;
    object = source.object;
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
            // Release comes first, while the cell still says what it holds; then payload, flags
            // and kind go back to those of a fresh cell.
            cell->Release();
            cell->i64 = 0;
            cell->flags = 0;
            cell->kindWord = m_initialKind;
        }
    }
    // Variables the source was given by name past the slots of its kind come along.
    RaiseMapSlotCount(source.SlotCount());
    if (SlotMap* theirs = source.GetSlotMap()) {
        int32_t cursor = -1;
        int32_t key = 0;
        // Assign gives our slot its own copy of the value, and the source keeps its variables.
        while (ScriptValue* value = theirs->NextEntry(cursor, key))
            GetSlot(key)->Assign(*value);
    }

    markedForDestruction = source.markedForDestruction;
    deactivated = source.deactivated;
    // Flags that came without their queues: the next room passes walk.
    if (markedForDestruction || deactivated)
        InstanceQueue_RequestWalk();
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
        // The old skeleton is deleted before its pointer is replaced. The source's is cloned, not
        // shared, because each instance deletes its skeleton in its destructor and a shared one
        // would be freed twice.
        delete skeleton;
        skeleton = source.skeleton->Clone();
    }
}
