// The achievements the story objects ask for, with the console trophies asked for first on the two
// console systems the game still answers to (and never on this one), and the big snake fight's
// sounds in their order: its two growls and the death's two rattles with the asset's pitches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/level_road_kit.h"
#include "game/story/story_assets.h"
#include "game/builtin_spy.h"
#include "../path_enemies/draw_calls.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
using namespace story_test;

constexpr double kWindows = 0, kPsVita = 12, kPs4 = 14;

Place Room(const char* name, int width, int height)
{
    return {.room = name, .width = width, .height = height, .speed = 60, .viewX = 0, .viewY = 0, .viewWidth = 1280,
            .viewHeight = 720};
}

struct TrophyCase {
    const char* name;
    Place place;
    double noTrophy, dmg;
    std::function<void(StoryWorld&)> run;
    // On a console system, in order: "trophy <set> <trophy>" and the achievements' names.
    std::vector<std::string> console;
};

void RoosterCompletes(StoryWorld& world)
{
    CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
    world.Frames(60);
    SetVar(rooster, slot::shake, 1);   // the completion script then returns at once
    SetVar(rooster, slot::total_rooster_enemies, 0);
    world.Frames(12);   // the completion and alarm 1 ten steps later
}

void BigSnakeWon(StoryWorld& world)
{
    world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
    world.Frames(24);
    while (CInstance* snake = world.FirstOf(asset::obj_shmupsnake)) Game_Call(snake, snake, game_function::instance_destroy);
    world.Frames(2);
}

const TrophyCase kTrophies[] = {
    {"the set-up object's alarm 10", Room("room_intro", 1280, 720), 0, -1,
     [](StoryWorld& world) { ksl_Object_obj_globalvars_Alarm_10(world.Globals(), world.Globals()); },
     {"trophy 0 3", "HG15"}},
    {"the set-up object's alarm 10, trophies off", Room("room_intro", 1280, 720), 1, -1,
     [](StoryWorld& world) { ksl_Object_obj_globalvars_Alarm_10(world.Globals(), world.Globals()); },
     {}},
    {"the opera scene, trophies off", Room("opera_scene1", 960, 540), 1, -1,
     [](StoryWorld& world) { world.Make(asset::obj_opera_scene1); }, {"trophy 0 6", "OPERA"}},
    {"the rooster room without a hit", Room("rooster", 2560, 2560), 0, 0, RoosterCompletes,
     {"trophy 0 2", "SOFTGAME", "SOFTGAME", "trophy 0 7", "CIRCLE", "trophy 0 7", "CIRCLE"}},
    {"the rooster room without a hit, trophies off", Room("rooster", 2560, 2560), 1, 0, RoosterCompletes,
     {"SOFTGAME", "trophy 0 7", "CIRCLE", "trophy 0 7", "CIRCLE"}},
    {"the rooster room after a hit", Room("rooster", 2560, 2560), 0, 1, RoosterCompletes, {"trophy 0 2", "SOFTGAME"}},
    {"the big snake fight", Room("room_shmupsnake", 2000, 2000), 0, -1, BigSnakeWon, {"CHAPTER1"}},
    {"the big snake fight, trophies off", Room("room_shmupsnake", 2000, 2000), 1, -1, BigSnakeWon, {}},
};

TEST(ConsoleTrophies, AskedForFirstOnTheConsolesOnlyAndTheAchievementsEverywhere)
{
    for (const TrophyCase& c : kTrophies) {
        for (const double os : {kWindows, kPsVita, kPs4}) {
            SCOPED_TRACE(std::string(c.name) + " on os_type " + std::to_string(int(os)));
            StoryWorld world(c.place);
            const level_road::PlatformAs platform(os);
            SetGlobal(global::no_trophy, c.noTrophy);
            SetGlobal(global::dmg, c.dmg);
            std::vector<GameScriptCall> calls;
            std::vector<std::pair<size_t, std::string>> trophies;   // after that many script calls
            GameScriptCalls_Record(&calls);
            {
                world_kit::BuiltinSpy psn({"psn_unlock_trophy"}, [&](const std::string&, const std::vector<double>& a) {
                    trophies.push_back({calls.size(), "trophy " + std::to_string(int(a[0])) + " " + std::to_string(int(a[1]))});
                    return -1.0;
                });
                c.run(world);
            }
            GameScriptCalls_Record(nullptr);
            std::vector<std::string> asked;
            size_t next = 0;
            for (size_t n = 0; n <= calls.size(); ++n) {
                while (next < trophies.size() && trophies[next].first == n) asked.push_back(trophies[next++].second);
                if (n < calls.size() && calls[n].script == ksl_Script_unlock_steam_achievement)
                    asked.push_back(calls[n].arguments[0].Text() ? calls[n].arguments[0].Text() : "?");
            }
            std::vector<std::string> expected;
            for (const std::string& line : c.console)
                if (os != kWindows || line.rfind("trophy", 0) != 0) expected.push_back(line);
            EXPECT_EQ(asked, expected);
            EXPECT_EQ(TakeError(), "");
            SetGlobal(global::no_trophy, 0);
        }
    }
}

// Its growls as it arrives and as the snakes come (snd_growl_1, then snd_growl_3, priority 50, not
// looped), and at the death the rattle twice at priority 20, the first started at the asset's
// pitch 0.5 and the second at 2, the asset left at 1.
TEST(BigSnakeSounds, TheGrowlsAndTheDeathsTwoRattlesInOrder)
{
    StoryWorld world(Room("room_shmupsnake", 2000, 2000));
    enemy_test::BuiltinSpy spy({"audio_play_sound", "audio_sound_pitch"});
    world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
    world.Frames(24);
    Cell_Set(Global_Cell(global::gameState), "dead");
    world.Frames(3);
    const double rattle = game_sound::snd_elecRattle;
    enemy_test::ExpectCallsNear(spy.calls,
                                {{"audio_play_sound", {double(asset::snd_growl_1), 50, 0}},
                                 {"audio_play_sound", {double(asset::snd_growl_3), 50, 0}},
                                 {"audio_sound_pitch", {rattle, 0.5}},
                                 {"audio_play_sound", {rattle, 20, 0}},
                                 {"audio_sound_pitch", {rattle, 2}},
                                 {"audio_play_sound", {rattle, 20, 0}},
                                 {"audio_sound_pitch", {rattle, 1}}},
                                0);
    Cell_Set(Global_Cell(global::gameState), "active");
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
