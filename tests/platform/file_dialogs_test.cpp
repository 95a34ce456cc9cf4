#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_dialogs.h"

namespace {

// Sets SDL_VIDEODRIVER for one test and puts the old value back.
class VideoDriverScope {
public:
    explicit VideoDriverScope(const char* driver)
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved_ = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriverScope()
    {
        if (saved_) setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

struct FakeDialog final : FileDialogService {
    int calls = 0;
    FileDialogRequest seen;
    std::string answer;
    // Browses into another folder, as a user would, then answers.
    bool Show(const FileDialogRequest& request, std::string& chosen) override
    {
        ++calls;
        seen = request;
        EXPECT_EQ(chdir("/"), 0);
        chosen = answer;
        return !answer.empty();
    }
};

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override { start_ = std::filesystem::current_path(); }
    void TearDown() override
    {
        ::FileDialogs.Install(nullptr);
        std::filesystem::current_path(start_);
    }
    std::filesystem::path start_;
    FakeDialog dialog;
};

TEST_F(FileDialogs, WithoutADisplayBothAnswerNothingAtOnceAndChangeNothing)
{
    VideoDriverScope noDisplay("dummy");
    ::FileDialogs.Install(&dialog);
    dialog.answer = "/tmp/picked.txt";
    EXPECT_EQ(Platform_GetOpenFileName("Text|*.txt", "a.txt", nullptr, nullptr), nullptr);
    EXPECT_EQ(Platform_GetSaveFileName("Text|*.txt", "a.txt", "/tmp", "Save"), nullptr);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(std::filesystem::current_path(), start_);
}

TEST_F(FileDialogs, WithNoDialogInstalledTheAnswerIsNothing)
{
    VideoDriverScope display("x11");
    EXPECT_EQ(Platform_GetOpenFileName("Text|*.txt", "a.txt", nullptr, nullptr), nullptr);
    EXPECT_EQ(Platform_GetSaveFileName("Text|*.txt", "a.txt", nullptr, nullptr), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), start_);
}

TEST_F(FileDialogs, ChoiceIsAnsweredAndBrowsingDoesNotMoveTheWorkingDirectory)
{
    VideoDriverScope display("x11");
    ::FileDialogs.Install(&dialog);
    dialog.answer = "/tmp/picked.png";
    const char* path = Platform_GetSaveFileName("Images|*.png;*.jpg|All|*.*", "shot.png", "/tmp", "Save as");
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "/tmp/picked.png");
    EXPECT_EQ(std::filesystem::current_path(), start_);
    EXPECT_TRUE(dialog.seen.save);
    EXPECT_EQ(dialog.seen.fileName, "shot.png");
    EXPECT_EQ(dialog.seen.defaultExtension, "png;*.jpg");
    EXPECT_EQ(dialog.seen.initialDirectory, "/tmp");
    EXPECT_EQ(dialog.seen.title, "Save as");
    ASSERT_EQ(dialog.seen.choices.size(), 2u);
    EXPECT_EQ(dialog.seen.choices[0].description, "Images");
    EXPECT_EQ(dialog.seen.choices[0].pattern, "*.png;*.jpg");
    EXPECT_EQ(dialog.seen.choices[1].description, "All");
    EXPECT_EQ(dialog.seen.choices[1].pattern, "*.*");
}

TEST_F(FileDialogs, CancelAnswersNothingAndRestoresTheWorkingDirectory)
{
    VideoDriverScope display("x11");
    ::FileDialogs.Install(&dialog);
    EXPECT_EQ(Platform_GetOpenFileName("Text|*.txt", "", nullptr, nullptr), nullptr);
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_FALSE(dialog.seen.save);
    EXPECT_EQ(dialog.seen.defaultExtension, "");   // open dialogs take none
    EXPECT_EQ(std::filesystem::current_path(), start_);
}

TEST_F(FileDialogs, LongDefaultNameIsCutToTheBufferAndLongAnswersAreRefused)
{
    VideoDriverScope display("x11");
    ::FileDialogs.Install(&dialog);
    const std::string longName(300, 'n');
    dialog.answer = "/" + std::string(259, 'p');   // 260 bytes: no room for the terminator
    EXPECT_EQ(Platform_GetOpenFileName(nullptr, longName.c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(dialog.seen.fileName, std::string(259, 'n'));

    // A two-byte character across the cut is left out whole.
    const std::string accented = std::string(258, 'n') + "\xC3\xA9" + "tail";
    dialog.answer = "/" + std::string(258, 'p');
    const char* path = Platform_GetOpenFileName(nullptr, accented.c_str(), nullptr, nullptr);
    EXPECT_EQ(dialog.seen.fileName, std::string(258, 'n'));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), dialog.answer);
}

TEST(FileDialogFilter, ChoicesAndDefaultExtension)
{
    struct Case {
        const char* filter;
        size_t choices;
        const char* extension;
    };
    const Case cases[] = {
        {"Text files|*.txt", 1, "txt"},
        {"Images|*.png;*.jpg|All|*.*", 2, "png;*.jpg"},
        {"Anything|*", 1, ""},
        {"No patterns", 1, ""},
        {"", 0, ""},
        {"a.b|*.c", 1, "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileDialog_ParseFilter(c.filter).size(), c.choices) << c.filter;
        EXPECT_EQ(FileDialog_DefaultExtension(c.filter), c.extension) << c.filter;
    }
    EXPECT_TRUE(FileDialog_ParseFilter(nullptr).empty());
    EXPECT_EQ(FileDialog_DefaultExtension(nullptr), "");
}

}  // namespace
