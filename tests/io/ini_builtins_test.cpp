// The ini_* built-ins and the typed entries the compiled game calls.
#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "io/file_builtin_support.h"
#include "io/ini_builtins.h"
#include "io/ini_file.h"

namespace {

using namespace file_test;

// Checks the ini_* built-ins and the typed entries on one shared state: the single INI file that
// is open, if there is one. A file opened by one kind of call can be read, changed and closed by
// the other, so the tests mix them. Changes stay in memory until a close, the opening of another
// file or the flush command, and only a changed file that has a name reaches the save area. A read
// of a real with nothing open prints a line and gives the fallback.
class IniBuiltinsTest : public FileBuiltinTest {};

TEST_F(IniBuiltinsTest, WithoutAnOpenFileReadsAndChangesAreReported)
{
    struct Case {
        const char* name;
        const char* message;
    };
    // The two deletes have a wording of their own, while the writes share that of the reads.
    const Case cases[] = {
        {"ini_read_string", "Trying to read from undefined INI file"},
        {"ini_write_string", "Trying to read from undefined INI file"},
        {"ini_write_real", "Trying to read from undefined INI file"},
        {"ini_key_exists", "Trying to read from undefined INI file"},
        {"ini_section_exists", "Trying to read from undefined INI file"},
        {"ini_key_delete", "Trying to change undefined INI file"},
        {"ini_section_delete", "Trying to change undefined INI file"},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        Text s("s"), k("k"), v("v");
        const ScriptValue all[] = {s, k, v};
        Held result(Call(c.name, {all[0], all[1], all[2]}));
        EXPECT_TRUE(result->Is(ValueKind::Undefined)) << c.name;
        EXPECT_EQ(Printed(c.message), 1) << c.name;
    }
    ConsoleLines().clear();
    Text s("s"), k("k");
    EXPECT_EQ(CallReal("ini_read_real", {s, k, Real(7)}), 7);
    EXPECT_EQ(ini_read_real_typed("s", "k", 8), 8);
    ini_write_real_typed("s", "k", 1);
    // The three lines come from the built-in read, the typed read and the typed write.
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 3);
    ConsoleLines().clear();
    EXPECT_EQ(CallText("ini_close", {}), "");
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_TRUE(Raised().empty());
}

TEST_F(IniBuiltinsTest, ReadsConvertValuesAndDefaults)
{
    // A value is read past leading blanks and up to the first character that does not belong to a
    // number: 12abc gives 12 and 0x1Fz gives 31. abc holds no number and gives 0, not its fallback
    // 5, since the fallback is for a key that is absent.
    Text text("[n]\nprefix=12abc\nnone=abc\nblank= \t -2.5e1x\nword=hello\nhex=0x1Fz\nendless=-inf\n");
    Run("ini_open_from_string", {text});
    struct RealCase {
        const char* key;
        double fallback, expected;
    };
    for (const RealCase& c : {RealCase{"prefix", 0, 12}, RealCase{"none", 5, 0}, RealCase{"blank", 0, -25},
                              RealCase{"missing", 3.5, 3.5}, RealCase{"hex", 0, 31}, RealCase{"endless", 0, -HUGE_VAL}}) {
        Text n("n"), k(c.key);
        EXPECT_EQ(CallReal("ini_read_real", {n, k, Real(c.fallback)}), c.expected) << c.key;
        EXPECT_EQ(ini_read_real_typed("n", c.key, c.fallback), c.expected) << c.key;
    }
    struct TextCase {
        const char* key;
        ScriptValue fallback;
        const char* expected;
    };
    Text dflt("dflt");
    // A fallback that is a number comes back as text: 5 without decimals, 2.5 with two, as 2.50.
    for (const TextCase& c : {TextCase{"word", Real(1), "hello"}, TextCase{"missing", Real(5), "5"},
                              TextCase{"missing", Real(2.5), "2.50"}, TextCase{"missing", dflt, "dflt"}}) {
        Text n("n"), k(c.key);
        EXPECT_EQ(CallText("ini_read_string", {n, k, c.fallback}), c.expected) << c.key;
    }
    Text n("n"), p("prefix"), nope("nope");
    EXPECT_EQ(CallReal("ini_key_exists", {n, p}), 1);
    EXPECT_EQ(CallReal("ini_key_exists", {n, nope}), 0);
    EXPECT_EQ(CallReal("ini_section_exists", {n}), 1);
    EXPECT_EQ(CallReal("ini_section_exists", {nope}), 0);
    EXPECT_TRUE(Raised().empty());
}

