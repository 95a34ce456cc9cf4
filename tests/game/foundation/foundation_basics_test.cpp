// The foundation's fixed numbers against the game's own container, and the call layer's name rows
// resolved by the runner when the game loads.
#include <gtest/gtest.h>

#include <string>

#include "core/constants.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/game_child.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;

struct AssetRow {
    ConstantAssetKind kind;
    const char* name;
    int32_t index;
};

constexpr AssetRow kAssetRows[] = {
#define GAME_OBJECT(name, index) {ConstantAssetKind::Object, #name, index},
#define GAME_ROOM(name, index) {ConstantAssetKind::Room, #name, index},
#define GAME_SOUND(name, index) {ConstantAssetKind::Sound, #name, index},
#define GAME_FONT(name, index) {ConstantAssetKind::Font, #name, index},
#define GAME_SPRITE(name, index) {ConstantAssetKind::Sprite, #name, index},
#include "game/foundation/asset_indices.inc"
#undef GAME_OBJECT
#undef GAME_ROOM
#undef GAME_SOUND
#undef GAME_FONT
#undef GAME_SPRITE
};

// One game run for both: the named assets and the link record's name rows as the game loads them.
TEST(FoundationBasics, EveryNamedAssetStandsAtItsIndexAndEveryNameRowIsResolved)
{
    ExpectInGameChild([](GameChild& game) {
        for (const AssetRow& row : kAssetRows)
            game.CheckEqual(Constants().FindAsset(row.kind, row.name), row.index, row.name);
        for (GameLinkName* const* row = GameNames_Functions(); *row; ++row)
            game.Check((*row)->id >= 0, std::string("function ") + (*row)->name);
        for (GameLinkName* const* row = GameNames_Variables(); *row; ++row)
            game.Check((*row)->id >= 0 && (*row)->id < 100000, std::string("built-in variable ") + (*row)->name);
    });
}

}  // namespace
