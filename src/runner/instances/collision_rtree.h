#pragma once
// An R-tree over inclusive integer rectangles holding instances: at most 6 branches per node and at
// least 2, the quadratic split, and nodes carved from blocks of 1024 that are reused through a free
// list (inserting and removing allocate only when every node of every block is in use). Rectangles
// must have min <= max on both axes.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/instance_box.h"

class CInstance;

// Whether the segment between two whole-number points crosses an inclusive rectangle, in single
// precision: the segment runs from its left end; it is clipped to the rectangle's columns and
// crosses unless both clipped ends lie above the rectangle or both below it.
class SegmentProbe {
public:
    SegmentProbe(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool Crosses(const InstanceBox& rect) const;

private:
    float m_sx, m_sy, m_w, m_h, m_endX, m_endY, m_lowY, m_highY;
};

class RTree {
public:
    // Called for each instance found; answering false ends the search.
    using Visit = bool (*)(CInstance* instance, void* context);

    RTree();
    ~RTree();
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const InstanceBox& box, CInstance* instance);
    // Removes the entry of the instance found under the box, else under the whole tree; false when
    // the instance is not in the tree.
    bool Remove(const InstanceBox& box, CInstance* instance);
    // Visits the entries whose rectangle overlaps the box (touching counts); answers how many.
    int32_t Search(const InstanceBox& box, Visit visit, void* context) const;
    // Visits the entries whose rectangle the segment between two whole-number points crosses
    // (single-precision arithmetic); answers how many.
    int32_t SearchSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit visit, void* context) const;
    // 0 while the root is a leaf.
    int32_t RootLevel() const;

    static constexpr int kMaxBranches = 6;
    static constexpr int kMinBranches = 2;

private:
    struct Node;
    struct Branch {
        InstanceBox rect;
        Node* child;
        CInstance* data;
    };
    struct Node {
        int32_t count;
        int32_t level;
        Branch branches[kMaxBranches];
    };

    Node* NewNode(int32_t level);
    void FreeNode(Node* node);
    void InsertAtLevel(const Branch& branch, int32_t level);
    bool InsertInto(const Branch& branch, Node* node, Node** split, int32_t level);
    bool AddBranch(const Branch& branch, Node* node, Node** split);
    void Split(Node* node, const Branch& extra, Node** split);
    bool RemoveFrom(const InstanceBox& box, CInstance* instance, Node* node, std::vector<Node*>& orphans);
    bool RemoveUnder(const InstanceBox& box, CInstance* instance);
    template <typename Overlaps>
    bool Walk(const Node* node, const Overlaps& overlaps, Visit visit, void* context, int32_t& found) const;

    std::vector<std::unique_ptr<Node[]>> m_blocks;
    size_t m_usedInLastBlock = 0;
    Node* m_free = nullptr;
    Node* m_root = nullptr;
    // Scratch of removals: the nodes taken out whose branches go back in (kept to allocate once).
    std::vector<Node*> m_orphans;
};
