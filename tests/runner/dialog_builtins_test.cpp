// The dialog built-ins with a scripted player in place of the desktop's dialogs: modal answers,
// asynchronous dialogs shown one at a time and delivered as other event 63 with their maps, the
// texts they show, and the answers of a run with no display. Then the desktop's own dialogs, typed
// into through SDL events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/value_string.h"
#include "event_test_support.h"
#include "graphics/graphics_pass.h"
#include "graphics/window_ops.h"
#include "io/async_request.h"
#include "platform/modeless_box.h"
#include "platform/sdl_input.h"
#include "platform/text_input_form.h"
#include "runner/builtins/dialog_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/dialogs/dialog_service.h"
#include "runner/input/input_state.h"
#include "runner/objects/async_events.h"
#include "runner/objects/objects_state.h"
#include "runner_test_support.h"
#include "offscreen_video.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

namespace {

// Answers each dialog with the next scripted answer; a dialog left without one stays open (or, when
// modal, is cancelled). What every dialog showed is kept.
class ScriptedPlayer final : public DialogService {
public:
    DialogAnswer ShowModal(const DialogShown& dialog) override
    {
        shown.push_back(dialog);
        return Next();
    }
    void Open(const DialogShown& dialog) override
    {
        shown.push_back(dialog);
        if (!answers.empty()) Dialog_AnswerOpen(Next());
    }
    DialogAnswer Next()
    {
        if (answers.empty()) return DialogAnswer{};
        DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<DialogAnswer> answers;
    std::vector<DialogShown> shown;
};

DialogAnswer Ok(const std::string& text = "", const std::string& password = "") { return DialogAnswer{true, text, password}; }
DialogAnswer Cancel() { return DialogAnswer{}; }

// The event maps by index, kept after the event for the test to read.
struct RecordedMaps final : AsyncMapService {
    using Value = std::variant<double, std::string>;
    std::map<int32_t, std::map<std::string, Value>> maps;
    int32_t next = 0;

    int32_t Create() override
    {
        maps[next];
        return next++;
    }
    void AddReal(int32_t map, const char* key, double value) override { maps.at(map)[key] = value; }
    void AddText(int32_t map, const char* key, const char* value) override { maps.at(map)[key] = std::string(value); }
    void Destroy(int32_t) override {}
};

class DialogBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs.Install(&player);
        AsyncMaps.Install(&maps);
        Code_Function_FreeAll();
        Dialog_RegisterShowRows();
        Dialog_RegisterGetRows();
        Window_SetCaption("Gel Shape", true);
        auto listener = Object("listener");
        On(listener, EventType::Other, AsyncEvent::Dialog, world.Bind([this](CInstance*, CInstance*) {
            delivered.push_back(ObjectsState_Get().asyncLoad);
            openedWhenDelivered.push_back(static_cast<int32_t>(player.shown.size()));
        }));
        ASSERT_TRUE(world.Load({listener}));
        world.Make(0);
    }
    void TearDown() override
    {
        result.SetUndefined();
        AsyncRequest_DeleteAll();
        DialogState_Reset();
        Code_Function_FreeAll();
        GraphicsPass_Begin();
        AsyncMaps.Install(nullptr);
        Dialogs.Install(&DesktopDialogs());
    }

    void Call(const char* name, std::vector<ScriptValue> args)
    {
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        for (ScriptValue& a : args) a.SetUndefined();
    }
    static std::vector<ScriptValue> Texts(std::initializer_list<const char*> texts)
    {
        std::vector<ScriptValue> args;
        for (const char* text : texts) ScriptValue_SetString(args.emplace_back(), text);
        return args;
    }
    int32_t Id(const char* name, std::vector<ScriptValue> args)
    {
        Call(name, std::move(args));
        return static_cast<int32_t>(builtin_test::RealResult(result, name));
    }
    const std::map<std::string, RecordedMaps::Value>& Delivered(size_t i) { return maps.maps.at(delivered.at(i)); }

    ScriptedPlayer player;
    RecordedMaps maps;
    EventWorld world;
    std::vector<int32_t> delivered;
    std::vector<int32_t> openedWhenDelivered;
    ScriptValue result{};
};

using Value = RecordedMaps::Value;

