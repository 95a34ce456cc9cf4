// The interaction family as a whole: its rows in their order, the file choosers through the file
// dialog, the console lines of the rows this system does not offer, the error report, and the
// splash settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "event_test_support.h"
#include "platform/file_dialogs.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/interaction_registrar.h"
#include "runner/input/input_state.h"
#include "runner/load/load_state.h"
#include "runner_test_support.h"
#include "platform/scripted_desktop.h"
#include "io/file_test_support.h"
#include "io/save_area.h"

namespace {

// Plays the platform's file dialog. Show keeps a copy of the request, then answers with whatever
// path the test last put in answer, so a test can change the outcome between two calls and
// afterwards read the requests in the order they came.
class ScriptedChooser final : public FileDialogService {
public:
    // An empty answer plays a cancelled dialog: the request is already recorded, chosen is left as
    // it was and false comes back, so requests.size() counts cancelled dialogs as well.
    bool Show(const FileDialogRequest& request, std::string& chosen) override
    {
        requests.push_back(request);
        if (answer.empty()) return false;
        chosen = answer;
        return true;
    }
    std::string answer;
    std::vector<FileDialogRequest> requests;
};

// Gives each test a registry that holds just the interaction family, a chooser in place of the
// real dialog and a folder of its own under root. Ids are positions in the registry, which is why
// the tests may compare them with fixed numbers and with Code_Function_Count().
class InteractionBuiltinsTest : public ::testing::Test, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        Make();
        // Rows left by another suite would push the family's ids up, so the registry is emptied
        // before the family registers.
        Code_Function_FreeAll();
        Interaction_RegisterBuiltins();
        FileDialogs.Install(&chooser);
    }
    void TearDown() override
    {
        result.SetUndefined();
        // The service holds a pointer to chooser, which goes away with the fixture, so it is
        // uninstalled here before any later call could reach it.
        FileDialogs.Install(nullptr);
        Code_Function_FreeAll();
        // The splash settings and the input state are shared by the whole process. Without these
        // resets, a caption or a held key would carry over into the next test.
        Splash_Settings() = SplashSettings{};
        IO_ClearAll();
        Remove();
    }

    // Runs a row with neither self nor other. The answer stays in result until the next Call
    // replaces it, so a test reads it before calling again.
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
    // Marks K as held in both records, the one messages write to and the one the frame reads,
    // without any key event. A later IO_IsKeyDown('K') then shows whether the row under test
    // cleared the input.
    static void HoldKey() { IO_MessageInput().keyHeld['K'] = IO_FrameInput().keyHeld['K'] = 1; }
    // A result that is no string becomes a marker text, so an undefined result cannot pass for the
    // empty text that a cancelled chooser answers.
    std::string Text() const { return result.Is(ValueKind::String) ? ScriptValue_GetText(result) : "<not a string>"; }

    ScriptedChooser chooser;
    ScriptValue result{};
};

// The lookup's own return value is ignored: id starts at -1 and still holds -1 when no row has the
// name. The tests use that to show that a row is absent.
int32_t IdOf(const char* name)
{
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    return id;
}

// The names are picked from across the family and need only rising ids, so rows may stand between
// them; the next test is the one that allows no gaps.
TEST_F(InteractionBuiltinsTest, RowsKeepTheFamilysOrderAndNoNameTwice)
{
    const char* inOrder[] = {"splash_set_caption", "show_text",  "show_message", "show_question_async",
                             "show_error",         "load_info",  "highscore_show", "highscore_name",
                             "show_message_ext",   "show_menu_pos", "get_integer", "get_login_async",
                             "get_color",          "get_save_filename_ext", "get_directory_alt",
                             "keyboard_get_numlock", "keyboard_check", "mouse_wheel_down",
                             "keyboard_clear",     "device_mouse_dbclick_enable", "browser_input_capture",
                             "F_GPIO_Set_Function"};
    // Starting at -1 makes a missing first name fail too, as its -1 is not greater than -1. A name
    // missing further on fails by itself and sets previous back to -1, so the names after it are
    // still judged on their own.
    int32_t previous = -1;
    for (const char* name : inOrder) {
        const int32_t id = IdOf(name);
        EXPECT_GT(id, previous) << name;
        previous = id;
    }
    std::set<std::string> names;
    // The insertion reports false when the name is already in the set, so a repeated row fails
    // under its own name.
    for (int32_t id = 0; id < Code_Function_Count(); ++id) EXPECT_TRUE(names.insert(Code_Function_Row(id)->name).second) << Code_Function_Row(id)->name;
    EXPECT_EQ(IdOf("F_GPIO_Set_Function"), Code_Function_Count() - 1);
}

