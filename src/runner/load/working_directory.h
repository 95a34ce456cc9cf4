#pragma once
// The working directory of the working_directory variable: the directory of the game-data path,
// fixed the first time the container loader names that path and kept for the rest of the process.
#include <string>

// Fixes the working directory from the game-data path on the first call only; later calls keep
// it. A non-empty directory is printed on DebugConsole.
void Variable_InitWorkingDirectory(const char* gameDataPath);
// The directory, or the empty text before the first call.
const char* Variable_WorkingDirectory();

// The directory of a game-data path: its text up to and including its last '/' (or, with none,
// its last '\'); empty when the path has neither or when that separator is its first character.
std::string Variable_DirectoryOfGameData(const std::string& gameDataPath);
// The directory of a program path without its trailing separator: the text before the last '/'
// or '\'; empty when there is none.
std::string Variable_ProgramDirectoryOf(const std::string& programPath);