// A section reader answers every key as ini_read_real_typed does, the section found once: the last
// occurrence of a repeated section, fallbacks for absent keys and sections, values read by prefix,
// and without an open file each read reported.
TEST_F(IniBuiltinsTest, ASectionReaderReadsWhatTheTypedReadReads)
{
    Text text("[p]\n0=1.5\n1=-7x\n1=8\n2=abc\n[q]\n0=4\n[p]\n0=32\n3= 2e3\n[empty]\n[]\n=9\n");
    Run("ini_open_from_string", {text});
    const char* const sections[] = {"p", "q", "empty", "", "absent", nullptr};
    const char* const keys[] = {"0", "1", "2", "3", "4", "", nullptr};
    // Counts the reads that found a value. Without it the comparison would also pass if both ways
    // of reading gave the fallback throughout.
    int found = 0;
    for (const char* section : sections) {
        const IniSectionReader reader(section);
        for (const char* key : keys)
            for (double fallback : {0.0, -1.5}) {
                const double expected = ini_read_real_typed(section, key, fallback);
                EXPECT_EQ(reader.ReadReal(key, fallback), expected)
                    << (section ? section : "(null)") << " / " << (key ? key : "(null)") << " / " << fallback;
                found += expected != fallback ? 1 : 0;
            }
    }
    // Four keys times two fallbacks make 8. A null name finds nothing: taken as an empty name, it
    // would reach the value 9 more often and raise the count.
    EXPECT_EQ(found, 2 * 4) << "found: the later [p]'s 0 and 3, q's 0 and the unnamed section's unnamed key, at both fallbacks";
    EXPECT_EQ(IniSectionReader("p").ReadReal("0", 0), 32);
    EXPECT_EQ(IniSectionReader("p").ReadReal("1", 5), 5) << "keys of the earlier [p] are not found";
    EXPECT_TRUE(Raised().empty());
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 0);

    ini_close_typed();
    // Making a reader with no file open prints nothing; the two lines counted below come from its
    // two reads.
    const IniSectionReader closed("p");
    EXPECT_EQ(closed.ReadReal("0", 6), 6);
    EXPECT_EQ(closed.ReadReal("1", 7), 7);
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 2) << "each read without a file is reported";
}

TEST_F(IniBuiltinsTest, ClosingReturnsTheTextAndWritesOnlyChangedNamedFiles)
{
    Text name("progress.ini"), s("s"), k("k"), other("other.ini");
    Run("ini_open", {name});
    Run("ini_write_real", {s, k, Real(3)});
    ini_write_real_typed("s", "third", 1.0 / 3.0);
    EXPECT_FALSE(fs::exists(save / "progress.ini"));
    // Opening another file writes the changed one first.
    Run("ini_open", {other});
    // third was written after k and stands before it: a new key goes to the front of its section,
    // as a new section goes to the front of the text further down. Values are quoted and reals
    // have six decimals, so a third is stored as 0.333333.
    EXPECT_EQ(ReadFile(save / "progress.ini"), "[s]\r\nthird=\"0.333333\"\r\nk=\"3.000000\"\r\n");
    EXPECT_EQ(CallText("ini_close", {}), "");
    EXPECT_FALSE(fs::exists(save / "other.ini")) << "an unchanged file is not written";

    ini_open_typed("progress.ini");
    EXPECT_EQ(ini_read_real_typed("s", "k", 0), 3);
    Text key("k");
    // Deleting a key counts as a change, so the close writes the file again and returns the same
    // text.
    Run("ini_key_delete", {s, key});
    EXPECT_EQ(CallText("ini_close", {}), "[s]\r\nthird=\"0.333333\"\r\n");
    EXPECT_EQ(ReadFile(save / "progress.ini"), "[s]\r\nthird=\"0.333333\"\r\n");

    Text fromString("[a]\nb=c\n"), v("v");
    Run("ini_open_from_string", {fromString});
    Run("ini_write_string", {s, k, v});
    // Text opened from a string has no file name to write to, so the change is found only in the
    // returned text. The untouched b=c comes back in the quoted form as well.
    EXPECT_EQ(CallText("ini_close", {}), "[s]\r\nk=\"v\"\r\n[a]\r\nb=\"c\"\r\n");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "only progress.ini was ever written";
}

