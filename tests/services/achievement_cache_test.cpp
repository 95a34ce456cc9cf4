// The achievement cache: its file in the save area, its limit and its step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "platform/file_system.h"
#include "services/achievement_cache.h"
#include "services/services_pass.h"

namespace {

namespace fs = std::filesystem;

// Runs the achievement cache against a real folder and checks both the entry list in memory and
// the bytes of its file. Adding an entry also saves the cache, so a test can read the file
// straight after an add. ServicesPass_Begin plays the part of a restart: called before
// AchievementCache_Load, it makes the entries come from disk rather than from what the test added.
// No platform answers here, so the step tests write the answer into the shared step state and step
// again to see it handled.
class AchievementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServicesPass_Begin();
        // The process id keeps test programs running side by side apart. Tests in one process
        // share the name, so what an earlier one left is removed first.
        root = fs::path(::testing::TempDir()) / ("achievement_cache_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        SaveArea_SetGame(root.string(), "cache");
        SaveArea_SetSaveRoot(root.string());
    }
    void TearDown() override
    {
        // Both resets come before the folder goes, so that neither cached entries nor a save area
        // pointing at a deleted folder reach the next test.
        ServicesPass_Begin();
        IoPass_Begin();
        fs::remove_all(root);
    }

    // A missing file gives an empty vector, since the iterator of a stream that did not open is at
    // its end from the start.
    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(root / "playerachievementcache.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Passes the address of a parameter that is gone once the call returns. Tests read the value
    // later, so the cache has to keep its own four bytes.
    static void AddScore(const char* name, int32_t score) { AchievementCache_Add(AchievementKind::Score, name, &score); }
    static void AddAchievement(const char* name, float value)
    {
        AchievementCache_Add(AchievementKind::Achievement, name, &value);
    }

    fs::path root;
};

TEST_F(AchievementCacheTest, AnEntryIsWrittenAsKindNameAndValue)
{
    AddScore("top", 100);
    // Kind as four bytes, low byte first, then the name with its terminator, then the four value
    // bytes: 100 is 0x64. That makes 4 + 4 + 4 = 12 bytes.
    const std::vector<uint8_t> expected = {0x01, 0, 0, 0, 't', 'o', 'p', 0, 0x64, 0, 0, 0};
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(AchievementCacheTest, ALoadedFileKeepsItsOrderAndIsWrittenBackUnchanged)
{
    AddScore("first", -5);
    AddAchievement("second", 42.5f);
    AchievementCache_Add(AchievementKind::Increment, "", "\x01\x02\x03\x04");
    const std::vector<uint8_t> written = FileBytes();
    // Each entry costs its name's length plus 9: four for the kind, one for the terminator, four
    // for the value. Here 14 + 15 + 9 = 38.
    ASSERT_EQ(written.size(), (5 + 9) + (6 + 9) + (0 + 9));

    ServicesPass_Begin();
    AchievementCache_Load();
    const std::list<AchievementCacheEntry>& entries = Achievements_State().entries;
    ASSERT_EQ(entries.size(), 3u);
    auto at = entries.begin();
    EXPECT_EQ(at->name, "first");
    int32_t score = 0;
    std::memcpy(&score, at->value, 4);
    EXPECT_EQ(score, -5);
    ++at;
    EXPECT_EQ(at->kind, AchievementKind::Achievement);
    float value = 0;
    std::memcpy(&value, at->value, 4);
    EXPECT_EQ(value, 42.5f);
    ++at;
    EXPECT_EQ(at->name, "");
    // With the old file gone, the bytes compared below can only come from this save.
    fs::remove(root / "playerachievementcache.dat");
    AchievementCache_Save();
    EXPECT_EQ(FileBytes(), written);
}

TEST_F(AchievementCacheTest, AFileCutInsideAnEntryLoadsTheWholeEntriesBeforeIt)
{
    AddScore("whole", 1);
    std::vector<uint8_t> bytes = FileBytes();
    // A second entry with its kind and name complete but one value byte of four: 9 bytes where 12
    // are needed.
    const std::vector<uint8_t> cut = {0x02, 0, 0, 0, 'c', 'u', 't', 0, 0x01};
    bytes.insert(bytes.end(), cut.begin(), cut.end());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the load.
    std::ofstream(root / "playerachievementcache.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ServicesPass_Begin();
    AchievementCache_Load();
    ASSERT_EQ(Achievements_State().entries.size(), 1u);
    EXPECT_EQ(Achievements_State().entries.front().name, "whole");
}

TEST_F(AchievementCacheTest, AFileTooLargeToReadIsNotReplacedByTheCache)
{
    // Static because the sink's lambda captures nothing and can reach only such a variable. It
    // outlives the test, hence the clear.
    static std::string printed;
    printed.clear();
    TestConsoleSink_Install([](const char* text) { printed += text; });
    const fs::path file = root / "playerachievementcache.dat";
    std::ofstream(file, std::ios::binary) << "HEAD";
    fs::resize_file(file, kFileReadLimit + 1);   // sparse: no disk
    AchievementCache_Load();
    AddScore("top", 100);
    // A written cache would be 12 bytes long and start with the kind, so the size and the first
    // four bytes both show the file untouched.
    EXPECT_EQ(fs::file_size(file), kFileReadLimit + 1);
    std::ifstream in(file, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "HEAD");
    EXPECT_NE(printed.find("\"playerachievementcache.dat\" was not read when it was loaded, so the changes are not "
                           "written over it"),
              std::string::npos)
        << printed;
    EXPECT_EQ(Achievements_State().entries.size(), 1u);   // the cache in memory keeps the entry

    fs::remove(file);   // a missing file is written as before
    ServicesPass_Begin();
    AchievementCache_Load();
    AddScore("top", 100);
    EXPECT_EQ(FileBytes().size(), 4u + 4u + 4u);
    TestConsoleSink_Install(nullptr);
}

TEST_F(AchievementCacheTest, TheCacheHoldsAtMost2049Entries)
{
    // Without a save area each save is refused at once, so the count alone is timed.
    IoPass_Begin();
    // Adds 0 to 2049, one more than fits. The last value kept is 2048, so a full cache turns the
    // new entry away and does not push out an old one.
    for (int32_t i = 0; i < 2050; ++i) AddScore("s", i);
    const std::list<AchievementCacheEntry>& entries = Achievements_State().entries;
    ASSERT_EQ(entries.size(), 2049u);
    int32_t last = 0;
    std::memcpy(&last, entries.back().value, 4);
    EXPECT_EQ(last, 2048);
}

TEST_F(AchievementCacheTest, RemovingTheLastEntryLeavesThePreviousFile)
{
    AddScore("top", 100);
    const std::vector<uint8_t> before = FileBytes();
    // The list becomes empty, yet the file still holds "top".
    AchievementCache_Remove(Achievements_State().entries.begin());
    EXPECT_TRUE(Achievements_State().entries.empty());
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(AchievementCacheTest, TheStepWaitsWhileUnavailableAndDropsUnknownKindsWithABackOff)
{
    const int32_t seven = 7;
    AchievementCache_Add(7, "odd", &seven);
    AddScore("top", 100);
    AchievementCache_Step();
    EXPECT_EQ(Achievements_State().entries.size(), 2u);
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::Idle);

    Achievements_SetAvailable(true);
    // The unknown kind is at the front, so this step removes it and leaves "top" for after the
    // back-off.
    AchievementCache_Step();
    EXPECT_EQ(Achievements_State().entries.size(), 1u);
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::BackOff);
    EXPECT_EQ(Achievements_State().backOff, kAchievementBackOffFrames);
    // The count runs down to 0 within the back-off, and it takes one further step to return to
    // Idle: kAchievementBackOffFrames + 1 steps in all.
    for (int32_t i = 0; i < kAchievementBackOffFrames; ++i) AchievementCache_Step();
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::BackOff);
    AchievementCache_Step();
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::Idle);

    // The platform's answer arrives through the step state: a failure moves the entry to the end.
    AchievementCache_Step();
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::Waiting);
    Achievements_State().stepState = AchievementStep::Done;
    AchievementCache_Step();
    EXPECT_TRUE(Achievements_State().entries.empty());
}

TEST_F(AchievementCacheTest, AFailedPostGoesToTheEndOfTheCache)
{
    AddScore("a", 1);
    AddScore("b", 2);
    Achievements_SetAvailable(true);
    AchievementCache_Step();
    // Only "a", the front entry, was posted. Its failure turns a, b into b, a, so an entry that
    // fails does not hold up the others.
    Achievements_State().stepState = AchievementStep::Failed;
    AchievementCache_Step();
    EXPECT_EQ(Achievements_State().stepState, AchievementStep::BackOff);
    EXPECT_EQ(Achievements_State().entries.front().name, "b");
    EXPECT_EQ(Achievements_State().entries.back().name, "a");
}

}  // namespace
