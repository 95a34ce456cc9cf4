/*
 * Keeps variables in 64 buckets of linked nodes and recycles the nodes through a free list that
 * lives in CoreProcess. A maker takes a node from that free list, Add links it by its hash, the
 * Find methods walk a single bucket, and Remove or Clear hand nodes back. A node therefore needs
 * its hash before Add and belongs to the list afterwards. Adding, removing and clearing raise the
 * named-list epoch, so cached answers stop holding. Save writes variable names instead of ids, and
 * Load turns the names back into ids.
 */
#include "core/variable_list.h"

#include "core/core_process.h"

#include <cstring>
#include <string>

#include "core/console.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "core/memory_manager.h"
#include "core/value_compare.h"
#include "core/value_elements.h"
#include "core/value_hash.h"
#include "core/save_record.h"
#include "core/value_serialise.h"
#include "core/value_string.h"
#include "core/core_settings.h"
#include "core/variable_names.h"

namespace {

// What a read of a never-set variable gives while unset variables are errors.
constexpr double kUnsetVariableSentinel = 12345678.9;
// The smallest saved node: an empty name (its zero byte) and a value's 4-byte kind word.
constexpr int64_t kSmallestSavedNode = 1 + 4;


// A node with no links. A recycled node holds an undefined key and value; a new one holds real 0s.
VariableListNode* TakeNode()
{
    // Makers overwrite key and value without a Release. That loses nothing: VariableListNode_Free
    // already released a recycled node's contents, and a new node holds plain reals.
    CoreProcess& process = CoreProcess_Get();
    VariableListNode* node = process.freeListNodes;
    if (node != nullptr) {
        process.freeListNodes = node->freeNext;
        --process.freeListNodeCount;
    } else {
        node = new VariableListNode;
        node->key = ScriptValue::MakeReal(0.0);
        node->value = ScriptValue::MakeReal(0.0);
        node->hash = 0;
    }
    node->bucketNext = nullptr;
    node->freeNext = nullptr;
    return node;
}

// The bucket count is a power of two, so the mask gives 0 to 63 for negative hashes too: 200 gives
// 8 and -1 gives 63.
int32_t BucketOf(int32_t hash) { return hash & (kVariableListBuckets - 1); }

bool SameText(const char* a, const char* b)
{
    // A null text equals only another null, not an empty text; strcmp must not see either.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// The name a node is saved under: its variable's name for an id key, its own text for a name key.
// Keys of any other kind name no variable.
const char* SavedNameOf(const VariableListNode& node)
{
    switch (node.key.Kind()) {
    case ValueKind::Int32:
        // Ids are named in the self scope, with no code name, so local and static tables play no
        // part.
        return Code_Variable_NameOf(nullptr, kScopeSelf, node.key.i32);
    case ValueKind::String: {
        const char* text = ScriptValue_GetText(node.key);
        return text != nullptr ? text : "";
    }
    default:
        return "<unknown variable>";
    }
}

}  // namespace

void* VariableListNode::operator new(size_t size) { return MemAlloc(size); }

void VariableListNode::operator delete(void* block) { MemFree(block); }

void VariableListNode::Init(const ScriptValue& keyValue, const ScriptValue& initialValue)
{
    InitKey(keyValue);
    value.Assign(initialValue);
}

void VariableListNode::InitKey(const ScriptValue& keyValue)
{
    // The hash is taken from the stored copy. Rekey a node only while it is outside a list: its
    // bucket follows from the hash, and Remove would look in the wrong one.
    key.Assign(keyValue);
    hash = static_cast<int32_t>(ScriptValue_Hash(key));
}

VariableListNode* VariableListNode_CreateByName(const char* name)
{
    VariableListNode* node = TakeNode();
    ScriptValue_InitString(node->key, name);
    node->key.flags = 0;
    node->hash = static_cast<int32_t>(CRC_HashString(name));
    node->value = ScriptValue::MakeReal(0.0);
    return node;
}

VariableListNode* VariableListNode_CreateById(int32_t id)
{
    VariableListNode* node = TakeNode();
    node->key = ScriptValue::MakeInt32(id);
    // Only the low six bits are kept. FindById compares the key itself and not this field, so the
    // shortened hash does not confuse ids that share a bucket.
    node->hash = id & (kVariableListBuckets - 1);
    node->value = ScriptValue::MakeReal(0.0);
    return node;
}

VariableListNode* VariableListNode_CreateByKey(const ScriptValue& key)
{
    VariableListNode* node = TakeNode();
    // The value is left as TakeNode gave it, so a caller that needs a certain starting value must
    // set it.
    node->key.InitCopy(key);
    node->hash = static_cast<int32_t>(ScriptValue_Hash(node->key));
    return node;
}

VariableListNode* VariableListNode_Clone(const VariableListNode& source)
{
    VariableListNode* node = TakeNode();
    node->key.InitCopy(source.key);
    node->value.InitCopy(source.value);
    node->hash = source.hash;
    return node;
}

void VariableListNode_Free(VariableListNode* node)
{
    // The node must already be unlinked, because its bucketNext is cleared here. Contents are
    // released now and not at reuse, so a pooled node keeps no string or other value alive.
    node->key.Release();
    node->key = ScriptValue::MakeUndefined();
    node->value.Release();
    node->value = ScriptValue::MakeUndefined();
    node->bucketNext = nullptr;
    CoreProcess& process = CoreProcess_Get();
    node->freeNext = process.freeListNodes;
    process.freeListNodes = node;
    ++process.freeListNodeCount;
}

int32_t VariableListNode_PooledCount() { return CoreProcess_Get().freeListNodeCount; }

void VariableListNode_DeletePooled()
{
    CoreProcess& process = CoreProcess_Get();
    while (VariableListNode* node = process.freeListNodes) {
        // The next link is read before the delete, since the node's memory is gone afterwards.
        process.freeListNodes = node->freeNext;
        delete node;
    }
    process.freeListNodeCount = 0;
}

void* CVariableList::operator new(size_t size) { return MemAlloc(size); }

void CVariableList::operator delete(void* block) { MemFree(block); }

// Nodes still in the list go to the shared free list, so CoreProcess must still be usable when a
// list is destroyed.
CVariableList::~CVariableList() { Clear(); }

void CVariableList::Add(VariableListNode* node)
{
    NamedList_Changed();
    // A reference to the bucket head, so assigning it relinks the bucket. No check is made for an
    // equal key: a newer duplicate hides the older one from the Find methods until it is removed.
    VariableListNode*& head = m_buckets[BucketOf(node->hash)];
    node->bucketNext = head;
    head = node;
    ++m_count;
}

void CVariableList::Remove(VariableListNode* node)
{
    // link points at the pointer that leads to the current node, either the bucket head or the
    // previous node's bucketNext, so unlinking needs no special case for the first node.
    for (VariableListNode** link = &m_buckets[BucketOf(node->hash)]; *link != nullptr; link = &(*link)->bucketNext) {
        if (*link == node) {
            NamedList_Changed();
            *link = node->bucketNext;
            // The count drops only when the node was found. The return follows at once because the
            // freed node's links no longer belong to this bucket.
            --m_count;
            VariableListNode_Free(node);
            return;
        }
    }
}

void CVariableList::Clear()
{
    NamedList_Changed();
    for (VariableListNode*& head : m_buckets) {
        while (head != nullptr) {
            VariableListNode* node = head;
            // The head moves on before the free, which wipes bucketNext. The list stays well
            // linked at each step.
            head = node->bucketNext;
            VariableListNode_Free(node);
        }
    }
    m_count = 0;
}

void CVariableList::CopyFrom(const CVariableList& other)
{
    // Without this test, Clear would empty the source before it was copied.
    if (&other == this)
        return;
    // Since Add links at the head, a source bucket holding A then B ends up here as B then A.
    Clear();
    for (const VariableListNode* head : other.m_buckets) {
        for (const VariableListNode* node = head; node != nullptr; node = node->bucketNext)
            Add(VariableListNode_Clone(*node));
    }
}

VariableListNode* CVariableList::FindByName(const char* name) const
{
    // The hash is worked out once here, and the bucket walk then compares hashes before texts.
    return FindByName(HashedName{name, static_cast<int32_t>(CRC_HashString(name))});
}

bool CVariableList::SameTextSlow(const char* a, const char* b) { return SameText(a, b); }

VariableListNode* CVariableList::FindById(int32_t id) const
{
    for (VariableListNode* node = m_buckets[BucketOf(id)]; node != nullptr; node = node->bucketNext) {
        // The kind is tested first, because name keys can share the bucket and their i32 means
        // nothing.
        if (node->key.Is(ValueKind::Int32) && node->key.i32 == id)
            return node;
    }
    return nullptr;
}

VariableListNode* CVariableList::FindByKey(const ScriptValue& key) const
{
    const int32_t hash = static_cast<int32_t>(ScriptValue_Hash(key));
    for (VariableListNode* node = m_buckets[BucketOf(hash)]; node != nullptr; node = node->bucketNext) {
        // Equal hashes are required before the values are compared, so the epsilon matters only
        // between keys that hash alike.
        if (node->hash == hash && ScriptValue_Compare(node->key, key, CoreSettings_Get().mathEpsilon) == 0)
            return node;
    }
    return nullptr;
}

AccessResult CVariableList::GetValueById(int32_t id, int32_t packedIndex, ScriptValue& out)
{
    if (const VariableListNode* node = FindById(id))
        return ScriptValue_ReadIndexed(out, node->value, packedIndex);
    // The output is set in both cases, so a caller that ignores the failure still reads a defined
    // number.
    if (CoreSettings_Get().unsetVariablesAreErrors) {
        out.SetReal(kUnsetVariableSentinel);
        return AccessResult::Failed();
    }
    out.SetReal(0.0);
    return AccessResult::Done();
}

AccessResult CVariableList::SetValueById(int32_t id, int32_t packedIndex, const ScriptValue& source)
{
    VariableListNode* node = FindById(id);
    if (node == nullptr) {
        node = VariableListNode_CreateById(id);
        // The node joins the list before the write, so the variable exists even when the indexed
        // write fails.
        Add(node);
    }
    return ScriptValue_WriteIndexed(node->value, source, packedIndex);
}

void CVariableList::Save(SaveRecordWriter& out) const
{
    // Load relies on this count matching the nodes that follow, which holds as Add, Remove and
    // Clear keep m_count in step.
    out.PutS32(m_count);
    for (const VariableListNode* head : m_buckets) {
        for (const VariableListNode* node = head; node != nullptr; node = node->bucketNext) {
            out.PutText(SavedNameOf(*node));
            ScriptValue_WriteToBuffer(node->value, out);
        }
    }
}

bool CVariableList::Load(SaveRecordReader& in)
{
    Clear();
    // Taken before the count is read, so a failed load can rewind over the whole record.
    const int64_t start = in.ReadPlace();
    auto fail = [&]() {
        Clear();
        in.ReturnTo(start);
        return false;
    };
    int32_t count = 0;
    if (!in.GetS32(count))
        return fail();
    // A zero or negative count is accepted as an empty list, with only the count consumed.
    if (count <= 0)
        return true;
    // Refused before anything is made for it: a count the remaining bytes cannot hold.
    if (static_cast<int64_t>(count) > in.RemainingBytes() / kSmallestSavedNode)
        return fail();

    std::string name;
    for (int32_t i = 0; i < count; ++i) {
        if (!in.GetText(name))
            return fail();
        const int32_t id = Code_Variable_FindName(name.c_str());
        if (id == -1) {
            DebugConsole.Output("WARNING: Load game failed to find variable \"%s\"\n", name.c_str());
            // The value still has to be read, as its bytes stand before the next name. It lands in
            // a temporary that is released whether or not the read worked.
            ScriptValue skipped = ScriptValue::MakeReal(0.0);
            const bool read = ScriptValue_ReadFromBuffer(skipped, in);
            skipped.Release();
            if (!read)
                return fail();
            continue;
        }
        VariableListNode* node = TakeNode();
        node->key = ScriptValue::MakeInt32(id);
        // The full id serves as well as the masked one from VariableListNode_CreateById: BucketOf
        // sends 200 and 8 both to bucket 8.
        node->hash = id;
        node->value = ScriptValue::MakeReal(0.0);
        if (!ScriptValue_ReadFromBuffer(node->value, in)) {
            // The node is not in the list yet, so the Clear inside fail would not reach it.
            VariableListNode_Free(node);
            return fail();
        }
        Add(node);
    }
    return true;
}
