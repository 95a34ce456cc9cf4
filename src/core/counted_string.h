#pragma once
// The record behind a string value: a zero-terminated text that values share by reference count.
// The text never changes after creation; string operations make new records.
#include <cstddef>
#include <cstdint>

struct CountedString {
    char* text;          // memory-manager block, or null for a string without text
    int32_t refCount;
    int32_t length;      // byte length of text at creation (0 for null text)

    // Copy of text (null stays null), count 1.
    explicit CountedString(const char* source);
    // A new, uninitialised text block of length + 1 bytes, count 1; the caller fills it.
    explicit CountedString(int32_t textLength);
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
};

// Release of a record pointer that may be null; answers null so the caller can clear its pointer.
CountedString* CountedString_SafeRelease(CountedString* record);
