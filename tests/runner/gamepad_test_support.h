#pragma once
// Gamepad connection changes recorded in order instead of posted as asynchronous events, while the
// log lives; and the test suites that attach virtual devices, with SDL's joystick part up.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runner/input/gamepads.h"

namespace gamepad_test {

class ConnectionLog final : public GamepadConnectionSink {
public:
    ConnectionLog() { GamepadConnections.Install(this); }
    ~ConnectionLog() override { GamepadConnections.Install(nullptr); }
    ConnectionLog(const ConnectionLog&) = delete;
    ConnectionLog& operator=(const ConnectionLog&) = delete;

    void Changed(int32_t slot, bool connected) override { changes.emplace_back(slot, connected); }

    std::vector<std::pair<int32_t, bool>> changes;
};

// SDL's joystick part is started before the suite's first test and stopped after its last.
class JoystickTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
};

}  // namespace gamepad_test
