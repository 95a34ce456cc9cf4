// The INI reader and writer: the parse rules, lookups, the written form and its order, writing
// back through the save area.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/allocation_watch.h"
#include "io/file_test_support.h"
#include "io/ini_file.h"

namespace {

using namespace file_test;

struct Lookup {
    std::string section;
    std::string key;
    const char* value;   // null: the key is not found
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

TEST(IniFileTest, ParsesValuesCommentsQuotesAndRepeatsByTheReaderRules)
{
    const std::vector<ParseCase> cases = {
        {"comment after a value", "[s]\na = hello world ; note\n", {{"s", "a", "hello world"}}},
        {"quoted value keeps comment characters", "[s]\nb = \"x;y\" more text\nc=1\n", {{"s", "b", "x;y"}, {"s", "c", "1"}}},
        {"single quotes keep leading blanks", "[s]\nc = '  z  '\n", {{"s", "c", "  z"}}},
        {"nothing after the equals sign stores no key", "[s]\nd =\ne = ; only a comment\nf = \"\"\n",
         {{"s", "d", nullptr}, {"s", "e", nullptr}, {"s", "f", ""}}},
        {"a value may hold an equals sign", "[s]\ng=1=2\n", {{"s", "g", "1=2"}}},
        {"the later of two keys wins", "[s]\nh=1\nh=2\n", {{"s", "h", "2"}}},
        {"the later of two sections is found", "[s]\nx=1\n[t]\ny=2\n[s]\nz=3\n",
         {{"s", "x", nullptr}, {"s", "z", "3"}, {"t", "y", "2"}}},
        {"section names are exact", "[S]\na=1\n[s p]\nb=2\n", {{"s", "a", nullptr}, {"S", "a", "1"}, {"s p", "b", "2"}}},
        {"byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", {{"s", "k", "v"}}},
        {"comment lines end in LF or CR LF", "[s]\n# one\nk1=a\r\n; two\r\nk2=b\r\n", {{"s", "k1", "a"}, {"s", "k2", "b"}}},
        {"keys before the first section are not readable", "k=v\n[s]\nm=n\n", {{"", "k", nullptr}, {"s", "m", "n"}}},
        {"a line without equals joins the next key's name", "[s]\nstray\nk=v\n", {{"s", "k", nullptr}, {"s", "stray\nk", "v"}}},
        {"trailing blanks are trimmed, inside quotes too", "[s]\na=v  \t\nb=\"w  \"\n", {{"s", "a", "v"}, {"s", "b", "w"}}},
        {"unclosed section ends the parse", "[s]\na=1\n[broken\nb=2\n", {{"s", "a", "1"}, {"s", "b", nullptr}}},
        {"unterminated quote runs to the line end", "[s]\na=\"open\nb=2\n", {{"s", "a", "open"}, {"s", "b", "2"}}},
        {"key names lose blanks before the equals sign", "[s]\n  spaced key   = 4\n", {{"s", "spaced key", "4"}}},
        {"empty text", "", {{"s", "a", nullptr}}},
    };
    for (const ParseCase& c : cases) {
        IniFile ini;
        ini.OpenFromString(c.text);
        for (const Lookup& l : c.lookups) {
            const std::optional<IniKeyView> key = ini.FindKey(l.section, l.key);
            if (!l.value) {
                EXPECT_FALSE(key.has_value()) << c.name << ": " << l.key;
                continue;
            }
            EXPECT_TRUE(key.has_value()) << c.name << ": " << l.key;
            if (key) {
                EXPECT_EQ(key->value, l.value) << c.name << ": " << l.key;
            }
        }
    }
}

TEST(IniFileTest, ReadsIntegersAndTextsWithDefaults)
{
    IniFile ini;
    ini.OpenFromString("[n]\na= -12abc\nb=x\nc=99999999999\nd=+7\n");
    EXPECT_EQ(ini.ReadInt("n", "a", 5), -12);
    EXPECT_EQ(ini.ReadInt("n", "b", 5), 0) << "no digits read as 0";
    EXPECT_EQ(ini.ReadInt("n", "c", 5), INT32_MAX);
    EXPECT_EQ(ini.ReadInt("n", "d", 5), 7);
    EXPECT_EQ(ini.ReadInt("n", "missing", 5), 5);
    EXPECT_EQ(ini.ReadInt("missing", "a", -3), -3);
    EXPECT_EQ(ini.ReadString("n", "b", "dflt"), "x");
    EXPECT_EQ(ini.ReadString("n", "zz", "dflt"), "dflt");
}

TEST(IniFileTest, MissingFileIsEmpty)
{
    const IniFile ini("/nonexistent/dir/options.ini");
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(ini.ReadInt("Windows", "SleepMargin", 10), 10);
}

TEST(IniFileTest, CrLfLineEndsAndNumericPrefixes)
{
    IniFile ini;
    ini.OpenFromString("[s]\r\nu = \"x;y\" tail\r\nv=12abc\r\n");
    EXPECT_EQ(ini.ReadString("s", "u", "?"), "x;y");
    EXPECT_EQ(ini.ReadString("s", "v", "?"), "12abc");
    EXPECT_EQ(ini.ReadInt("s", "v", 0), 12);
}

TEST(IniFileTest, WrittenTextListsSectionsAndKeysNewestFirst)
{
    IniFile ini;
    ini.OpenFromString("[a]\nx=1\ny=2\n[b]\nz=3\n");
    EXPECT_TRUE(ini.WriteString("a", "x", "10"));
    EXPECT_EQ(ini.GetText(), "[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"10\"\r\n");

    // What writes create comes before everything read; a null value stores the empty text.
    EXPECT_TRUE(ini.WriteString("a", "w", nullptr));
    EXPECT_TRUE(ini.WriteString("new", "k", "v"));
    EXPECT_EQ(ini.GetText(), "[new]\r\nk=\"v\"\r\n[b]\r\nz=\"3\"\r\n[a]\r\nw=\"\"\r\ny=\"2\"\r\nx=\"10\"\r\n");
    EXPECT_FALSE(ini.WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(ini.WriteString("a", nullptr, "v"));

    // The written text reads back to the same sections, keys and values.
    IniFile again;
    again.OpenFromString(ini.GetText());
    for (const char* key : {"w", "y", "x"})
        EXPECT_EQ(again.ReadString("a", key, "?"), ini.ReadString("a", key, "!")) << key;
    EXPECT_EQ(again.ReadString("new", "k", "?"), "v");
}

TEST(IniFileTest, WritesAndDeletionsActOnTheOccurrenceALookupFinds)
{
    IniFile ini;
    ini.OpenFromString("[s]\nk=old\n[t]\nq=1\n[s]\nk=later\nk=last\n");
    ini.WriteString("s", "k", "new");
    EXPECT_EQ(ini.ReadString("s", "k", "?"), "new");
    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_EQ(ini.ReadString("s", "k", "?"), "later");
    EXPECT_TRUE(ini.DeleteSection("s"));
    EXPECT_EQ(ini.ReadString("s", "k", "?"), "old") << "the earlier section is found once the later one is gone";
    EXPECT_FALSE(ini.DeleteKey("s", "missing"));
    EXPECT_FALSE(ini.DeleteKey("nowhere", "k"));
    EXPECT_FALSE(ini.DeleteSection("nowhere"));
    EXPECT_FALSE(ini.DeleteSection(nullptr));
}

TEST(IniFileTest, LongListsFindTheSameOccurrencesAsShortOnes)
{
    // Twenty sections with "dup" twice, and a section of thirty keys with "k3" twice: lists long
    // enough to be searched through their index.
    std::string text;
    for (int s = 0; s < 20; ++s) {
        text += "[" + std::string(s == 5 || s == 15 ? "dup" : "s" + std::to_string(s)) + "]\n";
        text += "v=" + std::to_string(s) + "\n";
    }
    text += "[many]\n";
    for (int k = 0; k < 30; ++k) text += "k" + std::to_string(k % 29) + "=" + std::to_string(k) + "\n";
    IniFile ini;
    ini.OpenFromString(text);
    EXPECT_EQ(ini.ReadInt("dup", "v", -1), 15);
    EXPECT_EQ(ini.ReadInt("s19", "v", -1), 19);
    EXPECT_EQ(ini.ReadInt("many", "k0", -1), 29) << "the later of two keys";
    EXPECT_EQ(ini.ReadInt("many", "k28", -1), 28);
    EXPECT_FALSE(ini.FindKey("many", "k29").has_value());
    EXPECT_FALSE(ini.HasSection("s5"));

    // Additions after the lookups are found; removals bring back the earlier occurrence.
    ini.WriteString("many", "added", "1");
    ini.WriteString("new", "x", "2");
    ini.WriteString("dup", "v", "99");
    EXPECT_EQ(ini.ReadInt("many", "added", -1), 1);
    EXPECT_EQ(ini.ReadInt("new", "x", -1), 2);
    EXPECT_EQ(ini.ReadInt("dup", "v", -1), 99);
    EXPECT_TRUE(ini.DeleteSection("dup"));
    EXPECT_EQ(ini.ReadInt("dup", "v", -1), 5);
    EXPECT_TRUE(ini.DeleteKey("many", "k0"));
    EXPECT_EQ(ini.ReadInt("many", "k0", -1), 0);
    EXPECT_EQ(ini.ReadInt("many", "added", -1), 1);
    EXPECT_EQ(ini.ReadInt("new", "x", -1), 2);
}

// Texts from outside: storage follows the sections and keys actually read, never a count of
// brackets or line ends in the text.
TEST(IniFileTest, StorageFollowsWhatIsReadNotWhatTheTextCounts)
{
    const struct {
        const char* name;
        std::string text;
        size_t sections;
    } cases[] = {
        {"brackets only", std::string(size_t(1) << 20, '['), 0},
        {"one section and line ends", "[a]" + std::string(size_t(1) << 20, '\n'), 1},
        {"line ends then a section", std::string(size_t(1) << 20, '\n') + "[b]\nk=v\n", 1},
    };
    for (const auto& c : cases) {
        IniFile ini;
        allocation_test::LargestAllocation largest;
        ini.OpenFromString(c.text);
        EXPECT_EQ(ini.Sections().size(), c.sections) << c.name;
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LT(largest.Bytes(), size_t(64) << 10) << c.name;
        }
    }
}

// What a text costs held in memory, its lookup tables made: a small multiple of its size for any
// shape of text, the many tiny keys and empty sections of a hostile file included (these cost the
// most for their bytes), and no more than that on the way.
TEST(IniFileTest, HeldMemoryIsASmallMultipleOfTheText)
{
    if (!allocation_test::LargestAllocation::Available()) GTEST_SKIP() << "needs AddressSanitizer's heap counts";
    const auto repeat = [](size_t count, auto line) {
        std::string text = "[s]\n";
        for (size_t i = 0; i < count; ++i) text += line(i);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        std::string section, key;   // a lookup that finds a key
        double most;                // bytes held per byte of text
    } cases[] = {
        {"one short key repeated", repeat(125000, [](size_t) { return std::string("k=v\n"); }), "s", "k", 8},
        {"short keys", repeat(50000, [](size_t i) { return "k" + std::to_string(i) + "=v\n"; }), "s", "k7", 8},
        {"a level file's lines", repeat(25000, [](size_t i) { return std::to_string(i) + "=\"416.000000\"\r\n"; }), "s", "12",
         3},
        {"a section per key", repeat(25000, [](size_t i) { return "[x" + std::to_string(i) + "]\nk=1\n"; }), "x9", "k", 8},
        {"empty sections", repeat(150000, [](size_t) { return std::string("[]\n"); }), "s", "", 12},
        {"long values", repeat(1000, [](size_t i) { return "k" + std::to_string(i) + "=" + std::string(500, 'v') + "\n"; }),
         "s", "k3", 1.2},
    };
    for (const auto& c : cases) {
        const size_t before = allocation_test::LargestAllocation::HeapBytes();
        size_t held = 0, peak = 0;
        {
            allocation_test::LargestAllocation watch;
            IniFile ini;
            ini.OpenFromString(c.text);
            if (!c.key.empty()) {
                EXPECT_TRUE(ini.FindKey(c.section, c.key).has_value()) << c.name;
            }
            EXPECT_FALSE(ini.FindKey(c.section, "absent").has_value()) << c.name;
            held = allocation_test::LargestAllocation::HeapBytes() - before;
            peak = watch.PeakHeapBytes() - before;
            EXPECT_LE(ini.MemoryBytes(), held) << c.name << ": the file's own count of what it holds";
        }
        const double size = double(c.text.size());
        EXPECT_LE(double(held) / size, c.most) << c.name << ": " << held << " bytes held for " << c.text.size();
        EXPECT_LE(double(peak) / size, c.most) << c.name << ": " << peak << " bytes at the highest";
    }
}

// Text and records left behind by changes are dropped once they outweigh what is in use, and the
// file reads and writes as before afterwards: replaced values, deleted sections and the earlier
// occurrences they uncover.
TEST(IniFileTest, ChangesLeaveNoGrowingStorageBehind)
{
    IniFile ini;
    ini.OpenFromString("[keep]\na=1\n[d]\nv=early\n[s]\nk=first\nk=0\n[d]\nv=late\n");
    size_t mostHeld = 0;
    std::string last;
    for (int i = 0; i < 20000; ++i) {
        last = std::string(size_t(50 + i % 200), 'x') + std::to_string(i);   // often longer than the value it replaces
        ASSERT_TRUE(ini.WriteString("s", "k", last.c_str()));
        ASSERT_TRUE(ini.WriteString(("gone" + std::to_string(i)).c_str(), "g", "v"));
        ASSERT_TRUE(ini.DeleteSection(("gone" + std::to_string(i)).c_str()));
        if (ini.MemoryBytes() > mostHeld) mostHeld = ini.MemoryBytes();
    }
    EXPECT_LT(mostHeld, size_t(512) << 10) << "20,000 replaced values of up to 255 bytes (5 MB) and 20,000 deleted sections";
    EXPECT_EQ(ini.ReadString("s", "k", "?"), last);
    EXPECT_EQ(ini.ReadString("d", "v", "?"), "late");
    EXPECT_TRUE(ini.DeleteSection("d"));
    EXPECT_EQ(ini.ReadString("d", "v", "?"), "early") << "the earlier section comes back";
    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_EQ(ini.ReadString("s", "k", "?"), "first") << "the earlier key comes back";
    EXPECT_EQ(ini.GetText(), "[s]\r\nk=\"first\"\r\n[d]\r\nv=\"early\"\r\n[keep]\r\na=\"1\"\r\n");
}

class IniWriteBackTest : public FileTest {};

// A text opened joined holds every key once, with the value a lookup of the text would find in the
// last copy of the key, and every copy of a section's keys; what the writer would refuse is left
// out without a line, so a damaged text of many such keys prints nothing.
TEST_F(IniWriteBackTest, ATextOpenedJoinedHoldsEveryKeyOnce)
{
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> repeated;
        size_t keys;   // held, in every section
        std::vector<Lookup> lookups;
    };
    const Case cases[] = {
        {"a key met again", "[s]\nk=1\nk=2\nk=3\n", std::nullopt, 1, {{"s", "k", "3"}}},
        {"copies of a section", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\na=4\n", "s", 3,
         {{"s", "a", "4"}, {"s", "c", "3"}, {"t", "b", "2"}}},
        {"a key the writer refuses", "[s]\nstray\nk=v\nm=1\n", std::nullopt, 1, {{"s", "stray\nk", nullptr}, {"s", "m", "1"}}},
        {"nothing repeated", "[s]\na=1\n[t]\nb=2\n", std::nullopt, 2, {{"s", "a", "1"}, {"t", "b", "2"}}},
        {"the empty name repeated before another", "[]\na=1\n[s]\nb=2\n[]\nc=3\n[s]\nd=4\n", "", 4,
         {{"", "a", "1"}, {"", "c", "3"}, {"s", "d", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleLines().clear();
        IniFile ini;
        EXPECT_EQ(ini.OpenJoined(c.text), c.repeated);
        size_t keys = 0;
        for (const IniSectionView& section : ini.Sections()) keys += section.keys.size();
        EXPECT_EQ(keys, c.keys);
        for (const Lookup& l : c.lookups) {
            const std::optional<IniKeyView> key = ini.FindKey(l.section, l.key);
            ASSERT_EQ(key.has_value(), l.value != nullptr) << l.key;
            if (key) {
                EXPECT_EQ(key->value, l.value) << l.key;
            }
        }
        EXPECT_TRUE(ConsoleLines().empty());
        EXPECT_FALSE(ini.Changed());
    }
}

// Text that would not read back as written is refused, with a line, and the file keeps what it
// held: written as it stands, a line break or a ']' in a section name would add sections and keys
// of its own to the file read back. What the reader takes whole is written.
TEST_F(IniWriteBackTest, TextThatWouldAddSectionsIsRefused)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        bool written;
    };
    const Case cases[] = {
        {"s", "k", "x\n[injected]\nz=1", false}, {"s", "k", "x\r[injected]", false}, {"s", "k\n[injected]\nz", "1", false},
        {"s\n[injected]", "k", "1", false},       {"s][injected", "k", "1", false},    {"s", "[injected]z", "1", false},
        {"s", " [injected]z", "1", false},         {"s", "k", "a=b;c#d [e] \"f", true}, {"s [x", "k[0]", "1", true},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        IniFile ini;
        ini.OpenFromString("[s]\nk=old\n");
        EXPECT_EQ(ini.WriteString(c.section, c.key, c.value), c.written) << c.section << "|" << c.key << "|" << c.value;
        EXPECT_EQ(Printed("INI write refused"), c.written ? 0 : 1);
        IniFile again;
        again.OpenFromString(ini.GetText());
        EXPECT_FALSE(again.HasSection("injected")) << ini.GetText();
        if (c.written) {
            EXPECT_EQ(again.Sections().size(), c.section == std::string("s") ? 1u : 2u) << ini.GetText();
        } else {
            EXPECT_EQ(ini.GetText(), "[s]\r\nk=\"old\"\r\n");
        }
    }
}

TEST_F(IniWriteBackTest, AChangedNamedFileIsWrittenToTheSaveAreaWhenItsTextIsTaken)
{
    WriteFile(game / "levels" / "l1.ini", "[a]\nx=1\n");
    IniFile ini;
    ASSERT_TRUE(ini.Open("levels\\l1.ini"));
    EXPECT_EQ(ini.ReadString("a", "x", "?"), "1");
    ini.GetText();
    EXPECT_FALSE(fs::exists(save / "levels" / "l1.ini")) << "unchanged: nothing written";

    ini.WriteString("a", "x", "2");
    EXPECT_TRUE(ini.Changed());
    ini.GetText();
    EXPECT_FALSE(ini.Changed());
    EXPECT_EQ(ReadFile(save / "levels" / "l1.ini"), "[a]\r\nx=\"2\"\r\n");
    EXPECT_EQ(ReadFile(game / "levels" / "l1.ini"), "[a]\nx=1\n") << "the game's own file stays as it was";

    // The saved copy now shadows the game's file.
    IniFile reread;
    ASSERT_TRUE(reread.Open("levels/l1.ini"));
    EXPECT_EQ(reread.ReadString("a", "x", "?"), "2");
}

TEST_F(IniWriteBackTest, TheFlushCommandWritesAtOnceAndIsNeverStored)
{
    IniFile ini;
    EXPECT_FALSE(ini.Open("fresh.ini"));
    ini.WriteString("s", "k", "v");
    EXPECT_FALSE(fs::exists(save / "fresh.ini"));
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "LATER"));
    EXPECT_FALSE(fs::exists(save / "fresh.ini"));
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_EQ(ReadFile(save / "fresh.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_FALSE(ini.HasSection("SYSTEM_COMMAND"));
}

TEST_F(IniWriteBackTest, TextsFromStringsAndRefusedNamesAreNeverWritten)
{
    IniFile fromString;
    fromString.OpenFromString("[s]\nk=v\n");
    fromString.WriteString("s", "k", "w");
    EXPECT_EQ(fromString.GetText(), "[s]\r\nk=\"w\"\r\n");
    IniFile refused;
    EXPECT_FALSE(refused.Open("../outside.ini"));
    refused.WriteString("s", "k", "v");
    refused.GetText();
    EXPECT_FALSE(refused.Changed());
    EXPECT_FALSE(fs::exists(root / "outside.ini"));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0);
}

// A file past the bound (a save, language or level file grown to hundreds of megabytes) is not
// read: it opens as a missing file, with a line naming it; one at the bound is read.
TEST_F(IniWriteBackTest, AFileLargerThanTheBoundOpensAsMissing)
{
    WriteFile(save / "huge.ini", "[a]\nx=1\n");
    fs::resize_file(save / "huge.ini", uintmax_t(kIniFileLimit) + 1);  // zeros after the text, not written
    WriteFile(game / "bound.ini", "[a]\nx=1\n");
    fs::resize_file(game / "bound.ini", uintmax_t(kIniFileLimit));
    {
        allocation_test::LargestAllocation largest;
        IniFile ini;
        EXPECT_FALSE(ini.Open("huge.ini"));
        EXPECT_EQ(ini.ReadString("a", "x", "?"), "?");
        EXPECT_EQ(ini.Name(), "huge.ini");
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LT(largest.Bytes(), size_t(1) << 20);
        }
    }
    EXPECT_EQ(Printed("\"huge.ini\" is " + std::to_string(kIniFileLimit + 1) + " bytes, more than an INI file may hold"), 1);
    IniFile bound;
    EXPECT_TRUE(bound.Open("bound.ini"));
    EXPECT_EQ(bound.ReadString("a", "x", "?"), "1");
}

