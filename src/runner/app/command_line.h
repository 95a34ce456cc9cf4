#pragma once
// The runner's command line: the tokeniser, the option table, and the parameter list that
// parameter_count and parameter_string read (g_RunnerOptions.parameterList).
#include <string>
#include <vector>

// Tokens are cut at this many characters (the rest of the token is skipped).
constexpr size_t kMaxTokenLength = 4095;

// Reads the token that starts at or after `position`: characters below '!' are skipped first,
// then characters are taken until the end or a character below '!' outside double quotes (the
// quotes themselves are dropped). Leaves the token in `token`, appends a copy to the parameter list
// while it has room, and returns the position of the character that ended it.
const char* Runner_NextToken(const char* position, std::string& token);

// Resets the per-pass options, empties the parameter list and applies every option of the
// text (case-sensitive, exact; unknown tokens are skipped). A null text only resets.
void Runner_ParseCommandLine(const char* text);
// The same over an argument vector (the program path first): each element is one token as it
// stands, quotes and blanks included, so a path needs no quoting.
void Runner_ParseArguments(const std::vector<std::string>& arguments);
// The arguments of a pass that starts the game at `gamePath` (the "-exit" game).
std::vector<std::string> Runner_RestartArguments(const std::string& programPath, const std::string& gamePath);
