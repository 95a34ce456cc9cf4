/*
 * Keeps instances in a height-balanced tree of bounding rectangles, so that a box or segment query
 * opens just the branches it meets. Insertion goes down by least enlargement and splits full nodes
 * on the way back up; removal takes out one leaf entry, dissolves nodes left too small and files
 * their branches again at the same level. Leaves are level 0 and use a branch's data, higher nodes
 * use its child. Both searches share one recursive walk and differ in the rectangle test alone.
 */
#include "runner/instances/collision_rtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr size_t kNodesPerBlock = 1024;

float Area(const InstanceBox& r)
{
    // The differences are taken in 64 bits because the span of two int32 edges can overflow. No
    // one is added for the inclusive edge, so a rectangle one unit wide or high has area 0; that
    // is enough for comparing candidates.
    return static_cast<float>(int64_t{r.right} - r.left) * static_cast<float>(int64_t{r.bottom} - r.top);
}

InstanceBox Combine(const InstanceBox& a, const InstanceBox& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const InstanceBox& a, const InstanceBox& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

RTree::RTree()
{
    m_root = NewNode(0);
    // A removal dissolves at most one node per level, and with two branches a node at least the
    // tree never grows past 32 levels: sized once, the scratch never grows inside a frame (a rare
    // cascade would otherwise allocate long after the tree had settled).
    m_orphans.reserve(32);
}

RTree::~RTree() = default;

RTree::Node* RTree::NewNode(int32_t level)
{
    // Freed nodes are used first. A reused node keeps its old branches, so entries at or past
    // count are stale and must not be read.
    Node* node = m_free;
    if (node) {
        m_free = node->branches[0].child;
    } else {
        if (m_blocks.empty() || m_usedInLastBlock == kNodesPerBlock) {
            m_blocks.push_back(std::make_unique<Node[]>(kNodesPerBlock));
            m_usedInLastBlock = 0;
        }
        node = &m_blocks.back()[m_usedInLastBlock++];
    }
    node->count = 0;
    node->level = level;
    return node;
}

void RTree::FreeNode(Node* node)
{
    node->count = 0;
    // The free list is threaded through the first branch, which destroys it: callers copy whatever
    // they still need before freeing.
    node->branches[0].child = m_free;
    m_free = node;
}

namespace {

template <typename NodeT>
InstanceBox Cover(const NodeT* node)
{
    // The node must hold at least one branch; an empty one would yield a stale rectangle.
    InstanceBox cover = node->branches[0].rect;
    for (int32_t i = 1; i < node->count; ++i)
        cover = Combine(cover, node->branches[i].rect);
    return cover;
}

}  // namespace

// True means the node was full and was split: the node keeps one group and *split receives a new
// sibling of the same level, which the caller has to link into the parent.
bool RTree::AddBranch(const Branch& branch, Node* node, Node** split)
{
    if (node->count < kMaxBranches) {
        node->branches[node->count++] = branch;
        return false;
    }
    Split(node, branch, split);
    return true;
}

// Goes down to the requested level, which is 0 for an instance and higher for a subtree put back
// after a removal, so all leaves stay at the same depth.
bool RTree::InsertInto(const Branch& branch, Node* node, Node** split, int32_t level)
{
    if (node->level == level)
        return AddBranch(branch, node, split);
    // The branch needing the least enlargement; ties go to the smaller one.
    int32_t best = 0;
    float bestGrowth = 0.0f;
    float bestArea = 0.0f;
    for (int32_t i = 0; i < node->count; ++i) {
        const float area = Area(node->branches[i].rect);
        const float growth = Area(Combine(branch.rect, node->branches[i].rect)) - area;
        // Growth 0 means the rectangle already contains the new one. With growths 0 and 0 and
        // areas 400 and 100, the second branch is chosen.
        if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
            best = i;
            bestGrowth = growth;
            bestArea = area;
        }
    }
    Branch& chosen = node->branches[best];
    Node* childSplit = nullptr;
    if (!InsertInto(branch, chosen.child, &childSplit, level)) {
        chosen.rect = Combine(branch.rect, chosen.rect);
        return false;
    }
    // After a split the child has lost branches to its sibling, so its rectangle is computed
    // afresh and may shrink; merely combining would leave it too large. The sibling then needs a
    // place here, which can split this node in turn.
    chosen.rect = Cover(chosen.child);
    return AddBranch(Branch{Cover(childSplit), childSplit, nullptr}, node, split);
}

void RTree::InsertAtLevel(const Branch& branch, int32_t level)
{
    Node* split = nullptr;
    if (!InsertInto(branch, m_root, &split, level))
        return;
    // The root itself was split, so a new root takes both halves. The tree gains height here
    // alone, at the top, which keeps the leaves level.
    Node* root = NewNode(m_root->level + 1);
    root->branches[0] = Branch{Cover(m_root), m_root, nullptr};
    root->branches[1] = Branch{Cover(split), split, nullptr};
    root->count = 2;
    m_root = root;
}

