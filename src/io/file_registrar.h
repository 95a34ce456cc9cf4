#pragma once
// The file family of built-ins: INI files, binary and text files, the legacy single file, the
// file system and file names, programs and the environment, ZIP extraction.
void File_RegisterBuiltins();
