#pragma once
// The runner's command line: the tokeniser, the option table, and the parameter list that
// parameter_count and parameter_string read (g_RunnerOptions.parameterList).
#include <string>

// Tokens are cut at this many characters (the rest of the token is skipped).
constexpr size_t kMaxTokenLength = 4095;

// Reads the token that starts at or after `position`: characters below '!' are skipped first,
// then characters are taken until the end or a character below '!' outside double quotes (the
// quotes themselves are dropped). Leaves the token in Runner_CurrentToken, appends a copy to the
// parameter list while it has room, and returns the position of the character that ended it.
const char* Runner_NextToken(const char* position);
const std::string& Runner_CurrentToken();

// Resets the per-pass options, empties the parameter list and applies every option of the
// text (case-sensitive, exact; unknown tokens are skipped). A null text only resets.
void Runner_ParseCommandLine(const char* text);
