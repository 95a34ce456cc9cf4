// Fuzzes the container reader: the shape checks, the chunk walk, the header scan, the loaders of
// GEN8, OPTN, LANG, GLOB, TPAG and TXTR and every loader registered with the dispatcher, and the
// debug side-file walk. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/container_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The script-object runtime's built-in objects are made once and kept where they come out
    // the same (kept_builtin_objects.h); the rest of each run is as a pass of the runner.
    ContainerHarness_Run(data, size, nullptr, true);
    return 0;
}
