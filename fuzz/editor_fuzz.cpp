// Fuzzes the level editor's loaders (the wall editor's, the enemy editor's, both triangle
// editors', the path editor's and the colour editor's palette): any text is read without a crash,
// hang, leak or sanitizer report, and afterwards no cell array holds a cell outside its editor's
// grid and every group's two point lists are as long as each other, within the loader's bound,
// with origin set exactly when they hold points. The editor world is made once (its create events
// fill hundreds of thousands of cells) and reset after each text, so every text meets the world as
// new. It has 2 layers of 2 groups where the game has 16 of 16: the loaders run the same
// statements for every layer and group (a second of each keeps the loops' later rounds and names
// such as "x path 1,1"), and reading every group's sections is most of a text's cost: with 4
// groups an input takes about 40% of the time it took with 16. Its room is a quarter of the
// editor's 1280 x 720 each way: the grids keep part columns and rows, records still fall on and off
// them, and the reset and the checks after each text walk a sixteenth of the cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static editor_kit::EditorWorld* const world = new editor_kit::EditorWorld(2, 2, 320, 180);
    const std::string text(reinterpret_cast<const char*>(data), size);
    world->Load(text);
    if (!world->CellsWithinGrids() || !world->PathsWellFormed()) std::abort();
    world->Reset();
    return 0;
}
