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

bool InstanceHash::Delete(int32_t id)
{
    return Hash<CInstance>::Delete(id, HashDispose::None);
}

bool InstanceHash::Remove(const CInstance* instance)
{
    return Hash<CInstance>::DeleteEntry(instance->id, instance);
}

bool InstanceHash::DeleteAndDispose(int32_t id, int32_t mode)
{
    return Hash<CInstance>::Delete(id, HashMode(mode));
}

void InstanceHash::Clear(int32_t mode)
{
    // A bucket's first node is the first node of its own key, so Delete takes exactly that node.
    for (int32_t bucket = 0; bucket <= Mask(); ++bucket) {
        while (const Node* node = BucketAt(bucket).first)
            Hash<CInstance>::Delete(node->key, HashMode(mode));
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
