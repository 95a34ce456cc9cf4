#pragma once
// What the file built-ins hold open between calls: the open INI file, the binary and text handle
// tables, the legacy single file (text slot 0) and the directory search. One reset closes everything without writing
// anything back (as at the end of a pass).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "io/ini_file.h"
#include "io/load_save_file.h"

// Handles 1 to 31 of each table are given to scripts; 0 is never a binary handle and is the
// legacy single file in the text table.
constexpr int32_t kFileSlots = 32;

struct BinaryFileSlot {
    std::string path;   // the mapped path it was opened with
    int32_t mode = 0;   // 0 read, 1 write, 2 read and write
    std::unique_ptr<LoadSaveFile> file;
    bool inUse = false;
};

enum class TextFileState { Closed, Reading, Writing };

struct TextFileSlot {
    std::string name;   // "FileFromString" for a file made from a string
    std::unique_ptr<LoadSaveFile> file;
    TextFileState state = TextFileState::Closed;
};

struct FilesState {
    std::unique_ptr<IniFile> openIni;   // the file the ini_* built-ins work on, or none
    std::array<BinaryFileSlot, kFileSlots> binaryFiles;
    std::array<TextFileSlot, kFileSlots> textFiles;   // slot 0: the legacy single file
    bool legacyHitEnd = false;   // a read of the legacy file met the end of its data
    // The names a directory search found, and the next one to give.
    std::vector<std::string> foundNames;
    size_t nextFound = 0;
    bool searchActive = false;
};

extern constinit PassSlot<FilesState> FilesPass;   // io/io_pass.cpp
inline FilesState& FilesState_Get() { return FilesPass.Get(); }
// Closes every file the game still holds open, writing what it wrote to those opened for writing:
// binary and text files (the legacy single file included) and the open INI file (written when
// changed). The end of a pass calls it, and so does the process's end through Platform_ExitProcess
// (io/io_pass.cpp), so that a run ended at once (a headless run's end, a fatal error) keeps what its
// open files were given; with no pass living it does nothing.
void File_CloseAll();
