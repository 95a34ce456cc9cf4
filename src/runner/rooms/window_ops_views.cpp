/*
 * Converts positions between window and room through a table of view entries. A window position
 * becomes a surface pixel, then a port-relative pixel, then a room position, by the camera's
 * inverse matrix when the layer model is active and by the entry's own rectangle and angle
 * otherwise. The mouse functions at the end feed the frame's input into the same path. The table's
 * setters keep activeCount equal to the number of active entries, so the flag should change only
 * through them.
 */
#include "runner/rooms/window_ops_views.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/float_to_int.h"
#include "core/game_state.h"
#include "graphics/matrix.h"
#include "graphics/window_ops.h"
#include "runner/input/input_state.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_camera_service.h"

namespace {

// In degrees: a smaller turn takes the plain scaling path, without sine and cosine.
constexpr float kAngleEpsilon = 0.01f;

// The bounds are tested before the entry is read, so callers may pass an index straight from a
// script and test only for null.
const WindowViewEntry* ActiveEntry(int32_t index)
{
    if (index < 0 || index >= kWindowViewCount || !WindowViews_State().entries[index].active) return nullptr;
    return &WindowViews_State().entries[index];
}

// The application surface's size; the window's client size while there is none.
float SurfaceWidth()
{
    return GameState_Get().applicationSurfaceWidth > 0 ? float(GameState_Get().applicationSurfaceWidth) : float(Window_GetWidth());
}

float SurfaceHeight()
{
    return GameState_Get().applicationSurfaceHeight > 0 ? float(GameState_Get().applicationSurfaceHeight)
                                                     : float(Window_GetHeight());
}

// `size` over the part of the window that shows the picture along one axis; 1 while the window
// has no size (no device), so that positions pass unscaled.
float OverShown(float size, int32_t windowSize, int32_t margin)
{
    // The margin counts on both sides: a window of 1000 with a margin of 100 shows 800, so a size
    // of 400 gives 0.5.
    const int32_t shown = windowSize - 2 * margin;
    return shown > 0 ? size / float(shown) : 1.0f;
}

// A window position relative to the application rectangle in application-surface pixels, scaled
// by the port scale.
void SurfacePixel(int32_t x, int32_t y, int32_t& px, int32_t& py)
{
    const WindowRect rect = Window_GetApplicationRect();
    const RoomRenderState& render = RoomRender_State();
    // A surface of 640 in a window of 1280 without margin, at port scale 1, takes x 200 to 100; at
    // port scale 2 it becomes 50.
    px = Float_ToInt32Trunc(OverShown(SurfaceWidth(), Window_GetWidth(), rect.left) / render.portScaleX * float(x));
    py = Float_ToInt32Trunc(OverShown(SurfaceHeight(), Window_GetHeight(), rect.top) / render.portScaleY * float(y));
}

bool UsesCameras() { return LoadState_Get().layerModelActive; }

// A surface pixel relative to a port edge anywhere in the 32-bit range: the difference is taken in
// 64 bits and kept within an int's range.
int32_t PortRelative(int32_t pixel, float portEdge)
{
    // Pixel 2000000000 against a port edge of -2000000000 differs by 4000000000, which is clamped
    // to 2147483647.
    const int64_t relative = int64_t(pixel) - Float_ToInt32Trunc(portEdge);
    return int32_t(std::clamp<int64_t>(relative, INT32_MIN, INT32_MAX));
}

// The room position of surface pixel (px, py), relative to the entry's port, through the entry.
void PortPixelToRoom(const WindowViewEntry& view, int32_t px, int32_t py, int32_t& outX, int32_t& outY)
{
    // Set first, so that a camera without an inverse matrix yields the port-relative pixel itself.
    outX = px;
    outY = py;
    if (UsesCameras()) {
        float m[16];
        if (!ViewCameras().InverseViewProjection(view.cameraId, m)) return;
        // The port's span becomes -1 to 1: pixel 160 of a port 640 wide gives -0.5.
        const float nx = float(px) / view.portWidth * 2.0f - 1.0f;
        const float ny = float(py) / view.portHeight * 2.0f - 1.0f;
        // The point is taken at depth 0 with w 1, so the third matrix column plays no part and
        // nothing is divided by w.
        outX = Float_ToInt32Trunc(nx * m[0] + ny * m[4] + m[12]);
        outY = Float_ToInt32Trunc(nx * m[1] + ny * m[5] + m[13]);
        return;
    }
    const float rx = float(px) * view.viewWidth / view.portWidth;
    const float ry = float(py) * view.viewHeight / view.portHeight;
    if (std::fabs(view.angle) < kAngleEpsilon) {
        outX = Float_ToInt32Nearest(view.viewX + rx);
        outY = Float_ToInt32Nearest(view.viewY + ry);
        return;
    }
    // The turn is about the view's centre, in room units after scaling. At 90 degrees a point 10
    // units right of the centre lands 10 units below it.
    const float a = -view.angle * kDegreesToRadians;
    const float cx = rx - view.viewWidth / 2.0f;
    const float cy = ry - view.viewHeight / 2.0f;
    outX = Float_ToInt32Nearest(view.viewX + view.viewWidth / 2.0f + std::cos(a) * cx + std::sin(a) * cy);
    outY = Float_ToInt32Nearest(view.viewY + view.viewHeight / 2.0f - std::sin(a) * cx + std::cos(a) * cy);
}

// The index must not be negative; the upper bound comes first because the table may be walked past
// the room's own views. Both flags are needed: the entry dates from the last update, while the
// room's view may have been hidden since.
bool ShowsOnScreen(const CGameRoom& room, int32_t index)
{
    return index < kRoomViewCount && WindowViews_State().entries[index].active && room.views[index].visible &&
           WindowViews_State().entries[index].surfaceId == -1;
}

void DeviceWindowPosition(int32_t device, int32_t& x, int32_t& y)
{
    // Devices other than 0 report (0, 0).
    x = y = 0;
    if (device != 0) return;
    x = IO_FrameInput().mouseX;
    y = IO_FrameInput().mouseY;
}

}  // namespace

