#pragma once
// The runner's UTF-8 rules, shared by the string built-ins, the JSON reader and the header parser
// of web requests.
//
// Characters are 16-bit code points of 1 to 3 bytes, the length decided by the first byte alone:
// below 0x80 one byte; top bit and bit 5 set, three bytes; top bit set and bit 5 clear, two bytes.
// Continuation bytes are not checked, but a zero byte always ends the text: a sequence cut short
// by the terminator takes only the bytes before it (the missing bits read as 0), so no routine here
// reads past the end of a text.
//
// Texts made here come from the memory manager (MemAlloc); a null text reads as the empty text.
#include <cstddef>
#include <cstdint>

// The bytes the character at p occupies: 1 to 3, fewer when the terminator cuts it short; 1 for
// the terminator itself.
int UTF8_SequenceLength(const char* p);
// The code point at p (0 at the terminator); p does not move.
uint32_t UTF8_DecodeChar(const char* p);
// The code point at p; p moves past it (never past the terminator).
uint32_t UTF8_ReadChar(const char*& p);
// Writes the low 16 bits of c in 1 to 3 bytes at p and moves p past them.
void UTF8_WriteChar(char*& p, uint32_t c);
// 1, 2 or 3: the bytes UTF8_WriteChar writes for c.
int UTF8_CharSize(uint32_t c);
// Characters up to the terminator; 0 for null.
int32_t UTF8_Length(const char* text);
// The address of character `index` (counted from 0), or of the terminator when the text has
// fewer characters. Null stays null.
const char* UTF8_Advance(const char* text, int32_t index);

// Compares at most n characters by code point: 0 when they are equal (also for n <= 0), else the
// first difference a - b, the end of a text counting as code point 0.
int UTF8_CompareN(const char* a, const char* b, int32_t n);
// Compares whole texts with A-Z folded to a-z (the C library's tolower in the "C" locale, which is
// the runner's locale); the difference of the first differing folded code points, 0 when equal.
int UTF8_CompareNoCase(const char* a, const char* b);

// Where needle first starts in text, testing every character position of text; null when it does
// not occur. An empty needle matches at the first position tried; a null text or needle finds
// nothing.
const char* UTF8_FindFrom(const char* text, const char* needle);
// The 0-based character index of needle's first occurrence in text; -1 when absent or when either
// text is null or empty.
int32_t UTF8_Find(const char* needle, const char* text);

// Frees *dest and stores a new text of up to count characters of source from character index
// start (counted from 0); empty when start is at or past the end or count <= 0.
void UTF8_Substring(char** dest, const char* source, int32_t start, int32_t count);
// Writes text without count characters from character index position (counted from 0), the rest
// moved up re-encoded character by character, at out (unterminated) and answers the byte count;
// with a null out only counts. Nothing is removed for a position outside the text or count <= 0,
// and the text is written as it is.
size_t UTF8_WriteDeleted(char* out, const char* text, int32_t position, int32_t count);
// Removes count characters from character index position (counted from 0) of the memory-manager
// text *text, moving the rest up character by character (re-encoded). Nothing changes for a null
// text, a position outside the text or count <= 0.
void UTF8_DeleteInPlace(char** text, int32_t position, int32_t count);
// Frees *text and stores a new text holding the old one followed by tail (either may be null).
void String_AppendOwned(char** text, const char* tail);
// Frees *result and stores text with the first (or, with all, every) occurrence of needle replaced
// by replacement; the search goes on after each replaced occurrence, never into the replacement.
// A null or empty needle is never found; a null text gives the empty text.
void String_ReplaceUTF8(char** result, const char* text, const char* needle, const char* replacement, bool all);

// Texts whose terminator's place is known (utf8_spans.cpp). Runs of ASCII bytes, each byte a
// character that re-encodes as itself, are measured, searched and copied as bytes.

// A text with `end` at its terminator (no zero byte before it), and its character count when that
// is known (-1 when not). A count equal to the byte count says every character is one byte.
// selfEncoded: every character is known to re-encode as its own bytes (false when not known).
struct UTF8_Span {
    const char* text;
    const char* end;
    int32_t characters;
    bool selfEncoded = false;

    bool SingleByte() const { return characters >= 0 && characters == end - text; }
};

// The bytes a re-encoded text can take beyond its own: only a lead cut short by the terminator,
// the last character, re-encodes longer (by up to two bytes).
constexpr size_t kUTF8ReencodeGrowth = 2;

// The ASCII bytes (below 0x80) from p up to the first other byte or end.
size_t UTF8_AsciiRun(const char* p, const char* end);
// Moves p, a character start before end, over up to count characters, never past end; answers the
// characters passed.
int32_t UTF8_SkipWithin(const char*& p, const char* end, int32_t count);
// The same within span, in one step for a text of one-byte characters, by counting first bytes
// for a self-encoded one.
int32_t UTF8_Skip(const UTF8_Span& span, const char*& p, int32_t count);
// UTF8_Skip from p, the start of character `index` of span (or its end): a count that reaches the
// end of a span whose character count is known moves p there in one step.
int32_t UTF8_SkipFrom(const UTF8_Span& span, const char*& p, int32_t index, int32_t count);
// Moves p, a character start within a self-encoded span, back over count characters (at most to
// the span's start); answers the characters passed.
int32_t UTF8_SkipBackSelfEncoded(const UTF8_Span& span, const char*& p, int32_t count);
// The characters of [text, end).
int32_t UTF8_LengthWithin(const char* text, const char* end);
// UTF8_FindFrom within [text, end); *index (when given) is the character index of the match from
// text, -1 when there is none.
const char* UTF8_FindWithin(const char* text, const char* end, const char* needle, int32_t* index);
// UTF8_Find in span.
int32_t UTF8_FindIn(const char* needle, const UTF8_Span& text);
// The first place in [text, end) where needle's bytes (at least one) lie, or null: one of its bytes
// looked for a vector register at a time, the whole compared where it is found.
const char* UTF8_FindBytes(const char* text, const char* end, const char* needle, size_t needleBytes);
// The characters of [from, end) as decoding and encoding each again writes them, up to one that
// decodes to 0 (those that would come back as they are, copied as bytes), at out (unterminated;
// it holds (end - from) + kUTF8ReencodeGrowth bytes), and answers the bytes; with a null out only
// counts. *characters (when given) is the characters written.
size_t UTF8_WriteReencoded(char* out, const char* from, const char* end, int32_t* characters);
// What UTF8_WriteDeletedSpan says of the text it wrote: its character count (-1 when not known)
// and whether every character of it re-encodes as its own bytes.
struct UTF8_Written {
    int32_t characters = -1;
    bool selfEncoded = false;
};
// UTF8_WriteDeleted of span; *written (when given) describes the result. A span known to be
// self-encoded has its rest copied as bytes, which is what re-encoding it writes.
size_t UTF8_WriteDeletedSpan(char* out, const UTF8_Span& span, int32_t position, int32_t count, UTF8_Written* written);
// Whether every character of [text, end) re-encodes as its own bytes.
bool UTF8_IsSelfEncoded(const char* text, const char* end);
// UTF8_IsSelfEncoded of [text, end), with *characters its character count.
bool UTF8_Measure(const char* text, const char* end, int32_t* characters);
