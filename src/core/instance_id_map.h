#pragma once
// InstanceIdMap: instance id to instance, a chained hash of 512 buckets. A node goes to bucket
// id AND 511 and is appended at the bucket's tail, so a walk visits bucket by bucket from 0 and,
// within a bucket, in insertion order.
#include <cstdint>

class CInstance;

struct InstanceHashNode {
    InstanceHashNode* previous;
    InstanceHashNode* next;
    int32_t key;
    CInstance* value;
};

struct InstanceHashBucket {
    InstanceHashNode* first = nullptr;
    InstanceHashNode* last = nullptr;
};

// What happens to the instance of a node that is removed.
namespace InstanceDispose {
constexpr int32_t None = 0;
constexpr int32_t Delete = 1;             // destroyed through its virtual destructor
constexpr int32_t Free = 2;               // see InstanceHash::DeleteAndDispose
constexpr int32_t DestructThenFree = 3;
}  // namespace InstanceDispose

class InstanceHash {
public:
    static constexpr int32_t kBucketCount = 512;
    static constexpr int32_t kMask = kBucketCount - 1;

    InstanceHash() = default;
    ~InstanceHash();
    InstanceHash(const InstanceHash&) = delete;
    InstanceHash& operator=(const InstanceHash&) = delete;

    void Insert(int32_t id, CInstance* instance);
    // The first instance filed under id, or null.
    CInstance* Find(int32_t id) const;
    // Removes the first node of id; the instance is left alone. False when there is none.
    bool Delete(int32_t id);
    // Removes the first node of id and disposes of its instance by mode. An instance always goes
    // through its destructor before its memory is given back (Free included): freeing it bare
    // would leave the collector's table and the collision structure pointing at freed memory.
    bool DeleteAndDispose(int32_t id, int32_t mode);
    // Removes every node, disposing of the instances by mode.
    void Clear(int32_t mode);

    int32_t Count() const { return m_count; }
    const InstanceHashBucket& Bucket(int32_t index) const { return m_buckets[index]; }

    // A walk bucket by bucket from 0, each bucket in chain order. The map must not change during it.
    class Iterator {
    public:
        explicit Iterator(const InstanceHash& hash);
        // The current node's instance, or null once the walk is over.
        CInstance* Current() const { return m_node ? m_node->value : nullptr; }
        CInstance* Next();
        int32_t BucketIndex() const { return m_bucket; }

    private:
        CInstance* SeekBucket();

        const InstanceHash& m_hash;
        int32_t m_bucket = 0;       // -1 at the end
        const InstanceHashNode* m_node = nullptr;
    };
    Iterator GetIterator() const { return Iterator(*this); }

private:
    InstanceHashNode* FindNode(int32_t id) const;
    void Unlink(InstanceHashNode* node);

    InstanceHashBucket m_buckets[kBucketCount];
    int32_t m_count = 0;
};

extern InstanceHash InstanceIdMap;

// Null for a negative id; else the instance filed under it.
CInstance* Instance_FindById(int32_t id);
// At shut-down: deletes every instance still in the map and empties it.
void Instance_DeleteAll();
