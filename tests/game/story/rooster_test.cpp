// The rooster room's controller: its markers, the opening pause and cues, the timer, the death
// reaction, the two ways of completion and the way out to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "runner/input/input_state.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using namespace story_test;

// Drives the rooster controller in a bare test room and checks what it leaves behind. A test
// builds a StoryWorld, sets the globals that choose the variant, makes the controller and only
// then steps frames, because the marker count and the first alarm are already read straight after
// creation. The checks look at instance slots, alarms, globals and the pending room change.
// Completion is forced by writing the controller's enemy total, while a recorder collects the
// script calls that the two filtering helpers then examine.
Place RoosterRoom()
{
    return {.room = "rooster", .width = 2560, .height = 2560, .speed = 60, .viewX = 640, .viewY = 920, .viewWidth = 1280,
            .viewHeight = 720};
}

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

// The texts of the achievements asked for, in order.
std::vector<std::string> Achievements(const std::vector<GameScriptCall>& calls)
{
    std::vector<std::string> names;
    // Repeats and order are kept, so a caller can tell one unlock request from two. The test for
    // an empty argument list has to come before the index, and the Text() test before a string is
    // built from the result.
    for (const GameScriptCall& call : calls)
        if (call.script == ksl_Script_unlock_steam_achievement && !call.arguments.empty() && call.arguments[0].Text())
            names.push_back(call.arguments[0].Text());
    return names;
}

int CallsOf(const std::vector<GameScriptCall>& calls, GameScriptEntry script)
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script ? 1 : 0;
    return count;
}

