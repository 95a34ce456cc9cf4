// Number text: the printable form of reals and integers and the readings of text as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/value_number_text.h"

namespace {

// Checks number formatting and parsing directly, with no script value in between. Real and Fixed2
// wrap the two formatters for reals in a std::string, and Real also checks that the returned
// length matches the text. Tables cover the edge cases, and the C library supplies the expected
// results for random input, drawn from fixed seeds so that a failure repeats. Prefix readers stop
// at the first character that does not fit and return what they have, while the script reader
// takes the whole text or gives NaN.
std::string Real(double v)
{
    char out[kNumberTextCapacity];
    const size_t n = Number_FormatReal(v, out);
    EXPECT_EQ(n, strlen(out));
    return out;
}

// Calls the two-decimal formatter directly, so whole numbers keep their decimals: 3 gives "3.00"
// here and "3" through Real.
std::string Fixed2(double v)
{
    char out[kNumberTextCapacity];
    Number_FormatFixed2(v, out);
    return out;
}

TEST(NumberFormat, RealsPrintAsIntegersOrWithTwoDecimals)
{
    // A whole value that fits int64 prints as an integer, others with two decimals: -2^63 fits,
    // 2^63 does not and gains ".00". Minus zero loses its sign, but -1e-5 keeps it. The literal
    // 9007199254740993.0 is already 9007199254740992 as a double.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {7.0, "7"},
        {-0.0, "0"},
        {2.5, "2.50"},
        {-2.5, "-2.50"},
        {0.1, "0.10"},
        {1e20, "100000000000000000000.00"},
        {-1e20, "-100000000000000000000.00"},
        {9007199254740993.0, "9007199254740992"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9223372036854775808.0, "9223372036854775808.00"},
        {1e-5, "0.00"},
        {-1e-5, "-0.00"},
        {0.005, "0.01"},    // the double lies just above 0.005
        {0.004999, "0.00"},
        {0.125, "0.12"},    // exact tie: to even
        {0.375, "0.38"},
        {2.675, "2.67"},    // the double lies just below 2.675
        {9.995, "9.99"},
        {99.999, "100.00"}, // rounding carries into a new digit
        {0.999, "1.00"},
        {0.095, "0.10"},
        {0.0149, "0.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.value), c.text) << c.value;
    // A NaN prints without its sign; an infinity keeps it.
    EXPECT_EQ(Real(std::nan("")), "NaN");
    EXPECT_EQ(Real(-std::nan("")), "NaN");
    EXPECT_EQ(Real(HUGE_VAL), "inf");
    EXPECT_EQ(Real(-HUGE_VAL), "-inf");
}

TEST(NumberFormat, LargestRealPrintsEveryDigit)
{
    const std::string text = Real(1.7976931348623157e308);
    // 309 integer digits plus the point and two decimals make 312 characters, which
    // kNumberTextCapacity has to hold together with the terminator.
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

TEST(NumberFormat, TwoDecimalsAgreeWithExactDecimalRounding)
{
    // The C library's "%.2f" rounds the exact binary value to nearest, ties to even: the same rule.
    std::mt19937_64 random(20240611);
    // The value source repeats after 4 rounds and the negation after 3, so within 12 rounds each
    // source is met with and without negation.
    for (int i = 0; i < 200000; ++i) {
        double v;
        switch (i % 4) {
        // The shift leaves 53 random bits, as many as the significand of a double holds, so the
        // conversion to double is exact.
        case 0: v = std::ldexp(static_cast<double>(random() >> 11), -53) * 100.0; break;     // [0, 100)
        // Thousandths put many values next to a rounding boundary, such as 0.005 or 2.675.
        case 1: v = static_cast<double>(static_cast<int64_t>(random() % 2000000)) / 1000.0; break;  // 3 decimals
        // Spreads the magnitude: the power of two runs from -100 to 99.
        case 2: v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 100); break;
        default: {
            // Arbitrary bit patterns reach very large and very small doubles. NaN and the
            // infinities have no decimals to round and are skipped.
            const uint64_t bits = random();
            memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        }
        }
        if (i % 3 == 0)
            v = -v;
        // The longest text is a sign, 309 digits, the point, two decimals and the terminator: 314
        // bytes.
        char expected[400];
        snprintf(expected, sizeof expected, "%.2f", v);
        // Stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(Fixed2(v), expected) << v;
    }
}

TEST(NumberFormat, Int64Texts)
{
    char out[kNumberTextCapacity];
    // The magnitude of INT64_MIN does not fit int64, so a formatter that simply negated the value
    // would overflow here.
    Number_FormatInt64(INT64_MIN, out);
    EXPECT_STREQ(out, "-9223372036854775808");
    Number_FormatInt64(0, out);
    EXPECT_STREQ(out, "0");
}

// The C library's reading: what strtod takes at the text, and where it stops.
TEST(NumberParse, TheCLibraryReadingTakesHexadecimalsInfinitiesAndNotANumber)
{
    // The digits alone are 10^-451 and e451 brings them back to 1. Each part by itself is outside
    // the range of a double, so they must be combined before the range is judged.
    const std::string longZeros = "0." + std::string(450, '0') + "1e451";
    // An incomplete tail is given back: "0x" reads only the 0, "0x1p" stops before the p, and
    // "infinit" counts as "inf". A text with no number, such as "+-5", reads nothing.
    const struct {
        std::string text;
        double value;
        size_t read;
    } cases[] = {
        {"0x1Fz", 31, 4},
        {"-0X1.8p1", -3, 8},
        {"0x.8", 0.5, 4},
        {"0x", 0, 1},
        {"0xg", 0, 1},
        {"0x1p", 1, 3},
        {"0x1p99999", HUGE_VAL, 9},
        {"0x1p-99999", 0, 10},
        {"-Infinity", -HUGE_VAL, 9},
        {"INFx", HUGE_VAL, 3},
        {"infinit", HUGE_VAL, 3},
        {"+-5", 0, 0},
        {"1.5e3x", 1500, 5},
        {"1e+", 1, 1},
        {".", 0, 0},
        {longZeros, 1, longZeros.size()},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a scan that left value unwritten would show.
        double value = -1;
        const char* end = Number_ScanCLibrary(c.text.c_str(), value);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text.c_str()), c.read) << c.text;
    }
    // The part in parentheses counts only when it is closed and made of letters, digits or
    // underscores; a missing bracket or a space leaves just the word.
    const struct {
        const char* text;
        size_t read;
    } notANumber[] = {{"nan", 3}, {"NaN(chars_1)", 12}, {"-nan(", 4}, {"nan(a b)", 3}};
    for (const auto& c : notANumber) {
        double value = 0;
        const char* end = Number_ScanCLibrary(c.text, value);
        EXPECT_TRUE(std::isnan(value)) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.read) << c.text;
    }
    EXPECT_EQ(Number_ParseCLibraryPrefix(" \t0x10"), 16);
    EXPECT_EQ(Number_ParseCLibraryPrefix(nullptr), 0);
}

