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
    if (instance == nullptr) m_indexed = false;
    else if (!m_indexed) {}
    else if (m_first.Find(Key(id), 0) == nullptr) m_first.Set(Key(id), 0, instance);
    else m_idsRepeated = true;
    if (!m_indexed) m_idsRepeated = true;
    Node* node = Hash<CInstance>::InsertNode(id, instance);
    if (!m_nodesIndexed) return;
    if (instance == nullptr || m_nodes.Find(uintptr_t(instance), Key(id)) != nullptr) {
        m_nodesIndexed = false;
        m_nodes.Clear();
        return;
    }
    m_nodes.Set(uintptr_t(instance), Key(id), node);
}

const InstanceHash::Node* InstanceHash::FirstNode(int32_t id) const
{
    for (const Node* node = BucketAt(id & Mask()).first; node; node = node->next)
        if (node->key == id) return node;
    return nullptr;
}

CInstance* InstanceHash::Following(int32_t id, const Node* skipped) const
{
    const Node* node = skipped ? skipped->next : BucketAt(id & Mask()).first;
    for (; node; node = node->next)
        if (node->key == id) return node->value;
    return nullptr;
}

void InstanceHash::FileFirst(int32_t id, CInstance* instance)
{
    if (!m_indexed) return;
    if (instance) m_first.Set(Key(id), 0, instance);
    else m_first.Erase(Key(id), 0);
}

bool InstanceHash::Delete(int32_t id)
{
    return DeleteAndDispose(id, InstanceDispose::None);
}

bool InstanceHash::Remove(const CInstance* instance)
{
    const int32_t id = instance->id;
    if (m_nodesIndexed) {
        Node* node = m_nodes.Find(uintptr_t(instance), Key(id));
        if (node == nullptr) return false;
        m_nodes.Erase(uintptr_t(instance), Key(id));
        Hash<CInstance>::DeleteNode(node);
    } else if (!Hash<CInstance>::DeleteEntry(id, instance)) {
        return false;
    }
    if (Find(id) == instance) FileFirst(id, m_idsRepeated ? Following(id, nullptr) : nullptr);
    return true;
}

bool InstanceHash::DeleteAndDispose(int32_t id, int32_t mode)
{
    // The index moves on before the instance is disposed of: while it is destroyed, a look-up
    // of its id finds what the buckets then hold.
    const Node* first = FirstNode(id);
    if (!first) return false;
    FileFirst(id, Following(id, first));
    if (m_nodesIndexed) m_nodes.Erase(uintptr_t(first->value), Key(id));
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
