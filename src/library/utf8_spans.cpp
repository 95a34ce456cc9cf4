// The UTF-8 routines for texts whose terminator's place is known: runs of ASCII bytes, where every
// byte is a character of its own and re-encodes as itself, are measured a vector register at a
// time and copied or searched as bytes; only the other characters are walked one by one.
#include <cstring>

#include "library/utf8_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Byte = unsigned char;

constexpr Byte kFirstNonAscii = 0x80;
// The first bytes of characters of two and three bytes start here.
constexpr Byte kFirstLead = 0xC0;

// The stretch an ASCII run is measured in before a search looks into it: a search that meets its
// needle early does not measure the whole run first.
constexpr size_t kSearchStretch = 256;

bool IsAscii(const char* p) { return static_cast<Byte>(*p) < kFirstNonAscii; }

bool IsContinuation(char c) { return (static_cast<Byte>(c) & 0xC0) == 0x80; }

// The bytes from p that decode and encode again as themselves: ASCII, and characters in their
// shortest two- and three-byte forms (a lead cut short, an over-long form or a continuation byte
// that is not one re-encodes otherwise); *characters counts the characters among them.
size_t SelfEncodedRun(const char* p, const char* end, int32_t* characters)
{
    const char* q = p;
    int32_t count = 0;
    while (q < end) {
        const Byte lead = static_cast<Byte>(*q);
        if (lead < kFirstNonAscii) {
            const size_t run = UTF8_AsciiRun(q, end);
            q += run;
            count += static_cast<int32_t>(run);
        } else if (lead >= 0xC2 && lead <= 0xDF && end - q >= 2 && IsContinuation(q[1])) {
            q += 2;
            ++count;
        } else if ((lead & 0xF0) == 0xE0 && end - q >= 3 && IsContinuation(q[1]) && IsContinuation(q[2]) &&
                   (lead != 0xE0 || static_cast<Byte>(q[1]) >= 0xA0)) {
            q += 3;
            ++count;
        } else {
            break;
        }
    }
    *characters = count;
    return static_cast<size_t>(q - p);
}

// The first match of needle (needleChars characters, at least one) at a character position within
// [text, end); *index is the character index of the match.
const char* FindWithin(const char* text, const char* end, const char* needle, int32_t needleChars, int32_t* index)
{
    const uint32_t first = UTF8_DecodeChar(needle);
    const bool asciiFirst = first != 0 && first < kFirstNonAscii;
    int32_t i = 0;
    for (const char* p = text; p < end;) {
        if (!IsAscii(p)) {
            // A character of more bytes may still decode to an ASCII code (an over-long encoding).
            if (UTF8_DecodeChar(p) == first && UTF8_CompareN(p, needle, needleChars) == 0) {
                *index = i;
                return p;
            }
            p += UTF8_SequenceLength(p);
            ++i;
            continue;
        }
        const size_t stretch = static_cast<size_t>(end - p) < kSearchStretch ? static_cast<size_t>(end - p) : kSearchStretch;
        const char* runEnd = p + UTF8_AsciiRun(p, p + stretch);
        // In the run only a byte equal to the needle's first code can start a match.
        for (const char* q = p; asciiFirst && q < runEnd; ++q) {
            q = static_cast<const char*>(memchr(q, static_cast<int>(first), static_cast<size_t>(runEnd - q)));
            if (q == nullptr)
                break;
            if (UTF8_CompareN(q, needle, needleChars) == 0) {
                *index = i + static_cast<int32_t>(q - p);
                return q;
            }
        }
        i += static_cast<int32_t>(runEnd - p);
        p = runEnd;
    }
    return nullptr;
}

// The characters of a self-encoded text are its bytes other than continuation bytes (each
// character is its first byte and the continuation bytes that follow): a stretch of bytes is
// counted a register at a time, and p moved over what it holds.
int32_t SkipSelfEncoded(const char*& p, const char* end, int32_t count)
{
    int32_t skipped = 0;
#if defined(__SSE2__)
    constexpr int32_t kBlock = 16;
    // A block holds at most 16 first bytes, so skipping it never passes the character wanted.
    bool inBlock = false;
    const __m128i firstContinuation = _mm_set1_epi8(static_cast<char>(0xC0));
    while (end - p >= kBlock && count - skipped >= kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Continuation bytes 0x80-0xBF are the signed bytes below 0xC0's -64.
        const int continuations = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, firstContinuation));
        skipped += kBlock - __builtin_popcount(static_cast<unsigned>(continuations));
        p += kBlock;
        inBlock = true;
    }
    // The last character counted may go on past the block.
    while (inBlock && p < end && IsContinuation(*p))
        ++p;
