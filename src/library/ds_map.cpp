#include "library/ds_map.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "core/byte_stream.h"
#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "library/ds_nested.h"
#include "library/ds_state.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"

namespace {

// The 64-bit words of occupancy bits a map of `buckets` buckets keeps.
uint32_t OccupancyWords(uint32_t buckets) { return (buckets + 63) / 64; }

// The CRC of crc_hash.h, eight bytes a step (slicing by eight): slice k advances a byte's
// contribution by k more bytes. The same value as CRC_HashBuffer over the same bytes.
struct CrcSlices {
    uint32_t table[8][256];
};

constexpr CrcSlices MakeCrcSlices()
{
    CrcSlices slices{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        slices.table[0][n] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t n = 0; n < 256; ++n) {
            const uint32_t previous = slices.table[k - 1][n];
            slices.table[k][n] = (previous >> 8) ^ slices.table[0][previous & 0xFFu];
        }
    return slices;
}

constexpr CrcSlices kCrcSlices = MakeCrcSlices();
static_assert(std::endian::native == std::endian::little, "the slices read words as little-endian bytes");

uint32_t CrcOfBytes(const unsigned char* bytes, size_t length)
{
    const auto& t = kCrcSlices.table;
    uint32_t crc = 0xFFFFFFFFu;
    for (; length >= 8; bytes += 8, length -= 8) {
        uint32_t low, high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 4);
        low ^= crc;
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
              t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; length > 0; ++bytes, --length) crc = (crc >> 8) ^ t[0][(crc ^ *bytes) & 0xFFu];
    return crc;
}

// CrcOfBytes over exactly eight bytes: one step of the slices.
inline uint32_t CrcOfEightBytes(const void* bytes)
{
    const auto& t = kCrcSlices.table;
    uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, static_cast<const unsigned char*>(bytes) + 4, 4);
    low ^= 0xFFFFFFFFu;
    return t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
           t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
}

// A text's bytes up to its terminator, as CRC_HashString reads them.
uint32_t CrcOfText(const char* text)
{
    return text ? CrcOfBytes(reinterpret_cast<const unsigned char*>(text), std::strlen(text)) : 0xFFFFFFFFu;
}

// A text key's hash, measured once per record: a record's text does not change while values share
// it, and an append in place forgets the measure. A record without text is never marked measured,
// so that a measured record is known to have a text (CDS_Map::FirstHoldingText).
uint32_t TextHash(CountedString* record)
{
    if (record == nullptr || record->text == nullptr)
        return CrcOfText(nullptr);
    if (!record->textHashKnown) {
        record->textHash = CrcOfText(record->text);
        record->textHashKnown = true;
    }
    return record->textHash;
}

// A key's hash, DS_HashValue's answer: plain reals and texts, the commonest keys, are hashed here.
inline uint32_t KeyHash(const ScriptValue& key)
{
    if (key.kindWord == ValueKind::Real) [[likely]]
        return CrcOfEightBytes(&key.real);
    if (key.kindWord == ValueKind::String)
        return TextHash(key.str);
    return DS_HashValue(key);
}

// Whether an entry's key equals the key looked up, as DS_Compare answers it: two strings (the usual
// keys) are answered here, equal when they share one record or their texts match, and unequal
// when either has no text.
bool KeysEqual(const ScriptValue& held, const ScriptValue& key)
{
    if (held.kindWord == ValueKind::Real && key.kindWord == ValueKind::Real) [[likely]]
        return std::fabs(held.real - key.real) <= DataStructures_Get().precision;
    if (held.Is(ValueKind::String) && key.Is(ValueKind::String)) {
        const CountedString* a = held.str;
        const CountedString* b = key.str;
        // The same record (a key kept in a variable) is the usual case: its text alone is read.
        if (a == b)
            return a != nullptr && a->text != nullptr;
        if (a == nullptr || b == nullptr || a->text == nullptr || b->text == nullptr)
            return false;
        return std::strcmp(a->text, b->text) == 0;
    }
    // Two reals: DS_Compare's own test, without its dispatch over every pair of kinds.
    if (held.Is(ValueKind::Real) && key.Is(ValueKind::Real))
        return std::fabs(held.real - key.real) <= DataStructures_Get().precision;
    return DS_Compare(held, key) == 0;
}

}  // namespace

