// The service built-ins as scripts reach them: the rows of the table, hashing and encoding,
// achievements and cloud saves, virtual keys, the GUI size and application surface, the system
// queries and the fixed answers of other platforms' services.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/constants.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "graphics/device_setup.h"
#include "graphics/gui_pass.h"
#include "io/async_request.h"
#include "io/save_area.h"
#include "platform/file_system.h"
#include "runner/app/builtin_registrars.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"
#include "runner_test_support.h"
#include "script/builtin_call.h"
#include "services/service_host.h"
#include "services/system_queries.h"

namespace {

namespace fs = std::filesystem;

// A value released when the holder goes.
struct Value {
    // Starts undefined, so a built-in that writes no result is told apart from one that answers 0
    // or an empty string.
    ScriptValue v = ScriptValue::MakeUndefined();
    Value() = default;
    explicit Value(double real) : v(ScriptValue::MakeReal(real)) {}
    explicit Value(const char* text)
    {
        ScriptValue_InitString(v, text);
        v.flags = 0;
    }
    ~Value() { v.Release(); }
    // A copy would release the same value twice. Without copy or move, a Value stays where it was
    // made, and the pointers handed to built-ins stay valid.
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    std::string Text() const
    {
        const char* text = ScriptValue_GetText(v);
        // A value without text reads as an empty string, because std::string must not be built
        // from null.
        return text != nullptr ? text : "";
    }
};

// Gives each test an empty game folder and save folder and calls built-ins through the function
// table: a name is turned into an id, the id is called, and RealOf and TextOf check the kind of
// the result before reading it. The state scope and the console capture are members, so they are
// in place before SetUp and outlast TearDown.
class ServiceBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names resolve to ids only once the table is filled, so this comes before any IdOf or
        // Call.
        InitKSLFunctions();
        // Several tests expect the last error to be empty after a successful call, so text left by
        // an earlier test must go.
        Error_SetLastText("");
        root = fs::path(::testing::TempDir()) / ("service_builtins_" + std::to_string(::getpid()));
        // A run that was cut short under the same process id may have left its folders behind.
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directories(root / "save");
        SaveArea_SetGame((root / "game").string(), "services");
        SaveArea_SetSaveRoot((root / "save").string());
    }
    void TearDown() override { fs::remove_all(root); }

    static int32_t IdOf(const char* name)
    {
        // Starting from kFunctionIdNone gives an unknown name a value that Call can refuse.
        int32_t id = kFunctionIdNone;
        Code_Function_IdFromName(name, id);
        return id;
    }

    // Runs the built-in as compiled code does; the arguments stay owned by the caller.
    static void Call(Value& result, const char* name, std::initializer_list<const Value*> arguments = {})
    {
        const int32_t id = IdOf(name);
        // This leaves only Call. The result then stays undefined, so RealOf and TextOf fail on its
        // kind as well.
        ASSERT_NE(id, kFunctionIdNone) << name;
        std::vector<ScriptValue*> pointers;
        // The handlers take pointers to values that are not const. These point into the caller's
        // Values, which must therefore live until the call returns.
        for (const Value* argument : arguments) pointers.push_back(const_cast<ScriptValue*>(&argument->v));
        Builtin_CallById(nullptr, nullptr, &result.v, static_cast<int32_t>(pointers.size()), id, pointers.data());
    }

    static double RealOf(const char* name, std::initializer_list<const Value*> arguments = {})
    {
        Value result;
        Call(result, name, arguments);
        // An ASSERT cannot be used in a function that returns a value, so a wrong kind is reported
        // and the number is read all the same.
        EXPECT_TRUE(result.v.Is(ValueKind::Real)) << name;
        return result.v.real;
    }

    static std::string TextOf(const char* name, std::initializer_list<const Value*> arguments = {})
    {
        Value result;
        Call(result, name, arguments);
        EXPECT_TRUE(result.v.Is(ValueKind::String)) << name;
        // The text is copied out before the local result releases it.
        return result.Text();
    }

    static void WriteFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    fs::path root;
};