// The input rows stand among the others as the family orders them: numlock and key simulation,
// the key map and checks, direct keys and mouse buttons, the wheel, the joysticks, the clearing
// rows, then the two waits.
TEST_F(InteractionBuiltinsTest, InputRowsKeepTheirPlacesAmongTheFamilysRows)
{
    // Each name must come directly after the one before it. A row added, dropped or moved between
    // the first and the last of these breaks the chain at the pair where it happens.
    const char* inOrder[] = {
        "get_directory_alt", "keyboard_get_numlock", "keyboard_set_numlock", "keyboard_key_press",
        "keyboard_key_release", "keyboard_set_map", "keyboard_get_map", "keyboard_unset_map", "keyboard_check",
        "keyboard_check_pressed", "keyboard_check_released", "keyboard_check_direct", "mouse_check_button",
        "mouse_check_button_pressed", "mouse_check_button_released", "mouse_wheel_up", "mouse_wheel_down",
        "joystick_exists", "joystick_direction", "joystick_name", "joystick_axes", "joystick_buttons",
        "joystick_has_pov", "joystick_check_button", "joystick_xpos", "joystick_ypos", "joystick_zpos",
        "joystick_rpos", "joystick_upos", "joystick_vpos", "joystick_pov", "keyboard_clear", "mouse_clear",
        "io_clear", "io_handle", "device_mouse_dbclick_enable", "keyboard_wait", "mouse_wait",
        "browser_input_capture"};
    for (size_t i = 1; i < std::size(inOrder); ++i)
        EXPECT_EQ(IdOf(inOrder[i]), IdOf(inOrder[i - 1]) + 1) << inOrder[i - 1] << " then " << inOrder[i];
    // The chain fixes only relative places; these ids pin it down. With numlock at 65, the sixteen
    // rows that follow bring joystick_exists to 81, and browser_input_capture ends the chain at
    // 102, five before the last row.
    EXPECT_EQ(IdOf("keyboard_get_numlock"), 65);
    EXPECT_EQ(IdOf("joystick_exists"), 81);
    EXPECT_EQ(IdOf("F_GPIO_Set_Function"), 107);
}

// Whether the joystick rows exist is decided while the family registers, from the major version in
// the loaded header.
TEST_F(InteractionBuiltinsTest, DataOfMajorVersionTwoHasNoJoystickRows)
{
    const uint32_t major = LoadState_Get().header.majorVersion;
    LoadState_Get().header.majorVersion = 2;
    // SetUp has already registered the family with its joystick rows, so they must go first or
    // their names would still be found.
    Code_Function_FreeAll();
    Interaction_RegisterBuiltins();
    // The version matters only during registration. It is put back before the checks so that no
    // other test sees 2.
    LoadState_Get().header.majorVersion = major;
    EXPECT_EQ(IdOf("joystick_exists"), -1);
    EXPECT_EQ(IdOf("joystick_pov"), -1);
    // The rows close up where the 14 joystick rows stood: keyboard_clear moves from 95 to 81,
    // right after the wheel at 80, and the last row from 107 to 93.
    EXPECT_EQ(IdOf("keyboard_clear"), IdOf("mouse_wheel_down") + 1);
    EXPECT_EQ(IdOf("F_GPIO_Set_Function"), 107 - 14);
}

TEST_F(InteractionBuiltinsTest, FileChoosersAnswerThePathPickedOrEmptyText)
{
    VideoDriver display("x11");   // a display as far as the choosers can tell
    chooser.answer = "/home/player/level.ini";
    HoldKey();
    Call("get_open_filename", Texts({"Levels|*.ini|All|*.*", "level.ini"}));
    EXPECT_EQ(Text(), "/home/player/level.ini");
    // K was held when the dialog opened, and the chooser must have cleared it.
    EXPECT_FALSE(IO_IsKeyDown('K'));
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_FALSE(chooser.requests[0].save);
    EXPECT_EQ(chooser.requests[0].fileName, "level.ini");
    // The filter text is a run of label and pattern pairs parted by bars, so four pieces make two
    // choices, the first with the pattern *.ini.
    ASSERT_EQ(chooser.requests[0].choices.size(), 2u);
    EXPECT_EQ(chooser.requests[0].choices[0].pattern, "*.ini");

    Call("get_save_filename_ext", Texts({"Text|*.txt", "out.txt", "/tmp", "Save as"}));
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_TRUE(chooser.requests[1].save);
    EXPECT_EQ(chooser.requests[1].title, "Save as");
    EXPECT_EQ(chooser.requests[1].initialDirectory, "/tmp");

    chooser.answer.clear();   // cancelled
    for (const char* name : {"get_open_filename", "get_save_filename"}) {
        Call(name, Texts({"All|*.*", ""}));
        EXPECT_EQ(Text(), "") << name;
    }
}

