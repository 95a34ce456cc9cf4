// The text-input box in a window of SDL's offscreen video driver, fed SDL events pushed before it
// opens and while it waits: the texts typed come back on OK and stay unchanged on Cancel, events of
// other windows, a request to quit and SDL's hints are put back for the game, a missing font shows
// no box, and a hidden password is drawn as bullets that do not depend on it and is never printed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_exit.h"
#include "platform/text_input_box.h"
#include "offscreen_video.h"

namespace {

SDL_Event Typed(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Key(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event WindowEvent(Uint32 window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = Uint8(id);
    return event;
}

void Push(std::vector<SDL_Event> events)
{
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class TextInputBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::UseOffscreenVideoDriver();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_FALSE(DialogFont_SystemFile().empty()) << "fonts-dejavu-core is not installed";
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Runs the box with `before` queued ahead of it and `during` pushed from another thread once
    // it waits.
    TextInputBoxResult Run(TextInputBoxRequest& request, std::vector<SDL_Event> before, std::vector<SDL_Event> during)
    {
        Push(std::move(before));
        std::thread player([events = std::move(during)]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            for (SDL_Event& event : events) SDL_PushEvent(&event);
        });
        std::string why;
        const TextInputBoxResult result = Platform_ShowTextInputBox(request, why);
        player.join();
        EXPECT_TRUE(why.empty()) << why;
        return result;
    }

    static TextInputBoxRequest Query(const char* defaultText)
    {
        TextInputBoxRequest request;
        request.title = "Gel Shape";
        request.prompt = "Your name?";
        request.fields = {{"", defaultText, false}};
        return request;
    }
};

TEST_F(TextInputBoxTest, TheTextTypedComesBackOnOkAndTheDefaultStaysOnCancel)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> before, during;
        TextInputBoxResult result;
        std::string text;
    };
    const Case cases[] = {
        {"typed before and while it waits, then Return",
         {Key(SDLK_BACKSPACE), Typed("r\xC3\xA9")},
         {Typed("\xE2\x82\xAC"), Key(SDLK_BACKSPACE), Typed("!"), Key(SDLK_RETURN)},
         TextInputBoxResult::Ok,
         "ger\xC3\xA9!"},
        {"Backspace over a two-byte character", {Typed("\xC3\xA9"), Key(SDLK_BACKSPACE)}, {Key(SDLK_KP_ENTER)},
         TextInputBoxResult::Ok, "gel"},
        {"Escape", {Typed("xyz")}, {Key(SDLK_ESCAPE)}, TextInputBoxResult::Cancel, "gel"},
        {"the window closed", {Typed("xyz")}, {WindowEvent(0, SDL_WINDOWEVENT_CLOSE)}, TextInputBoxResult::Cancel, "gel"},
    };
    for (const Case& c : cases) {
        TextInputBoxRequest request = Query("gel");
        EXPECT_EQ(Run(request, c.before, c.during), c.result) << c.what;
        ASSERT_EQ(request.fields.size(), 1u);
        EXPECT_EQ(request.fields[0].text, c.text) << c.what;
    }
}

// A termination asked for while the box waits (SIGTERM) closes it as Cancel does, and stays asked
// for, so the game then ends. (A box the termination left open takes the Return pressed after it.)
TEST_F(TextInputBoxTest, ATerminationClosesTheBoxAsCancel)
{
    Platform_CatchTermination();
    TextInputBoxRequest request = Query("gel");
    Push({Typed("xyz")});
    std::thread terminator([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        kill(getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        SDL_Event ok = Key(SDLK_RETURN);
        SDL_PushEvent(&ok);
    });
    std::string why;
    const TextInputBoxResult result = Platform_ShowTextInputBox(request, why);
    terminator.join();
    EXPECT_EQ(result, TextInputBoxResult::Cancel);
    EXPECT_EQ(request.fields[0].text, "gel");
    EXPECT_TRUE(Platform_TakeTerminationRequest());
}

TEST_F(TextInputBoxTest, ALoginTakesBothFieldsAndNeverPrintsThePassword)
{
    TextInputBoxRequest request;
    request.title = "Login";
    request.fields = {{"Username", "ne", false}, {"Password", "old", true}};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const TextInputBoxResult result =
        Run(request, {Typed("o"), Key(SDLK_TAB)},
            {Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE), Typed("s3cr\xC3\xA9t"), Key(SDLK_RETURN)});
    const std::string printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, TextInputBoxResult::Ok);
    EXPECT_EQ(request.fields[0].text, "neo");
    EXPECT_EQ(request.fields[1].text, "s3cr\xC3\xA9t");
    EXPECT_EQ(printed.find("s3cr"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("old"), std::string::npos) << printed;
}

