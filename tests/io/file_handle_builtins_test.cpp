// The file_bin_* and file_text_* built-ins: handle limits, errors, reads and writes.
#include <gtest/gtest.h>

#include <cmath>

#include "io/file_builtin_support.h"

namespace {

using namespace file_test;

// Calls the handle built-ins by name against real files in the test's game and save folders, then
// checks the returned values, the recorded console lines and the bytes on disk. A handle comes
// back as a real and goes into later calls, so an open comes first and its result is carried
// along. What is written through a handle shows on disk only after its close. Console lines pile
// up within a test, so a Printed count covers what came since the last clear.
class FileHandleBuiltinsTest : public FileBuiltinTest {};

// Neither table is emptied between the two rounds, so text handles starting again at 1 while 31
// binary ones are open show that the tables number their handles apart.
TEST_F(FileHandleBuiltinsTest, ThirtyOneHandlesPerTableThenTheMaximumError)
{
    WriteFile(game / "in.txt", "x");
    for (const char* open : {"file_bin_open", "file_text_open_read"}) {
        ConsoleLines().clear();
        for (int expected = 1; expected <= 31; ++expected) {
            Text name("in.txt");
            const double handle = std::string(open) == "file_bin_open" ? CallReal(open, {name, Real(0)}) : CallReal(open, {name});
            ASSERT_EQ(handle, expected) << open;
        }
        Text name("in.txt");
        const double refused = std::string(open) == "file_bin_open" ? CallReal(open, {name, Real(0)}) : CallReal(open, {name});
        EXPECT_EQ(refused, -1) << open;
        EXPECT_EQ(Printed("Cannot open another file (maximum exceeded)."), 1) << open;
    }
    // With 31 handles open, the one just closed is the only free number, so the next open has to
    // return it: 5 in the binary table, and below 7 in the text table.
    Run("file_bin_close", {Real(5)});
    Text name("in.txt");
    EXPECT_EQ(CallReal("file_bin_open", {name, Real(0)}), 5);
    Run("file_text_close", {Real(7)});
    EXPECT_EQ(CallReal("file_text_open_read", {name}), 7);
}

TEST_F(FileHandleBuiltinsTest, BinaryFilesReadWriteAndReportMisuse)
{
    WriteFile(game / "ten.bin", "0123456789");
    Text ten("ten.bin"), missing("missing.bin"), fresh("sub/fresh.bin");
    const double h = CallReal("file_bin_open", {ten, Real(0)});
    ASSERT_EQ(h, 1);
    Run("file_bin_seek", {Real(h), Real(3)});
    EXPECT_EQ(CallReal("file_bin_size", {Real(h)}), 10);
    EXPECT_EQ(CallReal("file_bin_position", {Real(h)}), 3);
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(h)}), '3');
    Run("file_bin_write_byte", {Real(h), Real('Z')});   // mode 0 writes nothing
    // Offset 10 is just past the last of ten bytes. The read returns 0, as it would for a zero
    // byte, so only the printed line tells the two apart.
    Run("file_bin_seek", {Real(h), Real(10)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(h)}), 0);
    EXPECT_EQ(Printed("Error reading byte."), 1);
    Run("file_bin_close", {Real(h)});
    EXPECT_EQ(ReadFile(game / "ten.bin"), "0123456789");
    EXPECT_FALSE(fs::exists(save / "ten.bin"));

    EXPECT_EQ(CallReal("file_bin_open", {missing, Real(0)}), -1);
    EXPECT_EQ(Printed("Error opening binary file missing.bin"), 1);

    const double w = CallReal("file_bin_open", {fresh, Real(1)});
    ASSERT_EQ(w, 1);
    // Only the low eight bits of a value are kept: 0x141 is stored as 0x41, and -1 as 0xFF.
    Run("file_bin_write_byte", {Real(w), Real(0x141)});
    Run("file_bin_write_byte", {Real(w), Real(-1)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(w)}), 0) << "no reads in write mode";
    EXPECT_FALSE(fs::exists(save / "sub" / "fresh.bin")) << "written at close";
    Run("file_bin_close", {Real(w)});
    EXPECT_EQ(ReadFile(save / "sub" / "fresh.bin"), "\x41\xFF");

    // Read and write on a game file: the changes go to the save area's copy.
    const double rw = CallReal("file_bin_open", {ten, Real(2)});
    // One byte changes at offset 1 and the other nine come from the game's file, so the save copy
    // starts from the full contents and not from an empty file.
    Run("file_bin_seek", {Real(rw), Real(1)});
    Run("file_bin_write_byte", {Real(rw), Real('x')});
    Run("file_bin_close", {Real(rw)});
    EXPECT_EQ(ReadFile(save / "ten.bin"), "0x23456789");
    const double again = CallReal("file_bin_open", {ten, Real(2)});
    Run("file_bin_rewrite", {Real(again)});
    Run("file_bin_write_byte", {Real(again), Real('!')});
    Run("file_bin_close", {Real(again)});
    EXPECT_EQ(ReadFile(save / "ten.bin"), "!");

    struct Misuse {
        const char* name;
        const char* message;
    };
    for (const Misuse& m : {Misuse{"file_bin_rewrite", "Trying to rewrite unopened file."},
                            Misuse{"file_bin_close", "Trying to close unopened file."},
                            Misuse{"file_bin_position", "File is not opened."}, Misuse{"file_bin_size", "File is not opened."},
                            Misuse{"file_bin_seek", "File is not opened."}, Misuse{"file_bin_read_byte", "File is not opened."},
                            Misuse{"file_bin_write_byte", "File is not opened."}}) {
        // 0 and -1 lie below the range, 32 lies above it, and 3 is in range but not open; the
        // binary calls report the four alike.
        for (double handle : {0.0, 3.0, 32.0, -1.0}) {
            ConsoleLines().clear();
            Run(m.name, {Real(handle), Real(0)});
            EXPECT_EQ(Printed(m.message), 1) << m.name << " " << handle;
        }
    }
}

