#pragma once
// Number text of script values, in our own code and the C locale: the printable form of reals and
// integers, and the readings of text as numbers (the run-time library's prefix rules for the value
// conversions, and the whole-text rule of the object runtime for the argument getters).
#include <cstddef>
#include <cstdint>

// Largest text the formatters write, terminator included ("%.2f" of the largest double).
constexpr size_t kNumberTextCapacity = 512;

// The printable text of a real: "NaN"; the integer form when the value is a whole number within
// the signed 64-bit range; otherwise two decimals ("2.50", "100000000000000000000.00").
// Writes a terminated text into out (kNumberTextCapacity bytes) and answers its length.
size_t Number_FormatReal(double value, char* out);
// Two decimals, rounded to nearest on the exact binary value, ties to even ("-0.00", "inf").
size_t Number_FormatFixed2(double value, char* out);
size_t Number_FormatInt64(int64_t value, char* out);

// Decimal text at `text` (no blanks skipped): an optional sign, digits with an optional fraction,
// an optional exponent. Answers the end of what was read (text itself when nothing was) and the
// correctly rounded value in `value` (0 when nothing was read; an overflow gives an infinity, an
// underflow a zero of the same sign).
const char* Number_ScanDecimal(const char* text, double& value);

// A number as the C library's strtod reads it in the C locale, at `text` (no blanks skipped): the
// decimal forms, hexadecimal ones ("0x1Fp-2"), "inf", "infinity" and "nan" (or "nan(...)"), letters
// in either case. Answers the end of what was read (text itself when nothing was) and the value.
const char* Number_ScanCLibrary(const char* text, double& value);
// atof: C blanks skipped, then Number_ScanCLibrary; 0 when nothing is read (null text included).
double Number_ParseCLibraryPrefix(const char* text);

// The value conversions' readings of a text: C blanks skipped, the longest valid prefix, 0 when
// there is none (null text included).
double Number_ParseRealPrefix(const char* text);
// Base 10; out-of-range values saturate at the type's limits.
int32_t Number_ParseInt32Prefix(const char* text);
int64_t Number_ParseInt64Prefix(const char* text);
// Base 16 with an optional "0x"; saturates at the largest unsigned value; a "-" negates.
uint64_t Number_ParseHexPrefix(const char* text);

// The object runtime's reading of a whole text: white space around it, decimal or "0x" hexadecimal
// (accumulated in 32 bits) or "Infinity" with an optional sign; the empty text gives 0 and anything
// else NaN. White space is what isWhiteSpace says of each code point.
double Number_ParseScriptText(const char* text, bool (*isWhiteSpace)(uint32_t codePoint));
// The white-space code points below U+00A1 and U+2028: the part of the object runtime's white-space
// test that needs no Unicode category table.
bool Number_IsBasicWhiteSpace(uint32_t codePoint);
// The NaN the object runtime produces (all bits but the sign set).
double Number_ScriptNaN();