void WindowView_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                    float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId)
{
    if (index < 0 || index >= kWindowViewCount) return;
    WindowViewEntry& entry = WindowViews_State().entries[index];
    // Counted only on the change from inactive, so overwriting an active entry leaves the count
    // right.
    if (!entry.active) ++WindowViews_State().activeCount;
    entry.active = true;
    entry.portX = portX;
    entry.portY = portY;
    entry.portWidth = portWidth;
    entry.portHeight = portHeight;
    entry.viewX = viewX;
    entry.viewY = viewY;
    entry.viewWidth = viewWidth;
    entry.viewHeight = viewHeight;
    entry.angle = angle;
    entry.surfaceId = surfaceId;
    entry.cameraId = cameraId;
}

void WindowView_Clear(int32_t index)
{
    // An inactive entry returns early, or clearing it twice would lower the count twice.
    if (index < 0 || index >= kWindowViewCount || !WindowViews_State().entries[index].active) return;
    WindowViews_State().entries[index].active = false;
    --WindowViews_State().activeCount;
}

void WindowView_ClearAll()
{
    // Only the flag is reset; the other fields keep old values, so test active before reading
    // them.
    for (WindowViewEntry& entry : WindowViews_State().entries) entry.active = false;
    WindowViews_State().activeCount = 0;
}

bool View_WindowToRoom(int32_t index, int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    const WindowViewEntry* view = ActiveEntry(index);
    // The port's size is a divisor further on. The outputs stay untouched here, which
    // Window_ViewMouseGetX and Window_ViewMouseGetY rely on.
    if (view == nullptr || view->portWidth == 0.0f || view->portHeight == 0.0f) return false;
    int32_t px = 0, py = 0;
    SurfacePixel(x, y, px, py);
    px = PortRelative(px, view->portX);
    py = PortRelative(py, view->portY);
    PortPixelToRoom(*view, px, py, outX, outY);
    return true;
}

void View_RoomToWindow(int32_t index, float roomX, float roomY, int32_t& outX, int32_t& outY)
{
    // This answer also stands in camera mode when there is no inverse matrix or it cannot be
    // inverted.
    outX = Float_ToInt32Nearest(roomX);
    outY = Float_ToInt32Nearest(roomY);
    const WindowViewEntry* view = ActiveEntry(index);
    if (view == nullptr || view->viewWidth == 0.0f || view->viewHeight == 0.0f) return;
    if (UsesCameras()) {
        float inverse[16];
        if (!ViewCameras().InverseViewProjection(view->cameraId, inverse)) return;
        // The camera keeps the inverse; the forward matrix is its inverse.
        Matrix forward;
        Matrix back;
        for (int i = 0; i < 16; ++i) back.m[i] = inverse[i];
        if (!Matrix_Inverse(forward, back)) return;
        const float* m = forward.m;
        // Unlike the way to the room, this one divides by w.
        const float w = m[3] * roomX + m[7] * roomY + m[15];
        const float sx = (m[0] * roomX + m[4] * roomY + m[12]) / w;
        const float sy = (m[1] * roomX + m[5] * roomY + m[13]) / w;
        // From -1 to 1 back to the port: 0.5 in a port 640 wide at x 100 gives 0.75 * 640 + 100 =
        // 580.
        outX = Float_ToInt32Trunc((sx * 0.5f + 0.5f) * view->portWidth + view->portX);
        outY = Float_ToInt32Trunc((sy * 0.5f + 0.5f) * view->portHeight + view->portY);
        return;
    }
    const float cx = (roomX - view->viewX) * view->portWidth / view->viewWidth;
    const float cy = (roomY - view->viewY) * view->portHeight / view->viewHeight;
    if (std::fabs(view->angle) < kAngleEpsilon) {
        outX = Float_ToInt32Nearest(view->portX + cx);
        outY = Float_ToInt32Nearest(view->portY + cy);
        return;
    }
    // The angle keeps its sign here, where PortPixelToRoom negates it, because the turn goes the
    // other way; it is made in port pixels, about the port's centre.
    const float a = view->angle * kDegreesToRadians;
    const float dx = cx - view->portWidth / 2.0f;
    const float dy = cy - view->portHeight / 2.0f;
    outX = Float_ToInt32Nearest(view->portX + view->portWidth / 2.0f + std::cos(a) * dx + std::sin(a) * dy);
    outY = Float_ToInt32Nearest(view->portY + view->portHeight / 2.0f + std::cos(a) * dy - std::sin(a) * dx);
}

