/*
 * Keeps attached devices matched to numbered slots and turns their raw state into readings, once
 * per poll. The slots are one process-wide vector, standard ones first and generic ones after, and
 * a slot holds either a controller or a joystick. A poll clears the readings, starts SDL's support
 * if needed, closes slots whose device is gone, opens new devices and then reads what is open.
 * Closing the pads returns the state to unstarted, so a later poll starts everything again.
 */
#include "platform/sdl_gamepads.h"

#include "platform/sdl_library.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/platform_process.h"
#include "platform/sdl_hat_direction.h"

namespace {

PadState& Pads() { return PlatformProcess_Get().pads; }

// The standard layout's buttons in order; the triggers (10 and 11) are read from their axes.
constexpr SDL_GameControllerButton kStandardButtons[kPadStandardButtons] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,        SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK,   SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,     SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,            SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
};
constexpr int kLeftTriggerButton = 10;
constexpr int kRightTriggerButton = 11;

// SDL is called only for slots that hold a device, so this also works when the library was never
// loaded and the table is empty.
void CloseAllSlots()
{
    for (PadSlot& slot : Pads().slots) {
        if (slot.controller) Sdl().GameControllerClose(slot.controller);
        if (slot.joystick) Sdl().JoystickClose(slot.joystick);
        slot = PadSlot{};
    }
    Pads().slots.clear();
    Pads().freeGeneric.clear();
    Pads().standardCount = Pads().genericCount = 0;
}

void ResetSlots(int32_t standardSlots, int32_t genericSlots)
{
    CloseAllSlots();
    Pads().standardCount = standardSlots;
    Pads().genericCount = genericSlots;
    Pads().slots.assign(static_cast<size_t>(standardSlots + genericSlots), PadSlot{});
    Pads().freeGeneric.clear();
    // Pushed from the highest index down so that the lowest is at the back and handed out first:
    // with 4 standard and 3 generic slots the stack is 6, 5, 4 and slot 4 goes first.
    for (int32_t s = standardSlots + genericSlots - 1; s >= standardSlots; --s) Pads().freeGeneric.push_back(s);
}

// Compares instance ids, which stay with a device while it is attached; device indexes shift as
// others come and go.
bool IsOpen(SDL_JoystickID id)
{
    for (const PadSlot& slot : Pads().slots)
        if (!slot.Empty() && Sdl().JoystickInstanceID(slot.Stick()) == id) return true;
    return false;
}

// The slot must hold a device: closing an empty generic slot would put its index on the free stack
// twice, and two devices would then share it.
void CloseSlot(int32_t index)
{
    PadSlot& slot = Pads().slots[index];
    if (slot.controller) Sdl().GameControllerClose(slot.controller);
    if (slot.joystick) Sdl().JoystickClose(slot.joystick);
    slot = PadSlot{};
    if (index >= Pads().standardCount) Pads().freeGeneric.push_back(index);
}

void Open(int device, bool scanStandard)
{
    if (Sdl().IsGameController(device)) {
        // With standard slots not scanned a controller is ignored altogether; it does not fall
        // back to a generic slot.
        if (!scanStandard) return;
        for (int32_t s = 0; s < Pads().standardCount; ++s) {
            if (Pads().slots[s].Empty()) {
                // A failed open stores null, which leaves the slot empty, and the next poll tries
                // the device again.
                Pads().slots[s].controller = Sdl().GameControllerOpen(device);
                return;
            }
        }
        return;   // every standard slot taken: the device is not visible
    }
    if (Pads().freeGeneric.empty()) return;
    SDL_Joystick* joystick = Sdl().JoystickOpen(device);
    if (!joystick) return;
    // The index is popped only after the open succeeded, so a device that fails to open does not
    // use up a slot.
    Pads().slots[Pads().freeGeneric.back()].joystick = joystick;
    Pads().freeGeneric.pop_back();
}

