#include "runner/startup.h"

#include "core/console.h"
#include "core/thread.h"
#include "runner/runner_load_game.h"

namespace {
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionBuild = 999;
constexpr int kVersionRevision = 32908;
}  // namespace

bool Runner_StartUp(const GameLinkRecord* compiledGame)
{
    DebugConsole.Output("\n***************************************\n*     Qumo Games Runner v%d.%d(%d)[r%d]    *\n"
                        "***************************************\t \n",
                        kVersionMajor, kVersionMinor, kVersionBuild, kVersionRevision);
    Thread_SetRunnerMarker(true);
    RunnerLoadGame(compiledGame);
    // "Get Resolution" and every step after it arrive with the container reader and the
    // subsystems; until then no room starts and the pass goes on to its end.
    return false;
}
