#include "runner/instances/instance_save.h"

#include <bit>

#include "core/byte_stream.h"
#include "core/console.h"
#include "core/instance.h"
#include "core/instance_queue.h"
#include "runner/instances/instance_bbox.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"
#include "core/slot_map.h"
#include "core/value_serialise.h"
#include "core/variable_list.h"
#include "runner/instances/instance_lifecycle.h"

namespace {

void WriteFloat(CByteStream& stream, float value) { stream.WriteInt32(std::bit_cast<int32_t>(value)); }
void WriteFlag(CByteStream& stream, bool value) { stream.WriteInt32(value ? 1 : 0); }
float ReadFloat(CByteStream& stream) { return std::bit_cast<float>(stream.ReadInt32()); }
bool ReadFlag(CByteStream& stream) { return stream.ReadInt32() != 0; }

int64_t Remaining(const CByteStream& stream) { return stream.GetSize() - stream.GetPosition(); }

// Kinds whose layout carries more than the kind word.
bool KindHasContent(uint32_t kindWord)
{
    const uint32_t kind = kindWord & ValueKind::Mask;
    return kind == ValueKind::Real || kind == ValueKind::String || kind == ValueKind::Array;
}

}  // namespace

void Instance_Save(CInstance& instance, CByteStream& stream)
{
    Instance_FreshBox(instance);

    stream.WriteInt32(instance.id);
    WriteFlag(stream, instance.deactivated);
    stream.WriteInt32(instance.objectIndex);
    stream.WriteInt32(instance.spriteIndex);
    for (float value : {instance.imageIndex, instance.imageSpeed, instance.imageXScale, instance.imageYScale,
                        instance.imageAngle, instance.imageAlpha})
        WriteFloat(stream, value);
    stream.WriteInt32(static_cast<int32_t>(instance.imageBlend));
    stream.WriteInt32(instance.maskIndex);
    WriteFloat(stream, instance.depth);
    WriteFlag(stream, instance.preciseMask);
    for (float value : {instance.x, instance.y, instance.xStart, instance.yStart, instance.xPrevious,
                        instance.yPrevious, instance.direction, instance.speed, instance.friction,
                        instance.gravityDirection, instance.gravity, instance.hspeed, instance.vspeed})
        WriteFloat(stream, value);
    for (int32_t value : {instance.bbox.left, instance.bbox.right, instance.bbox.top, instance.bbox.bottom})
        stream.WriteInt32(value);
    WriteFlag(stream, instance.visible);
    WriteFlag(stream, instance.solid);
    WriteFlag(stream, instance.persistent);
    for (int32_t counter : instance.alarm)
        stream.WriteInt32(counter);
    WriteFlag(stream, instance.markedForDestruction);
    stream.WriteInt32(instance.pathIndex);
    for (float value : {instance.pathPosition, instance.pathPositionPrevious, instance.pathSpeed, instance.pathScale,
                        instance.pathOrientation})
        WriteFloat(stream, value);
    stream.WriteInt32(instance.pathEndAction);
    WriteFloat(stream, instance.pathOriginX);
    WriteFloat(stream, instance.pathOriginY);
    stream.WriteInt32(instance.timelineIndex);
    for (float value : {instance.timelinePositionPrevious, instance.timelinePosition, instance.timelineSpeed})
        WriteFloat(stream, value);
    WriteFlag(stream, instance.timelineRunning);
    WriteFlag(stream, instance.timelineLoop);
    WriteFlag(stream, instance.outsideRoomEventSent);

    if (instance.m_variables)
        instance.m_variables->Save(stream);

    const uint32_t count = instance.SlotCount();
    if (count == 0)
        return;
    stream.WriteInt32(static_cast<int32_t>(count));
    // Untouched slots are written as the unset cell they would be, without creating them.
    ScriptValue untouched = ScriptValue::MakeUnset();
    untouched.kindWord = instance.m_initialKind;
    for (uint32_t i = 0; i < count; ++i) {
        const ScriptValue* cell = instance.PeekSlot(static_cast<int32_t>(i));
        ScriptValue_WriteToBuffer(cell ? *cell : untouched, stream);
    }
}

