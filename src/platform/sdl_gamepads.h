#pragma once
// Gamepads through SDL, kept in numbered slots of two kinds:
// - standard slots take game controllers (devices SDL knows a button layout for), read in the
//   standard pad layout: 16 buttons (d-pad up, down, left, right, start, back, left stick, right
//   stick, left shoulder, right shoulder, left trigger, right trigger, A, B, X, Y; the triggers as
//   values from 0 to 255/256) and 4 axes (left X, left Y, right X, right Y; up is positive);
// - generic slots take every other joystick, read in the generic layout: up to 128 buttons, its
//   first 32 axes, and its first four hats as (sine, cosine) pairs of their angle in axes 32-39
//   ((0, 0) when centred).
// A game controller arriving takes the lowest free standard slot; another joystick takes the
// generic slot freed last, or the lowest one never used.
#include <cstdint>
#include <string>

constexpr int32_t kPadStandardButtons = 16;
constexpr int32_t kPadStandardAxes = 4;
constexpr int32_t kPadGenericButtons = 128;
constexpr int32_t kPadGenericAxes = 40;

struct PadReading {
    bool present = false;
    int32_t buttonCount = 0;   // values given in `buttons` and `axes`; the rest read 0
    int32_t axisCount = 0;
    float buttons[kPadGenericButtons] = {};
    float axes[kPadGenericAxes] = {};
    std::string name;
};

// Starts SDL's game-controller support (once); false when SDL cannot give it.
bool Platform_PadsStart();
// Why the pads could not be started when the SDL2 library itself could not be loaded, once: later
// calls answer empty.
std::string Platform_PadsTakeLibraryError();
// Opens newly attached devices into free slots, closes the ones gone and reads every slot:
// `readings` holds `standardSlots` standard slots followed by `genericSlots` generic ones.
// With `scanStandard` false no game controller is opened or read. Without SDL's support every
// slot reads absent.
void Platform_PadsPoll(PadReading* readings, int32_t standardSlots, int32_t genericSlots, bool scanStandard);
// Rumble of the device in a slot, each motor from 0 to 1; nothing for an empty slot or a device
// without motors.
void Platform_PadsSetVibration(int32_t slot, float left, float right);
// Closes every device and stops SDL's game-controller support.
void Platform_PadsClose();
