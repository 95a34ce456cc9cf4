// The window and system built-ins: the clipboard as UTF-8 text (a round trip through SDL's
// clipboard), the priority levels, the title bar and the handles.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "event_test_support.h"
#include "graphics/graphics_device.h"
#include "platform/clipboard.h"
#include "platform/main_window.h"
#include "platform/process_priority.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/system_builtins.h"
#include "runner_test_support.h"

namespace {

// SDL's video layer on its offscreen driver for the suite (no display needed); put back after.
class SystemBuiltinsTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests. It remembers the driver variable, replaces it, and
    // starts the video layer unless something else already has; TearDownTestSuite reverses exactly
    // what was done here.
    static void SetUpTestSuite()
    {
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // be valid after setenv changes the variable.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = old;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // When video is already running it belongs to someone else, so the flag stays false and
        // the suite does not quit it at the end.
        startedVideo_ = SDL_WasInit(SDL_INIT_VIDEO) == 0;
        if (startedVideo_) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
    }
    static void TearDownTestSuite()
    {
        if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // An empty optional means the variable was not set at all, which calls for unsetenv rather
        // than for an empty value.
        if (savedDriver_) setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

    void SetUp() override
    {
        GamePass_Begin();
        Code_Function_FreeAll();
        System_RegisterHandleRows();
        System_RegisterPriorityRows();
        System_RegisterClipboardRows();
        // The clipboard outlives a single test, so it is emptied before and after each one.
        SDL_SetClipboardText("");
    }
    // A fresh pass again: a test here may end the game by an error, which the next suite's checks
    // of the error variables would otherwise meet.
    void TearDown() override
    {
        result.SetUndefined();
        Code_Function_FreeAll();
        SDL_SetClipboardText("");
        GamePass_Begin();
    }

    // One member receives the result of each call, so a result has to be read before the next
    // call; ClipboardText replaces it too.
    void Call(const char* name, std::vector<ScriptValue> args) { builtin_test::CallByName(result, name, nullptr, nullptr, args); }
    static std::vector<ScriptValue> Text(const char* text)
    {
        std::vector<ScriptValue> args(1);
        ScriptValue_SetString(args[0], text);
        return args;
    }
    std::string ClipboardText()
    {
        Call("clipboard_get_text", {});
        EXPECT_TRUE(result.Is(ValueKind::String));
        const char* text = ScriptValue_GetText(result);
        // The text is copied out before the result can change, and a null text counts as an empty
        // string.
        return text != nullptr ? text : "";
    }

    ScriptValue result{};
    static inline std::optional<std::string> savedDriver_;
    static inline bool startedVideo_ = false;
};

TEST_F(SystemBuiltinsTest, ClipboardTextRoundTripsAsUtf8)
{
    for (const char* text : {"plain", "Grüße, 日本語 — ok", "two\nlines"}) {
        Call("clipboard_set_text", Text(text));
        EXPECT_TRUE(result.Is(ValueKind::Undefined)) << text;   // result unchanged
        Call("clipboard_has_text", {});
        EXPECT_EQ(builtin_test::RealResult(result, "clipboard_has_text"), 1.0) << text;
        EXPECT_EQ(ClipboardText(), text);
    }
    // Reads the clipboard past the built-ins, so a set and a get that were wrong in the same way
    // would still be noticed. The loop's last text is the one expected.
    std::string direct;
    EXPECT_TRUE(Platform_ClipboardGetText(direct));
    EXPECT_EQ(direct, "two\nlines");
}

TEST_F(SystemBuiltinsTest, AnEmptyTextEmptiesTheClipboard)
{
    // A text is put in first, so that the empty one has something to remove.
    Call("clipboard_set_text", Text("something"));
    Call("clipboard_set_text", Text(""));
    Call("clipboard_has_text", {});
    EXPECT_EQ(builtin_test::RealResult(result, "clipboard_has_text"), 0.0);
    EXPECT_EQ(ClipboardText(), "");
}

TEST_F(SystemBuiltinsTest, ANumberIsRefusedWithTheGettersMessageAndLeavesTheClipboard)
{
    Call("clipboard_set_text", Text("kept"));
    // The refused call raises an error, and the checks after it need the call to come back. Both
    // objects therefore stay in scope until the test ends.
    runner_test::ConsoleCapture console;
    event_test::ErrorsReturn errors;
    Call("clipboard_set_text", builtin_test::Reals({42}));
    // A refusal answers 0, whereas a successful set leaves Undefined.
    EXPECT_EQ(builtin_test::RealResult(result, "clipboard_set_text"), 0.0);
    EXPECT_NE(Error_LastText().find("clipboard_set_text argument 1 incorrect type"), std::string::npos) << Error_LastText();
    EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(SystemBuiltinsTest, PriorityLevelsMapToNiceValues)
{
    // A higher level means a lower nice value, in uneven steps: -2 gives 2 but -3 gives 19. Levels
    // outside -3 to 3, here 7 and -4, fall back to 0.
    const std::pair<int32_t, int> table[] = {{-3, 19}, {-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -10}, {3, -20}, {7, 0}, {-4, 0}};
    for (const auto& [level, nice] : table) EXPECT_EQ(System_PriorityNice(level), nice) << level;
}

// Each thread has its own nice value: the built-in changes the calling thread's alone. Lowering the
// priority needs no privilege.
TEST_F(SystemBuiltinsTest, SetProgramPriorityLowersTheCallingThread)
{
    // The expected values are absolute and assume a start at 0, so the test is skipped under
    // another nice value.
    const int before = Platform_GetThreadNice();
    if (before != 0) GTEST_SKIP() << "the tests run at nice " << before;
    for (const auto& [level, nice] : {std::pair{-1.0, 1}, std::pair{-3.0, 19}}) {
        // -100 is outside the range of nice values, so it shows up if the worker never stores one.
        int seen = -100;
        // Each level gets a new thread, because getting back from nice 19 could need a privilege.
        // The level is captured by copy under its own name, as lambdas could not capture
        // structured bindings directly before C++20.
        std::thread worker([&, level = level] {
            ScriptValue threadResult{};
            std::vector<ScriptValue> args = builtin_test::Reals({level});
            builtin_test::CallByName(threadResult, "set_program_priority", nullptr, nullptr, args);
            seen = Platform_GetThreadNice();
        });
        // The join must come before the read: it makes the worker's write visible and keeps the
        // captured locals alive while the worker runs.
        worker.join();
        EXPECT_EQ(seen, nice) << level;
    }
    EXPECT_EQ(Platform_GetThreadNice(), 0);
}

TEST_F(SystemBuiltinsTest, TheTitleGoesToTheWindowAndTheHandlesArePointers)
{
    ASSERT_TRUE(MainWindow_Create(MainWindowRequest{64, 48}));
    Call("set_application_title", Text("Level 3 — ready"));
    EXPECT_STREQ(SDL_GetWindowTitle(MainWindow_Sdl()), "Level 3 — ready");
    Call("window_handle", {});
    ASSERT_TRUE(result.Is(ValueKind::Pointer));
    // The handles are plain addresses of the SDL window and the graphics device, not numbers in a
    // pointer.
    EXPECT_EQ(result.pointer, static_cast<void*>(MainWindow_Sdl()));
    Call("window_device", {});
    ASSERT_TRUE(result.Is(ValueKind::Pointer));
    EXPECT_EQ(result.pointer, static_cast<void*>(&Graphics_Device()));
    MainWindow_Destroy();
    // Once the window is destroyed the handle is a null pointer, not the old address.
    Call("window_handle", {});
    EXPECT_EQ(result.pointer, nullptr);
}

}  // namespace
