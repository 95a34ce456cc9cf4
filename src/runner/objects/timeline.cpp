/*
 * Keeps the moments as two parallel vectors, entry words and steps, beside a slot vector that owns
 * the events. A search over m_steps gives a moment index, and the entry word at that index leads
 * through EventOfEntry to an event or names a script. Edits drop a moment's event through
 * ReleaseEntry, so the handles of the other moments stay valid. The searches count on ascending
 * steps: AddMomentScript keeps that order, while Load takes the order of the record.
 */
#include "runner/objects/timeline.h"

#include <algorithm>

#include "core/error_report.h"
#include "runner/objects/game_object.h"

CTimeLine::CTimeLine() : self(this) {}

CTimeLine::~CTimeLine() { Clear(); }

// The handle is the slot count after the push, so the first event gets entry 2 and the second
// entry 4. Entry 0 is never given out and can mean empty.
uint32_t CTimeLine::AdoptEvent(CEvent* event)
{
    m_events.push_back(event);
    return static_cast<uint32_t>(m_events.size()) * 2u;
}

CEvent* CTimeLine::EventOfEntry(uint32_t entry) const
{
    if (entry == 0 || IsScriptEntry(entry))
        return nullptr;
    const uint32_t handle = entry / 2u;
    return handle <= m_events.size() ? m_events[handle - 1] : nullptr;
}

// Deletes the event an entry names; a script entry owns nothing.
void CTimeLine::ReleaseEntry(uint32_t entry)
{
    CEvent* event = EventOfEntry(entry);
    if (event == nullptr)
        return;
    const uint32_t handle = entry / 2u;
    delete event;
    // The slot is nulled rather than erased: erasing would shift the later events away from their
    // handles, and a pointer left here would be deleted again by Clear.
    m_events[handle - 1] = nullptr;
}

void CTimeLine::Clear()
{
    for (CEvent* event : m_events)
        delete event;
    m_events.clear();
    m_entries.clear();
    m_steps.clear();
}

bool CTimeLine::Load(const ByteSpan& container, size_t recordOffset)
{
    Clear();
    uint32_t count;
    // Checking the whole pair array here bounds the reserves below and lets the loop ignore the
    // results of its two reads.
    if (!container.ReadU32(recordOffset + 4, count) || !container.Contains(recordOffset + 8, size_t(count) * 8))
        return false;
    m_entries.reserve(count);
    m_steps.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t pair = recordOffset + 8 + size_t(i) * 8;
        int32_t step = 0;
        uint32_t actionList = 0;
        container.ReadI32(pair, step);
        container.ReadU32(pair + 4, actionList);
        CEvent* event = new CEvent();
        // The event is not in m_events yet, so it is deleted by hand; Clear then deletes the ones
        // adopted from earlier pairs.
        if (actionList == 0 || !event->Load(container, actionList)) {
            delete event;
            Clear();
            return false;
        }
        m_steps.push_back(step);
        m_entries.push_back(AdoptEvent(event));
    }
    return true;
}

bool CTimeLine::CompileMoments()
{
    ErrorState_Get().context.eventType = kErrorEventTimelineMoment;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        ErrorState_Get().context.eventNumber = m_steps[i];
        CEvent* event = EventOfEntry(m_entries[i]);
        // Script entries have no event here and are passed over.
        if (event != nullptr && !event->Compile())
            return false;
    }
    return true;
}

uint32_t CTimeLine::GetMomentEntry(int32_t i) const
{
    return i >= 0 && i < GetMomentCount() ? m_entries[i] : 0;
}

int32_t CTimeLine::GetMomentTime(int32_t i) const
{
    return i >= 0 && i < GetMomentCount() ? m_steps[i] : 0;
}

CEvent* CTimeLine::GetMomentEvent(int32_t i) const { return EventOfEntry(GetMomentEntry(i)); }

int32_t CTimeLine::FindMoment(int32_t step) const
{
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i] == step)
            return static_cast<int32_t>(i);
    return -1;
}

// With steps 0, 10 and 20, x = 10 gives 1, 10.5 gives 2 and 25 gives 3, the count. That makes the
// result usable as either end of a half-open range of moments.
int32_t CTimeLine::FirstAtOrAfter(double x) const
{
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i] >= x)
            return static_cast<int32_t>(i);
    return GetMomentCount();
}

// With steps 0, 10 and 20, x = 10 gives 1, 9.5 gives 0 and -1 gives -1, at which a downward loop
// ends at once.
int32_t CTimeLine::LastAtOrBefore(double x) const
{
    for (size_t i = m_steps.size(); i > 0; --i)
        if (m_steps[i - 1] <= x)
            return static_cast<int32_t>(i - 1);
    return -1;
}

void CTimeLine::AddMomentScript(int32_t step, int32_t script)
{
    const auto at = std::lower_bound(m_steps.begin(), m_steps.end(), step);
    if (at != m_steps.end() && *at == step)
        return;
    // The position is taken as an index before the insert, which may invalidate the iterator; the
    // same index then keeps m_entries parallel to m_steps.
    const auto position = at - m_steps.begin();
    m_steps.insert(at, step);
    m_entries.insert(m_entries.begin() + position, ScriptEntry(script));
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script)
{
    const int32_t i = FindMoment(step);
    if (i < 0)
        return;
    ReleaseEntry(m_entries[i]);
    m_entries[i] = ScriptEntry(script);
}

void CTimeLine::ClearMoment(int32_t step)
{
    const int32_t i = FindMoment(step);
    if (i < 0)
        return;
    ReleaseEntry(m_entries[i]);
    m_entries.erase(m_entries.begin() + i);
    m_steps.erase(m_steps.begin() + i);
}
