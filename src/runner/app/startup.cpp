#include "runner/app/startup.h"

#include "core/console.h"
#include "core/runner_options.h"
#include "core/thread.h"
#include "draw/runner_images.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_device.h"
#include "graphics/window_ops.h"
#include "io/save_area.h"
#include "platform/environment.h"
#include "platform/file_paths.h"
#include "platform/flattened_files.h"
#include "platform/main_window.h"
#include "platform/window_library.h"
#include "runner/load/drawing_service.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_pump.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/code_chunk_loaders.h"
#include "runner/load/game_header.h"
#include "runner/load/game_options.h"
#include "runner/input/gamepads.h"
#include "runner/input/virtual_buttons.h"
#include "runner/app/game_preparation.h"
#include "runner/load/prepare_game.h"
#include "runner/load/runner_load_game.h"
#include "runner/load/load_state.h"
#include "runner/app/services/debugger_runner.h"
#include "services/service_builtins.h"
#include "services/steam/steam_link.h"

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionBuild = 999;
constexpr int kVersionRevision = 32908;

int32_t ColourBits(int32_t code) { return code == 1 ? 16 : code == 2 ? 32 : -1; }

void Resolution(int32_t code, int32_t& width, int32_t& height)
{
    static constexpr int32_t kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    width = height = -1;
    if (code >= 1 && code <= 6) {
        width = kSizes[code - 1][0];
        height = kSizes[code - 1][1];
    }
}

int32_t Frequency(int32_t code)
{
    static constexpr int32_t kRates[] = {60, 70, 85, 100, 120};
    return code >= 1 && code <= 5 ? kRates[code - 1] : -1;
}

}  // namespace

bool Runner_InitGraphics()
{
    GraphicsDevice& device = Graphics_Device();
    const GameOptions& options = GameOptions_Get();
    if (options.Has(kOptionChangeDisplayMode)) {
        int32_t width, height;
        Resolution(options.resolutionCode, width, height);
        device.SetDisplayMode(width, height, Frequency(options.frequencyCode), ColourBits(options.colourDepthCode));
    }
    // The images the runner carries (particle shapes, the overlay's font), each made when first asked for.
    RunnerImages_Register();
    DebugConsole.Output("GR_D3D_Init()\n");
    if (!GR_D3D_Init(LoadState_Get().header.windowWidth, LoadState_Get().header.windowHeight, LoadState_Get().header.flags))
        return false;
    DebugConsole.Output("Background_InitTextures()\n");
    Drawing().InitBackgroundTextures();
    DebugConsole.Output("Sprite_InitTextures()\n");
    Drawing().InitSpriteTextures();
    DebugConsole.Output("Font_InitTextures()\n");
    Drawing().InitFontTextures();
    return true;
}

bool Runner_StartUp(const GameLinkRecord* compiledGame)
{
    DebugConsole.Output("\n***************************************\n*     Qumo Games Runner v%d.%d(%d)[r%d]    *\n"
                        "***************************************\t \n",
                        kVersionMajor, kVersionMinor, kVersionBuild, kVersionRevision);
    Thread_SetRunnerMarker(true);
    // The window needs its library soon: it loads beside the game's data instead of after it.
    if (!g_RunnerOptions.headless) WindowLibrary_LoadInBackground();
    if (!RunnerLoadGame(compiledGame)) return false;
    // options.ini gives the virtual buttons their keys before the window opens.
    if (const IniFile* options = Runner_OptionsIni()) IO_LoadVirtualButtons(*options);

    DebugConsole.Output("Get Resolution\n");
    Runner_ScanHeaderChunks();
    // Data that is cut short or damaged is refused before a window opens for it.
    if (!LoadState_Get().gameData.damage.empty()) {
        Runner_ShowLoadFailure();
        return false;
    }
    // The game's own files lie beside its data; its save area is named after it.
    const GameHeader& header = LoadState_Get().header;
    const std::string gameFolder = Path_Parent(g_RunnerOptions.gameDataPath.value_or(""));
    // Files shipped with '@' standing for folder separators go back into their folders: only those
    // of the game's own folder, never of whatever folder the runner was started from.
    if (!gameFolder.empty()) Platform_UnflattenDirectory(gameFolder);
    SaveArea_SetGame(gameFolder,
                     header.gameName.empty() ? header.name : header.gameName);
    // A game started by another one saves where that game asked.
    if (g_RunnerOptions.savePrefix) SaveArea_SetSaveRoot(*g_RunnerOptions.savePrefix);
    if (!SaveArea_Root().empty()) DebugConsole.Output("SavePrePend = %s/\n", SaveArea_Root().c_str());
    // The Steam link starts before the window exists; the client library lies beside the program.
    Steam_Init(static_cast<int32_t>(header.steamAppId), Path_Parent(Platform_ExecutablePath()));
    HighScore_Load();
    Services_LoadAchievementCache();

    DebugConsole.Output("Create Window\n");
    MainWindow_SetOptions(GameOptions_Get().Has(kOptionShowCursor), GameOptions_Get().Has(kOptionAltEnterFullScreen));
    // A headless run has no window; the device renders without one.
    if (!g_RunnerOptions.headless &&
        !Graphics_Device().CreateMainWindow(LoadState_Get().header.windowWidth, LoadState_Get().header.windowHeight,
                                            LoadState_Get().header.flags))
        return false;
    const std::string& caption = header.displayName.empty() ? header.gameName : header.displayName;
    Window_SetCaption(caption.c_str(), true);
    // The pad table is built with the window. Headless runs read pads too, from the first frame's
    // input update on, as every run does each frame: start-up itself loads no window library for them.
    Gamepad_Init(!g_RunnerOptions.headless);

    DebugConsole.Output("Init Graphics\n");
    if (!Runner_InitGraphics()) return false;

    DebugConsole.Output("IO Init\n");
    IO_Init();
    DebugConsole.Output("Process Messages\n");
    IO_ProcessMessages();
    DebugConsole.Output("Splash!\n");
    DebugConsole.Output("Start Frame\n");
    Start_Frame();
    DebugConsole.Output("Part Create Textures\n");
    Drawing().CreateParticleTextures();
    DebugConsole.Output("Debug Init Remote Interface\n");
    Debugger_StartFromOptions();
    DebugConsole.Output("VM Init\n");
    Bytecode_StartInterpreter();
    // The score, load and error forms hold no state until they are shown.
    DebugConsole.Output("Create Score Form\n");
    DebugConsole.Output("Create Load Form\n");
    DebugConsole.Output("Create Error Form\n");
    DebugConsole.Output("Do The Work\n");
    return PrepareGame();
}
