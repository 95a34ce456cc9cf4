// Private mappings of files and of the program's own loaded bytes: what they read is the file's,
// and writes through them reach neither the file nor the loaded program.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "platform/mapped_file.h"

namespace {

constexpr size_t kImageBytes = 10007;   // spans several pages, at no particular offset

constexpr std::array<uint8_t, kImageBytes> Pattern()
{
    std::array<uint8_t, kImageBytes> bytes{};
    for (size_t i = 0; i < kImageBytes; ++i) bytes[i] = uint8_t(i * 7 + (i >> 8) + 1);
    return bytes;
}

// Writable and constant-initialised: it lies in the program file's data segment.
std::array<uint8_t, kImageBytes> g_writableImage = Pattern();
// Read-only data of the program file.
const std::array<uint8_t, kImageBytes> kReadOnlyImage = Pattern();
// Zero-filled at load: no file contents behind it.
std::array<uint8_t, kImageBytes> g_zeroFilled;

TEST(MappedFile, LoadedBytesAreTheFilesEvenAfterTheProgramChangedThemAndStayApart)
{
    const std::array<uint8_t, kImageBytes> pattern = Pattern();
    g_writableImage[0] ^= 0xFF;   // the program's copy now differs from its file
    g_writableImage[5000] ^= 0xFF;

    MappedFile mapped;
    ASSERT_TRUE(Platform_MapLoadedBytesPrivate(g_writableImage.data(), kImageBytes, mapped));
    ASSERT_NE(mapped.bytes, nullptr);
    EXPECT_NE(mapped.bytes, g_writableImage.data());
    ASSERT_EQ(mapped.size, kImageBytes);
    EXPECT_EQ(std::memcmp(mapped.bytes, pattern.data(), kImageBytes), 0);

    for (size_t i = 0; i < kImageBytes; i += 3) mapped.bytes[i] = 0xEE;
    EXPECT_EQ(g_writableImage[3], pattern[3]) << "a write to the mapping changed the program";
    EXPECT_EQ(g_writableImage[0], uint8_t(pattern[0] ^ 0xFF));
    Platform_UnmapFile(mapped);
    EXPECT_EQ(mapped.bytes, nullptr);
    EXPECT_EQ(mapped.size, 0u);

    // A part of it, starting inside.
    ASSERT_TRUE(Platform_MapLoadedBytesPrivate(kReadOnlyImage.data() + 4321, 100, mapped));
    EXPECT_EQ(std::memcmp(mapped.bytes, pattern.data() + 4321, 100), 0);
    mapped.bytes[0] ^= 1;   // writable although the program's bytes are not
    EXPECT_EQ(kReadOnlyImage[4321], pattern[4321]);
    Platform_UnmapFile(mapped);
    g_writableImage = pattern;
}

TEST(MappedFile, RangesThatAreNotFileContentsOfTheProgramAreRefused)
{
    auto heap = std::make_unique<uint8_t[]>(kImageBytes);
    uint8_t onStack[64] = {};
    // Runs past the end of the segment's file contents (the segment holds far less than this).
    const size_t beyond = size_t(1) << 30;
    struct Case {
        const char* what;
        const void* address;
        size_t size;
    } cases[] = {
        {"heap", heap.get(), kImageBytes},
        {"stack", onStack, sizeof onStack},
        {"zero-filled data", g_zeroFilled.data(), kImageBytes},
        {"no bytes", kReadOnlyImage.data(), 0},
        {"null", nullptr, 16},
        {"past the segment", kReadOnlyImage.data(), beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MappedFile mapped{reinterpret_cast<uint8_t*>(1), 1, 0};
        EXPECT_FALSE(Platform_MapLoadedBytesPrivate(c.address, c.size, mapped));
        EXPECT_EQ(mapped.bytes, nullptr);
        EXPECT_EQ(mapped.size, 0u);
    }
}

TEST(MappedFile, FileIsMappedWholeAndWritesNeverReachIt)
{
    const std::string path = testing::TempDir() + "mapped_file_test.bin";
    const std::array<uint8_t, kImageBytes> pattern = Pattern();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pattern.data()), kImageBytes);

