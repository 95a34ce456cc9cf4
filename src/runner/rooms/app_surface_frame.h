#pragma once
// The application surface's turn in the room pass. At the start of each frame the surface is made
// (at the window's size the first time, at the size it had when it is switched on again), resized
// when a resize is pending, or freed when it has been switched off; the room is then drawn into it
// and, after Post-Draw, it is copied to the window before the GUI pass.
#include <cstdint>

struct AppSurfaceFrame {
    // The room is drawn into the surface in this frame (the switch as it stood at the frame's start).
    bool enabled = false;
    // The size the room is drawn at: the surface's, or the window's without a surface.
    int32_t width = 0;
    int32_t height = 0;
};

// Brings the surface in line with the switches and answers how this frame draws the room.
AppSurfaceFrame AppSurface_BeginFrame(int32_t windowWidth, int32_t windowHeight);
