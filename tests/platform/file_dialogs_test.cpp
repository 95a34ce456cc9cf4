#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/typed_file_dialog.h"
#include "offscreen_video.h"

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

namespace {

class TypedFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("typed_dialog_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "sub");
        std::ofstream(folder_ / "notes.txt") << "notes";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

}  // namespace

// A name typed into the box: taken in the folder shown, a folder's name moves there, the open
// dialog takes only a file that exists, the save dialog adds the filter's first extension.
TEST_F(TypedFileDialogTest, ATypedNameIsTakenInTheFolderShown)
{
    const std::string base = folder_.string();
    const struct {
        const char* what;
        bool save;
        std::string typed;
        std::string chosen;   // empty: asked again
        std::string folderAfter;
        const char* problem;  // part of the problem shown, or null for none
    } cases[] = {
        {"a file there", false, "notes.txt", base + "/notes.txt", base, nullptr},
        {"a whole path", false, base + "/notes.txt", base + "/notes.txt", base, nullptr},
        {"a file that is not there", false, "missing.txt", "", base, "File not found"},
        {"a folder", false, "sub", "", base + "/sub", nullptr},
        {"nothing typed", false, "", "", base, nullptr},
        {"a new name to save", true, "report", base + "/report.txt", base, nullptr},
        {"a name with its own extension", true, "report.dat", base + "/report.dat", base, nullptr},
        {"a name in a folder that is not there", true, "nowhere/report", "", base, "folder does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.save = c.save;
        request.defaultExtension = "txt;*.text";
        std::string folder = base;
        std::string chosen;
        std::string problem;
        EXPECT_EQ(TypedFileDialog_Answer(request, c.typed, folder, chosen, problem), !c.chosen.empty());
        if (!c.chosen.empty()) {
            EXPECT_EQ(chosen, c.chosen);
        }
        EXPECT_EQ(folder, c.folderAfter);
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
    }
}

// The open dialog as the game meets it: the box shows the folder and the types, a name that is not
// there is asked for again, and the file typed next is the answer.
TEST_F(TypedFileDialogTest, TheOpenDialogAsksAgainUntilAFileThatExistsIsNamed)
{
    test_support::UseOffscreenVideoDriver();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ::FileDialogs.Install(&TypedFileDialogs());
    const auto typed = [](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        return event;
    };
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    // The first box takes "missing" and Return; the second box, asked again, starts from that name.
    std::vector<SDL_Event> events = {typed("missing"), enter};
    for (int i = 0; i < 7; ++i) {
        SDL_Event back{};
        back.type = SDL_KEYDOWN;
        back.key.keysym.sym = SDLK_BACKSPACE;
        events.push_back(back);
    }
    events.push_back(typed("notes.txt"));
    events.push_back(enter);
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    FileDialogRequest request;
    request.initialDirectory = folder_.string();
    request.choices = FileDialog_ParseFilter("Text|*.txt");
    std::string chosen;
    const bool picked = TypedFileDialogs().Show(request, chosen);
    ::FileDialogs.Install(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_TRUE(picked);
    EXPECT_EQ(chosen, (folder_ / "notes.txt").string());
    const std::string prompt = TypedFileDialog_Prompt(request, folder_.string(), "");
    EXPECT_NE(prompt.find("Folder: " + folder_.string()), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("Text (*.txt)"), std::string::npos) << prompt;
}
