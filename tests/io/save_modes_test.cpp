// A save replaces its file whole, and the file keeps the mode and owner the player gave it; one
// whose mode forbids writing is reported and kept as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/file_test_support.h"
#include "io/load_save_file.h"

namespace {

using namespace file_test;

class SaveModesTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        // A created file would be 0644 under this mask, which none of the kept modes below is.
        previousMask = umask(kMask);
    }
    void TearDown() override
    {
        umask(previousMask);
        FileTest::TearDown();
    }

    static mode_t ModeOf(const fs::path& path)
    {
        struct stat info{};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    static constexpr mode_t kMask = 022;
    mode_t previousMask = 0;
};

TEST_F(SaveModesTest, ASaveKeepsTheModeOfTheFileItReplacesOrIsRefusedByIt)
{
    const struct {
        mode_t mode;
        bool written;
    } cases[] = {
        {0600, true}, {0640, true}, {0660, true}, {0604, true}, {0755, true},
        {0444, false}, {0400, false}, {0000, false},
    };
    for (const auto& c : cases) {
        const std::string what = "mode 0" + std::to_string((c.mode >> 6) & 7) + std::to_string((c.mode >> 3) & 7) +
                                 std::to_string(c.mode & 7);
        const fs::path file = save / "slot.sav";
        fs::create_directories(save);
        WriteFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0) << what;
        ConsoleLines().clear();
        EXPECT_EQ(LoadSave_WriteSaveFile("slot.sav", "new", 3), c.written) << what;
        EXPECT_EQ(ModeOf(file), c.mode) << what;
        EXPECT_EQ(ReadFile(file), c.written ? "new" : "old") << what;
        EXPECT_EQ(Printed("Could not write \"" + file.string() + "\" (Permission denied); the file is left as it was"),
                  c.written ? 0 : 1)
            << what;
        // The text file road writes through the same save.
        const std::unique_ptr<LoadSaveFile> text = LoadSaveFile::Open(file.string(), "w");
        ASSERT_NE(text, nullptr) << what;
        text->Puts("text");
        EXPECT_EQ(text->Close(), c.written) << what;
        EXPECT_EQ(ReadFile(file), c.written ? "text" : "old") << what;
        EXPECT_EQ(ModeOf(file), c.mode) << what;
        // An append writes into the file itself, which its mode allows or not alike.
        const std::unique_ptr<LoadSaveFile> append = LoadSaveFile::Open(file.string(), "a");
        EXPECT_EQ(append != nullptr, c.written) << what;
        if (append) {
            append->Puts("+");
            EXPECT_TRUE(append->Close()) << what;
        }
        EXPECT_EQ(ReadFile(file), c.written ? "text+" : "old") << what;
        int entries = 0;
        for (const auto& entry : fs::directory_iterator(save)) entries += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(entries, 1) << what << ": no fresh file is left behind";
        fs::remove(file);
    }
    // A new file still takes a created file's mode.
    ASSERT_TRUE(LoadSave_WriteSaveFile("fresh.sav", "x", 1));
    EXPECT_EQ(ModeOf(save / "fresh.sav"), 0666 & ~kMask);
}

TEST_F(SaveModesTest, ASaveKeepsTheOwnerOfTheFileItReplaces)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another user's owner needs root";
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 4322;
    const fs::path file = save / "slot.sav";
    WriteFile(file, "old");
    ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(LoadSave_WriteSaveFile("slot.sav", "new", 3));
    struct stat info{};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFile(file), "new");
}

}  // namespace
