// The choice box on a real display (Debian's Xvfb): its text breaks into lines at carriage returns,
// the breaks the dialogs' texts carry, as it does at line feeds. The box's height, read from the
// display server, tells how many lines it shows; the Return key answers it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/choice_box.h"
#include "virtual_display.h"

namespace {

constexpr const char* kTitle = "choice-box-lines";
constexpr int kTries = 150;
constexpr int kMostVideoStarts = 8;
constexpr auto kPause = std::chrono::milliseconds(100);

std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) text += chunk;
    pclose(pipe);
    return text;
}

class ChoiceBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test run before this one may have left SDL's video started on the offscreen driver,
        // whose device SDL's X11 box then reads as its own; the game starts its video on the
        // display the box goes to, or shows no box.
        for (int started = 0; started < kMostVideoStarts && SDL_WasInit(SDL_INIT_VIDEO) != 0; ++started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL's video could not be stopped";
        display_.emplace(340, "800x600x24");
        ASSERT_TRUE(display_->Running()) << "Xvfb is missing (Debian's xvfb package)";
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("DISPLAY", display_->Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // Shows a box with `text` while a helper reads its height and answers it with Return; -1 when
    // it never showed. The box is shown on this thread: SDL keeps an error text for each thread
    // that calls it, which a thread that ends leaves behind.
    int HeightOf(const char* text)
    {
        static const char* const kButtons[] = {"Yes", "No"};
        const std::string on = " -display " + display_->Name() + " ";
        std::future<int> height = std::async(std::launch::async, [on] {
            for (int i = 0; i < kTries; ++i) {
                std::this_thread::sleep_for(kPause);
                const std::string info = Output("xwininfo" + on + "-name " + kTitle + " 2>/dev/null");
                const size_t id = info.find("Window id: ");
                const size_t at = info.find("Height:");
                if (id == std::string::npos || at == std::string::npos) continue;
                const std::string window = info.substr(id + 11, info.find(' ', id + 11) - (id + 11));
                const int shown = std::atoi(info.c_str() + at + 7);
                // Until the box is gone: a key sent before it listens is lost.
                for (int k = 0; k < kTries; ++k) {
                    std::system(("xdotool key --window " + window + " Return >/dev/null 2>&1").c_str());
                    std::this_thread::sleep_for(kPause);
                    if (Output("xwininfo" + on + "-id " + window + " 2>&1").find("Height:") == std::string::npos)
                        break;
                }
                return shown;
            }
            return -1;
        });
        EXPECT_EQ(Platform_ShowChoiceBox(kTitle, text, kButtons, 2, 0, 1), 0) << "Return answers the default button";
        return height.get();
    }

    std::optional<test_display::VirtualDisplay> display_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ChoiceBoxTest, CarriageReturnsBreakTheTextAsLineFeedsDo)
{
    const int one = HeightOf("first line");
    ASSERT_GT(one, 0) << "no box was shown";
    const int fed = HeightOf("first line\nsecond line");
    EXPECT_GT(fed, one);
    EXPECT_EQ(HeightOf("first line\rsecond line"), fed);
    EXPECT_EQ(HeightOf("first line\r\nsecond line"), fed) << "a CR LF pair is one break";
}

}  // namespace
