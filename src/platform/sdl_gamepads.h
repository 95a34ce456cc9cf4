#pragma once
// Game controllers and joysticks through SDL, kept in numbered slots: a device that arrives takes
// the first free slot, one that goes away frees its slot.
#include <cstdint>
#include <string>

constexpr int32_t kPadReadButtons = 16;
constexpr int32_t kPadReadAxes = 4;

struct PadReading {
    bool present = false;
    float buttons[kPadReadButtons] = {};   // 0 or 1
    float axes[kPadReadAxes] = {};         // -1 .. 1
    std::string name;
};

// Opens newly attached devices into free slots (of `slotCount`), closes the ones gone, and reads
// every slot. Starts SDL's joystick support on first use; with none, every slot reads absent.
void Platform_PadsPoll(PadReading* readings, int32_t slotCount);
// Closes every device.
void Platform_PadsClose();
