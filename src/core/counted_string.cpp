/*
 * Makes, grows, shares and frees string records. A text lies in one of three places: a block of
 * its own, the record's own block (textInline), or another record's block (textOwner). Release and
 * CountedString_AppendInPlace choose their steps by these two fields, so a new way of making
 * records must set them correctly. Facts cached about a text, such as its hash and character
 * count, must be dropped or corrected whenever the text grows.
 */
#include "core/counted_string.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory_pool.h"
#include "core/value_memory.h"

namespace {

// The longest text held in its record's block: the two together fit the largest pooled block.
constexpr size_t kInlineTextLongest = MemoryPoolSet::kLargestBlock - sizeof(CountedString) - 1;
// Keeps the unsigned subtraction above from wrapping and leaves room for at least one byte of
// inline text.
static_assert(MemoryPoolSet::kLargestBlock > sizeof(CountedString) + 1);

// A record fresh from the private constructor: count 1, nothing measured or cached yet.
void StartRecord(CountedString& record, char* text, int32_t length, int32_t capacity)
{
    record.text = text;
    record.refCount = 1;
    record.length = length;
    record.capacity = capacity;
    record.characters = -1;
    record.textHash = 0;
    record.textHashKnown = false;
    record.selfEncoded = false;
    record.encodingMeasured = false;
    record.seekIndex = 0;
    record.seekOffset = 0;
    record.keyOfMap = nullptr;
    record.keyEntry = nullptr;
    record.textOwner = nullptr;
    record.textInline = false;
}

}  // namespace

void* CountedString::operator new(size_t size)
{
    return Code_Main_Alloc(size);
}

// For a record from Make this also frees the text, which lies in the same block.
void CountedString::operator delete(void* block)
{
    Code_Main_Free(block);
}

CountedString::CountedString(const char* source)
    : text(nullptr), refCount(1), length(0), capacity(0), characters(-1), textHash(0), textHashKnown(false),
      selfEncoded(false), encodingMeasured(false), seekIndex(0), seekOffset(0), keyOfMap(nullptr), keyEntry(nullptr)
{
    if (source == nullptr)
        return;
    const size_t n = strlen(source);
    text = static_cast<char*>(Code_Main_Alloc(n + 1));
    memcpy(text, source, n + 1);
    length = static_cast<int32_t>(n);
    capacity = length;
}

// Only the first byte is zeroed, so the caller must also write the terminator at textLength. A
// negative length stays in the length field while the block and capacity are sized as for 0.
CountedString::CountedString(int32_t textLength)
    : refCount(1), length(textLength), capacity(textLength < 0 ? 0 : textLength), characters(-1), textHash(0),
      textHashKnown(false), selfEncoded(false), encodingMeasured(false), seekIndex(0), seekOffset(0), keyOfMap(nullptr),
      keyEntry(nullptr)
{
    text = static_cast<char*>(Code_Main_Alloc(static_cast<size_t>(textLength < 0 ? 0 : textLength) + 1));
    text[0] = '\0';
}

CountedString* CountedString::Make(int32_t textLength)
{
    const size_t bytes = textLength < 0 ? 0 : static_cast<size_t>(textLength);
    if (bytes > kInlineTextLongest)
        return new CountedString(textLength);
    // Placement needs the global ::new, because the class's own operator new hides it. Make(5)
    // takes sizeof(CountedString) + 6 bytes, and the text starts right after the record.
    CountedString* record = ::new (Code_Main_Alloc(sizeof(CountedString) + bytes + 1)) CountedString();
    StartRecord(*record, reinterpret_cast<char*>(record + 1), textLength, static_cast<int32_t>(bytes));
    record->text[0] = '\0';
    record->textInline = true;
    return record;
}

// Capacity is taken from textLength, so the block must hold at least textLength + 1 bytes; a later
// append writes up to that capacity without growing. A null text gives length 0 whatever
// textLength says.
CountedString* CountedString::Adopt(char* ownedText, int32_t textLength)
{
    CountedString* record = new CountedString();
    const int32_t length = ownedText != nullptr ? textLength : 0;
    StartRecord(*record, ownedText, length, length < 0 ? 0 : length);
    return record;
}

