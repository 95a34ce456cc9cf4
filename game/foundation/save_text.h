#pragma once
// The text of a loaded save file, read as whole as it can be. A file the game wrote is its INI
// text, a zero and zeros up to the buffer's size; one damaged by hand or by a disk may hold a zero
// inside its text, be larger than an INI text may be, or repeat a section (the INI reader then
// finds only the keys under the later header). Such a file is read for every key it still holds,
// and the caller keeps the file itself aside before the next save replaces it.
#include <cstddef>
#include <cstdint>
#include <string>

struct SaveText {
    std::string text;     // the INI text to open: what the file holds; for a damaged file each key
                          // once, repeated sections joined
    std::string damage;   // why the file could not be read as written, empty when it could
};

SaveText SaveText_Read(const uint8_t* bytes, size_t size);

// Copies the damaged file's bytes aside as "<name>.unread" (".unread2" and on when that is taken)
// in the save area, and prints a line saying so and why. False, with a line, when no copy could be
// written.
bool SaveText_KeepAside(const char* name, const uint8_t* bytes, size_t size, const std::string& damage);
