// The display and window built-ins as scripts call them: the settings the next device reset takes,
// the display-change countdown that window changes start, the window's fixed answers, the monitors
// as an array, and the mouse through a view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/graphics_pass.h"
#include "graphics/window_ops.h"
#include "runner/app/game_pass.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/display_builtins.h"
#include "runner/input/input_state.h"
#include "runner/rooms/room_render.h"

namespace {

// Built-ins are called by name through a fixture that registers the display rows again for each
// test, and their effect is read either from a second call or straight from the shared device,
// display and input state. The tests run no frame tick, so a countdown keeps the value a call gave
// it until the test itself sets it back to 0. The fixture's 640 by 480 back buffer, with no
// application surface, is what the window size and mouse answers are worked out from.
ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

class DisplayBuiltins : public ::testing::Test {
protected:
    // GamePass_Begin comes first here and GamePass_End last in the destructor, so the other setup
    // and cleanup happens inside the pass. The function table is emptied before the display rows
    // are registered, so that lookups by name meet this fixture's rows.
    DisplayBuiltins()
    {
        GamePass_Begin();
        Code_Function_FreeAll();
        Display_RegisterBuiltins();
        GraphicsPass_Begin();
        WindowViews_State() = WindowViewState{};
        RoomRender_State() = RoomRenderState{};
        DeviceSetup_State().backBufferWidth = 640;
        DeviceSetup_State().backBufferHeight = 480;
        NoApplicationSurface();
    }
    // The state is global and outlives the fixture, so what the tests change is put back here: the
    // runner options from the saved copy, the mouse position, the views and the application
    // surface fields.
    ~DisplayBuiltins() override
    {
        Code_Function_FreeAll();
        GraphicsPass_Begin();
        WindowViews_State() = WindowViewState{};
        g_RunnerOptions = options;
        IO_FrameInput().mouseX = IO_FrameInput().mouseY = 0;
        NoApplicationSurface();
        GamePass_End();
    }

    // Window positions map to the room through the back buffer's size.
    static void NoApplicationSurface()
    {
        // The id and both sizes change together, so no size from an earlier surface stays beside
        // an id that says there is none.
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().applicationSurfaceWidth = GameState_Get().applicationSurfaceHeight = -1;
    }

    // The real answer; undefined (a row without a result) gives NaN without failing.
    static double Call(const char* name, std::vector<ScriptValue> arguments)
    {
        // Starting from undefined lets a row that writes no result be told apart from one that
        // answers 0.
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, arguments);
        // The number is copied out before the value is released. NaN equals nothing, so EXPECT_EQ
        // against a number fails when the result is missing, while display_reset can be checked
        // with isnan.
        const double real = result.Is(ValueKind::Real) ? result.real : __builtin_nan("");
        result.Release();
        return real;
    }

    // Member initialisers run before the constructor's body, so this copy is taken before the pass
    // begins and before a test can change the options.
    const RunnerOptions options = g_RunnerOptions;
};

TEST_F(DisplayBuiltins, TheVertexBufferMethodIsOneNumberOverTwoSettings)
{
    struct Case {
        double method;
        int32_t expected;   // read back afterwards
    };
    // The order matters, because each case starts from the setting the one before it left: 5 reads
    // back as 2 only because 2 was set just before. The case -1 is accepted and reads back as 1.
    const Case cases[] = {
        {2, 2}, {5, 2},   // an unknown method changes nothing
        {0, 0}, {1, 1}, {-1, 1}, {2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call("display_set_windows_vertex_buffer_method", {Real(c.method)}), 0.0) << c.method;
        EXPECT_EQ(Call("display_get_windows_vertex_buffer_method", {}), c.expected) << "after " << c.method;
    }
    // With vertex buffers off the answer is 0 whatever the other setting.
    g_RunnerOptions.noVertexBuffer = true;
    // The other setting is tried both ways, so the 0 must come from noVertexBuffer. The destructor
    // restores both options.
    for (bool single : {false, true}) {
        g_RunnerOptions.singleVertexBuffer = single;
        EXPECT_EQ(Call("display_get_windows_vertex_buffer_method", {}), 0.0);
    }
}

