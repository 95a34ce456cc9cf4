#pragma once
// CDS_Map: the object behind a map index, a chained hash table from script values to script
// values. A key's bucket is its 32-bit hash (DS_HashValue) masked by the bucket count; keys are
// then told apart by comparison under the data-structure precision. Look-ups go through an index
// on the full hash (ds_map_index.h), so they do not slow down as buckets fill. The walk order, which ds_map_find_first and
// find_next, ds_map_write and Clear follow, is bucket 0 upward and, within a bucket, insertion
// order. So it depends on the hashes and the bucket count: keys 1 and 1.000000001 compare equal
// but hash apart, and are two entries.
//
// Clearing or destroying a map destroys the maps and lists its marked values name (ds_value.h).
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/counted_string.h"
#include "core/value.h"
#include "library/ds_map_index.h"
#include "library/ds_pool.h"
#include "library/ds_value.h"

// The key and the value of one entry; the map owns both and the counts they hold.
struct DsMapPair {
    ScriptValue key;
    ScriptValue value;
};

constexpr int32_t kDsMapDefaultBuckets = 4096;
constexpr int32_t kDsMapRecordId = 402;
constexpr int32_t kDsMapOldRecordId = 401;

// The bucket hash of a key, all from the reflected CRC-32 of the named variable lists (crc_hash.h):
// a string over its text's bytes (0xFFFFFFFF without text); an array, pointer, object, vector,
// matrix or accessor over its 8 payload bytes; undefined and unset 0; every other kind over the
// 8 bytes of its value as a double, so the int32, int64 and real 1 and the bool true share a hash
// (null and iterator keys raise the conversion's fatal error).
uint32_t DS_HashValue(const ScriptValue& key);

class CDS_Map {
public:
    // A bucket count below 1 gives the default 4096. Counts that are not powers of two work, but
    // some of their buckets never receive an entry.
    explicit CDS_Map(int32_t bucketCount = kDsMapDefaultBuckets);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    // Maps come from the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The entry whose hash equals the key's and whose key compares equal, or null. A text key
    // found by the look-up before is answered here (FindByLookUp's answer, nothing changed).
    DsMapPair* Find(const ScriptValue& key) const
    {
        if (key.kindWord == ValueKind::String) {
            if (Node* const node = RememberedText(key); node != nullptr)
                return &node->pair;
            if (Node* const node = KeyEntry(key); node != nullptr)
                return &node->pair;
            return FindText(key);
        }
        return FindOther(key);
    }
    // Find's answer where it needs neither a call nor the index (a text key held by the entry's
    // very record, as the record or the map remembers the entry); null when Find must be asked,
    // which then remembers the entry of a record that the index finds first of its hash. The
    // record is asked first: a set by it leaves it naming its entry, and the map's own memory is
    // the last look-up's.
    DsMapPair* FindHeldText(const ScriptValue& key) const
    {
        if (key.kindWord != ValueKind::String)
            return nullptr;
        if (NamesEntryHere(key))
            return &NamedEntry(key)->pair;
        if (Node* const node = RememberedText(key); node != nullptr)
            return &node->pair;
        return nullptr;
    }
    // Find's answer where it needs no call: a text key as FindHeldText answers it, or a whole
    // number the whole-number table keeps under `precision` (the current one); null when Find
    // must be asked.
    DsMapPair* FindHeld(const ScriptValue& key, double precision) const
    {
        if (key.kindWord != ValueKind::Real)
            return FindHeldText(key);
        Node* const node = LastKeptWhole(key, precision);
        return node != nullptr ? &node->pair : nullptr;
    }
    // Set with no old value wanted of a whole number the whole-number table keeps under
    // `precision` (the current one), a real over a real, made here with nothing called; false,
    // nothing changed, for any other set, which Set then makes.
    bool SetKeptWhole(const ScriptValue& key, const ScriptValue& value, double precision)
    {
        if (key.kindWord != ValueKind::Real)
            return false;
        Node* const node = KeptWhole(key, precision);
        if (node == nullptr || (node->pair.value.kindWord | value.kindWord) != ValueKind::Real)
            return false;
        // As SetOther makes it: both keys plain reals of the same bits (so only the key's flags
        // can change), both values plain reals. The entry keeps its key's bits, so what any
        // look-up finds, the last one remembered included, stays as it is.
        node->pair.key.flags = key.flags;
        DS_CopyBits(node->pair.value, value);
        return true;
    }
    // Set with no old value wanted where it needs no call: a real over a real by a text key's very
    // record (SetHeldText) or by a whole number the whole-number table keeps (SetKeptWhole); false,
    // nothing changed, for any other set, which Set then makes.
    bool SetHeld(const ScriptValue& key, const ScriptValue& value, double precision)
    {
        if (key.kindWord == ValueKind::Real)
            return SetKeptWhole(key, value, precision);
        return key.kindWord == ValueKind::String && SetHeldText(key, value);
    }
    bool Exists(const ScriptValue& key) const { return Find(key) != nullptr; }
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t BucketCount() const { return static_cast<int32_t>(m_mask) + 1; }

