#pragma once
// Window pixels and room coordinates: the table of the views drawn this frame (refreshed by the
// room pass's view update) and the mapping of a window position to the room through one view or
// through the view under it, and back. Window positions here are client-area pixels; through a
// view they are first taken relative to the application rectangle (window_ops.h), scaled to
// application-surface pixels and divided by the room pass's port scale.
#include <cstdint>

#include "core/pass_slot.h"

constexpr int32_t kWindowViewCount = 32;
// Mouse devices 0 to 9 have a window position; device 0 is the system mouse.
constexpr int32_t kWindowMouseDevices = 10;

struct WindowViewEntry {
    bool active = false;
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 0.0f, viewHeight = 0.0f;   // room units
    float portX = 0.0f, portY = 0.0f, portWidth = 0.0f, portHeight = 0.0f;   // application-surface pixels
    float angle = 0.0f;                                                     // degrees
    int32_t surfaceId = -1;   // -1: the view draws to the screen
    int32_t cameraId = -1;
};

struct WindowViewState {
    WindowViewEntry entries[kWindowViewCount];
    int32_t activeCount = 0;
};
extern constinit PassSlot<WindowViewState> WindowViewsPass;   // the game pass's member
inline WindowViewState& WindowViews_State() { return WindowViewsPass.Get(); }

// Index 0 to 31 only: the entry becomes active with these values.
void WindowView_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                    float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId);
void WindowView_Clear(int32_t index);
void WindowView_ClearAll();

// Window pixels relative to the application rectangle to room coordinates through view `index`.
// False, writing nothing, for an index above 31, an inactive entry or a port of width or height 0.
bool View_WindowToRoom(int32_t index, int32_t x, int32_t y, int32_t& outX, int32_t& outY);
// Room coordinates to window pixels through view `index`; an index above 31, an inactive entry or
// a view of width or height 0 gives the rounded room position.
void View_RoomToWindow(int32_t index, float roomX, float roomY, int32_t& outX, int32_t& outY);
// Window pixels to room coordinates through the view under the point: of the views drawn to the
// screen, the highest index that holds the point, else the lowest tried; without such views the
// window is scaled to the room.
void Window_ViewsToRoom(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
// A mouse device's room position: (0, 0) for a device outside 0 to 9, its window position when no
// room plays, else through the views.
void Window_DeviceToRoom(int32_t device, int32_t& outX, int32_t& outY);

// The system mouse in the window.
int32_t Window_MouseGetX();
int32_t Window_MouseGetY();
// The system mouse through view `index`; where that view shows nothing (inactive, or a port of
// size 0) the answer is the mouse's position relative to the application rectangle.
int32_t Window_ViewMouseGetX(int32_t index);
int32_t Window_ViewMouseGetY(int32_t index);
// A device's room position through the views.
int32_t Window_ViewsMouseGetX(int32_t device);
int32_t Window_ViewsMouseGetY(int32_t device);
