// The legacy single file, the file-system built-ins, the directory search and the file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "io/file_builtin_support.h"
#include "io/file_find.h"
#include "io/file_name_builtins.h"

namespace {

using namespace file_test;

// Checks the wildcard rules, the directory search, the calls on files and folders, the legacy
// single file and the splitting of file names, mostly against real folders. Lookups see the save
// area and the game folder together, while changes reach the save area alone. The search and the
// legacy file take no handle: one of each is current and the calls that follow work on it, so the
// order of open, use and close matters.
class FileSystemBuiltinsTest : public FileBuiltinTest {
protected:
    // Runs one whole search and closes it, so that a later file_find_next finds none active. An
    // empty name ends the loop, which makes a mask without matches an empty set. The set also
    // frees the tests from the order in which names come.
    std::set<std::string> FindAll(const char* mask, double attributes)
    {
        std::set<std::string> names;
        Text m(mask);
        for (std::string name = CallText("file_find_first", {m, Real(attributes)}); !name.empty();
             name = CallText("file_find_next", {})) {
            // The set by itself would hide a name returned twice, so the failed insert is what
            // shows it; a file present in both folders is the case to watch.
            EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
        }
        Run("file_find_close", {});
        return names;
    }
};

TEST(FileWildcardTest, MatchesTheDesktopsRules)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A star also takes an empty run, so level*.ini fits level.ini, while ? needs exactly one
    // character. A pattern ending in .* fits a name without a dot, as save.* does save. *a*b fails
    // on ab_a because the name has to end in b.
    const Case cases[] = {
        {"*.*", "a.txt", true},     {"*.*", "readme", true},   {"*", ".hidden", true},   {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},   {"a?c", "ac", false},     {"level*.ini", "level12.ini", true},
        {"level*.ini", "level.ini", true}, {"*a*b*", "xxaxxbxx", true}, {"*a*b", "ab_a", false}, {"save.*", "save", true},
        {"", "a", false},           {"a*", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(File_MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(FileSystemBuiltinsTest, TheSearchListsSavedAndGameNamesOnceThroughTheFilter)
{
    WriteFile(save / "both.ini", "s");
    WriteFile(game / "both.ini", "g");
    WriteFile(game / "level1.ini", "g");
    WriteFile(save / "notes", "s");
    // deep.ini inside this folder stays out of the *.* results, as the search does not go into
    // folders. slots.d has a dot in its name and is still held back by filter 0: the kind of entry
    // decides, not its name.
    fs::create_directories(game / "levels");
    WriteFile(game / "levels" / "deep.ini", "g");
    fs::create_directories(save / "slots.d");
    EXPECT_EQ(FindAll("*.*", 0), (std::set<std::string>{"both.ini", "level1.ini", "notes"}));
    EXPECT_EQ(FindAll("*.*", 16), (std::set<std::string>{"both.ini", "level1.ini", "notes", "levels", "slots.d"}));
    EXPECT_EQ(FindAll("*.ini", 0), (std::set<std::string>{"both.ini", "level1.ini"}));
    // The backslash in the mask separates folders, and the name comes back without the folder
    // part, so a caller has to put levels in front again to open the file.
    EXPECT_EQ(FindAll("levels\\*.ini", 0), (std::set<std::string>{"deep.ini"}));
    EXPECT_EQ(FindAll("../*", 16), (std::set<std::string>{})) << "nothing outside the roots is listed";
    EXPECT_EQ(FindAll("*.none", 0), (std::set<std::string>{}));
    EXPECT_EQ(CallText("file_find_next", {}), "") << "no search active";

    // A read-only file passes a filter asking for read-only files; others need no bit but 16.
    fs::permissions(save / "notes", fs::perms::owner_read);
    EXPECT_EQ(FindAll("*", 1), (std::set<std::string>{"notes"}));
    Text notes("notes");
    EXPECT_EQ(CallReal("file_attributes", {notes, Real(0)}), FileAttribute::ReadOnly | FileAttribute::Archive);
    fs::permissions(save / "notes", fs::perms::owner_all);
}

// A save being written (or left by a killed process after the save area opened) is not listed; a
// game's own file named like one is.
TEST_F(FileSystemBuiltinsTest, TheSearchSkipsSavesBeingWritten)
{
    WriteFile(save / "big.bin", "whole");
    WriteFile(save / "big.bin.partial~x1Y2z3", "half");
    WriteFile(game / "pack.dat.partial~abcdef", "half");
    fs::create_directories(save / "slots");
    WriteFile(save / "slots" / "s.partial~qqqqqq", "half");
    // These three files get write permission for the owner and nothing else, not even reading.
    // mine.partial~abcdef below has the same form of name with ordinary permissions and is listed,
    // so the name by itself does not hide a file.
    for (const fs::path& path : {save / "big.bin.partial~x1Y2z3", game / "pack.dat.partial~abcdef", save / "slots" / "s.partial~qqqqqq"})
        fs::permissions(path, fs::perms::owner_write);
    WriteFile(save / "slots" / "mine.partial~abcdef", "the game's own");
    EXPECT_EQ(FindAll("*", 0), (std::set<std::string>{"big.bin"}));
    // By its text this mask fits the unfinished file too, so it is the filter that keeps the name
    // out, not the pattern.
    EXPECT_EQ(FindAll("big.bin*", 0), (std::set<std::string>{"big.bin"}));
    EXPECT_EQ(FindAll("slots/*", 0), (std::set<std::string>{"mine.partial~abcdef"}));
}

TEST_F(FileSystemBuiltinsTest, ExistenceDeletionRenamingAndCopyingStayInTheSaveArea)
{
    WriteFile(game / "game.txt", "game");
    WriteFile(save / "mine.txt", "mine");
    Text gameFile("game.txt"), mine("mine.txt"), renamed("renamed.txt"), copy("copies/copy.txt"), missing("missing.txt"),
        outside("../outside.txt");
    EXPECT_EQ(CallReal("file_exists", {gameFile}), 1);
    EXPECT_EQ(CallReal("file_exists", {mine}), 1);
    EXPECT_EQ(CallReal("file_exists", {missing}), 0);

    Held notDeleted(Call("file_delete", {gameFile}));
    EXPECT_TRUE(notDeleted->Is(ValueKind::Undefined)) << "a game file is not the player's to delete";
    EXPECT_TRUE(fs::exists(game / "game.txt"));

    // file_copy gives 0 for success and -1 for failure, while file_rename and file_delete below
    // give 1 for success, so a check carried over from one to the other would be reversed.
    EXPECT_EQ(CallReal("file_copy", {gameFile, copy}), 0);
    EXPECT_EQ(ReadFile(save / "copies" / "copy.txt"), "game");
    EXPECT_EQ(CallReal("file_copy", {missing, copy}), -1);
    EXPECT_EQ(Printed("Unable to open source file missing.txt"), 1);
    Text unmade("unmade/copy.txt");
    EXPECT_EQ(CallReal("file_copy", {missing, unmade}), -1);
    EXPECT_TRUE(fs::is_directory(save / "unmade")) << "the destination's folder is made before the source is opened";
    EXPECT_FALSE(fs::exists(save / "unmade" / "copy.txt"));
    // Source and destination are both bad here, and the order of the checks decides the message.
    // With a good source, as in the call after this one, the refusal is reported as a destination
    // that could not be opened.
    EXPECT_EQ(CallReal("file_copy", {missing, outside}), -1);
    EXPECT_EQ(Printed("Error! not allowing save with filename"), 1) << "the destination is mapped first";
    EXPECT_EQ(CallReal("file_copy", {mine, outside}), -1);
    EXPECT_EQ(Printed("Unable to open destination file ../outside.txt"), 1);
    EXPECT_FALSE(fs::exists(root / "outside.txt"));

    EXPECT_EQ(CallReal("file_rename", {mine, renamed}), 1);
    EXPECT_EQ(ReadFile(save / "renamed.txt"), "mine");
    EXPECT_EQ(CallReal("file_rename", {renamed, outside}), 0);
    EXPECT_TRUE(fs::exists(save / "renamed.txt"));
    EXPECT_EQ(CallReal("file_delete", {renamed}), 1);
    EXPECT_FALSE(fs::exists(save / "renamed.txt"));
}

TEST_F(FileSystemBuiltinsTest, FoldersAreMadeAndDestroyedOnlyInTheSaveArea)
{
    fs::create_directories(game / "shipped");
    fs::create_directories(root / "elsewhere");
    Text nested("a\\b/c"), top("a"), shipped("shipped"), elsewhere("../elsewhere"), missing("nope");
    // Three nested folders are made in one call, and both kinds of separator in the name count.
    EXPECT_EQ(CallReal("directory_create", {nested}), 1);
    EXPECT_TRUE(fs::is_directory(save / "a" / "b" / "c"));
    EXPECT_EQ(CallReal("directory_exists", {nested}), 1);
    EXPECT_EQ(CallReal("directory_exists", {shipped}), 1);
    EXPECT_EQ(CallReal("directory_exists", {missing}), 0);
    // root/elsewhere is a real folder, so the 0 comes from a name that leads out of the two roots
    // and not from a missing folder.
    EXPECT_EQ(CallReal("directory_exists", {elsewhere}), 0);
    EXPECT_EQ(CallReal("directory_create", {elsewhere}), 0);

    WriteFile(save / "a" / "b" / "file.txt", "x");
    fs::create_directory_symlink(root / "elsewhere", save / "a" / "link");
    WriteFile(root / "elsewhere" / "keep.txt", "keep");
    Run("directory_destroy", {top});
    EXPECT_FALSE(fs::exists(save / "a"));
    EXPECT_EQ(ReadFile(root / "elsewhere" / "keep.txt"), "keep") << "a link inside is removed, not followed";
    Run("directory_destroy", {shipped});
    Run("directory_destroy", {elsewhere});
    EXPECT_TRUE(fs::is_directory(game / "shipped"));
    EXPECT_TRUE(fs::is_directory(root / "elsewhere"));
}

TEST_F(FileSystemBuiltinsTest, TheLegacyFileReadsAndWritesOneFileAtATime)
{
    Text name("legacy.txt"), line("first"), second("second\nthird");
    Run("file_open_write", {name});
    Run("file_write_string", {line});
    // The real is written ten characters wide with four decimals: 3.14159 becomes four spaces and
    // 3.1416. file_text_write_real, by contrast, writes six significant digits and a space after
    // them.
    Run("file_write_real", {Real(3.14159)});
    Run("file_writeln", {});
    Run("file_write_string", {second});
    Run("file_close", {});
    EXPECT_EQ(ReadFile(save / "legacy.txt"), "first    3.1416\r\nsecond\r\nthird");

    Run("file_open_read", {name});
    EXPECT_EQ(CallText("file_read_string", {}), "first    3.1416");
    EXPECT_EQ(CallReal("file_eof", {}), 0);
    // The string read before had already taken the line end along with the first line, so this
    // call starts at second. file_text_read_string differs: it leaves the line end for readln.
    EXPECT_EQ(CallText("file_readln", {}), "second\n") << "a text stream reads CR LF as LF";
    EXPECT_EQ(CallText("file_read_string", {}), "third") << "the last line without its end";
    EXPECT_EQ(CallReal("file_eof", {}), 1);
    Run("file_close", {});

    Text numbers("numbers.txt"), content(" 12\r\n-0.5");
    Run("file_open_write", {numbers});
    Run("file_write_string", {content});
    Run("file_open_append", {numbers});   // the write before is closed and kept
    Text tail("\n7");
    // After this the file holds a blank, 12, CR, CR, LF, -0.5, CR, LF and 7; the number reads pass
    // over the doubled CR and the line ends as white space.
    Run("file_write_string", {tail});
    Run("file_open_read", {numbers});
    EXPECT_EQ(CallReal("file_read_real", {}), 12);
    EXPECT_EQ(CallReal("file_read_real", {}), -0.5);
    EXPECT_EQ(CallReal("file_read_real", {}), 7);
    EXPECT_EQ(CallReal("file_eof", {}), 1);

    struct Misuse {
        const char* name;
        const char* message;
    };
    Run("file_close", {});
    Text word("1");   // what file_write_string takes: any other kind is an error of its own
    for (const Misuse& m : {Misuse{"file_eof", "File is not opened for reading."},
                            Misuse{"file_read_string", "File not opened for reading."},
                            Misuse{"file_read_real", "File not opened for reading."},
                            Misuse{"file_readln", "File not opened for reading."},
                            Misuse{"file_write_string", "File not opened for writing."},
                            Misuse{"file_write_real", "File not opened for writing."},
                            Misuse{"file_writeln", "File not opened for writing."}}) {
        BeginAnotherPass();   // a pass for each: the error ends the game
        ConsoleLines().clear();
        if (std::string(m.name) == "file_write_string")
            Run(m.name, {word});
        else
            Run(m.name, {Real(1)});
        EXPECT_EQ(Printed(m.message), 1) << m.name;
    }
    BeginAnotherPass();
    Text escape("../escape.txt");
    Run("file_open_write", {escape});
    ConsoleLines().clear();
    Run("file_writeln", {});
    EXPECT_EQ(Printed("File not opened for writing."), 1) << "a refused name opens nothing";
}

// The legacy file is a stream in text mode: opened to write, the file is made (or emptied) at
// once, and every LF written becomes CR LF, one that follows a CR too.
TEST_F(FileSystemBuiltinsTest, TheLegacyFileIsEmptiedAtOpenAndWritesEveryLfAsCrLf)
{
    WriteFile(save / "old.txt", "old contents");
    Text old("old.txt"), fresh("sub/fresh.txt"), text("a\r\nb\nc");
    Run("file_open_write", {old});
    EXPECT_EQ(CallReal("file_exists", {old}), 1);
    // Read through a separate stream while the legacy file is still open: the emptying is already
    // on disk, unlike writes through a handle, which show at its close.
    EXPECT_EQ(ReadFile(save / "old.txt"), "") << "the contents are replaced at open";
    Run("file_write_string", {text});
    Run("file_open_write", {fresh});   // closes old.txt
    EXPECT_EQ(ReadFile(save / "old.txt"), "a\r\r\nb\r\nc");
    EXPECT_EQ(CallReal("file_exists", {fresh}), 1) << "made at open";
    EXPECT_TRUE(fs::is_regular_file(save / "sub" / "fresh.txt"));
    Run("file_writeln", {});
    Run("file_close", {});
    EXPECT_EQ(ReadFile(save / "sub" / "fresh.txt"), "\r\n");
}

TEST_F(FileSystemBuiltinsTest, FileNamesSplitAndChangeAsTabled)
{
    struct Case {
        const char* function;
        const char* path;
        const char* argument;
        const char* expected;
    };
    // The new extension replaces the last dot and what follows it, and is added as given: a.txt
    // with ini becomes aini. Only where the path has no dot is a missing one supplied, readme with
    // ini giving readme.ini. The last dot is looked for in the whole path, so dir.d/file gives
    // dir.x, while filename_ext looks at the name alone.
    const Case cases[] = {
        {"filename_change_ext", "a.txt", ".ini", "a.ini"},
        {"filename_change_ext", "readme", "ini", "readme.ini"},
        {"filename_change_ext", "readme", ".ini", "readme.ini"},
        {"filename_change_ext", "a.txt", "ini", "aini"},
        {"filename_change_ext", "dir.d/file", ".x", "dir.x"},
        {"filename_change_ext", "readme", "", "readme"},
        {"filename_path", "C:\\games\\save\\x.dat", nullptr, "C:\\games\\save\\"},
        {"filename_dir", "C:\\games\\save\\x.dat", nullptr, "C:\\games\\save"},
        {"filename_path", "a/b/c.txt", nullptr, "a/b/"},
        {"filename_dir", "a/b/c.txt", nullptr, "a/b"},
        {"filename_path", "nowhere.txt", nullptr, ""},
        {"filename_dir", "nowhere.txt", nullptr, ""},
        {"filename_name", "dir/sub\\file.txt", nullptr, "file.txt"},
        {"filename_name", "plain", nullptr, "plain"},
        {"filename_ext", "archive.tar.gz", nullptr, ".gz"},
        {"filename_ext", "dir.d/noext", nullptr, ""},
        {"filename_drive", "C:\\x", nullptr, "C:"},
        {"filename_drive", "/x", nullptr, ""},
    };
    for (const Case& c : cases) {
        Text path(c.path), argument(c.argument ? c.argument : "");
        EXPECT_EQ(CallText(c.function, {path, argument}), c.expected) << c.function << " " << c.path;
    }
    // A bare name takes the folder of the file it leads to.
    WriteFile(save / "slot.sav", "x");
    Text slot("slot.sav");
    // nowhere.txt in the table gave an empty folder because no such file exists; slot.sav exists
    // in the save area, so that folder is the answer.
    EXPECT_EQ(CallText("filename_path", {slot}), save.string() + "/");
    EXPECT_EQ(CallText("filename_dir", {slot}), save.string());
    EXPECT_EQ(CallText("filename_name", {Real(1)}), "");
    ASSERT_EQ(Raised().size(), 1u) << "the non-string argument is reported";
    // A string without text is the fatal null-string error.
    Held noText;
    // This value is of string kind with a null text pointer, which is not the same as a string
    // whose text is empty.
    ScriptValue_InitString(*noText, nullptr);
    for (const char* function : {"filename_path", "filename_dir"}) {
        BeginAnotherPass();   // a pass for each: the error ends the game
        Run(function, {*noText});
        EXPECT_TRUE(ErrorState_Get().endedByError) << function;
        EXPECT_EQ(Printed(std::string("null string passed to ") + function), 1) << function;
    }
    // filename_ext answers an empty string for the same value, so the fatal error belongs to the
    // path and dir calls and not to a string without text as such.
    EXPECT_EQ(CallText("filename_ext", {*noText}), "");
}

}  // namespace
