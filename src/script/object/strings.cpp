/*
 * Bridges zero-terminated UTF-8 script text and the UTF-16 unit indexes that string operations
 * use. The cursor decodes code points for the unit count, the UTF-16 string and the indexed
 * lookup, and the encoder turns units back into UTF-8. White-space and digit tests, two text
 * builders and a literal matcher complete the helpers. Decoding loops treat code point 0 as the
 * end of the text.
 */
#include "script/object/strings.h"

#include <cstring>

#include <utf8proc.h>

#include "core/memory_manager.h"
#include "core/value.h"
#include "core/value_string.h"

namespace {

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Must count as the C_UTF16String constructor writes, since this count sizes its block. An "a"
// followed by U+1F600 gives 1 + 2 = 3 units.
int32_t CountUnits(const char* text)
{
    UTF8Cursor cursor(text);
    int32_t units = 0;
    while (uint32_t cp = cursor.Next()) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Writes no terminator, and out needs room for four bytes. U+20AC becomes E2 82 AC. Surrogate
// values are not refused; they take the three-byte form.
int32_t JS_EncodeUTF8(uint32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp < 0x1FFFFF) {
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

UTF8Cursor::UTF8Cursor(const char* text)
    : start(text ? text : ""), position(start), length(static_cast<int32_t>(std::strlen(start)))
{
}

uint32_t UTF8Cursor::Next()
{
    const auto lead = static_cast<uint8_t>(*position);
    // Moves even past the terminator, so a caller must stop at the first 0 and not call again.
    ++position;
    if (lead < 0x80)
        return lead;
    int32_t continuation;
    uint32_t cp;
    if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        cp = lead & 0x07;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        cp = lead & 0x0F;
    } else {
        // 110xxxxx, and a stray continuation byte read as a two-byte lead.
        continuation = 1;
        cp = lead & 0x1F;
    }
    // Each continuation byte shifts in six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC. The
    // terminator check keeps a truncated sequence inside the text.
    for (int32_t i = 0; i < continuation && *position != '\0'; ++i, ++position)
        cp = (cp << 6) | (static_cast<uint8_t>(*position) & 0x3F);
    return cp;
}

C_UTF16String::C_UTF16String(const char* utf8)
{
    m_length = CountUnits(utf8);
    // At least one unit is allocated, so an empty text still owns a block.
    m_units = static_cast<uint16_t*>(MemAllocClear(sizeof(uint16_t) * static_cast<size_t>(m_length > 0 ? m_length : 1)));
    UTF8Cursor cursor(utf8);
    int32_t at = 0;
    while (uint32_t cp = cursor.Next()) {
        if (cp < 0x10000) {
            m_units[at++] = static_cast<uint16_t>(cp);
        } else {
            // U+1F600 minus 0x10000 is 0xF600: its upper bits 0x3D give D83D and its low ten bits
            // 0x200 give DE00. The low half needs no subtraction, because 0x10000 has no bits
            // there.
            m_units[at++] = static_cast<uint16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            m_units[at++] = static_cast<uint16_t>(0xDC00 | (cp & 0x3FF));
        }
    }
}

C_UTF16String::~C_UTF16String() { MemFree(m_units); }

int32_t C_UTF16String::IndexOf(const C_UTF16String& needle, int32_t start) const
{
    if (start < 0)
        start = 0;
    if (needle.m_length == 0)
        return start < m_length ? start : m_length;
    if (start >= m_length)
        return -1;
    // The bound keeps the whole needle inside the text: with 5 units and a needle of 2, the last
    // index tried is 3. A needle longer than the text never enters the loop.
    for (int32_t at = start; at + needle.m_length <= m_length; ++at) {
        if (std::memcmp(m_units + at, needle.m_units, sizeof(uint16_t) * static_cast<size_t>(needle.m_length)) == 0)
            return at;
    }
    return -1;
}

void C_UTF16String::SubstringToValue(ScriptValue& result, int32_t start, int32_t count) const
{
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    if (start + count > m_length)
        count = m_length > start ? m_length - start : 0;
    // Six bytes per unit is ample: a single unit encodes to at most three bytes and a surrogate
    // pair to four.
    char* text = static_cast<char*>(MemAllocClear(static_cast<size_t>(count) * 6 + 1));
    int32_t out = 0;
    const int32_t end = start + count;
    int32_t at = start;
    while (at < end) {
        uint32_t unit = m_units[at++];
        // Looks ahead only within the range, so a high surrogate in the last place is not joined
        // to the unit beyond it and is encoded by itself.
        if (IsHighSurrogate(unit) && at < end) {
            const uint32_t next = m_units[at];
            if (IsLowSurrogate(next)) {
                ++at;
                // 0xD7C0 is 0xD800 less 0x40, which adds the 0x10000 offset back during the shift.
                // D83D DE00 gives 0x7D << 10 = 0x1F400, then | 0x200 = 0x1F600.
                unit = ((unit - 0xD7C0) << 10) | (next - 0xDC00);
            } else {
                // The high surrogate is dropped; the next unit is handled by itself.
                continue;
            }
        }
        out += JS_EncodeUTF8(unit, text + out);
    }
    text[out] = '\0';
    ScriptValue_SetString(result, text);
    MemFree(text);
}

// Decodes from the start of the text on each call, so the cost grows with the index. For "a"
// followed by U+1F600, indexes 0 to 2 give 0x61, 0xD83D and 0xDE00, and index 3 gives 0.
uint16_t UTF8_CharCodeAt(const ScriptValue& value, int32_t index)
{
    const char* text = ScriptValue_GetText(value);
    if (!text || index < 0)
        return 0;
    UTF8Cursor cursor(text);
    int32_t at = 0;
    while (uint32_t cp = cursor.Next()) {
        if (cp > 0xFFFF) {
            if (at == index)
                return static_cast<uint16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            if (at + 1 == index)
                return static_cast<uint16_t>(0xDC00 | (cp & 0x3FF));
            at += 2;
        } else {
            if (at == index)
                return static_cast<uint16_t>(cp);
            ++at;
        }
    }
    return 0;
}

bool JS_IsWhiteSpace(uint32_t codePoint)
{
    switch (codePoint) {
    case 0x20: case 0x09: case 0x0A: case 0x0D: case 0x0B: case 0xA0: case 0x0C: case 0x2028:
        return true;
    default:
        break;
    }
    if (codePoint <= 0xA0 || codePoint > 0x10FFFF)
        return false;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
    // The range test relies on utf8proc numbering its categories from ZS to CO consecutively.
    return category == UTF8PROC_CATEGORY_MC || (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_CO);
}

// The search stops at the radix, so 'F' gives 15 in radix 16 and 'g' gives -1. A radix above 36
// acts as 36.
int32_t JS_DigitValue(uint32_t character, int32_t radix)
{
    for (int32_t i = 0; i < radix && i < 36; ++i) {
        if (character == static_cast<uint32_t>(kLowerDigits[i]) || character == static_cast<uint32_t>(kUpperDigits[i]))
            return i;
    }
    return -1;
}

bool JS_IsDigitInRadix(uint32_t character, int32_t radix) { return JS_DigitValue(character, radix) >= 0; }

// Does not advance length; the caller does that after writing. Growth moves the block, so earlier
// pointers into it become invalid.
char* TextBuffer::Reserve(int32_t n)
{
    if (capacity - length - 1 < n) {
        int32_t grown = capacity == 0 ? n * 3 / 2 : capacity * 3 / 2;
        // Growth by half may fall short of a large request: with capacity 9, length 5 and n 20, 13
        // is under 25, so 37 is taken.
        if (grown < n + length)
            grown = (n + length) * 3 / 2;
        char* block = static_cast<char*>(MemAllocClear(static_cast<size_t>(grown)));
        if (text)
            std::memcpy(block, text, static_cast<size_t>(capacity));
        MemFree(text);
        text = block;
        capacity = grown;
    }
    return text + length;
}

// The source must not point into this buffer, because Reserve may free the old block before the
// copy.
void TextBuffer::Append(const char* source)
{
    if (!source)
        return;
    const auto n = static_cast<int32_t>(std::strlen(source));
    char* at = Reserve(n + 1);
    std::memcpy(at, source, static_cast<size_t>(n) + 1);
    // Leaves the terminator out of the length, so the next append overwrites it.
    length += n;
}

// The struct has no destructor, so its owner must call this; the buffer can be used again
// afterwards.
void TextBuffer::Free()
{
    MemFree(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}

// The block must start zeroed, because both append methods find the end with strlen.
JS_TextBuilder::JS_TextBuilder() : m_text(static_cast<char*>(MemAllocClear(kCapacity))) {}

JS_TextBuilder::~JS_TextBuilder() { MemFree(m_text); }

void JS_TextBuilder::Append(const char* source)
{
    if (!source)
        return;
    size_t end = std::strlen(m_text);
    while (*source && end + 1 < static_cast<size_t>(kCapacity)) m_text[end++] = *source++;
    m_text[end] = '\0';
}

void JS_TextBuilder::AppendChar(int32_t byte)
{
    const size_t end = std::strlen(m_text);
    if (end + 1 >= static_cast<size_t>(kCapacity))
        return;
    // Stores one raw byte, not a code point; a byte of 0 leaves the text as long as before.
    m_text[end] = static_cast<char>(byte & 0xFF);
    m_text[end + 1] = '\0';
}

JSLiteralMatch* JS_MatchLiteralAt(const char* text, int32_t position, const char* literal)
{
    // A position equal to the text's length passes, but only an empty literal matches there.
    if (!text || !literal || position < 0 || static_cast<size_t>(position) > std::strlen(text))
        return nullptr;
    const size_t n = std::strlen(literal);
    if (std::strncmp(text + position, literal, n) != 0)
        return nullptr;
    // Finding "bc" at position 1 of "abcd" gives an end of 3, the byte just after the match.
    return new JSLiteralMatch{position + static_cast<int32_t>(n), 0};
}