TEST_F(DisplayBuiltins, DisplayResetAndAlternateSyncWaitForTheNextFrameTick)
{
    DeviceSetupState& setup = DeviceSetup_State();
    struct Case {
        double antialias;
        bool vsync;
        int32_t multisample;
    };
    // The level's low byte counts: 0x104 asks for 4 samples; other levels for none.
    for (const Case& c : {Case{0x104, true, 4}, Case{16, false, 16}, Case{3, true, 0}, Case{32, false, 0}}) {
        // Cleared on each turn, so that the 1 checked below was set by this call and not by the
        // previous one.
        setup.displayChangeCountdown = 0;
        EXPECT_TRUE(std::isnan(Call("display_reset", {Real(c.antialias), Real(c.vsync ? 1 : 0)}))) << "no result";
        EXPECT_EQ(setup.multisample, c.multisample) << c.antialias;
        // The cases switch vsync between on and off, so from the second case on a call that did
        // not store it would leave the opposite value behind.
        EXPECT_EQ(setup.verticalSync, c.vsync) << c.antialias;
        EXPECT_EQ(setup.displayChangeCountdown, 1) << "the reset is made by the next frame tick";
    }

    // The last display_reset left the countdown at 1. It has to be 0 again to show that setting
    // alternate sync starts it too.
    setup.displayChangeCountdown = 0;
    EXPECT_EQ(Call("display_get_windows_alternate_sync", {}), 0.0);
    EXPECT_EQ(Call("display_set_windows_alternate_sync", {Real(1)}), 0.0);
    EXPECT_EQ(Call("display_get_windows_alternate_sync", {}), 1.0);
    EXPECT_EQ(setup.displayChangeCountdown, 1);
}

TEST_F(DisplayBuiltins, WithoutADisplayOnlyAModeChangeAskingForNothingSucceeds)
{
    // The last argument is -1 here and 0 in the next call, and both count as asking for no change.
    EXPECT_EQ(Call("display_test_all", {Real(0), Real(0), Real(0), Real(-1)}), 1.0);
    EXPECT_EQ(Call("display_set_all", {Real(0), Real(0), Real(0), Real(0)}), 1.0);
    EXPECT_EQ(Call("display_set_size", {Real(123), Real(45)}), 0.0) << "no display offers 123 x 45";
    EXPECT_EQ(Call("display_get_orientation", {}), 0.0);
    EXPECT_EQ(Call("display_set_ui_visibility", {Real(1)}), 0.0);
}

TEST_F(DisplayBuiltins, WindowSizeAndFullScreenRequestsFollowTheCountdownRules)
{
    DeviceSetupState& setup = DeviceSetup_State();
    // This is the back buffer size the fixture set, so the request changes nothing that would need
    // a device reset.
    Call("window_set_size", {Real(640), Real(480)});
    EXPECT_EQ(setup.pendingWidth, 640) << "the request is stored";
    EXPECT_EQ(setup.displayChangeCountdown, 0) << "the same size starts no countdown";
    Call("window_set_size", {Real(800), Real(600)});
    // A new window size waits 10 ticks, while the full screen switch below waits only 1.
    EXPECT_EQ(setup.displayChangeCountdown, 10);

    setup.displayChangeCountdown = 0;
    Call("window_set_fullscreen", {Real(1)});
    EXPECT_EQ(setup.displayChangeCountdown, 1);
    // The answer is already 1 although the countdown is still pending: it follows the request, not
    // the finished change.
    EXPECT_EQ(Call("window_get_fullscreen", {}), 1.0);
    setup.displayChangeCountdown = 0;   // the frame tick made the change
    // The width is changed so that the second request has something wrong to save: if it stored
    // the return size again, preFullScreenWidth would become 1920 instead of staying 640.
    setup.backBufferWidth = 1920;
    Call("window_set_fullscreen", {Real(1)});
    EXPECT_EQ(setup.displayChangeCountdown, 0) << "full screen twice is one change";
    EXPECT_EQ(setup.preFullScreenWidth, 640) << "the size to return to is the first one";
    Call("window_set_size", {Real(1024), Real(768)});
    EXPECT_EQ(setup.displayChangeCountdown, 0) << "no size countdown in full screen";

    // The mode is still full screen here, yet the size from the last two arguments is stored and
    // marked as pending.
    Call("window_set_rectangle", {Real(5), Real(6), Real(300), Real(200)});
    EXPECT_EQ(setup.pendingWidth, 300);
    EXPECT_TRUE(setup.resizePending);
}