TEST_F(ServiceBuiltinsTest, TheServiceRowsComeInTheirOrderWithAliasesOnOneHandler)
{
    // Ids follow the order of the rows, so the distance from the first service row gives a row's
    // place: 191 is the last of the 192 own rows, 192 the first back-end name, and 192 + 150 = 342
    // the last of those 151.
    const int32_t first = IdOf("Qumo_AddVirtualKey");
    ASSERT_NE(first, kFunctionIdNone);
    // 192 rows of the service's own, then the 151 console back-end names.
    EXPECT_EQ(IdOf("extension_stubfunc_string") - first, 191);
    EXPECT_EQ(IdOf("ps4_share_screenshot_enable") - first, 192);
    EXPECT_EQ(IdOf("video_set_volume") - first, 342);
    // The service rows must also lie before this row, so moving their registration behind it would
    // fail here.
    EXPECT_LT(IdOf("video_set_volume"), IdOf("@@NewKSLArray@@"));

    // Two names on one handler must behave alike. The handlers are compared directly, since
    // calling them could give equal answers from different functions.
    const std::pair<const char*, const char*> sameHandler[] = {
        {"Qumo_PostScore", "achievement_post_score"},
        {"Qumo_AddVirtualKey", "virtual_key_add"},
        {"Qumo_OSPauseEvent", "os_is_paused"},
        {"Qumo_MouseXRaw", "device_mouse_raw_x"},
        {"winphone_tile_background_color", "winphone_tile_background_colour"},
        {"psn_unlock_trophy", "xboxone_get_user_count"},
    };
    for (const auto& [alias, name] : sameHandler) {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler aliasHandler = nullptr, handler = nullptr;
        int32_t count = 0;
        Code_Function_GetInfo(IdOf(alias), row, aliasHandler, count);
        Code_Function_GetInfo(IdOf(name), row, handler, count);
        EXPECT_EQ(aliasHandler, handler) << alias;
    }

    // A count of -1 marks a row without a fixed number of arguments; analytics_event_ext, for one,
    // is called with three and with four in a later test.
    const std::pair<const char*, int32_t> counts[] = {
        {"analytics_event_ext", -1}, {"winphone_tile_cycle_images", -1}, {"qmg_player_run", 4},
        {"display_set_gui_maximise", 2}, {"facebook_post_message", 7}, {"xboxone_fire_event", -1},
        {"psn_unlock_trophy", 2}, {"video_open", 1},
    };
    for (const auto& [name, expected] : counts) {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        // -99 is expected by no row, so a lookup that writes nothing fails even where -1 is
        // expected.
        int32_t count = -99;
        Code_Function_GetInfo(IdOf(name), row, handler, count);
        EXPECT_EQ(count, expected) << name;
    }
}

TEST_F(ServiceBuiltinsTest, DigestsAndBase64MatchTheReferenceVectors)
{
    struct Case {
        const char* builtin;
        const char* input;
        const char* expected;
    };
    // The rows cover the edges of each format. An empty text has the same MD5 in both forms, as it
    // has no units to encode, while "\xC3\xA9" is the single unit E9 00 in the unicode form.
    // Base64 pads one byte with "==" and two with "=". "YQBi" decodes to 61 00 62, hence the cut
    // after "a".
    const Case cases[] = {
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1_string_utf8", "The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        // The unicode forms digest UTF-16 little-endian units: "abc" is 61 00 62 00 63 00.
        {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"sha1_string_unicode", "abc", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},
        {"md5_string_unicode", "\xC3\xA9", "ed71e8ffd3d8c47c1a2e22c53cd384aa"},
        {"sha1_string_unicode", "\xC3\xA9", "29cb44b6fba6968e58a7088a126fedc445f76645"},
        {"md5_string_unicode", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"base64_encode", "a", "YQ=="},
        {"base64_encode", "ab", "YWI="},
        {"base64_encode", "abc", "YWJj"},
        {"base64_encode", "", ""},
        {"base64_decode", "YWJj", "abc"},
        {"base64_decode", "YQ==", "a"},
        // A zero byte in the middle ends the decoded string.
        {"base64_decode", "YQBi", "a"},
        // Decoding stops at the first character outside the alphabet.
        {"base64_decode", "YWJj*YWJj", "abc"},
    };
    for (const Case& c : cases) {
        Value input(c.input);
        EXPECT_EQ(TextOf(c.builtin, {&input}), c.expected) << c.builtin << " \"" << c.input << "\"";
    }
}