// Reading moves one cursor per handle. file_text_read_string stops before a line end however often
// it is called, and file_text_readln is what steps over it, so a loop of read_string calls would
// stay on the first line.
TEST_F(FileHandleBuiltinsTest, TextLinesAreReadUpToTheirEndsAndThenPastThem)
{
    Text content("a\r\nb");
    const double h = CallReal("file_text_open_from_string", {content});
    ASSERT_EQ(h, 1);
    EXPECT_EQ(CallText("file_text_read_string", {Real(h)}), "a");
    EXPECT_EQ(CallReal("file_text_eoln", {Real(h)}), 1);
    EXPECT_EQ(CallText("file_text_read_string", {Real(h)}), "");
    EXPECT_EQ(CallText("file_text_readln", {Real(h)}), "\r\n");
    EXPECT_EQ(CallText("file_text_read_string", {Real(h)}), "b");
    EXPECT_EQ(CallReal("file_text_eof", {Real(h)}), 1);
    EXPECT_EQ(CallText("file_text_readln", {Real(h)}), "");
    Run("file_text_close", {Real(h)});

    // The literal is split after the byte-order mark because \xBF followed by 12 would be taken as
    // one longer hex escape. The first number reading as 12 shows that the mark is skipped.
    WriteFile(game / "numbers.txt", "\xEF\xBB\xBF" "12 3.5\n-4x\nlast");
    Text numbers("NUMBERS.TXT");
    const double n = CallReal("file_text_open_read", {numbers});
    EXPECT_EQ(CallReal("file_text_read_real", {Real(n)}), 12);
    EXPECT_EQ(CallReal("file_text_read_real", {Real(n)}), 3.5);
    EXPECT_EQ(CallReal("file_text_eoln", {Real(n)}), 1) << "the line end after a number stays unread";
    // A number read first passes over white space, line ends included, so this one crosses the LF
    // and then stops at the x.
    EXPECT_EQ(CallReal("file_text_read_real", {Real(n)}), -4);
    EXPECT_EQ(CallText("file_text_readln", {Real(n)}), "x\n");
    EXPECT_EQ(CallText("file_text_read_string", {Real(n)}), "last");
    EXPECT_EQ(CallReal("file_text_eof", {Real(n)}), 1);

    // Numbers as the C library reads them, however long their text.
    const std::string longNumber = "0." + std::string(450, '0') + "25e451";
    // longNumber is 25 times 10 to the power -452, times 10 to the power 451, which is 2.5. A
    // reader that cut the text at a shorter fixed length would lose the exponent and get 0.
    WriteFile(game / "forms.txt", "0x1Fz -Infinity " + longNumber + " 7");
    Text forms("forms.txt");
    const double f = CallReal("file_text_open_read", {forms});
    EXPECT_EQ(CallReal("file_text_read_real", {Real(f)}), 31);
    EXPECT_EQ(CallText("file_text_read_string", {Real(f)}).substr(0, 1), "z");
    Run("file_text_close", {Real(f)});
    const double g = CallReal("file_text_open_read", {forms});
    CallReal("file_text_read_real", {Real(g)});
    EXPECT_EQ(CallText("file_text_readln", {Real(g)}), "z -Infinity " + longNumber + " 7");
    Run("file_text_close", {Real(g)});
    WriteFile(game / "forms.txt", "-Infinity " + longNumber + " 7");
    const double h2 = CallReal("file_text_open_read", {forms});
    EXPECT_EQ(CallReal("file_text_read_real", {Real(h2)}), -HUGE_VAL);
    EXPECT_EQ(CallReal("file_text_read_real", {Real(h2)}), 2.5);
    EXPECT_EQ(CallReal("file_text_read_real", {Real(h2)}), 7);
    Run("file_text_close", {Real(h2)});

    Text missing("missing.txt");
    EXPECT_EQ(CallReal("file_text_open_read", {missing}), -1);
    EXPECT_EQ(Printed("ERROR!!! :: Failed to open file: missing.txt"), 1);
    EXPECT_EQ(CallReal("file_text_open_from_string", {Real(4)}), -1);
    EXPECT_EQ(Printed("ERROR!!! :: wrong type for filename"), 1);
}