uint32_t DS_HashValue(const ScriptValue& key)
{
    switch (key.Kind()) {
    case ValueKind::String:
        return TextHash(key.str);
    case ValueKind::Array:
    case ValueKind::Pointer:
    case ValueKind::Vec3:
    case ValueKind::Object:
    case ValueKind::Vec4:
    case ValueKind::Matrix:
    case ValueKind::Accessor:
        return CrcOfBytes(reinterpret_cast<const unsigned char*>(&key.i64), sizeof key.i64);
    case ValueKind::Undefined:
    case ValueKind::Unset:
        return 0;
    case ValueKind::Real:
        return CrcOfEightBytes(&key.real);
    default: {
        // Numbers convert without touching the value; the copy keeps the conversion's signature.
        ScriptValue number = key;
        const double real = ScriptValue_ToReal(&number);
        return CrcOfBytes(reinterpret_cast<const unsigned char*>(&real), sizeof real);
    }
    }
}

void* CDS_Map::operator new(size_t size) { return MemAlloc(size); }

void CDS_Map::operator delete(void* block) { MemFree(block); }

CDS_Map::CDS_Map(int32_t bucketCount)
{
    if (bucketCount < 1)
        bucketCount = kDsMapDefaultBuckets;
    m_mask = static_cast<uint32_t>(bucketCount - 1);
}

CDS_Map::~CDS_Map()
{
    Clear();
    if (m_pages != nullptr) {
        for (uint32_t page = 0; page <= (m_mask >> kPageShift); ++page) MemFree(m_pages[page]);
    }
    MemFree(m_pages);
    MemFree(m_occupied);
    MemFree(m_whole);
}

CDS_Map::Bucket& CDS_Map::BucketMade(uint32_t b)
{
    if (m_pages == nullptr) {
        const size_t pageBytes = (size_t(m_mask >> kPageShift) + 1) * sizeof(Bucket*);
        m_pages = static_cast<Bucket**>(MemAllocClear(pageBytes));
        if (m_pages == nullptr)
            MemoryManager_OutOfMemory(pageBytes);
        const size_t bitBytes = OccupancyWords(m_mask + 1) * sizeof(uint64_t);
        m_occupied = static_cast<uint64_t*>(MemAllocClear(bitBytes));
        if (m_occupied == nullptr)
            MemoryManager_OutOfMemory(bitBytes);
    }
    Bucket*& page = m_pages[b >> kPageShift];
    if (page == nullptr) {
        constexpr size_t kBytes = sizeof(Bucket) << kPageShift;
        page = static_cast<Bucket*>(MemAllocClear(kBytes));
        if (page == nullptr)
            MemoryManager_OutOfMemory(kBytes);
    }
    return page[b & kPageMask];
}

// The nodes of one hash, in bucket order, are exactly the bucket's nodes a search by hash and
// key would test, so the first equal one is the bucket's first match.
CDS_Map::Node* CDS_Map::FindNode(const ScriptValue& key, uint32_t hash) const
{
    for (Node* node = m_index.First(hash); node != nullptr; node = node->sameHash) {
        if (KeysEqual(node->pair.key, key))
            return node;
    }
    return nullptr;
}

CDS_Map::Node* CDS_Map::Remembered(const ScriptValue& key) const
{
    if (m_lastRealNode == nullptr)
        return nullptr;
    if (key.kindWord == ValueKind::String) {
        const ScriptValue& held = m_lastRealNode->pair.key;
        return m_lastIsText && held.kindWord == ValueKind::String && held.str == key.str ? m_lastRealNode : nullptr;
    }
    if (m_lastIsText || key.kindWord != ValueKind::Real || std::bit_cast<uint64_t>(key.real) != m_lastRealBits ||
        DataStructures_Get().precision != m_lastRealPrecision)
        return nullptr;
    return m_lastRealNode;
}

void CDS_Map::Remember(const ScriptValue& key, Node* node) const
{
    if (node == nullptr || (key.kindWord != ValueKind::Real && key.kindWord != ValueKind::String))
        return;
    m_lastRealNode = node;
    m_lastIsText = key.kindWord == ValueKind::String;
    m_lastRealBits = m_lastIsText ? 0 : std::bit_cast<uint64_t>(key.real);
    m_lastRealPrecision = DataStructures_Get().precision;
}

