#pragma once
// The displays as the back end and the display built-ins see them: a record per adapter (here one
// per display) with its desktop mode and its 16- and 32-bit modes, the mode nearest to a size, and
// the display queries and changes. A display change sets one of the modes the first display lists:
// full screen then shows that mode, and the desktop gets its own mode back when the game leaves full
// screen or ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "core/pass_slot.h"

struct DisplayModeRecord {
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t refreshRate = 0;
    uint16_t modeNumber = 0;   // the mode's place in the display's list
    int32_t adapter = 0;
};

constexpr uint32_t kAdapterPortrait = 1;

struct AdapterRecord {
    uint32_t flags = 0;
    uint32_t adaptersInGroup = 1;
    std::string description;
    std::string deviceName;
    std::vector<DisplayModeRecord> modes;
    int32_t desktopX = 0;
    int32_t desktopY = 0;
    int32_t desktopWidth = 640;
    int32_t desktopHeight = 480;
    int32_t bitsPerPixel = 8;
    int32_t refreshRate = 60;
    bool interlaced = false;
    int32_t number = 0;
};

struct DisplayState {
    std::vector<AdapterRecord> adapters;
};
extern constinit PassSlot<DisplayState> DisplayPass;
inline DisplayState& Display_State() { return DisplayPass.Get(); }

// The adapter records of a display list (a display whose desktop mode is unknown keeps the
// defaults: 640 x 480, 8 bits, 60 Hz).
std::vector<AdapterRecord> Display_AdaptersOf(const std::vector<PlatformDisplay>& displays);
// Builds the adapter table from the displays there are now.
void Display_EnumerateAdapters();
// The mode of `modes` nearest to the size: one at least as large (least height excess, then least
// width excess), else the one of nearest area (32 bits first, then the refresh rate nearest 60 Hz).
// Null for an empty list.
const DisplayModeRecord* Display_FindModeIn(const std::vector<DisplayModeRecord>& modes, int32_t width, int32_t height);
// Over the first adapter's modes; null without one.
const DisplayModeRecord* Display_FindMode(int32_t width, int32_t height);
// The size full screen shows: the mode a display change chose for the window, else the first
// adapter's desktop size;
// false (and the size as it was) when neither is known.
bool Display_FullScreenSize(int32_t& width, int32_t& height);

// The first display's desktop size, refresh rate and colour depth; -1 without a display.
int32_t Display_GetWidth();
int32_t Display_GetHeight();
int32_t Display_GetFrequency();
int32_t Display_GetColourDepth();
// The place in the display's list of the mode a change asks for: each value 0 or less keeps that part
// of the mode the display shows now, and the mode must be listed with all four parts; -1 when it is not.
int32_t Display_ModeIndexIn(const PlatformDisplay& display, int32_t width, int32_t height, int32_t frequency,
                            int32_t bits);
// A change succeeds when the first display lists the mode it asks for (a change that asks for nothing,
// every value 0 or less, succeeds and changes nothing). The test changes nothing; the others make full
// screen show that mode, at once when the window is full screen, else when it goes full screen.
bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t bits);
bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t bits);
bool Display_SetSize(int32_t width, int32_t height);
bool Display_SetFrequency(int32_t frequency);
bool Display_SetColourDepth(int32_t bits);
// The mouse in desktop pixels (0 without a display); moving it happens only while the main window
// has the focus.
int32_t Display_MouseGetX();
int32_t Display_MouseGetY();
void Display_MouseSet(int32_t x, int32_t y);
