#pragma once
// The displays SDL reports, each with the mode it shows now, the desktop's own mode and the modes it
// lists, and the mouse in desktop coordinates. Nothing is listed while there is no display.
#include <cstdint>
#include <string>
#include <vector>

struct PlatformDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;   // hertz, 0 when unknown
    bool operator==(const PlatformDisplayMode&) const = default;
};

struct PlatformDisplay {
    std::string name;
    int32_t x = 0;             // the desktop's place and mode
    int32_t y = 0;
    PlatformDisplayMode desktop;    // the mode the display shows now
    // The desktop's own mode, which the display shows again once the game leaves full screen or ends.
    PlatformDisplayMode original;
    std::vector<PlatformDisplayMode> modes;
};

std::vector<PlatformDisplay> Platform_ListDisplays();

// The mouse in desktop pixels; false without a display.
bool Platform_GlobalMouse(int32_t& x, int32_t& y);
void Platform_WarpGlobalMouse(int32_t x, int32_t y);
