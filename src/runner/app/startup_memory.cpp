#include "runner/app/startup_memory.h"

#include <malloc.h>

#include "graphics/graphics_device.h"
#include "platform/file_pages.h"

void StartUp_ReleaseLoadMemory()
{
    Graphics_Device().ReleaseShaderCompiler();
    // Loading freed more than it kept (the compiler's tables, decoders' and loaders' scratch), much
    // of it below blocks still held: without a trim those pages stay part of the process.
    malloc_trim(0);
    Platform_GiveBackReadOnlyFilePages();
}
