// The ini_* built-ins and the typed entries the compiled game calls.
#include <gtest/gtest.h>

#include "io/file_builtin_support.h"
#include "io/ini_builtins.h"
#include "io/ini_file.h"

namespace {

using namespace file_test;

class IniBuiltinsTest : public FileBuiltinTest {};

TEST_F(IniBuiltinsTest, WithoutAnOpenFileReadsAndChangesAreReported)
{
    struct Case {
        const char* name;
        const char* message;
    };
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
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 3);
    ConsoleLines().clear();
    EXPECT_EQ(CallText("ini_close", {}), "");
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_TRUE(Raised().empty());
}

TEST_F(IniBuiltinsTest, ReadsConvertValuesAndDefaults)
{
    Text text("[n]\nprefix=12abc\nnone=abc\nblank= \t -2.5e1x\nword=hello\n");
    Run("ini_open_from_string", {text});
    struct RealCase {
        const char* key;
        double fallback, expected;
    };
    for (const RealCase& c : {RealCase{"prefix", 0, 12}, RealCase{"none", 5, 0}, RealCase{"blank", 0, -25},
                              RealCase{"missing", 3.5, 3.5}}) {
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

TEST_F(IniBuiltinsTest, ClosingReturnsTheTextAndWritesOnlyChangedNamedFiles)
{
    Text name("progress.ini"), s("s"), k("k"), other("other.ini");
    Run("ini_open", {name});
    Run("ini_write_real", {s, k, Real(3)});
    ini_write_real_typed("s", "third", 1.0 / 3.0);
    EXPECT_FALSE(fs::exists(save / "progress.ini"));
    // Opening another file writes the changed one first.
    Run("ini_open", {other});
    EXPECT_EQ(ReadFile(save / "progress.ini"), "[s]\r\nthird=\"0.333333\"\r\nk=\"3.000000\"\r\n");
    EXPECT_EQ(CallText("ini_close", {}), "");
    EXPECT_FALSE(fs::exists(save / "other.ini")) << "an unchanged file is not written";

    ini_open_typed("progress.ini");
    EXPECT_EQ(ini_read_real_typed("s", "k", 0), 3);
    Text key("k");
    Run("ini_key_delete", {s, key});
    EXPECT_EQ(CallText("ini_close", {}), "[s]\r\nthird=\"0.333333\"\r\n");
    EXPECT_EQ(ReadFile(save / "progress.ini"), "[s]\r\nthird=\"0.333333\"\r\n");

    Text fromString("[a]\nb=c\n"), v("v");
    Run("ini_open_from_string", {fromString});
    Run("ini_write_string", {s, k, v});
    EXPECT_EQ(CallText("ini_close", {}), "[s]\r\nk=\"v\"\r\n[a]\r\nb=\"c\"\r\n");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "only progress.ini was ever written";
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
    EXPECT_EQ(Printed("Trying to read from undefined INI file"), 1);
}

TEST_F(IniBuiltinsTest, OpenWithANonStringReportsAndKeepsTheOpenFile)
{
    WriteFile(game / "level.ini", "[w]\nx=4\n");
    ini_open_typed("level.ini");
    Run("ini_open", {Real(3)});
    EXPECT_EQ(Raised().size(), 1u);
    EXPECT_EQ(ini_read_real_typed("w", "x", 0), 4);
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
    Run("ini_write_string", {sys, flush, now});
    EXPECT_EQ(ReadFile(save / "now.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(CallReal("ini_section_exists", {sys}), 0);
}

}  // namespace