int64_t CDS_Map::WholeSlot(const ScriptValue& key)
{
    if (key.kindWord != ValueKind::Real)
        return -1;
    const double real = key.real;
    if (!(real >= 0 && real < 2147483648.0) || std::signbit(real))
        return -1;
    const auto whole = static_cast<int64_t>(real);
    return static_cast<double>(whole) == real ? whole : -1;
}

CDS_Map::Node* CDS_Map::WholeFound(int64_t slot) const
{
    if (slot >= static_cast<int64_t>(m_wholeSize) || DataStructures_Get().precision != m_wholePrecision)
        return nullptr;
    return m_whole[slot];
}

void CDS_Map::KeepWhole(int64_t slot, Node* node) const
{
    if (DataStructures_Get().precision != m_wholePrecision) {
        ForgetAllWhole();
        m_wholePrecision = DataStructures_Get().precision;
    }
    if (slot >= static_cast<int64_t>(m_wholeSize)) {
        // Keys far beyond the entry count (sparse ids) stay with the index.
        if (slot >= 2 * static_cast<int64_t>(m_count) + 64)
            return;
        uint32_t size = m_wholeSize == 0 ? 16 : m_wholeSize;
        while (static_cast<int64_t>(size) <= slot) size *= 2;
        const size_t bytes = sizeof(Node*) * size;
        auto* grown = static_cast<Node**>(MemAllocClear(bytes));
        if (grown == nullptr)
            MemoryManager_OutOfMemory(bytes);
        if (m_whole != nullptr)
            std::memcpy(static_cast<void*>(grown), m_whole, sizeof(Node*) * m_wholeSize);
        MemFree(m_whole);
        m_whole = grown;
        m_wholeSize = size;
    }
    if (m_whole[slot] == m_lastWhole && node != m_lastWhole)
        m_lastWhole = nullptr;
    m_whole[slot] = node;
    m_wholeKept = true;
}

void CDS_Map::ForgetWhole(const Node* node)
{
    if (node == m_lastWhole)
        m_lastWhole = nullptr;
    const int64_t slot = WholeSlot(node->pair.key);
    if (slot >= 0 && slot < static_cast<int64_t>(m_wholeSize) && m_whole[slot] == node)
        m_whole[slot] = nullptr;
}

void CDS_Map::ForgetAllWhole() const
{
    if (m_wholeKept)
        std::memset(static_cast<void*>(m_whole), 0, sizeof(Node*) * m_wholeSize);
    m_wholeKept = false;
    m_lastWhole = nullptr;
}

CDS_Map::Node* CDS_Map::FindWholeKey(const ScriptValue& key, int64_t slot) const
{
    Node* node = FindNode(key, KeyHash(key));
    if (node != nullptr && node->pair.key.kindWord == ValueKind::Real &&
        std::bit_cast<uint64_t>(node->pair.key.real) == std::bit_cast<uint64_t>(key.real))
        KeepWhole(slot, node);
    return node;
}

DsMapPair* CDS_Map::FindText(const ScriptValue& key) const
{
    // As FindByLookUp finds it, with no call where the hash's first node holds the very record
    // asked with.
    if (Node* const node = FirstHoldingText(key); node != nullptr) [[likely]] {
        RememberText(node);
        RememberKeyEntry(node);
        return &node->pair;
    }
    return FindByLookUp(key);
}

DsMapPair* CDS_Map::FindOther(const ScriptValue& key) const
{
    if (const int64_t slot = WholeSlot(key); slot >= 0) {
        if (Node* node = WholeFound(slot); node != nullptr) [[likely]]
            return &node->pair;
    }
    return FindByLookUp(key);
}

DsMapPair* CDS_Map::FindByLookUp(const ScriptValue& key) const
{
    if (const int64_t slot = WholeSlot(key); slot >= 0) {
        Node* node = FindWholeKey(key, slot);
        return node != nullptr ? &node->pair : nullptr;
    }
    Node* node = Remembered(key);
    if (node == nullptr) {
        node = FindNode(key, KeyHash(key));
        Remember(key, node);
    }
    return node != nullptr ? &node->pair : nullptr;
}

