#pragma once
// A room's list of instances in ascending sort depth from first to last, linked through the
// instances' own next and previous fields.
#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;

struct InstanceList {
    CInstance* first = nullptr;
    CInstance* last = nullptr;
    int32_t count = 0;

    // Links the instance after the last element whose sort depth is not above the instance's depth
    // (so equal depths keep insertion order, newest last), or first when there is none; the
    // instance's sort depth becomes its depth.
    void InsertByDepth(CInstance* instance);
    // Links the instance last, whatever its depth (the deactivated list keeps arrival order).
    void Append(CInstance* instance);
    // Unlinks the instance; its own links are left as they are.
    void Remove(CInstance* instance);

    // Whether the list's order follows from the instances alone: every element appended (arrival
    // order), or every element inserted by depth while the depth tails held (sort depth, then
    // arrival). A pass over a few of the list's instances then needs no walk of the list.
    bool OrderKnown() const { return count == 0 || m_order != Order::Unknown; }
    // Puts instances of this list into the order they have in it. OrderKnown must hold.
    void SortInListOrder(std::vector<CInstance*>& instances) const;

    // Asks for the lines of an instance that every pass may read: its record's first lines (the
    // .cpp checks that they hold them).
    struct HotLines {
        void operator()(const CInstance* instance) const
        {
            const char* const record = reinterpret_cast<const char*>(instance);
            for (size_t line = 0; line < kHotLines; ++line) __builtin_prefetch(record + kLine * line);
        }
    };

    // Calls visit(instance) for every element from first to last, as a walk along the links that
    // reads an element's next link after its visit (NextAfter) or before it (NextBefore) would.
    // While the visits leave the list alone, the elements are read from an array in list order,
    // fetch(instance) asking for the lines of those some steps ahead (a walk that reads a few
    // fields names their lines): a walk of a crowded room then waits for memory once every few
    // elements instead of at each. Once a visit links or unlinks an element, the walk goes on
    // along the links from where that walk would be.
    template <typename Visit, typename Fetch = HotLines>
    void WalkNextAfter(Visit&& visit, Fetch fetch = {});
    template <typename Visit, typename Fetch = HotLines>
    void WalkNextBefore(Visit&& visit, Fetch fetch = {});
    // The same from last to first, an element's previous link read before its visit.
    template <typename Visit, typename Fetch = HotLines>
    void WalkBackPreviousBefore(Visit&& visit, Fetch fetch = {});

private:
    // How many elements ahead of the visited one a walk asks for, from how many elements on (a
    // shorter list's records stay in the caches from one walk to the next), and how many lines of
    // each the default fetch asks for. The room walks' visits take a few nanoseconds each, so the
    // lines are asked for some hundreds of nanoseconds ahead: a memory access on a loaded machine
    // takes longer than sixteen such visits.
    static constexpr size_t kWalkAhead = 48;
    static constexpr size_t kPrefetchFrom = 2048;
    static constexpr size_t kHotLines = 8;
    static constexpr size_t kLine = 64;
    // The links of an element (the walks' templates see CInstance only declared).
    static CInstance* NextOf(const CInstance* instance);
    static CInstance* PreviousOf(const CInstance* instance);
    // The elements in list order, made again after the list changed.
    const std::vector<CInstance*>& InOrder();
    // Every link and unlink counts one change; the array holds the list as it stood at m_inOrderAt.
    uint64_t m_changes = 0;
    uint64_t m_inOrderAt = ~uint64_t{0};
    std::vector<CInstance*> m_inOrder;
    // A link at the end keeps the array in step.
    void Changed(CInstance* linkedLast);

    // The last element of each sort depth in the list, by ascending depth: an insertion finds its
    // place by a binary search here instead of walking a list of thousands of instances. It holds
    // only while every element came by InsertByDepth with a depth that is a number; after an
    // Append or a NaN depth the list is walked, until it is empty again.
    struct DepthTail {
        float depth;
        CInstance* last;
    };
    std::vector<DepthTail> m_tails;
    bool m_walkOnly = false;
    enum class Order : uint8_t { ByArrival, ByDepth, Unknown };
    Order m_order = Order::ByDepth;

    void LinkAfter(CInstance* after, CInstance* instance);
    // The instance is now linked here: the list and the moment are recorded in it.
    void Stamp(CInstance* instance);
    std::vector<DepthTail>::iterator FirstTailAbove(float depth);
    void ForgetTail(CInstance* instance);
};

template <typename Visit, typename Fetch>
void InstanceList::WalkNextAfter(Visit&& visit, Fetch fetch)
{
    const std::vector<CInstance*>& order = InOrder();
    const uint64_t changes = m_changes;
    const size_t size = order.size();
    const bool ahead = size >= kPrefetchFrom;
    for (size_t i = 0; i < size; ++i) {
        if (ahead && i + kWalkAhead < size) fetch(order[i + kWalkAhead]);
        CInstance* const instance = order[i];
        visit(instance);
        if (m_changes != changes) [[unlikely]] {
            for (CInstance* rest = NextOf(instance); rest != nullptr; rest = NextOf(rest)) visit(rest);
            return;
        }
    }
}

template <typename Visit, typename Fetch>
void InstanceList::WalkNextBefore(Visit&& visit, Fetch fetch)
{
    const std::vector<CInstance*>& order = InOrder();
    const uint64_t changes = m_changes;
    const size_t size = order.size();
    const bool ahead = size >= kPrefetchFrom;
    for (size_t i = 0; i < size; ++i) {
        if (ahead && i + kWalkAhead < size) fetch(order[i + kWalkAhead]);
        CInstance* const next = i + 1 < size ? order[i + 1] : nullptr;
        visit(order[i]);
        if (m_changes != changes) [[unlikely]] {
            for (CInstance *rest = next, *after = nullptr; rest != nullptr; rest = after) {
                after = NextOf(rest);
                visit(rest);
            }
            return;
        }
    }
}

template <typename Visit, typename Fetch>
void InstanceList::WalkBackPreviousBefore(Visit&& visit, Fetch fetch)
{
    const std::vector<CInstance*>& order = InOrder();
    const uint64_t changes = m_changes;
    const bool ahead = order.size() >= kPrefetchFrom;
    for (size_t i = order.size(); i-- > 0;) {
        if (ahead && i >= kWalkAhead) fetch(order[i - kWalkAhead]);
        CInstance* const previous = i > 0 ? order[i - 1] : nullptr;
        visit(order[i]);
        if (m_changes != changes) [[unlikely]] {
            for (CInstance *rest = previous, *before = nullptr; rest != nullptr; rest = before) {
                before = PreviousOf(rest);
                visit(rest);
            }
            return;
        }
    }
}
