// Every built-in that opens, rewrites or replaces a file, against a file too large to read whole
// (sparse files: they take no disk). None replaces a file with less than it held: appends land
// after every byte it had, and the others fail with a line naming the file and the reason, leaving
// it as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "io/buffer.h"
#include "io/buffer_builtins.h"
#include "io/file_builtin_support.h"
#include "io/ini_file.h"
#include "platform/file_system.h"

namespace unreadable_files {

using namespace file_test;

// Being 64-bit keeps multiples such as 5 * kGiB (5368709120) from wrapping in 32-bit arithmetic.
constexpr uint64_t kGiB = uint64_t(1) << 30;
constexpr char kHead[] = "HEAD";
// sizeof counts the terminating NUL, so this is 5 - 1 = 4, the bytes WriteFile puts at the start
// of each large file.
constexpr size_t kHeadLength = sizeof kHead - 1;

class UnreadableFilesTest : public FileBuiltinTest {
protected:
    void SetUp() override
    {
        FileBuiltinTest::SetUp();
        // SetUp runs before each test, so the buffer built-ins are registered only while the
        // registry does not yet know buffer_create by name.
        int32_t id = -1;
        if (!Code_Function_IdFromName("buffer_create", id)) Buffer_RegisterBuiltins();
    }

    // kHead, then zeros up to `size`, none of them on the disk.
    static void MakeLarge(const fs::path& path, uint64_t size)
    {
        // Writing the head first and then growing the file leaves a hole that reads as zeros. A
        // size below 4 would cut the head off and break the head checks.
        WriteFile(path, kHead);
        fs::resize_file(path, size);
    }

    // The last `count` bytes of the file.
    static std::string Tail(const fs::path& path, size_t count)
    {
        std::ifstream in(path, std::ios::binary);
        // The count is made signed before it is negated, since negating a size_t would wrap. On a
        // file shorter than count the seek fails, the read does nothing and the string stays all
        // NULs, so a comparison with real text fails.
        in.seekg(-std::streamoff(count), std::ios::end);
        std::string bytes(count, '\0');
        in.read(bytes.data(), std::streamsize(count));
        return bytes;
    }

    static std::string Reason(const fs::path& path) { return "Cannot read \"" + path.string() + "\": too large to read whole"; }
};

// A file as large as a buffer holds (what buffer_save writes of a buffer past 1 GiB) is read
// whole; one byte more is refused before anything is read.
TEST_F(UnreadableFilesTest, AFileAsLargeAsABufferReadsWhole)
{
    // The two sizes are 1073741825, which must be read, and 2147483648, which must be refused.
    // INT32_MAX is widened before 1 is added, because the sum would overflow an int.
    const struct {
        const char* what;
        uint64_t size;
        bool read;
    } cases[] = {
        {"a buffer's save past 1 GiB", kGiB + 1, true},
        {"one byte more than a buffer holds", uint64_t(INT32_MAX) + 1, false},
    };
    const fs::path file = save / "large.bin";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLarge(file, c.size);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(File_ReadWhole(file.string(), bytes), c.read);
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
        // The expectations above do not stop the test, so the size is checked again before the
        // first four bytes are taken from the vector.
        if (c.read && bytes.size() == c.size) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + kHeadLength), kHead);
        } else if (!c.read) {
            // The refusal's reason travels in errno, so nothing that may change errno should be
            // put between the read and this check.
            EXPECT_EQ(errno, EFBIG);
        }
        bytes = {};
        fs::remove(file);
    }
}