// -32768 .. 32767 to -1 .. 1, the bottom value clamped so both ends read a whole 1.
float AxisUnit(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

void ReadStandard(SDL_GameController* controller, PadReading& reading)
{
    for (int b = 0; b < kPadStandardButtons; ++b) {
        if (kStandardButtons[b] == SDL_CONTROLLER_BUTTON_INVALID) continue;
        reading.buttons[b] = Sdl().GameControllerGetButton(controller, kStandardButtons[b]) ? 1.0f : 0.0f;
    }
    // Triggers as a byte's worth of travel over 256, so a full pull reads 255/256.
    auto trigger = [controller](SDL_GameControllerAxis axis) {
        const int32_t raw = std::max<int32_t>(0, Sdl().GameControllerGetAxis(controller, axis));
        // The integer division comes first and gives whole steps: a raw 16384 becomes 127, so the
        // trigger reads 127/256, about 0.496.
        return static_cast<float>(raw * 255 / 32767) / 256.0f;
    };
    reading.buttons[kLeftTriggerButton] = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    reading.buttons[kRightTriggerButton] = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's vertical axes grow downwards; the standard layout's grow upwards.
    auto upwards = [controller](SDL_GameControllerAxis axis) {
        const int32_t raw = Sdl().GameControllerGetAxis(controller, axis);
        // Negating the lowest raw value, -32768, gives 32768, which is capped so that full up
        // reads 32767/32768. Full down, 32767, reads -32767/32768.
        return static_cast<float>(std::min(-raw, 32767)) / 32768.0f;
    };
    reading.axes[0] = static_cast<float>(Sdl().GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)) / 32768.0f;
    reading.axes[1] = upwards(SDL_CONTROLLER_AXIS_LEFTY);
    reading.axes[2] = static_cast<float>(Sdl().GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX)) / 32768.0f;
    reading.axes[3] = upwards(SDL_CONTROLLER_AXIS_RIGHTY);
    reading.buttonCount = kPadStandardButtons;
    reading.axisCount = kPadStandardAxes;
    const char* name = Sdl().GameControllerName(controller);
    reading.name = name ? name : "";
}

void ReadGeneric(SDL_Joystick* joystick, PadReading& reading)
{
    constexpr int32_t kPlainAxes = 32;
    constexpr int32_t kHats = 4;
    const int32_t buttons = std::clamp(Sdl().JoystickNumButtons(joystick), 0, kPadGenericButtons);
    for (int32_t b = 0; b < buttons; ++b)
        reading.buttons[b] = Sdl().JoystickGetButton(joystick, b) ? 1.0f : 0.0f;
    // Capped at 32 because the four hats own the axes from 32 to 39; a 33rd axis would overwrite
    // the first hat.
    const int32_t axes = std::clamp(Sdl().JoystickNumAxes(joystick), 0, kPlainAxes);
    for (int32_t a = 0; a < axes; ++a) reading.axes[a] = AxisUnit(Sdl().JoystickGetAxis(joystick, a));
    const int32_t hats = std::clamp(Sdl().JoystickNumHats(joystick), 0, kHats);
    for (int32_t h = 0; h < hats; ++h) {
        const int32_t direction = Hat_Centidegrees(Sdl().JoystickGetHat(joystick, h));
        // A centred hat leaves its pair at the (0, 0) that ClearReading set.
        if (direction < 0) continue;
        // 18000 hundredths of a degree are half a turn. Up gives (0, 1), right (9000) gives about
        // (1, 0), and up-right (4500) about (0.707, 0.707).
        const double angle = direction * 3.141592 / 18000.0;
        reading.axes[kPlainAxes + 2 * h] = static_cast<float>(std::sin(angle));
        reading.axes[kPlainAxes + 2 * h + 1] = static_cast<float>(std::cos(angle));
    }
    // The counts are those of the generic layout, not of the device; buttons and axes it lacks
    // read 0.
    reading.buttonCount = kPadGenericButtons;
    reading.axisCount = kPadGenericAxes;
    const char* name = Sdl().JoystickName(joystick);
    reading.name = name ? name : "";
}

