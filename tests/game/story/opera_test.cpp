// The opera scene: its controller's schedule, the turn, the veil, the way out, and the props'
// fades, over the whole 90 seconds at 60 steps a second.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_assets.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;
namespace var = game_variable;
using namespace story_test;

// The frame counts in these tests rest on the speed of 60: 599 frames, for instance, are one short
// of 10 seconds.
Place OperaRoom()
{
    return {.room = "opera_scene1", .width = 960, .height = 540, .speed = 60, .viewX = 0, .viewY = 0, .viewWidth = 960,
            .viewHeight = 540};
}

// The controller's veil alpha (`fade_alpha`).
constexpr int32_t kFadeAlpha = 2839;

double ImageAlpha(CInstance* instance) { return BuiltinOf(instance, var::image_alpha); }

// image_alpha is held in single precision: a sum of thousands of small steps drifts that much.
constexpr double kSummed = 1e-4;
// Room for a single rounding: below 1, neighbouring single-precision numbers are at most about
// 6e-8 apart.
constexpr double kSingle = 1e-7;

int CallsOf(const std::vector<GameScriptCall>& calls, GameScriptEntry script)
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script ? 1 : 0;
    return count;
}

TEST(OperaScene, SchedulesItsAlarmsAndAsksForTheAchievementOnEveryVisit)
{
    StoryWorld world(OperaRoom());
    SetGlobal(global::audio_pitch, 1);
    std::vector<GameScriptCall> calls;
    // Recording starts before the scenes are made, because they ask for the achievement as they
    // are created, and it is stopped with null before the list is read.
    GameScriptCalls_Record(&calls);
    CInstance* scene = world.Make(asset::obj_opera_scene1);
    world.Make(asset::obj_opera_scene1);
    GameScriptCalls_Record(nullptr);
    // Two scenes stand for two visits: one call from each shows that the request is not held back
    // once it has been made.
    ASSERT_EQ(calls.size(), 2u);
    for (const GameScriptCall& call : calls) {
        EXPECT_EQ(call.script, ksl_Script_unlock_steam_achievement);
        ASSERT_EQ(call.arguments.size(), 1u);
        EXPECT_STREQ(call.arguments[0].Text(), "OPERA");
    }
    // Indexed by alarm number, not sorted by time: alarm 2 waits 50 s and alarm 3 waits 10. No
    // frame has run yet, so the alarms still hold their full waits, such as 60 * 90 = 5400 for
    // alarm 7.
    const double seconds[8] = {1, 5, 50, 10, 20, 60, 55, 90};
    for (int alarm = 0; alarm < 8; ++alarm) EXPECT_EQ(Alarm(scene, alarm), 60 * seconds[alarm]) << alarm;
    EXPECT_EQ(Global(global::audio_pitch), 0.2);
    EXPECT_EQ(Var(scene, kFadeAlpha), 1.5);
    EXPECT_EQ(TakeError(), "");
}