void RTree::Insert(const InstanceBox& box, CInstance* instance) { InsertAtLevel(Branch{box, nullptr, instance}, 0); }

void RTree::Split(Node* node, const Branch& extra, Node** split)
{
    constexpr int kTotal = kMaxBranches + 1;
    // With 7 entries and a minimum of 2, a group may take at most 5, so the other always reaches
    // its minimum.
    constexpr int kGroupLimit = kTotal - kMinBranches;
    Branch all[kTotal];
    std::copy(node->branches, node->branches + kMaxBranches, all);
    all[kMaxBranches] = extra;
    float areas[kTotal];
    for (int i = 0; i < kTotal; ++i)
        areas[i] = Area(all[i].rect);

    // Seeds: the pair wasting the most area together; the first such pair in order.
    int seed0 = 0;
    int seed1 = 1;
    float worst = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < kTotal - 1; ++i) {
        for (int j = i + 1; j < kTotal; ++j) {
            // Two 10 by 10 squares at (0,0) and (20,20) have a cover of 900 and areas of 100 each,
            // so keeping them together wastes 700. Overlapping rectangles can give a negative
            // waste, hence the start at minus infinity.
            const float waste = Area(Combine(all[i].rect, all[j].rect)) - areas[i] - areas[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }
    }
    int group[kTotal];
    std::fill(group, group + kTotal, -1);
    int counts[2] = {0, 0};
    InstanceBox covers[2];
    auto classify = [&](int i, int g) {
        covers[g] = counts[g] == 0 ? all[i].rect : Combine(covers[g], all[i].rect);
        group[i] = g;
        ++counts[g];
    };
    classify(seed0, 0);
    classify(seed1, 1);

    // Each round places the entry that cares most which group it joins, meaning the largest
    // difference between the two growths, and then measures again because that group's cover has
    // changed. Equal growths prefer group 0; between equally decided entries, one bound for the
    // smaller group wins.
    while (counts[0] + counts[1] < kTotal && counts[0] < kGroupLimit && counts[1] < kGroupLimit) {
        float biggest = -1.0f;
        int chosen = -1;
        int chosenGroup = 0;
        const float area0 = Area(covers[0]);
        const float area1 = Area(covers[1]);
        for (int i = 0; i < kTotal; ++i) {
            if (group[i] >= 0)
                continue;
            const float growth0 = Area(Combine(all[i].rect, covers[0])) - area0;
            const float growth1 = Area(Combine(all[i].rect, covers[1])) - area1;
            const float difference = growth1 - growth0;
            const int preferred = difference >= 0.0f ? 0 : 1;
            const float size = std::fabs(difference);
            if (size > biggest || (size == biggest && counts[preferred] < counts[chosenGroup])) {
                biggest = size;
                chosen = i;
                chosenGroup = preferred;
            }
        }
        classify(chosen, chosenGroup);
    }
    // One group is full at 5, so whatever remains goes to the other regardless of growth.
    if (counts[0] + counts[1] < kTotal) {
        const int rest = counts[0] >= kGroupLimit ? 1 : 0;
        for (int i = 0; i < kTotal; ++i) {
            if (group[i] < 0)
                classify(i, rest);
        }
    }

    Node* other = NewNode(node->level);
    // The node's own array can be overwritten at once, since its six branches were copied into all
    // beforehand.
    node->count = 0;
    for (int i = 0; i < kTotal; ++i) {
        Node* target = group[i] == 0 ? node : other;
        target->branches[target->count++] = all[i];
    }
    *split = other;
}

bool RTree::RemoveFrom(const InstanceBox& box, CInstance* instance, Node* node, std::vector<Node*>& orphans)
{
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (node->branches[i].data == instance) {
                // The last entry fills the gap, so the order of branches is not kept across
                // removals.
                node->branches[i] = node->branches[--node->count];
                return true;
            }
        }
        return false;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        Branch& branch = node->branches[i];
        // Rectangles of siblings may overlap, so a failed descent moves on to the next branch
        // instead of ending the search.
        if (!Overlap(box, branch.rect) || !RemoveFrom(box, instance, branch.child, orphans))
            continue;
        if (branch.child->count >= kMinBranches) {
            branch.rect = Cover(branch.child);
        } else {
            // The dissolved node is kept aside with its remaining branch, and its slot is filled
            // by the last one. Returning right after means the loop never continues over the
            // changed array.
            orphans.push_back(branch.child);
            node->branches[i] = node->branches[--node->count];
        }
        return true;
    }
    return false;
}

