#include "io/file_state.h"

namespace {
FilesState g_Files;
}

FilesState& FilesState_Get() { return g_Files; }

void Files_ResetState() { g_Files = FilesState{}; }

void File_CloseAllBinary()
{
    for (BinaryFileSlot& slot : g_Files.binaryFiles) {
        if (slot.file) slot.file->Close();
        slot = BinaryFileSlot{};
    }
}