    MappedFile mapped;
    ASSERT_TRUE(Platform_MapFilePrivate(path.c_str(), mapped));
    ASSERT_EQ(mapped.size, kImageBytes);
    EXPECT_EQ(mapped.lead, 0u);
    EXPECT_EQ(std::memcmp(mapped.bytes, pattern.data(), kImageBytes), 0);
    std::memset(mapped.bytes, 0, kImageBytes);
    Platform_UnmapFile(mapped);

    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> reread(kImageBytes);
    file.read(reinterpret_cast<char*>(reread.data()), kImageBytes);
    EXPECT_TRUE(std::equal(reread.begin(), reread.end(), pattern.begin()));
    std::remove(path.c_str());

    EXPECT_FALSE(Platform_MapFilePrivate((path + ".missing").c_str(), mapped));
    EXPECT_FALSE(Platform_MapFilePrivate(testing::TempDir().c_str(), mapped)) << "a folder";
}

// The kilobytes of private copies the process holds of the mapping that starts at `start`.
int64_t CopiedKilobytes(const void* start)
{
    std::ifstream maps("/proc/self/smaps");
    char name[32];
    std::snprintf(name, sizeof name, "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(start)));
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
            inside = line.rfind(name, 0) == 0;   // a mapping's first line
        if (inside && line.rfind("Anonymous:", 0) == 0) return std::stoll(line.substr(10));
    }
    return -1;
}

TEST(MappedFile, PreparedPagesAreCopiedAtOnceWithTheirBytesUnchanged)
{
    const std::string path = testing::TempDir() + "mapped_file_prepare_test.bin";
    std::vector<uint8_t> pattern(16 * 4096);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 13 + (i >> 12));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));

    MappedFile mapped;
    ASSERT_TRUE(Platform_MapFilePrivate(path.c_str(), mapped));
    EXPECT_FALSE(Platform_PrepareWrites(nullptr, 100));
    EXPECT_FALSE(Platform_PrepareWrites(mapped.bytes, 0));
    EXPECT_EQ(CopiedKilobytes(mapped.bytes), 0);
    // From the middle of page 2 to the start of page 6: pages 2 to 6 are copied.
    if (!Platform_PrepareWrites(mapped.bytes + 2 * 4096 + 100, 4 * 4096)) {
        Platform_UnmapFile(mapped);
        std::remove(path.c_str());
        GTEST_SKIP() << "this kernel cannot copy pages ahead of writes";
    }
    EXPECT_EQ(CopiedKilobytes(mapped.bytes), 5 * 4);
    EXPECT_EQ(std::memcmp(mapped.bytes, pattern.data(), pattern.size()), 0);
    mapped.bytes[3 * 4096] ^= 0xFF;
    EXPECT_EQ(CopiedKilobytes(mapped.bytes), 5 * 4) << "a write to a prepared page copies nothing more";
    Platform_UnmapFile(mapped);

    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> reread(pattern.size());
    file.read(reinterpret_cast<char*>(reread.data()), std::streamsize(reread.size()));
    EXPECT_EQ(reread, pattern) << "the file never changes";
    std::remove(path.c_str());
}

}  // namespace

// The kilobytes of the mapping that starts at `start` the process holds resident.
int64_t ResidentKilobytes(const void* start)
{
    std::ifstream maps("/proc/self/smaps");
    char name[32];
    std::snprintf(name, sizeof name, "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(start)));
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
            inside = line.rfind(name, 0) == 0;
        if (inside && line.rfind("Rss:", 0) == 0) return std::stoll(line.substr(4));
    }
    return -1;
}

