#pragma once
// Hash<T>: the runner's integer-keyed chained hash (the object table is one). A key goes to bucket
// key AND mask; a new node is appended at its bucket's tail and a look-up takes the first node of
// the key, so a walk (HashIterator) visits bucket by bucket from 0 and each bucket in insertion
// order. Nodes come from the memory manager; the values are the caller's.
#include <cstdint>
#include <new>

#include "core/memory_manager.h"

// What happens to the value of a node that is removed.
namespace HashDispose {
constexpr int32_t None = 0;
constexpr int32_t Delete = 1;        // delete value
constexpr int32_t Free = 2;          // a memory-manager block: destroyed, then freed
constexpr int32_t DestructThenFree = 3;
}  // namespace HashDispose

template <typename T>
class HashIterator;

template <typename T>
class Hash {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first = nullptr;
        Node* last = nullptr;
    };

    // bucketCount must be a power of two.
    explicit Hash(int32_t bucketCount) : m_mask(bucketCount - 1)
    {
        m_buckets = static_cast<Bucket*>(MemAllocClear(sizeof(Bucket) * static_cast<size_t>(bucketCount)));
    }
    ~Hash()
    {
        Clear(HashDispose::None);
        MemFree(m_buckets);
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    void Insert(int32_t key, T* value) { InsertNode(key, value); }

    // Insert, answering the new node.
    Node* InsertNode(int32_t key, T* value)
    {
        Node* node = new (MemAlloc(sizeof(Node))) Node{nullptr, nullptr, key, value};
        Bucket& bucket = m_buckets[key & m_mask];
        node->previous = bucket.last;
        if (bucket.last)
            bucket.last->next = node;
        else
            bucket.first = node;
        bucket.last = node;
        ++m_count;
        return node;
    }

    // Removes a node filed here; its value is left alone.
    void DeleteNode(Node* node)
    {
        Unlink(node);
        MemFree(node);
    }

    // The value of the first node of key, or null.
    T* Find(int32_t key) const
    {
        const Node* node = FindNode(key);
        return node ? node->value : nullptr;
    }

    // Removes the first node of key, disposing of its value by mode; false when there is none.
    bool Delete(int32_t key, int32_t mode = HashDispose::None)
    {
        Node* node = FindNode(key);
        if (!node)
            return false;
        Unlink(node);
        Dispose(node->value, mode);
        MemFree(node);
        return true;
    }

    // Removes the node of key that holds value (not the first node of key when keys repeat); the
    // value is left alone. False when no node of key holds it.
    bool DeleteEntry(int32_t key, const T* value)
    {
        for (Node* node = m_buckets[key & m_mask].first; node; node = node->next) {
            if (node->key == key && node->value == value) {
                Unlink(node);
                MemFree(node);
                return true;
            }
        }
        return false;
    }

    // Removes every node, disposing of the values by mode.
    void Clear(int32_t mode)
    {
        for (int32_t b = 0; b <= m_mask; ++b) {
            Node* node = m_buckets[b].first;
            m_buckets[b] = Bucket{};
            while (node) {
                Node* next = node->next;
                Dispose(node->value, mode);
                MemFree(node);
                node = next;
            }
        }
        m_count = 0;
    }

    int32_t Count() const { return m_count; }
    int32_t Mask() const { return m_mask; }
    const Bucket& BucketAt(int32_t index) const { return m_buckets[index]; }

    HashIterator<T> GetIterator() const { return HashIterator<T>(*this); }

private:
    Node* FindNode(int32_t key) const
    {
        for (Node* node = m_buckets[key & m_mask].first; node; node = node->next)
            if (node->key == key)
                return node;
        return nullptr;
    }
    void Unlink(Node* node)
    {
        Bucket& bucket = m_buckets[node->key & m_mask];
        (node->previous ? node->previous->next : bucket.first) = node->next;
        (node->next ? node->next->previous : bucket.last) = node->previous;
        --m_count;
    }
    static void Dispose(T* value, int32_t mode)
    {
        if (!value)
            return;
        if (mode == HashDispose::Delete) {
            delete value;
        } else if (mode == HashDispose::Free || mode == HashDispose::DestructThenFree) {
            value->~T();
            MemFree(value);
        }
    }

    int32_t m_mask;
    Bucket* m_buckets;
    int32_t m_count = 0;
};

// A walk over a Hash: bucket by bucket from 0, each bucket's chain in order. The hash must not
// change during the walk.
template <typename T>
class HashIterator {
public:
    explicit HashIterator(const Hash<T>& hash) : m_hash(&hash) { SeekBucket(); }

    // From the current bucket upwards (the current one included): the first node of the first
    // bucket that has one. Past the last bucket the walk ends: index -1, null.
    T* SeekBucket()
    {
        for (; m_bucket >= 0 && m_bucket <= m_hash->Mask(); ++m_bucket) {
            m_node = m_hash->BucketAt(m_bucket).first;
            if (m_node)
                return m_node->value;
        }
        m_bucket = -1;
        m_node = nullptr;
        return nullptr;
    }

    // The next node's value, or null once the walk is over.
    T* Next()
    {
        if (!m_node)
            return nullptr;
        m_node = m_node->next;
        if (m_node)
            return m_node->value;
        ++m_bucket;
        return SeekBucket();
    }

    T* Current() const { return m_node ? m_node->value : nullptr; }
    int32_t CurrentKey() const { return m_node ? m_node->key : -1; }
    int32_t BucketIndex() const { return m_bucket; }

private:
    const Hash<T>* m_hash;
    int32_t m_bucket = 0;
    const typename Hash<T>::Node* m_node = nullptr;
};