TEST_F(DialogBuiltinsTest, ThreeAsynchronousMessagesOpenOneAfterAnotherAndAnswerInOrder)
{
    player.answers = {Ok(), Ok(), Ok()};
    const int32_t first = Id("show_message_async", Texts({"one"}));
    const int32_t second = Id("show_message_async", Texts({"two"}));
    const int32_t third = Id("show_message_async", Texts({"three"}));
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    ASSERT_EQ(player.shown.size(), 1u);   // the others wait for the first's delivery
    EXPECT_EQ(Dialog_QueuedCount(), 3);

    Run_ProcessAsyncRequests();
    ASSERT_EQ(delivered.size(), 3u);
    // Each next dialog opens when the one before is delivered, before its event runs.
    EXPECT_EQ(openedWhenDelivered, (std::vector<int32_t>{2, 3, 3}));
    const int32_t ids[] = {first, second, third};
    const char* texts[] = {"one", "two", "three"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Delivered(i), (std::map<std::string, Value>{{"id", double(ids[i])}, {"status", 1.0}})) << i;
        EXPECT_EQ(player.shown[i].text, texts[i]);
        EXPECT_EQ(player.shown[i].title, "Gel Shape");
        EXPECT_EQ(player.shown[i].kind, DialogKind::Message);
    }
    EXPECT_EQ(Dialog_QueuedCount(), 0);
}

TEST_F(DialogBuiltinsTest, AnUnansweredDialogKeepsTheLaterOnesWaiting)
{
    const int32_t first = Id("show_question_async", Texts({"sure?"}));
    Id("get_string_async", Texts({"name", "x"}));
    Run_ProcessAsyncRequests();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(player.shown.size(), 1u);
    EXPECT_EQ(Dialog_OpenRequest(), first);

    player.answers = {Ok("typed")};
    Dialog_AnswerOpen(Ok());   // the player says Yes to the question
    Run_ProcessAsyncRequests();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(std::get<std::string>(Delivered(1).at("result")), "typed");
}

TEST_F(DialogBuiltinsTest, EventMapsCarryTheAnswersOfEachKind)
{
    struct Case {
        const char* what;
        const char* builtin;
        std::vector<const char*> args;
        DialogAnswer answer;
        std::map<std::string, Value> expected;   // without "id"
    };
    const Case cases[] = {
        {"question yes", "show_question_async", {"q"}, Ok(), {{"result", "1"}, {"value", 1.0}, {"status", 1.0}}},
        {"question no", "show_question_async", {"q"}, Cancel(), {{"result", ""}, {"value", 0.0}, {"status", 0.0}}},
        {"string ok", "get_string_async", {"p", "d"}, Ok("12abc"), {{"result", "12abc"}, {"value", 12.0}, {"status", 1.0}}},
        {"integer cancel", "get_integer_async", {"p", "d"}, Cancel(), {{"result", ""}, {"value", 0.0}, {"status", 0.0}}},
        {"login", "get_login_async", {"u", "p"}, Ok("ab", "secret"), {{"username", "ab"}, {"password", "secret"}, {"status", 3.0}}},
        {"login without a name", "get_login_async", {"u", "p"}, Ok("", "pw"), {{"username", ""}, {"password", "pw"}, {"status", 0.0}}},
        {"login cancelled", "get_login_async", {"u", "p"}, Cancel(), {{"username", ""}, {"password", ""}, {"status", 0.0}}},
        {"message", "show_message_async", {"m"}, Cancel(), {{"status", 1.0}}},
    };
    for (const Case& c : cases) {
        delivered.clear();
        player.answers = {c.answer};
        std::vector<ScriptValue> args;
        for (const char* text : c.args) ScriptValue_SetString(args.emplace_back(), text);
        const int32_t id = Id(c.builtin, std::move(args));
        Run_ProcessAsyncRequests();
        ASSERT_EQ(delivered.size(), 1u) << c.what;
        std::map<std::string, Value> expected = c.expected;
        expected["id"] = double(id);
        EXPECT_EQ(Delivered(0), expected) << c.what;
    }
}

TEST_F(DialogBuiltinsTest, LoginShowsItsDefaultsUnderItsOwnTitle)
{
    Id("get_login_async", Texts({"neo", "hunter2"}));
    ASSERT_EQ(player.shown.size(), 1u);
    EXPECT_EQ(player.shown[0].kind, DialogKind::Login);
    EXPECT_EQ(player.shown[0].title, "Login");
    EXPECT_EQ(player.shown[0].defaultText, "neo");
    EXPECT_EQ(player.shown[0].password, "hunter2");
}

