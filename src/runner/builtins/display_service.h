#pragma once
// What the built-in variables read of the display device: the back buffer's size (browser_width,
// browser_height) and the anti-aliasing it supports (display_aa). The graphics device installs
// itself here; without one there is no back buffer and no anti-aliasing (all 0).
#include <cstdint>

class DisplayService {
public:
    virtual ~DisplayService() = default;
    virtual int32_t BackBufferWidth() = 0;
    virtual int32_t BackBufferHeight() = 0;
    // The sum of the anti-aliasing sample counts (2, 4, 8) the device supports.
    virtual int32_t AntiAliasing() = 0;
};

// The installed display, or the one without a device.
DisplayService& Display();
// Null puts back the one without a device.
void Display_Install(DisplayService* service);
