/*
 * Settles the application surface at the start of a frame and reports the size to draw at. While
 * it is switched on, the size is fixed first, then a missing surface is made, then a pending
 * resize is applied. While it is off, the size follows the window and the surface is freed. All of
 * this state lives in GameState, including last frame's switch, which reveals the moment of
 * switching on.
 */
#include "runner/rooms/app_surface_frame.h"

#include "core/game_state.h"
#include "graphics/surface.h"
#include "graphics/window_ops.h"

namespace {

// A size that was never set (-1) falls back to the window's.
void SizeOrWindow(int32_t& width, int32_t& height, int32_t windowWidth, int32_t windowHeight)
{
    // One unusable side replaces both, so the two sizes are never mixed: 640 by -1 in an 800 by
    // 600 window gives 800 by 600.
    if (width <= 0 || height <= 0) {
        width = windowWidth;
        height = windowHeight;
    }
}

// A new application surface's size becomes the window's windowed size, the one leaving full
// screen returns to.
void MakeSurface(GameState& game)
{
    const int32_t id = Surface_Create(game.applicationSurfaceWidth, game.applicationSurfaceHeight, -1);
    // On failure the stored id stays as it was, so the next frame with the switch on tries again.
    if (id < 0) return;
    game.applicationSurface = id;
    Window_SetStartSize(game.applicationSurfaceWidth, game.applicationSurfaceHeight);
}

}  // namespace

AppSurfaceFrame AppSurface_BeginFrame(int32_t windowWidth, int32_t windowHeight)
{
    GameState& game = GameState_Get();
    if (game.applicationSurfaceEnabled != 0) {
        // While the surface was off, the branch below overwrote its size with the window's, so the
        // size is put back from the saved pair.
        if (game.applicationSurfaceEnabledLastFrame == 0) {
            game.applicationSurfaceWidth = game.applicationSurfaceRestoreWidth;
            game.applicationSurfaceHeight = game.applicationSurfaceRestoreHeight;
        }
        SizeOrWindow(game.applicationSurfaceWidth, game.applicationSurfaceHeight, windowWidth, windowHeight);
        if (game.applicationSurface < 0 || !Surface_Exists(game.applicationSurface)) MakeSurface(game);
        // This comes after the creation so that the resize has a surface to act on. A request made
        // while the switch is off stays pending until it is on.
        if (game.pendingSurfaceResize != 0) {
            game.pendingSurfaceResize = 0;
            // Surface_Resize keeps the application surface's cached size in step.
            Surface_Resize(game.applicationSurface, game.pendingSurfaceWidth, game.pendingSurfaceHeight);
        }
    } else {
        game.applicationSurfaceWidth = windowWidth;
        game.applicationSurfaceHeight = windowHeight;
        if (Surface_Exists(game.applicationSurface)) {
            Surface_Free(game.applicationSurface, true);
            game.applicationSurface = kNoApplicationSurface;
        }
    }
    game.applicationSurfaceEnabledLastFrame = game.applicationSurfaceEnabled;
    // Existence is tested again because the creation may have failed; the frame then falls back to
    // the window's size.
    const bool enabled = game.applicationSurfaceEnabled != 0 && Surface_Exists(game.applicationSurface);
    return AppSurfaceFrame{enabled, enabled ? game.applicationSurfaceWidth : windowWidth,
                           enabled ? game.applicationSurfaceHeight : windowHeight};
}