TEST_F(ServiceBuiltinsTest, FileDigestsReadTheSaveAreaFirstAndAnswerEmptyForAMissingFile)
{
    // The two files of this name differ in content, so the digest itself tells which folder was
    // read: the save area wins.
    WriteFile(root / "game" / "both.txt", "abc");
    WriteFile(root / "save" / "both.txt", "The quick brown fox jumps over the lazy dog");
    WriteFile(root / "game" / "game_only.txt", "abc");
    // Larger than one 2048-byte piece of the save-area reader.
    WriteFile(root / "save" / "long.txt", std::string(5000, 'a'));
    struct Case {
        const char* builtin;
        const char* file;
        const char* expected;
    };
    // long.txt is read as 2048 + 2048 + 904 bytes, so its digest is right only if the pieces are
    // joined in order and the short last one is not padded.
    const Case cases[] = {
        {"md5_file", "both.txt", "9e107d9d372bb6826bd81d3542a419d6"},
        {"sha1_file", "both.txt", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"md5_file", "game_only.txt", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1_file", "game_only.txt", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"md5_file", "long.txt", "7aaa7dec709fa4fa82f3746abfd80bdb"},
        {"md5_file", "missing.txt", ""},
        {"sha1_file", "missing.txt", ""},
    };
    for (const Case& c : cases) {
        Value name(c.file);
        EXPECT_EQ(TextOf(c.builtin, {&name}), c.expected) << c.builtin << " " << c.file;
    }
    // A missing file is an ordinary answer here and leaves no error behind.
    EXPECT_EQ(Error_LastText(), "");
}

TEST_F(ServiceBuiltinsTest, PostingBuiltinsCheckTheirArgumentsAndAchievementsAreUnavailable)
{
    EXPECT_EQ(RealOf("achievement_available"), 0.0);
    EXPECT_EQ(RealOf("Qumo_AchievementsAvailable"), 0.0);
    Value name("top"), number(100.0), extra(1.0);
    struct Case {
        const char* builtin;
        // The array behind each list lives as long as `cases`, because the rows are initialised in
        // place. Copying such a list out of its row would not extend that life.
        std::initializer_list<const Value*> arguments;
        const char* error;
    };
    const Case cases[] = {
        {"achievement_post", {&name, &number}, ""},
        {"achievement_post", {&number, &number}, "Illegal argument type"},
        {"achievement_post", {&name, &number, &extra}, "Illegal argument count"},
        {"achievement_post_score", {&name, &name}, "Illegal argument type"},
        {"achievement_increment", {&name}, "Illegal argument count"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, or the message of the row before could satisfy this one.
        Error_SetLastText("");
        Value result;
        Call(result, c.builtin, c.arguments);
        // A result that is not a number becomes -1 and so fails. Refused calls answer 0 just as
        // accepted ones do, which leaves the error text to tell them apart.
        EXPECT_EQ(result.v.Is(ValueKind::Real) ? result.v.real : -1.0, 0.0) << c.builtin;
        EXPECT_NE(Error_LastText().find(c.error), std::string::npos) << c.builtin << ": " << Error_LastText();
        // Searching for an empty string succeeds in any text, so the row without an error needs
        // this stricter check.
        if (*c.error == '\0') {
            EXPECT_EQ(Error_LastText(), "") << c.builtin;
        }
    }
}

TEST_F(ServiceBuiltinsTest, CloudBuiltinsAnswerTheNextRequestIdWithoutTakingIt)
{
    // Reading the next id does not use it up, so the same number is expected from each accepted
    // call below and again from the counter itself.
    const int32_t next = AsyncRequest_NextId();
    Value data("data"), description("description");
    EXPECT_EQ(RealOf("cloud_string_save", {&data, &description}), next);
    EXPECT_EQ(RealOf("cloud_synchronise"), next);
    EXPECT_EQ(AsyncRequest_NextId(), next);
    WriteFile(root / "save" / "cloud.txt", "x");
    Value file("cloud.txt"), missing("nowhere.txt");
    EXPECT_EQ(RealOf("cloud_file_save", {&file, &description}), next);
    console.Clear();
    // A file that is not there answers 0 instead of an id, and the console names it as the script
    // wrote it.
    EXPECT_EQ(RealOf("cloud_file_save", {&missing, &description}), 0.0);
    EXPECT_TRUE(console.Contains("ERROR!!! :: Failed to open file: nowhere.txt\n")) << console.Text();
    // A file that is there but does not read (too large to read whole; sparse, it takes no disk)
    // is named by its full path.
    const fs::path huge = root / "save" / "huge.txt";
    WriteFile(huge, "x");
    // Twice the limit makes the whole-file read refuse it, although the file exists and can be
    // opened.
    fs::resize_file(huge, 2 * kFileReadLimit);
    Value hugeName("huge.txt");
    console.Clear();
    EXPECT_EQ(RealOf("cloud_file_save", {&hugeName, &description}), 0.0);
    // The expected path comes from the same mapping the save area uses, so the check does not
    // depend on where the scratch folder lies.
    EXPECT_TRUE(console.Contains("ERROR!!! :: Failed to open file: " + LoadSave_MapSavePath("huge.txt") + "\n"))
        << console.Text();
    fs::remove(huge);
    Value number(3.0);
    // Wrong argument types also answer 0, but they are reported through the last error and not on
    // the console.
    EXPECT_EQ(RealOf("cloud_string_save", {&number, &number}), 0.0);
    EXPECT_EQ(Error_LastText().find("Illegal argument type") != std::string::npos, true) << Error_LastText();
}

TEST_F(ServiceBuiltinsTest, VirtualKeysTakeTheFirstFreeSlotAndRefuseHandlesOutsideTheTable)
{
    Value x(10.0), y(20.0), w(30.0), h(40.0), key(65.0);
    // Handles count from 1: handle 1 is the entry at index 0.
    EXPECT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 1.0);
    Value one(1.0);
    Value ignored;
    Call(ignored, "virtual_key_delete", {&one});
    // The deleted key gave its slot back, so the next key gets handle 1 again and not 2.
    EXPECT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 1.0);
    // Fills slots 2 to 128, the rest of the table.
    for (int i = 2; i <= 128; ++i) EXPECT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), i);
    Value full;
    Call(full, "virtual_key_add", {&x, &y, &w, &h, &key});
    // With all 128 slots taken no handle is returned, not even a negative one: the result stays
    // undefined.
    EXPECT_TRUE(full.v.Is(ValueKind::Undefined));

    struct Case {
        double handle;
        bool illegal;
    };
    // 1 and 128 are the ends of the legal range, 0 and 129 the first values outside it. The two
    // legal rows really show their keys, which the last check of this test relies on.
    const Case cases[] = {{0.0, true}, {129.0, true}, {-1.0, true}, {1.0, false}, {128.0, false}};
    for (const Case& c : cases) {
        Error_SetLastText("");
        Value handle(c.handle), result;
        Call(result, "virtual_key_show", {&handle});
        EXPECT_EQ(Error_LastText().find("Illegal virtual key handle") != std::string::npos, c.illegal) << c.handle;
    }
    // Show and hide change the key's visibility, and only that key's.
    const VirtualButton* buttons = IO_VirtualButtons();
    ASSERT_NE(buttons, nullptr);
    // A handle is one more than its index, so handle 5 reads entry 4.
    auto visible = [&](int32_t handle) { return (buttons[handle - 1].flags & VirtualButtonFlag::Visible) != 0; };
    Value five(5.0), six(6.0), result;
    Call(result, "virtual_key_hide", {&five});
    Call(result, "virtual_key_hide", {&six});
    EXPECT_FALSE(visible(5));
    EXPECT_FALSE(visible(6));
    // Key 6 was hidden along with key 5 and must stay hidden, which shows that the call changes
    // one slot.
    Call(result, "virtual_key_show", {&five});
    EXPECT_TRUE(visible(5));
    EXPECT_FALSE(visible(6));
    Call(result, "virtual_key_hide", {&five});
    EXPECT_FALSE(visible(5));
    EXPECT_TRUE(visible(1)) << "shown above";
}

