#pragma once
// What the graphics area keeps for the whole process, across the passes of the restart loop: the GL
// table of the context loaded last and the calls made through it, the counters that must never give
// a number twice while a device can outlive a pass, the null device, and the page decoders' threads.
// What one game pass draws with is in the graphics pass (graphics_pass.h).
#include <cstdint>

#include "graphics/gl/gl_function_list.h"
#include "graphics/null/null_graphics_device.h"
#include "platform/process_owned.h"

class PageDecoders;

struct GraphicsProcess {
    GlFunctions gl;                   // found once a context is current; kept for the next one
    GlCallCounter glCalls;            // since the process started: readers take differences
    uint64_t lastEpoch = 0;           // device epochs: a device outlives passes, an epoch is never reused
    uint32_t lastProgram = 0;         // program ids of devices that build no shaders, never reused
    uint64_t lastLightVersion = 0;    // never given twice, so a device that outlives a pass re-sends lights
    NullGraphicsDevice nullDevice;    // the device slot's fallback
    ProcessOwned<PageDecoders> pageDecoders;   // worker threads, joined at exit
};

// A namespace-scope object: the device slot's fallback and the GL names refer to its members at
// addresses fixed when the program is linked.
extern GraphicsProcess g_GraphicsProcess;
inline GraphicsProcess& GraphicsProcess_Get() { return g_GraphicsProcess; }
