#include "library/utf8_text.h"

#include <cstring>

#include "core/memory_manager.h"

namespace {

using Byte = unsigned char;

char* NewText(size_t bytes)
{
    char* text = static_cast<char*>(MemAlloc(bytes + 1));
    text[bytes] = '\0';
    return text;
}

void Replace(char** owned, char* text)
{
    MemFree(*owned);
    *owned = text;
}

// Writes [text, end) with the first (or every) occurrence of needle replaced at out (unterminated)
// and answers the byte count; with a null out only counts.
size_t WriteReplaced(char* out, const char* text, const char* end, const char* needle, int32_t needleChars,
                     const char* replacement, bool all)
{
    size_t bytes = 0;
    auto put = [&](const char* from, size_t count) {
        if (out != nullptr)
            memcpy(out + bytes, from, count);
        bytes += count;
    };
    const size_t replacementBytes = strlen(replacement);
    const char* rest = text;
    while (needleChars > 0 && rest < end) {
        const char* found = UTF8_FindWithin(rest, end, needle, nullptr);
        if (found == nullptr)
            break;
        put(rest, static_cast<size_t>(found - rest));
        put(replacement, replacementBytes);
        rest = found;
        UTF8_SkipWithin(rest, end, needleChars);
        if (!all)
            break;
    }
    put(rest, static_cast<size_t>(end - rest));
    return bytes;
}

}  // namespace

int UTF8_SequenceLength(const char* p)
{
    const Byte b0 = static_cast<Byte>(p[0]);
    if (b0 < 0x80)
        return 1;
    if (p[1] == '\0')
        return 1;
    if ((b0 & 0x20) == 0)
        return 2;
    return p[2] == '\0' ? 2 : 3;
}

uint32_t UTF8_DecodeChar(const char* p)
{
    const Byte b0 = static_cast<Byte>(p[0]);
    if (b0 < 0x80)
        return b0;
    const int length = UTF8_SequenceLength(p);
    const uint32_t b1 = length > 1 ? static_cast<Byte>(p[1]) : 0;
    if ((b0 & 0x20) == 0)
        return ((b0 & 0x1Fu) << 6) | (b1 & 0x3F);
    const uint32_t b2 = length > 2 ? static_cast<Byte>(p[2]) : 0;
    return ((uint32_t(b0) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)) & 0xFFFF;
}

uint32_t UTF8_ReadChar(const char*& p)
{
    const uint32_t c = UTF8_DecodeChar(p);
    if (*p != '\0')
        p += UTF8_SequenceLength(p);
    return c;
}

int UTF8_CharSize(uint32_t c)
{
    c &= 0xFFFF;
    return c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
}

void UTF8_WriteChar(char*& p, uint32_t c)
{
    c &= 0xFFFF;
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | ((c >> 6) & 0x1F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
}

int32_t UTF8_Length(const char* text)
{
    return text != nullptr ? UTF8_LengthWithin(text, text + strlen(text)) : 0;
}

const char* UTF8_Advance(const char* text, int32_t index)
{
    if (text == nullptr)
        return nullptr;
    const char* p = text;
    for (; index > 0 && *p != '\0'; --index)
        p += UTF8_SequenceLength(p);
    return p;
}

int UTF8_CompareN(const char* a, const char* b, int32_t n)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (int32_t i = 0; i < n; ++i) {
        if (*a == '\0' && *b == '\0')
            return 0;
        const uint32_t ca = UTF8_ReadChar(a);
        const uint32_t cb = UTF8_ReadChar(b);
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);
    }
    return 0;
}

int UTF8_CompareNoCase(const char* a, const char* b)
{
    auto fold = [](uint32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (;;) {
        const bool aEnded = *a == '\0';
        const bool bEnded = *b == '\0';
        const uint32_t ca = fold(UTF8_ReadChar(a));
        const uint32_t cb = fold(UTF8_ReadChar(b));
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);
        if (aEnded || bEnded)
            return 0;
    }
}

const char* UTF8_FindFrom(const char* text, const char* needle)
{
    return text != nullptr ? UTF8_FindWithin(text, text + strlen(text), needle, nullptr) : nullptr;
}

int32_t UTF8_Find(const char* needle, const char* text)
{
    return text != nullptr ? UTF8_FindIn(needle, {text, text + strlen(text), -1}) : -1;
}

void UTF8_Substring(char** dest, const char* source, int32_t start, int32_t count)
{
    const char* first = UTF8_Advance(source != nullptr ? source : "", start < 0 ? 0 : start);
    const char* last = UTF8_Advance(first, count < 0 ? 0 : count);
    const size_t bytes = static_cast<size_t>(last - first);
    char* text = NewText(bytes);
    memcpy(text, first, bytes);
    Replace(dest, text);
}

size_t UTF8_WriteDeleted(char* out, const char* text, int32_t position, int32_t count)
{
    if (text == nullptr)
        text = "";
    return UTF8_WriteDeletedSpan(out, {text, text + strlen(text), -1}, position, count, nullptr);
}

void UTF8_DeleteInPlace(char** text, int32_t position, int32_t count)
{
    if (text == nullptr || *text == nullptr)
        return;
    const size_t bytes = strlen(*text);
    char* edited = NewText(bytes + kUTF8ReencodeGrowth);
    edited[UTF8_WriteDeletedSpan(edited, {*text, *text + bytes, -1}, position, count, nullptr)] = '\0';
    Replace(text, edited);
}

void String_AppendOwned(char** text, const char* tail)
{
    const size_t head = *text != nullptr ? strlen(*text) : 0;
    const size_t extra = tail != nullptr ? strlen(tail) : 0;
    char* joined = NewText(head + extra);
    if (head > 0)
        memcpy(joined, *text, head);
    if (extra > 0)
        memcpy(joined + head, tail, extra);
    Replace(text, joined);
}

void String_ReplaceUTF8(char** result, const char* text, const char* needle, const char* replacement, bool all)
{
    if (text == nullptr)
        text = "";
    if (replacement == nullptr)
        replacement = "";
    const char* end = text + strlen(text);
    const int32_t needleChars = UTF8_Length(needle);
    const size_t bytes = WriteReplaced(nullptr, text, end, needle, needleChars, replacement, all);
    char* out = NewText(bytes);
    WriteReplaced(out, text, end, needle, needleChars, replacement, all);
    Replace(result, out);
}