// A key whose right or bottom edge lies past the 32-bit range has its edge wrapped round, as the
// options file's keys have: it covers no point.
TEST_F(ServiceBuiltinsTest, AKeyReachingPastTheIntegerRangeWrapsItsEdges)
{
    // 2147483600 + 100 = 2147483700 lies past 2147483647, the largest 32-bit value, and wraps to
    // -2147483596. The right edge then lies left of x, and the bottom above y.
    Value x(2147483600.0), y(2147483600.0), w(100.0), h(100.0), key(65.0);
    ASSERT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 1.0);
    const VirtualButton* buttons = IO_VirtualButtons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_LT(buttons[0].right, buttons[0].x);
    EXPECT_LT(buttons[0].bottom, buttons[0].y);
}

// A slot is free only while nothing is set in it: a slot shown after its key went stays taken
// until it is hidden again.
TEST_F(ServiceBuiltinsTest, AShownSlotWithoutAKeyIsNotTakenByANewKey)
{
    Value x(10.0), y(20.0), w(30.0), h(40.0), key(65.0);
    Value one(1.0), ignored;
    ASSERT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 1.0);
    Call(ignored, "virtual_key_delete", {&one});
    // Showing a slot sets its flag even when no key is in it, and that one flag is enough for the
    // search to pass the slot over.
    Call(ignored, "virtual_key_show", {&one});
    // Slot 1 has a flag set, so the key goes to slot 2. Hiding slot 1 clears the flag, and the
    // next key takes it.
    EXPECT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 2.0);
    Call(ignored, "virtual_key_hide", {&one});
    EXPECT_EQ(RealOf("virtual_key_add", {&x, &y, &w, &h, &key}), 1.0);
    const VirtualButton* buttons = IO_VirtualButtons();
    ASSERT_NE(buttons, nullptr);
    // Compared as a whole, not by one bit, so a visible flag left over from the earlier show would
    // fail.
    EXPECT_EQ(buttons[0].flags, VirtualButtonFlag::InUse) << "the new key is hidden";
}

