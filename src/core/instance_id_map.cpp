#include "core/instance_id_map.h"

#include "core/instance.h"
#include "core/memory_manager.h"

InstanceHash InstanceIdMap;

namespace {

void Dispose(CInstance* instance, int32_t mode)
{
    if (!instance)
        return;
    if (mode == InstanceDispose::Delete || mode == InstanceDispose::Free || mode == InstanceDispose::DestructThenFree)
        delete instance;
}

}  // namespace

InstanceHash::~InstanceHash()
{
    Clear(InstanceDispose::None);
}

void InstanceHash::Insert(int32_t id, CInstance* instance)
{
    auto* node = static_cast<InstanceHashNode*>(MemAlloc(sizeof(InstanceHashNode)));
    node->key = id;
    node->value = instance;
    node->next = nullptr;
    InstanceHashBucket& bucket = m_buckets[id & kMask];
    node->previous = bucket.last;
    if (bucket.last)
        bucket.last->next = node;
    else
        bucket.first = node;
    bucket.last = node;
    ++m_count;
}

InstanceHashNode* InstanceHash::FindNode(int32_t id) const
{
    for (InstanceHashNode* node = m_buckets[id & kMask].first; node; node = node->next) {
        if (node->key == id)
            return node;
    }
    return nullptr;
}

CInstance* InstanceHash::Find(int32_t id) const
{
    const InstanceHashNode* node = FindNode(id);
    return node ? node->value : nullptr;
}

void InstanceHash::Unlink(InstanceHashNode* node)
{
    InstanceHashBucket& bucket = m_buckets[node->key & kMask];
    if (node->previous)
        node->previous->next = node->next;
    else
        bucket.first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        bucket.last = node->previous;
    MemFree(node);
    --m_count;
}

bool InstanceHash::Delete(int32_t id)
{
    return DeleteAndDispose(id, InstanceDispose::None);
}

bool InstanceHash::DeleteAndDispose(int32_t id, int32_t mode)
{
    InstanceHashNode* node = FindNode(id);
    if (!node)
        return false;
    CInstance* instance = node->value;
    Unlink(node);   // out of the map before the instance goes
    Dispose(instance, mode);
    return true;
}

void InstanceHash::Clear(int32_t mode)
{
    for (InstanceHashBucket& bucket : m_buckets) {
        while (bucket.first) {
            CInstance* instance = bucket.first->value;
            Unlink(bucket.first);
            Dispose(instance, mode);
        }
    }
}

InstanceHash::Iterator::Iterator(const InstanceHash& hash) : m_hash(hash)
{
    SeekBucket();
}

CInstance* InstanceHash::Iterator::SeekBucket()
{
    for (; m_bucket >= 0 && m_bucket < kBucketCount; ++m_bucket) {
        if (const InstanceHashNode* node = m_hash.m_buckets[m_bucket].first) {
            m_node = node;
            return node->value;
        }
    }
    m_bucket = -1;
    m_node = nullptr;
    return nullptr;
}

CInstance* InstanceHash::Iterator::Next()
{
    if (!m_node)
        return nullptr;
    if (m_node->next) {
        m_node = m_node->next;
        return m_node->value;
    }
    ++m_bucket;
    return SeekBucket();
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
