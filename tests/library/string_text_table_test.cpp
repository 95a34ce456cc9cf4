// The measuring, searching, cutting and splicing string built-ins over a table of texts that mix
// ASCII with two- and three-byte characters (ASCII runs longer than a word and a vector register
// among them), broken sequences and over-long encodings, at every position before, at and after
// each character and out of range, against a model that walks the texts one character at a time.
// Each case runs on a fresh text and again on a text whose character count has been kept, and the
// count every result keeps is checked with string_length.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/counted_string.h"
#include "library/utf8_text.h"
#include "math_library_support.h"

namespace mathlib_test {
namespace {

// The model: a text as its characters (where each starts, by the first-byte rule) and their codes.
struct Characters {
    std::string text;
    std::vector<size_t> starts;  // one more than the characters: the end
    std::vector<uint32_t> codes;

    explicit Characters(std::string bytes) : text(std::move(bytes))
    {
        starts.reserve(text.size() + 1);
        codes.reserve(text.size());
        for (const char* p = text.c_str(); *p != '\0'; p += UTF8_SequenceLength(p)) {
            starts.push_back(static_cast<size_t>(p - text.c_str()));
            codes.push_back(UTF8_DecodeChar(p));
        }
        starts.push_back(text.size());
    }
    int32_t Count() const { return static_cast<int32_t>(codes.size()); }
    std::string Joined(int32_t from, int32_t to) const
    {
        return text.substr(starts[static_cast<size_t>(from)], starts[static_cast<size_t>(to)] - starts[static_cast<size_t>(from)]);
    }
    // Code i, the end counting as code 0.
    uint32_t CodeAt(int32_t i) const { return i < Count() ? codes[static_cast<size_t>(i)] : 0; }
};

std::string Encoded(uint32_t code)
{
    char out[3];
    char* end = out;
    UTF8_WriteChar(end, code);
    return std::string(out, end);
}

int32_t Clamped(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

int32_t ModelLength(const std::string& text)
{
    int32_t count = 0;
    for (const char* p = text.c_str(); *p != '\0'; p += UTF8_SequenceLength(p))
        ++count;
    return count;
}

// The first character position from `from` on where needle's characters match by code, -1 when none.
int32_t ModelFind(const Characters& needle, const Characters& text, int32_t from = 0)
{
    if (needle.Count() == 0)
        return -1;
    for (int32_t i = from; i < text.Count(); ++i) {
        bool match = true;
        for (int32_t k = 0; k < needle.Count() && match; ++k)
            match = text.CodeAt(i + k) == needle.CodeAt(k);
        if (match)
            return i - from;
    }
    return -1;
}

std::string ModelCopy(const Characters& text, int32_t index, int32_t count)
{
    const int32_t first = Clamped(index - 1, 0, text.Count());
    const int64_t wanted = int64_t(first) + (count > 0 ? count : 0);
    const int32_t last = wanted < text.Count() ? static_cast<int32_t>(wanted) : text.Count();
    return text.Joined(first, last);
}

std::string ModelCharAt(const Characters& text, int32_t index)
{
    const int32_t i = index < 1 ? 0 : index - 1;
    if (i >= text.Count() || text.CodeAt(i) == 0)
        return "";
    return Encoded(text.CodeAt(i));
}

// The characters after the removed ones come back one by one through decode and encode, up to a
// character that decodes to 0.
std::string ModelDelete(const Characters& text, int32_t index, int32_t count)
{
    const int32_t p = index - 1;
    if (p < 0 || p >= text.Count() || count <= 0)
        return text.Joined(0, text.Count());
    std::string result = text.Joined(0, p);
    for (int32_t i = p + (count > text.Count() - p ? text.Count() - p : count); i < text.Count() && text.CodeAt(i) != 0;
         ++i)
        result += Encoded(text.CodeAt(i));
    return result;
}

std::string ModelInsert(const std::string& inserted, const Characters& text, int32_t index)
{
    const int32_t p = Clamped(index - 1, 0, text.Count());
    return text.Joined(0, p) + inserted + text.Joined(p, text.Count());
}

// The rest after each replaced occurrence is a suffix of the text's characters.
std::string ModelReplace(const Characters& text, const Characters& needle, const std::string& replacement, bool all)
{
    std::string result;
    int32_t rest = 0;
    while (needle.Count() > 0 && rest < text.Count()) {
        const int32_t at = ModelFind(needle, text, rest);
        if (at < 0)
            break;
        result += text.Joined(rest, rest + at) + replacement;
        rest = Clamped(rest + at + needle.Count(), 0, text.Count());
        if (!all)
            break;
    }
    return result + text.Joined(rest, text.Count());
}

const char* const kEuro = "\xE2\x82\xAC";
const char* const kEAcute = "\xC3\xA9";

std::vector<std::string> Texts()
{
    const std::string run17(17, 'q');
    const std::string run33 = "abcdefghijklmnopqrstuvwxyz0123456";
    return {
        "",
        "hello",
        std::string("a") + kEuro + "b",
        kEAcute,
        std::string("x") + kEAcute,
        std::string(kEAcute) + "x",
        std::string(kEuro) + kEAcute + kEuro,
        std::string(20, 'a') + kEAcute + run17 + kEuro + run33 + kEAcute,
        run33 + run33 + "," + run17 + kEuro,
        std::string(40, 'z') + "\xC3",                  // a lead cut short by the end: one byte, one character
        "ab\xE2\x82",                                   // a three-byte lead cut short
        "\xE2",
        "ab\xC1",                                        // a two-byte lead cut short that reads as '@'
        std::string("x\xC1\x81y") + run17,              // an over-long 'A'
        "a\xC0\x80" "bc" + run17,                       // an over-long zero: re-encoded, it ends the text
        "\xF0\x9F\x98\x80z",                            // a four-byte lead reads as three bytes
        "x\xC3\x29z" + run17,                           // a continuation byte that is not one
        "\x80\x80" "abc\xA0\x80\x80" "d",               // continuation bytes as leads
        "x\xE0\x81\x81" "b\xE2\x28\xAC" + run17,           // an over-long 'A' in three bytes, a broken '€'
        "x\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF" + run33,       // the shortest forms at the edges of their lengths
    };
}

// Positions before, at and after every character, and out of range on both sides.
std::vector<int32_t> Indices(int32_t characters)
{
    std::vector<int32_t> indices = {-1, 0};
    for (int32_t i = 1; i <= characters + 2; ++i)
        indices.push_back(i);
    indices.push_back(0x7FFFFFFF);
    return indices;
}

std::vector<int32_t> Counts(int32_t characters)
{
    return {-1, 0, 1, 2, 3, characters - 1, characters, characters + 5, 0x7FFFFFFF};
}

// Needles: the fixed ones, then every run of one to three characters of the text.
std::vector<std::string> Needles(const std::string& text)
{
    std::vector<std::string> needles = {"",         "a",        "q",      ",",        kEAcute, kEuro,
                                        "\xC3",     "A",        "\xC1\x81", "\xC0\x80", "c\xC0\x80",
                                        "notthere", std::string(kEuro) + "b", "@", "b@"};
    const Characters t(text);
    for (int32_t i = 0; i < t.Count(); ++i)
        for (int32_t n = 1; n <= 3 && i + n <= t.Count(); ++n)
            needles.push_back(t.Joined(i, i + n));
    return needles;
}

class StringTextTable : public MathLibraryTest {
protected:
    // A text argument; with `measured`, its record keeps its character count before the call.
    Arg TextArg(const std::string& text, bool measured)
    {
        Arg a(text);
        if (measured) {
            EXPECT_EQ(CallReal("string_length", {a}), ModelLength(text)) << Shown(text);
        }
        return a;
    }

    // The result must be `expected`, and string_length of the result must count its characters;
    // where() says which call it was (made only when a check fails).
    template <typename Where>
    void ExpectText(const ScriptValue& result, const std::string& expected, Where where)
    {
        ASSERT_TRUE(result.Is(ValueKind::String)) << where();
        const std::string text = TextOf(result);
        if (text != expected)
            ADD_FAILURE() << where() << ": " << Shown(text) << ", expected " << Shown(expected);
        EXPECT_EQ(result.str->length, static_cast<int32_t>(expected.size())) << where();
        EXPECT_EQ(CallReal("string_length", {Arg::Of(result)}), ModelLength(expected)) << where() << " (its length)";
    }

    static std::string Shown(const std::string& text)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string shown;
        for (unsigned char c : text) {
            if (c >= 0x20 && c < 0x7F) {
                shown += static_cast<char>(c);
            } else {
                shown += "\\x";
                shown += digits[c >> 4];
                shown += digits[c & 15];
            }
        }
        return "'" + shown + "'";
    }
};

TEST_F(StringTextTable, LengthCharAtAndCopyMatchTheCharacterModel)
{
    for (bool measured : {false, true}) {
        for (const std::string& text : Texts()) {
            const Characters model(text);
            const Arg a = TextArg(text, measured);
            auto shown = [&] { return Shown(text) + (measured ? " (count kept)" : ""); };
            EXPECT_EQ(CallReal("string_length", {a}), model.Count()) << shown();
            for (int32_t index : Indices(model.Count())) {
                auto at = [&] { return shown() + " at " + std::to_string(index); };
                Held character(Call("string_char_at", {a, index}));
                ExpectText(*character, ModelCharAt(model, index), [&] { return "string_char_at " + at(); });
                for (int32_t count : Counts(model.Count())) {
                    Held copy(Call("string_copy", {a, index, count}));
                    ExpectText(*copy, ModelCopy(model, index, count),
                               [&] { return "string_copy " + at() + ", " + std::to_string(count); });
                }
            }
        }
    }
}

TEST_F(StringTextTable, DeleteAndInsertMatchTheCharacterModel)
{
    const std::string inserts[] = {"", "XY", kEAcute, "\xC3"};  // the last joins the character after it
    for (bool measured : {false, true}) {
        for (const std::string& text : Texts()) {
            const Characters model(text);
            const Arg a = TextArg(text, measured);
            auto shown = [&] { return Shown(text) + (measured ? " (count kept)" : ""); };
            for (int32_t index : Indices(model.Count())) {
                auto at = [&] { return shown() + " at " + std::to_string(index); };
                for (int32_t count : Counts(model.Count())) {
                    Held deleted(Call("string_delete", {a, index, count}));
                    ExpectText(*deleted, ModelDelete(model, index, count),
                               [&] { return "string_delete " + at() + ", " + std::to_string(count); });
                }
                for (const std::string& inserted : inserts) {
                    Held joined(Call("string_insert", {inserted, a, index}));
                    ExpectText(*joined, ModelInsert(inserted, model, index),
                               [&] { return "string_insert " + Shown(inserted) + " " + at(); });
                }
            }
        }
    }
}

// A walk by character index goes on from the place the text's record kept from the walk before: in
// every order of indices (on, back, to and fro, the same again), and after the text has grown at
// its end in place (which moves every character from a lead cut short on), each answer is the
// model's.
TEST_F(StringTextTable, WalksInAnyOrderMatchTheCharacterModel)
{
    const std::string tails[] = {"\xA9" + std::string(kEuro) + "z", std::string(3, 'q') + kEAcute};
    for (bool measured : {false, true}) {
        for (const std::string& text : Texts()) {
            Arg a = TextArg(text, measured);
            ASSERT_TRUE(a.v.Is(ValueKind::String) && a.v.str != nullptr && a.v.str->text != nullptr);
            std::string current = text;
            for (const std::string& tail : tails) {
                const Characters model(current);
                const int32_t n = model.Count();
                std::vector<int32_t> order;
                for (int32_t i = 1; i <= n + 1; ++i) order.push_back(i);
                for (int32_t i = n + 1; i >= 0; --i) order.push_back(i);
                for (int32_t i = 1; i <= n; ++i) order.insert(order.end(), {i, n + 1 - i, i, i + 2});
                for (int32_t index : order) {
                    auto at = [&] { return Shown(current) + (measured ? " (count kept)" : "") + " at " + std::to_string(index); };
                    Held character(Call("string_char_at", {a, index}));
                    ExpectText(*character, ModelCharAt(model, index), [&] { return "string_char_at " + at(); });
                    EXPECT_EQ(CallReal("string_ord_at", {a, index}),
                              index >= 1 && index <= n ? static_cast<double>(model.CodeAt(index - 1))
                                                       : (n > 0 && index < 1 ? static_cast<double>(model.CodeAt(0)) : -1.0))
                        << "string_ord_at " << at();
                    Held copy(Call("string_copy", {a, index, 2}));
                    ExpectText(*copy, ModelCopy(model, index, 2), [&] { return "string_copy " + at(); });
                    Held joined(Call("string_insert", {"#", a, index}));
                    ExpectText(*joined, ModelInsert("#", model, index), [&] { return "string_insert " + at(); });
                }
                ASSERT_TRUE(CountedString_AppendInPlace(a.v.str, tail.data(), static_cast<int32_t>(tail.size())));
                current += tail;
            }
        }
    }
}

TEST_F(StringTextTable, PosAndReplaceMatchTheCharacterModel)
{
    const std::string replacements[] = {"", kEuro};
    for (bool measured : {false, true}) {
        for (const std::string& text : Texts()) {
            const Characters model(text);
            const Arg a = TextArg(text, measured);
            auto shown = [&] { return Shown(text) + (measured ? " (count kept)" : ""); };
            for (const std::string& needle : Needles(text)) {
                const Characters needleModel(needle);
                auto of = [&] { return Shown(needle) + " in " + shown(); };
                EXPECT_EQ(CallReal("string_pos", {needle, a}), ModelFind(needleModel, model) + 1) << "string_pos " << of();
                for (const std::string& replacement : replacements) {
                    for (bool all : {false, true}) {
                        Held replaced(Call(all ? "string_replace_all" : "string_replace", {a, needle, replacement}));
                        ExpectText(*replaced, ModelReplace(model, needleModel, replacement, all), [&] {
                            return std::string(all ? "string_replace_all " : "string_replace ") + of() + " by " +
                                   Shown(replacement);
                        });
                    }
                }
            }
        }
    }
}

// The results of one call are the texts of the next: counts kept by the first call's results are
// what the second call relies on.
TEST_F(StringTextTable, ResultsFedBackMatchTheCharacterModel)
{
    // Around both ends and the middle, and out of range.
    auto someIndices = [](int32_t characters) {
        return std::vector<int32_t>{0, 1, 2, characters / 2, characters / 2 + 1, characters - 1, characters,
                                    characters + 1};
    };
    for (const std::string& text : Texts()) {
        const Characters model(text);
        for (int32_t index : someIndices(model.Count())) {
            Held deleted(Call("string_delete", {text, index, 2}));
            Held copied(Call("string_copy", {text, index, model.Count()}));
            const Characters deletedModel(ModelDelete(model, index, 2));
            const Characters copiedModel(ModelCopy(model, index, model.Count()));
            for (int32_t again : Indices(deletedModel.Count())) {
                auto at = [&] { return Shown(text) + " at " + std::to_string(index) + ", then " + std::to_string(again); };
                Held twice(Call("string_delete", {Arg::Of(*deleted), again, 1}));
                ExpectText(*twice, ModelDelete(deletedModel, again, 1), [&] { return "string_delete twice " + at(); });
                Held part(Call("string_copy", {Arg::Of(*copied), again, 3}));
                ExpectText(*part, ModelCopy(copiedModel, again, 3), [&] { return "string_copy of a copy " + at(); });
                Held character(Call("string_char_at", {Arg::Of(*deleted), again}));
                ExpectText(*character, ModelCharAt(deletedModel, again), [&] { return "string_char_at of a deletion " + at(); });
                Held joined(Call("string_insert", {"\xC3", Arg::Of(*copied), again}));
                ExpectText(*joined, ModelInsert("\xC3", copiedModel, again), [&] { return "string_insert into a copy " + at(); });
            }
            EXPECT_EQ(CallReal("string_pos", {"q", Arg::Of(*deleted)}), ModelFind(Characters("q"), deletedModel) + 1)
                << Shown(text);
        }
    }
}

// A text taken apart field by field as a split does (string_pos, string_copy, string_delete), each
// deletion's result the next step's text: a result that knows itself self-encoded has its rest
// copied as bytes, which must be what re-encoding it writes. Every field and every rest is checked
// against the model, so a rest copied where it had to be re-encoded, or a count kept wrongly, fails.
TEST_F(StringTextTable, SplitChainsMatchTheCharacterModel)
{
    const std::string wide = std::string("abcd") + kEAcute + "fgh,";
    const std::string cyrillic = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80, ";   // six two-byte letters
    std::vector<std::string> texts = Texts();
    texts.push_back(wide + wide + wide);
    texts.push_back(cyrillic + cyrillic + kEuro + "," + cyrillic);
    texts.push_back("," + cyrillic + ",,");
    texts.push_back(cyrillic + "x\xC1\x81," + cyrillic);             // an over-long 'A' after the first field
    texts.push_back(wide + "\xC3\x29," + wide + "\xC0\x80" "b," + wide);   // a broken character, an over-long zero
    texts.push_back(wide + wide + "\xE2");                          // a lead cut short at the end
    for (const std::string& text : texts) {
        for (int32_t removedAfter : {0, 1}) {   // the field alone, or the field and one more character
            Characters rest(text);
            Held current(Call("string_copy", {text, 1, rest.Count()}));
            const Characters separator(",");
            for (int32_t step = 0;; ++step) {
                auto at = [&] { return Shown(text) + " step " + std::to_string(step) + " of " + std::to_string(removedAfter); };
                const int32_t p = ModelFind(separator, rest) + 1;
                ASSERT_EQ(CallReal("string_pos", {",", Arg::Of(*current)}), p) << at();
                if (p <= 0)
                    break;
                Held field(Call("string_copy", {Arg::Of(*current), 1, p - 1}));
                ExpectText(*field, ModelCopy(rest, 1, p - 1), [&] { return "field " + at(); });
                Held next(Call("string_delete", {Arg::Of(*current), 1, p + removedAfter}));
                const std::string expected = ModelDelete(rest, 1, p + removedAfter);
                ExpectText(*next, expected, [&] { return "rest " + at(); });
                // Once from a fresh record of the same bytes: what the rest is must not depend on what
                // its record knows.
                Held fresh(Call("string_delete", {TextOf(*current), 1, p + removedAfter}));
                ExpectText(*fresh, expected, [&] { return "rest from fresh bytes " + at(); });
                rest = Characters(expected);
                std::swap(current.v, next.v);   // the old text goes with next
            }
        }
    }
}

// A text looked through keeps what it is only until it grows in place: a tail that is not
// self-encoded must be re-encoded by the next deletion, and counted by the next measure.
TEST_F(StringTextTable, ATextGrownInPlaceIsLookedThroughAgain)
{
    const std::string head = std::string(24, 'a') + kEAcute + kEuro + std::string(20, 'b');
    const std::string tails[] = {"\xC1\x81" "c", std::string(kEAcute) + "\xC0\x80" "d", "\xC3"};
    for (const std::string& tail : tails) {
        Arg a(head);
        ASSERT_EQ(CallReal("string_pos", {"b", a}), 27) << Shown(tail);   // looks the text through
        ASSERT_EQ(a.v.str->refCount, 1);
        ASSERT_TRUE(CountedString_AppendInPlace(a.v.str, tail.c_str(), static_cast<int32_t>(tail.size())));
        const Characters model(head + tail);
        for (int32_t index : {1, 2, 26, 27}) {
            Held deleted(Call("string_delete", {a, index, 1}));
            ExpectText(*deleted, ModelDelete(model, index, 1),
                       [&] { return "string_delete " + Shown(head + tail) + " at " + std::to_string(index); });
        }
        EXPECT_EQ(CallReal("string_pos", {"A", a}), ModelFind(Characters("A"), model) + 1) << Shown(tail);
        Held last(Call("string_char_at", {a, model.Count()}));
        ExpectText(*last, ModelCharAt(model, model.Count()), [&] { return "string_char_at " + Shown(head + tail); });
    }
}

}  // namespace
}  // namespace mathlib_test
