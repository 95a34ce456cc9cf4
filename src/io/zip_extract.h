#pragma once
// zip_unzip: every entry of a ZIP archive (read with libzip) is written under a destination folder
// of the save area. An entry whose name leaves that folder (an absolute name, or ".." parts that
// climb above it, '\' counting as a separator) writes nothing and the other entries are still
// written. Entries of size 0 (folders among them) make no file.
#include <cstdint>
#include <string>

// The archive is found in the save area first, then among the game's files. Answers the number of
// entries in the archive, or 0 when it cannot be opened.
int32_t Zip_Unzip(const char* archive, const char* destination);

// The entry name as a relative path inside its folder ("a/./b//c" gives "a/b/c"); false when the
// name is absolute, climbs out of the folder or names nothing.
bool Zip_EntryPathInside(const char* entryName, std::string& inside);

void Zip_RegisterBuiltins();
