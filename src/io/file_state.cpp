#include "io/file_state.h"

namespace {
FilesState g_Files;
}

FilesState& FilesState_Get() { return g_Files; }

void Files_ResetState() { g_Files = FilesState{}; }
