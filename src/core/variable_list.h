#pragma once
// Named variable lists: a small hash table of variables that an object holds beside its slots,
// keyed by name (the properties of the object model), by variable id (variables of objects
// without slots) or by any value. 64 buckets; names hash by CRC-32, ids by themselves, other keys
// by ScriptValue_Hash. Nodes are recycled through one process-wide free list and never returned
// to the system.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/access_result.h"
#include "core/core_process.h"
#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "core/value.h"

class SaveRecordReader;
class SaveRecordWriter;

constexpr int32_t kVariableListBuckets = 64;

// Counts the changes that can alter what objects' named lists answer: a node added or removed, a
// list emptied, a property set through an object's named setters, a variable-name table changed.
// A cache of such answers (the object model's quick property access) holds while it stays the
// same. It starts at 1, so a cache entry of epoch 0 never holds.
inline uint64_t NamedList_Epoch() { return CoreProcess_Get().namedListEpoch; }
inline void NamedList_Changed() { ++CoreProcess_Get().namedListEpoch; }

struct VariableListNode {
    VariableListNode* bucketNext;  // next node of the same bucket
    VariableListNode* freeNext;    // next node of the free list while the node is free
    ScriptValue key;               // string (a name), int32 (a variable id) or any value
    ScriptValue value;
    int32_t hash;                  // the node lives in bucket hash AND 63

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Releases the old key and value, then takes copies of the given ones; hash of the key value.
    void Init(const ScriptValue& keyValue, const ScriptValue& initialValue);
    // Releases the old key, then takes a copy of the given one; hash of the key value.
    void InitKey(const ScriptValue& keyValue);
};

// Makers: each takes a node from the free list (or allocates one) and does not add it anywhere.
// A name key, CRC-32 hash; value real 0.
VariableListNode* VariableListNode_CreateByName(const char* name);
// An int32 key, hash id AND 63; value real 0.
VariableListNode* VariableListNode_CreateById(int32_t id);
// A copy of the key value, hash ScriptValue_Hash; value real 0 for a new node, undefined for a
// recycled one.
VariableListNode* VariableListNode_CreateByKey(const ScriptValue& key);
// Copies of key, value and hash.
VariableListNode* VariableListNode_Clone(const VariableListNode& node);
// Releases key and value (both left undefined) and puts the node on the free list.
void VariableListNode_Free(VariableListNode* node);
// Nodes waiting on the free list.
int32_t VariableListNode_PooledCount();
// Deletes every node on the free list (the end of a pass: the next one starts without them).
void VariableListNode_DeletePooled();

class CVariableList {
public:
    CVariableList() = default;
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Puts the node at the head of its bucket.
    void Add(VariableListNode* node);
    // Unlinks the node from its bucket and frees it. A node that is not in the list is left alone.
    void Remove(VariableListNode* node);
    // Frees every node.
    void Clear();
    // Clear, then a clone of every node of the other list (bucket by bucket, each from its head).
    void CopyFrom(const CVariableList& other);

    // Each answers the newest matching node of the bucket, or null.
    VariableListNode* FindByName(const char* name) const;
    // A name whose hash is known: an empty bucket answers at once.
    VariableListNode* FindByName(const HashedName& name) const
    {
        VariableListNode* head = m_buckets[name.hash & (kVariableListBuckets - 1)];
        return head != nullptr ? FindInBucket(head, name) : nullptr;
    }
    // Nodes keyed by an int32 id only.
    VariableListNode* FindById(int32_t id) const;
    bool ContainsId(int32_t id) const { return FindById(id) != nullptr; }
    VariableListNode* FindByKey(const ScriptValue& key) const;

    // out := the variable (or its element at packedIndex, NoArrayIndex for the whole value). For a
    // missing variable: real 0 and done, or, while unset variables are errors, 12345678.9 and failed.
    AccessResult GetValueById(int32_t id, int32_t packedIndex, ScriptValue& out);
    // Writes the variable (or its element), making the node when it is missing.
    AccessResult SetValueById(int32_t id, int32_t packedIndex, const ScriptValue& source);

    // The saved-game record: the node count (i32), then per node its variable name (bytes and a
    // zero byte) and its value (value_serialise.h), bucket by bucket.
    void Save(SaveRecordWriter& out) const;
    // Replaces the contents with a saved record. Names the game does not know print a warning and
    // their values are skipped. False for a record that is cut short or claims more nodes than the
    // bytes can hold: the list is then empty and the position back where the record began.
    bool Load(SaveRecordReader& in);

    int32_t Count() const { return m_count; }
    VariableListNode* Bucket(int32_t index) const { return m_buckets[index]; }

private:
    // Walks a bucket for a node keyed by exactly that text: inline, as every property access and
    // call of the object model looks up names.
    static VariableListNode* FindInBucket(VariableListNode* head, const HashedName& name)
    {
        for (VariableListNode* node = head; node != nullptr; node = node->bucketNext) {
            if (node->hash != name.hash || !node->key.Is(ValueKind::String))
                continue;
            const CountedString* key = node->key.str;
            const char* text = key != nullptr ? key->text : nullptr;
            if (name.length >= 0 && text != nullptr && name.text != nullptr) {
                // As strcmp answers: the key's text holds at least its length in bytes before its zero.
                if (key->length >= name.length && SameBytes(text, name.text, name.length) && text[name.length] == '\0')
                    return node;
                continue;
            }
            if (SameTextSlow(text, name.text))
                return node;
        }
        return nullptr;
    }
    // Whether two texts of `length` bytes each are the same: compared eight bytes at a time (the
    // last eight overlapping the ones before), so a short name costs a few loads and no call.
    static bool SameBytes(const char* a, const char* b, int32_t length)
    {
        if (length < 8) {
            for (int32_t i = 0; i < length; ++i) {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        }
        uint64_t x = 0;
        uint64_t y = 0;
        for (int32_t at = 0; at < length - 8; at += 8) {
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + length - 8, 8);
        std::memcpy(&y, b + length - 8, 8);
        return x == y;
    }
    // strcmp's answer, where either text may be null (two nulls are the same).
    static bool SameTextSlow(const char* a, const char* b);

    VariableListNode* m_buckets[kVariableListBuckets] = {};
    int32_t m_count = 0;
};
