/*
 * Holds the timelines in a vector of slots inside ObjectsState, where the position is the timeline
 * index. Loading fills the slots from the chunk, TimeLine_Prepare then compiles their moments, and
 * look-ups treat an empty slot like a missing one. Slots own their timeline and name through raw
 * pointers, so EmptySlot has to run before a slot is dropped. Deleting empties a slot without
 * closing the gap, which keeps the other indices valid.
 */
#include "runner/objects/timeline_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/error_report.h"
#include "core/memory_manager.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/record_words.h"
#include "runner/objects/objects_state.h"
#include "script/runtime_strings.h"

namespace {

std::vector<TimeLineSlot>& Timelines() { return ObjectsState_Get().timelines; }

void EmptySlot(TimeLineSlot& slot)
{
    delete slot.timeline;
    MemFree(slot.name);
    // Without this reset the slot would still look occupied, and its timeline would be deleted
    // again when the table is resized.
    slot = TimeLineSlot{};
}

// Sets the table to `count` slots; slots beyond it are emptied first.
void Resize(size_t count)
{
    // Slots have no destructor that frees what they own, so shrinking the vector alone would leak.
    // When the table grows, this loop does not run and the new slots start empty.
    for (size_t i = count; i < Timelines().size(); ++i)
        EmptySlot(Timelines()[i]);
    Timelines().resize(count);
}

bool InRange(int32_t index) { return index >= 0 && size_t(index) < Timelines().size(); }

}  // namespace

void TimeLine_Init() { TimeLine_FreeAll(); }

bool TimeLine_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    ContainerList records;
    // The list is checked before the table is touched, so a damaged list leaves the earlier
    // timelines in place.
    if (!Chunk_PayloadList(gameData, payloadOffset, payloadSize, records)) {
        Chunk_ReportDamage("TMLN", "the timeline list is longer than its chunk");
        return false;
    }
    // Going through zero empties every old slot; resizing straight to the new count would keep the
    // old ones below it, and the loop would overwrite their pointers.
    Resize(0);
    Resize(records.count);
    for (uint32_t i = 0; i < records.count; ++i) {
        TimeLineSlot& slot = Timelines()[i];
        const uint32_t recordOffset = ContainerList_Entry(gameData, records, i);
        // A zero offset still uses up its index: with offsets A, 0, B the timelines are 0 and 2
        // and the count is 3.
        if (recordOffset == 0)
            continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        CTimeLine* timeline = new CTimeLine();
        if (!gameData.ReadU32(recordOffset, nameOffset) || !Container_TextAt(gameData, nameOffset, name) ||
            !timeline->Load(gameData, recordOffset)) {
            char what[96];
            std::snprintf(what, sizeof what, "the record of timeline %u leaves the container", i);
            Chunk_ReportDamage("TMLN", what);
            // The slot takes the timeline only after every read has succeeded, so here the local
            // pointer is the sole owner and the slot stays empty.
            delete timeline;
            return false;
        }
        slot.timeline = timeline;
        slot.name = String_Duplicate(name);
    }
    return true;
}

bool TimeLine_Prepare()
{
    for (size_t i = 0; i < Timelines().size(); ++i) {
        if (Timelines()[i].timeline == nullptr)
            continue;
        // CompileMoments adds the event type and the step, so an error names both timeline and
        // moment.
        ErrorState_Get().context.objectIndex = static_cast<int32_t>(i);
        if (!Timelines()[i].timeline->CompileMoments())
            return false;
    }
    return true;
}

// Counts empty slots too, so it is the upper bound for a walk by index, not the number of
// timelines.
int32_t TimeLine_Count() { return static_cast<int32_t>(Timelines().size()); }

bool TimeLine_Exists(int32_t index) { return TimeLine_Get(index) != nullptr; }

CTimeLine* TimeLine_Get(int32_t index) { return InRange(index) ? Timelines()[index].timeline : nullptr; }

const char* TimeLine_GetName(int32_t index)
{
    if (!InRange(index) || Timelines()[index].timeline == nullptr || Timelines()[index].name == nullptr)
        return "<undefined>";
    return Timelines()[index].name;
}

int32_t TimeLine_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < Timelines().size(); ++i) {
        const TimeLineSlot& slot = Timelines()[i];
        if (slot.timeline != nullptr && slot.name != nullptr && std::strcmp(slot.name, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The new index is the count before the push: with four slots it is 4, named "__newtimeline4".
// Empty slots are not reused, so an index left over from a deleted timeline does not come to name
// this one.
int32_t TimeLine_Add()
{
    const int32_t index = TimeLine_Count();
    char name[32];
    std::snprintf(name, sizeof name, "__newtimeline%d", index);
    Timelines().push_back(TimeLineSlot{new CTimeLine(), String_Duplicate(name)});
    return index;
}

bool TimeLine_Delete(int32_t index)
{
    if (!TimeLine_Exists(index))
        return false;
    EmptySlot(Timelines()[index]);
    return true;
}

void TimeLine_FreeAll()
{
    Resize(0);
    // Resizing to zero keeps the vector's capacity; this asks for that memory back as well.
    Timelines().shrink_to_fit();
}

void TimeLine_Release() { TimeLine_FreeAll(); }

void TimeLine_ConnectChunkLoader() { Runner_SetChunkTable("TMLN", {TimeLine_Load, TimeLine_Init, nullptr}); }
