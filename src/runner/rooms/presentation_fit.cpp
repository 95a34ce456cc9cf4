#include "runner/rooms/presentation_fit.h"

#include <algorithm>
#include <cstdint>

#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/window_ops.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

// The largest side the window is ever asked for (the client size the main window allows when no
// maximum is set); ports and rooms come from game files and saves, so their sums are taken in 64
// bits and brought within this before they become a screen size.
constexpr int64_t kLargestScreenSide = 16384;

int32_t ScreenSide(int64_t extent, int32_t displaySide)
{
    int64_t limit = kLargestScreenSide;
    if (displaySide > 0) limit = std::min<int64_t>(limit, displaySide);
    return int32_t(std::clamp<int64_t>(extent, 1, limit));
}

}  // namespace

void Window_FitToRoom()
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr) return;
    int64_t width = room->width, height = room->height;
    if (room->viewsEnabled) {
        width = height = 8;
        for (const RoomView& view : room->views) {
            if (!view.visible) continue;
            width = std::max(width, int64_t(view.portX) + view.portWidth);
            height = std::max(height, int64_t(view.portY) + view.portHeight);
        }
    }
    const int32_t screenWidth = ScreenSide(width, Display_GetWidth());
    const int32_t screenHeight = ScreenSide(height, Display_GetHeight());
    if (screenWidth == Window_GetStartWidth() && screenHeight == Window_GetStartHeight()) return;
    GR_D3D_SetScreenSize(screenWidth, screenHeight);
}