    // False, and nothing changes, when an equal key exists; else a new entry at the end of its
    // bucket.
    bool Add(const ScriptValue& key, const ScriptValue& value);
    // An equal key found: oldValue (when given) receives its value, and the entry takes the given
    // key and value. Not found: oldValue receives the new value and the entry is added.
    void Set(const ScriptValue& key, const ScriptValue& value, ScriptValue* oldValue)
    {
        if (key.kindWord == ValueKind::String && oldValue == nullptr)
            return SetText(key, value);
        return SetOther(key, value, oldValue);
    }
    // True when an equal key was found and its value replaced; false when the entry was added.
    bool Replace(const ScriptValue& key, const ScriptValue& value);
    // Removes the entry of an equal key (a structure its value marks lives on); false when none.
    bool Delete(const ScriptValue& key);
    // Add with a new string key and, as value, a new string of `text` when given, else `real`.
    bool AddStringKey(const char* key, double real, const char* text);

    // The first and last entries of the walk; null when empty.
    DsMapPair* FindFirst() const;
    DsMapPair* FindLast() const;
    // The entry after (before) the first entry of the walk whose key compares equal to key; null
    // when no key is equal or that entry is the last (first).
    DsMapPair* FindNext(const ScriptValue& key) const;
    DsMapPair* FindPrevious(const ScriptValue& key) const;

    // Destroys the structures marked values name, in walk order, then removes every entry. A
    // structure named while its own Clear is running is left alone.
    void Clear();
    bool IsClearing() const { return m_clearing > 0; }
    // Removes every entry, then copies the source's entries in its walk order, marks included,
    // under this map's own bucket count. The structures the old values marked are not destroyed.
    void Assign(const CDS_Map* source);

    // Record 402: the entry count, then each key and value in walk order. A new memory-manager text.
    char* WriteToString() const;
    // Empties the map (the structures its values marked are not destroyed), then reads records
    // 402 and 401 (values always in the current mode; a key equal to an earlier one is dropped),
    // or the oldest text, which has ':' as its second character. False for a missing or too short
    // text, any other record id, or a count or value the text cannot hold; the map is left empty.
    bool ReadFromString(const char* text, bool legacy);