// The expected lines of a row, joined, give back its whole text, so a row also shows that readln
// returns line ends as they stand and loses no character.
TEST_F(FileHandleBuiltinsTest, ALineEndsAtAnLfACrLfOrALoneCr)
{
    // In a, CR, CR, LF, b the first CR has no LF after it and ends a line by itself; the second
    // pairs with the LF, which gives an empty line and then b. A CR as the last character ends its
    // line too, with nothing after it to look at.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> lines;   // each readln until the end, then the empty line there
    } cases[] = {
        {"lone CRs", "one\rtwo\rthree", {"one\r", "two\r", "three"}},
        {"CR LF", "one\r\ntwo\r\n", {"one\r\n", "two\r\n"}},
        {"LF", "one\ntwo", {"one\n", "two"}},
        {"a CR ending the text", "one\ntwo\r", {"one\n", "two\r"}},
        {"a lone CR before a CR LF", "a\r\r\nb", {"a\r", "\r\n", "b"}},
        {"an empty line between lone CRs", "a\r\rb", {"a\r", "\r", "b"}},
    };
    for (const auto& c : cases) {
        Text content(c.text);
        const double h = CallReal("file_text_open_from_string", {content});
        ASSERT_EQ(h, 1) << c.what;
        for (const std::string& line : c.lines) {
            // Checked before each read, so an end reported too early fails here. Where the text
            // closes with a line end, eof is 1 right after it: no extra empty line is counted.
            EXPECT_EQ(CallReal("file_text_eof", {Real(h)}), 0) << c.what << " before " << line;
            EXPECT_EQ(CallText("file_text_readln", {Real(h)}), line) << c.what;
        }
        EXPECT_EQ(CallReal("file_text_eof", {Real(h)}), 1) << c.what;
        EXPECT_EQ(CallText("file_text_readln", {Real(h)}), "") << c.what;
        Run("file_text_close", {Real(h)});
    }
}

// A name ending in a separator names a folder: no opening to write makes a plain file of it. A
// file in the way of a folder is named as such when the write fails.
TEST_F(FileHandleBuiltinsTest, AFolderNameOpensNoFileToWriteAndAFileInTheWayIsNamed)
{
    const struct {
        const char* open;
        const char* name;
        double mode;   // file_bin_open's; below 0 for the text opens' one argument
        const char* printed;
    } cases[] = {
        {"file_text_open_write", "sub/", -1, "ERROR!!! :: Failed to open file: sub/"},
        {"file_text_open_write", "sub\\", -1, "ERROR!!! :: Failed to open file: sub\\"},
        {"file_text_open_append", "sub/", -1, "ERROR!!! :: Failed to open file: sub/"},
        {"file_bin_open", "sub/", 1, "Error opening binary file sub/"},
        {"file_bin_open", "sub/", 2, "Error opening binary file sub/"},
    };
    for (const auto& c : cases) {
        ConsoleLines().clear();
        Text name(c.name);
        const double handle = c.mode < 0 ? CallReal(c.open, {name}) : CallReal(c.open, {name, Real(c.mode)});
        EXPECT_EQ(handle, -1) << c.open << " " << c.name;
        EXPECT_EQ(Printed(c.printed), 1) << c.open << " " << c.name;
        // A refused open leaves neither a file nor a folder called sub. The plain file written
        // under that name further down depends on it.
        EXPECT_FALSE(fs::exists(save / "sub")) << c.open << " " << c.name;
    }
    EXPECT_FALSE(LoadSave_WriteSaveFile("sub/", "x", 1));
    EXPECT_EQ(Printed("Could not write \"" + (save / "sub").string() + "/\" (Is a directory)"), 1);
    EXPECT_FALSE(fs::exists(save / "sub"));

    WriteFile(save / "sub", "a file");
    ConsoleLines().clear();
    Text inside("sub/x.txt"), text("t");
    const double h = CallReal("file_text_open_write", {inside});
    Run("file_text_write_string", {Real(h), text});
    Run("file_text_close", {Real(h)});
    EXPECT_EQ(Printed("Could not write \"" + (save / "sub" / "x.txt").string() + "\" (Not a directory)"), 1);
    EXPECT_EQ(ReadFile(save / "sub"), "a file");
}

