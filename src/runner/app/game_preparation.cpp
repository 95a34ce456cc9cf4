#include "runner/app/game_preparation.h"

#include <cstdint>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/sound_prepare.h"
#include "core/console.h"
#include "core/constants.h"
#include "core/crt_random.h"
#include "core/global_variables.h"
#include "core/runner_options.h"
#include "io/ext/extension_packages.h"
#include "platform/service_slot.h"
#include "runner/app/main_loop.h"
#include "runner/load/game_data.h"
#include "runner/load/game_options.h"
#include "runner/load/load_state.h"
#include "runner/load/prepare_game.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"
#include "runner/rooms/room_table.h"
#include "script/script_table.h"

namespace {

constexpr uint32_t kStartSeed = 2101988;

// The global initialisers named by the GLOB chunk, run with the global object as self and other.
bool PrepareScripts()
{
    const ByteSpan data = GameData_Span();
    const ContainerList& list = LoadState_Get().gameData.globalInitList;
    std::vector<int32_t> initialisers(list.count);
    for (uint32_t i = 0; i < list.count; ++i) data.ReadI32(list.firstEntry + 4 * size_t(i), initialisers[i]);
    // Compiled initialisers address globals by slot, never through self: the global object stands in
    // for the instance here as it does in the code layer's own calls.
    auto* global = reinterpret_cast<CInstance*>(GlobalVar_Object());
    return Script_Prepare(initialisers.data(), static_cast<int32_t>(initialisers.size()), global);
}

class RunnerAssetSteps final : public AssetPreparation {
public:
    bool Extensions() override { return Extension_Prepare(); }
    bool Constants() override { return Code_Constant_Prepare(); }
    bool Scripts() override { return PrepareScripts(); }
    bool Timelines() override { return TimeLine_Prepare(); }
    bool Objects() override { return Object_Prepare(); }
    void Rooms() override { Room_Prepare(); }
    bool Sounds() override
    {
        Audio_SetSystemFlag(GameOptions_Get().Has(kOptionNewAudio));
        // The device's opening starts here where the pass did not start it (nothing when it did):
        // the first room does not wait for it.
        if (!g_RunnerOptions.noAudio) Audio_Device().OpenAhead();
        if (!Sound_Prepare()) return false;
        LegacySound_Prepare();
        return true;
    }
    void AudioGroups() override { Audio_Prepare(); }
};

RunnerAssetSteps g_runnerSteps;

}  // namespace

constinit ServiceSlot<AssetPreparation> AssetSteps{"AssetSteps", g_runnerSteps, ServiceFallback::TheService};
const ServiceListing g_stepsListed{AssetSteps};

bool PrepareGame()
{
    CrtRandom_Seed(kStartSeed);
    if (!LoadGameData()) {
        Runner_ShowLoadFailure();
        return false;
    }
    GlobalVar_ResetDeclared();
    DebugConsole.Output("PrepareGame()\n");
    if (!Runner_PrepareAssets()) return false;
    // What the loaders read of the container (nearly all of it) need not stay resident: the game
    // reads little of it again, and those pages come back from the file when it does.
    GameData_ReleaseReadPages();
    DebugConsole.Output("Run_Start\n");
    Run_Start();
    return true;
}
