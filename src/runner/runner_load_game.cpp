#include "runner/runner_load_game.h"

#include <string>

#include "core/console.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/process_exit.h"

namespace {

// The open-file dialog of the file layer is not built yet: it answers as a cancelled dialog.
bool AskForGameFile(std::string&) { return false; }

// Reading "options.ini", the debug side file and the container itself, and checking its
// "FORM" tag, arrive with the container reader. Until then the pass stops here: the caller
// sees no container, and start-up ends as it does after any failing step.
bool ReadChosenContainer(const GameLinkRecord*, const std::string&) { return false; }

void ReportNoGame(const std::string& path)
{
    if (g_RunnerOptions.headless) return;
    const std::string text = "Unable to find game!!: " + path;
    Platform_ShowMessageBox("Error", text.c_str(), MessageBoxKind::Error);
}

}  // namespace

bool RunnerLoadGame(const GameLinkRecord* compiledGame)
{
    RunnerOptions& options = g_RunnerOptions;
    DebugConsole.Output("RunnerLoadGame: %s\n", options.gameDataPath ? options.gameDataPath->c_str() : "(null)");

    std::string chosen;
    if (compiledGame && compiledGame->container) {
        // The game "file" is the program itself: its options and debug file sit beside it.
        chosen = Platform_ExecutablePath();
    } else if (options.gameDataPath && !options.gameDataPath->empty()) {
        chosen = *options.gameDataPath;
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen.c_str());
    } else if (!options.headless && AskForGameFile(chosen)) {
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen.c_str());
    } else {
        ReportNoGame(options.gameDataPath.value_or(""));
        if (!options.launchedByPlayer) Platform_ExitProcess(1);
        Error_Hooks().setPendingRoomChange(kRoomChangeEndGame);
        return false;
    }
    options.gameDataPath = chosen;
    return ReadChosenContainer(compiledGame, chosen);
}
