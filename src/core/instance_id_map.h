#pragma once
// InstanceIdMap: instance id to instance, a Hash<CInstance> of 512 buckets. A node goes to bucket
// id AND 511 and is appended at the bucket's tail, so a walk visits bucket by bucket from 0 and,
// within a bucket, in insertion order. Beside the buckets an index holds the first instance of
// each id and its node, so neither a look-up nor a removal walks a chain that grows with the room.
#include <cstdint>

#include "core/hash_table.h"
#include "core/instance_id_index.h"

class CInstance;

// What happens to the instance of a node that is removed.
namespace InstanceDispose {
constexpr int32_t None = HashDispose::None;
constexpr int32_t Delete = HashDispose::Delete;   // destroyed through its virtual destructor
constexpr int32_t Free = HashDispose::Free;       // as Delete: see InstanceHash::DeleteAndDispose
constexpr int32_t DestructThenFree = HashDispose::DestructThenFree;
}  // namespace InstanceDispose

// The hash is a private base so that its disposal modes are reached only through the mapping
// below: Hash's Free modes would give the block back with MemFree rather than through delete.
class InstanceHash : private Hash<CInstance> {
public:
    static constexpr int32_t kBucketCount = 512;
    using Iterator = HashIterator<CInstance>;

    // Out of line, like the removals: Hash's removal code destroys values, which needs the whole
    // CInstance.
    InstanceHash();
    ~InstanceHash();

    void Insert(int32_t id, CInstance* instance);
    // The first instance filed under id, or null.
    CInstance* Find(int32_t id) const
    {
        if (!m_indexed) return Hash<CInstance>::Find(id);
        return m_first.Find(id);
    }
    using Hash<CInstance>::Count;
    // A walk bucket by bucket from 0, each bucket in chain order. The map must not change during it.
    using Hash<CInstance>::GetIterator;

    // Removes the first node of id; the instance is left alone. False when there is none.
    bool Delete(int32_t id);
    // Removes the instance's own node, even when another instance is filed first under its id;
    // the instance is left alone. False when the instance is not in the map.
    bool Remove(const CInstance* instance);
    // Removes the first node of id and disposes of its instance by mode. Every mode but None
    // deletes the instance (Free included): it goes through its destructor, which takes it out of
    // the collector's table and the collision structure, and then through its own operator delete.
    bool DeleteAndDispose(int32_t id, int32_t mode);
    // Removes every node, disposing of the instances by mode. Each node leaves the map before its
    // instance is disposed of; the nodes not yet reached stay filed until their turn.
    void Clear(int32_t mode);

private:
    // The first node of id after `skipped`, or the first when skipped is null.
    const Node* FollowingNode(int32_t id, const Node* skipped) const;
    // The first node of id.
    const Node* FirstNode(int32_t id) const;
    // The index's entry for id becomes the node, or goes when it is null.
    void FileFirst(int32_t id, const Node* node);

    InstanceIdIndex<Node> m_first;
    // False once a null instance was filed: the index cannot tell such a node, so look-ups walk.
    bool m_indexed = true;
    // Whether two nodes ever shared an id: until then the first node of an id is its only one.
    bool m_idsRepeated = false;
};

// Built before main and never destroyed (see instance_id_map.cpp).
extern InstanceHash& InstanceIdMap;

// Null for a negative id; else the instance filed under it.
CInstance* Instance_FindById(int32_t id);
// At shut-down: deletes every instance still in the map and empties it.
void Instance_DeleteAll();
