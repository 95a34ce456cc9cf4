#include "core/instance_id_map.h"

#include "core/instance.h"

namespace {

int32_t HashMode(int32_t mode)
{
    return mode == InstanceDispose::None ? HashDispose::None : HashDispose::Delete;
}

// The map's buckets come from the memory manager, which is usable before main (its state is made
// on first use and never destroyed). The map itself is never destroyed either: rooms still held
// when the process ends are torn down by static destructors that look their instances up here.
InstanceHash& MakeInstanceIdMap()
{
    static InstanceHash* map = new InstanceHash;
    return *map;
}

}  // namespace

InstanceHash& InstanceIdMap = MakeInstanceIdMap();

InstanceHash::InstanceHash() : Hash<CInstance>(kBucketCount) {}

InstanceHash::~InstanceHash() = default;

void InstanceHash::Insert(int32_t id, CInstance* instance)
{
    Node* node = Hash<CInstance>::InsertNode(id, instance);
    if (instance == nullptr) m_indexed = false;
    if (!m_indexed) {
        m_idsRepeated = true;
        return;
    }
    if (m_first.Find(id) == nullptr) m_first.Set(id, instance, node);
    else m_idsRepeated = true;
}

const InstanceHash::Node* InstanceHash::FirstNode(int32_t id) const { return FollowingNode(id, nullptr); }

const InstanceHash::Node* InstanceHash::FollowingNode(int32_t id, const Node* skipped) const
{
    const Node* node = skipped ? skipped->next : BucketAt(id & Mask()).first;
    for (; node; node = node->next)
        if (node->key == id) return node;
    return nullptr;
}

void InstanceHash::FileFirst(int32_t id, const Node* node)
{
    if (!m_indexed) return;
    if (node) m_first.Set(id, node->value, const_cast<Node*>(node));
    else m_first.Erase(id);
}

bool InstanceHash::Delete(int32_t id)
{
    return DeleteAndDispose(id, InstanceDispose::None);
}

bool InstanceHash::Remove(const CInstance* instance)
{
    const int32_t id = instance->id;
    if (!m_indexed) return Hash<CInstance>::DeleteEntry(id, instance);
    Node* node = nullptr;
    const CInstance* first = m_first.Find(id, node);
    if (first == nullptr) return false;
    if (first == instance) {
        FileFirst(id, m_idsRepeated ? FollowingNode(id, node) : nullptr);
    } else {
        if (!m_idsRepeated) return false;
        // Filed behind another instance of its id: its node is further along the chain.
        while (node != nullptr && (node->key != id || node->value != instance)) node = node->next;
        if (node == nullptr) return false;
    }
    Hash<CInstance>::DeleteNode(node);
    return true;
}

bool InstanceHash::DeleteAndDispose(int32_t id, int32_t mode)
{
    // The index moves on before the instance is disposed of: while it is destroyed, a look-up
    // of its id finds what the buckets then hold.
    const Node* first = FirstNode(id);
    if (!first) return false;
    FileFirst(id, FollowingNode(id, first));
    return Hash<CInstance>::Delete(id, HashMode(mode));
}

void InstanceHash::Clear(int32_t mode)
{
    // A bucket's first node is the first node of its own key, so Delete takes exactly that node.
    for (int32_t bucket = 0; bucket <= Mask(); ++bucket) {
        while (const Node* node = BucketAt(bucket).first)
            DeleteAndDispose(node->key, mode);
    }
}

CInstance* Instance_FindById(int32_t id)
{
    return id < 0 ? nullptr : InstanceIdMap.Find(id);
}

// Each node leaves the map before its instance is deleted, so no instance is deleted twice and
// none is reachable through the map while it is being destroyed.
void Instance_DeleteAll()
{
    InstanceIdMap.Clear(InstanceDispose::Delete);
}
