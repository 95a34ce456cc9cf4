/*
 * Walks a running game from a level to an entry of the hard-game select by key taps, running
 * frames after each so the game can react. Each stage waits for what the last one brings about:
 * the level left, the select found, its counter run on. A wait that runs out records a failed
 * check and returns false; a wrong room or entry is recorded, but the walk goes on.
 */
#include "pause_to_level_select.h"

#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/levels/level_autoplayer.h"
#include "game/menus/menu_test_kit.h"

namespace pause_to_level_select {

namespace {

using game_test::CallNamed;
namespace obj = game_object;
namespace slot = instance_slot;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;
// The pause menu's lines: "Resume", "Restart", "Level Select", "Exit to Menu".
constexpr int kLevelSelectLine = 2;
// The select's cursor moves once its counter has passed 10 steps.
constexpr int kStepsBetweenMoves = 12;
constexpr int kFramesToOpen = 240;
// The select starts the level 90 steps after the confirm.
constexpr int kFramesToStart = 180;

// Press and release each get a frame of their own, so one tap costs two frames.
void Tap(game_test::GameChild& game, CInstance* any, int32_t key)
{
    CallNamed(any, "keyboard_key_press", key);
    game.RunFrames(1);
    CallNamed(any, "keyboard_key_release", key);
    game.RunFrames(1);
}

bool Fail(game_test::GameChild& game, const std::string& what)
{
    game.Check(false, what);
    return false;
}

}  // namespace

bool GoToHardGameEntry(game_test::GameChild& game, CInstance* any, int entry)
{
    const int32_t level = game.CurrentRoom();
    Tap(game, any, kVkEscape);
    game.RunFrames(30);
    for (int line = 0; line < kLevelSelectLine; ++line) {
        Tap(game, any, kVkDown);
        game.RunFrames(5);
    }
    Tap(game, any, kVkEnter);
    if (!level_play::WaitToLeave(game, level, kFramesToOpen)) return Fail(game, "the pause menu's \"Level Select\" leaves the level");
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_intro), "\"Level Select\" goes to the title room");
    CInstance* select = nullptr;
    // Polled frame by frame, as the select need not exist yet when the title room is entered.
    for (int frame = 0; frame < kFramesToOpen && !select; ++frame) {
        game.RunFrames(1);
        select = game.Find(obj::obj_hardgame_select);
    }
    if (!select) return Fail(game, "the title room opens the hard-game select");
    game.RunFrames(kStepsBetweenMoves);
    // Starts from the cursor's own place: from 3 to entry 5 takes two taps. A cursor already past
    // `entry` gets none, and the check below fails.
    for (int moves = int(menu_test::Var(select, slot::current_pos)); moves < entry; ++moves) {
        Tap(game, any, kVkRight);
        game.RunFrames(kStepsBetweenMoves);
    }
    game.CheckEqual(menu_test::Var(select, slot::current_pos), double(entry), "the hard-game select's entry chosen");
    Tap(game, any, kVkEnter);
    return level_play::WaitToLeave(game, game_room::room_intro, kFramesToStart) ||
           Fail(game, "the hard-game select starts its entry");
}

}  // namespace pause_to_level_select