TEST_F(DialogBuiltinsTest, ModalInputAndQuestions)
{
    player.answers = {Ok("12abc")};
    Call("get_integer", Texts({"How many?", "3"}));
    EXPECT_EQ(builtin_test::RealResult(result, "get_integer"), 12.0);
    EXPECT_EQ(player.shown.back().defaultText, "3");
    EXPECT_EQ(player.shown.back().text, "How many?");

    Call("get_integer", Texts({"How many?", "3"}));   // cancelled
    EXPECT_TRUE(result.Is(ValueKind::Undefined));

    Call("get_string", Texts({"Name?", "Ann"}));   // cancelled
    ASSERT_TRUE(result.Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(result), "");

    player.answers = {Ok("Bea")};
    Call("get_string", Texts({"Name?", "Ann"}));
    EXPECT_STREQ(ScriptValue_GetText(result), "Bea");

    player.answers = {Ok(), Cancel()};
    IO_MessageInput().keyHeld['Z'] = IO_FrameInput().keyHeld['Z'] = 1;
    Call("show_question", Texts({"line one#line two"}));
    EXPECT_EQ(builtin_test::RealResult(result, "show_question"), 1.0);
    EXPECT_FALSE(IO_IsKeyDown('Z'));   // input cleared after a modal dialog
    EXPECT_EQ(player.shown.back().text, "line one\rline two");
    Call("show_question", Texts({"a \\# b"}));
    EXPECT_EQ(builtin_test::RealResult(result, "show_question"), 0.0);
    EXPECT_EQ(player.shown.back().text, "a # b");

    Call("show_message", builtin_test::Reals({2.5}));
    EXPECT_EQ(player.shown.back().text, "2.50");
    EXPECT_EQ(player.shown.back().kind, DialogKind::Message);
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
}

TEST_F(DialogBuiltinsTest, AModalAnswerLeavesAWaitingAsynchronousAnswerAlone)
{
    player.answers = {Ok("async"), Ok("modal")};
    Id("get_string_async", Texts({"p", ""}));
    Call("get_string", Texts({"p", ""}));
    EXPECT_STREQ(ScriptValue_GetText(result), "modal");
    Run_ProcessAsyncRequests();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(std::get<std::string>(Delivered(0).at("result")), "async");
}

TEST_F(DialogBuiltinsTest, TextsLongerThanTheDialogsBufferAreCut)
{
    const std::string longText(9000, 'x');
    player.answers = {Ok(longText)};
    Call("get_string", Texts({"p", longText.c_str()}));
    EXPECT_EQ(player.shown.back().defaultText.size(), kDialogTextMax);
    EXPECT_EQ(std::string(ScriptValue_GetText(result)).size(), kTextInputFieldUnits);

    player.answers = {Ok(longText, longText)};
    Id("get_login_async", Texts({longText.c_str(), longText.c_str()}));
    EXPECT_EQ(player.shown.back().password.size(), kDialogTextMax);
    Run_ProcessAsyncRequests();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(std::get<std::string>(Delivered(0).at("username")).size(), kTextInputFieldUnits);
    EXPECT_EQ(std::get<std::string>(Delivered(0).at("password")).size(), kTextInputFieldUnits);
    EXPECT_EQ(std::get<double>(Delivered(0).at("status")), kTextInputFieldUnits + 1.0);
}

// An edit field reads at most 4097 UTF-16 units (a character beyond the basic plane takes two), and
// the answer keeps whole characters within the shared buffer's bytes.
TEST_F(DialogBuiltinsTest, ATypedAnswerIsReadAsTheEditFieldHoldsIt)
{
    struct Case {
        const char* character;
        size_t typed;
        size_t delivered;   // characters
    };
    const Case cases[] = {
        {"x", 5000, kTextInputFieldUnits},
        {"\xC3\xA9", 5000, kDialogTextMax / 2},                  // 4,097 fit the field, 4,096 the buffer
        {"\xE2\x82\xAC", 5000, kDialogTextMax / 3},              // the buffer's 8,193 bytes hold 2,731
        {"\xF0\x9F\x98\x80", 3000, kTextInputFieldUnits / 2},   // two units each
    };
    for (const Case& c : cases) {
        std::string typed;
        for (size_t i = 0; i < c.typed; ++i) typed += c.character;
        player.answers = {Ok(typed)};
        Call("get_string", Texts({"p", ""}));
        const std::string answer = ScriptValue_GetText(result);
        EXPECT_EQ(answer.size(), c.delivered * std::strlen(c.character)) << c.character;
        EXPECT_EQ(answer, typed.substr(0, answer.size())) << c.character;
    }
}