void ClearReading(PadReading& reading)
{
    reading.present = false;
    reading.buttonCount = reading.axisCount = 0;
    std::fill(std::begin(reading.buttons), std::end(reading.buttons), 0.0f);
    std::fill(std::begin(reading.axes), std::end(reading.axes), 0.0f);
    reading.name.clear();   // keeps its storage: nothing is allocated per frame
}

}  // namespace

bool Platform_PadsStart()
{
    if (!Pads().started) {
        // Set before the attempt, so a failure is remembered and not retried at every poll until
        // Platform_PadsClose clears it.
        Pads().started = true;
        // SIGINT and SIGTERM keep ending the process: SDL would turn them into a quit event that a
        // busy or stuck game never reads.
        std::string error;
        if (const SdlLibrary* sdl = SdlLibrary_Get(error)) {
            // The hint has to be in place before the subsystem starts, as starting it also brings
            // up SDL's events.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            Pads().available = sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        } else {
            Pads().libraryError = error;
        }
    }
    return Pads().available;
}

std::string Platform_PadsTakeLibraryError() { return std::exchange(Pads().libraryError, std::string()); }

void Platform_PadsPoll(PadReading* readings, int32_t standardSlots, int32_t genericSlots, bool scanStandard)
{
    standardSlots = std::max(standardSlots, 0);
    genericSlots = std::max(genericSlots, 0);
    const int32_t total = standardSlots + genericSlots;
    // Done before the start check, so that every slot reads absent when SDL cannot be used. The
    // array must hold both kinds of slots together.
    for (int32_t s = 0; s < total; ++s) ClearReading(readings[s]);
    if (!Platform_PadsStart()) return;
    // True on the first poll, after a close, and when the caller changes either count. The reset
    // closes every device; the scan below opens them again in this same poll.
    if (standardSlots != Pads().standardCount || genericSlots != Pads().genericCount ||
        Pads().slots.size() != static_cast<size_t>(total))
        ResetSlots(standardSlots, genericSlots);

    Sdl().GameControllerUpdate();   // also updates every joystick
    for (int32_t s = 0; s < total; ++s) {
        const PadSlot& slot = Pads().slots[s];
        // A controller is also let go, though still attached, once the caller stops scanning
        // standard slots.
        const bool gone = !slot.Empty() && (!Sdl().JoystickGetAttached(slot.Stick()) || (slot.controller && !scanStandard));
        if (gone) CloseSlot(s);
    }
    // The scan comes after the closing above, so a slot freed in this poll can take a new device
    // at once.
    const int count = Sdl().NumJoysticks();
    for (int device = 0; device < count; ++device) {
        const SDL_JoystickID id = Sdl().JoystickGetDeviceInstanceID(device);
        // A negative id means the index no longer names a device. Devices without a free slot come
        // through here again at each poll.
        if (id >= 0 && !IsOpen(id)) Open(device, scanStandard);
    }
    for (int32_t s = 0; s < total; ++s) {
        const PadSlot& slot = Pads().slots[s];
        if (slot.Empty()) continue;
        readings[s].present = true;
        if (slot.controller) ReadStandard(slot.controller, readings[s]);
        else ReadGeneric(slot.joystick, readings[s]);
    }
}

void Platform_PadsSetVibration(int32_t slot, float left, float right)
{
    if (slot < 0 || slot >= static_cast<int32_t>(Pads().slots.size()) || Pads().slots[slot].Empty()) return;
    // Clamped before the cast, as a float outside Uint16's range has no defined conversion; 0.5
    // gives 32767.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // No duration: the motors keep their speed until the next change, as the game expects.
    Sdl().JoystickRumble(Pads().slots[slot].Stick(), motor(left), motor(right), 0);
}

void Platform_PadsClose()
{
    // Devices are closed while their subsystem is still running, then the subsystem is stopped.
    CloseAllSlots();
    if (Pads().available) Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Pads().started = Pads().available = false;
}