// A file the player picked may be used where it is; other paths outside the save area stay refused.
TEST_F(InteractionBuiltinsTest, APickedFileMayBeWrittenOutsideTheSaveArea)
{
    VideoDriver display("x11");
    // Both files lie side by side in the test folder, so only the pick itself can explain why one
    // is allowed and the other refused.
    const std::string picked = (root / "outside.txt").string();
    const std::string other = (root / "other.txt").string();
    chooser.answer.clear();
    Call("get_save_filename", Texts({"All|*.*", ""}));   // cancelled: nothing allowed
    EXPECT_EQ(LoadSave_MapSavePath(picked.c_str()), "");
    chooser.answer = picked;
    Call("get_save_filename", Texts({"Text|*.txt", "outside.txt"}));
    EXPECT_EQ(Text(), picked);
    // The 2 is the length of "hi" in bytes. Reading the file back by its plain path shows that the
    // text went there and was not redirected into the save area.
    EXPECT_TRUE(LoadSave_WriteSaveFile(picked.c_str(), "hi", 2));
    EXPECT_EQ(file_test::ReadFile(picked), "hi");
    EXPECT_EQ(LoadSave_MapSavePath(other.c_str()), "");
    EXPECT_EQ(LoadSave_MapBundlePath(picked.c_str()), "") << "picked for writing, not for reading as a game file";

    // The permission goes by purpose as well as by path: a file picked for opening maps as a game
    // file but is still refused for saving, the reverse of the pick above.
    chooser.answer = other;
    Call("get_open_filename", Texts({"All|*.*", ""}));
    EXPECT_EQ(LoadSave_MapBundlePath(other.c_str()), other);
    EXPECT_EQ(LoadSave_MapSavePath(other.c_str()), "") << "picked for reading only";
}

// The lines are compared whole, with their spelling, spacing and full stops as they stand, so even
// a tidied message fails here.
TEST_F(InteractionBuiltinsTest, RowsThisSystemDoesNotOfferSayItOnTheConsole)
{
    // The expected answer is chosen in order: text when it is not null, then real, then undefined.
    // The get_directory rows therefore carry kUnchanged beside their empty text.
    struct Case {
        const char* name;
        int args;
        const char* line;
        double real;          // NaN: the result stays undefined
        const char* text;     // the text answered, when not null
    };
    // NaN is the one kind of value that differs from itself, which is how the test c.real ==
    // c.real below recognises it. Zero could not be the marker, because load_info really answers
    // 0.
    const double kUnchanged = __builtin_nan("");
    const Case cases[] = {
        {"show_info", 0, "show_info(str) not supported\n", kUnchanged, nullptr},
        {"load_info", 1, "load_info(str) not supported\n", 0, nullptr},
        {"show_message_ext", 4, "show_message_ext(str,but1,but2,but3) not impleneted\n", 1, nullptr},
        {"message_background", 1, "message_background(back) not impleneted\n", kUnchanged, nullptr},
        {"message_alpha", 1, "message_alpha(alpha) not impleneted\n", kUnchanged, nullptr},
        {"message_text_font", 4, "message_text_font(name,size,color,style) not impleneted\n", kUnchanged, nullptr},
        {"message_size", 2, "message_size(w,h)not impleneted\n", kUnchanged, nullptr},
        {"message_caption", 2, "message_caption(show,str) not impleneted\n", kUnchanged, nullptr},
        {"show_menu", 2, "show_menu(str,default) not implemented.\n", 0, nullptr},
        {"show_menu_pos", 4, "show_menu_pos(X,Y,str,default) not implemented.\n", 0, nullptr},
        {"get_color", 1, "get_color(def) is not implemented\n", 0, nullptr},
        {"get_directory", 1, "get_directory(dname) not implemented.\n", kUnchanged, ""},
        {"get_directory_alt", 2, "get_directory_alt(capt,root) not implemented.\n", kUnchanged, ""},
    };
    for (const Case& c : cases) {
        runner_test::ConsoleCapture console;
        Call(c.name, std::vector<ScriptValue>(static_cast<size_t>(c.args), ScriptValue::MakeReal(0)));
        EXPECT_EQ(console.Text(), c.line) << c.name;
        if (c.text != nullptr) EXPECT_EQ(Text(), c.text) << c.name;
        else if (c.real == c.real) EXPECT_EQ(builtin_test::RealResult(result, c.name), c.real) << c.name;
        else EXPECT_TRUE(result.Is(ValueKind::Undefined)) << c.name;
    }
}