TEST(MappedFile, PagesOnlyReadAreGivenBackAndWrittenOnesKeepTheirBytes)
{
    const std::string path = testing::TempDir() + "mapped_file_release_test.bin";
    std::vector<uint8_t> pattern(16 * 4096 + 100);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + (i >> 12));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));

    MappedFile mapped;
    ASSERT_TRUE(Platform_MapFilePrivate(path.c_str(), mapped));
    EXPECT_EQ(Platform_ReleaseReadPages(MappedFile{}), 0u);
    unsigned sum = 0;
    for (size_t i = 0; i < mapped.size; i += 512) sum += mapped.bytes[i];   // all 17 pages read
    mapped.bytes[3 * 4096 + 5] ^= 0xFF;                                     // pages 3 and 9 written
    mapped.bytes[9 * 4096] = 0x42;
    ASSERT_EQ(ResidentKilobytes(mapped.bytes), 17 * 4) << sum;

    EXPECT_EQ(Platform_ReleaseReadPages(mapped), size_t(15 * 4096)) << "the pages only read";
    EXPECT_EQ(ResidentKilobytes(mapped.bytes), 2 * 4) << "the written pages stay";
    EXPECT_EQ(CopiedKilobytes(mapped.bytes), 2 * 4);
    std::vector<uint8_t> expected = pattern;
    expected[3 * 4096 + 5] ^= 0xFF;
    expected[9 * 4096] = 0x42;
    EXPECT_EQ(std::vector<uint8_t>(mapped.bytes, mapped.bytes + mapped.size), expected)
        << "pages given back read the file's bytes again, written ones what was written";
    EXPECT_EQ(Platform_ReleaseReadPages(mapped), size_t(15 * 4096)) << "reading them brought all but the written back";
    Platform_UnmapFile(mapped);

    // A mapping that starts inside a page of the program's file: that page is given back too.
    ASSERT_TRUE(Platform_MapLoadedBytesPrivate(kReadOnlyImage.data() + 4321, 5000, mapped));
    ASSERT_EQ(std::memcmp(mapped.bytes, Pattern().data() + 4321, 5000), 0);
    EXPECT_GE(Platform_ReleaseReadPages(mapped), size_t(4096));
    EXPECT_EQ(ResidentKilobytes(mapped.bytes - mapped.lead), 0);
    EXPECT_EQ(std::memcmp(mapped.bytes, Pattern().data() + 4321, 5000), 0);
    Platform_UnmapFile(mapped);
    std::remove(path.c_str());
}

// Read pages with stretches not present between them (given back before) and written ones among
// them: only the read pages go, however the give-back groups them; the others read the file's bytes.
TEST(MappedFile, ReadPagesBetweenAbsentAndWrittenOnesAreGivenBackAlone)
{
    const std::string path = testing::TempDir() + "mapped_file_scattered_release_test.bin";
    constexpr size_t kPages = 257;   // the last one partly
    std::vector<uint8_t> pattern((kPages - 1) * 4096 + 7);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 11 + (i >> 12));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));

    MappedFile mapped;
    ASSERT_TRUE(Platform_MapFilePrivate(path.c_str(), mapped));
    unsigned sum = 0;
    for (size_t i = 0; i < mapped.size; i += 4096) sum += mapped.bytes[i];
    ASSERT_EQ(::madvise(mapped.bytes + 20 * 4096, 70 * 4096, MADV_DONTNEED), 0);
    ASSERT_EQ(::madvise(mapped.bytes + 150 * 4096, 100 * 4096, MADV_DONTNEED), 0);
    std::vector<uint8_t> expected = pattern;
    // Stores alone: a read would bring in the neighbours of an absent page.
    for (size_t page : {101, 160, 256}) {   // among read pages, among absent ones, the last
        expected[page * 4096 + 3] ^= 0x5A;
        mapped.bytes[page * 4096 + 3] = expected[page * 4096 + 3];
    }
    const int64_t residentBefore = ResidentKilobytes(mapped.bytes);
    ASSERT_EQ(CopiedKilobytes(mapped.bytes), 3 * 4) << sum;
    ASSERT_EQ(residentBefore, int64_t(kPages - 170 + 1) * 4) << "all but the pages given back, and one copy";

    EXPECT_EQ(Platform_ReleaseReadPages(mapped), size_t(residentBefore - 3 * 4) * 1024) << "the read pages, and only they";
    EXPECT_EQ(ResidentKilobytes(mapped.bytes), 3 * 4) << "the written pages stay";
    EXPECT_EQ(CopiedKilobytes(mapped.bytes), 3 * 4);
    EXPECT_EQ(std::vector<uint8_t>(mapped.bytes, mapped.bytes + mapped.size), expected);
    Platform_UnmapFile(mapped);
    std::remove(path.c_str());
}
