#include "runner/app/runner_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "audio/sound_prepare.h"
#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/constants.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "core/variable_names.h"
#include "draw/particle_system.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_table.h"
#include "io/file_state.h"
#include "io/temp_directory.h"
#include "services/steam/steam_link.h"
#include "platform/crash_handlers.h"
#include "platform/environment.h"
#include "platform/gl_context.h"
#include "platform/large_blocks.h"
#include "platform/process_exit.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/app/audio_wiring.h"
#include "platform/process_priority.h"
#include "runner/app/command_line.h"
#include "runner/app/game_pass.h"
#include "runner/app/graphics_choice.h"
#include "runner/load/game_data.h"
#include "runner/load/game_options.h"
#include "runner/input/input_frame.h"
#include "runner/app/frame_tick.h"
#include "runner/load/language_table.h"
#include "runner/app/main_loop.h"
#include "draw/path_table.h"
#include "runner/app/process_command_line.h"
#include "runner/load/runner_load_game.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_table.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/objects/timeline_table.h"
#include "runner/builtins/builtin_variables_init.h"
#include "script/code.h"
#include "script/script_table.h"
#include "runner/app/services/debugger_runner.h"
#include "services/profiler.h"
#include "services/service_builtins.h"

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

}  // namespace

bool Runner_InitSubsystems()
{
    GamePass_Begin();
    Timing_Init();
    Code_Constant_Init();
    GameState_Init();
    Run_MarkStarting();
    BuiltinVariables_Init();
    HighScore_Reset();
    Runner_Wire();
    Runner_ChooseGraphicsDevice();
    return true;
}

namespace {

// The end of a pass: what the pass made is released, in the order of the subsystems' shut-down.
void Shutdown()
{
    Debugger_Stop();
    Services_Shutdown();
    HighScore_SaveIfChanged();
    IO_Shutdown();
    Steam_Shutdown();
    SoundHardware_Stop();
    MainLoop_PrintFrameStats();
    Code_Constant_FreeAll();
    Code_Function_FreeAll();
    Code_Variable_FreeNameTables();
    Room_FreeAll();
    Object_FreeAll();
    Particle_Shutdown();
    Texture_Quit();
    Script_DeleteAll();
    BuiltinVariable_FreeAll();
    Code_DeleteCodeObjects();
    TimeLine_FreeAll();
    PathTable_Reset();
    Language_Clear();
    Option_Free();
    Runner_FreeOptionsIni();
    // Files still open keep what the game wrote to them, INI and text files as binary ones.
    File_CloseAll();
    Runner_FreeGameData();
    Profiler_Get().Free();
    Graphics_Device().Quit();
    Graphics_Device().DestroyMainWindow();
    GameState_Free();
}

// One pass of the restart loop over an argument vector: the process's own on the first pass, the
// one the restart built on later passes. Each argument is one option or value as it stands, so a
// quote or blank inside a path cannot split it or add options. Only a process without arguments
// falls back to the command line text. Answers whether the pass ended well: the game started and
// no fatal error ended it. `next` receives the arguments of another pass, or stays empty.
bool RunPass(const std::string& commandLine, const std::vector<std::string>& arguments,
             const GameLinkRecord* compiledGame, std::vector<std::string>& next)
{
    FindDataFileBesideProgram();
    if (arguments.empty()) Runner_ParseCommandLine(commandLine.c_str());
    else Runner_ParseArguments(arguments);
    if (g_RunnerOptions.headless) Platform_InstallCrashHandlers("Exception detected during the unit tests!\n");
    MakeGameDataPathAbsolute();
    // The sound device opens on a thread of its own from here on, while the subsystems start and
    // the game's data loads; the sounds' step waits for it. A process that may run on one CPU only
    // would pay for that thread's work in its start: there the sounds' step starts the opening.
    if (!g_RunnerOptions.noAudio && Platform_ProcessorsAvailable() > 1) Audio_OpenDeviceAhead();
    if (!Runner_InitSubsystems()) return false;
    const bool started = Runner_StartUp(compiledGame);
    Run_MainLoop();
    Run_EndOfPass();
    // Read before the restart: going back to the game that started this one clears the error.
    const bool endedByError = ErrorState_Get().endedByError;
    next = Runner_PrepareRestart(Platform_ExecutablePath());
    Shutdown();
    GamePass_End();
    return started && !endedByError;
}

}  // namespace

int Runner_Main(int argc, char** argv, const GameLinkRecord* compiledGame)
{
    Platform_MapLargeBlocksApart();
    // The driver's settings go into the environment before any thread can read it.
    Platform_GlPrepareDriver();
    const std::string commandLine = Runner_JoinCommandLine(argc, argv);
    MemoryManager::Init(commandLine.c_str());
    Platform_CatchTermination();
    std::vector<std::string> arguments;
    for (int i = 0; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
    bool endedWell = false;
    do {
        std::vector<std::string> next;
        endedWell = RunPass(commandLine, arguments, compiledGame, next);
        arguments = std::move(next);
        if (!arguments.empty()) g_RunnerOptions.restarted = true;
    } while (!arguments.empty());
    // Only the runner's own temporary folder goes, never the system's shared one.
    TempDirectory_Delete();
    // The variable names outlive every pass; the last pass has ended.
    VariableNames_Free();
    // A start-up that failed, or a fatal error that ended the last pass, is reported as a failure
    // to whoever started the process.
    return endedWell ? 0 : 1;
}

void Runner_Run(int argc, char** argv, const GameLinkRecord* compiledGame)
{
    const int code = Runner_Main(argc, argv, compiledGame);
#if defined(__SANITIZE_ADDRESS__)
    // Everything the passes made is released by now: what is still unreachable is a leak.
    __lsan_do_leak_check();
#endif
    Platform_ExitProcess(code);
}
