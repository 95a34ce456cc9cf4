#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/allocation_watch.h"
#include "io/file_builtin_support.h"
#include "io/zip_extract.h"
#include "platform/file_system.h"
#include "platform/zip_library.h"

namespace {

using namespace file_test;

// Writes a ZIP archive whose entries carry exactly the given names (folders as "name/" entries
// with no data).
void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : entries) {
        if (!name.empty() && name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW), 0) << name;
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// An archive of stored (uncompressed) entries whose headers then claim other uncompressed sizes:
// each entry's size field is rewritten in its local header and in the central directory.
std::string ArchiveClaiming(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                            const std::vector<uint32_t>& claimedSizes)
{
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes = ReadFile(path);
    const auto patch = [&bytes](const char* signature, size_t sizeOffset, const std::vector<uint32_t>& sizes) {
        size_t at = 0;
        for (const uint32_t size : sizes) {
            at = bytes.find(signature, at);
            if (at == std::string::npos) return;
            for (int i = 0; i < 4; ++i) bytes[at + sizeOffset + size_t(i)] = char((size >> (8 * i)) & 0xFF);
            at += 4;
        }
    };
    patch("PK\3\4", 22, claimedSizes);   // local headers
    patch("PK\1\2", 24, claimedSizes);   // central directory
    WriteFile(path, bytes);
    return bytes;
}

class ZipExtractTest : public FileBuiltinTest {};

// The headers' sizes are claims: the memory taken follows the bytes that really inflate.
TEST_F(ZipExtractTest, AClaimedHugeSizeAllocatesOnlyWhatInflates)
{
    const std::string archive =
        ArchiveClaiming(save / "claims.zip", {{"a.bin", "hello"}, {"b.bin", "world"}}, {0x3FFFFFFF, 0x3FFFFFFF});
    EXPECT_LT(archive.size(), 400u);
    {
        allocation_test::LargestAllocation largest;
        // The first entry is written with what inflates; the second's claim, beside it, passes the
        // extraction's bound, and it is not written nor counted.
        EXPECT_EQ(Zip_Unzip("claims.zip", "out"), 1);
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LT(largest.Bytes(), size_t(1) << 20);
        }
    }
    for (const char* name : {"a.bin", "b.bin"}) {
        if (fs::exists(save / "out" / name)) {
            const std::string written = ReadFile(save / "out" / name);
            EXPECT_LE(written.size(), 5u) << name;
        }
    }
}

TEST_F(ZipExtractTest, AnEntryThatInflatesPastItsDeclaredSizeIsNotWritten)
{
    ArchiveClaiming(save / "short.zip", {{"long.txt", "eleven char"}, {"fine.txt", "ok"}}, {3, 2});
    EXPECT_EQ(Zip_Unzip("short.zip", "out"), 1) << "the entry not written is not counted";
    EXPECT_FALSE(fs::exists(save / "out" / "long.txt"));
    EXPECT_EQ(ReadFile(save / "out" / "fine.txt"), "ok");
}

// The whole extraction is bounded: the entry that would pass the bound is not written, with one
// line, and the entries after it that fit are.
TEST_F(ZipExtractTest, TheEntryThatPassesTheWholeExtractionsBoundIsNotWritten)
{
    WriteArchive(save / "many.zip", {{"1.txt", "aaaa"}, {"2.txt", "bbbb"}, {"3.txt", "cccc"}, {"4.txt", "d"}});
    EXPECT_EQ(Zip_UnzipWithin("many.zip", "out", 10), 3) << "the entries written";
    EXPECT_EQ(ReadFile(save / "out" / "1.txt"), "aaaa");
    EXPECT_EQ(ReadFile(save / "out" / "2.txt"), "bbbb");
    EXPECT_FALSE(fs::exists(save / "out" / "3.txt"));
    EXPECT_EQ(ReadFile(save / "out" / "4.txt"), "d") << "a later entry within the bound";
    EXPECT_EQ(Printed("UNZIP: entry 3.txt takes the archive past 2 bytes in all, not written"), 1);
    EXPECT_EQ(kZipExtractLimit, uint64_t(1) << 30);
}

