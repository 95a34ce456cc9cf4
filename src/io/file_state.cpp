#include "io/file_state.h"

#include "io/ini_builtins.h"

void File_CloseAll()
{
    // Nothing to close while no pass lives (after the last one, or before any); none is begun.
    FilesState* files = FilesPass.IfBound();
    if (!files) return;
    for (BinaryFileSlot& slot : files->binaryFiles) {
        if (slot.file) slot.file->Close();
        slot = BinaryFileSlot{};
    }
    for (TextFileSlot& slot : files->textFiles) {
        if (slot.file) slot.file->Close();
        slot = TextFileSlot{};
    }
    ini_close_typed();
}
