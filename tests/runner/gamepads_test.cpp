// The pad table fed by SDL virtual joysticks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "io/async_request.h"
#include "runner/gamepads.h"

namespace {

std::vector<std::pair<int32_t, bool>> g_connections;
void RecordConnection(int32_t slot, bool connected) { g_connections.emplace_back(slot, connected); }

class GamepadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

    void SetUp() override
    {
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        Error_ResetState();
        g_connections.clear();
        saved_ = g_GamepadConnectionChanged;
        g_GamepadConnectionChanged = RecordConnection;
    }
    void TearDown() override
    {
        Gamepad_Shutdown();
        for (SDL_JoystickID id : attached_) Detach(id);
        g_GamepadConnectionChanged = saved_;
        Error_ResetState();
    }

    // A virtual stick with 4 axes and 16 buttons; answers its instance id (device indices shift
    // when a device goes away).
    SDL_JoystickID Attach()
    {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 16, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        attached_.push_back(id);
        return id;
    }
    static void Detach(SDL_JoystickID id)
    {
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) {
                EXPECT_EQ(SDL_JoystickDetachVirtual(device), 0);
                return;
            }
        }
    }
    // The open stick of a virtual device (the pad table has opened it).
    static SDL_Joystick* Opened(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    std::vector<SDL_JoystickID> attached_;
    void (*saved_)(int32_t, bool) = nullptr;
};

TEST_F(GamepadsTest, SlotCountFollowsNoDirectInput)
{
    Gamepad_Init();
    EXPECT_EQ(Gamepad_DeviceCount(), 12);
    EXPECT_EQ(Gamepad_Get(0)->ButtonCount(), 16);
    EXPECT_EQ(Gamepad_Get(4)->AxisCount(), 40);
    EXPECT_EQ(Gamepad_Get(12), nullptr);
    EXPECT_EQ(Gamepad_Get(-1), nullptr);
    g_RunnerOptions.noDirectInput = true;
    Gamepad_Init();
    EXPECT_EQ(Gamepad_DeviceCount(), 4);
    EXPECT_EQ(Gamepad_Get(4), nullptr);
}

TEST_F(GamepadsTest, AttachAndDetachPostDiscoveredAndLostWithTheSlot)
{
    Gamepad_Init();
    EXPECT_TRUE(g_connections.empty());
    const SDL_JoystickID first = Attach();
    Attach();
    Gamepad_Update();
    ASSERT_EQ(g_connections.size(), 2u);
    EXPECT_EQ(g_connections[0], std::make_pair(0, true));
    EXPECT_EQ(g_connections[1], std::make_pair(1, true));
    EXPECT_TRUE(Gamepad_Get(0)->Connected());
    EXPECT_TRUE(Gamepad_Get(1)->Connected());

    ASSERT_NE(Opened(first), nullptr);
    SDL_JoystickSetVirtualButton(Opened(first), 3, 1);
    Gamepad_Update();
    EXPECT_EQ(Gamepad_Get(0)->ButtonValue(3), 1.0f);

    Detach(first);
    attached_.erase(attached_.begin());
    g_connections.clear();
    Gamepad_Update();
    ASSERT_EQ(g_connections.size(), 1u);
    EXPECT_EQ(g_connections[0], std::make_pair(0, false));
    EXPECT_FALSE(Gamepad_Get(0)->Connected());
    EXPECT_EQ(Gamepad_Get(0)->ButtonValue(3), 0.0f);   // values cleared
    EXPECT_TRUE(Gamepad_Get(1)->Connected());

    // A device plugged in again takes the free slot.
    Attach();
    g_connections.clear();
    Gamepad_Update();
    ASSERT_EQ(g_connections.size(), 1u);
    EXPECT_EQ(g_connections[0], std::make_pair(0, true));
}

