#pragma once
// SDL2, opened the first time a window, a message box, a text-input box, the clipboard or an input
// device needs it instead of at program start: with its dependencies (display servers, sound
// servers, input helpers) it is about fifty libraries that a run without a window would load for
// nothing. Only SDL's types and constants come from its header; the platform layer calls it
// through the table below.
#include <SDL2/SDL.h>

#include <string>

#define GS_SDL_FUNCTIONS(X) \
    X(CaptureMouse) \
    X(CreateCursor) \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateSystemCursor) \
    X(CreateWindow) \
    X(DestroyWindow) \
    X(FreeCursor) \
    X(FreeSurface) \
    X(GL_CreateContext) \
    X(GL_DeleteContext) \
    X(GL_GetProcAddress) \
    X(GL_MakeCurrent) \
    X(GL_SetAttribute) \
    X(GL_SetSwapInterval) \
    X(GL_SwapWindow) \
    X(GameControllerClose) \
    X(GameControllerGetAxis) \
    X(GameControllerGetButton) \
    X(GameControllerGetJoystick) \
    X(GameControllerName) \
    X(GameControllerOpen) \
    X(GameControllerUpdate) \
    X(GetClipboardText) \
    X(GetCurrentDisplayMode) \
    X(GetDesktopDisplayMode) \
    X(GetDisplayBounds) \
    X(GetDisplayDPI) \
    X(GetDisplayMode) \
    X(GetDisplayName) \
    X(GetDisplayUsableBounds) \
    X(GetError) \
    X(GetGlobalMouseState) \
    X(GetHint) \
    X(GetKeyboardState) \
    X(GetModState) \
    X(GetNumDisplayModes) \
    X(GetNumVideoDisplays) \
    X(GetWindowBordersSize) \
    X(GetWindowDisplayIndex) \
    X(GetWindowFlags) \
    X(GetWindowID) \
    X(GetWindowPosition) \
    X(GetWindowSize) \
    X(GetWindowSurface) \
    X(HasClipboardText) \
    X(InitSubSystem) \
    X(IsGameController) \
    X(IsTextInputActive) \
    X(JoystickClose) \
    X(JoystickGetAttached) \
    X(JoystickGetAxis) \
    X(JoystickGetButton) \
    X(JoystickGetDeviceInstanceID) \
    X(JoystickGetHat) \
    X(JoystickInstanceID) \
    X(JoystickName) \
    X(JoystickNumAxes) \
    X(JoystickNumButtons) \
    X(JoystickNumHats) \
    X(JoystickOpen) \
    X(JoystickRumble) \
    X(JoystickUpdate) \
    X(NumJoysticks) \
    X(PollEvent) \
    X(PushEvent) \
    X(QuitSubSystem) \
    X(RaiseWindow) \
    X(ResetHint) \
    X(SetClipboardText) \
    X(SetCursor) \
    X(SetHint) \
    X(SetModState) \
    X(SetWindowBordered) \
    X(SetWindowDisplayMode) \
    X(SetWindowFullscreen) \
    X(SetWindowMaximumSize) \
    X(SetWindowMinimumSize) \
    X(SetWindowPosition) \
    X(SetWindowSize) \
    X(SetWindowTitle) \
    X(ShowCursor) \
    X(ShowMessageBox) \
    X(ShowSimpleMessageBox) \
    X(ShowWindow) \
    X(StartTextInput) \
    X(StopTextInput) \
    X(UpdateWindowSurface) \
    X(UpperBlit) \
    X(WaitEventTimeout) \
    X(WarpMouseGlobal) \
    X(WarpMouseInWindow) \
    X(WasInit) \
    X(free)

struct SdlLibrary {
#define GS_SDL_SLOT(name) decltype(&::SDL_##name) name = nullptr;
    GS_SDL_FUNCTIONS(GS_SDL_SLOT)
#undef GS_SDL_SLOT
};

// The installed SDL2's functions, loaded by the first call (from any thread); null when the library
// or one of its functions is missing, with the reason in `error`. Later calls answer the same
// without trying again.
const SdlLibrary* SdlLibrary_Get(std::string& error);
// The functions when SDL2 is in the process already (loaded through the table, or linked into the
// program), without loading it; otherwise null.
const SdlLibrary* SdlLibrary_IfLoaded();

// The run-time name of the installed SDL2 ("libSDL2-2.0.so.0"), as its -dev package gave it.
const char* SdlLibrary_Name();

// Opens `soname` and finds every function of the table in it. False, with the library's name and
// what is missing in `error`, when it cannot; the library stays loaded on success.
bool SdlLibrary_Load(const char* soname, SdlLibrary& library, std::string& error);

// The loaded table, for code that holds an SDL object or has seen a subsystem started (so the
// library is loaded).
const SdlLibrary& Sdl();

// The table, loading the library first; null when it cannot be loaded (Sdl_Error says why).
const SdlLibrary* Sdl_Load();
// SDL_WasInit without loading the library: nothing is started while it is not loaded.
Uint32 Sdl_WasInit(Uint32 flags);
// SDL_InitSubSystem, loading the library first; -1 when it cannot be loaded (Sdl_Error says why).
int Sdl_InitSubSystem(Uint32 flags);
// Why the last SDL call failed: the library's own message, or why it could not be loaded.
std::string Sdl_Error();