TEST_F(ServiceBuiltinsTest, GuiSizeFallsBackToTheBackBufferAndMaximiseForgetsTheSize)
{
    // The size is written straight into the device state, so the fallback can be tested without a
    // device.
    DeviceSetup_State().backBufferWidth = 1024;
    DeviceSetup_State().backBufferHeight = 768;
    Value w(480.0), h(270.0), none(-1.0);
    Value ignored;
    Call(ignored, "display_set_gui_size", {&w, &h});
    EXPECT_EQ(RealOf("display_get_gui_width"), 480.0);
    EXPECT_EQ(RealOf("display_get_gui_height"), 270.0);
    // -1 for both sizes forgets the set size, and the queries answer with the back buffer again.
    Call(ignored, "display_set_gui_size", {&none, &none});
    EXPECT_EQ(RealOf("display_get_gui_width"), 1024.0);
    EXPECT_EQ(RealOf("display_get_gui_height"), 768.0);

    // A size is set again first, so the 1024 expected after the maximise proves that the maximise
    // dropped it.
    Call(ignored, "display_set_gui_size", {&w, &h});
    Value sx(2.0), sy(3.0);
    Call(ignored, "display_set_gui_maximise", {&sx, &sy});
    EXPECT_EQ(RealOf("display_get_gui_width"), 1024.0);
    EXPECT_TRUE(Gui_State().maximise);
    EXPECT_EQ(Gui_State().maximiseScaleX, 2.0f);
    EXPECT_EQ(Gui_State().maximiseScaleY, 3.0f);
    // Only the two scales were passed, so both offsets must hold the marker for "not given".
    EXPECT_EQ(Gui_State().maximiseOffsetX, kGuiNoOffset);
    EXPECT_EQ(Gui_State().maximiseOffsetY, kGuiNoOffset);
}

TEST_F(ServiceBuiltinsTest, ApplicationSurfaceSwitchesAreStrictlyAboveAHalf)
{
    struct Case {
        double on;
        double expected;
    };
    // 0.5 itself counts as off and 0.51 as on. A test for "not zero" or "at least a half" would
    // fail on the second row.
    const Case cases[] = {{1.0, 1.0}, {0.5, 0.0}, {0.51, 1.0}, {0.0, 0.0}};
    for (const Case& c : cases) {
        Value on(c.on), ignored;
        Call(ignored, "application_surface_enable", {&on});
        EXPECT_EQ(RealOf("application_surface_is_enabled"), c.expected) << c.on;
        Call(ignored, "application_surface_draw_enable", {&on});
        EXPECT_EQ(GameState_Get().applicationSurfaceAutoDraw, c.expected) << c.on;
    }
    // Switching off while enabled keeps the size to take again.
    Value on(1.0), off(0.0), ignored;
    // The loop ended with the surface switched off. It has to be on again here, because the size
    // is kept at the change from on to off.
    Call(ignored, "application_surface_enable", {&on});
    GameState_Get().applicationSurfaceWidth = 320;
    GameState_Get().applicationSurfaceHeight = 200;
    Call(ignored, "application_surface_enable", {&off});
    EXPECT_EQ(GameState_Get().applicationSurfaceRestoreWidth, 320);
    EXPECT_EQ(GameState_Get().applicationSurfaceRestoreHeight, 200);
}