TEST_F(GamepadsTest, DeadZoneMapsTheAxisBeyondIt)
{
    Gamepad_Init();
    const SDL_JoystickID device = Attach();
    Gamepad_Update();
    Gamepad_SetAxisDeadZone(0, 0.2);
    EXPECT_FLOAT_EQ(Gamepad_Get(0)->DeadZone(), 0.2f);
    struct Case {
        Sint16 raw;
        float expected;
    };
    const Case cases[] = {{3277, 0.0f}, {19661, 0.5f}, {-19661, -0.5f}, {-3277, 0.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(Opened(device), 0, c.raw);
        Gamepad_Update();
        EXPECT_NEAR(Gamepad_Get(0)->AxisValue(0), c.expected, 1e-3) << c.raw;
        EXPECT_NEAR(Gamepad_Get(0)->AxisValue(0x8000), -c.expected, 1e-3) << c.raw;   // negated
    }
}

TEST_F(GamepadsTest, OutOfRangeThresholdAndDeadZoneAreRefusedWithTheirMessages)
{
    Gamepad_Init();
    Gamepad_SetButtonThreshold(0, 1.5);
    EXPECT_FLOAT_EQ(Gamepad_Get(0)->Threshold(), 0.5f);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(Error_LastText().find("Button threshold is outside the accepted range"), std::string::npos);
    Gamepad_SetAxisDeadZone(0, -0.1);
    EXPECT_FLOAT_EQ(Gamepad_Get(0)->DeadZone(), 0.0f);
    EXPECT_NE(Error_LastText().find("Axis dead zone is outside the accepted range"), std::string::npos);
    Gamepad_SetButtonThreshold(0, 1.0);
    EXPECT_FLOAT_EQ(Gamepad_Get(0)->Threshold(), 1.0f);
}

// The maps the connection events carry, by index; text values as they are, numbers as text.
std::map<int32_t, std::map<std::string, std::string>> g_maps;

TEST_F(GamepadsTest, ConnectionChangesPostTheSystemEventWithItsMap)
{
    const AsyncMapSeams savedMaps = g_AsyncMapSeams;
    g_maps.clear();
    g_AsyncMapSeams.create = [] {
        const int32_t index = static_cast<int32_t>(g_maps.size());
        g_maps[index];
        return index;
    };
    g_AsyncMapSeams.addReal = [](int32_t map, const char* key, double value) {
        g_maps.at(map)[key] = std::to_string(static_cast<int>(value));
    };
    g_AsyncMapSeams.addText = [](int32_t map, const char* key, const char* value) { g_maps.at(map)[key] = value; };
    g_AsyncMapSeams.destroy = [](int32_t) {};
    g_GamepadConnectionChanged = saved_;   // the default: an asynchronous event

    Gamepad_Init();
    Attach();
    Gamepad_Update();
    Detach(attached_.back());
    attached_.pop_back();
    Gamepad_Update();

    ASSERT_EQ(g_maps.size(), 2u);
    EXPECT_EQ(g_maps[0]["event_type"], "gamepad discovered");
    EXPECT_EQ(g_maps[0]["pad_index"], "0");
    EXPECT_EQ(g_maps[1]["event_type"], "gamepad lost");
    EXPECT_EQ(g_maps[1]["pad_index"], "0");
    EXPECT_NE(AsyncRequest_Head(), nullptr);
    AsyncRequest_DeleteAll();
    g_AsyncMapSeams = savedMaps;
}

TEST(GamepadRecord, ButtonEdgesAndAxesAsButtons)
{
    GamepadRecord pad(16, 40);
    float buttons[16] = {};
    float axes[40] = {};
    buttons[2] = 0.6f;
    axes[33] = -0.7f;
    pad.Update(buttons, 16, axes, 40);
    EXPECT_TRUE(pad.ButtonDown(2));
    EXPECT_TRUE(pad.ButtonPressed(2));
    EXPECT_FALSE(pad.ButtonReleased(2));
    EXPECT_TRUE(pad.ButtonDown(0x3021));    // axis 33, negative direction
    EXPECT_FALSE(pad.ButtonDown(0x1021));   // axis 33, positive direction
    EXPECT_FLOAT_EQ(pad.ButtonValue(0x3021), 0.7f);
    EXPECT_FALSE(pad.ButtonDown(16));
    EXPECT_FALSE(pad.ButtonDown(-1));
    EXPECT_FLOAT_EQ(pad.AxisValue(0x1002), 0.6f);   // a button read as an axis
    EXPECT_FLOAT_EQ(pad.AxisValue(40), 0.0f);
    buttons[2] = 0.4f;
    pad.Update(buttons, 16, axes, 40);
    EXPECT_FALSE(pad.ButtonDown(2));
    EXPECT_TRUE(pad.ButtonReleased(2));
    EXPECT_FALSE(pad.ButtonPressed(0x3021));   // held, not newly pressed
}

}  // namespace
