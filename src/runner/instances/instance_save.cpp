/*
 * Turns an instance into a flat run of save-record items and back. The items carry no tags, so
 * Instance_Load has to read them in the order and with the types that Instance_Save writes: the
 * fixed fields, the named variables, then the slot count and the slot values. Whether the two
 * variable parts are there is not recorded; both sides decide it from the instance itself. Slots
 * that were never created are written as unset cells and can stay uncreated on loading.
 */
#include "runner/instances/instance_save.h"

#include "core/console.h"
#include "core/instance.h"
#include "core/instance_queue.h"
#include "core/save_record.h"
#include "runner/instances/instance_bbox.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"
#include "core/slot_map.h"
#include "core/value_serialise.h"
#include "core/variable_list.h"
#include "runner/instances/instance_lifecycle.h"

namespace {

// Kinds whose layout carries more than the kind word.
bool KindHasContent(uint32_t kindWord)
{
    // Only the bits under the mask decide here, whereas Instance_Load compares whole kind words.
    const uint32_t kind = kindWord & ValueKind::Mask;
    return kind == ValueKind::Real || kind == ValueKind::String || kind == ValueKind::Array;
}

void PutFlag(SaveRecordWriter& out, bool value) { out.PutS32(value ? 1 : 0); }

}  // namespace

void Instance_Save(CInstance& instance, SaveRecordWriter& out)
{
    // The four box edges further down are written straight from the fields, so the box has to be
    // current before then.
    Instance_FreshBox(instance);

    // From here to the last flag there are 63 items, the number behind kInstanceRecordFixedBytes:
    // 51 single fields plus the alarms, which makes twelve of those. Adding or moving an item
    // needs the same change in Instance_Load, and a new count in that constant.
    out.PutS32(instance.id);
    PutFlag(out, instance.deactivated);
    out.PutS32(instance.objectIndex);
    out.PutS32(instance.spriteIndex);
    for (float value : {instance.imageIndex, instance.imageSpeed, instance.imageXScale, instance.imageYScale,
                        instance.imageAngle, instance.imageAlpha})
        out.PutF32(value);
    out.PutU32(instance.imageBlend);
    out.PutS32(instance.maskIndex);
    out.PutF32(instance.depth);
    PutFlag(out, instance.preciseMask);
    for (float value : {instance.x, instance.y, instance.xStart, instance.yStart, instance.xPrevious,
                        instance.yPrevious, instance.direction, instance.speed, instance.friction,
                        instance.gravityDirection, instance.gravity, instance.hspeed, instance.vspeed})
        out.PutF32(value);
    for (int32_t value : {instance.bbox.left, instance.bbox.right, instance.bbox.top, instance.bbox.bottom})
        out.PutS32(value);
    PutFlag(out, instance.visible);
    PutFlag(out, instance.solid);
    PutFlag(out, instance.persistent);
    for (int32_t counter : instance.alarm)
        out.PutS32(counter);
    PutFlag(out, instance.markedForDestruction);
    out.PutS32(instance.pathIndex);
    for (float value : {instance.pathPosition, instance.pathPositionPrevious, instance.pathSpeed, instance.pathScale,
                        instance.pathOrientation})
        out.PutF32(value);
    out.PutS32(instance.pathEndAction);
    out.PutF32(instance.pathOriginX);
    out.PutF32(instance.pathOriginY);
    out.PutS32(instance.timelineIndex);
    for (float value : {instance.timelinePositionPrevious, instance.timelinePosition, instance.timelineSpeed})
        out.PutF32(value);
    PutFlag(out, instance.timelineRunning);
    PutFlag(out, instance.timelineLoop);
    PutFlag(out, instance.outsideRoomEventSent);

    if (instance.m_variables)
        instance.m_variables->Save(out);

    // With no slots not even a zero is written; Instance_Load likewise returns before it looks for
    // a count.
    const uint32_t count = instance.SlotCount();
    if (count == 0)
        return;
    out.PutS32(static_cast<int32_t>(count));
    // Untouched slots are written as the unset cell they would be, without creating them.
    ScriptValue untouched = ScriptValue::MakeUnset();
    // Instance_Load compares against this same initial kind to recognise an untouched slot.
    untouched.kindWord = instance.m_initialKind;
    for (uint32_t i = 0; i < count; ++i) {
        const ScriptValue* cell = instance.PeekSlot(static_cast<int32_t>(i));
        ScriptValue_WriteToBuffer(cell ? *cell : untouched, out);
    }
}