// What is written reads back: a text at the bound is written and read whole, one a byte larger
// (which ini_open would pass over) is not written, with a line, and the file keeps what it held.
TEST_F(IniWriteBackTest, ATextLargerThanTheBoundIsNotWritten)
{
    const std::string framing = "[s]\r\nk=\"\"\r\n";
    const struct {
        const char* what;
        size_t valueBytes;
        bool written;
    } cases[] = {
        {"a text at the bound", size_t(kIniFileLimit) - framing.size(), true},
        {"a text a byte past it", size_t(kIniFileLimit) - framing.size() + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleLines().clear();
        WriteFile(save / "large.ini", "[s]\nk=old\n");
        {
            IniFile ini;
            ASSERT_TRUE(ini.Open("large.ini"));
            const std::string value(c.valueBytes, 'v');
            ASSERT_TRUE(ini.WriteString("s", "k", value.c_str()));
            EXPECT_EQ(ini.GetText().size(), c.valueBytes + framing.size()) << "the text is answered whole";
        }
        EXPECT_EQ(Printed("more than an INI file may hold (" + std::to_string(kIniFileLimit) + "); the file is left as it was"),
                  c.written ? 0 : 1);
        IniFile reread;
        EXPECT_TRUE(reread.Open("large.ini"));
        const std::string held = reread.ReadString("s", "k", "?");
        EXPECT_EQ(held.size(), c.written ? c.valueBytes : 3u);
        EXPECT_TRUE(c.written ? held.find_first_not_of('v') == std::string::npos : held == "old");
        fs::remove(save / "large.ini");
    }
}

// As for a missing save-area copy, the game's own copy is read when the save area's has grown past
// the bound (a language or level file the game ships).
TEST_F(IniWriteBackTest, ASaveAreaCopyLargerThanTheBoundLeavesTheGamesOwnCopyToBeRead)
{
    WriteFile(save / "texts.ini", "[a]\nx=grown\n");
    fs::resize_file(save / "texts.ini", uintmax_t(kIniFileLimit) + 1);
    WriteFile(game / "texts.ini", "[a]\nx=shipped\n");
    IniFile ini;
    EXPECT_TRUE(ini.Open("texts.ini"));
    EXPECT_EQ(ini.ReadString("a", "x", "?"), "shipped");
    EXPECT_EQ(Printed("\"texts.ini\" is " + std::to_string(kIniFileLimit + 1) + " bytes, more than an INI file may hold"), 1);
}

}  // namespace
