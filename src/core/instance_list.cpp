/*
 * Keeps a list of instances linked through their own fields, with two structures beside it that
 * follow its changes. InsertByDepth finds its place through the depth tails, or by walking back
 * from the end once those no longer hold, while Append links at the end and gives the tails up
 * until an insertion finds the list empty. Each link and unlink raises the change count, by which
 * InOrder knows whether its array is stale and a running walk knows to leave that array. The
 * stamps given at linking let SortInListOrder order a few instances without a walk.
 */
#include "core/instance_list.h"

#include "core/core_process.h"
#include "platform/gs_assert.h"

#include <algorithm>
#include <cmath>

#include "core/instance.h"

CInstance* InstanceList::NextOf(const CInstance* instance) { return instance->next; }

CInstance* InstanceList::PreviousOf(const CInstance* instance) { return instance->previous; }

const std::vector<CInstance*>& InstanceList::InOrder()
{
    // The stored count starts at the largest 64-bit value, so the first call builds the array even
    // for a list that never changed.
    if (m_inOrderAt != m_changes) {
        GS_ASSERT(first == nullptr || reinterpret_cast<const char*>(&first->timelineRunning) + 1 <=
                                          reinterpret_cast<const char*>(first) + kHotLines * kLine,
                  "the fields every pass reads lie in the lines a walk asks for");
        m_inOrder.clear();
        for (CInstance* instance = first; instance != nullptr; instance = instance->next) m_inOrder.push_back(instance);
        m_inOrderAt = m_changes;
    }
    return m_inOrder;
}

void InstanceList::Changed(CInstance* linkedLast)
{
    // Compared before the count rises: a stale array must not gain an element, or it would pass
    // for current while still missing earlier changes.
    const bool inStep = m_inOrderAt == m_changes;
    ++m_changes;
    if (inStep && linkedLast != nullptr) {
        m_inOrder.push_back(linkedLast);
        m_inOrderAt = m_changes;
    }
}

void InstanceList::Stamp(CInstance* instance)
{
    instance->roomList = this;
    // The counter is shared by all lists and rises before use, so an instance linked again gets a
    // later stamp than every earlier link.
    instance->roomListStamp = ++CoreProcess_Get().linkStamp;
}

std::vector<InstanceList::DepthTail>::iterator InstanceList::FirstTailAbove(float depth)
{
    // With tails at 0, 10 and 20, depth 10 yields the tail of 20 and depth 5 that of 10; the tail
    // before the result is the one to link after.
    return std::upper_bound(m_tails.begin(), m_tails.end(), depth,
                            [](float value, const DepthTail& tail) { return value < tail.depth; });
}

void InstanceList::LinkAfter(CInstance* after, CInstance* instance)
{
    ++count;
    if (after) {
        instance->previous = after;
        instance->next = after->next;
        if (after->next)
            after->next->previous = instance;
        else
            last = instance;
        after->next = instance;
    } else {
        instance->previous = nullptr;
        instance->next = first;
        if (first)
            first->previous = instance;
        else
            last = instance;
        first = instance;
    }
    Stamp(instance);
    Changed(last == instance ? instance : nullptr);
}

void InstanceList::InsertByDepth(CInstance* instance)
{
    const float depth = instance->depth;
    if (count == 0) {
        m_tails.clear();
        m_walkOnly = false;
        m_order = Order::ByDepth;
    }
    if (std::isnan(depth)) {
        m_tails.clear();
        m_walkOnly = true;
    }
    if (m_walkOnly) {
        m_order = Order::Unknown;
        CInstance* after = last;
        // A comparison with NaN is false, so a NaN depth stops at once and is linked last.
        while (after && after->sortDepth > depth)
            after = after->previous;
        LinkAfter(after, instance);
    } else {
        auto above = FirstTailAbove(depth);
        CInstance* after = above == m_tails.begin() ? nullptr : std::prev(above)->last;
        LinkAfter(after, instance);
        if (above != m_tails.begin() && std::prev(above)->depth == depth)
            std::prev(above)->last = instance;
        else
            m_tails.insert(above, DepthTail{depth, instance});
    }
    // Kept apart from depth, which may change while the instance is linked; ForgetTail searches by
    // this value.
    instance->sortDepth = depth;
}

void InstanceList::Append(CInstance* instance)
{
    if (count == 0) m_order = Order::ByArrival;
    else if (m_order != Order::ByArrival) m_order = Order::Unknown;
    // Append leaves sortDepth as it was, so the tails can't describe the new element.
    m_tails.clear();
    m_walkOnly = true;
    instance->previous = last;
    instance->next = nullptr;
    (last ? last->next : first) = instance;
    last = instance;
    ++count;
    Stamp(instance);
    Changed(instance);
}

void InstanceList::SortInListOrder(std::vector<CInstance*>& instances) const
{
    if (m_order == Order::ByArrival) {
        std::sort(instances.begin(), instances.end(),
                  [](const CInstance* a, const CInstance* b) { return a->roomListStamp < b->roomListStamp; });
        return;
    }
    // Inserted by depth, each after the last of its depth: the list runs by sort depth, and equal
    // depths by arrival.
    std::sort(instances.begin(), instances.end(), [](const CInstance* a, const CInstance* b) {
        if (a->sortDepth != b->sortDepth) return a->sortDepth < b->sortDepth;
        return a->roomListStamp < b->roomListStamp;
    });
}

void InstanceList::ForgetTail(CInstance* instance)
{
    if (m_walkOnly)
        return;
    auto above = FirstTailAbove(instance->sortDepth);
    if (above == m_tails.begin())
        return;
    auto tail = std::prev(above);
    if (tail->last != instance || tail->depth != instance->sortDepth)
        return;
    // If A then B share depth 10, removing B makes A the tail; removing A as well erases the
    // entry.
    if (instance->previous && instance->previous->sortDepth == instance->sortDepth)
        tail->last = instance->previous;
    else
        m_tails.erase(tail);
}

void InstanceList::Remove(CInstance* instance)
{
    // An instance that is not linked here (never inserted, or removed before) keeps its stale
    // links; unlinking through them would cut this list, so it is left alone.
    const bool linkedHere = instance->previous ? instance->previous->next == instance : first == instance;
    if (!linkedHere)
        return;
    if (instance->roomList == this)
        instance->roomList = nullptr;
    ForgetTail(instance);
    if (instance->previous)
        instance->previous->next = instance->next;
    else
        first = instance->next;
    if (instance->next)
        instance->next->previous = instance->previous;
    else
        last = instance->previous;
    --count;
    Changed(nullptr);
}
