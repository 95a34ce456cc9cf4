// The bodies in a whole level, in a game child: a fixture level of room_aim_multi (the head at
// (400, 360) on the ghost-body power-up, one square wall far away so the level never completes)
// played at 60 steps a second with D held for 30 frames from the frame the level turns "active".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/compiled_entries.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "io/save_area.h"
#include "runner/instances/instance_commands.h"
#include "game/level_reader/level_text.h"

namespace {

namespace fs = std::filesystem;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using game_test::CallNamed;
using game_test::GameChild;

constexpr int32_t key_d = 68;
constexpr int kWaitFrames = 600;
constexpr int kHeldFrames = 30;

constexpr double kHeadType = 5;
constexpr double kPowerUpType = 7;
constexpr double kSquareType = 0;   // record type 0: the square wall

std::string AimMultiLevel()
{
    level_kit::LevelText text;
    text.RoomType(0, 0);
    text.Walls(0, 0, {{400, 360, kHeadType}, {400, 360, kPowerUpType}, {1184, 640, kSquareType}});
    return text.Build();
}

bool Active() { return Cell_TextIs(Global_Cell(global::gameState), "active"); }

TEST(BodiesInPlay, HeldDCarriesTheHeadAndThePowerUpBringsTheSecondBody)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        // The set-up object of room_intro is gone with that room.
        if (game_test::EnterIntro(game) == nullptr) return;
        const fs::path root = fs::path(::testing::TempDir()) / ("player_bodies_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        SaveArea_SetSaveRoot(root.string());
        std::ofstream(root / "room_aim_multi.ini", std::ios::binary) << AimMultiLevel();

        if (!game.EnterRoom(game_room::room_aim_multi)) {
            game.Check(false, "room_aim_multi entered");
            return;
        }
        // The room's creation code is not written yet; its first statement, the level spawn, stands
        // in for it (the controller it would make is made here to run it on).
        CInstance* controller = game.Find(asset::obj_level_controller);
        if (controller == nullptr) controller = Command_CreateInstance(asset::obj_level_controller, -500, -500);
        level_road::RunScript(ksl_Script_level_controller_spawn, controller);
        int waited = 0;
        while (!Active() && waited < kWaitFrames) {
            game.RunFrames(1);
            ++waited;
        }
        game.Check(Active(), "the level turns active");
        CInstance* head = game.Find(asset::obj_player);
        if (head == nullptr) {
            game.Check(false, "the head exists");
            return;
        }
        game.CheckEqual(Builtin_Real(head, game_variable::room_speed), 60.0, "room speed");
        const double startX = head->x;
        const double startY = head->y;
        CallNamed(head, "keyboard_key_press", key_d);
        game.RunFrames(1);
        // Collected in its first step: the ghost's sound and the rising charge.
        for (int32_t sound : {game_sound::snd_ghostDeath2, game_sound::snd_aimCharge})
            game.Check(CallNamed(head, "audio_is_playing", sound).True(), "a power-up sound plays");
        game.RunFrames(kHeldFrames - 1);
        CallNamed(head, "keyboard_key_release", key_d);
        game.CheckNear(head->x - startX, 240.0, 1e-6, "four pixels a step, two steps a frame");
        game.CheckNear(head->y, startY, 1e-6, "no vertical move");

        CInstance* disc = game.Find(asset::obj_body);
        game.Check(disc != nullptr && disc->x == head->x && disc->y == head->y, "the contact disc on the head");
        game.CheckEqual(Cell_Real(*head->GetSlot(slot::player2_powerup)), 1.0, "powered");
        CInstance* second = game.Find(asset::obj_player2);
        game.Check(second != nullptr && second->x == head->x && second->y == head->y, "the second body on the head");
        // The power-up and its ghost are gone a second after the collection.
        for (int k = 0; k < 90 && game.CountOf(asset::obj_ghostbody_powerup) > 0; ++k) game.RunFrames(1);
        game.CheckEqual(double(game.CountOf(asset::obj_ghostbody_powerup)), 0.0, "no power-up left");
        game.CheckEqual(double(game.CountOf(asset::obj_ghostbody_powerup_animation)), 0.0, "no ghost shape left");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        fs::remove_all(root);
    });
}

}  // namespace