TEST_F(ServiceBuiltinsTest, MouseToGuiScalesByTheGuiSizeOverTheShownWidth)
{
    // A 1280 x 720 window showing a 960 x 720 surface with its aspect kept: the surface is shown
    // from x 160 to 1120.
    DeviceSetupState& setup = DeviceSetup_State();
    // Both are 720 high, so the surface is shown unscaled and centred: (1280 - 960) / 2 = 160 on
    // the left, and 160 + 960 = 1120 on the right.
    setup.backBufferWidth = 1280;
    setup.backBufferHeight = 720;
    setup.keepAspectRatio = true;
    GameState_Get().applicationSurface = 1;
    GameState_Get().applicationSurfaceWidth = 960;
    GameState_Get().applicationSurfaceHeight = 720;
    // The GUI is half as wide as the shown surface, 480 / 960 = 0.5, which is the factor in the
    // mouse conversion below.
    Value guiWidth(480.0), guiHeight(360.0), ignored;
    Call(ignored, "display_set_gui_size", {&guiWidth, &guiHeight});
    IO_FrameInput().mouseX = 800;
    IO_FrameInput().mouseY = 360;
    Value device(0.0);
    Value position;
    Call(position, "application_get_position");
    ASSERT_TRUE(position.v.Is(ValueKind::Array));
    // The position comes as one row holding left, top, right and bottom; the last two are edges,
    // not a width and a height.
    const ScriptValue* row = position.v.arr->rows[0].values;
    EXPECT_EQ(row[0].real, 160.0);
    EXPECT_EQ(row[1].real, 0.0);
    EXPECT_EQ(row[2].real, 1120.0);
    EXPECT_EQ(row[3].real, 720.0);
    // floor(800 * 0.5 - 160 * 0.5) = 320, as long as the window's client is the back buffer.
    EXPECT_EQ(RealOf("device_mouse_x_to_gui", {&device}), 320.0);
    // A device number outside the range answers undefined and not 0, which would be a valid
    // position.
    Value outside(10.0), result;
    Call(result, "device_mouse_x_to_gui", {&outside});
    EXPECT_TRUE(result.v.Is(ValueKind::Undefined));
    // The aspect and surface settings made above are put back by hand.
    setup.keepAspectRatio = false;
    GameState_Get().applicationSurface = kNoApplicationSurface;
}

TEST_F(ServiceBuiltinsTest, ADeactivationPausesTheGameForExactlyOneFrame)
{
    EXPECT_EQ(RealOf("os_is_paused"), 0.0);
    // Noting the event does not pause yet; the next update does. Two notes before one update still
    // make a single paused frame.
    Services_NotePauseEvent();
    Services_NotePauseEvent();
    EXPECT_EQ(RealOf("os_is_paused"), 0.0);
    // The first update turns the pause on, the second turns it off, and the third has nothing to
    // do and prints nothing.
    const double expected[] = {1.0, 0.0, 0.0};
    const char* lines[] = {"Pause event has been registered for this frame\n", "Pause event has been unregistered\n", nullptr};
    for (int frame = 0; frame < 3; ++frame) {
        // The whole output is compared, so lines from the frame before must be gone.
        console.Clear();
        Services_UpdatePauseState();
        EXPECT_EQ(RealOf("os_is_paused"), expected[frame]) << frame;
        if (lines[frame] != nullptr)
            EXPECT_EQ(console.Text(), lines[frame]) << frame;
        else
            EXPECT_EQ(console.Text(), "") << frame;
    }
}

TEST_F(ServiceBuiltinsTest, UrlOpenRefusesFileSchemesAndNamesWithoutAProtocol)
{
    struct Case {
        const char* url;
        const char* error;
    };
    // The upper-case "FILE:" shows that the scheme is matched without regard to case. The second
    // name exists in neither folder, so it is not taken for a file and fails for want of a
    // protocol.
    const Case cases[] = {
        {"FILE:/etc/passwd", "file URI protocol not support."},
        {"nowhere.html", "Protocol missing from URL."},
    };
    for (const Case& c : cases) {
        Error_SetLastText("");
        Value url(c.url);
        EXPECT_EQ(RealOf("url_open", {&url}), 0.0) << c.url;
        // url_open answers 0 for opened addresses too, so a refusal shows only in the last error.
        EXPECT_NE(Error_LastText().find(c.error), std::string::npos) << c.url << ": " << Error_LastText();
    }
    Error_SetLastText("");
    Value number(3.0);
    EXPECT_EQ(RealOf("url_open", {&number}), 0.0);
    EXPECT_NE(Error_LastText().find("Illegal argument type"), std::string::npos);
}