void Window_ViewsToRoom(int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    // View_WindowToRoom expects positions relative to this rectangle, so the offset is removed
    // once, before either branch.
    const WindowRect rect = Window_GetApplicationRect();
    x -= rect.left;
    y -= rect.top;
    const CGameRoom* room = Room_Current();
    bool anyView = false;
    // Without a room anyView stays false, which lets the loop over the views below use room
    // without a null test.
    for (int32_t i = 0; room != nullptr && i < kRoomViewCount; ++i) anyView = anyView || ShowsOnScreen(*room, i);
    if (!anyView) {
        float scaleX = 1.0f, scaleY = 1.0f;
        if (room != nullptr) {
            scaleX = OverShown(float(room->width), Window_GetWidth(), rect.left);
            scaleY = OverShown(float(room->height), Window_GetHeight(), rect.top);
        }
        // A room 640 wide in a window of 1280 without margin takes x 100 to 50; without a room the
        // scale stays 1.
        outX = Float_ToInt32Trunc(float(x) * scaleX);
        outY = Float_ToInt32Trunc(float(y) * scaleY);
        return;
    }
    // The outputs are not reset between turns: when no view holds the point, the last successful
    // conversion remains. If none succeeds they keep the caller's values, which
    // Window_DeviceToRoom has set to 0.
    for (int32_t i = kWindowViewCount - 1; i >= 0; --i) {
        if (!ShowsOnScreen(*room, i)) continue;
        const WindowViewEntry& view = WindowViews_State().entries[i];
        if (!View_WindowToRoom(i, x, y, outX, outY)) continue;
        bool inside;
        if (UsesCameras()) {
            // With cameras the test is made on the surface pixel against the port. The far edges
            // are excluded, so pixel 640 belongs to a port starting at 640 and not to one ending
            // there.
            int32_t px = 0, py = 0;
            SurfacePixel(x, y, px, py);
            inside = float(px) >= view.portX && float(px) < view.portX + view.portWidth && float(py) >= view.portY &&
                     float(py) < view.portY + view.portHeight;
        } else {
            // Without cameras the converted room position is tested against the view's rectangle,
            // its angle left out.
            inside = float(outX) >= view.viewX && float(outX) < view.viewX + view.viewWidth &&
                     float(outY) >= view.viewY && float(outY) < view.viewY + view.viewHeight;
        }
        if (inside) return;
    }
}

void Window_DeviceToRoom(int32_t device, int32_t& outX, int32_t& outY)
{
    outX = outY = 0;
    if (device < 0 || device >= kWindowMouseDevices) return;
    int32_t x = 0, y = 0;
    DeviceWindowPosition(device, x, y);
    // The raw window position is given here, without the application rectangle's offset removed.
    if (Room_Current() == nullptr) {
        outX = x;
        outY = y;
        return;
    }
    Window_ViewsToRoom(x, y, outX, outY);
}

int32_t Window_MouseGetX() { return IO_FrameInput().mouseX; }

int32_t Window_MouseGetY() { return IO_FrameInput().mouseY; }

int32_t Window_ViewMouseGetX(int32_t index)
{
    const WindowRect rect = Window_GetApplicationRect();
    int32_t x = Window_MouseGetX() - rect.left, y = Window_MouseGetY() - rect.top;
    // The inputs are passed by value, so x and y can serve as outputs too; on failure they keep
    // the relative position.
    View_WindowToRoom(index, x, y, x, y);
    return x;
}

int32_t Window_ViewMouseGetY(int32_t index)
{
    const WindowRect rect = Window_GetApplicationRect();
    int32_t x = Window_MouseGetX() - rect.left, y = Window_MouseGetY() - rect.top;
    View_WindowToRoom(index, x, y, x, y);
    return y;
}

int32_t Window_ViewsMouseGetX(int32_t device)
{
    // Both axes are converted together, since a rotated view or a camera matrix can make each
    // depend on the other.
    int32_t x = 0, y = 0;
    Window_DeviceToRoom(device, x, y);
    return x;
}

int32_t Window_ViewsMouseGetY(int32_t device)
{
    int32_t x = 0, y = 0;
    Window_DeviceToRoom(device, x, y);
    return y;
}
