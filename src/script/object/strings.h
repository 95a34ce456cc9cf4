#pragma once
// Strings of the object runtime: script strings stay zero-terminated UTF-8, while the string
// operations of the object model index them by 16-bit UTF-16 units. A UTF-8 cursor, the UTF-16
// string, the unit at an index, the white-space test, the radix digit tables and two text builders.
#include <cstdint>

struct ScriptValue;

// Reads code points from a zero-terminated UTF-8 text without validating it: the lead byte gives
// the length, continuation bytes give six bits each. Never reads past the terminator: a sequence
// cut short by it ends at the terminator (the code point read so far is returned).
struct UTF8Cursor {
    const char* start;
    const char* position;
    int32_t length;   // bytes before the terminator

    explicit UTF8Cursor(const char* text);
    // The next code point, moving past it; at the terminator 0 (moving one byte).
    uint32_t Next();
};

// Anything the runtime owns through a pointer value: deleted through this destructor.
class COwnedObject {
public:
    virtual ~COwnedObject() = default;
};

// A text as UTF-16 units (a surrogate pair above U+FFFF), in a memory-manager block it owns.
class C_UTF16String : public COwnedObject {
public:
    explicit C_UTF16String(const char* utf8);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // The first index at or after start where the needle's units occur, or -1. An empty needle
    // gives the smaller of start and the length.
    int32_t IndexOf(const C_UTF16String& needle, int32_t start) const;
    // result := a new string value of the units [start, start + count) written as UTF-8.
    void SubstringToValue(ScriptValue& result, int32_t start, int32_t count) const;

    const uint16_t* Units() const { return m_units; }
    int32_t Length() const { return m_length; }

private:
    uint16_t* m_units = nullptr;
    int32_t m_length = 0;
};

// Writes a code point as UTF-8 (up to four bytes); answers the bytes written (none from 0x1FFFFF up).
int32_t JS_EncodeUTF8(uint32_t codePoint, char* out);

// The UTF-16 unit at an index of a string value's text; 0 past the end (and for a value without text).
uint16_t UTF8_CharCodeAt(const ScriptValue& value, int32_t index);

// The white space of the object model: the listed code points, and above U+00A0 the Unicode
// categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool JS_IsWhiteSpace(uint32_t codePoint);

// The digit value of a character below radix (either case of letter), or -1.
int32_t JS_DigitValue(uint32_t character, int32_t radix);
bool JS_IsDigitInRadix(uint32_t character, int32_t radix);

// A growable text in a memory-manager block: zero-terminated after the first append.
struct TextBuffer {
    char* text = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;

    // Room for n more bytes; answers where they go (the current end).
    char* Reserve(int32_t n);
    // Appends a zero-terminated text; null is ignored.
    void Append(const char* source);
    void Free();
};

// A fixed block of 32,768 bytes. Appends that would not fit with their terminator are cut at the
// last byte that fits.
class JS_TextBuilder {
public:
    static constexpr int32_t kCapacity = 0x8000;
    JS_TextBuilder();
    ~JS_TextBuilder();
    JS_TextBuilder(const JS_TextBuilder&) = delete;
    JS_TextBuilder& operator=(const JS_TextBuilder&) = delete;

    void Append(const char* source);
    void AppendChar(int32_t byte);
    const char* Text() const { return m_text; }

private:
    char* m_text;
};

// The match of a literal at a byte position of a text.
struct JSLiteralMatch {
    int32_t end;
    int32_t unused;
};
// A new record {position + literal length, 0} when the literal occurs at position; else null.
// The caller frees it with delete.
JSLiteralMatch* JS_MatchLiteralAt(const char* text, int32_t position, const char* literal);
