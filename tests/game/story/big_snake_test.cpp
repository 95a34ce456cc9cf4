// The big snake fight's controller: its arrival, the two snakes it lets in, the victory (once, with
// the best time, chapter two and the hand-over) and the death (once, with a restart on a button).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_assets.h"
#include "runner/input/input_state.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;
using namespace story_test;

// room_shmupsnake as its creation code sees it: the stored speed of 120.
Place SnakeRoom(int speed = 120)
{
    // The view is smaller than the room on both axes. Most callers pass 60, which halves the
    // number of frames to the snakes' arrival.
    return {.room = "room_shmupsnake", .width = 2000, .height = 2000, .speed = speed, .viewX = 0, .viewY = 0,
            .viewWidth = 1920, .viewHeight = 1080};
}

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

// Calls without arguments, or whose first argument is not text, count as nothing. The null check
// has to come before the comparison with the name.
int Achievements(const std::vector<GameScriptCall>& calls, const std::string& name)
{
    int count = 0;
    for (const GameScriptCall& call : calls)
        count += call.script == ksl_Script_unlock_steam_achievement && !call.arguments.empty() &&
                         call.arguments[0].Text() && call.arguments[0].Text() == name
                     ? 1
                     : 0;
    return count;
}

// The tables are indexed by chapter, then level, and hold seconds, not steps.
double Best(int32_t table, int chapter, int level)
{
    return Cell_ElementReal(Global_Cell(table), Element2(chapter, level));
}

// The first snake is looked up afresh each time, so the loop ends only because a destroyed snake
// is no longer found. No frame runs here: the controller notices the loss in the next one.
void DestroySnakes(StoryWorld& world)
{
    while (CInstance* snake = world.FirstOf(asset::obj_shmupsnake)) Game_Call(snake, snake, game_function::instance_destroy);
}

