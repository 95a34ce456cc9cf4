// Fuzzes the level editor's loaders (the wall editor's and both triangle editors'): any level text
// is read without a crash, hang, leak or sanitizer report, and afterwards no cell array holds a
// cell outside its editor's grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    editor_kit::EditorWorld world;
    world.Load(text);
    if (!world.CellsWithinGrids()) std::abort();
    return 0;
}