// A real of any size is written whole, with its six decimals, and reads back as itself.
TEST_F(IniBuiltinsTest, ARealOfAnySizeIsWrittenWholeAndReadsBackAsItself)
{
    ini_open_typed("big.ini");
    for (const double value : {1e248, -1e300, std::numeric_limits<double>::max()}) {
        // No close comes between write and read, so the value goes through its text form in
        // memory. Each round replaces the key's value, and the largest double is the one left for
        // the length check below.
        ini_write_real_typed("s", "k", value);
        EXPECT_EQ(ini_read_real_typed("s", "k", 0), value) << value;
    }
    Text s("s"), k("k");
    const std::string text = CallText("ini_read_string", {s, k, Text("")});
    EXPECT_EQ(text.size(), 309u + 7u) << "309 digits, the point and six decimals";
    ini_close_typed();
}

// The typed close writes what ini_close writes, and closes what ini_close closes, with nothing open too.
TEST_F(IniBuiltinsTest, TheTypedCloseWritesAndClosesAsIniCloseDoes)
{
    ini_close_typed();   // nothing open: nothing reported
    EXPECT_EQ(Ini_OpenFile(), nullptr);

    ini_open_typed("changed.ini");
    ini_write_real_typed("s", "k", 2);
    EXPECT_NE(Ini_OpenFile(), nullptr);
    ini_close_typed();
    EXPECT_EQ(Ini_OpenFile(), nullptr);
    EXPECT_EQ(ReadFile(save / "changed.ini"), "[s]\r\nk=\"2.000000\"\r\n");
    EXPECT_EQ(ini_read_real_typed("s", "k", -1), -1);   // closed: the fallback, reported

    ini_open_typed("unchanged.ini");
    ini_close_typed();
    EXPECT_FALSE(fs::exists(save / "unchanged.ini"));
    Text fromString("[a]\nb=1\n"), a("a"), b("b"), v("v");
    Run("ini_open_from_string", {fromString});
    Run("ini_write_string", {a, b, v});
    ini_close_typed();
    EXPECT_EQ(Ini_OpenFile(), nullptr);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "only changed.ini was written";
    // The one line is from the read after changed.ini was closed; the close with nothing open at
    // the start printed none.
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 1);
}

TEST_F(IniBuiltinsTest, OpenWithANonStringReportsAndKeepsTheOpenFile)
{
    WriteFile(game / "level.ini", "[w]\nx=4\n");
    ini_open_typed("level.ini");
    // The bad argument does not cost the open file: level.ini still answers with 4.
    Run("ini_open", {Real(3)});
    EXPECT_EQ(Raised().size(), 1u);
    EXPECT_EQ(ini_read_real_typed("w", "x", 0), 4);
    // A null name also keeps the open file, but raises nothing: the count of reports is still 1 at
    // the end.
    ini_open_typed(nullptr);
    EXPECT_EQ(ini_read_real_typed("w", "x", 0), 4);
    // A missing file opens empty, without a report.
    ini_open_typed("missing.ini");
    EXPECT_EQ(ini_read_real_typed("w", "x", -1), -1);
    EXPECT_EQ(Raised().size(), 1u);
}

TEST_F(IniBuiltinsTest, FlushCommandFromAScriptWritesAtOnce)
{
    Text name("now.ini"), sys("SYSTEM_COMMAND"), flush("INI_FILE_FLUSH"), now("NOW"), s("s"), k("k"), v("v");
    Run("ini_open", {name});
    Run("ini_write_string", {s, k, v});
    // This section, key and value together are a command: the write is not stored as an entry, and
    // the changes made so far go to disk. The test has no close, so the file's text can come only
    // from here.
    Run("ini_write_string", {sys, flush, now});
    EXPECT_EQ(ReadFile(save / "now.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(CallReal("ini_section_exists", {sys}), 0);
}

}  // namespace