// Keeps the addresses that url_open hands to the desktop's opener.
class OpenedAddresses final : public ServiceHost {
public:
    // The answers from here down to ObjectLoaderMarked are fixed. The test that installs this host
    // looks only at what reaches OpenURL.
    int32_t MouseRawX(int32_t) override { return 0; }
    int32_t MouseRawY(int32_t) override { return 0; }
    int32_t MouseRoomX(int32_t) override { return 0; }
    int32_t MouseRoomY(int32_t) override { return 0; }
    bool MouseButtonDown(int32_t, int32_t) override { return false; }
    bool MouseButtonPressed(int32_t, int32_t) override { return false; }
    bool MouseButtonReleased(int32_t, int32_t) override { return false; }
    bool RoomScreenSize(int32_t&, int32_t&) override { return false; }
    bool MainWindowHasFocus() override { return true; }
    std::string ConfigName() override { return {}; }
    void RunGame(const std::string&, const std::string&, const std::string*) override {}
    const std::string* ExitTarget() override { return nullptr; }
    bool Restarted() override { return false; }
    int32_t VirtualKeyAdd(int32_t, int32_t, int32_t, int32_t, int32_t) override { return -1; }
    void VirtualKeyDelete(int32_t) override {}
    void VirtualKeySetVisible(int32_t, bool) override {}
    bool GameIdentity(std::string&, int32_t&, int32_t&) override { return false; }
    bool ObjectLoaderMarked() override { return false; }
    int32_t OpenURL(const char* address) override
    {
        // Keeps its own copy of the text, so the list does not depend on how long the caller's
        // pointer stays valid.
        opened.emplace_back(address);
        return 0;
    }

    std::vector<std::string> opened;
};

// A file of the game or of the save area opens as "file:/" and the rest of its absolute path: the
// URL of that file, not of a host named after the path's first folder.
TEST_F(ServiceBuiltinsTest, UrlOpenOfAFileOpensTheFileUrlOfItsPath)
{
    WriteFile(root / "game" / "manual.html", "shipped");
    WriteFile(root / "save" / "notes.txt", "saved");
    OpenedAddresses desktop;
    // The host is shared by the process and `desktop` is a local object, so the previous host is
    // put back before this test ends.
    ServiceHost* previous = &ServicesHost();
    ServicesHost.Install(&desktop);
    Value shipped("manual.html");
    Value saved("notes.txt");
    Value web("https://example.org/page");
    EXPECT_EQ(RealOf("url_open", {&shipped}), 0.0);
    EXPECT_EQ(RealOf("url_open", {&saved}), 0.0);
    EXPECT_EQ(RealOf("url_open", {&web}), 0.0);
    ServicesHost.Install(previous);
    // The path brings its own leading slash, so "file:" in front of it is enough. The order is
    // that of the three calls, and the web address passes unchanged.
    const std::vector<std::string> expected = {"file:" + (root / "game" / "manual.html").string(),
                                               "file:" + (root / "save" / "notes.txt").string(),
                                               "https://example.org/page"};
    EXPECT_EQ(desktop.opened, expected);
    // The same built-in refuses a bare name without a file behind it, so an empty error shows that
    // both files were found.
    EXPECT_EQ(Error_LastText(), "");
}

TEST_F(ServiceBuiltinsTest, OtherPlatformsServicesAnswerTheirFixedValues)
{
    struct Case {
        const char* builtin;
        double expected;
    };
    // The built-ins are called without arguments, even psn_unlock_trophy, whose row counts two, so
    // these answers may not depend on reading any.
    const Case reals[] = {
        {"psn_unlock_trophy", -1}, {"xboxlive_get_user_count", -1}, {"video_draw", -1},
        {"code_is_compiled", 1},   {"Qumo_GetPlatform", 0},         {"Qumo_GetDevice", -1},
        {"device_get_tilt_z", 0},  {"facebook_init", 0},            {"ads_interstitial_available", 0},
        {"extension_stubfunc_real", 0}, {"qmg_player_restarted", 0}, {"achievement_login_status", 0},
    };
    for (const Case& c : reals) EXPECT_EQ(RealOf(c.builtin), c.expected) << c.builtin;
    EXPECT_EQ(TextOf("facebook_status"), "IDLE");
    // TextOf also demands a string, so an undefined result would fail here although it reads as
    // empty.
    EXPECT_EQ(TextOf("facebook_user_id"), "");
    EXPECT_EQ(TextOf("url_get_domain", {}), "localhost");
    EXPECT_EQ(TextOf("openfeint_accept_challenge"), "");
    EXPECT_EQ(TextOf("ruzudoveraIsLoaded"), "");
}