void CDS_Map::Append(uint32_t hash, const ScriptValue& key, const ScriptValue& value)
{
    Node* node = static_cast<Node*>(MemAlloc(sizeof(Node)));
    if (node == nullptr)
        MemoryManager_OutOfMemory(sizeof(Node));
    node->hash = hash;
    node->sameHash = nullptr;
    node->pair.key.InitCopy(key);
    node->pair.value.InitCopy(value);
    m_mayHoldMarked |= DS_IsMarked(value);
    const uint32_t b = hash & m_mask;
    Bucket& bucket = BucketMade(b);
    // The new node follows its bucket's last one, or the last node of the nearest bucket below.
    Node* after = bucket.last;
    if (after == nullptr) {
        bucket.first = node;
        m_occupied[b >> 6] |= uint64_t(1) << (b & 63);
        const int64_t below = b > 0 ? OccupiedUpTo(b - 1) : -1;
        after = below >= 0 ? BucketOf(uint32_t(below))->last : nullptr;
    }
    bucket.last = node;
    node->previous = after;
    Node*& following = after != nullptr ? after->next : m_head;
    node->next = following;
    (node->next != nullptr ? node->next->previous : m_tail) = node;
    following = node;
    ++m_count;
    Node* group = m_index.First(hash);
    if (group == nullptr) {
        m_index.SetFirst(hash, node);
        // First of its hash, so no node before it compares equal (a text equal to an earlier
        // one, as the oldest map text may hold, is not remembered).
        RememberKeyEntry(node);
    } else {
        while (group->sameHash != nullptr)
            group = group->sameHash;
        group->sameHash = node;
    }
}

inline void CDS_Map::StoreValue(ScriptValue& slot, const ScriptValue& value)
{
    // A marked value is never a plain real: the commonest pair needs no note.
    if ((slot.kindWord | value.kindWord) == ValueKind::Real) [[likely]] {
        DS_CopyBits(slot, value);
        return;
    }
    m_mayHoldMarked |= DS_IsMarked(value);
    DS_SlotCopy(slot, value);
}

void CDS_Map::Unlink(Node* node)
{
    if (node == m_walkNode)
        m_walkNode = nullptr;
    if (node == m_lastRealNode)
        m_lastRealNode = nullptr;
    ForgetWhole(node);
    Node* group = m_index.First(node->hash);
    if (group == node) {
        if (node->sameHash != nullptr)
            m_index.SetFirst(node->hash, node->sameHash);
        else
            m_index.Remove(node->hash);
    } else {
        while (group->sameHash != node)
            group = group->sameHash;
        group->sameHash = node->sameHash;
    }
    const uint32_t b = node->hash & m_mask;
    Bucket& bucket = *BucketOf(b);
    if (bucket.first == node && bucket.last == node) {
        bucket = Bucket{nullptr, nullptr};
        m_occupied[b >> 6] &= ~(uint64_t(1) << (b & 63));
    } else if (bucket.first == node) {
        bucket.first = node->next;
    } else if (bucket.last == node) {
        bucket.last = node->previous;
    }
    (node->previous != nullptr ? node->previous->next : m_head) = node->next;
    (node->next != nullptr ? node->next->previous : m_tail) = node->previous;
    --m_count;
}

void CDS_Map::FreeNode(Node* node)
{
    ForgetKeyEntry(node);
    node->pair.key.Release();
    node->pair.value.Release();
    MemFree(node);
}

bool CDS_Map::Add(const ScriptValue& key, const ScriptValue& value)
{
    const uint32_t hash = KeyHash(key);
    if (FindNode(key, hash) != nullptr)
        return false;
    Append(hash, key, value);
    return true;
}

void CDS_Map::SetTextOther(const ScriptValue& key, const ScriptValue& value)
{
    // The entry that already holds this very key (the same record, the same bits), first of its
    // hash: set as SetByLookUp sets it, the key left as it is. The record is left naming the entry,
    // which is how a find by it answers with nothing called (FindHeldText), so the map's memory of
    // its last look-up is neither written nor asked (a set mostly names another key than the
    // look-up before it).
    Node* node = KeyEntry(key);
    if (node == nullptr) {
        node = FirstHoldingText(key);
        if (node == nullptr || std::memcmp(&node->pair.key, &key, sizeof key) != 0)
            return SetByLookUp(key, value, nullptr, -1);
        RememberKeyEntry(node);
    } else if (node->pair.key.flags != key.flags || node->pair.key.kindWord != key.kindWord) {
        return SetByLookUp(key, value, nullptr, -1);
    }
    StoreValue(node->pair.value, value);
}

