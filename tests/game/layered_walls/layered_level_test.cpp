// A whole level in the game with a rail wall entry and a group that fades in with its cue sounds:
// the wall controller makes the rail wall and the delayed sound, which live their timed lives in
// play at 60 steps per second. The level is room_art's (its room code is the level road's).
#include <gtest/gtest.h>

#include <string>

#include "game/layered_walls/layered_test_kit.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"

namespace {

using namespace layered_test::names;

constexpr double kRailX = 320, kRailY = 352;
constexpr double kDelaySound = 5;    // delay_sound[5]: snd_gong
constexpr double kLeadupSound = 2;   // delay_sound[2]: snd_highG
constexpr int kDelaySteps = 90;      // 1500 ms at 60
constexpr int kLeadupSteps = 30;     // 500 ms at 60

TEST(LayeredLevel, ALevelMakesItsRailWallAndItsDelayedSound)
{
    ExpectInGameChild([](GameChild& game) {
        if (!effects_test::Start(game)) return;
        level_kit::LevelText text;
        // Group 0: a square wall no body reaches, then the rail wall entry (kind 14), number 1.
        text.Walls(0, 0, {level_kit::Item{32, 32, 0}, level_kit::Item{kRailX, kRailY, 14}});
        text.Group(0, 0, level_kit::GroupSettings{.animationType = 1, .delay = 1500, .delaySound = kDelaySound, .leadup = 500,
                                                  .leadupSound = kLeadupSound});
        text.RoomType(0, 0);
        const std::string level = text.Build();
        level_road::WriteSaveFile("room_art.ini", &level);
        if (!game.EnterRoom(game_room::room_art)) return game.Check(false, "room_art is entered");
        CInstance* level_controller = game.Find(obj::obj_level_controller);
        game.CheckEqual(level_controller ? Builtin_Real(level_controller, var::room_speed) : 0, 60.0, "60 steps per second in play");

        // Frame by frame: when each appears, and its state at the steps that matter.
        int railFrame = -1, soundFrame = -1;
        double railId = 0, soundId = 0;
        for (int frame = 1; frame <= 1200; ++frame) {
            game.RunFrames(1);
            if (railFrame < 0)
                if (CInstance* rail = game.Find(obj::obj_rail_wall)) {
                    railFrame = frame;
                    railId = IdOf(rail);
                    game.Check(Builtin_Real(rail, var::x) == kRailX && Builtin_Real(rail, var::y) == kRailY, "the rail wall at its entry");
                    game.CheckEqual(Var(rail, slot::spawn_spot), 1.0, "its spawn_spot is the entry's number");
                    game.CheckEqual(Var(rail, slot::active), 0.0, "made unarmed");
                }
            if (soundFrame < 0)
                if (CInstance* cue = game.Find(obj::obj_delay_sound)) {
                    soundFrame = frame;
                    soundId = IdOf(cue);
                    game.Check(Var(cue, slot::delay_leadup_sound) == kDelaySound && Var(cue, slot::fade_timer) == kLeadupSound,
                               "the delayed sound holds the group's two sound numbers");
                    game.Check(AlarmSteps(cue, 9) == kDelaySteps && AlarmSteps(cue, 10) == kLeadupSteps, "and its two times in steps");
                }
            CInstance* rail = Instance(railId);
            if (railFrame > 0 && frame == railFrame + 299) game.CheckEqual(rail ? Var(rail, slot::active) : -1, 0.0, "unarmed for 299 steps");
            if (railFrame > 0 && frame == railFrame + 300) game.CheckEqual(rail ? Var(rail, slot::active) : -1, 1.0, "armed at 300");
            if (soundFrame > 0 && frame == soundFrame + kLeadupSteps)
                game.CheckEqual(VoicesOf(snd::snd_highG), 1, "the lead-up sound plays at its time");
            if (soundFrame > 0 && frame == soundFrame + kDelaySteps) game.CheckEqual(VoicesOf(snd::snd_gong), 1, "the delay sound at its time");
            if (soundFrame > 0 && frame == soundFrame + 899) game.Check(effects_test::Alive(soundId), "the delayed sound lives 899 steps");
            if (soundFrame > 0 && frame == soundFrame + 900) {
                game.Check(!effects_test::Alive(soundId), "and is gone 900 steps after it was made");
                break;
            }
        }
        game.Check(railFrame > 0 && soundFrame > 0, "both were made: frames " + std::to_string(railFrame) + ", " + std::to_string(soundFrame));
        game.Check(effects_test::Alive(railId), "with no path walker the rail wall stays");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
