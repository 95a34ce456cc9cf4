#include "io/file_state.h"


void File_CloseAllBinary()
{
    for (BinaryFileSlot& slot : FilesState_Get().binaryFiles) {
        if (slot.file) slot.file->Close();
        slot = BinaryFileSlot{};
    }
}
