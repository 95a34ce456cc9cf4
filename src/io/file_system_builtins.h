#pragma once
// The file-system built-ins: existence, deletion, renaming, copying, folders, attributes and the
// file_find_* directory search. Names are mapped into the save area and the game's own folder;
// only the save area is ever changed.
void FileSystem_RegisterBuiltins();
