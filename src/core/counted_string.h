#pragma once
// The record behind a string value: a zero-terminated text that values share by reference count.
// The text never changes once a value holds it, with one exception: a text held by one value alone
// may grow at its end in place (CountedString_AppendInPlace). Other string operations make new
// records. A record may also hold the end of another record's text instead of a block of its own
// (CountedString_ShareEnd): the end of a zero-terminated text is one itself.
#include <cstddef>
#include <cstdint>

struct CountedString {
    char* text;          // memory-manager block, or null for a string without text, or within textOwner's
    int32_t refCount;
    int32_t length;      // byte length of text at creation (0 for null text)
    int32_t capacity;    // bytes the text block holds before its terminating zero (at least length)
    // UTF-8 characters in text, -1 until measured (library/string_length keeps it): texts do not
    // change while shared, so a measure holds until an append in place.
    int32_t characters;
    // The maps' hash of text (CRC-32 up to its terminator), valid while textHashKnown: kept as the
    // character count is, for texts that serve as map keys again and again.
    uint32_t textHash;
    bool textHashKnown;
    // Every character of text is known to decode and encode again as the same bytes (ASCII, or a
    // two- or three-byte character in its shortest form): false until a built-in that made or read
    // the text knows it (the library's text built-ins keep it), so that its characters are counted
    // by their first bytes and its rest copied as bytes. encodingMeasured: the text has been looked
    // through, and selfEncoded says what was found (kept as the character count is).
    bool selfEncoded;
    bool encodingMeasured;
    // text lies in this record's own block, after the record (CountedString::Make): it is freed with
    // the record, and moves to a block of its own when it grows.
    bool textInline = false;
    // Character seekIndex (counted from 0) starts seekOffset bytes into text: the place the last
    // walk by character index reached (the library's text built-ins keep it), from which the next
    // one goes on. 0 and 0 until then; kept as the character count is.
    int32_t seekIndex;
    int32_t seekOffset;
    // The map entry whose key is this very record, and its map (library/ds_map keeps both): a key
    // set or found again in that map reaches its entry without the map's index. Both null when no
    // entry is remembered; an entry forgets itself here when it leaves its map or takes another key.
    const void* keyOfMap;
    void* keyEntry;
    // The record whose block holds text, which then is the end of that record's text (this record
    // holds one of its counts); null when text is this record's own block.
    CountedString* textOwner = nullptr;

    // Copy of text (null stays null), count 1.
    explicit CountedString(const char* source);
    // A new, uninitialised text block of length + 1 bytes, count 1; the caller fills it.
    explicit CountedString(int32_t textLength);
    // The same, with a short text in the record's own block: one block to take and to free.
    static CountedString* Make(int32_t textLength);
    // Takes over a text block that the caller made with Code_Main_Alloc; count 1.
    static CountedString* Adopt(char* ownedText, int32_t textLength);
    // Used only once the last count has been dropped and the text freed.
    ~CountedString() = default;

    // Drops one count; at zero frees the text and deletes the record.
    void Release();
    void AddRef() { ++refCount; }

    // Records come from the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    CountedString() = default;
    friend CountedString* CountedString_ShareEnd(CountedString* source, int32_t offset);
};

// Release of a record pointer that may be null; answers null so the caller can clear its pointer.
CountedString* CountedString_SafeRelease(CountedString* record);

// Texts longer than a record can count are not made.
constexpr int64_t kCountedStringLongest = 0x7FFFFFF0;

// Appends `bytes` bytes of `suffix` to a record only its caller holds (count 1, with a text),
// growing the block geometrically; the character measure is dropped, unless it says the text is
// self-encoded and the suffix is ASCII (each byte a character of its own). False, with the record
// untouched, for a shared record, a null text, or a result longer than kCountedStringLongest.
bool CountedString_AppendInPlace(CountedString* record, const char* suffix, int32_t bytes);

// A new record (count 1) whose text is source's from byte `offset` (0 to its length) to its end,
// held in source's block rather than copied; the character measure and the rest are the caller's
// to set. Null, with nothing made, when the end is shorter than half the block that would hold it
// (a short end keeps no long text alive: it is copied instead) or source has no text.
CountedString* CountedString_ShareEnd(CountedString* source, int32_t offset);
