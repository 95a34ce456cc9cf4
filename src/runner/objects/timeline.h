#pragma once
// A timeline: moments in ascending step order, each with one handler. A moment's handler is a
// 32-bit entry word: 0 empty, an even word naming an event of the timeline by handle (the events
// live in the timeline's own slot table, so the word never holds an address), or a script index n
// stored as 2n + 1.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_span.h"

class CEvent;

class CTimeLine {
public:
    CTimeLine();
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Reads the TMLN record at `recordOffset`: word 1 the moment count, then {step, offset of the
    // moment's action list} pairs, taken in record order. False when the record leaves the
    // container; the timeline is then left empty.
    bool Load(const ByteSpan& container, size_t recordOffset);
    // Compiles every moment's event with the error context naming the moment; false on failure.
    bool CompileMoments();

    int32_t GetMomentCount() const { return static_cast<int32_t>(m_entries.size()); }
    // 0 out of range.
    uint32_t GetMomentEntry(int32_t i) const;
    int32_t GetMomentTime(int32_t i) const;
    // The event of moment i when its entry names one, else null.
    CEvent* GetMomentEvent(int32_t i) const;
    // The index of the moment at exactly that step, or -1.
    int32_t FindMoment(int32_t step) const;
    // 0 when empty; the count when x is beyond the last step; else the first moment at or after x.
    int32_t FirstAtOrAfter(double x) const;
    // -1 when empty or x is before the first step; else the last moment at or before x.
    int32_t LastAtOrBefore(double x) const;

    // A new moment running the script, placed to keep the steps ascending; nothing when a moment
    // with that step exists.
    void AddMomentScript(int32_t step, int32_t script);
    // The moment at exactly that step runs the script from now on (its event, if any, is
    // deleted); nothing without such a moment.
    void SetMomentScript(int32_t step, int32_t script);
    // Removes the moment at exactly that step (deleting its event); nothing without one.
    void ClearMoment(int32_t step);
    // Deletes every event and empties the moment list.
    void Clear();

    CTimeLine* self;   // points at the timeline itself

    static bool IsScriptEntry(uint32_t entry) { return (entry & 1u) != 0; }
    static int32_t ScriptOfEntry(uint32_t entry) { return static_cast<int32_t>(entry >> 1); }
    static uint32_t ScriptEntry(int32_t script) { return static_cast<uint32_t>(script) * 2u + 1u; }

private:
    uint32_t AdoptEvent(CEvent* event);
    void ReleaseEntry(uint32_t entry);
    CEvent* EventOfEntry(uint32_t entry) const;

    std::vector<uint32_t> m_entries;
    std::vector<int32_t> m_steps;
    std::vector<CEvent*> m_events;   // handle h (entry 2h) is slot h - 1; null once released
};
