// The modeless box in a window of SDL's offscreen video driver: opening it returns at once, the
// event pump hands it the events of its window while the caller goes on, and the answer comes
// when the player closes it; events of no window stay with the game, and a box taken away
// answers nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/modeless_box.h"
#include "platform/sdl_input.h"
#include "offscreen_video.h"

namespace {

SDL_Event Typed(Uint32 window, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    // strncpy adds no terminator when it fills its count, so it gets one byte less than the buffer
    // and the zeroed event supplies the final null; longer text is cut.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Key(Uint32 window, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.keysym.sym = key;
    return event;
}

struct Answer {
    bool ok = false;
    std::vector<std::string> texts;
};

class ModelessBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::UseOffscreenVideoDriver();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The event queue belongs to the whole process, so events left by an earlier test would
        // otherwise reach this one's pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_FALSE(DialogFont_SystemFile().empty()) << "fonts-dejavu-core is not installed";
    }
    void TearDown() override
    {
        // The box holds a callback that captures this fixture, so it has to go before the fixture
        // does, and before the video subsystem that owns its window is shut down.
        Platform_CloseModelessBox();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Returns as soon as the box is up. The callback runs later, when a pumped event completes the
    // box, and copies the field texts into the answer member for the test to read.
    bool Open(const TextInputBoxRequest& request)
    {
        std::string why;
        const bool opened = Platform_OpenModelessBox(
            request,
            [this](bool ok, const std::vector<TextInputField>& fields) {
                Answer given{ok, {}};
                for (const TextInputField& field : fields) given.texts.push_back(field.text);
                answer = given;
            },
            why);
        EXPECT_TRUE(opened) << why;
        return opened;
    }
    // The frames' pump, a few times over.
    static void Pump(int frames)
    {
        for (int i = 0; i < frames; ++i) EXPECT_FALSE(Platform_PumpInputEvents());
    }
    static void Push(std::vector<SDL_Event> events)
    {
        // SDL_PushEvent answers 1 for a queued event and 0 for a filtered one, so anything but 1
        // means the box would never see it. A failed assertion leaves only this helper, not the
        // calling test.
        for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Stays empty until the callback runs, which keeps "no answer yet" apart from an answer whose
    // ok is false.
    std::optional<Answer> answer;
};

TEST_F(ModelessBoxTest, TheBoxWaitsWhileThePumpRunsAndAnswersWhatIsTypedIntoIt)
{
    TextInputBoxRequest request;
    request.title = "Gel Shape";
    request.prompt = "Your name?";
    request.fields = {{"", "gel", false}};
    ASSERT_TRUE(Open(request));
    const Uint32 window = Platform_ModelessBoxWindow();
    ASSERT_NE(window, 0u);

    Pump(3);
    EXPECT_FALSE(answer.has_value());
    // Both events are queued before a single pump, which handles them in order: the "!" is
    // appended to the starting text "gel", then Return completes the box with "gel!".
    Push({Typed(window, "!"), Key(window, SDLK_RETURN)});
    Pump(1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->texts, std::vector<std::string>{"gel!"});
    EXPECT_EQ(Platform_ModelessBoxWindow(), 0u);
}

// A click on the box's second button ("No"), pressed and let go.
std::vector<SDL_Event> ClickSecondButton(Uint32 window, const TextInputBoxRequest& request)
{
    // The layout is worked out again from the same request and font size, so the click follows the
    // button wherever the layout puts it. The middle is used: x 100 and width 80 give 140.
    DialogFont font;
    std::string why;
    EXPECT_TRUE(font.Open(request.fontFile, kTextInputBoxFontPixels, why)) << why;
    const TextInputRect button = TextInputBox_Layout(request, font).cancel;
    std::vector<SDL_Event> clicks(2);
    for (size_t i = 0; i < clicks.size(); ++i) {
        clicks[i].type = i == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        clicks[i].button.windowID = window;
        clicks[i].button.button = SDL_BUTTON_LEFT;
        clicks[i].button.x = button.x + button.width / 2;
        clicks[i].button.y = button.y + button.height / 2;
    }
    return clicks;
}

TEST_F(ModelessBoxTest, OnlyTheButtonsOfAMessageOrQuestionAnswerIt)
{
    struct Case {
        const char* what;
        TextChoiceKind kind;
        bool clickNo;   // else Return, the first button
        bool ok;
    };
    const Case cases[] = {
        {"a message, OK by Return", TextChoiceKind::Message, false, true},
        {"a question, Yes by Return", TextChoiceKind::Question, false, true},
        {"a question, No clicked", TextChoiceKind::Question, true, false},
    };
    for (const Case& c : cases) {
        // Without the reset, the previous case's answer would fail the check that nothing has been
        // answered yet.
        answer.reset();
        TextInputBoxRequest request;
        request.title = "Gel Shape";
        request.prompt = "Quit?";
        request.choice = c.kind;
        ASSERT_TRUE(Open(request)) << c.what;
        const Uint32 window = Platform_ModelessBoxWindow();
        SDL_Event closed{};
        closed.type = SDL_WINDOWEVENT;
        closed.window.windowID = window;
        closed.window.event = SDL_WINDOWEVENT_CLOSE;
        // Escape, the window's close event and typed text are all pumped first, and none of them
        // may answer a box that offers a choice.
        Push({Key(window, SDLK_ESCAPE), closed, Typed(window, "x")});
        Pump(2);
        EXPECT_FALSE(answer.has_value()) << c.what;
        Push(c.clickNo ? ClickSecondButton(window, request) : std::vector<SDL_Event>{Key(window, SDLK_RETURN)});
        Pump(1);
        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_EQ(answer->ok, c.ok) << c.what;
        EXPECT_TRUE(answer->texts.empty()) << c.what;
    }
}

TEST_F(ModelessBoxTest, EventsOfNoWindowStayWithTheGameAndABoxTakenAwayAnswersNothing)
{
    TextInputBoxRequest request;
    request.title = "Login";
    request.fields = {{"Username", "", false}, {"Password", "", true}};
    ASSERT_TRUE(Open(request));
    const Uint32 window = Platform_ModelessBoxWindow();
    std::string why;
    // A second box is refused with a reason while the first is open, and the first stays usable,
    // as the typed text below shows.
    EXPECT_FALSE(Platform_OpenModelessBox(request, [](bool, const std::vector<TextInputField>&) {}, why));
    EXPECT_FALSE(why.empty());

    // A key of the game's window: the pump gives it to the input layer, not to the box.
    SDL_Event gameKey = Key(window + 1, SDLK_RETURN);
    // False means the event was not taken. The window number is one above the box's, so even
    // Return, which would complete the box, has to pass it by.
    EXPECT_FALSE(ModelessBox_HandleEvent(gameKey));
    EXPECT_TRUE(ModelessBox_HandleEvent(Typed(window, "ann")));
    EXPECT_FALSE(answer.has_value());

    // Closing from the caller's side does not run the callback, and the old window number stops
    // matching, so a late Return is not taken either.
    Platform_CloseModelessBox();
    EXPECT_EQ(Platform_ModelessBoxWindow(), 0u);
    EXPECT_FALSE(ModelessBox_HandleEvent(Key(window, SDLK_RETURN)));
    EXPECT_FALSE(answer.has_value());
}

}  // namespace