    // Hands every key and value to the garbage collector's marking.
    void Mark(uint8_t* mark, int32_t length) const;

private:
    // Every node is on one list in walk order, so a bucket's nodes run from its first to its last
    // node on it and a walk steps from node to node.
    struct Node {
        Node* previous;
        Node* next;
        // The next node of the same hash in bucket order; the index holds the first.
        Node* sameHash;
        uint32_t hash;
        DsMapPair pair;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    Node* FindNode(const ScriptValue& key, uint32_t hash) const;
    // Find past the remembered text key, and of any other key; Set of any key but a text one with
    // no old value wanted.
    DsMapPair* FindText(const ScriptValue& key) const;
    DsMapPair* FindOther(const ScriptValue& key) const;
    // Set of a text key with no old value wanted. A real over a real in the entry that the key's
    // very record names, the key's flags as the entry's, is stored here with nothing called, so
    // with no registers to save; any other set goes to SetTextOther.
    void SetText(const ScriptValue& key, const ScriptValue& value)
    {
        if (SetHeldText(key, value)) [[likely]]
            return;
        SetTextOther(key, value);
    }
    // SetText's road with nothing called: false, nothing changed, where SetTextOther must set.
    bool SetHeldText(const ScriptValue& key, const ScriptValue& value)
    {
        if (!NamesEntryHere(key)) [[unlikely]]
            return false;
        Node* const node = NamedEntry(key);
        if (node->pair.key.flags != key.flags || node->pair.key.kindWord != key.kindWord ||
            (node->pair.value.kindWord | value.kindWord) != ValueKind::Real) [[unlikely]]
            return false;
        DS_CopyBits(node->pair.value, value);
        return true;
    }
    [[gnu::noinline]] void SetTextOther(const ScriptValue& key, const ScriptValue& value);
    [[gnu::noinline]] void SetOther(const ScriptValue& key, const ScriptValue& value, ScriptValue* oldValue);
    // Remembered for a text key (its kind word ValueKind::String), inline. A remembered node that
    // holds the very record asked with is the one entry of that text, however it was remembered.
    Node* RememberedText(const ScriptValue& key) const
    {
        Node* const node = m_lastRealNode;
        return node != nullptr && node->pair.key.kindWord == ValueKind::String && node->pair.key.str == key.str ? node
                                                                                                               : nullptr;
    }
    // The first node of the key's hash, when it holds the key's very record (which has a text, so
    // the node's key compares equal and is the one FindNode answers); null otherwise, the answer
    // then left to the full look-up. Calls nothing, so that a caller's quick answer needs few
    // registers. The index's first node of the hash's top bits will do: a node holding the record
    // has the record's hash, and a node of another hash there only makes a miss.
    Node* FirstHoldingText(const ScriptValue& key) const
    {
        // A measured record has a text (TextHash).
        const CountedString* const record = key.str;
        if (record == nullptr || !record->textHashKnown)
            return nullptr;
        Node* const node = m_index.FirstOfTag(record->textHash);
        return node != nullptr && node->pair.key.kindWord == ValueKind::String && node->pair.key.str == record ? node
                                                                                                              : nullptr;
    }
    // The entry whose key is the key's very text record, as that record remembers it (the record's
    // keyOfMap and keyEntry), or null. A record remembers only an entry that is the first of its
    // hash to compare equal to it, so the entry is FindNode's answer; the entry holds the record,
    // so the record outlives the memory, and an entry forgets itself (ForgetKeyEntry) before it
    // is freed or takes another key, so a remembered entry is in the map it names.
    Node* KeyEntry(const ScriptValue& key) const { return NamesEntryHere(key) ? NamedEntry(key) : nullptr; }
    // KeyEntry in two steps, for the quick roads: whether the record names an entry of this map,
    // and then that entry, never null (a record's keyOfMap and keyEntry are set and cleared
    // together, so a record naming a map names an entry).
    bool NamesEntryHere(const ScriptValue& key) const { return key.str != nullptr && key.str->keyOfMap == this; }
    static Node* NamedEntry(const ScriptValue& key) { return static_cast<Node*>(key.str->keyEntry); }
    // Makes a node's text key remember the node (nothing for another key, or a record without
    // text, which compares equal to nothing). The node must be FindNode's answer for its key.
    void RememberKeyEntry(Node* node) const
    {
        CountedString* const record = node->pair.key.str;
        if (node->pair.key.kindWord == ValueKind::String && record != nullptr && record->text != nullptr) {
            record->keyOfMap = this;
            record->keyEntry = node;
        }
    }
    static void ForgetKeyEntry(const Node* node)
    {
        CountedString* const record = node->pair.key.str;
        if (node->pair.key.Is(ValueKind::String) && record != nullptr && record->keyEntry == node) {
            record->keyOfMap = nullptr;
            record->keyEntry = nullptr;
        }
    }
    // Remember's record of a node found by a text key: the precision is read only for a real key,
    // so it is not kept.
    void RememberText(Node* node) const
    {
        m_lastRealNode = node;
        m_lastIsText = true;
        m_lastRealBits = 0;
    }
    // Find and Set past the whole-number table (kept out of line, so that its answers need no
    // more than their own few registers).
    [[gnu::noinline]] DsMapPair* FindByLookUp(const ScriptValue& key) const;
    [[gnu::noinline]] void SetByLookUp(const ScriptValue& key, const ScriptValue& value, ScriptValue* oldValue,
                                       int64_t slot);
    // The node the last look-up of the same plain real key found, under the same precision; null
    // otherwise. Remember records a look-up of a plain real key that found its node.
    Node* Remembered(const ScriptValue& key) const;
    void Remember(const ScriptValue& key, Node* node) const;
    // The whole-number table: from a key that is a plain real holding a whole number (0 up, not
    // -0) to the node a full look-up of that key found, when that node's key has the same bits.
    // WholeSlot is such a key's slot, or -1. WholeFound answers a kept node, null otherwise;
    // KeepWhole records one (the table grows to at most about twice the entry count); the Forget
    // forms drop one node's slot, or every slot.
    static int64_t WholeSlot(const ScriptValue& key);
    // WholeFound of a real key's WholeSlot under `precision`, inline; null for a key that is not a
    // whole number in the table's range.
    Node* KeptWhole(const ScriptValue& key, double precision) const
    {
        // The slot is the key truncated, read from its bits with integer steps: the key has most
        // often just been stored, and a real read into a vector register waits longer for that
        // store than its bits read into an integer one (the conversion instruction adds its own
        // wait). Zero is slot 0; a real below 1, a negative one (-0 included), NaN, an infinity
        // or one of 2^63 or more has no slot. A precision of the same bits as the table's is the
        // one its look-ups were made under.
        constexpr uint64_t kExponentBias = 1023;
        constexpr uint64_t kLargestPower = 62;
        const uint64_t bits = static_cast<uint64_t>(key.i64);
        // Zero's power, as every real's below 1, comes out too large: it is told apart only there.
        const uint64_t power = (bits >> 52) - kExponentBias;   // the sign bit makes it too large
        uint64_t whole = 0;
        if (power <= kLargestPower) [[likely]]
            // The significand with its leading 1 at the top, shifted down to the units.
            whole = ((bits << 11) | (uint64_t(1) << 63)) >> (63 - power);
        else if (bits != 0)
            return nullptr;
        if (whole >= m_wholeSize ||
            std::bit_cast<uint64_t>(precision) != std::bit_cast<uint64_t>(m_wholePrecision))
            return nullptr;
        // A kept node's key holds the bits of its slot's whole number, so the key asked with is
        // that number when it holds the same bits; a fraction or -0 truncated onto the slot does
        // not.
        Node* const node = m_whole[whole];
        if (node == nullptr || std::bit_cast<uint64_t>(node->pair.key.real) != bits)
            return nullptr;
        m_lastWhole = node;
        return node;
    }
    // KeptWhole, its last answer first: a find after a set of the same key goes to the entry the
    // set wrote with no slot worked out, so without waiting on the key's bits for the entry's
    // address. The entry itself is read, so a value written into it through its address is seen.
    Node* LastKeptWhole(const ScriptValue& key, double precision) const
    {
        Node* const node = m_lastWhole;
        if (node != nullptr && std::bit_cast<uint64_t>(node->pair.key.real) == static_cast<uint64_t>(key.i64) &&
            std::bit_cast<uint64_t>(precision) == std::bit_cast<uint64_t>(m_wholePrecision)) [[likely]]
            return node;
        return KeptWhole(key, precision);
    }
    Node* WholeFound(int64_t slot) const;
    void KeepWhole(int64_t slot, Node* node) const;
    void ForgetWhole(const Node* node);
    void ForgetAllWhole() const;
    // A full look-up of a key whose whole-number slot is `slot`, kept in the table when the node
    // found holds the same bits.
    Node* FindWholeKey(const ScriptValue& key, int64_t slot) const;
    Node* FindNodeByWalk(const ScriptValue& key) const;
    static Node* NextInBucket(const Bucket& bucket, const Node* node) { return node == bucket.last ? nullptr : node->next; }
    // The last non-empty bucket at or before `upTo`, or -1: a new bucket's nodes go on the walk
    // list after that bucket's last node.
    int64_t OccupiedUpTo(uint32_t upTo) const;
    // A new entry holding copies of key and value, appended to the bucket of hash.
    void Append(uint32_t hash, const ScriptValue& key, const ScriptValue& value);
    // DS_SlotCopy into an entry's value, noting a marked value in m_mayHoldMarked.
    void StoreValue(ScriptValue& slot, const ScriptValue& value);
    void Unlink(Node* node);
    static void FreeNode(Node* node);
    // Every entry removed and freed, last bucket first; nested structures untouched.
    void RemoveAll();
    void ReadOldestText(const char* text);

