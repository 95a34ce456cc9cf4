#pragma once
// The GL 3.3 core context the graphics device draws with. With a main window it is the window's
// context (SDL); without one it is an offscreen context (EGL on the surfaceless platform) that has
// no default framebuffer, so the device draws into framebuffers of its own. The offscreen context
// is made once per process and kept after a release: making one costs as much as many frames, and
// a program that starts its device again (the restart loop, test fixtures) reuses it.
#include <string>

enum class GlContextKind { None, Window, Offscreen };

// Before the GL driver is first opened (a window for GL or the offscreen display): Mesa's software
// renderer is told to draw every triangle through its general rasteriser. Its fast paths for targets
// stored blue first, as the window and the device's 32-bit textures are, work in 8-bit fixed point
// and would give pixels other than the general ones (a scaled, linearly filtered sprite most of all);
// the fragment path is kept off by the device's own program (gl_builtin_program.cpp).
// The runner calls it first thing, while no other thread can be reading the environment; the
// calls before a driver is opened then find the setting in place and change nothing.
void Platform_GlPrepareDriver();
// Makes a context current: the main window's when the window exists, else the offscreen one.
// False when none could be made; Platform_GlError says why.
bool Platform_GlAcquire();
// Lets go of the context: the window's is deleted, the offscreen one stays for the next acquire.
void Platform_GlRelease();
GlContextKind Platform_GlKind();
const std::string& Platform_GlError();
// The current context's GL function of that name ("glClear"), or null when it has none or no
// context is current. GL functions are found this way rather than linked, so a program that never
// makes a context never loads the GL libraries.
void* Platform_GlProcAddress(const char* name);

// Shows the window's back buffer; nothing offscreen.
void Platform_GlSwap();
// 0 shows at once, 1 waits for the vertical blank. False when the context cannot honour it (an
// offscreen context never waits).
bool Platform_GlSetSwapInterval(int interval);
