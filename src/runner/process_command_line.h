#pragma once
// The process's arguments as one command-line text for the runner's tokeniser.
#include <string>

// Joins the arguments with blanks, program path first. An argument that is empty or holds a
// blank or another character below '!' is put in double quotes so that it comes back as one
// token. Double quotes inside an argument cannot be passed through: the tokeniser drops them.
std::string Runner_JoinCommandLine(int argc, const char* const* argv);