TEST(Rooster, ScattersItsMarkersOverTheViewAndFourOfThemHatchTurtles)
{
    struct Case {
        double rooster100, dmg;
        int markers;
    };
    // A dmg of 0 gives 40 markers whatever rooster100 says; with the other dmg values here
    // rooster100 decides, 100 markers against 50.
    for (const Case c : {Case{0, -1, 50}, Case{1, -1, 100}, Case{1, 0, 40}, Case{0, 0, 40}, Case{0, 1, 50}}) {
        SCOPED_TRACE(c.markers);
        StoryWorld world(RoosterRoom());
        SetGlobal(global::rooster100, c.rooster100);
        SetGlobal(global::dmg, c.dmg);
        CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
        EXPECT_EQ(world.CountOf(obj::obj_circleEnemy), c.markers);
        EXPECT_EQ(Var(rooster, slot::total_rooster_enemies), c.markers);
        int turtles = 0;
        for (int i = 0; i < c.markers; ++i) {
            CInstance* marker = Instance_FindById(int32_t(Element(rooster, slot::enemies, i)));
            // An assertion that ends the test is needed here, as the lines below read through the
            // pointer.
            ASSERT_NE(marker, nullptr);
            // The bounds are the view's own edges, both included: 640 + 1280 = 1920 across and 920
            // + 720 = 1640 down. The controller itself stands outside the view at (-416, -128), so
            // its position must not leak into the markers'.
            EXPECT_GE(BuiltinOf(marker, var::x), 640);
            EXPECT_LE(BuiltinOf(marker, var::x), 1920);
            EXPECT_GE(BuiltinOf(marker, var::y), 920);
            EXPECT_LE(BuiltinOf(marker, var::y), 1640);
            turtles += Var(marker, slot::enemyChoice) == obj::obj_turtle_multi ? 1 : 0;
        }
        // Only the 100-marker case gives four turtles; 40 and 50 markers both give two.
        EXPECT_EQ(turtles, c.markers == 100 ? 4 : 2);
        EXPECT_TRUE(StateIs("pause"));
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(Rooster, PausesASecondThenCuesOneMarkerASecondAndRunsTheTimerUpTo20Minutes)
{
    StoryWorld world(RoosterRoom());
    SetGlobal(global::dt_steady, 1.0 / 60);
    CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
    world.Frames(59);
    EXPECT_TRUE(StateIs("pause"));
    EXPECT_EQ(Var(rooster, slot::current_level_timer), 0);
    world.Frame();
    EXPECT_TRUE(StateIs("active"));
    EXPECT_NEAR(Var(rooster, slot::current_level_timer), 1, 1e-9) << "the step after the alarm already counts";
    // Frame 60 ended the pause, so these bring the count to 299 and the next frame, the 300th,
    // makes the first cue. That is 240 steps after the room became active; the second cue follows
    // 60 steps later.
    world.Frames(239);
    EXPECT_EQ(Var(rooster, slot::enemyCount), 0);
    world.Frame();
    EXPECT_EQ(Var(rooster, slot::enemyCount), 1);
    CInstance* first = Instance_FindById(int32_t(Element(rooster, slot::enemies, 0)));
    EXPECT_EQ(Var(first, slot::cued), 1);
    EXPECT_EQ(Alarm(first, 0), 300);
    world.Frames(60);
    EXPECT_EQ(Var(rooster, slot::enemyCount), 2);
    // The timer counts steps: 20 minutes are 20 * 60 * 60 = 72000. From 71999.5 one step still
    // adds 1 and gives 72000.5, and the other two add nothing. The limit thus stops further
    // counting but does not cut the value back to 72000.
    SetVar(rooster, slot::current_level_timer, 72000 - 0.5);
    world.Frames(3);
    EXPECT_NEAR(Var(rooster, slot::current_level_timer), 72000.5, 1e-9);
    EXPECT_EQ(TakeError(), "");
}

TEST(Rooster, InTimeModeTheFirstCueComesAtOnce)
{
    StoryWorld world(RoosterRoom());
    SetGlobal(global::time_mode, 1);
    CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
    // Read with no frame run, so the alarm comes from the creation itself, and time_mode has to be
    // set before Make.
    EXPECT_EQ(Alarm(rooster, 0), 1);
    SetGlobal(global::time_mode, 0);
}

TEST(Rooster, ReactsToADeathOnceAndRestartsOnTheButton)
{
    StoryWorld world(RoosterRoom());
    CInstance* deathControl = world.Make(obj::obj_rooster_death_control);
    CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
    // Seventy frames are past the 60-step pause, so the death overwrites the active state and not
    // the opening one.
    world.Frames(70);
    Cell_Set(Global_Cell(global::gameState), "dead");
    // Five frames in the dead state, not one, show that the notice and the shake are not made
    // again on later steps.
    world.Frames(5);
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1);
    EXPECT_EQ(world.CountOf(obj::obj_screenShake), 1);
    CInstance* shake = world.FirstOf(obj::obj_screenShake);
    EXPECT_EQ(Var(shake, slot::shakeAmt), 10);
    EXPECT_EQ(Var(deathControl, slot::dead), 1);
    EXPECT_EQ(Var(rooster, slot::dead), 1);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Pad(0, 0, 0, 0, true);
    world.Frame();
    // A restart shows up as a pending change to the room that is already running.
    EXPECT_EQ(world.PendingRoom(), game_room::rooster) << "the room restarts";
    EXPECT_EQ(TakeError(), "");
}

TEST(Rooster, TheNormalVariantCompletesOnceIntoTheCameraAndUnlocksItsAchievements)
{
    for (const double dmg : {0.0, 1.0}) {
        SCOPED_TRACE(dmg);
        StoryWorld world(RoosterRoom());
        SetGlobal(global::dmg, dmg);
        SetGlobal(global::no_trophy, 0);
        CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
        world.Frames(60);
        std::vector<GameScriptCall> calls;
        // The recorder holds a pointer to this local vector, so it is detached with nullptr before
        // the vector goes out of scope.
        GameScriptCalls_Record(&calls);
        // The completion script is the level flow's; with the controller's shake made it returns at once.
        SetVar(rooster, slot::shake, 1);
        SetVar(rooster, slot::total_rooster_enemies, 0);
        // Twelve steps with the total at 0 give the completion script time to be called again; the
        // count of 1 below shows that it is not.
        world.Frames(12);
        GameScriptCalls_Record(nullptr);
        EXPECT_EQ(world.CountOf(obj::obj_camera_rooster_1280to1920), 1);
        EXPECT_EQ(Var(rooster, slot::dead), 1);
        EXPECT_EQ(Var(rooster, slot::timer_active), 0);
        EXPECT_EQ(CallsOf(calls, ksl_Script_level_controller_complete_controller), 1);
        // The whole list is compared, so order and repeats count: with dmg at 0 both names are
        // asked for twice, with dmg at 1 only the first, once.
        const std::vector<std::string> want = dmg == 0 ? std::vector<std::string>{"SOFTGAME", "SOFTGAME", "CIRCLE", "CIRCLE"}
                                                       : std::vector<std::string>{"SOFTGAME"};
        EXPECT_EQ(Achievements(calls), want);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(Rooster, TheHundredVariantCallsTheCompletionEveryStepAndAConfirmLeavesForTheTitle)
{
    StoryWorld world(RoosterRoom());
    SetGlobal(global::rooster100, 1);
    CInstance* rooster = world.Make(obj::obj_control_rooster, -416, -128);
    world.Frames(60);
    std::vector<GameScriptCall> calls;
    GameScriptCalls_Record(&calls);
    SetVar(rooster, slot::shake, 1);
    SetVar(rooster, slot::total_rooster_enemies, -2);
    world.Frames(5);
    GameScriptCalls_Record(nullptr);
    EXPECT_TRUE(StateIs("complete"));
    // One call for each of the five frames, unlike the normal variant, while the music change
    // stays at one.
    EXPECT_EQ(CallsOf(calls, ksl_Script_level_controller_complete_controller), 5);
    EXPECT_EQ(CallsOf(calls, ksl_Script_music_change_track), 1) << "the jazz and the music change come once";
    IO_FrameInput().keyPressed[13] = 1;
    world.Frame();
    // Cleared by hand so that the frames below do not see the key as pressed again.
    IO_FrameInput().keyPressed[13] = 0;
    EXPECT_EQ(Var(world.Globals(), slot::blackout), 1);
    EXPECT_EQ(Alarm(rooster, 2), 12);
    // Alarm 2 stood at 12 after the confirm's own frame, so eleven more leave the room unchanged
    // and the twelfth asks for the title.
    world.Frames(11);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), game_room::room_intro);
    SetGlobal(global::rooster100, 0);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
