#include "core/value_number_text.h"

#include "platform/ascii_case.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale's isspace.
bool IsCBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

size_t CopyText(char* out, const char* text)
{
    const size_t n = strlen(text);
    memcpy(out, text, n + 1);
    return n;
}

// Splits to_chars' scientific text "d.ddde+XX" into its digits and its exponent.
int SplitScientific(const char* first, const char* last, char* digits, size_t& digitCount)
{
    digitCount = 0;
    const char* p = first;
    for (; p < last && *p != 'e'; ++p) {
        if (IsDigit(*p))
            digits[digitCount++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
    return exponent;
}

}  // namespace

size_t Number_FormatInt64(int64_t value, char* out)
{
    const auto result = std::to_chars(out, out + kNumberTextCapacity - 1, value);
    *result.ptr = '\0';
    return static_cast<size_t>(result.ptr - out);
}

size_t Number_FormatFixed2(double value, char* out)
{
    char* o = out;
    if (std::signbit(value))
        *o++ = '-';
    const double magnitude = std::fabs(value);
    if (std::isnan(magnitude))
        return static_cast<size_t>(o - out) + CopyText(o, "nan");
    if (std::isinf(magnitude))
        return static_cast<size_t>(o - out) + CopyText(o, "inf");
    if (magnitude < 0.01) {
        // The double nearest 0.005 lies above 0.005, so no value here is an exact tie.
        return static_cast<size_t>(o - out) + CopyText(o, magnitude >= 0.005 ? "0.01" : "0.00");
    }

    char scientific[kNumberTextCapacity];
    char digits[kNumberTextCapacity];
    size_t digitCount = 0;
    auto shortest = std::to_chars(scientific, scientific + sizeof scientific, magnitude, std::chars_format::scientific);
    // The shortest digits' exponent is the exact decimal exponent or one above it.
    int exponent = SplitScientific(scientific, shortest.ptr, digits, digitCount);
    int precision = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        precision = exponent + 2;  // digits after the first one, so that two decimals remain
        auto rounded = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                     std::chars_format::scientific, precision);
        const int roundedExponent = SplitScientific(scientific, rounded.ptr, digits, digitCount);
        if (precision - roundedExponent == 3) {  // the estimate was one too high
            exponent = roundedExponent;
            continue;
        }
        exponent = roundedExponent;  // one above the estimate when rounding carried into a new digit
        break;
    }

    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        *o++ = '0';
    } else {
        memcpy(o, digits, static_cast<size_t>(integerDigits));
        o += integerDigits;
    }
    *o++ = '.';
    for (int place = 0; place < 2; ++place) {
        const int index = integerDigits + place;  // digit position in the significand
        *o++ = (index >= 0 && static_cast<size_t>(index) < digitCount) ? digits[index] : '0';
    }
    *o = '\0';
    return static_cast<size_t>(o - out);
}

size_t Number_FormatReal(double value, char* out)
{
    if (std::isnan(value))
        return CopyText(out, "NaN");
    // Whole numbers within the 64-bit range print as integers; every other real with two decimals.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        const int64_t whole = static_cast<int64_t>(value);
        if (static_cast<double>(whole) == value)
            return Number_FormatInt64(whole, out);
    }
    return Number_FormatFixed2(value, out);
}