TEST_F(InteractionBuiltinsTest, ShowErrorReportsAndAGameGoesOnWhenNotAborting)
{
    runner_test::ConsoleCapture console;
    std::vector<ScriptValue> args = Texts({"Level file missing"});
    args.push_back(ScriptValue::MakeReal(0));
    Call("show_error", std::move(args));
    // The message is searched for rather than compared whole, since the report may put other text
    // around it.
    EXPECT_NE(Error_LastText().find("Level file missing"), std::string::npos) << Error_LastText();
}

TEST_F(InteractionBuiltinsTest, SplashRowsStoreTheirSettingsAndShowingClearsInput)
{
    Call("splash_set_caption", Texts({"Intro"}));
    Call("splash_set_size", builtin_test::Reals({320, 200}));
    Call("splash_set_stop_key", builtin_test::Reals({1}));
    Call("splash_set_scale", builtin_test::Reals({1.5}));
    // A reference to the shared settings, so it shows what the four calls stored. 1.5 has an exact
    // binary form, so comparing the scale for equality is sound.
    const SplashSettings& s = Splash_Settings();
    EXPECT_EQ(s.caption, "Intro");
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 200);
    EXPECT_TRUE(s.stopKey);
    EXPECT_EQ(s.scale, 1.5);

    HoldKey();
    std::vector<ScriptValue> args = Texts({"intro.png"});
    args.push_back(ScriptValue::MakeReal(500));
    Call("splash_show_image", std::move(args));
    EXPECT_FALSE(IO_IsKeyDown('K'));
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
}

// Nothing is shown, yet each argument is read as its row reads it: one of the wrong kind is
// reported by its getter, as any other built-in's is.
TEST_F(InteractionBuiltinsTest, ShowingRowsReadEveryArgumentAsTheirRowReadsIt)
{
    struct Case {
        const char* name;
        int wrongAt;  // the argument given undefined, from 1
        int args;
    };
    const Case cases[] = {
        {"splash_show_video", 2, 2}, {"splash_show_image", 2, 2}, {"splash_show_text", 2, 2},
        {"show_image", 3, 3},        {"show_video", 3, 3},        {"show_text", 4, 4},
    };
    event_test::ErrorsReturn errorsReturn;   // the getters' messages are fatal
    for (const Case& c : cases) {
        ErrorState_Get() = ErrorState{};   // a fatal report silences the ones after it
        std::vector<ScriptValue> args = Texts({"intro.file"});
        // Counts from 2 because the text is argument 1. For show_text the list becomes text, 1, 1,
        // undefined: the getters of arguments 1 to 3 must pass quietly for the report to name
        // argument 4.
        for (int i = 2; i <= c.args; ++i)
            args.push_back(i == c.wrongAt ? ScriptValue::MakeUndefined() : ScriptValue::MakeReal(1));
        Call(c.name, std::move(args));
        const std::string expected = std::string(c.name) + " argument " + std::to_string(c.wrongAt) + " incorrect type";
        EXPECT_NE(Error_LastText().find(expected), std::string::npos) << c.name << ": " << Error_LastText();
    }

    // Given their kinds, the rows keep the settings they store.
    ErrorState_Get() = ErrorState{};
    std::vector<ScriptValue> args = Texts({"story.txt"});
    // After the text, 1 goes to fullScreen and 255 to colour.
    for (const double value : {1.0, 255.0, 500.0}) args.push_back(ScriptValue::MakeReal(value));
    Call("show_text", std::move(args));
    EXPECT_TRUE(Splash_Settings().fullScreen);
    EXPECT_EQ(Splash_Settings().colour, 255);
}

}  // namespace
