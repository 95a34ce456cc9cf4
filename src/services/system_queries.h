#pragma once
// The device and system queries: configuration, language and region, the system information map,
// focus and the pause state, timers, screen density, network state, the fixed answers of devices
// this desktop does not have, and opening addresses in the user's browser.
#include <cstdint>

#include "core/builtin_registry.h"
#include "core/pass_slot.h"

struct PauseState {
    bool registered = false;   // the window lost activation since the last service step
    bool paused = false;       // what os_is_paused answers
};
extern constinit PassSlot<PauseState> PausePass;   // services/services_pass.cpp
inline PauseState& Pause_State() { return PausePass.Get(); }

// The window lost activation to another program (or to nothing).
void Services_NotePauseEvent();
// Once per frame in the service step: a registered pause makes the game paused for one frame.
void Services_UpdatePauseState();

// The index of a new map describing the video adapters (five keys per adapter).
int32_t Platform_BuildOSInfoMap();

namespace SystemBuiltins {
extern const BuiltinHandler GetConfig, GetInfo, GetLanguage, GetRegion, IsPaused, IsNetworkConnected, HasFocus,
    CodeIsCompiled, GetTimer, GetPlatform, GetDevice, GetCpuDetails, DpiX, DpiY, TiltX, TiltY, TiltZ, KeypadOpen,
    MouseRawX, MouseRawY, UrlGetDomain, PowersaveEnable, LockOrientation, UrlOpen, UrlOpenExt, UrlOpenFull;
}  // namespace SystemBuiltins
