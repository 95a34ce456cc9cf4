#include "platform/sdl_gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<SDL_Joystick*> g_slots;
bool g_started = false;
bool g_available = false;

bool Start()
{
    if (!g_started) {
        g_started = true;
        g_available = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    return g_available;
}

bool IsOpen(SDL_JoystickID id)
{
    for (SDL_Joystick* joystick : g_slots)
        if (joystick && SDL_JoystickInstanceID(joystick) == id) return true;
    return false;
}

void Read(SDL_Joystick* joystick, PadReading& reading)
{
    reading = PadReading{};
    if (!joystick) return;
    reading.present = true;
    const char* name = SDL_JoystickName(joystick);
    reading.name = name ? name : "";
    const int32_t buttons = std::min(SDL_JoystickNumButtons(joystick), kPadReadButtons);
    for (int32_t b = 0; b < buttons; ++b)
        reading.buttons[b] = SDL_JoystickGetButton(joystick, b) ? 1.0f : 0.0f;
    const int32_t axes = std::min(SDL_JoystickNumAxes(joystick), kPadReadAxes);
    for (int32_t a = 0; a < axes; ++a)
        reading.axes[a] = static_cast<float>(SDL_JoystickGetAxis(joystick, a)) / 32768.0f;
}

}  // namespace

void Platform_PadsPoll(PadReading* readings, int32_t slotCount)
{
    if (slotCount < 0) slotCount = 0;
    if (!Start()) {
        for (int32_t s = 0; s < slotCount; ++s) readings[s] = PadReading{};
        return;
    }
    if (g_slots.size() < static_cast<size_t>(slotCount)) g_slots.resize(slotCount, nullptr);
    SDL_JoystickUpdate();
    for (SDL_Joystick*& joystick : g_slots) {
        if (joystick && !SDL_JoystickGetAttached(joystick)) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        if (id < 0 || IsOpen(id)) continue;
        auto free = std::find(g_slots.begin(), g_slots.begin() + slotCount, nullptr);
        if (free == g_slots.begin() + slotCount) break;   // more devices than slots: not visible
        *free = SDL_JoystickOpen(device);
    }
    for (int32_t s = 0; s < slotCount; ++s) Read(g_slots[s], readings[s]);
}

void Platform_PadsClose()
{
    for (SDL_Joystick*& joystick : g_slots) {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    g_slots.clear();
    if (g_available) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_started = g_available = false;
}