const char* Number_ScanDecimal(const char* text, double& value)
{
    value = 0.0;
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* mantissa = p;
    const char* integerStart = p;
    while (IsDigit(*p))
        ++p;
    const char* integerEnd = p;
    const char* fractionStart = p;
    const char* fractionEnd = p;
    if (*p == '.') {
        fractionStart = ++p;
        while (IsDigit(*p))
            ++p;
        fractionEnd = p;
    }
    if (integerEnd == integerStart && fractionEnd == fractionStart)
        return text;  // no digits: nothing read
    int64_t exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        bool exponentNegative = false;
        if (*e == '+' || *e == '-') {
            exponentNegative = *e == '-';
            ++e;
        }
        if (IsDigit(*e)) {
            while (IsDigit(*e)) {
                if (exponent < 100000000)
                    exponent = exponent * 10 + (*e - '0');
                ++e;
            }
            if (exponentNegative)
                exponent = -exponent;
            p = e;
        }
    }

    double magnitude = 0.0;
    const auto result = std::from_chars(mantissa, p, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range one way or the other: find the decimal place of the first
        // non-zero digit to tell an overflow from an underflow.
        int64_t place = 0;
        bool found = false;
        for (const char* d = integerStart; d < integerEnd && !found; ++d) {
            if (*d != '0') {
                place = static_cast<int64_t>(integerEnd - d) - 1;
                found = true;
            }
        }
        for (const char* d = fractionStart; d < fractionEnd && !found; ++d) {
            if (*d != '0') {
                place = -static_cast<int64_t>(d - fractionStart) - 1;
                found = true;
            }
        }
        magnitude = (found && place + exponent > 0) ? HUGE_VAL : 0.0;
    }
    value = negative ? -magnitude : magnitude;
    return p;
}

namespace {

// Whether `text` starts with `word` (lower case), letters compared without case.
bool StartsWithWord(const char* text, const char* word)
{
    for (; *word; ++text, ++word)
        if (Ascii_Lower(*text) != *word) return false;
    return true;
}

// After "0x": hex digits with an optional fraction and an optional binary exponent; the end of what
// was read and the correctly rounded value, or null when no hex digit is there.
const char* ScanHexFloat(const char* text, double& value)
{
    const char* p = text;
    bool digits = false;
    while (HexDigitValue(*p) >= 0) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (HexDigitValue(*p) >= 0) ++p, digits = true;
    }
    if (!digits) return nullptr;
    bool negativeExponent = false;
    if (*p == 'p' || *p == 'P') {
        const char* e = p + 1;
        negativeExponent = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        } else {
            negativeExponent = false;
        }
    }
    const auto result = std::from_chars(text, p, value, std::chars_format::hex);
    // Past the range one way or the other: a negative exponent makes it an underflow.
    if (result.ec == std::errc::result_out_of_range) value = negativeExponent ? 0.0 : HUGE_VAL;
    return p;
}

}  // namespace

const char* Number_ScanCLibrary(const char* text, double& value)
{
    value = 0.0;
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (*p == '+' || *p == '-') return text;
    double magnitude = 0.0;
    const char* end = nullptr;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) end = ScanHexFloat(p + 2, magnitude);
    if (end == nullptr && StartsWithWord(p, "inf")) {
        magnitude = HUGE_VAL;
        end = p + (StartsWithWord(p, "infinity") ? 8 : 3);
    }
    if (end == nullptr && StartsWithWord(p, "nan")) {
        magnitude = std::nan("");
        end = p + 3;
        // "nan(" letters, digits and '_' ")" reads as one.
        if (*end == '(') {
            const char* q = end + 1;
            while (IsDigit(*q) || (Ascii_Lower(*q) >= 'a' && Ascii_Lower(*q) <= 'z') || *q == '_') ++q;
            if (*q == ')') end = q + 1;
        }
    }
    if (end == nullptr) {
        const char* decimal = Number_ScanDecimal(p, magnitude);
        if (decimal == p) return text;
        end = decimal;
    }
    value = negative ? -magnitude : magnitude;
    return end;
}

double Number_ParseCLibraryPrefix(const char* text)
{
    if (text == nullptr)
        return 0.0;
    while (IsCBlank(*text))
        ++text;
    double value = 0.0;
    Number_ScanCLibrary(text, value);
    return value;
}

double Number_ParseRealPrefix(const char* text)
{
    if (text == nullptr)
        return 0.0;
    while (IsCBlank(*text))
        ++text;
    double value = 0.0;
    Number_ScanDecimal(text, value);
    return value;
}

