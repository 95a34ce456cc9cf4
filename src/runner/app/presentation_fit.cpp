/*
 * Sizes the screen to the current room, or to the area its visible views cover, and leaves it
 * alone when that already equals the window's start size.
 */
#include "runner/app/presentation_fit.h"

#include <algorithm>
#include <cstdint>

#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/window_ops.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/room.h"

void Window_FitToRoom()
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr) return;
    int32_t width = room->width, height = room->height;
    if (room->viewsEnabled) {
        // Visible ports only widen this 8 by 8 minimum: ports at x 0 and 640, each 640 wide, give
        // a width of 1280.
        width = height = 8;
        for (const RoomView& view : room->views) {
            if (!view.visible) continue;
            width = std::max(width, view.portX + view.portWidth);
            height = std::max(height, view.portY + view.portHeight);
        }
    }
    const int32_t screenWidth = Display_GetWidth(), screenHeight = Display_GetHeight();
    // A display size of 0 or less sets no limit.
    if (screenWidth > 0) width = std::min(width, screenWidth);
    if (screenHeight > 0) height = std::min(height, screenHeight);
    if (width == Window_GetStartWidth() && height == Window_GetStartHeight()) return;
    GR_D3D_SetScreenSize(width, height);
}
