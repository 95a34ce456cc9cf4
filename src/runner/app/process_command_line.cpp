/*
 * Builds one command line from the argument vector, stopping at argc or at the first null pointer.
 */
#include "runner/app/process_command_line.h"

#include <algorithm>
#include <string_view>

std::string Runner_JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        const std::string_view argument = argv[i];
        const bool needsQuotes = argument.empty() || std::any_of(argument.begin(), argument.end(), [](char c) {
                                     // Without the cast, bytes from 0x80 up would be negative
                                     // where char is signed and would force quotes.
                                     return static_cast<unsigned char>(c) < '!';
                                 });
        if (i > 0) line += ' ';
        if (needsQuotes) line += '"';
        line += argument;
        if (needsQuotes) line += '"';
    }
    return line;
}