TEST_F(DisplayBuiltins, WindowSettingsReadBackAndTheFixedRowsAnswerTheirValues)
{
    // Each value is set under one spelling and read under the other, which shows that both
    // spellings share one setting.
    Call("window_set_colour", {Real(0x123456)});
    EXPECT_EQ(Call("window_get_color", {}), double(0x123456));
    // As a 32-bit number -1 is 0xFFFFFFFF, and dropping the top byte leaves 0xFFFFFF.
    Call("window_set_color", {Real(-1)});
    EXPECT_EQ(Call("window_get_colour", {}), double(0xFFFFFF)) << "read as unsigned, without the top byte";

    Call("window_set_cursor", {Real(-20)});
    EXPECT_EQ(Call("window_get_cursor", {}), -20.0);
    Call("window_set_cursor", {Real(5)});
    EXPECT_EQ(Call("window_get_cursor", {}), 5.0);

    ScriptValue caption = ScriptValue::MakeUndefined();
    std::vector<ScriptValue> none;
    builtin_test::CallByName(caption, "window_get_caption", nullptr, nullptr, none);
    ASSERT_TRUE(caption.Is(ValueKind::String));
    // GetText may give a null pointer for a caption without text, and EXPECT_STREQ does not treat
    // null as equal to an empty string, so null is replaced first.
    EXPECT_STREQ(ScriptValue_GetText(caption) ? ScriptValue_GetText(caption) : "", "");
    std::vector<ScriptValue> text(1);
    // The argument's string belongs to the test, which releases it at the end, after the caption
    // has been read back.
    ScriptValue_InitString(text[0], "Level 3");
    ScriptValue ignored = ScriptValue::MakeUndefined();
    builtin_test::CallByName(ignored, "window_set_caption", nullptr, nullptr, text);
    builtin_test::CallByName(caption, "window_get_caption", nullptr, nullptr, none);
    EXPECT_STREQ(ScriptValue_GetText(caption), "Level 3");
    caption.Release();
    text[0].Release();

    Call("window_set_visible", {Real(0)});
    EXPECT_EQ(Call("window_get_visible", {}), 1.0) << "the window stays shown";
    for (const char* name : {"window_get_showborder", "window_get_showicons", "window_get_stayontop",
                             "window_get_sizeable"})
        EXPECT_EQ(Call(name, {}), 0.0) << name;
    // Without a window the window is the back buffer at the desktop's origin.
    EXPECT_EQ(Call("window_get_width", {}), 640.0);
    EXPECT_EQ(Call("window_get_height", {}), 480.0);
    EXPECT_EQ(Call("window_get_x", {}), 0.0);
}

TEST_F(DisplayBuiltins, VisibleRectsComeAsOneRowOfEightRealsPerMonitor)
{
    std::vector<AdapterRecord>& adapters = Display_State().adapters;
    // The new records start with zero positions, so only the second monitor needs a desktopX; it
    // stands directly to the right of the first.
    adapters.resize(2);
    adapters[0].desktopWidth = 1920;
    adapters[0].desktopHeight = 1080;
    adapters[1].desktopX = 1920;
    adapters[1].desktopWidth = 1280;
    adapters[1].desktopHeight = 1024;
    ScriptValue result = ScriptValue::MakeUndefined();
    // The fraction in 2000.5 is dropped on the way, and the array holds 2000.
    std::vector<ScriptValue> arguments = builtin_test::Reals({2000.5, 10, 2100, 20});
    builtin_test::CallByName(result, "window_get_visible_rects", nullptr, nullptr, arguments);
    ASSERT_TRUE(result.Is(ValueKind::Array));
    std::vector<double> values;
    // Two monitors of eight reals give 16 elements in row 0, so monitor n starts at element 8n.
    for (int32_t i = 0; i < 16; ++i) {
        ScriptValue element = ScriptValue::MakeUndefined();
        ASSERT_EQ(ScriptValue_ReadIndexed(element, result, ArrayIndex_Pack(0, i)).fault, AccessFault::None) << i;
        values.push_back(element.real);
    }
    // Each group holds the visible part, then the monitor's own edges. The rectangle runs from x
    // 2000 to 2100, outside the first monitor's 0 to 1920, so that part is four zeros. The second
    // monitor spans 1920 to 1920 + 1280 = 3200 and contains the whole rectangle.
    const std::vector<double> expected = {0, 0, 0, 0, 0, 0, 1920, 1080,
                                          2000, 10, 2100, 20, 1920, 0, 3200, 1024};
    EXPECT_EQ(values, expected);
    result.Release();

    // This sets up the case without monitors and also leaves the global list empty for later
    // tests.
    adapters.clear();
    ScriptValue empty = ScriptValue::MakeUndefined();
    builtin_test::CallByName(empty, "window_get_visible_rects", nullptr, nullptr, arguments);
    EXPECT_TRUE(empty.Is(ValueKind::Undefined)) << "no monitors, no array";
}

TEST_F(DisplayBuiltins, TheMouseReachesTheRoomThroughAView)
{
    // View 0 shows room (100, 50)-(420, 290) in the port (0, 0, 640, 480): twice the size.
    WindowView_Set(0, 0, 0, 640, 480, 100, 50, 320, 240, 0, -1, 0);
    IO_FrameInput().mouseX = 200;
    IO_FrameInput().mouseY = 100;
    EXPECT_EQ(Call("window_mouse_get_x", {}), 200.0);
    EXPECT_EQ(Call("window_mouse_get_y", {}), 100.0);
    // The view shows 320 room units in 640 pixels, so window x 200 lies 200 / 2 = 100 units right
    // of the view's left edge at 100, which is room x 200.
    EXPECT_EQ(Call("window_view_mouse_get_x", {Real(0)}), 200.0);
    // In the same way y is 50 + 100 / 2 = 100.
    EXPECT_EQ(Call("window_view_mouse_get_y", {Real(0)}), 100.0);
}

}  // namespace