void CDS_Map::SetOther(const ScriptValue& key, const ScriptValue& value, ScriptValue* oldValue)
{
    const int64_t slot = WholeSlot(key);
    if (slot >= 0) {
        if (Node* node = WholeFound(slot); node != nullptr) {
            // The entry's key holds these very bits: what every look-up finds stays as it is.
            if (oldValue != nullptr)
                oldValue->Assign(node->pair.value);
            m_lastRealNode = nullptr;
            DS_SlotCopy(node->pair.key, key);
            StoreValue(node->pair.value, value);
            return;
        }
    }
    SetByLookUp(key, value, oldValue, slot);
}

void CDS_Map::SetByLookUp(const ScriptValue& key, const ScriptValue& value, ScriptValue* oldValue, int64_t slot)
{
    Node* node = slot >= 0 ? nullptr : Remembered(key);
    if (node == nullptr) {
        const uint32_t hash = KeyHash(key);
        node = FindNode(key, hash);
        if (node == nullptr) {
            if (oldValue != nullptr)
                oldValue->Assign(value);
            Append(hash, key, value);
            return;
        }
    }
    if (oldValue != nullptr)
        oldValue->Assign(node->pair.value);
    // The entry takes the given key, which may compare unequal to keys its old one matched: the
    // remembered look-up is this key's now (or none, for a key that is neither a real nor a text). A key of
    // other bits or another kind may also change what whole-number keys find, save a text for
    // a text (equal texts are the same text).
    const ScriptValue& held = node->pair.key;
    const bool sameKey = held.kindWord == key.kindWord &&
                         (held.Is(ValueKind::String) || std::memcmp(&held.i64, &key.i64, sizeof key.i64) == 0);
    if (!sameKey)
        ForgetAllWhole();
    m_lastRealNode = nullptr;
    // The same text record (the usual case: a key kept in a variable) would take a count and give
    // it back, leaving the same bits.
    if (!(held.Is(ValueKind::String) && std::memcmp(&held, &key, sizeof key) == 0)) {
        ForgetKeyEntry(node);
        DS_SlotCopy(node->pair.key, key);
        // FindNode's answer for the key, so its first equal entry.
        RememberKeyEntry(node);
    }
    Remember(key, node);
    if (slot >= 0)
        KeepWhole(slot, node);
    StoreValue(node->pair.value, value);
}

bool CDS_Map::Replace(const ScriptValue& key, const ScriptValue& value)
{
    const int64_t slot = WholeSlot(key);
    Node* node = slot >= 0 ? WholeFound(slot) : nullptr;
    if (node == nullptr) {
        const uint32_t hash = KeyHash(key);
        node = FindNode(key, hash);
        if (node == nullptr) {
            Append(hash, key, value);
            return false;
        }
    }
    StoreValue(node->pair.value, value);
    return true;
}

bool CDS_Map::Delete(const ScriptValue& key)
{
    Node* node = FindNode(key, KeyHash(key));
    if (node == nullptr)
        return false;
    Unlink(node);
    FreeNode(node);
    return true;
}

bool CDS_Map::AddStringKey(const char* key, double real, const char* text)
{
    ScriptValue keyValue = ScriptValue::MakeUndefined();
    ScriptValue_InitString(keyValue, key);
    ScriptValue value = ScriptValue::MakeReal(real);
    if (text != nullptr)
        ScriptValue_InitString(value, text);
    const bool added = Add(keyValue, value);
    keyValue.Release();
    value.Release();
    return added;
}

int64_t CDS_Map::OccupiedUpTo(uint32_t upTo) const
{
    if (m_occupied == nullptr)
        return -1;
    uint32_t w = upTo >> 6;
    uint64_t bits = m_occupied[w] & (~uint64_t(0) >> (63 - (upTo & 63)));
    while (bits == 0) {
        if (w-- == 0)
            return -1;
        bits = m_occupied[w];
    }
    return int64_t(w) * 64 + 63 - std::countl_zero(bits);
}

