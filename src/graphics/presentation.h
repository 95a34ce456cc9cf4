#pragma once
// The application surface reaching the window: after the room has been drawn into it, it is drawn
// over the window rectangle, or, with keep aspect ratio on, over the largest centred part of it that
// has the surface's shape (the window colour stays in the bars on either side).
#include <cstdint>

// Draws surface `surface` into (x, y, width, height) of the current target. With `setStates` the
// device draws it with culling, depth, lighting, fog, blending, alpha test and stencil off, and
// every cached state is sent again afterwards. Nothing when the surface has no texture.
void AppSurface_DrawToWindow(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool keepAspect,
                             bool setStates);
