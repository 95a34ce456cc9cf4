#pragma once
// Starting other programs by argument vector (posix_spawn; never through a shell, so no character
// of a name or an argument is interpreted), and a private temporary folder.
#include <string>
#include <vector>

// Words of an argument text: blanks separate them, double quotes group blanks into a word and are
// removed ("a \"b c\"" gives a and b c).
std::vector<std::string> Platform_SplitArguments(const std::string& text);

// Starts `program` (looked up on PATH when it holds no '/') with `arguments` in the current
// directory. False when it could not be started. `pid` receives the process id.
bool Platform_StartProgram(const std::string& program, const std::vector<std::string>& arguments, int& pid);
// The program file a name means, in `path`: the name itself when it is a regular file with execute
// permission (a bare name in the current directory is given as "./name"), else for a bare name the
// first such file on PATH. False when the name means no program file (a document, an address).
bool Platform_FindProgramFile(const std::string& name, std::string& path);
// True once the started process has ended (it is then reaped); false while it runs.
bool Platform_ProgramEnded(int pid);
// Reaps every started process that has ended and was not waited for.
void Platform_ReapEndedPrograms();

// Makes a new private folder (mode 0700) under $TMPDIR (else /tmp) named <prefix>XXXXXX; "" on failure.
std::string Platform_MakePrivateTempFolder(const std::string& prefix);