DsMapPair* CDS_Map::FindFirst() const
{
    m_walkNode = m_head;
    return m_head != nullptr ? &m_head->pair : nullptr;
}

DsMapPair* CDS_Map::FindLast() const { return m_tail != nullptr ? &m_tail->pair : nullptr; }

// The first node of the walk whose key compares equal. A string equals only a string of the same
// text, which has the same hash, so for a string every candidate sits in one bucket and that
// bucket's first match is the walk's first match. Any other key may equal keys of other hashes
// (1 and 1.000000001, an int64 and a real it truncates to) and is looked for along the walk.
CDS_Map::Node* CDS_Map::FindNodeByWalk(const ScriptValue& key) const
{
    if (key.Is(ValueKind::String)) {
        const Bucket* found = BucketOf(KeyHash(key) & m_mask);
        if (found == nullptr)
            return nullptr;
        const Bucket& bucket = *found;
        for (Node* node = bucket.first; node != nullptr; node = NextInBucket(bucket, node)) {
            if (KeysEqual(node->pair.key, key))
                return node;
        }
        return nullptr;
    }
    for (Node* node = m_head; node != nullptr; node = node->next) {
        if (DS_Compare(node->pair.key, key) == 0)
            return node;
    }
    return nullptr;
}

DsMapPair* CDS_Map::FindNext(const ScriptValue& key) const
{
    // A string key is held by one entry at most, so the entry last answered is the one found when
    // it holds the same string record.
    const Node* found = m_walkNode != nullptr && !m_mayHoldEqualTexts && key.Is(ValueKind::String) &&
                                m_walkNode->pair.key.Is(ValueKind::String) && m_walkNode->pair.key.str == key.str
                            ? m_walkNode
                            : FindNodeByWalk(key);
    Node* next = found != nullptr ? found->next : nullptr;
    m_walkNode = next;
    return next != nullptr ? &next->pair : nullptr;
}

DsMapPair* CDS_Map::FindPrevious(const ScriptValue& key) const
{
    const Node* found = FindNodeByWalk(key);
    Node* previous = found != nullptr ? found->previous : nullptr;
    return previous != nullptr ? &previous->pair : nullptr;
}

void CDS_Map::RemoveAll()
{
    m_walkNode = nullptr;
    m_lastRealNode = nullptr;
    ForgetAllWhole();
    // Last bucket first, each bucket in its own order.
    for (int64_t b = m_tail != nullptr ? OccupiedUpTo(m_mask) : -1; b >= 0; b = b > 0 ? OccupiedUpTo(uint32_t(b) - 1) : -1) {
        Bucket& emptied = *BucketOf(uint32_t(b));
        const Bucket bucket = emptied;
        emptied = Bucket{nullptr, nullptr};
        m_occupied[b >> 6] &= ~(uint64_t(1) << (b & 63));
        for (Node* node = bucket.first; node != nullptr;) {
            Node* next = NextInBucket(bucket, node);
            FreeNode(node);
            node = next;
        }
    }
    m_head = m_tail = nullptr;
    m_count = 0;
    m_mayHoldMarked = false;
    m_mayHoldEqualTexts = false;
    m_index.Clear();
}

void CDS_Map::Clear()
{
    ++m_clearing;
    if (m_count > 0) {
        for (Node* node = m_mayHoldMarked ? m_head : nullptr; node != nullptr; node = node->next) {
            if (DS_IsMarked(node->pair.value))
                DS_DestroyMarked(node->pair.value);
        }
        RemoveAll();
    }
    DS_FinishDestroying();
    --m_clearing;
}

void CDS_Map::Assign(const CDS_Map* source)
{
    if (source == nullptr || source == this)
        return;
    RemoveAll();
    m_mayHoldEqualTexts = source->m_mayHoldEqualTexts;
    for (const Node* node = source->m_head; node != nullptr; node = node->next)
        Append(node->hash, node->pair.key, node->pair.value);
}