// A table of cases is built first and run by the single loop at the end. The lambdas capture these
// locals by reference, so the texts, paths and shared lambdas must stay in scope until that loop
// is done.
TEST_F(UnreadableFilesTest, NoBuiltinReplacesAFileItCannotReadWhole)
{
    struct Case {
        std::string what;
        fs::path file;
        uint64_t size;
        std::function<void()> calls;
        std::string appended;                 // what the file holds after its old bytes afterwards
        std::vector<std::string> printed;     // lines the calls must print (a part of each)
        // Runs after the large file is made and before the calls, for the other files a case
        // needs. Both this and check default to doing nothing, so a case can leave them out.
        std::function<void()> setUp = [] {};
        std::function<void(const std::string&)> check = [](const std::string&) {};
    };
    Text big("big.dat"), line("line"), copy("copy.dat"), moved("moved.dat");
    const auto appendText = [&] {
        const double handle = CallReal("file_text_open_append", {big});
        // A failed ASSERT returns from this lambda only. The loop's checks still run afterwards
        // and report the missing text as well.
        ASSERT_GE(handle, 1);
        Run("file_text_write_string", {Real(handle), line});
        Run("file_text_close", {Real(handle)});
    };
    // Both paths answer to the name "big.dat", and the saved file is found before the game's, so a
    // case chooses which one the built-ins meet by where it puts the large file.
    const fs::path inSave = save / "big.dat", inGame = game / "big.dat";
    std::vector<Case> cases;
    // The sizes sit on both sides of the signed 32-bit limit (2147483647 and 2147483648), and 5
    // GiB is past the unsigned one too. Each file must end up exactly 4 bytes longer, with "line"
    // as its tail.
    for (const uint64_t size : {kFileReadLimit, 2 * kGiB - 1, 2 * kGiB, 5 * kGiB})
        cases.push_back({"file_text_open_append of " + std::to_string(size) + " bytes", inSave, size, appendText, "line", {}});
    cases.push_back({"file_open_append", inSave, 3 * kGiB / 2,
                     [&] {
                         Run("file_open_append", {big});
                         Run("file_write_string", {line});
                         Run("file_close", {});
                     },
                     "line",
                     {}});
    // The file exists only in the game's folder, so appending would first need a copy in the save
    // area. The reason names the game's path, the failure line the save path, and a partial copy
    // left there would hide the game's file from later reads.
    cases.push_back({"file_text_open_append of a game file that cannot be copied", inGame, 5 * kGiB,
                     [&] { EXPECT_EQ(CallReal("file_text_open_append", {big}), -1); },
                     "",
                     {Reason(inGame), "Failed to open file: " + inSave.string()},
                     [] {},
                     [&](const std::string& what) { EXPECT_FALSE(fs::exists(inSave)) << what << ": no copy shadows it"; }});
    // mode is captured by copy because the lambda runs in the loop below, when this variable no
    // longer exists.
    for (const int mode : {0, 2})
        cases.push_back({"file_bin_open in mode " + std::to_string(mode), inSave, 3 * kGiB,
                         [&, mode] {
                             const double handle = CallReal("file_bin_open", {big, Real(mode)});
                             EXPECT_EQ(handle, -1);
                             // Reached only if the open wrongly succeeds: writing and closing then
                             // lets any damage to the file show in the size and head checks.
                             if (handle >= 1) {
                                 Run("file_bin_write_byte", {Real(handle), Real('x')});
                                 Run("file_bin_close", {Real(handle)});
                             }
                         },
                         "",
                         {Reason(inSave), "Error opening binary file big.dat"}});
    cases.push_back({"file_text_open_read", inSave, 5 * kGiB, [&] { EXPECT_EQ(CallReal("file_text_open_read", {big}), -1); },
                     "",
                     {Reason(inSave), "Failed to open file: " + inSave.string()}});
    cases.push_back({"file_open_read", inSave, 5 * kGiB,
                     [&] {
                         Run("file_open_read", {big});
                         Run("file_close", {});
                     },
                     "",
                     {Reason(inSave)}});
    // Both INI cases share this, and the text comes out the same whether the INI started empty or
    // from the game's copy: there k=shipped is replaced by k="v". ini_close still returns the text
    // although nothing is written over the large file.
    const auto changeIni = [&] {
        Text section("s"), key("k"), value("v");
        Run("ini_open", {big});
        Run("ini_write_string", {section, key, value});
        EXPECT_EQ(CallText("ini_close", {}), "[s]\r\nk=\"v\"\r\n");
    };
    const uint64_t pastIniBound = uint64_t(kIniFileLimit) + 1;
    cases.push_back({"ini_open past the INI bound, then ini_close", inSave, pastIniBound, changeIni, "",
                     {"\"big.dat\" is " + std::to_string(pastIniBound) + " bytes", "not written over it"}});
    // The shipped copy is written by setUp, after the oversized save is in place. The check shows
    // that the changed text did not go into the game's file either.
    cases.push_back({"ini_open past the INI bound with the game's own copy read instead", inSave, pastIniBound, changeIni,
                     "",
                     {"not written over it"},
                     [&] { WriteFile(inGame, "[s]\r\nk=shipped\r\n"); },
                     [&](const std::string& what) { EXPECT_EQ(ReadFile(inGame), "[s]\r\nk=shipped\r\n") << what; }});
    cases.push_back({"buffer_load", inSave, 5 * kGiB, [&] { EXPECT_EQ(CallReal("buffer_load", {big}), -1); }, "",
                     {Reason(inSave), "Cannot load buffer file"}});
    // partial is copied into the lambda for the same reason as mode above.
    for (const bool partial : {false, true})
        cases.push_back({partial ? "buffer_load_partial" : "buffer_load_ext", inSave, 5 * kGiB,
                         [&, partial] {
                             const double buffer = CallReal("buffer_create", {Real(4), Real(BufferType::Grow), Real(1)});
                             if (partial)
                                 Run("buffer_load_partial", {Real(buffer), big, Real(0), Real(4), Real(0)});
                             else
                                 Run("buffer_load_ext", {Real(buffer), big, Real(0)});
                             // The buffer is of the growing kind, so a load that took in the whole
                             // file would have changed its size from 4.
                             EXPECT_EQ(CallReal("buffer_get_size", {Real(buffer)}), 4);
                             Run("buffer_delete", {Real(buffer)});
                         },
                         "",
                         {Reason(inSave)}});
    // The destination already holds "kept", which proves that the source is refused before the
    // destination is emptied or replaced.
    cases.push_back({"file_copy from it", inSave, 5 * kGiB, [&] { EXPECT_EQ(CallReal("file_copy", {big, copy}), -1); }, "",
                     {Reason(inSave), "Unable to open source file big.dat"},
                     [&] { WriteFile(save / "copy.dat", "kept"); },
                     [&](const std::string& what) { EXPECT_EQ(ReadFile(save / "copy.dat"), "kept") << what; }});
    cases.push_back({"zip_unzip of it", inSave, 5 * kGiB, [&] { EXPECT_EQ(CallReal("zip_unzip", {big, copy}), 0); }, "",
                     {"Unable to open big.dat for decompression"}});
    // Renaming needs none of the contents, so it succeeds at this size. The file is renamed back
    // because the loop looks for it under its first name.
    cases.push_back({"file_rename of it", inSave, 5 * kGiB,
                     [&] {
                         EXPECT_EQ(CallReal("file_rename", {big, moved}), 1);
                         EXPECT_EQ(CallReal("file_rename", {moved, big}), 1);
                     },
                     "",
                     {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines are counted per case and each expected one must appear exactly once, so those of
        // the case before must go first.
        ConsoleLines().clear();
        MakeLarge(c.file, c.size);
        c.setUp();
        c.calls();
        EXPECT_EQ(fs::file_size(c.file), c.size + c.appended.size()) << "every byte it held is kept";
        std::ifstream in(c.file, std::ios::binary);   // only its ends are read: never the whole file
        std::string head(kHeadLength, '\0');
        in.read(head.data(), std::streamsize(kHeadLength));
        EXPECT_EQ(head, kHead);
        if (!c.appended.empty()) {
            EXPECT_EQ(Tail(c.file, c.appended.size()), c.appended) << "appended where it ended";
        }
        for (const std::string& text : c.printed) EXPECT_EQ(Printed(text), 1) << text;
        c.check(c.what);
        // The whole tree under root is searched, so a leftover fresh file is found beside a save
        // and in the game's folder alike.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            EXPECT_FALSE(File_IsWriteTemporary(entry.path().string())) << entry.path();
        // fs::remove only returns false for a path that does not exist, so the full list suits
        // every case. A big.dat left in the save area would be found ahead of the game's file in a
        // later case.
        for (const fs::path& made : {inSave, inGame, save / "copy.dat", save / "moved.dat"}) fs::remove(made);
    }
}

}  // namespace unreadable_files
