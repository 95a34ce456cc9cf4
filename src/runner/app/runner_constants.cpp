/*
 * Answers the constants table from the runner's own data: service constants, the constants in the
 * game's options, and asset indices by name. Lookups go straight to the table of the kind asked
 * for, so an answer depends on what that table holds at that moment.
 */
#include "runner/app/runner_constants.h"

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/constants.h"
#include "draw/background_table.h"
#include "draw/font_table.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "graphics/shaders.h"
#include "runner/load/game_options.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"
#include "runner/rooms/room_table.h"
#include "script/script_table.h"
#include "services/service_constants.h"

namespace {

class RunnerConstants final : public NullConstantService {
public:
    void RegisterServiceConstants() override { Services_RegisterConstants(); }

    int32_t GameConstants(const GameConstantText*& list) override
    {
        // The list is lent, not copied: it belongs to the option state and must not be used once
        // that state is freed or reset.
        list = GameOptions_Get().constants;
        return GameOptions_Get().constantCount;
    }

    int32_t FindAsset(ConstantAssetKind kind, const char* name) override
    {
        switch (kind) {
        case ConstantAssetKind::Sprite:
            return Sprite_Find(name);
        // The two sound kinds have separate lookups, so an index found for one must not be used as
        // the other.
        case ConstantAssetKind::LegacySound:
            return Sound_Find(name);
        case ConstantAssetKind::Sound:
            return Audio_Find(name);
        case ConstantAssetKind::Background:
            return Background_Find(name);
        case ConstantAssetKind::Path:
            return Path_Find(name);
        case ConstantAssetKind::Font:
            return Font_Find(name);
        case ConstantAssetKind::Object:
            return Object_Find(name);
        case ConstantAssetKind::Timeline:
            return TimeLine_Find(name);
        case ConstantAssetKind::Script:
            return Script_Find(name);
        case ConstantAssetKind::Room:
            return Room_Find(name);
        case ConstantAssetKind::Shader:
            return Shader_Find(name);
        default:
            // Reached by a kind with no case above; a new kind needs its own case to be found by
            // name.
            return -1;
        }
    }
};

}  // namespace

ConstantService& Runner_Constants()
{
    // Made on the first call and shared by later ones.
    static RunnerConstants constants;
    return constants;
}
