// Translated window input reaches the installed sink; without one, a test build fails loudly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_input.h"

namespace {

struct RecordingSink final : PlatformInputSink {
    std::vector<std::string> calls;
    void KeyDown(int32_t key, bool repeat) override { calls.push_back("down " + std::to_string(key) + (repeat ? " again" : "")); }
    void KeyUp(int32_t key) override { calls.push_back("up " + std::to_string(key)); }
    void Character(uint16_t unit) override { calls.push_back("char " + std::to_string(unit)); }
    void MouseDown(int32_t button, int32_t x, int32_t y) override { calls.push_back(Mouse("press", button, x, y)); }
    void MouseUp(int32_t button, int32_t x, int32_t y) override { calls.push_back(Mouse("release", button, x, y)); }
    void MouseMove(int32_t x, int32_t y) override { calls.push_back(Mouse("move", 0, x, y)); }
    void WheelUp() override { calls.push_back("wheel up"); }
    void WheelDown() override { calls.push_back("wheel down"); }
    void DeviceChanged() override { calls.push_back("device"); }

    static std::string Mouse(const char* what, int32_t button, int32_t x, int32_t y)
    {
        return std::string(what) + " " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

class InputSinkTest : public ::testing::Test {
protected:
    void SetUp() override { InputSink_Install(&sink); }
    void TearDown() override { InputSink_Install(nullptr); }
    RecordingSink sink;
};

TEST_F(InputSinkTest, EachKindOfEventReachesTheInstalledSink)
{
    SDL_Event events[8] = {};
    events[0] = Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    events[1] = Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    events[2] = Key(SDL_SCANCODE_A, SDLK_a, false);
    events[3].type = SDL_TEXTINPUT;
    SDL_strlcpy(events[3].text.text, "\xF0\x9F\x98\x80", sizeof events[3].text.text);   // U+1F600
    events[4].type = SDL_MOUSEBUTTONDOWN;
    events[4].button.button = SDL_BUTTON_RIGHT;
    events[4].button.x = 5;
    events[4].button.y = 7;
    events[5].type = SDL_MOUSEMOTION;
    events[5].motion.x = 9;
    events[5].motion.y = 11;
    events[6].type = SDL_MOUSEWHEEL;
    events[6].wheel.y = -1;
    events[6].wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events[7].type = SDL_JOYDEVICEADDED;
    for (const SDL_Event& e : events) EXPECT_TRUE(Platform_DispatchInputEvent(e));

    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 16", "down 161", "down 13", "char 13", "up 65",
                                                    "char 55357", "char 56832", "press 2 5,7", "move 0 9,11",
                                                    "wheel up", "device"}));
}

#if defined(GS_SANITIZE)
TEST(InputSinkDeathTest, WithNoSinkInstalledAnEventFailsLoudly)
{
    InputSink_Install(nullptr);
    EXPECT_DEATH(Platform_DispatchInputEvent(Key(SDL_SCANCODE_A, SDLK_a, true)), "service not wired: InputSink::KeyDown");
}
#endif

}  // namespace
