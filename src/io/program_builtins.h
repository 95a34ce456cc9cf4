#pragma once
// The built-ins that reach outside the game: starting programs, opening documents with the
// desktop's opener, environment variables and the runner's own command-line parameters.
#include <cstdint>
#include <string>

// Starts `program` with the words of `arguments` (blanks separate, double quotes group) as its
// argument vector; with `wait`, returns only when it has ended, pumping window messages every 50
// ms. 0, or -1 when it did not start ("Cannot execute %s\n" on DebugConsole).
int32_t Process_Execute(const char* program, const char* arguments, bool wait);
// The shell's open of `file`: a program file (Platform_FindProgramFile) is started with the words
// of `arguments` and not waited for; anything else is opened with `opener` (the desktop's opener
// for execute_shell), the file passed as its one argument and the arguments not used (the opener
// takes none). 0, or -1 when nothing started, the opener failed or the file begins with '-' (a
// program or an opener would read it as an option).
int32_t Shell_ExecuteWith(const std::string& opener, const char* file, const char* arguments = nullptr);
// The same with the desktop's opener (execute_shell, action_webpage).
int32_t Shell_Execute(const char* file, const char* arguments = nullptr);

void Program_RegisterBuiltins();