TEST(BigSnake, ArrivesThenLetsTwoSnakesInFromTheLeftAndTopEdges)
{
    for (const int speed : {120, 60}) {
        SCOPED_TRACE(speed);
        StoryWorld world(SnakeRoom(speed));
        // Room type and state start with values other than the expected 3 and "active", so the
        // checks below prove that the controller set them.
        SetGlobal(global::room_type, 0);
        Cell_Set(Global_Cell(global::gameState), "complete");
        CInstance* controller = world.Make(asset::obj_big_shmupsnake_controller);
        // The wait is 0.4 seconds at either room speed: 0.4 times 120 is 48 steps, 0.4 times 60 is
        // 24.
        const int wait = speed == 120 ? 48 : 24;
        EXPECT_EQ(Alarm(controller, 0), wait);
        EXPECT_EQ(Global(global::room_type), 3);
        EXPECT_TRUE(StateIs("active"));
        // No snake yet, and still no victory: the controller has not let them in.
        world.Frames(wait - 1);
        EXPECT_EQ(world.CountOf(asset::obj_shmupsnake), 0);
        EXPECT_EQ(Var(controller, slot::whoami), 0);
        EXPECT_EQ(world.CountOf(asset::obj_control_whoami), 0);
        world.Frame();
        ASSERT_EQ(world.CountOf(asset::obj_shmupsnake), 2);
        EXPECT_EQ(Var(controller, slot::spawned), 1);
        CInstance* first = Instance_FindById(int32_t(Var(controller, slot::a)));
        CInstance* second = Instance_FindById(int32_t(Var(controller, slot::b)));
        // Both pointers are read below, so a failed lookup has to stop the test here.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(BuiltinOf(first, var::x), -100);
        // The place along the edge may vary, from 500 up to but not including 1500; the other
        // coordinate is fixed at 100 pixels outside the room.
        EXPECT_GE(BuiltinOf(first, var::y), 500);
        EXPECT_LT(BuiltinOf(first, var::y), 1500);
        EXPECT_EQ(Var(first, slot::bodylength), 30);
        EXPECT_EQ(Var(first, slot::line_width), 1);
        EXPECT_EQ(Var(first, slot::stepdelay), 10);
        EXPECT_EQ(BuiltinOf(second, var::y), -100);
        EXPECT_GE(BuiltinOf(second, var::x), 500);
        EXPECT_LT(BuiltinOf(second, var::x), 1500);
        EXPECT_EQ(Var(second, slot::bodylength), 34) << "the second snake keeps its own values";
        EXPECT_EQ(Var(second, slot::stepdelay), 14);
        EXPECT_EQ(Var(controller, slot::whoami), 0);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(BigSnake, TheVictoryRecordsABetterTimeOpensChapterTwoAndHandsOverOnce)
{
    // A row gives the entry before the victory, the timer, and the entry expected after it. 600
    // steps are 10 seconds, which replace 12 and also 0, since 0 means no time yet, but not 8. In
    // hard mode 900 steps give 15 and go to the other table.
    struct Case {
        double hardMode, before, timer, after;
    };
    // Timer in steps; the table holds seconds (the timer over 60). An entry equal to the time
    // within the runtime's epsilon is left as it is.
    for (const Case c : {Case{0, 0, 600, 10}, Case{0, 12, 600, 10}, Case{0, 10 + 1e-11, 600, 10 + 1e-11}, Case{0, 8, 600, 8},
                         Case{1, 0, 900, 15}, Case{1, 20, 900, 15}}) {
        SCOPED_TRACE(testing::Message() << c.hardMode << " " << c.before << " " << c.timer);
        StoryWorld world(SnakeRoom(60));
        SetGlobal(global::hard_mode, c.hardMode);
        SetGlobal(global::current_chapter, 1);
        SetGlobal(global::current_level, 14);
        SetGlobal(global::chapter2_unlocked, 0);
        const int32_t table = c.hardMode ? global::best_time_ngp : global::best_time;
        const int32_t other = c.hardMode ? global::best_time : global::best_time_ngp;
        Cell_SetElement(Global_Cell(table), Element2(1, 14), c.before);
        // 99 is worse than either time played here, so a victory that wrote to the wrong table
        // would replace it and be seen.
        Cell_SetElement(Global_Cell(other), Element2(1, 14), 99.0);
        CInstance* level = world.Make(obj::obj_level_controller, 40, 40);
        SetVar(level, slot::current_level_timer, c.timer);
        // An active bullet controller, two projectiles and a turret give the victory something to
        // switch off and clear away.
        CInstance* bullets = world.Make(obj::obj_projectile_controller);
        SetVar(bullets, slot::active, 1);
        world.Make(obj::obj_projectile, 300, 300);
        world.Make(obj::obj_projectile, 400, 300);
        world.Make(obj::obj_turret_parent, 500, 500);
        CInstance* controller = world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
        world.Frames(24);
        ASSERT_EQ(world.CountOf(asset::obj_shmupsnake), 2);
        // One more frame with both snakes alive shows that their arrival alone does not count as a
        // victory.
        world.Frame();
        EXPECT_EQ(world.CountOf(asset::obj_control_whoami), 0) << "the snakes are still there";
        std::vector<GameScriptCall> calls;
        // The recorder keeps a pointer to this local list, so it has to be switched off before the
        // list goes out of scope at the end of the pass.
        GameScriptCalls_Record(&calls);
        DestroySnakes(world);
        // One frame is enough for the victory; the other two would repeat it, with a second story
        // object and achievement, if it were not held to once.
        world.Frames(3);
        GameScriptCalls_Record(nullptr);
        EXPECT_EQ(Best(table, 1, 14), c.after);
        EXPECT_EQ(Best(other, 1, 14), 99) << "the other table is left alone";
        // The level controller keeps the level just won, 1 and 14, while the globals already point
        // to the first level of chapter two.
        EXPECT_EQ(Var(level, slot::g_current_chapter), 1);
        EXPECT_EQ(Var(level, slot::g_current_level), 14);
        EXPECT_EQ(Global(global::chapter2_unlocked), 1);
        EXPECT_EQ(Global(global::current_chapter), 2);
        EXPECT_EQ(Global(global::current_level), 1);
        EXPECT_EQ(Global(global::last_chapter), 2);
        EXPECT_EQ(Global(global::last_level), 1);
        EXPECT_EQ(Var(bullets, slot::active), 0);
        EXPECT_EQ(world.CountOf(obj::obj_projectile), 0);
        EXPECT_EQ(world.CountOf(obj::obj_turret_parent), 0);
        EXPECT_EQ(world.CountOf(obj::obj_pressA), 0);
        ASSERT_EQ(world.CountOf(asset::obj_control_whoami), 1) << "the victory runs once";
        CInstance* story = world.FirstOf(asset::obj_control_whoami);
        EXPECT_EQ(BuiltinOf(story, var::x), 700);
        EXPECT_EQ(BuiltinOf(story, var::y), 800);
        EXPECT_EQ(Var(controller, slot::whoami), 1);
        EXPECT_EQ(Achievements(calls, "CHAPTER1"), 1);
        EXPECT_TRUE(StateIs("active"));
        // Reset in each pass, so that the last hard mode row does not leave the mode on for the
        // tests that follow.
        SetGlobal(global::hard_mode, 0);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(BigSnake, InTimeModeTheVictoryShowsThePromptAtTheOriginAndADeathDoesNothing)
{
    StoryWorld world(SnakeRoom(60));
    SetGlobal(global::time_mode, 1);
    SetGlobal(global::no_trophy, 1);
    Cell_SetElement(Global_Cell(global::best_time), Element2(0, 0), 0.0);
    world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
    world.Frames(24);
    Cell_Set(Global_Cell(global::gameState), "dead");
    // A fresh press of Enter restarts the fight outside time mode, so this shows that the death is
    // ignored together with its restart key.
    IO_FrameInput().keyPressed[13] = 1;
    world.Frame();
    IO_FrameInput().keyPressed[13] = 0;
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 0);
    EXPECT_EQ(world.CountOf(obj::obj_screenShake), 0);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    std::vector<GameScriptCall> calls;
    GameScriptCalls_Record(&calls);
    // The state is still "dead" here; the victory runs all the same and changes it to "complete".
    DestroySnakes(world);
    world.Frame();
    GameScriptCalls_Record(nullptr);
    ASSERT_EQ(world.CountOf(obj::obj_pressA), 1);
    // The prompt stands at 0, 0 although the controller is at 700, 800, unlike the story object,
    // which takes the controller's place.
    EXPECT_EQ(BuiltinOf(world.FirstOf(obj::obj_pressA), var::x), 0);
    EXPECT_EQ(BuiltinOf(world.FirstOf(obj::obj_pressA), var::y), 0);
    EXPECT_EQ(world.CountOf(asset::obj_control_whoami), 0);
    EXPECT_TRUE(StateIs("complete"));
    EXPECT_EQ(Achievements(calls, "CHAPTER1"), 0) << "no achievement with no_trophy set";
    SetGlobal(global::time_mode, 0);
    SetGlobal(global::no_trophy, 0);
    EXPECT_EQ(TakeError(), "");
}

TEST(BigSnake, ADeathShakesAndShowsTheNoticeOnceAndEnterRestartsTheFight)
{
    StoryWorld world(SnakeRoom(60));
    CInstance* controller = world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
    world.Frames(30);
    Cell_Set(Global_Cell(global::gameState), "dead");
    world.Frame();
    ASSERT_EQ(world.CountOf(obj::obj_screenShake), 1);
    CInstance* shake = world.FirstOf(obj::obj_screenShake);
    EXPECT_EQ(Alarm(shake, 0), 20);
    // Ten frames with the state at "dead" must still give one shake and one notice. The shake's
    // alarm of 20 outlasts these nine, so the pointer to it stays good.
    world.Frames(9);
    ASSERT_EQ(world.CountOf(obj::obj_youDied), 1);
    ASSERT_EQ(world.CountOf(obj::obj_screenShake), 1);
    EXPECT_EQ(Var(controller, slot::g), shake->id);
    EXPECT_EQ(Var(shake, slot::shakeAmt), 10);
    EXPECT_EQ(BuiltinOf(shake, var::x), 700);
    EXPECT_EQ(BuiltinOf(world.FirstOf(obj::obj_youDied), var::y), 800);
    EXPECT_EQ(Var(controller, slot::dead), 1);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone) << "Enter is not held down: it needs a fresh press";
    // This holds the key down without marking a press, so the frame after it must not ask for a
    // room change.
    world.Key(13, true);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    // Made just before the restart, to show that the restart clears the projectiles.
    world.Make(obj::obj_projectile, 300, 300);
    // The press flag is set for a single frame and cleared by hand, since it is what the restart
    // looks at.
    IO_FrameInput().keyPressed[13] = 1;
    world.Frame();
    IO_FrameInput().keyPressed[13] = 0;
    world.Key(13, false);
    EXPECT_EQ(world.PendingRoom(), game_room::room_shmupsnake);
    EXPECT_EQ(world.CountOf(obj::obj_projectile), 0);
    // The restart frame is still a frame of the death, and it must not add a second notice.
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1);
    EXPECT_EQ(TakeError(), "");
}

TEST(BigSnake, AHeldFaceButtonRestartsInTheStepOfTheDeathAndAfterAVictoryTheDeathStillCounts)
{
    StoryWorld world(SnakeRoom(60));
    CInstance* controller = world.Make(asset::obj_big_shmupsnake_controller, 700, 800);
    world.Frames(24);
    // The victory comes first and sets its own mark, so what follows shows that the mark does not
    // block the death.
    DestroySnakes(world);
    world.Frame();
    ASSERT_EQ(Var(controller, slot::whoami), 1);
    // The button is already down before the death and is never pressed anew: for the pad being
    // held is enough, while Enter needs a press.
    world.Pad(0, 0, 0, 0, true);
    Cell_Set(Global_Cell(global::gameState), "dead");
    world.Frame();
    // The restart is a pending room change, not a jump, so the shake and the notice are still made
    // in the same step.
    EXPECT_EQ(world.PendingRoom(), game_room::room_shmupsnake);
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1) << "the rest of the step still runs";
    EXPECT_EQ(world.CountOf(obj::obj_screenShake), 1);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