#endif
    for (; skipped < count && p < end; ++skipped)
        p += UTF8_SequenceLength(p);
    return skipped;
}

}  // namespace

size_t UTF8_AsciiRun(const char* p, const char* end)
{
    const char* q = p;
#if defined(__SSE2__)
    auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    // Four registers at a look while no byte has its top bit set, then one at a time.
    for (; end - q >= 64; q += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(load(q), load(q + 16)), _mm_or_si128(load(q + 32), load(q + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; end - q >= 16; q += 16) {
        const int high = _mm_movemask_epi8(load(q));
        if (high != 0)
            return static_cast<size_t>(q - p) + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    while (q < end && IsAscii(q))
        ++q;
    return static_cast<size_t>(q - p);
}

int32_t UTF8_SkipWithin(const char*& p, const char* end, int32_t count)
{
    int32_t skipped = 0;
    while (skipped < count && p < end) {
        if (IsAscii(p)) {
            const size_t left = static_cast<size_t>(count - skipped);
            const size_t bytes = static_cast<size_t>(end - p);
            const size_t run = UTF8_AsciiRun(p, p + (bytes < left ? bytes : left));
            p += run;
            skipped += static_cast<int32_t>(run);
        } else {
            p += UTF8_SequenceLength(p);
            ++skipped;
        }
    }
    return skipped;
}

int32_t UTF8_LengthWithin(const char* text, const char* end)
{
    const char* p = text;
    return UTF8_SkipWithin(p, end, INT32_MAX);
}

const char* UTF8_FindWithin(const char* text, const char* end, const char* needle, int32_t* index)
{
    int32_t found = -1;
    const char* at = nullptr;
    if (text != nullptr && needle != nullptr) {
        const int32_t needleChars = UTF8_Length(needle);
        if (needleChars == 0) {
            at = text;  // the empty needle matches at the first position tried
            found = 0;
        } else {
            at = FindWithin(text, end, needle, needleChars, &found);
        }
    }
    if (index != nullptr)
        *index = at != nullptr ? found : -1;
    return at;
}

const char* UTF8_FindBytes(const char* text, const char* end, const char* needle, size_t needleBytes)
{
    // One byte of the needle is looked for: its first, unless that is the first byte of a
    // character of more bytes (neighbouring characters often share it), then its last. The places
    // it is found at go up, so the first whole match found is the first there is.
    if (static_cast<size_t>(end - text) < needleBytes)
        return nullptr;
    const size_t anchor = static_cast<Byte>(needle[0]) >= kFirstLead ? needleBytes - 1 : 0;
    for (const char* p = text + anchor; static_cast<size_t>(end - p) >= needleBytes - anchor; ++p) {
        p = static_cast<const char*>(memchr(p, needle[anchor], static_cast<size_t>(end - p) - (needleBytes - anchor) + 1));
        if (p == nullptr)
            return nullptr;
        if (memcmp(p - anchor, needle, needleBytes) == 0)
            return p - anchor;
    }
    return nullptr;
}

int32_t UTF8_FindIn(const char* needle, const UTF8_Span& text)
{
    int32_t index = -1;
    if (needle == nullptr || *needle == '\0' || text.text == text.end)
        return index;
    const size_t needleBytes = strlen(needle);
    // A text of one-byte characters is ASCII throughout when its last byte is (only a lead cut
    // short by the end is one character of another byte): with an ASCII needle, characters match
    // where bytes do.
    if (text.SingleByte() && IsAscii(text.end - 1) && UTF8_AsciiRun(needle, needle + needleBytes) == needleBytes) {
        const char* found = UTF8_FindBytes(text.text, text.end, needle, needleBytes);
        return found != nullptr ? static_cast<int32_t>(found - text.text) : index;
    }
    if (text.selfEncoded && !text.SingleByte() && UTF8_IsSelfEncoded(needle, needle + needleBytes)) {
        // Both in shortest forms: characters match where their bytes do, and a match of bytes
        // starts at a character (the needle starts with a first byte).
        const char* found = UTF8_FindBytes(text.text, text.end, needle, needleBytes);
        if (found == nullptr)
            return index;
        const char* p = text.text;
        return SkipSelfEncoded(p, found, INT32_MAX);
    }
    UTF8_FindWithin(text.text, text.end, needle, &index);
    return index;
}

size_t UTF8_WriteReencoded(char* out, const char* from, const char* end, int32_t* characters)
{
    size_t bytes = 0;
    int32_t count = 0;
    for (const char* p = from; p < end;) {
        int32_t runCharacters = 0;
        const size_t run = SelfEncodedRun(p, end, &runCharacters);
        if (run > 0) {
            if (out != nullptr)
                memcpy(out + bytes, p, run);
            bytes += run;
            p += run;
            count += runCharacters;
            continue;
        }
        const uint32_t c = UTF8_ReadChar(p);
        if (c == 0)
            break;  // an over-long encoding of 0 ends the text
        if (out != nullptr) {
            char* o = out + bytes;
            UTF8_WriteChar(o, c);
        }
        bytes += static_cast<size_t>(UTF8_CharSize(c));
        ++count;
    }
    if (characters != nullptr)
        *characters = count;
    return bytes;
}

int32_t UTF8_Skip(const UTF8_Span& span, const char*& p, int32_t count)
{
    if (span.selfEncoded && !span.SingleByte())
        return SkipSelfEncoded(p, span.end, count);
    if (!span.SingleByte())
        return UTF8_SkipWithin(p, span.end, count);
    const int64_t left = span.end - p;
    const int32_t skipped = count <= 0 ? 0 : (count < left ? count : static_cast<int32_t>(left));
    p += skipped;
    return skipped;
}

int32_t UTF8_SkipFrom(const UTF8_Span& span, const char*& p, int32_t index, int32_t count)
{
    if (span.characters >= 0 && index >= 0 && index <= span.characters && count >= span.characters - index) {
        p = span.end;
        return span.characters - index;
    }
    return UTF8_Skip(span, p, count);
}

int32_t UTF8_SkipBackSelfEncoded(const UTF8_Span& span, const char*& p, int32_t count)
{
    // Each character is its first byte and the continuation bytes after it.
    int32_t passed = 0;
    for (; passed < count && p > span.text; ++passed) {
        --p;
        while (p > span.text && IsContinuation(*p))
            --p;
    }
    return passed;
}

bool UTF8_IsSelfEncoded(const char* text, const char* end)
{
    int32_t characters = 0;
    return SelfEncodedRun(text, end, &characters) == static_cast<size_t>(end - text);
}

bool UTF8_Measure(const char* text, const char* end, int32_t* characters)
{
    int32_t counted = 0;
    const char* rest = text + SelfEncodedRun(text, end, &counted);
    *characters = counted + UTF8_LengthWithin(rest, end);
    return rest == end;
}

size_t UTF8_WriteDeletedSpan(char* out, const UTF8_Span& span, int32_t position, int32_t count, UTF8_Written* written)
{
    const char* cut = span.end;
    if (position >= 0 && count > 0) {
        cut = span.text;
        UTF8_Skip(span, cut, position);
    }
    if (cut == span.end) {
        // A position outside the text, or nothing to remove: the text as it is.
        const size_t bytes = static_cast<size_t>(span.end - span.text);
        if (out != nullptr)
            memcpy(out, span.text, bytes);
        if (written != nullptr)
            *written = {span.characters, span.selfEncoded};
        return bytes;
    }
    const char* resume = cut;
    const int32_t removed = UTF8_SkipFrom(span, resume, position, count);
    const size_t head = static_cast<size_t>(cut - span.text);
    if (span.selfEncoded) {
        // Re-encoding the rest would write its bytes as they are.
        const size_t rest = static_cast<size_t>(span.end - resume);
        if (out != nullptr) {
            memcpy(out, span.text, head);
            memcpy(out + head, resume, rest);
        }
        if (written != nullptr)
            *written = {span.characters >= 0 ? span.characters - removed : -1, true};
        return head + rest;
    }
    // In a text of one-byte characters only the last can be other than ASCII (a lead cut short).
    const char* reencoded = span.SingleByte() && resume < span.end ? span.end - 1 : resume;
    const size_t kept = head + static_cast<size_t>(reencoded - resume);
    if (out != nullptr) {
        memcpy(out, span.text, head);
        memcpy(out + head, resume, static_cast<size_t>(reencoded - resume));
    }
    int32_t rest = 0;
    const size_t restBytes = UTF8_WriteReencoded(out != nullptr ? out + kept : nullptr, reencoded, span.end, &rest);
    if (written != nullptr) {
        // The head and the one-byte characters are kept as they were; what was re-encoded is in
        // its shortest form.
        *written = {position + static_cast<int32_t>(reencoded - resume) + rest,
                    UTF8_IsSelfEncoded(span.text, reencoded)};
    }
    return kept + restBytes;
}
