/*
 * Writes an instance to a byte stream and reads it back. The record has no field names or tags, so
 * SaveToBuffer and LoadFromBuffer must handle the same items in the same order. Fixed fields come
 * first, then the named variables if the instance has a list, then the numbered slots. Slots that
 * were never created stay that way where possible, both when saving and when loading.
 */
#include "core/instance_save.h"

#include <bit>

#include "core/byte_stream.h"
#include "core/console.h"
#include "core/instance.h"
#include "core/instance_bbox.h"
#include "core/script_value_pool.h"
#include "core/slot_map.h"
#include "core/value_serialise.h"
#include "core/variable_list.h"

namespace {

// Stores the float's bit pattern, not a converted number, so fractions survive the integer stream
// exactly.
void WriteFloat(CByteStream& stream, float value) { stream.WriteInt32(std::bit_cast<int32_t>(value)); }
void WriteFlag(CByteStream& stream, bool value) { stream.WriteInt32(value ? 1 : 0); }
float ReadFloat(CByteStream& stream) { return std::bit_cast<float>(stream.ReadInt32()); }
bool ReadFlag(CByteStream& stream) { return stream.ReadInt32() != 0; }

int64_t Remaining(const CByteStream& stream) { return stream.GetSize() - stream.GetPosition(); }

// Kinds whose layout carries more than the kind word.
bool KindHasContent(uint32_t kindWord)
{
    // The mask leaves only the kind, so other bits in the word do not affect the comparison.
    const uint32_t kind = kindWord & ValueKind::Mask;
    return kind == ValueKind::Real || kind == ValueKind::String || kind == ValueKind::Array;
}

}  // namespace

void CInstance::SaveToBuffer(CByteStream& stream)
{
    // Comes before the writes because bbox is part of the record.
    Instance_FreshBox(*this);

    // A fixed field added or moved here needs the same change in LoadFromBuffer, and its size must
    // be counted in kInstanceRecordFixedBytes, which the loader checks before reading.
    stream.WriteInt32(id);
    WriteFlag(stream, deactivated);
    stream.WriteInt32(objectIndex);
    stream.WriteInt32(spriteIndex);
    for (float value : {imageIndex, imageSpeed, imageXScale, imageYScale, imageAngle, imageAlpha})
        WriteFloat(stream, value);
    stream.WriteInt32(static_cast<int32_t>(imageBlend));
    stream.WriteInt32(maskIndex);
    WriteFloat(stream, depth);
    WriteFlag(stream, preciseMask);
    for (float value : {x, y, xStart, yStart, xPrevious, yPrevious, direction, speed, friction, gravityDirection,
                        gravity, hspeed, vspeed})
        WriteFloat(stream, value);
    for (int32_t value : {bbox.left, bbox.right, bbox.top, bbox.bottom})
        stream.WriteInt32(value);
    WriteFlag(stream, visible);
    WriteFlag(stream, solid);
    WriteFlag(stream, persistent);
    for (int32_t counter : alarm)
        stream.WriteInt32(counter);
    WriteFlag(stream, markedForDestruction);
    stream.WriteInt32(pathIndex);
    for (float value : {pathPosition, pathPositionPrevious, pathSpeed, pathScale, pathOrientation})
        WriteFloat(stream, value);
    stream.WriteInt32(pathEndAction);
    WriteFloat(stream, pathOriginX);
    WriteFloat(stream, pathOriginY);
    stream.WriteInt32(timelineIndex);
    for (float value : {timelinePositionPrevious, timelinePosition, timelineSpeed})
        WriteFloat(stream, value);
    WriteFlag(stream, timelineRunning);
    WriteFlag(stream, timelineLoop);
    WriteFlag(stream, outsideRoomEventSent);

    // Nothing in the record says whether this section is present. The loading instance must have a
    // variable list exactly when the saved one had, or the items after it are read from the wrong
    // place.
    if (m_variables)
        m_variables->Save(stream);

    // With no slots not even the count is written, and the loader likewise returns before reading
    // one.
    const uint32_t count = SlotCount();
    if (count == 0)
        return;
    stream.WriteInt32(static_cast<int32_t>(count));
    // Untouched slots are written as the unset cell they would be, without creating them.
    ScriptValue untouched = ScriptValue::MakeUnset();
    // The cell takes the instance's initial kind, the same word the loader compares with to
    // recognise an untouched slot.
    untouched.kindWord = m_initialKind;
    for (uint32_t i = 0; i < count; ++i) {
        const ScriptValue* cell = PeekSlot(static_cast<int32_t>(i));
        ScriptValue_WriteToBuffer(cell ? *cell : untouched, stream);
    }
}

