#include "runner/load/working_directory.h"

#include <string>

#include "core/console.h"

namespace {

constexpr int kRuleLength = 73;

bool g_workingDirectoryComputed = false;
std::string g_workingDirectory;

}  // namespace

void Variable_InitWorkingDirectory(const char* gameDataPath)
{
    if (g_workingDirectoryComputed)
        return;
    g_workingDirectoryComputed = true;

    g_workingDirectory = Variable_DirectoryOfGameData(gameDataPath != nullptr ? gameDataPath : "");
    if (g_workingDirectory.empty())
        return;

    const std::string rule(kRuleLength, '#');
    DebugConsole.Output("%s\n", rule.c_str());
    DebugConsole.Output("####!!!!$$$$$$ pwd - %s\n", g_workingDirectory.c_str());
    DebugConsole.Output("%s\n", rule.c_str());
}

std::string Variable_DirectoryOfGameData(const std::string& gameDataPath)
{
    size_t separator = gameDataPath.rfind('/');
    if (separator == std::string::npos)
        separator = gameDataPath.rfind('\\');
    if (separator == std::string::npos || separator == 0)
        return std::string();
    return gameDataPath.substr(0, separator + 1);
}

const char* Variable_WorkingDirectory() { return g_workingDirectory.c_str(); }

std::string Variable_ProgramDirectoryOf(const std::string& programPath)
{
    const size_t separator = programPath.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : programPath.substr(0, separator);
}
