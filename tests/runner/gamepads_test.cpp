// The pad table fed by SDL's game controllers and joysticks, driven by SDL virtual devices: a
// virtual device of the game-controller type gets SDL's automatic button layout (a, b, x, y, back,
// guide, start, left stick, right stick, left shoulder, right shoulder, d-pad up, down, left, right as
// buttons 0-14; left x, left y, right x, right y, left trigger, right trigger as axes 0-5), any other
// type stays a plain joystick.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "io/async_request.h"
#include "runner/app/game_pass.h"
#include "runner/load/game_header.h"
#include "runner/input/gamepads.h"
#include "platform/sdl_gamepads.h"
#include "gamepad_test_support.h"
#include "runner/load/load_state.h"

namespace {


class GamepadsTest : public gamepad_test::JoystickTest {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        LoadState_Get().header.featureSet = ~uint64_t(0);
    }
    void TearDown() override
    {
        Gamepad_Shutdown();
        for (SDL_JoystickID id : attached_) Detach(id);
        LoadState_Get().header.featureSet = ~uint64_t(0);
        GamePass_End();
    }

    // A virtual game controller (6 axes, 15 buttons); answers its instance id (device indices
    // shift when a device goes away).
    SDL_JoystickID Attach() { return AttachOf(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0); }
    // A virtual flight stick: a joystick SDL knows no controller layout for.
    SDL_JoystickID AttachStick() { return AttachOf(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 20, 2); }
    SDL_JoystickID AttachOf(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        const int device = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(device, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        attached_.push_back(id);
        return id;
    }
    void DetachAttached(SDL_JoystickID id)
    {
        Detach(id);
        std::erase(attached_, id);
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
    std::unique_ptr<gamepad_test::ConnectionLog> connections = std::make_unique<gamepad_test::ConnectionLog>();
};

TEST_F(GamepadsTest, SlotCountFollowsNoDirectInput)
{
    Gamepad_Init();
    EXPECT_EQ(Gamepad_DeviceCount(), 12);
    EXPECT_EQ(Gamepad_Get(0)->ButtonCount(), 16);
    EXPECT_EQ(Gamepad_Get(3)->AxisCount(), 4);
    EXPECT_EQ(Gamepad_Get(4)->ButtonCount(), 128);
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
    EXPECT_TRUE(connections->changes.empty());
    const SDL_JoystickID first = Attach();
    Attach();
    Gamepad_Update();
    ASSERT_EQ(connections->changes.size(), 2u);
    EXPECT_EQ(connections->changes[0], std::make_pair(0, true));
    EXPECT_EQ(connections->changes[1], std::make_pair(1, true));
    EXPECT_TRUE(Gamepad_Get(0)->Connected());
    EXPECT_TRUE(Gamepad_Get(1)->Connected());
    EXPECT_EQ(Gamepad_Get(0)->Description(), "Virtual Controller");

    ASSERT_NE(Opened(first), nullptr);
    SDL_JoystickSetVirtualButton(Opened(first), 3, 1);   // y
    Gamepad_Update();
    EXPECT_EQ(Gamepad_Get(0)->ButtonValue(15), 1.0f);

    DetachAttached(first);
    connections->changes.clear();
    Gamepad_Update();
    ASSERT_EQ(connections->changes.size(), 1u);
    EXPECT_EQ(connections->changes[0], std::make_pair(0, false));
    EXPECT_FALSE(Gamepad_Get(0)->Connected());
    EXPECT_EQ(Gamepad_Get(0)->ButtonValue(15), 0.0f);   // values cleared
    EXPECT_EQ(Gamepad_Get(0)->Description(), "");
    EXPECT_TRUE(Gamepad_Get(1)->Connected());

    // A device plugged in again takes the free slot.
    Attach();
    connections->changes.clear();
    Gamepad_Update();
    ASSERT_EQ(connections->changes.size(), 1u);
    EXPECT_EQ(connections->changes[0], std::make_pair(0, true));

    // A restart announces every connected pad again.
    connections->changes.clear();
    Gamepad_AnnounceConnected();
    EXPECT_EQ(connections->changes, (std::vector<std::pair<int32_t, bool>>{{0, true}, {1, true}}));
}

TEST_F(GamepadsTest, ControllerButtonsAndAxesTakeTheStandardLayout)
{
    Gamepad_Init();
    const SDL_JoystickID device = Attach();
    Gamepad_Update();
    SDL_Joystick* stick = Opened(device);
    ASSERT_NE(stick, nullptr);
    // SDL button -> standard button index.
    const std::pair<int, int> buttons[] = {{0, 12}, {1, 13}, {2, 14}, {3, 15}, {4, 5},  {6, 4},  {7, 6},
                                           {8, 7},  {9, 8},  {10, 9}, {11, 0}, {12, 1}, {13, 2}, {14, 3}};
    for (const auto& [sdl, index] : buttons) {
        SDL_JoystickSetVirtualButton(stick, sdl, 1);
        Gamepad_Update();
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ(Gamepad_Get(0)->ButtonValue(b), b == index ? 1.0f : 0.0f) << "SDL button " << sdl << ", index " << b;
        EXPECT_TRUE(Gamepad_Get(0)->ButtonPressed(index));
        SDL_JoystickSetVirtualButton(stick, sdl, 0);
        Gamepad_Update();
        EXPECT_TRUE(Gamepad_Get(0)->ButtonReleased(index));
    }

    // The left stick pushed up and right: the vertical axis grows upwards.
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    SDL_JoystickSetVirtualAxis(stick, 3, 16384);   // right stick half down
    // Triggers (their raw axes run from -32768 released to 32767 pulled): left fully pulled, right
    // at a third.
    SDL_JoystickSetVirtualAxis(stick, 4, 32767);
    SDL_JoystickSetVirtualAxis(stick, 5, -10922);
    Gamepad_Update();
    const GamepadRecord& pad = *Gamepad_Get(0);
    EXPECT_NEAR(pad.AxisValue(0), 1.0f, 1e-4);
    EXPECT_NEAR(pad.AxisValue(1), 1.0f, 1e-4);
    EXPECT_NEAR(pad.AxisValue(0x8001), -1.0f, 1e-4);   // what gp_axislv reads
    EXPECT_NEAR(pad.AxisValue(3), -0.5f, 1e-4);
    EXPECT_FLOAT_EQ(pad.ButtonValue(10), 255.0f / 256.0f);
    EXPECT_NEAR(pad.ButtonValue(11), 85.0f / 256.0f, 1.0f / 256.0f);
    EXPECT_TRUE(pad.ButtonDown(10));
    EXPECT_FALSE(pad.ButtonDown(11));   // under the threshold of 0.5
}

TEST_F(GamepadsTest, OtherJoysticksTakeTheGenericSlotsWithHatsAsAxisPairs)
{
    Gamepad_Init();
    const SDL_JoystickID stick = AttachStick();
    Gamepad_Update();
    ASSERT_EQ(connections->changes, (std::vector<std::pair<int32_t, bool>>{{4, true}}));
    SDL_Joystick* joystick = Opened(stick);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, 17, 1);
    SDL_JoystickSetVirtualAxis(joystick, 2, -32768);
    struct Case {
        Uint8 hat;
        float sine, cosine;
    };
    const Case cases[] = {{SDL_HAT_UP, 0.0f, 1.0f},
                          {SDL_HAT_RIGHT, 1.0f, 0.0f},
                          {SDL_HAT_DOWN, 0.0f, -1.0f},
                          {SDL_HAT_LEFT, -1.0f, 0.0f},
                          {SDL_HAT_RIGHTUP, 0.7071f, 0.7071f},
                          {SDL_HAT_CENTERED, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualHat(joystick, 1, c.hat);
        Gamepad_Update();
        const GamepadRecord& pad = *Gamepad_Get(4);
        EXPECT_NEAR(pad.AxisValue(34), c.sine, 1e-4) << int(c.hat);
        EXPECT_NEAR(pad.AxisValue(35), c.cosine, 1e-4) << int(c.hat);
        EXPECT_FLOAT_EQ(pad.AxisValue(32), 0.0f);   // the first hat stays centred
    }
    EXPECT_EQ(Gamepad_Get(4)->ButtonValue(17), 1.0f);
    EXPECT_FLOAT_EQ(Gamepad_Get(4)->AxisValue(2), -1.0f);
}

TEST_F(GamepadsTest, AGenericSlotFreedLastIsHandedOutNext)
{
    Gamepad_Init();
    const SDL_JoystickID a = AttachStick();
    Gamepad_Update();
    const SDL_JoystickID b = AttachStick();
    Gamepad_Update();
    DetachAttached(a);
    Gamepad_Update();
    DetachAttached(b);
    Gamepad_Update();
    connections->changes.clear();
    AttachStick();
    Gamepad_Update();
    EXPECT_EQ(connections->changes, (std::vector<std::pair<int32_t, bool>>{{5, true}}));
}

TEST_F(GamepadsTest, WhatNoSlotTakesStaysInvisible)
{
    // Without generic slots a plain joystick finds no place; without the game's pad-scan feature
    // no controller is read.
    g_RunnerOptions.noDirectInput = true;
    Gamepad_Init();
    AttachStick();
    Gamepad_Update();
    EXPECT_TRUE(connections->changes.empty());

    g_RunnerOptions.noDirectInput = false;
    LoadState_Get().header.featureSet = ~uint64_t(0x4);
    Gamepad_Init();
    Attach();
    Gamepad_Update();
    EXPECT_EQ(connections->changes, (std::vector<std::pair<int32_t, bool>>{{4, true}}));   // only the stick
    // The feature back: the controller appears.
    LoadState_Get().header.featureSet = ~uint64_t(0);
    connections->changes.clear();
    Gamepad_Update();
    EXPECT_EQ(connections->changes, (std::vector<std::pair<int32_t, bool>>{{0, true}}));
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
// Installed while it lives.
struct RecordedMaps final : AsyncMapService {
    std::map<int32_t, std::map<std::string, std::string>> maps;

    RecordedMaps() { AsyncMaps.Install(this); }
    ~RecordedMaps() override { AsyncMaps.Install(nullptr); }
    RecordedMaps(const RecordedMaps&) = delete;
    RecordedMaps& operator=(const RecordedMaps&) = delete;

    int32_t Create() override
    {
        const int32_t index = static_cast<int32_t>(maps.size());
        maps[index];
        return index;
    }
    void AddReal(int32_t map, const char* key, double value) override
    {
        maps.at(map)[key] = std::to_string(static_cast<int>(value));
    }
    void AddText(int32_t map, const char* key, const char* value) override { maps.at(map)[key] = value; }
    void Destroy(int32_t) override {}
};

TEST_F(GamepadsTest, ConnectionChangesPostTheSystemEventWithItsMap)
{
    RecordedMaps recorded;
    connections.reset();   // the runner's own: an asynchronous event

    Gamepad_Init();
    Attach();
    Gamepad_Update();
    DetachAttached(attached_.back());
    Gamepad_Update();

    // Each event's map, then the map its request makes for itself (left empty).
    ASSERT_EQ(recorded.maps.size(), 4u);
    EXPECT_EQ(recorded.maps[0]["event_type"], "gamepad discovered");
    EXPECT_EQ(recorded.maps[0]["pad_index"], "0");
    EXPECT_EQ(recorded.maps[1].size(), 0u);
    EXPECT_EQ(recorded.maps[2]["event_type"], "gamepad lost");
    EXPECT_EQ(recorded.maps[2]["pad_index"], "0");
    EXPECT_EQ(recorded.maps[3].size(), 0u);
    EXPECT_NE(AsyncRequest_Head(), nullptr);
    AsyncRequest_DeleteAll();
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

namespace {

TEST(GamepadRecord, DescriptionKeepsAtMost511Characters)
{
    GamepadRecord pad(16, 4);
    pad.SetDescription(std::string(600, 'd'));
    EXPECT_EQ(pad.Description(), std::string(511, 'd'));
    pad.SetDescription("Pad");
    EXPECT_EQ(pad.Description(), "Pad");
    pad.SetDescription("");
    EXPECT_EQ(pad.Description(), "");
}

}  // namespace
