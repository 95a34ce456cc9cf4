#include "runner/runner_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "platform/crash_handlers.h"
#include "platform/environment.h"
#include "runner/command_line.h"
#include "runner/process_command_line.h"
#include "runner/startup.h"

namespace {

// "data.win" beside the program, when it can be opened for reading.
void FindDataFileBesideProgram()
{
    const std::string program = Platform_ExecutablePath();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return;
    const std::string candidate = program.substr(0, slash + 1) + "data.win";
    if (FILE* file = std::fopen(candidate.c_str(), "rb")) {
        std::fclose(file);
        g_RunnerOptions.gameDataPath = candidate;
    }
}

void MakeGameDataPathAbsolute()
{
    std::optional<std::string>& path = g_RunnerOptions.gameDataPath;
    if (!path || path->empty()) return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
    if (!error) *path = absolute.lexically_normal().string();
}

bool InitSubsystems()
{
    Timing_Init();
    return true;
}

// One pass of the restart loop. Passes after the first (a game launched from the running game,
// or the game named by "-exit") come with the restart preparation.
void RunPass(const std::string& commandLine, const GameLinkRecord* compiledGame)
{
    FindDataFileBesideProgram();
    Runner_ParseCommandLine(commandLine.c_str());
    if (g_RunnerOptions.headless) Platform_InstallCrashHandlers("Exception detected during the unit tests!\n");
    MakeGameDataPathAbsolute();
    if (!InitSubsystems()) return;
    Runner_StartUp(compiledGame);
}

}  // namespace

int Runner_Main(int argc, char** argv, const GameLinkRecord* compiledGame)
{
    const std::string commandLine = Runner_JoinCommandLine(argc, argv);
    MemoryManager::Init(commandLine.c_str());
    RunPass(commandLine, compiledGame);
    return 0;
}
