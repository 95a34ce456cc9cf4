/*
 * Derives directories from paths by text alone, without asking the file system, and keeps the
 * game's one in the process state.
 */
#include "runner/load/working_directory.h"

#include <string>

#include "core/console.h"
#include "runner/load/runner_process.h"

namespace {

constexpr int kRuleLength = 73;

}  // namespace

void Variable_InitWorkingDirectory(const char* gameDataPath)
{
    RunnerProcess& process = RunnerProcess_Get();
    if (process.workingDirectoryComputed)
        return;
    // Set before the result is known, so an empty directory from a null or bare file name is final
    // too.
    process.workingDirectoryComputed = true;

    process.workingDirectory = Variable_DirectoryOfGameData(gameDataPath != nullptr ? gameDataPath : "");
    if (process.workingDirectory.empty())
        return;

    const std::string rule(kRuleLength, '#');
    DebugConsole.Output("%s\n", rule.c_str());
    DebugConsole.Output("####!!!!$$$$$$ pwd - %s\n", process.workingDirectory.c_str());
    DebugConsole.Output("%s\n", rule.c_str());
}

std::string Variable_DirectoryOfGameData(const std::string& gameDataPath)
{
    // A '/' wins even when a '\' comes later: "a/b\c" gives "a/".
    size_t separator = gameDataPath.rfind('/');
    if (separator == std::string::npos)
        separator = gameDataPath.rfind('\\');
    if (separator == std::string::npos || separator == 0)
        return std::string();
    // Keeps the separator: "/opt/game/data.win" gives "/opt/game/".
    return gameDataPath.substr(0, separator + 1);
}

const char* Variable_WorkingDirectory() { return RunnerProcess_Get().workingDirectory.c_str(); }

std::string Variable_ProgramDirectoryOf(const std::string& programPath)
{
    // Here the later of either separator counts: "a/b\c" gives "a/b".
    const size_t separator = programPath.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : programPath.substr(0, separator);
}