bool Instance_Load(CInstance& instance, CByteStream& stream, bool addToLists)
{
    const int64_t start = stream.GetPosition();
    auto fail = [&] {
        stream.SetPosition(start);
        return false;
    };
    if (start < 0 || Remaining(stream) < kInstanceRecordFixedBytes)
        return fail();

    instance.id = stream.ReadInt32();
    instance.deactivated = ReadFlag(stream);
    Instance_SetObject(instance, stream.ReadInt32(), addToLists && !instance.deactivated);
    instance.spriteIndex = stream.ReadInt32();
    for (float* field : {&instance.imageIndex, &instance.imageSpeed, &instance.imageXScale, &instance.imageYScale,
                         &instance.imageAngle, &instance.imageAlpha})
        *field = ReadFloat(stream);
    instance.imageBlend = static_cast<uint32_t>(stream.ReadInt32());
    instance.maskIndex = stream.ReadInt32();
    instance.depth = ReadFloat(stream);
    instance.preciseMask = ReadFlag(stream);
    for (float* field : {&instance.x, &instance.y, &instance.xStart, &instance.yStart, &instance.xPrevious,
                         &instance.yPrevious, &instance.direction, &instance.speed, &instance.friction,
                         &instance.gravityDirection, &instance.gravity, &instance.hspeed, &instance.vspeed})
        *field = ReadFloat(stream);
    for (int32_t* field : {&instance.bbox.left, &instance.bbox.right, &instance.bbox.top, &instance.bbox.bottom})
        *field = stream.ReadInt32();
    instance.visible = ReadFlag(stream);
    instance.solid = ReadFlag(stream);
    instance.persistent = ReadFlag(stream);
    for (int32_t& counter : instance.alarm)
        counter = stream.ReadInt32();
    instance.markedForDestruction = ReadFlag(stream);
    // Flags read without their queues: the next room passes walk.
    if (instance.markedForDestruction || instance.deactivated)
        InstanceQueue_RequestWalk();
    instance.pathIndex = stream.ReadInt32();
    for (float* field : {&instance.pathPosition, &instance.pathPositionPrevious, &instance.pathSpeed,
                         &instance.pathScale, &instance.pathOrientation})
        *field = ReadFloat(stream);
    instance.pathEndAction = stream.ReadInt32();
    instance.pathOriginX = ReadFloat(stream);
    instance.pathOriginY = ReadFloat(stream);
    instance.timelineIndex = stream.ReadInt32();
    for (float* field : {&instance.timelinePositionPrevious, &instance.timelinePosition, &instance.timelineSpeed})
        *field = ReadFloat(stream);
    instance.timelineRunning = ReadFlag(stream);
    instance.timelineLoop = ReadFlag(stream);
    instance.outsideRoomEventSent = ReadFlag(stream);

    if (instance.m_variables && !instance.m_variables->Load(stream))
        return fail();

    const uint32_t slotCount = instance.SlotCount();
    if (slotCount == 0)
        return true;
    if (Remaining(stream) < 4)
        return fail();
    const int32_t count = stream.ReadInt32();
    // Every value takes at least its 4-byte kind word.
    if (count < 0 || count > Remaining(stream) / 4)
        return fail();
    if (static_cast<uint32_t>(count) != slotCount)
        DebugConsole.Output("%s", kInstanceVariableMismatchWarning);
    // Slots past the game's own count hold variables a script made by name: they are read back
    // into slots of their own, which the script reaches by those names again.
    instance.RaiseMapSlotCount(static_cast<uint32_t>(count));
    if (instance.SlotCount() < static_cast<uint32_t>(count))
        return fail();

    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* cell = instance.PeekSlot(i);
        if (!cell && !KindHasContent(instance.m_initialKind) && Remaining(stream) >= 4) {
            // An untouched slot saved as untouched stays uncreated.
            const int64_t at = stream.GetPosition();
            if (static_cast<uint32_t>(stream.ReadInt32()) == instance.m_initialKind)
                continue;
            stream.SetPosition(at);
        }
        if (!cell)
            cell = instance.GetSlot(i);
        if (!ScriptValue_ReadFromBuffer(*cell, stream))
            return fail();
    }
    return true;
}