    // The buckets in pages of 64, a page made when its first key arrives, so that an empty map
    // holds no table and a small one a page or two (a map of 4,096 buckets would be 64 KB).
    static constexpr uint32_t kPageShift = 6;
    static constexpr uint32_t kPageMask = (uint32_t(1) << kPageShift) - 1;
    // The bucket, or null while its page is not made.
    const Bucket* BucketOf(uint32_t b) const
    {
        const Bucket* page = m_pages != nullptr ? m_pages[b >> kPageShift] : nullptr;
        return page != nullptr ? &page[b & kPageMask] : nullptr;
    }
    Bucket* BucketOf(uint32_t b) { return const_cast<Bucket*>(static_cast<const CDS_Map*>(this)->BucketOf(b)); }
    // The bucket, its page (and the page table and occupancy bits) made first when missing.
    Bucket& BucketMade(uint32_t b);

    Bucket** m_pages = nullptr;
    DsMapIndex<Node> m_index;
    // One bit per bucket, set while the bucket holds an entry; made with the page table.
    uint64_t* m_occupied = nullptr;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    uint32_t m_mask = 0;
    int32_t m_count = 0;
    int32_t m_clearing = 0;
    // Set when a marked value entered an entry since the map was last emptied, so that Clear walks
    // for the structures marks name only then (a large map's walk reads every entry once more).
    bool m_mayHoldMarked = false;
    // The entry FindFirst or FindNext last answered, so that a walk by string keys steps on from
    // it without finding its key again; null once that entry leaves the map.
    mutable Node* m_walkNode = nullptr;
    // Set when the oldest map text (which adds without looking for equal keys) or a copy of such a
    // map may have given two entries one text since the map was last emptied: the entry last
    // answered may then not be the first holding its key, and the walk finds that one again.
    bool m_mayHoldEqualTexts = false;
    // The last look-up of a plain real key that found its entry: a find after a set of the same
    // key, or exists then find, is answered without hashing and probing again. Reals are values,
    // so equal bits are the same key; a look-up of the same key finds the same node until that
    // node leaves the map, the map is emptied, an entry takes another key (Set) or the precision
    // changes. New entries go after every node of their hash, so they change no answer.
    // The same for a plain text key (m_lastIsText): no two entries hold equal texts, so while the
    // remembered entry's key is the very text record asked with, that entry is the answer. The
    // entry keeps the record alive, and a text is grown in place only by its sole holders.
    mutable Node* m_lastRealNode = nullptr;
    mutable uint64_t m_lastRealBits = 0;
    mutable double m_lastRealPrecision = 0;
    mutable bool m_lastIsText = false;
    // Whole-number keys (ids, counters, indices) are found by their value, as an array finds its
    // elements: no hash, no probe. A slot keeps the node its key's look-up found, so it holds
    // under the same rules as the remembered look-up above: a node that leaves forgets its slot,
    // and emptying the map, an entry taking a key of other bits or kind, or a change of precision
    // forgets every slot. m_wholeKept says whether any slot may be set.
    mutable Node** m_whole = nullptr;
    mutable uint32_t m_wholeSize = 0;
    mutable bool m_wholeKept = false;
    mutable double m_wholePrecision = 0;
    // The node KeptWhole answered last: a node of the table, forgotten with its slot.
    mutable Node* m_lastWhole = nullptr;
};