bool Instance_Load(CInstance& instance, SaveRecordReader& reader, bool addToLists)
{
    const int64_t start = reader.ReadPlace();
    // Puts back the reader alone: fields already assigned, and the object once set, stay as they
    // are on the instance.
    auto fail = [&] {
        reader.ReturnTo(start);
        return false;
    };
    // 63 items of 4 bytes make 252, so a shorter remainder is refused before the instance changes.
    // Alignment can add to that size, hence the later tests of in.ok.
    if (reader.RemainingBytes() < kInstanceRecordFixedBytes)
        return fail();

    SaveRecordIn in(reader);
    instance.id = in.S32();
    instance.deactivated = in.Flag();
    const int32_t objectIndex = in.S32();
    // Keeps an object index from a failed read out of Instance_SetObject.
    if (!in.ok)
        return fail();
    // Comes before the remaining fields so that the sprite, mask and other values of the record
    // are assigned last and stand.
    Instance_SetObject(instance, objectIndex, addToLists && !instance.deactivated);
    instance.spriteIndex = in.S32();
    for (float* field : {&instance.imageIndex, &instance.imageSpeed, &instance.imageXScale, &instance.imageYScale,
                         &instance.imageAngle, &instance.imageAlpha})
        *field = in.F32();
    instance.imageBlend = in.U32();
    instance.maskIndex = in.S32();
    instance.depth = in.F32();
    instance.preciseMask = in.Flag();
    // Plain assignments instead of the motion setters: direction, speed, hspeed and vspeed each
    // come back as saved, none worked out from another.
    for (float* field : {&instance.x, &instance.y, &instance.xStart, &instance.yStart, &instance.xPrevious,
                         &instance.yPrevious, &instance.direction, &instance.speed, &instance.friction,
                         &instance.gravityDirection, &instance.gravity, &instance.hspeed, &instance.vspeed})
        *field = in.F32();
    for (int32_t* field : {&instance.bbox.left, &instance.bbox.right, &instance.bbox.top, &instance.bbox.bottom})
        *field = in.S32();
    instance.visible = in.Flag();
    instance.solid = in.Flag();
    instance.persistent = in.Flag();
    for (int32_t& counter : instance.alarm)
        counter = in.S32();
    instance.markedForDestruction = in.Flag();
    // Flags read without their queues: the next room passes walk.
    if (instance.markedForDestruction || instance.deactivated)
        InstanceQueue_RequestWalk();
    instance.pathIndex = in.S32();
    for (float* field : {&instance.pathPosition, &instance.pathPositionPrevious, &instance.pathSpeed,
                         &instance.pathScale, &instance.pathOrientation})
        *field = in.F32();
    instance.pathEndAction = in.S32();
    instance.pathOriginX = in.F32();
    instance.pathOriginY = in.F32();
    instance.timelineIndex = in.S32();
    for (float* field : {&instance.timelinePositionPrevious, &instance.timelinePosition, &instance.timelineSpeed})
        *field = in.F32();
    instance.timelineRunning = in.Flag();
    instance.timelineLoop = in.Flag();
    instance.outsideRoomEventSent = in.Flag();
    if (!in.ok)
        return fail();

    // The instance must have or lack a variable list just as it did when saved, or the slot count
    // is looked for in the wrong place.
    if (instance.m_variables && !instance.m_variables->Load(reader))
        return fail();

    const uint32_t slotCount = instance.SlotCount();
    if (slotCount == 0)
        return true;
    // Every value takes at least its 4-byte kind word.
    const int32_t count = in.Count(4);
    if (!in.ok)
        return fail();
    // A different count only warns. With 10 slots here, a record of 12 goes on to raise the count
    // to 12, while a record of 8 leaves slots 8 and 9 as they were.
    if (static_cast<uint32_t>(count) != slotCount)
        DebugConsole.Output("%s", kInstanceVariableMismatchWarning);
    // Slots past the game's own count hold variables a script made by name: they are read back
    // into slots of their own, which the script reaches by those names again.
    instance.RaiseMapSlotCount(static_cast<uint32_t>(count));
    // The loop below indexes up to the record's count, so a raise that fell short ends the load.
    if (instance.SlotCount() < static_cast<uint32_t>(count))
        return fail();

    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* cell = instance.PeekSlot(i);
        // The shortcut consumes just the kind word, so it is limited to initial kinds with nothing
        // after it; for a real, the number would be left behind and read as the next slot's kind.
        if (!cell && !KindHasContent(instance.m_initialKind)) {
            // An untouched slot saved as untouched stays uncreated.
            const int64_t at = reader.ReadPlace();
            int32_t kindWord = 0;
            if (reader.GetS32(kindWord) && static_cast<uint32_t>(kindWord) == instance.m_initialKind)
                continue;
            // The kind word was only looked at, and ScriptValue_ReadFromBuffer needs the value
            // from its start.
            reader.ReturnTo(at);
        }
        if (!cell)
            cell = instance.GetSlot(i);
        if (!ScriptValue_ReadFromBuffer(*cell, reader))
            return fail();
    }
    return true;
}