bool RTree::RemoveUnder(const InstanceBox& box, CInstance* instance)
{
    m_orphans.clear();
    if (!RemoveFrom(box, instance, m_root, m_orphans))
        return false;
    // The branches of dissolved nodes go back in at their own levels.
    for (Node* orphan : m_orphans) {
        for (int32_t i = 0; i < orphan->count; ++i)
            InsertAtLevel(orphan->branches[i], orphan->level);
        // Freed only after its branches are back in: a split during those insertions takes nodes
        // from the free list and could otherwise overwrite the branch being inserted.
        FreeNode(orphan);
    }
    m_orphans.clear();
    // A root with a single child adds a level without narrowing a search, so the child replaces
    // it. The child pointer is read first because FreeNode overwrites it.
    if (m_root->count == 1 && m_root->level > 0) {
        Node* child = m_root->branches[0].child;
        FreeNode(m_root);
        m_root = child;
    }
    return true;
}

bool RTree::Remove(const InstanceBox& box, CInstance* instance)
{
    if (RemoveUnder(box, instance))
        return true;
    // The box is only a hint to where the entry lies. The second try uses the cover of the whole
    // tree, which every branch overlaps, so it can visit every node. The count check keeps Cover
    // away from an empty root.
    return m_root->count > 0 && RemoveUnder(Cover(m_root), instance);
}

// Goes depth first and answers false once a visitor has stopped it, which ends every outer level
// too. The entry that stopped the search is counted in found. Visitors must not insert or remove,
// as the loop is reading the nodes' arrays.
template <typename Overlaps>
bool RTree::Walk(const Node* node, const Overlaps& overlaps, Visit visit, void* context, int32_t& found) const
{
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch& branch = node->branches[i];
        if (!overlaps(branch.rect))
            continue;
        if (node->level > 0) {
            if (!Walk(branch.child, overlaps, visit, context, found))
                return false;
            continue;
        }
        ++found;
        if (!visit(branch.data, context))
            return false;
    }
    return true;
}

int32_t RTree::Search(const InstanceBox& box, Visit visit, void* context) const
{
    int32_t found = 0;
    Walk(m_root, [&box](const InstanceBox& rect) { return Overlap(box, rect); }, visit, context, found);
    return found;
}

SegmentProbe::SegmentProbe(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // From (10,0) to (0,5) the ends are exchanged: the start is (0,5), the width 10 and the height
    // -5. The width is thus never negative, while the height keeps its sign.
    const bool fromFirst = x1 < x2;
    m_sx = static_cast<float>(fromFirst ? x1 : x2);
    m_sy = static_cast<float>(fromFirst ? y1 : y2);
    m_w = std::fabs(static_cast<float>(x2) - static_cast<float>(x1));
    m_h = static_cast<float>(fromFirst ? y2 : y1) - m_sy;
    m_endX = m_sx + m_w;
    m_endY = m_sy + m_h;
    m_lowY = std::min(m_sy, m_endY);
    m_highY = std::max(m_sy, m_endY);
}

bool SegmentProbe::Crosses(const InstanceBox& rect) const
{
    const float minX = static_cast<float>(rect.left);
    const float minY = static_cast<float>(rect.top);
    const float maxX = static_cast<float>(rect.right);
    const float maxY = static_cast<float>(rect.bottom);
    // An inclusive edge covers its whole unit, so the right and bottom sides reach to one past the
    // stored value.
    if (m_sx >= maxX + 1.0f || minX > m_endX || maxY + 1.0f <= m_lowY || minY > m_highY)
        return false;
    // The segment clipped to the rectangle's columns (a vertical segment never reaches the
    // divisions: it is either inside the columns or rejected above).
    const float ya = m_sx >= minX ? m_sy : m_sy + (minX - m_sx) * m_h / m_w;
    float yb = m_endY;
    // For the segment (0,0) to (10,10) and the rectangle with columns 4 to 6 and rows 0 to 2, ya
    // is 4 and yb is 4 + 2 * 6 / 6 = 6. Both are at least 3, so the segment passes below and does
    // not cross.
    if (m_endX > maxX) {
        const float fromX = std::max(m_sx, minX);
        yb = ya + (maxX - fromX) * (m_endY - ya) / (m_endX - fromX);
    }
    const bool bothAbove = ya < minY && yb < minY;
    const bool bothBelow = ya >= maxY + 1.0f && yb >= maxY + 1.0f;
    return !bothAbove && !bothBelow;
}

int32_t RTree::SearchSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit visit, void* context) const
{
    const SegmentProbe probe(x1, y1, x2, y2);
    int32_t found = 0;
    Walk(m_root, [&probe](const InstanceBox& rect) { return probe.Crosses(rect); }, visit, context, found);
    return found;
}

int32_t RTree::RootLevel() const { return m_root->level; }
