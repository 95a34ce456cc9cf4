#pragma once
// The temporary folder scripts see as temp_directory: a private folder of its own, made on first
// use under the system's temporary folder. The end of the program deletes that folder only, never
// the shared temporary folder around it.
#include <string>

// The folder with a trailing '/'; "" when it cannot be made.
const std::string& TempDirectory_Get();
// Deletes the folder made by TempDirectory_Get, with its contents; the next use makes a new one.
void TempDirectory_Delete();
