#include "runner/load/prepare_game.h"
#include "platform/service_slot.h"

#include <string>
#include <vector>

#include "core/console.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "draw/background_table.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "platform/message_box.h"
#include "runner/load/drawing_service.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/load_state.h"

namespace {

// The error context's event type while no event runs: a report names no event and no object.
constexpr int32_t kNoEvent = -2;

// Announces the step, runs it, and shows its failure message when it fails.
bool Step(const char* printed, bool (AssetPreparation::*step)(), const char* failure)
{
    DebugConsole.Output("%s", printed);
    if ((AssetSteps().*step)()) return true;
    Runner_ShowMessage(failure);
    return false;
}

}  // namespace

void Runner_ShowLoadFailure()
{
    DebugConsole.Output("Failed to load the game\n");
    std::string text = "Failed to load the game";
    const std::string& reason = LoadState_Get().gameData.damage;
    if (!reason.empty()) text += "\n" + reason;
    if (g_RunnerOptions.headless)
        Platform_PrintMessage("Error", text.c_str());
    else
        Platform_ShowMessageBox("Error", text.c_str(), MessageBoxKind::Error);
}

void Runner_ShowMessage(const char* text)
{
    ReleaseConsole.Output("%s\n", text);
    if (g_RunnerOptions.headless) {
        Platform_PrintMessage("", text);
        return;
    }
    const std::string& caption =
        !LoadState_Get().header.displayName.empty() ? LoadState_Get().header.displayName : LoadState_Get().header.gameName;
    Platform_ShowMessageBox(caption.c_str(), text, MessageBoxKind::Information);
}

bool Runner_PrepareAssets()
{
    using A = AssetPreparation;
    if (!Step("Extension_Prepare() \n", &A::Extensions, "Failed to prepare extension packages.")) return false;
    if (!Step("Code_Constant_Prepare() \n", &A::Constants, "Failed to define the constants.")) return false;
    if (!Step("Script_Prepare() \n", &A::Scripts, "Failed to compile the scripts.")) return false;
    if (!Step("TimeLine_Prepare() \n", &A::Timelines, "Failed to compile the actions in the time lines.")) return false;
    if (!Step("Object_Prepare() \n", &A::Objects, "Failed to compile the actions in the objects.")) return false;
    DebugConsole.Output("Room_Prepare() \n");
    AssetSteps().Rooms();
    if (!Step("Sound_Prepare() \n", &A::Sounds, "Failed to prepare the sounds.")) return false;
    AssetSteps().AudioGroups();
    DebugConsole.Output("InitGraphics() \n");
    // The game data's textures are bound to its pages by now: sprites, backgrounds and fonts read
    // the page entries of their images.
    Sprite_InitTextures(GameData_Span());
    Background_InitTextures(GameData_Span());
    Font_InitTextures(GameData_Span());
    DebugConsole.Output("Finished PrepareGame() \n");
    // The preparation named each object and event it compiled: code that runs outside any event
    // from here on must not be reported as the last of them.
    ErrorState_Get().context.objectIndex = -1;
    ErrorState_Get().context.eventType = kNoEvent;
    ErrorState_Get().context.eventNumber = 0;
    ErrorState_Get().context.actionNumber = 0;
    return true;
}

bool LoadGameData()
{
    DebugConsole.Output("LoadGameData()\n");
    return Runner_ProcessChunks();
}

