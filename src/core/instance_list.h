#pragma once
// A room's list of instances in ascending sort depth from first to last, linked through the
// instances' own next and previous fields.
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

private:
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
