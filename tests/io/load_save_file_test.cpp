// Files held whole in memory: what each mode loads and writes back, positions, reads and text writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "io/file_test_support.h"
#include "io/load_save_file.h"

namespace {

using namespace file_test;

// Fixture for tests that work on real files under the save and game directories. A test prepares
// bytes with WriteFile, acts through a LoadSaveFile, and reads the disk back after Close, because
// that is the point by which written bytes are expected there.
class LoadSaveFileTest : public FileTest {
protected:
    std::string SavePath(const char* name) { return (save / name).string(); }
};

TEST_F(LoadSaveFileTest, ModesLoadPositionAndWriteBackAsTabled)
{
    struct Case {
        const char* mode;
        bool loads;
        // Position straight after opening. The text is 8 bytes, a three-byte mark and "line\n", so
        // "rt" starts at 3, past the mark, while Size still counts it, and "a+" starts at 8, the
        // end.
        int64_t position;
        bool writesBack;
    };
    const Case cases[] = {
        {"rb", true, 0, false}, {"rt", true, 3, false}, {"wb", false, 0, true}, {"w", false, 0, true},
        {"rw", true, 0, true},  {"a+", true, 8, true},  {"wb+", false, 0, true},
    };
    const std::string original = "\xEF\xBB\xBFline\n";
    for (const Case& c : cases) {
        WriteFile(save / "f.txt", original);
        std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(SavePath("f.txt"), c.mode);
        ASSERT_TRUE(file) << c.mode;
        EXPECT_EQ(file->Size(), c.loads ? 8 : 0) << c.mode;
        EXPECT_EQ(file->Tell(), c.position) << c.mode;
        // Written in each mode, reading ones included: there the byte must not reach the disk, yet
        // Close still reports success.
        file->Write("X", 1);
        EXPECT_TRUE(file->Close()) << c.mode;
        std::string expected = original;
        if (c.writesBack) {
            expected = c.loads ? original : "";
            // A write inside the loaded bytes replaces, one at the end extends. "rw" at 0
            // overwrites the first byte and stays 8 bytes long, "a+" at 8 grows to 9, and the
            // modes that load nothing leave just "X".
            if (size_t(c.position) < expected.size()) expected[size_t(c.position)] = 'X';
            else expected += 'X';
        }
        EXPECT_EQ(ReadFile(save / "f.txt"), expected) << c.mode;
    }
    EXPECT_FALSE(LoadSaveFile::Open(SavePath("missing.txt"), "rb")) << "nothing to read";
    EXPECT_FALSE(LoadSaveFile::Open("", "wb")) << "a refused name maps to no path";
    std::unique_ptr<LoadSaveFile> created = LoadSaveFile::Open(SavePath("new.bin"), "wb");
    ASSERT_TRUE(created);
    // Closing without a single write must still create the file, empty.
    created->Close();
    EXPECT_TRUE(fs::exists(save / "new.bin"));
    EXPECT_EQ(fs::file_size(save / "new.bin"), 0u);
}

TEST_F(LoadSaveFileTest, AGameFileOpenedForWritingIsWrittenToTheSaveArea)
{
    WriteFile(game / "data.bin", "abc");
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open((game / "data.bin").string(), "rw");
    ASSERT_TRUE(file);
    // "rw" opens at position 0, so without this move to the end the 'd' would replace the 'a'.
    file->Seek(0, 2);
    file->Write("d", 1);
    file->Close();
    EXPECT_EQ(ReadFile(game / "data.bin"), "abc");
    EXPECT_EQ(ReadFile(save / "data.bin"), "abcd");
}

TEST_F(LoadSaveFileTest, SeeksReadsAndLineEnds)
{
    // Offsets used below: 'a' 0, 'b' 1, CR 2, LF 3, end 4.
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::FromBytes("ab\r\n", 4);
    EXPECT_EQ(file->Seek(-5, 0), 0);
    EXPECT_EQ(file->Seek(2, 1), 2);
    EXPECT_TRUE(file->Eoln());
    EXPECT_EQ(file->Seek(-9, 1), 0);
    EXPECT_FALSE(file->Eoln());
    EXPECT_EQ(file->Seek(-1, 2), 4) << "a negative offset from the end counts as 0";
    EXPECT_EQ(file->Seek(3, 7), 4) << "another origin leaves the position";
    EXPECT_EQ(file->Seek(10, 0), 10) << "nothing bounds the position above";
    EXPECT_TRUE(file->Eof());
    file->Seek(0, 0);
    EXPECT_EQ(file->Getc(), 'a');
    file->Seek(4, 0);
    // Reading at the end answers 255 and still moves the position, from 4 to 5, so a caller needs
    // Eof to tell the end from a real byte 255.
    EXPECT_EQ(file->Getc(), 255);
    EXPECT_EQ(file->Tell(), 5);
    EXPECT_TRUE(file->Eof());
    EXPECT_TRUE(file->Eoln());
    char block[8] = {};
    file->Seek(1, 0);
    // Three bytes remain from offset 1, so a request for 8 is cut to 3 and the next one gets 0.
    EXPECT_EQ(file->Read(block, sizeof block), 3u);
    EXPECT_EQ(std::string(block, 3), "b\r\n");
    EXPECT_EQ(file->Read(block, 1), 0u);
}

TEST_F(LoadSaveFileTest, NumbersAreReadAfterWhiteSpace)
{
    struct Case {
        const char* text;
        double value;
        // Bytes passed over, leading white space included: "  1.5e3x" takes 2 blanks and 5
        // characters, while "  abc" takes the blanks alone and gives 0.
        int64_t consumed;
    };
    const Case cases[] = {
        {"  1.5e3x", 1500, 7}, {"\r\n-2", -2, 4}, {"  abc", 0, 2}, {"", 0, 0}, {"+.5;", 0.5, 3}, {"7", 7, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<LoadSaveFile> file = LoadSaveFile::FromBytes(c.text, std::strlen(c.text));
        // Starts at a value no case expects, so a 0 result shows that ReadReal stored it even when
        // no number was found.
        double value = -1;
        EXPECT_EQ(file->ReadReal(value), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(file->Tell(), c.consumed) << c.text;
    }
}

TEST_F(LoadSaveFileTest, TextWritesEndLinesWithCrLfOnce)
{
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"abc\ndef", "abc\r\ndef"}, {"abc\r\ndef", "abc\r\ndef"}, {"\n\n", "\r\n\r\n"}, {"", ""}, {"x\r", "x\r"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(SavePath("t.txt"), "w");
        ASSERT_TRUE(file);
        // The count is of bytes after expansion: the 7 characters of "abc\ndef" return 8.
        EXPECT_EQ(file->Puts(c.text), std::strlen(c.written)) << c.text;
        file->Close();
        EXPECT_EQ(ReadFile(save / "t.txt"), c.written) << c.text;
    }
}

TEST_F(LoadSaveFileTest, WritesFarPastTheEndAreRefusedRatherThanExhaustingMemory)
{
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(SavePath("big.bin"), "wb");
    // The seek itself is accepted; it is the write that must refuse, returning 0 and leaving the
    // size alone.
    file->Seek(int64_t(1) << 40, 0);
    EXPECT_EQ(file->Write("x", 1), 0u);
    EXPECT_EQ(file->Size(), 0);
    file->Seek(3, 0);
    EXPECT_EQ(file->Write("x", 1), 1u);
    file->Close();
    // The gap at offsets 0 to 2 is filled with zeros. The explicit length 4 is needed because the
    // literal starts with a null character.
    EXPECT_EQ(ReadFile(save / "big.bin"), std::string("\0\0\0x", 4));
}

// Appends land where the file ends, in one write each, and nothing before them is rewritten: a
// process appending lines and killed at any moment leaves what the file held and the lines before
// the kill, in order, the last one at most cut short.
TEST_F(LoadSaveFileTest, AFileWrittenByAppendsIsWholeAfterAKill)
{
    const std::string start = "start\r\n";
    const auto lineOf = [](int i) { return "line " + std::to_string(i) + "\r\n"; };
    // Killing at several file sizes checks short and longer runs of appends alike.
    for (const uintmax_t killedPast : {uintmax_t(100), uintmax_t(5000), uintmax_t(40000)}) {
        WriteFile(save / "log.txt", start);
        const std::string path = SavePath("log.txt");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(path, "a+");
                // _exit ends the child without running the exit handlers or flushing the output
                // buffers it copied from the test process.
                if (!file) _exit(1);
                file->Puts(("line " + std::to_string(i) + "\n").c_str());
                file->Close();
            }
        }
        // Bounds the wait if the child stops early; the size check after the kill then fails
        // instead of the test hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (fs::file_size(save / "log.txt") < killedPast && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so the file can't grow while it is read and no
        // zombie process stays behind.
        waitpid(child, nullptr, 0);
        const std::string text = ReadFile(save / "log.txt");
        ASSERT_GE(text.size(), killedPast) << "the appends did not run";
        ASSERT_EQ(text.substr(0, start.size()), start) << "what the file held is kept";
        size_t at = start.size();
        for (int i = 0; at < text.size(); ++i) {
            const std::string line = lineOf(i);
            const std::string found = text.substr(at, line.size());
            if (found != line) {
                EXPECT_EQ(found, line.substr(0, found.size())) << "only the last line may be cut short, after " << killedPast;
                EXPECT_EQ(at + found.size(), text.size()) << "only the last line may be cut short";
                break;
            }
            at += line.size();
        }
    }
}

}  // namespace
