#pragma once
// The device's set-up, its reset (which applies every display change: window size, full screen,
// vertical sync) and the requests that wait for it. The GL device never loses its device, but a
// display change still goes through the reset, which frees what lives on the device first.
#include <cstdint>
#include <string>
#include "core/pass_slot.h"

struct DeviceSetupState {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    // The area pixel reads and the default viewport cover; never larger than the display.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool verticalSync = false;
    bool alternateSync = false;
    // Multisampling asked for (0, 2, 4, 8 or 16) and the sample counts the device offers (an OR of
    // them).
    int32_t multisample = 0;
    uint32_t multisampleSupport = 0;
    bool fullScreen = false;         // asked for
    bool deviceFullScreen = false;   // as the last set-up or reset made it
    int32_t pendingWidth = -1;       // a client size waiting for the reset, -1 none
    int32_t pendingHeight = -1;
    bool resizePending = false;      // the user resized the window: the reset does not centre it
    int32_t preFullScreenWidth = -1;
    int32_t preFullScreenHeight = -1;
    // 0 idle; 10 after a window-size request, 1 after a mode request; counted down each frame.
    int32_t displayChangeCountdown = 0;
    bool keepAspectRatio = false;
    // The client size to return to from full screen when there is no window to ask.
    int32_t windowedWidth = 0;
    int32_t windowedHeight = 0;
    // The alternate synchronisation's pacing: the last two presents (microseconds, -1 none) and the
    // drift it corrects.
    int64_t lastPresent = -1;
    int64_t previousPresent = -1;
    int64_t presentDrift = 0;
};
extern constinit PassSlot<DeviceSetupState> DeviceSetupPass;
inline DeviceSetupState& DeviceSetup_State() { return DeviceSetupPass.Get(); }

// The presentation interval: 1 (the vertical blank) with alternate synchronisation or vertical
// sync, else 0.
int32_t DeviceSetup_SwapInterval();

// With the alternate synchronisation and vertical sync on (and no reset due this frame), waits
// until 0.9 of a refresh period before the frame is due, corrected by the drift of earlier frames,
// so that the present that follows lands on the first vertical blank after it.
void DeviceSetup_PacePresent();

// Graphics start-up: the device for the game's window size and option flags (0x1 full screen,
// 0x2 vertical sync, 0x8 interpolate colours between pixels, 0x10 keep aspect ratio), its states,
// viewport and default view. False when no device could be made.
bool GR_D3D_Init(int32_t width, int32_t height, uint32_t optionFlags);
// Applies the waiting requests to the device; false (requests kept) when it fails.
bool GR_D3D_ResetDevice();
// The reset a display change takes: what lives on the device is freed first, then the device is
// reset, cleared and given its states again.
bool GR_D3D_Reset();
// Releases the device at the end of the game.
void GR_D3D_Quit();
void GR_D3D_SetScreenSize(int32_t width, int32_t height);
// Applies a waiting client size to the window (windowed only).
void Window_ApplyPendingSize();
// The display change's countdown, run once per frame: it takes a size change of the window as a
// request, applies a waiting size while counting down and resets the device at 1.
void DeviceSetup_FrameTick();
// Asks for a reset with the window at that client size.
void DeviceSetup_RequestSize(int32_t width, int32_t height);
// Leaves full screen (before a box is shown), closing and reopening an open frame round the reset.
void Window_LeaveFullScreen();
// Multisampling (2, 4, 8 or 16; anything else none) and vertical sync for the next reset.
void Display_SetAntialias(int32_t level);
void Display_SetVSync(bool on);
// An adapter whose name says Intel switches clears to drawn quads (and batches to small ones),
// unless the vanilla-graphics option is on.
void Display_CheckAdapterName(std::string name);
