#pragma once
// What the built-in variables read of the display device: the back buffer's size (browser_width,
// browser_height) and the anti-aliasing it supports (display_aa); and how a window position maps to
// the game's, for the virtual buttons' hit test. The graphics device installs itself here; without
// one there is no back buffer and no anti-aliasing (all 0), and window and game positions are the
// same.
#include <cstdint>

#include "platform/service_slot.h"

class DisplayService {
public:
    virtual ~DisplayService() = default;
    virtual int32_t BackBufferWidth() = 0;
    virtual int32_t BackBufferHeight() = 0;
    // The sum of the anti-aliasing sample counts (2, 4, 8) the device supports.
    virtual int32_t AntiAliasing() = 0;
    virtual void WindowToGame(int32_t& x, int32_t& y) = 0;
};

// The installed display, or the one without a device.
// Installing null puts back the one without a device.
extern constinit ServiceSlot<DisplayService> Display;
