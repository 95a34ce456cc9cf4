/*
 * Both queries get their device through one helper, which starts SDL's joystick subsystem on first
 * use, refreshes it and keeps the opened handle in the process state for the next call. The values
 * SDL reports are then converted to the legacy ranges. Closing gives back handles and subsystem
 * together, after which another query starts them again.
 */
#include "platform/sdl_joysticks.h"

#include "platform/sdl_library.h"

#include <algorithm>

#include "platform/platform_process.h"
#include "platform/sdl_hat_direction.h"

namespace {

constexpr int32_t kSticks = kLegacyJoysticks;
OpenSticks& Sticks() { return PlatformProcess_Get().legacyJoysticks; }

// The stick opened on the device now listed at that place, or null; a device that moved or went
// away is closed first.
SDL_Joystick* Stick(int32_t stick)
{
    if (stick < 0 || stick >= kSticks) return nullptr;
    if (!Sticks().started) {
        const SdlLibrary* sdl = Sdl_Load();
        if (!sdl) return nullptr;
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // as the pads do: signals end the process
        if (sdl->InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
        Sticks().started = true;
    }
    // Refreshes the device list as well as the axes and buttons, so the checks below see current
    // data even if nobody is pumping events.
    Sdl().JoystickUpdate();
    SDL_Joystick*& open = Sticks().open[stick];
    const bool listed = stick < Sdl().NumJoysticks();
    const SDL_JoystickID id = listed ? Sdl().JoystickGetDeviceInstanceID(stick) : -1;
    // The instance id belongs to one connection, the index only to a place in the list. If the
    // first of two devices is unplugged, the second moves to place 0, its id differs from the one
    // held there, and the slot is reopened. An unlisted place has id -1, which matches no open
    // device.
    if (open && (!Sdl().JoystickGetAttached(open) || Sdl().JoystickInstanceID(open) != id)) {
        Sdl().JoystickClose(open);
        open = nullptr;
    }
    if (!open && listed) open = Sdl().JoystickOpen(stick);
    return open;
}

uint32_t Position(SDL_Joystick* joystick, int axis)
{
    if (axis >= Sdl().JoystickNumAxes(joystick)) return 32767;
    // Shifts SDL's signed range to an unsigned one: -32768 becomes 0, 0 becomes 32768 and 32767
    // becomes 65535.
    return static_cast<uint32_t>(Sdl().JoystickGetAxis(joystick, axis) + 32768);
}

// 65535 when centred.
uint32_t PovOf(Uint8 hat)
{
    const int32_t direction = Hat_Centidegrees(hat);
    return direction < 0 ? 65535 : static_cast<uint32_t>(direction);
}

}  // namespace

bool Platform_LegacyJoystickRead(int32_t stick, LegacyJoystickState& state)
{
    SDL_Joystick* joystick = Stick(stick);
    if (!joystick) return false;
    uint32_t* axes[] = {&state.x, &state.y, &state.z, &state.r, &state.u, &state.v};
    for (int a = 0; a < 6; ++a) *axes[a] = Position(joystick, a);
    state.buttons = 0;
    // The cap keeps the shift below inside the 32-bit mask; a negative count, SDL's error answer,
    // skips the loop.
    const int buttons = std::min(Sdl().JoystickNumButtons(joystick), 32);
    for (int b = 0; b < buttons; ++b)
        if (Sdl().JoystickGetButton(joystick, b)) state.buttons |= 1u << b;
    state.pov = Sdl().JoystickNumHats(joystick) > 0 ? PovOf(Sdl().JoystickGetHat(joystick, 0)) : 65535;
    return true;
}

bool Platform_LegacyJoystickCaps(int32_t stick, LegacyJoystickCaps& caps)
{
    SDL_Joystick* joystick = Stick(stick);
    if (!joystick) return false;
    const char* name = Sdl().JoystickName(joystick);
    caps.name = name ? name : "";
    caps.axes = std::max(Sdl().JoystickNumAxes(joystick), 0);
    caps.buttons = std::max(Sdl().JoystickNumButtons(joystick), 0);
    caps.flags = 0;
    // X and Y have no flag of their own. A device with four axes gets Z and R, 0x03.
    if (caps.axes > 2) caps.flags |= kJoyCapsHasZ;
    if (caps.axes > 3) caps.flags |= kJoyCapsHasR;
    if (caps.axes > 4) caps.flags |= kJoyCapsHasU;
    if (caps.axes > 5) caps.flags |= kJoyCapsHasV;
    if (Sdl().JoystickNumHats(joystick) > 0) caps.flags |= kJoyCapsHasPov;
    return true;
}

void Platform_LegacyJoysticksClose()
{
    // Handles are closed before the subsystem that owns them. If nothing was opened or started,
    // SDL isn't called at all.
    for (SDL_Joystick*& open : Sticks().open) {
        if (open) Sdl().JoystickClose(open);
        open = nullptr;
    }
    if (Sticks().started) Sdl().QuitSubSystem(SDL_INIT_JOYSTICK);
    Sticks().started = false;
}