void CountedString::Release()
{
    if (--refCount > 0)
        return;
    // A borrowed text is given back by dropping the owner's count, which may free the owner in
    // turn. That goes one level deep at most, since CountedString_ShareEnd always names the record
    // that holds the block. An inline text needs no step of its own.
    if (textOwner != nullptr)
        textOwner->Release();
    else if (!textInline)
        Code_Main_Free(text);
    text = nullptr;
    length = 0;
    capacity = 0;
    delete this;
}

CountedString* CountedString_SafeRelease(CountedString* record)
{
    if (record != nullptr)
        record->Release();
    return nullptr;
}

namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

bool IsAscii(const char* bytes, int32_t count)
{
    // The bytes are ORed together, so the result reaches 0x80 only if some byte has its top bit
    // set. No bytes at all count as ASCII, so an empty append keeps the measure.
    unsigned char any = 0;
    for (int32_t i = 0; i < count; ++i)
        any |= static_cast<unsigned char>(bytes[i]);
    return any < kFirstNonAscii;
}

}  // namespace

bool CountedString_AppendInPlace(CountedString* record, const char* suffix, int32_t bytes)
{
    // A shared end holds a count of its owner, so a caller holding the only count knows no other
    // record reads this block or relies on its terminator. A record that borrows its text cannot
    // grow it, as the block is not its own. The suffix must lie outside this record's text,
    // because growing may move the block before the suffix is read.
    if (record == nullptr || record->refCount != 1 || record->text == nullptr || record->textOwner != nullptr ||
        bytes < 0 || record->length < 0)
        return false;
    const int64_t newLength = int64_t(record->length) + bytes;
    if (newLength > kCountedStringLongest)
        return false;
    if (newLength > record->capacity) {
        // Capacity 10 with 13 bytes needed grows to 20; capacity 3 with 5 needed grows to 16.
        const int64_t grown = std::min<int64_t>(kCountedStringLongest, std::max<int64_t>({newLength, 2 * int64_t(record->capacity), 16}));
        if (record->textInline) {
            // An inline text is not the start of a block, so it cannot be reallocated; it is
            // copied out with its terminator, and its old bytes stay unused until the record is
            // freed.
            char* block = static_cast<char*>(Code_Main_Alloc(static_cast<size_t>(grown) + 1));
            memcpy(block, record->text, static_cast<size_t>(record->length) + 1);
            record->text = block;
            record->textInline = false;
        } else {
            record->text = static_cast<char*>(Code_Main_ReAlloc(record->text, static_cast<size_t>(grown) + 1));
        }
        record->capacity = static_cast<int32_t>(grown);
    }
    if (bytes > 0)
        memcpy(record->text + record->length, suffix, static_cast<size_t>(bytes));
    record->length = static_cast<int32_t>(newLength);
    record->text[newLength] = '\0';
    record->textHashKnown = false;
    // A text of whole characters each in its own form ends where its last character does, so ASCII
    // bytes after it are characters of their own: the measure holds with them.
    const bool measureHolds = record->encodingMeasured && record->selfEncoded && record->characters >= 0 &&
                              IsAscii(record->text + (newLength - bytes), bytes);
    if (measureHolds) {
        // A measured two-byte character followed by "ab" goes from 1 character to 3, while the
        // length goes from 2 to 4.
        record->characters += bytes;
    } else {
        record->characters = -1;
        record->selfEncoded = false;
        record->encodingMeasured = false;
    }
    record->seekIndex = 0;
    record->seekOffset = 0;
    return true;
}

CountedString* CountedString_ShareEnd(CountedString* source, int32_t offset)
{
    if (source == nullptr || source->text == nullptr || offset < 0 || offset > source->length)
        return nullptr;
    // Ends of ends point straight at the record that holds the block, so no chain of owners forms.
    CountedString* owner = source->textOwner != nullptr ? source->textOwner : source;
    const int32_t bytes = source->length - offset;
    // The block holds capacity + 1 bytes; an end of at least half of it wastes at most as much as it
    // holds, and ends taken of ends shrink the text they keep alive by half at every copy.
    if (2 * int64_t(bytes) < int64_t(owner->capacity) + 1)
        return nullptr;
    CountedString* record = new CountedString();
    StartRecord(*record, source->text + offset, bytes, bytes);
    record->textOwner = owner;
    owner->AddRef();
    return record;
}
