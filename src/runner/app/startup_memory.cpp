#include "runner/app/startup_memory.h"

#include "graphics/graphics_device.h"
#include "runner/rooms/idle_memory.h"

void StartUp_ReleaseLoadMemory()
{
    Graphics_Device().ReleaseShaderCompiler();
    // Loading freed more than it kept (the compiler's tables, decoders' and loaders' scratch), much
    // of it below blocks still held: without a trim those pages stay part of the process.
    Runner_GiveBackIdlePages();
}