namespace {

// Base-10 digits after blanks and a sign, saturating at the given limits.
int64_t ParseSaturatingDecimal(const char* text, int64_t lowest, int64_t highest)
{
    if (text == nullptr)
        return 0;
    while (IsCBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Accumulated toward the sign so that the lowest value itself is reachable.
    int64_t value = 0;
    for (; IsDigit(*text); ++text) {
        const int digit = *text - '0';
        if (negative) {
            value = (value < (lowest + digit) / 10) ? lowest : value * 10 - digit;
            if (value < lowest)
                value = lowest;
        } else {
            value = (value > (highest - digit) / 10) ? highest : value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

int32_t Number_ParseInt32Prefix(const char* text)
{
    return static_cast<int32_t>(ParseSaturatingDecimal(text, INT32_MIN, INT32_MAX));
}

int64_t Number_ParseInt64Prefix(const char* text)
{
    return ParseSaturatingDecimal(text, INT64_MIN, INT64_MAX);
}

uint64_t Number_ParseHexPrefix(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsCBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigitValue(text[2]) >= 0)
        text += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (int digit; (digit = HexDigitValue(*text)) >= 0; ++text) {
        if (value > (UINT64_MAX >> 4))
            overflow = true;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    if (overflow)
        return UINT64_MAX;
    return negative ? (~value + 1) : value;
}

bool Number_IsBasicWhiteSpace(uint32_t codePoint)
{
    switch (codePoint) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x2028:
        return true;
    default:
        return false;
    }
}

double Number_ScriptNaN()
{
    return std::bit_cast<double>(UINT64_C(0x7FFFFFFFFFFFFFFF));
}

namespace {

// One code point of UTF-8 text of one to three bytes; length 0 for a byte that starts none (the
// terminator never passes as a continuation byte, so the text's end is never crossed).
uint32_t ReadCodePoint(const char* text, int& length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    if (s[0] < 0x80) {
        length = 1;
        return s[0];
    }
    if ((s[0] & 0xE0) == 0xC0 && continuation(s[1])) {
        length = 2;
        return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    }
    if ((s[0] & 0xF0) == 0xE0 && continuation(s[1]) && continuation(s[2])) {
        length = 3;
        return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    }
    length = 0;
    return 0xFFFFFFFFu;
}

const char* SkipWhiteSpace(const char* text, bool (*isWhiteSpace)(uint32_t))
{
    while (*text != '\0') {
        int length = 0;
        const uint32_t codePoint = ReadCodePoint(text, length);
        if (length == 0 || !isWhiteSpace(codePoint))
            break;
        text += length;
    }
    return text;
}

}  // namespace

double Number_ParseScriptText(const char* text, bool (*isWhiteSpace)(uint32_t codePoint))
{
    if (text == nullptr || *text == '\0')
        return 0.0;
    if (isWhiteSpace == nullptr)
        isWhiteSpace = Number_IsBasicWhiteSpace;
    const char* p = SkipWhiteSpace(text, isWhiteSpace);
    if (*p == '\0')
        return 0.0;

    double value = 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (HexDigitValue(*p) < 0)
            return Number_ScriptNaN();
        uint32_t accumulated = 0;  // wraps like the 32-bit accumulator it mirrors
        for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p)
            accumulated = accumulated * 16u + static_cast<uint32_t>(digit);
        value = static_cast<double>(static_cast<int32_t>(accumulated));
    } else if (strncmp(p, "Infinity", 8) == 0) {
        value = HUGE_VAL;
        p += 8;
    } else if (strncmp(p, "+Infinity", 9) == 0) {
        value = HUGE_VAL;
        p += 9;
    } else if (strncmp(p, "-Infinity", 9) == 0) {
        value = -HUGE_VAL;
        p += 9;
    } else if (IsDigit(*p) || *p == '.' || *p == '+' || *p == '-') {
        p = Number_ScanDecimal(p, value);
    }
    p = SkipWhiteSpace(p, isWhiteSpace);
    return *p == '\0' ? value : Number_ScriptNaN();
}
