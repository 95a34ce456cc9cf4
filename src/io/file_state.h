#pragma once
// What the file built-ins hold open between calls: the open INI file, the binary and text handle
// tables, the legacy single file and the directory search. One reset closes everything without
// writing anything back (as at the end of a pass).
#include <memory>

#include "io/ini_file.h"

struct FilesState {
    std::unique_ptr<IniFile> openIni;   // the file the ini_* built-ins work on, or none
};

FilesState& FilesState_Get();
void Files_ResetState();