TEST(NumberParse, RealPrefixReadsTheLongestDecimalPrefix)
{
    // Overflow gives infinity and underflow 0, judged on digits and exponent together: e300 is in
    // range by itself, but not after the long integer in front of it. "0x1A" keeps only its
    // leading 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},
        {"  \t\n-3.5e2x", -350},
        {"+.5", 0.5},
        {"5.", 5},
        {"1e", 1},
        {"1e+", 1},
        {"1.5E-1", 0.15},
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"0x1A", 0},     // no hexadecimal
        {"inf", 0},      // no words
        {"nan", 0},
        {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL},
        {"1e-400", 0},
        {"0.000000000000000000000000000000001e-300", 0},
        {"100000000000000000000000000000000000000e300", HUGE_VAL},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // correctly rounded, ties to even
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number_ParseRealPrefix(c.text), c.value) << c.text;
    EXPECT_EQ(Number_ParseRealPrefix(nullptr), 0.0);
    // -0.0 compares equal to 0, so only the sign bit shows that the minus survives underflow.
    EXPECT_TRUE(std::signbit(Number_ParseRealPrefix("-1e-400")));
}

TEST(NumberParse, DecimalScanAgreesWithTheCLibraryOnDecimalText)
{
    std::mt19937_64 random(7);
    const char digits[] = "0123456789";
    for (int i = 0; i < 50000; ++i) {
        // Builds an optional minus, 0 to 24 digits, an optional point with 0 to 24 more, and an
        // optional exponent from -350 to 349. The result may hold no number, such as "-" or ".";
        // both readers must then stop at the start.
        std::string text;
        if (random() % 2)
            text += "-";
        for (int n = static_cast<int>(random() % 25); n > 0; --n)
            text += digits[random() % 10];
        if (random() % 2) {
            text += ".";
            for (int n = static_cast<int>(random() % 25); n > 0; --n)
                text += digits[random() % 10];
        }
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        double scanned = 0;
        const char* end = Number_ScanDecimal(text.c_str(), scanned);
        char* libraryEnd = nullptr;
        const double library = strtod(text.c_str(), &libraryEnd);
        // Both ends point into the same buffer of text, unchanged between the calls, so the
        // pointers can be compared.
        ASSERT_EQ(end, libraryEnd) << text;
        ASSERT_EQ(scanned, library) << text;
    }
}