TEST_F(FileHandleBuiltinsTest, TextWritesUseCrLfAndAppendCopiesTheGameFile)
{
    Text name("out/log.txt"), line("one\ntwo");
    const double h = CallReal("file_text_open_write", {name});
    Run("file_text_write_string", {Real(h), line});
    Run("file_text_writeln", {Real(h)});
    // A real is written with six significant digits and a space after it, so 1234567 turns into
    // 1.23457e+06 and loses its last digit; the space keeps neighbouring numbers apart.
    Run("file_text_write_real", {Real(h), Real(0.5)});
    Run("file_text_write_real", {Real(h), Real(1e-5)});
    Run("file_text_write_real", {Real(h), Real(1234567)});
    EXPECT_FALSE(fs::exists(save / "out" / "log.txt"));
    Run("file_text_close", {Real(h)});
    EXPECT_EQ(ReadFile(save / "out" / "log.txt"), "one\r\ntwo\r\n0.5 1e-05 1.23457e+06 ");

    WriteFile(game / "notes.txt", "game\r\n");
    Text notes("notes.txt"), more("more");
    // Appending starts from the six bytes of the game's file, whose CR LF is carried over as it
    // is. The result goes to the save area, and the game's file stays untouched.
    const double a = CallReal("file_text_open_append", {notes});
    Run("file_text_write_string", {Real(a), more});
    Run("file_text_close", {Real(a)});
    EXPECT_EQ(ReadFile(game / "notes.txt"), "game\r\n");
    EXPECT_EQ(ReadFile(save / "notes.txt"), "game\r\nmore");
}

TEST_F(FileHandleBuiltinsTest, TextHandlesInTheWrongStateAreReported)
{
    Text content("x"), name("w.txt"), text("t");
    const double r = CallReal("file_text_open_from_string", {content});
    const double w = CallReal("file_text_open_write", {name});
    struct Case {
        const char* name;
        double handle;
        const char* message;
    };
    // The rows mix three causes: an open handle of the other kind, a number in range that is not
    // open, such as 9, and numbers out of range, such as 0 and 40. The wording differs between
    // reading and writing, and Printed looks for the exact text.
    const Case cases[] = {
        {"file_text_read_string", w, "File is not opened for reading."},
        {"file_text_readln", w, "File is not opened for reading."},
        {"file_text_read_real", 9, "File is not opened for reading."},
        {"file_text_eof", w, "File is not opened for reading."},
        {"file_text_eoln", 0, "File is not opened for reading."},
        {"file_text_write_string", r, "File not opened for writing."},
        {"file_text_write_real", r, "File not opened for writing."},
        {"file_text_writeln", 40, "File not opened for writing."},
        {"file_text_close", 0, "Trying to close text file that has not been opened."},
        {"file_text_close", 32, "Trying to close text file that has not been opened."},
    };
    for (const Case& c : cases) {
        ConsoleLines().clear();
        // The same string goes to each call as second argument. file_text_write_real gets it in
        // place of a number and still reports the handle's state.
        Run(c.name, {Real(c.handle), text});
        EXPECT_EQ(Printed(c.message), 1) << c.name << " " << c.handle;
    }
    ConsoleLines().clear();
    // 12 is within 1 to 31. file_bin_close treats such a number differently and reports it, as the
    // misuse table for binary files shows.
    Run("file_text_close", {Real(12)});
    EXPECT_TRUE(ConsoleLines().empty()) << "a handle in range that is not open closes silently";
}

}  // namespace