// A small archive whose entry inflates to far more than an archive of its size can hold of real
// data (a hundred times, at least kZipSmallArchiveWrite) does not write that entry, and a line
// names the archive. The entries before and after it are written.
TEST_F(ZipExtractTest, AnArchiveWritesNoMoreThanItsSizeAllows)
{
    {
        const std::string zeros(kZipSmallArchiveWrite + 1, '\0');
        WriteArchive(save / "bomb.zip", {{"first.txt", "f"}, {"big.bin", zeros}, {"after.txt", "a"}});
    }
    ASSERT_LT(fs::file_size(save / "bomb.zip") * kZipInflationLimit, kZipSmallArchiveWrite);
    EXPECT_EQ(Zip_Unzip("bomb.zip", "out"), 2);
    EXPECT_EQ(ReadFile(save / "out" / "first.txt"), "f");
    EXPECT_FALSE(fs::exists(save / "out" / "big.bin"));
    EXPECT_EQ(ReadFile(save / "out" / "after.txt"), "a");
    EXPECT_EQ(Printed("UNZIP: archive \"bomb.zip\" inflates to more than the " + std::to_string(kZipSmallArchiveWrite) +
                      " bytes an archive of its size may write: entry big.bin is not written"),
              1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(save / "out")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"after.txt", "first.txt"})) << "no fresh file is left behind";
}

// An entry is written as it inflates: a small archive holding a large entry takes no more memory
// than a piece of it, and the file arrives whole.
TEST_F(ZipExtractTest, ALargeEntryIsWrittenWithoutBeingHeldWhole)
{
    constexpr size_t kEntryBytes = size_t(16) << 20;
    {
        const std::string zeros(kEntryBytes, '\0');
        WriteArchive(save / "bomb.zip", {{"big.bin", zeros}, {"small.txt", "s"}});
    }
    EXPECT_LT(fs::file_size(save / "bomb.zip"), size_t(1) << 20);
    {
        allocation_test::LargestAllocation largest;
        EXPECT_EQ(Zip_Unzip("bomb.zip", "out"), 2);
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LT(largest.Bytes(), size_t(1) << 20);
        }
    }
    EXPECT_EQ(fs::file_size(save / "out" / "big.bin"), kEntryBytes);
    EXPECT_EQ(ReadFile(save / "out" / "small.txt"), "s");
}

