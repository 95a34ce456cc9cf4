#pragma once
// The process's arguments as one command-line text, for what reads the command line as text (the
// memory manager's "-memlog" check). The option parser takes the arguments themselves.
#include <string>

// Joins the arguments with blanks, program path first. An argument that is empty or holds a
// blank or another character below '!' is put in double quotes so that it comes back as one
// token. Double quotes inside an argument cannot be passed through: the tokeniser drops them.
std::string Runner_JoinCommandLine(int argc, const char* const* argv);
