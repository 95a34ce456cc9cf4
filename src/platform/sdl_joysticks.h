#pragma once
// The two legacy joysticks (1 and 2) as the first two joysticks SDL lists, read the way the old
// multimedia joystick interface reports them: axis positions from 0 to 65535 (32767 for an axis the
// device lacks), the first 32 buttons as bits, and the first hat in hundredths of a degree
// clockwise from up (65535 when centred or missing).
#include <cstdint>
#include <string>

struct LegacyJoystickState {
    uint32_t x = 32767, y = 32767, z = 32767, r = 32767, u = 32767, v = 32767;
    uint32_t buttons = 0;
    uint32_t pov = 65535;
};

// Capability flags, as the old interface sets them.
constexpr uint32_t kJoyCapsHasZ = 0x01;
constexpr uint32_t kJoyCapsHasR = 0x02;
constexpr uint32_t kJoyCapsHasU = 0x04;
constexpr uint32_t kJoyCapsHasV = 0x08;
constexpr uint32_t kJoyCapsHasPov = 0x10;

struct LegacyJoystickCaps {
    std::string name;
    int32_t axes = 0;
    int32_t buttons = 0;
    uint32_t flags = 0;
};

// `stick` 0 is joystick 1, 1 joystick 2. False when there is no such device (or no joystick
// support), leaving the output as it was.
bool Platform_LegacyJoystickRead(int32_t stick, LegacyJoystickState& state);
bool Platform_LegacyJoystickCaps(int32_t stick, LegacyJoystickCaps& caps);
// Closes the devices opened for reading.
void Platform_LegacyJoysticksClose();