TEST_F(ZipExtractTest, FolderAndFileGoUnderTheDestination)
{
    WriteArchive(save / "pack.zip", {{"dir/", ""}, {"dir/inner.txt", "inside"}, {"top.bin", std::string("\0\1\2", 3)}});
    Held archive("pack.zip"), destination("out");
    EXPECT_EQ(CallReal("zip_unzip", {*archive, *destination}), 3);
    EXPECT_EQ(ReadFile(save / "out" / "dir" / "inner.txt"), "inside");
    EXPECT_EQ(ReadFile(save / "out" / "top.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(fs::is_directory(save / "out" / "dir"));
}

TEST_F(ZipExtractTest, ArchiveAmongTheGameFilesWritesIntoTheSaveArea)
{
    WriteArchive(game / "bundled.zip", {{"a.txt", "from game"}});
    EXPECT_EQ(Zip_Unzip("bundled.zip", "dest"), 1);
    EXPECT_EQ(ReadFile(save / "dest" / "a.txt"), "from game");
    EXPECT_FALSE(fs::exists(game / "dest"));
}

TEST_F(ZipExtractTest, EntriesLeavingTheDestinationWriteNothingOutside)
{
    WriteArchive(save / "evil.zip", {{"../../x", "1"},
                                     {"/abs/x", "2"},
                                     {"a\\..\\..\\x", "3"},
                                     {"a/../../y", "4"},
                                     {"..", "5"},
                                     {"good/../kept.txt", "6"},
                                     {"ok.txt", "7"}});
    EXPECT_EQ(Zip_Unzip("evil.zip", "dest"), 2) << "the count is of the entries extracted, not of those refused";
    EXPECT_EQ(ReadFile(save / "dest" / "kept.txt"), "6");
    EXPECT_EQ(ReadFile(save / "dest" / "ok.txt"), "7");
    // Nothing else was written anywhere under the test's root.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            written.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"data/Game/dest/kept.txt", "data/Game/dest/ok.txt", "data/Game/evil.zip"}));
    EXPECT_EQ(Printed("leaves its folder"), 5);
    EXPECT_FALSE(fs::exists("/abs/x"));
}

TEST_F(ZipExtractTest, EntryPathsInsideTheirFolder)
{
    const struct {
        const char* name;
        const char* inside;  // null: refused
    } cases[] = {
        {"a/b", "a/b"},     {"a/./b//c", "a/b/c"}, {"a\\b", "a/b"},   {"a/../b", "b"},
        {"../x", nullptr},  {"/x", nullptr},       {"\\x", nullptr},  {"a/../../x", nullptr},
        {"", nullptr},      {".", nullptr},        {"a/..", nullptr}, {"a\\..\\..\\x", nullptr},
    };
    for (const auto& c : cases) {
        std::string inside = "unchanged";
        EXPECT_EQ(Zip_EntryPathInside(c.name, inside), c.inside != nullptr) << c.name;
        if (c.inside != nullptr) {
            EXPECT_EQ(inside, c.inside) << c.name;
        }
    }
}

TEST_F(ZipExtractTest, MissingOrDamagedArchiveGivesZero)
{
    WriteFile(save / "broken.zip", "PK\3\4 not really an archive");
    for (const char* name : {"missing.zip", "broken.zip"}) {
        Held archive(name), destination("out");
        EXPECT_EQ(CallReal("zip_unzip", {*archive, *destination}), 0) << name;
        EXPECT_EQ(Printed(std::string("Unable to open ") + name + " for decompression"), 1) << name;
    }
    EXPECT_FALSE(fs::exists(save / "out"));
}

TEST_F(ZipExtractTest, RefusedDestinationReportsEachFailedWrite)
{
    WriteArchive(save / "pack.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    EXPECT_EQ(Zip_Unzip("pack.zip", "../../elsewhere"), 0);
    EXPECT_EQ(Printed("UNZIP: Failed to write compressed file entry :o"), 2);
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

// Each entry's file is put in place only once it is whole: an extraction killed part-way over the
// files of an earlier one leaves every file either as it was or as the archive holds it (and the
// fresh files it was writing, which the save area sweeps when it next opens).
TEST_F(ZipExtractTest, AKilledExtractionLeavesEveryFileWholeOldOrNew)
{
    constexpr int kEntries = 1000;
    const auto contentOf = [](int i, const char* which) { return std::string(which) + std::to_string(i) + std::string(1024, '.'); };
    const auto nameOf = [](int i) { return "d" + std::to_string(i % 10) + "/f" + std::to_string(i); };
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < kEntries; ++i) {
        entries.emplace_back(nameOf(i), contentOf(i, "new"));
        WriteFile(save / "out" / nameOf(i), contentOf(i, "old"));
    }
    WriteArchive(save / "update.zip", entries);
    std::string missing;
    ASSERT_NE(ZipLibrary_Get(missing), nullptr) << missing;   // loaded before the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Zip_Unzip("update.zip", "out");
        _exit(0);
    }
    // Killed once the extraction is under way.
    const fs::path early = save / "out" / nameOf(20);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadFile(early) != contentOf(20, "new") && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    int updated = 0;
    for (int i = 0; i < kEntries; ++i) {
        const std::string held = ReadFile(save / "out" / nameOf(i));
        const bool isNew = held == contentOf(i, "new");
        updated += isNew ? 1 : 0;
        EXPECT_TRUE(isNew || held == contentOf(i, "old")) << nameOf(i) << " holds " << held.size() << " bytes";
    }
    EXPECT_GT(updated, 20);
}

}  // namespace
