// Prints the compiled entries of the game whose bodies are not written yet, one name a line in
// compile order, then their count out of all entries.
#include <cstdio>

#include "game/foundation/compiled_entries.h"

int main()
{
    for (const char* name : CompiledGame_UnwrittenEntries()) std::printf("%s\n", name);
    std::printf("%zu of %zu entries are not written\n", CompiledGame_UnwrittenEntries().size(),
                CompiledGame_Entries().size());
    return 0;
}