bool CInstance::LoadFromBuffer(CByteStream& stream, bool addToLists)
{
    const int64_t start = stream.GetPosition();
    // Failure puts the stream back at the start of the record, but fields already read into the
    // instance keep their new values.
    auto fail = [&] {
        stream.SetPosition(start);
        return false;
    };
    // One check covers all the fixed reads below, which therefore need none of their own.
    if (start < 0 || Remaining(stream) < kInstanceRecordFixedBytes)
        return fail();

    id = stream.ReadInt32();
    deactivated = ReadFlag(stream);
    // Uses the deactivated flag read just before, so a deactivated instance is not added to the
    // lists even when addToLists is true.
    SetObjectIndex(stream.ReadInt32(), addToLists && !deactivated);
    spriteIndex = stream.ReadInt32();
    for (float* field : {&imageIndex, &imageSpeed, &imageXScale, &imageYScale, &imageAngle, &imageAlpha})
        *field = ReadFloat(stream);
    imageBlend = static_cast<uint32_t>(stream.ReadInt32());
    maskIndex = stream.ReadInt32();
    depth = ReadFloat(stream);
    preciseMask = ReadFlag(stream);
    // Assigned directly rather than through the motion setters, which would recompute speed and
    // direction from the components, or the reverse, and replace saved values.
    for (float* field : {&x, &y, &xStart, &yStart, &xPrevious, &yPrevious, &direction, &speed, &friction,
                         &gravityDirection, &gravity, &hspeed, &vspeed})
        *field = ReadFloat(stream);
    for (int32_t* field : {&bbox.left, &bbox.right, &bbox.top, &bbox.bottom})
        *field = stream.ReadInt32();
    visible = ReadFlag(stream);
    solid = ReadFlag(stream);
    persistent = ReadFlag(stream);
    for (int32_t& counter : alarm)
        counter = stream.ReadInt32();
    markedForDestruction = ReadFlag(stream);
    pathIndex = stream.ReadInt32();
    for (float* field : {&pathPosition, &pathPositionPrevious, &pathSpeed, &pathScale, &pathOrientation})
        *field = ReadFloat(stream);
    pathEndAction = stream.ReadInt32();
    pathOriginX = ReadFloat(stream);
    pathOriginY = ReadFloat(stream);
    timelineIndex = stream.ReadInt32();
    for (float* field : {&timelinePositionPrevious, &timelinePosition, &timelineSpeed})
        *field = ReadFloat(stream);
    timelineRunning = ReadFlag(stream);
    timelineLoop = ReadFlag(stream);
    outsideRoomEventSent = ReadFlag(stream);

    if (m_variables && !m_variables->Load(stream))
        return fail();

    const uint32_t slotCount = SlotCount();
    if (slotCount == 0)
        return true;
    if (Remaining(stream) < 4)
        return fail();
    // The count is checked against the bytes left before the loop relies on it: with 40 bytes
    // left, at most 10 values are possible.
    const int32_t count = stream.ReadInt32();
    // Every value takes at least its 4-byte kind word.
    if (count < 0 || count > Remaining(stream) / 4)
        return fail();
    // A mismatch only warns. With 5 slots and 3 saved values, slots 3 and 4 are left as they are;
    // with 3 slots and 5 values, values 3 and 4 go to the slot map.
    if (static_cast<uint32_t>(count) != slotCount)
        DebugConsole.Output("%s", kInstanceVariableMismatchWarning);

    for (int32_t i = 0; i < count; ++i) {
        const bool inside = static_cast<uint32_t>(i) < slotCount;
        ScriptValue* cell = inside ? PeekSlot(i) : nullptr;
        // The shortcut holds only for kinds that are a bare kind word. For a kind with content,
        // skipping after the word would leave that content to be read as the next value.
        if (!cell && inside && !KindHasContent(m_initialKind) && Remaining(stream) >= 4) {
            // An untouched slot saved as untouched stays uncreated.
            const int64_t at = stream.GetPosition();
            if (static_cast<uint32_t>(stream.ReadInt32()) == m_initialKind)
                continue;
            // Rewinds over the peeked kind word, since ScriptValue_ReadFromBuffer below reads the
            // value from its start.
            stream.SetPosition(at);
        }
        if (!cell && inside)
            cell = GetSlot(i);
        if (!cell) {
            // Values past the game's own count go into the slot map like any other; the game
            // never reads them.
            GetSlot(0);
            SlotMap* map = GetSlotMap();
            // An index already in the map has its cell overwritten, so a new cell is taken from
            // the pool only for an index not found.
            const int32_t at = map->Find(i);
            if (at >= 0) {
                cell = map->ValueAt(at);
            } else {
                cell = g_ScriptValuePool.Take(m_initialKind);
                map->Insert(i, cell);
            }
        }
        if (!ScriptValue_ReadFromBuffer(*cell, stream))
            return fail();
    }
    return true;
}