TEST_F(ServiceBuiltinsTest, AdvertisingSlotsOutsideZeroToFourAreReported)
{
    // 4 is the last legal slot and 5 the first past it; 0 and -1 mark the other end.
    const std::pair<double, bool> cases[] = {{5.0, true}, {-1.0, true}, {4.0, false}, {0.0, false}};
    for (const auto& [slot, illegal] : cases) {
        Error_SetLastText("");
        Value a(0.0), b(0.0), s(slot), ignored;
        Call(ignored, "ads_move", {&a, &b, &s});
        EXPECT_EQ(Error_LastText().find("Illegal advertising slot number") != std::string::npos, illegal) << slot;
    }
}

TEST_F(ServiceBuiltinsTest, TileBuiltinsNameTheirParametersWhenGivenTheWrongArguments)
{
    Value number(3.0), text("t");
    struct Case {
        const char* builtin;
        const Value* argument;
        const char* line;
    };
    // A number where text belongs gives a line with the name and parameter of the built-in. Text
    // is accepted but meets the platform's answer instead. Both return 0, so the console line
    // tells them apart.
    const Case cases[] = {
        {"winphone_tile_title", &number, "incorrect arguments to winphone_tile_title( title )\n"},
        {"winphone_tile_back_content_wide", &number, "incorrect arguments to winphone_tile_back_content_wide( content )\n"},
        {"winphone_tile_icon_image", &number, "incorrect arguments to winphone_tile_icon_image( filename )\n"},
        {"winphone_tile_title", &text, "Windows Phone functionality not supported on this platform\n"},
    };
    for (const Case& c : cases) {
        console.Clear();
        EXPECT_EQ(RealOf(c.builtin, {c.argument}), 0.0) << c.builtin;
        EXPECT_TRUE(console.Contains(c.line)) << c.builtin << ": " << console.Text();
    }
    Error_SetLastText("");
    // Made at full size at once, because a vector cannot grow when its elements can be neither
    // copied nor moved.
    std::vector<Value> ten(10);
    for (Value& v : ten) ScriptValue_InitString(v.v, "f"), v.v.flags = 0;
    Value result;
    std::vector<ScriptValue*> pointers;
    for (Value& v : ten) pointers.push_back(&v.v);
    // Ten arguments are more than this built-in takes. Its row sets no fixed count, so the refusal
    // has to come from the handler.
    Builtin_CallById(nullptr, nullptr, &result.v, 10, IdOf("winphone_tile_cycle_images"), pointers.data());
    EXPECT_NE(Error_LastText().find("Illegal argument count"), std::string::npos);
}

TEST_F(ServiceBuiltinsTest, AnalyticsPairsMustBeTextAndNumber)
{
    Value event("event"), key("key"), three(3.0), key2("key2");
    Error_SetLastText("");
    Value ignored;
    // After the event name come the pairs. "key" with 3 is one, and the lone "key2" at the end
    // raises no error.
    Call(ignored, "analytics_event_ext", {&event, &key, &three, &key2});
    EXPECT_EQ(Error_LastText(), "");
    // Here the first pair has its parts the wrong way round, a number and then text, and is
    // reported.
    Call(ignored, "analytics_event_ext", {&event, &three, &key});
    EXPECT_NE(Error_LastText().find("malformed analytics parameter must be string, number pair"), std::string::npos);
}

TEST_F(ServiceBuiltinsTest, ServiceConstantsAreDefinedWithTheirValues)
{
    // SetUp does not define the constants, so they are set up here before the lookup.
    Code_Constant_Init();
    const std::pair<const char*, double> cases[] = {
        {"os_windows", 0}, {"os_linux", 6}, {"os_llvm_winphone", 65543}, {"device_emulator", 256},
        {"browser_ie_mobile", 10}, {"achievement_challenge_launched", 1011}, {"asset_timeline", 8},
        {"ds_type_priority", 6}, {"fb_login_forcing_safari", 5}, {"os_unknown", -1},
    };
    for (const auto& [name, value] : cases) {
        const ScriptValue* constant = Code_Constant_Find(name);
        // The constant is read through the pointer next, so an unknown name has to end the test.
        ASSERT_NE(constant, nullptr) << name;
        EXPECT_EQ(constant->real, value) << name;
    }
}

}  // namespace