TEST(OperaScene, PlaysNinetySecondsOfPropsFadesAndTheTurnThenLeavesForTheRoomInScale)
{
    StoryWorld world(OperaRoom());
    SetGlobal(global::current_chapter, 1);
    const double next = room_world::RoomIndex("room_thunder");
    SetGlobal(global::scale, next);
    CInstance* scene = world.Make(asset::obj_opera_scene1);
    CInstance* woman = world.Make(asset::obj_woman, 462, 383);
    // The wait for the props is run to one frame short and then completed, which pins their
    // arrival to the exact frame: 600 for the black hole, 1200 for the stars and the triangle,
    // 3600 for the chandelier and the houses.
    world.Frames(599);
    EXPECT_EQ(world.CountOf(asset::obj_blackhole_new), 0);
    world.Frame();
    ASSERT_EQ(world.CountOf(asset::obj_blackhole_new), 1);
    CInstance* hole = world.FirstOf(asset::obj_blackhole_new);
    EXPECT_EQ(BuiltinOf(hole, var::x), 462);
    EXPECT_EQ(BuiltinOf(hole, var::y), 180);
    world.Frames(599);
    EXPECT_EQ(world.CountOf(asset::obj_stars), 0);
    world.Frame();
    ASSERT_EQ(world.CountOf(asset::obj_stars), 1);
    ASSERT_EQ(world.CountOf(asset::obj_tri), 1);
    CInstance* stars = world.FirstOf(asset::obj_stars);
    CInstance* tri = world.FirstOf(asset::obj_tri);
    EXPECT_LT(stars->id, tri->id) << "the stars are made first";
    EXPECT_EQ(BuiltinOf(tri, var::x), 0);
    EXPECT_EQ(Alarm(tri, 0), 1800);
    world.Frames(2399);
    EXPECT_EQ(world.CountOf(asset::obj_chand), 0);
    EXPECT_EQ(world.CountOf(asset::obj_houses), 0);
    world.Frame();   // 60 s
    ASSERT_EQ(world.CountOf(asset::obj_chand), 1);
    ASSERT_EQ(world.CountOf(asset::obj_houses), 1);
    CInstance* chand = world.FirstOf(asset::obj_chand);
    CInstance* houses = world.FirstOf(asset::obj_houses);
    EXPECT_NEAR(ImageAlpha(hole), 0.1, kSingle) << "the black hole at its ceiling";
    EXPECT_NEAR(ImageAlpha(woman), 1, kSummed);
    // The clock starts at 1 s and passes 1 on its 3,601st rise.
    world.Frames(59);
    // This is frame 3659. The clock's rises run from frame 60 to frame 3660, which makes 3,601, so
    // the turn is still one frame off.
    EXPECT_EQ(Var(scene, slot::fade_out), 0);
    EXPECT_EQ(Var(hole, slot::fade_out), 0);
    EXPECT_NE(BuiltinOf(scene, var::background_color), 0);
    const double triAtTurn = ImageAlpha(tri);
    world.Frame();
    EXPECT_EQ(Var(scene, slot::fade_out), 1);
    EXPECT_EQ(Var(hole, slot::fade_out), 1);
    EXPECT_EQ(Var(tri, slot::fade_out), 1);
    EXPECT_EQ(BuiltinOf(scene, var::background_color), 0);
    EXPECT_NEAR(triAtTurn, 0.123, 1e-3) << "the triangle still rising at the turn";
    const double triAlpha = Var(tri, slot::alpha);
    EXPECT_NEAR(ImageAlpha(tri), triAtTurn - 0.01 / 60, kSingle) << "the fall starts from where the rise stopped";
    // The black hole is gone about 10 s after the turn, the triangle about 12.3 s after it.
    world.Frames(598);
    // From 0.1 at 0.01 / 60 a step the fall takes 600 steps, so the alpha is still just above 0
    // here and below it two frames later.
    EXPECT_GT(ImageAlpha(hole), 0);
    world.Frames(2);
    EXPECT_LT(ImageAlpha(hole), 0);
    EXPECT_GT(ImageAlpha(tri), 0);
    // At the same rate the triangle's 0.123 lasts about 738 steps; these frames end 740 after the
    // turn, at frame 4400.
    world.Frames(140);
    EXPECT_LT(ImageAlpha(tri), 0);
    EXPECT_EQ(Var(tri, slot::alpha), triAlpha) << "alpha no longer changes while fading away";
    // To the end of the scene.
    world.Frames(5399 - 4400);
    EXPECT_NEAR(ImageAlpha(stars), 0.15, 0.15 / 3000) << "the stars hold their ceiling";
    // With the check above, the alpha may pass its ceiling by a 3000th of it but may not stop
    // short of it.
    EXPECT_GE(ImageAlpha(stars), 0.15 - 1e-12);
    EXPECT_NEAR(ImageAlpha(houses), 0.6, 1e-3);
    // Its alarm, a second after it came, lets it rise from the turn's step on.
    EXPECT_NEAR(ImageAlpha(chand), (5399 - 3659) / 3600.0, kSummed) << "the chandelier keeps rising after the turn";
    EXPECT_NEAR(ImageAlpha(woman), 5399 / 3600.0, kSummed);
    EXPECT_LT(ImageAlpha(hole), -0.1) << "no floor to the fall";
    EXPECT_LT(BuiltinOf(scene, var::image_alpha), 0) << "the clock falls with no floor";
    // Frame 5399 is the last before the 90-second alarm, which goes off at 60 * 90 = 5400 and asks
    // for the next room.
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), next);
    EXPECT_EQ(TakeError(), "");
}

TEST(OperaScene, InChapterThreeTheLastAlarmHandsOverToTheNextLevelRule)
{
    StoryWorld world(OperaRoom());
    SetGlobal(global::current_chapter, 3);
    SetGlobal(global::current_level, 2);
    SetGlobal(global::softgame_chapter3_levels_complete, 0);
    SetGlobal(global::chap3_max_levels, 10);
    // A room is put in scale here as well, so that leaving by the ordinary way would show up as
    // room_thunder pending.
    SetGlobal(global::scale, room_world::RoomIndex("room_thunder"));
    CInstance* scene = world.Make(asset::obj_opera_scene1);
    // Set to 1 so that the last alarm goes off in the next frame instead of after 5400.
    Builtin_SetReal(scene, var::alarm, 1, Element(7));
    std::vector<GameScriptCall> calls;
    GameScriptCalls_Record(&calls);
    world.Frame();
    GameScriptCalls_Record(nullptr);
    EXPECT_EQ(CallsOf(calls, ksl_Script_chapter3_next_level), 1);
    // Neither check is enough alone: the first also passes when no change is pending, the second
    // also when the change is to room_thunder.
    EXPECT_NE(world.PendingRoom(), room_world::RoomIndex("room_thunder"));
    EXPECT_NE(world.PendingRoom(), kRoomChangeNone);
    SetGlobal(global::current_chapter, 0);
    SetGlobal(global::current_level, 0);
    EXPECT_EQ(TakeError(), "");
}

TEST(OperaScene, TheVeilIsOpaqueFor150FramesAndGoneAfter450)
{
    StoryWorld world(OperaRoom());
    CInstance* scene = world.Make(asset::obj_opera_scene1);
    // The draw event is called by hand and no frame runs, so the veil's change comes from drawing
    // alone. It starts at 1.5 and loses 1 / 300 a draw: 150 draws bring it to 1, and 450 to 0.
    for (int frame = 0; frame < 150; ++frame) ksl_Object_obj_opera_scene1_Draw_0(scene, scene);
    EXPECT_NEAR(Var(scene, kFadeAlpha), 1, 1e-9);
    ksl_Object_obj_opera_scene1_Draw_0(scene, scene);
    EXPECT_LT(Var(scene, kFadeAlpha), 1);
    for (int frame = 151; frame < 450; ++frame) ksl_Object_obj_opera_scene1_Draw_0(scene, scene);
    EXPECT_NEAR(Var(scene, kFadeAlpha), 0, 1e-9);
    for (int frame = 0; frame < 60; ++frame) ksl_Object_obj_opera_scene1_Draw_0(scene, scene);
    EXPECT_NEAR(Var(scene, kFadeAlpha), 0, 1e-9) << "it stays at 0";
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