// With no display nobody answers: messages and questions are printed and answered at once, as if
// closed; a login prints nothing, so its password appears nowhere.
TEST_F(DialogBuiltinsTest, WithoutADisplayDialogsAreAnsweredAsClosedAndPasswordsNeverPrinted)
{
    Dialogs.Install(nullptr);
    runner_test::ConsoleCapture console;
    ::testing::internal::CaptureStderr();
    Id("get_login_async", Texts({"neo", "hunter2"}));
    Id("show_message_async", Texts({"Saved."}));
    Call("show_question", Texts({"Quit?"}));
    const double answer = builtin_test::RealResult(result, "show_question");
    Run_ProcessAsyncRequests();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 0.0);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(std::get<double>(Delivered(0).at("status")), 0.0);   // the login, cancelled
    EXPECT_EQ(std::get<double>(Delivered(1).at("status")), 1.0);   // the message
    EXPECT_NE(printed.find("Saved."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Quit?"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("hunter2"), std::string::npos);
    EXPECT_EQ(console.Text().find("hunter2"), std::string::npos);
    EXPECT_NE(console.Text().find("Finished dialog - IDCANCEL\n"), std::string::npos);
}

// The desktop's own dialogs: the text-input box opens in a window of SDL's offscreen video driver
// (made before the dialog, so the box uses it), while SDL_VIDEODRIVER names a driver that tells the
// dialogs a display is there. The player's typing is SDL events queued before the built-in runs.
class DesktopDialogBuiltinsTest : public DialogBuiltinsTest {
protected:
    void SetUp() override
    {
        DialogBuiltinsTest::SetUp();
        Dialogs.Install(&DesktopDialogs());
        g_RunnerOptions.headless = false;   // the world puts the options back
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = old;
        test_support::UseOffscreenVideoDriver();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (savedDriver_.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
        DialogBuiltinsTest::TearDown();
    }

    // Typing meant for the window `window` (0: whichever window has the keyboard, as a modal box does).
    static SDL_Event Typed(const char* utf8) { return Typed(0, utf8); }
    static SDL_Event Typed(Uint32 window, const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window;
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        return event;
    }
    static SDL_Event Key(SDL_Keycode key) { return Key(0, key); }
    static SDL_Event Key(Uint32 window, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window;
        event.key.keysym.sym = key;
        return event;
    }
    // The part of a frame that serves the dialogs: the event pump, then the asynchronous stage.
    static void Frame()
    {
        EXPECT_FALSE(Platform_PumpInputEvents());
        Run_ProcessAsyncRequests();
    }
    static void Push(std::vector<SDL_Event> events)
    {
        for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Key and text events still on SDL's queue.
    static int TypingQueued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT); }

    std::string savedDriver_;
};

TEST_F(DesktopDialogBuiltinsTest, TheModalBuiltinsAnswerWhatWasTyped)
{
    struct Case {
        const char* what;
        const char* builtin;
        std::vector<SDL_Event> typing;
        std::variant<std::string, double, std::monostate> result;   // monostate: left undefined
    };
    const Case cases[] = {
        {"get_string, typed after the default", "get_string",
         {Key(SDLK_BACKSPACE), Typed("x\xC3\xA9"), Key(SDLK_RETURN)}, std::string("Anx\xC3\xA9")},
        {"get_string, Backspace over a two-byte character", "get_string",
         {Typed("\xC3\xA9"), Key(SDLK_BACKSPACE), Key(SDLK_RETURN)}, std::string("Ann")},
        {"get_string, Escape", "get_string", {Typed("zzz"), Key(SDLK_ESCAPE)}, std::string("")},
        {"get_integer", "get_integer",
         {Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE), Typed("12abc"), Key(SDLK_RETURN)}, 12.0},
        {"get_integer, Escape", "get_integer", {Typed("5"), Key(SDLK_ESCAPE)}, std::monostate{}},
    };
    for (const Case& c : cases) {
        Push(c.typing);
        Call(c.builtin, Texts({"Name?", "Ann"}));
        if (const auto* text = std::get_if<std::string>(&c.result)) {
            ASSERT_TRUE(result.Is(ValueKind::String)) << c.what;
            EXPECT_EQ(ScriptValue_GetText(result), *text) << c.what;
        } else if (const auto* number = std::get_if<double>(&c.result)) {
            EXPECT_EQ(builtin_test::RealResult(result, c.builtin), *number) << c.what;
        } else {
            EXPECT_TRUE(result.Is(ValueKind::Undefined)) << c.what;
        }
        EXPECT_EQ(TypingQueued(), 0) << c.what;   // the box took all the typing
        result.SetUndefined();
    }
}

