#pragma once
// The application surface reaching the window: after the room has been drawn into it, it is drawn
// over the window rectangle, or, with keep aspect ratio on, over the largest centred part of it that
// has the surface's shape (the window colour stays in the bars on either side).
#include <cstdint>

// Where a picture of (sourceWidth x sourceHeight) lands in a target of (width x height): the whole
// target, or, keeping the aspect ratio, the largest centred part of it that has the picture's shape.
struct PicturePlacement {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
PicturePlacement Picture_Place(float sourceWidth, float sourceHeight, float width, float height, bool keepAspect);

// Draws surface `surface` into (x, y, width, height) of the current target. With `setStates` the
// device draws it with culling, depth, lighting, fog, blending, alpha test and stencil off, and
// every cached state is sent again afterwards. Nothing when the surface has no texture.
void AppSurface_DrawToWindow(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool keepAspect,
                             bool setStates);
// Whether AppSurface_DrawToWindow with the same arguments and `setStates`, called with nothing
// drawn in between, would replace every pixel of the back buffer: a clear of the window just
// before it would show nowhere.
bool AppSurface_CopyReplacesWindow(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                   bool keepAspect);