TEST(NumberParse, IntegerPrefixesSaturate)
{
    // Values past either end clamp to the nearer limit, so 2147483648 gives INT32_MAX. The point
    // ends the number: 3.9 gives 3.
    const struct {
        const char* text;
        int32_t value;
    } cases32[] = {
        {"12abc", 12}, {" -42", -42}, {"+7", 7}, {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-99999999999999999999", INT32_MIN}, {"3.9", 3}, {"x1", 0}, {"", 0},
    };
    for (const auto& c : cases32)
        EXPECT_EQ(Number_ParseInt32Prefix(c.text), c.value) << c.text;
    // The last value that fits and the first that does not, at both ends of int64.
    EXPECT_EQ(Number_ParseInt64Prefix("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Number_ParseInt64Prefix("9223372036854775808"), INT64_MAX);
    EXPECT_EQ(Number_ParseInt64Prefix("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Number_ParseInt64Prefix("-9223372036854775809"), INT64_MIN);
    EXPECT_EQ(Number_ParseInt64Prefix(" 123456789012"), 123456789012LL);
    EXPECT_EQ(Number_ParseInt32Prefix(nullptr), 0);
}

TEST(NumberParse, HexPrefix)
{
    // "-1" is negated modulo 2^64 and gives the largest value. The 17-digit text is 2^64 and
    // clamps to the same value instead of wrapping to 0.
    const struct {
        const char* text;
        uint64_t value;
    } cases[] = {
        {"1A", 0x1A}, {"0x1f", 0x1F}, {"0XFFg", 0xFF}, {"0x", 0}, {"  ff", 0xFF}, {"-1", UINT64_MAX},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX}, {"10000000000000000", UINT64_MAX}, {"zz", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number_ParseHexPrefix(c.text), c.value) << c.text;
}

TEST(NumberParse, ScriptTextReadsTheWholeText)
{
    const double nan = Number_ScriptNaN();
    // White space around the number is dropped, and an empty rest gives 0. 0xFFFFFFFF reads as a
    // signed 32-bit number, -1. Some literals are split before the 7 because it would otherwise
    // join the hexadecimal escape.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 12 ", 12}, {"", 0}, {"   ", 0}, {"0x1F", 31}, {"0xFFFFFFFF", -1}, {"0x", nan}, {"5X1", nan},
        {"Infinity", HUGE_VAL}, {"-Infinity", -HUGE_VAL}, {"+Infinity", HUGE_VAL}, {"Infinityx", nan},
        {"1e3", 1000}, {"12abc", nan}, {"-", nan}, {"+x", nan}, {".5", 0.5}, {"\xC2\xA0" "7\xE2\x80\xA8", 7},
        {"\xE3\x80\x80" "7", nan},  // U+3000 needs the full white-space test
        {"inf", nan},
    };
    for (const auto& c : cases) {
        const double v = Number_ParseScriptText(c.text, nullptr);
        // NaN never equals itself, so rows expecting it need their own test.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << c.text;
        else
            EXPECT_EQ(v, c.value) << c.text;
    }
    // isnan would accept any NaN; this test fixes the exact bit pattern, so it compares the bits
    // as an integer.
    uint64_t bits = 0;
    const double n = Number_ParseScriptText("abc", nullptr);
    memcpy(&bits, &n, sizeof bits);
    EXPECT_EQ(bits, UINT64_C(0x7FFFFFFFFFFFFFFF));
    // The object runtime supplies the full white-space test.
    auto ideographicSpace = [](uint32_t c) { return c == 0x3000 || Number_IsBasicWhiteSpace(c); };
    // The same text gave NaN without the predicate; with it the leading U+3000 is skipped.
    EXPECT_EQ(Number_ParseScriptText("\xE3\x80\x80" "7", ideographicSpace), 7.0);
}

}  // namespace