// The asynchronous dialogs are modeless: the built-in answers its id at once, the frames go on
// while the box waits, and the answer typed into the box's window arrives as event 63 in the
// frame after; the next queued dialog then opens.
TEST_F(DesktopDialogBuiltinsTest, AsynchronousDialogsWaitWhileTheFramesGoOnAndAnswerInALaterFrame)
{
    const int32_t query = Id("get_string_async", Texts({"Name?", ""}));
    const int32_t login = Id("get_login_async", Texts({"nex", "old"}));
    const Uint32 queryBox = Platform_ModelessBoxWindow();
    ASSERT_NE(queryBox, 0u);
    constexpr int kFramesWaited = 3;
    for (int frame = 0; frame < kFramesWaited; ++frame) Frame();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(Dialog_OpenRequest(), query);

    Push({Typed(queryBox, "Bea"), Key(queryBox, SDLK_RETURN)});
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(Delivered(0), (std::map<std::string, Value>{
                                {"id", double(query)}, {"result", std::string("Bea")}, {"value", 0.0}, {"status", 1.0}}));
    const Uint32 loginBox = Platform_ModelessBoxWindow();
    ASSERT_NE(loginBox, 0u);
    EXPECT_EQ(Dialog_OpenRequest(), login);

    Frame();
    EXPECT_EQ(delivered.size(), 1u);
    Push({Key(loginBox, SDLK_BACKSPACE), Typed(loginBox, "o"), Key(loginBox, SDLK_TAB), Typed(loginBox, "pw\xE2\x82\xAC"),
          Key(loginBox, SDLK_RETURN)});
    ::testing::internal::CaptureStderr();
    Frame();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(delivered.size(), 2u);
    // The default password is replaced: Tab into its field, then the typing follows the old text.
    EXPECT_EQ(Delivered(1), (std::map<std::string, Value>{{"id", double(login)},
                                                          {"username", std::string("neo")},
                                                          {"password", std::string("oldpw\xE2\x82\xAC")},
                                                          {"status", 4.0}}));
    EXPECT_EQ(printed.find("pw"), std::string::npos) << printed;
    EXPECT_EQ(Platform_ModelessBoxWindow(), 0u);
}

// A dialog whose request goes unanswered (the game ends) takes its box with it.
TEST_F(DesktopDialogBuiltinsTest, AnUnansweredDialogsBoxGoesWithItsRequest)
{
    Id("show_question_async", Texts({"Quit?"}));
    ASSERT_NE(Platform_ModelessBoxWindow(), 0u);
    AsyncRequest_DeleteAll();
    EXPECT_EQ(Platform_ModelessBoxWindow(), 0u);
    EXPECT_EQ(Dialog_OpenRequest(), -1);
}

// With no display, or in a headless run, the desktop's dialogs open no box: answered at once as if
// closed, the typing left for the game.
TEST_F(DesktopDialogBuiltinsTest, WithoutADisplayOrHeadlessNoBoxOpens)
{
    for (const bool headless : {false, true}) {
        g_RunnerOptions.headless = headless;
        setenv("SDL_VIDEODRIVER", headless ? "x11" : "offscreen", 1);
        Push({Typed("Bea"), Key(SDLK_RETURN)});
        ::testing::internal::CaptureStderr();
        Call("get_string", Texts({"Name?", "Ann"}));
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result.Is(ValueKind::String)) << headless;
        EXPECT_STREQ(ScriptValue_GetText(result), "") << headless;
        EXPECT_EQ(TypingQueued(), 2) << headless;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

}  // namespace
