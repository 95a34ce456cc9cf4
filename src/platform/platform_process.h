#pragma once
// What the platform layer keeps for the whole process: it outlives every pass of the restart loop,
// and much of it must never be made twice (a loaded library, the window, the GL context). Only the
// platform's own sources include this header; the rest of the engine reaches these through the
// functions beside each part.
#include <EGL/egl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/curl_library.h"
#include "platform/egl_library.h"
#include "platform/gl_context.h"
#include "platform/library_table.h"
#include "platform/log_append.h"
#include "platform/main_window.h"
#include "platform/sdl_library.h"
#include "platform/zip_library.h"

class ServiceSlotBase;

// The open modeless box (platform/modeless_box.h); its deleter closes the window.
struct ModelessBox;
struct ModelessBoxDeleter {
    void operator()(ModelessBox* box) const;
};

struct OffscreenContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

struct GlContextState {
    GlContextKind kind = GlContextKind::None;
    const EglLibrary* egl = nullptr;   // set once the offscreen context has been made
    SDL_GLContext windowContext = nullptr;
    OffscreenContext offscreen;
    std::string error;
};

// The runner's options that shape every window it makes.
struct MainWindowOptions {
    bool cursorShown = true;
    bool altEnterSwitch = true;
};

struct PadSlot {
    SDL_GameController* controller = nullptr;   // standard slots
    SDL_Joystick* joystick = nullptr;           // generic slots
    SDL_Joystick* Stick() const { return controller ? Sdl().GameControllerGetJoystick(controller) : joystick; }
    bool Empty() const { return !controller && !joystick; }
};

// The pads' slots and SDL's game-controller support; at process start no slot and not started.
// Platform_PadsClose puts it back there.
struct PadState {
    std::vector<PadSlot> slots;
    int32_t standardCount = 0;
    int32_t genericCount = 0;
    std::vector<int32_t> freeGeneric;   // the back is handed out next
    bool started = false;
    bool available = false;
    std::string libraryError;   // why SDL2 could not be loaded, until the runner takes it
};

constexpr int32_t kLegacyJoysticks = 2;
// The sticks opened for reading and whether SDL's joystick support was started for them; at
// process start nothing is open. Platform_LegacyJoysticksClose puts it back there.
struct OpenSticks {
    SDL_Joystick* open[kLegacyJoysticks] = {};
    bool started = false;
};

// The line a fatal signal prints and the stack its handler runs on: a stack overflow leaves no room
// on the thread's own stack. Read by the handler, so plain members only.
struct CrashHandlerState {
    const char* message = "";
    size_t messageLength = 0;
    alignas(16) char stack[64 * 1024] = {};
};

constexpr int kMaxExitFlushes = 8;
struct ExitFlushes {
    void (*flushes[kMaxExitFlushes])() = {};
    int count = 0;
};

// Processes started without waiting; reaped when they are seen to have ended.
struct StartedPrograms {
    std::mutex lock;
    std::vector<int> pids;
};

constexpr size_t kFileDialogNameBytes = 260;

struct PlatformProcess {
    // Libraries opened by name on first need, each once per process.
    LibraryTable<SdlLibrary> sdl;
    std::atomic<const SdlLibrary*> sdlLoaded{nullptr};   // set once sdl is filled: readers that must not wait
    LibraryTable<EglLibrary> egl;
    LibraryTable<CurlLibrary> curl;
    LibraryTable<ZipLibrary> zip;
    GlContextState gl;                 // the offscreen context is made once and kept
    MainWindowState window;            // one window per process
    SDL_Cursor* cursors[kWindowCursorCount] = {};   // made with the window's first cursor
    MainWindowOptions windowOptions;   // set from the command line
    PadState pads;                     // OS device handles
    OpenSticks legacyJoysticks;        // OS device handles
    CrashHandlerState crash;           // installed once
    ExitFlushes exitFlushes;           // registered once by each area that buffers output
    StartedPrograms started;           // child processes outlive passes
    LogDescriptorReserve logReserve;   // held from before main for the log files' appends
    bool quitRequested = false;        // the window was closed: read by the next frame
    std::unique_ptr<ModelessBox, ModelessBoxDeleter> modelessBox;   // none open at process start
    // Services listed by their slots during dynamic initialisation, before main.
    std::vector<const ServiceSlotBase*> serviceSlots;
    char fileDialogResult[kFileDialogNameBytes] = {};   // the last chosen name, returned as a C string
};

PlatformProcess& PlatformProcess_Get();
