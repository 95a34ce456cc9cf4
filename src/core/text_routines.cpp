/*
 * Edits and measures zero-terminated texts byte by byte. String_HashToNewline and Text_SplitLines
 * change the caller's buffer, while String_SetTrimmed and Common_WideToNarrow produce new blocks
 * from the memory manager.
 */
#include "core/text_routines.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/timing.h"

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char* CopyText(const char* begin, size_t length)
{
    auto* copy = static_cast<char*>(MemAlloc(length + 1));
    if (length > 0) std::memcpy(copy, begin, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

int String_HashToNewline(char* text)
{
    if (!text) return 0;
    int characters = 0;
    size_t out = 0;
    bool afterBackslash = false;
    for (size_t in = 0; text[in] != '\0'; ++in) {
        const char c = text[in];
        if (c == '#' && afterBackslash) {
            // The backslash was counted when it was written, so the count is already right: a\#b
            // becomes a#b and answers 3.
            text[out - 1] = '#';  // the backslash already written becomes the "#"
            afterBackslash = false;
            continue;
        }
        // out never passes in, so writing in place overwrites only bytes already read.
        text[out++] = c == '#' ? '\r' : c;
        if (!IsContinuationByte(static_cast<unsigned char>(c))) ++characters;
        afterBackslash = c == '\\';
    }
    text[out] = '\0';
    return characters;
}

void String_SetTrimmed(char** destination, const char* text)
{
    if (!destination) return;
    // The old text is freed before text is read, so text must not point into it.
    MemFree(*destination);
    *destination = nullptr;
    if (!text) return;
    // Without the unsigned cast, bytes of UTF-8 characters could be negative and be trimmed as
    // blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
    *destination = CopyText(begin, size_t(end - begin));
}

char* Common_WideToNarrow(const char16_t* wide)
{
    if (!wide) return nullptr;
    size_t length = 0;
    while (wide[length] != 0) ++length;
    auto* narrow = static_cast<char*>(MemAlloc(length + 1));
    // Only units up to 0xFF keep their value: 0x0141 becomes 0x41, "A".
    for (size_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(wide[i] & 0xFF);
    narrow[length] = '\0';
    return narrow;
}

void Platform_Sleep(int64_t microseconds) { Timing_Sleep(microseconds); }

bool Platform_NeedsVertexByteSwap() { return false; }

int Text_CountLineBreaks(const char* text)
{
    if (!text) return 0;
    int breaks = 0;
    char previous = '\0';
    for (const char* p = text; *p; ++p) {
        // CR LF is counted at its CR, so CR LF LF gives 2.
        if (*p == '\r' || (*p == '\n' && previous != '\r')) ++breaks;
        previous = *p;
    }
    return breaks;
}

char** Text_SplitLines(char* text, int n)
{
    if (!text || !*text || n <= 0) return nullptr;
    // The pointers lead into text, so text must outlive the array. Slots not written must read
    // null: a LF LF b with n = 3 gives a, null, b.
    auto** lines = static_cast<char**>(MemAllocClear(sizeof(char*) * size_t(n)));
    int line = 0;
    char* lineStart = text;
    for (char* p = text;; ++p) {
        const char c = *p;
        if (c != '\0' && c != '\r' && c != '\n') continue;
        if (p > lineStart) lines[line] = lineStart;
        if (c == '\0' || ++line == n) {
            *p = '\0';  // lines past the n-th are not stored: the text ends with the last stored line
            break;
        }
        *p = '\0';
        // The LF is stepped over here, else it would end an empty line of its own.
        if (c == '\r' && p[1] == '\n') *++p = '\0';
        lineStart = p + 1;
    }
    return lines;
}

int CSV_CountFields(const char* line)
{
    if (!line) return 0;
    int fields = 1;
    bool quoted = false;
    bool fieldStart = true;
    for (const char* p = line; *p; ++p) {
        if (quoted) {
            // Only a quote followed by a comma or the line's end closes; any other is text.
            if (*p == '"' && (p[1] == ',' || p[1] == '\0')) quoted = false;
            continue;
        }
        // A quote inside a field is plain text, so a"b,c" has 2 fields; "a,b",c also has 2, as its
        // first comma is quoted.
        if (*p == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (*p == ',') {
            ++fields;
            fieldStart = true;
        } else {
            fieldStart = false;
        }
    }
    return fields;
}