TEST_F(TextInputBoxTest, OtherWindowsEventsAndAQuitRequestArePutBack)
{
    const Uint32 otherWindow = 4242;
    TextInputBoxRequest request = Query("");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Run(request, {WindowEvent(otherWindow, SDL_WINDOWEVENT_RESIZED), Typed("a")}, {quit}),
              TextInputBoxResult::Cancel);
    EXPECT_EQ(request.fields[0].text, "");
    // Read without pumping: the queue as the box left it.
    SDL_Event queued[16];
    const int count = SDL_PeepEvents(queued, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<Uint32> types;
    bool resizeKept = false;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = queued[i];
        types.push_back(event.type);
        resizeKept = resizeKept || (event.type == SDL_WINDOWEVENT && event.window.windowID == otherWindow &&
                                    event.window.event == SDL_WINDOWEVENT_RESIZED);
    }
    EXPECT_TRUE(resizeKept);
    EXPECT_EQ(std::count(types.begin(), types.end(), Uint32(SDL_QUIT)), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), Uint32(SDL_TEXTINPUT)), 0);   // the box's own input is used up
}

// The box draws into its window's own framebuffer; the framebuffer hint it sets for that is put
// back as it was, set or not.
TEST_F(TextInputBoxTest, TheFramebufferHintIsPutBack)
{
    for (const char* before : {"1", static_cast<const char*>(nullptr)}) {
        if (before)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before);
        else
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        TextInputBoxRequest request = Query("");
        EXPECT_EQ(Run(request, {Key(SDLK_RETURN)}, {}), TextInputBoxResult::Ok);
        const char* after = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ(after, before);
    }
}

TEST_F(TextInputBoxTest, AMissingFontShowsNoBoxAndSaysWhy)
{
    TextInputBoxRequest request = Query("keep");
    request.fontFile = "/nonexistent/dialog-font.ttf";
    Push({Key(SDLK_RETURN)});
    std::string why;
    EXPECT_EQ(Platform_ShowTextInputBox(request, why), TextInputBoxResult::NoFont);
    EXPECT_NE(why.find("/nonexistent/dialog-font.ttf"), std::string::npos) << why;
    EXPECT_EQ(request.fields[0].text, "keep");
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 1);   // the Return meant for a box that never opened is still there
    request.fontFile.clear();
    EXPECT_EQ(Platform_ShowTextInputBox(request, why), TextInputBoxResult::NoFont);
    EXPECT_NE(why.find("font"), std::string::npos) << why;
}

// The same pixels for any password of one length; a shown field's pixels follow its text.
TEST(TextInputBoxDrawing, AHiddenFieldDrawsBulletsThatDoNotDependOnTheText)
{
    DialogFont font;
    std::string error;
    ASSERT_TRUE(font.Open(DialogFont_SystemFile(), kTextInputBoxFontPixels, error)) << error;
    const TextInputMeasure measure{[&font](const std::string& text) { return font.Width(text); }, font.LineHeight()};
    auto draw = [&](const std::string& user, const std::string& password) {
        std::vector<TextInputField> fields{{"Username", user, false}, {"Password", password, true}};
        TextInputLayout layout = TextInputForm_Layout("", fields, measure);
        const TextInputForm form(std::move(fields), std::move(layout));
        PixelCanvas canvas(form.Layout().width, form.Layout().height);
        TextInputBox_Draw(form, font, canvas);
        return canvas;
    };
    const PixelCanvas first = draw("neo", "abc");
    const PixelCanvas samePasswordLength = draw("neo", "x\xC3\xA9z");
    const PixelCanvas longerPassword = draw("neo", "abcd");
    const PixelCanvas otherUser = draw("nee", "abc");
    EXPECT_EQ(first.pixels, samePasswordLength.pixels);
    EXPECT_NE(first.pixels, longerPassword.pixels);
    EXPECT_NE(first.pixels, otherUser.pixels);

    // Something is drawn in the password field: dark ink on its white paper.
    const TextInputRect field = TextInputForm_Layout("", {{"", "", false}, {"", "", true}}, measure).fields[1];
    int ink = 0;
    for (int y = field.y + 2; y < field.y + field.height - 2; ++y)
        for (int x = field.x + 2; x < field.x + field.width - 2; ++x) ink += (first.At(x, y) & 0xFF) < 0x80;
    EXPECT_GT(ink, 10);
}

}  // namespace