char* CDS_Map::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kDsMapRecordId);
    stream.WriteInt32(m_count);
    for (const Node* node = m_head; node != nullptr; node = node->next) {
        DS_WriteValue(stream, node->pair.key);
        DS_WriteValue(stream, node->pair.value);
    }
    return DS_StreamToText(stream);
}

bool CDS_Map::ReadFromString(const char* text, bool /*legacy: not used by maps*/)
{
    RemoveAll();
    if (text == nullptr || text[0] == '\0' || text[1] == '\0')
        return false;
    if (text[1] == ':') {
        ReadOldestText(text);
        return true;
    }
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kDsMapRecordId && id != kDsMapOldRecordId)
        return false;
    const int32_t count = stream.ReadInt32();
    // Every entry holds at least two kind words.
    if (!DS_CountFits(stream, count, 8))
        return false;
    ScriptValue key = ScriptValue::MakeUndefined();
    ScriptValue value = ScriptValue::MakeUndefined();
    bool accepted = true;
    for (int32_t i = 0; i < count && accepted; ++i) {
        accepted = DS_ReadValue(key, stream, DsReadMode::Current) && DS_ReadValue(value, stream, DsReadMode::Current);
        if (accepted)
            Add(key, value);
    }
    key.Release();
    value.Release();
    if (!accepted)
        RemoveAll();
    return accepted;
}

namespace {

// A field runs up to the next ':' or ',' or the end of the text.
size_t FieldLength(const char* text)
{
    size_t n = 0;
    while (text[n] != '\0' && text[n] != ':' && text[n] != ',')
        ++n;
    return n;
}

// The digits of the oldest map text: upper-case only ('A' and above count as letters).
uint8_t DigitPair(const char* pair)
{
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) >= 'A' ? c - 55 : c - 48); };
    return static_cast<uint8_t>((digit(pair[0]) << 4) | digit(pair[1]));
}

// A string field (its bytes as digit pairs; an odd last digit dropped) or a real field (the
// double's 8 bytes, most significant first; missing bytes read as 0, digits past 16 ignored).
void DecodeField(const char* field, size_t length, bool isString, ScriptValue& out)
{
    if (isString) {
        const size_t bytes = length / 2;
        char* text = static_cast<char*>(MemAllocClear(bytes + 1));
        if (text == nullptr)
            MemoryManager_OutOfMemory(bytes + 1);
        for (size_t i = 0; i < bytes; ++i)
            text[i] = static_cast<char>(DigitPair(field + 2 * i));
        ScriptValue_InitString(out, text);
        out.flags = 0;
        MemFree(text);
        return;
    }
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t byte = 2 * i + 1 < length ? DigitPair(field + 2 * i) : 0;
        bits = (bits << 8) | byte;
    }
    double real = 0.0;
    memcpy(&real, &bits, sizeof real);
    out = ScriptValue::MakeReal(real);
}

}  // namespace

void CDS_Map::ReadOldestText(const char* text)
{
    const char* p = text;
    for (;;) {
        // "F:" with F from '0' to '3': bit 0 a string key, bit 1 a string value. Anything else
        // ends the entries read so far.
        if (p[0] < '0' || p[0] > '3' || p[1] != ':')
            return;
        const int flags = p[0] - '0';
        p += 2;
        const size_t keyLength = FieldLength(p);
        const char* keyField = p;
        p += keyLength;
        if (*p != '\0')
            ++p;
        const size_t valueLength = FieldLength(p);
        const char* valueField = p;
        p += valueLength;

        ScriptValue key = ScriptValue::MakeUndefined();
        ScriptValue value = ScriptValue::MakeUndefined();
        DecodeField(keyField, keyLength, (flags & 1) != 0, key);
        DecodeField(valueField, valueLength, (flags & 2) != 0, value);
        m_mayHoldEqualTexts = true;
        Append(KeyHash(key), key, value);
        key.Release();
        value.Release();

        if (*p == '\0')
            return;
        ++p;
        if (*p == '\0')
            return;
    }
}

void CDS_Map::Mark(uint8_t* mark, int32_t length) const
{
    for (const Node* node = m_head; node != nullptr; node = node->next) {
        ScriptValue_GCMark(node->pair.key, mark, length);
        ScriptValue_GCMark(node->pair.value, mark, length);
    }
}
