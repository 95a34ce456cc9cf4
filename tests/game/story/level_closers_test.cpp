// The closing animations of three levels and the fade into the hard-game ending: the circle
// ender, the banging end, the hard-game fade-out and the growing triangle.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/palette_colours.h"
#include "core/game_state.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_assets.h"
#include "core/pending_room_change.h"
#include "story_world.h"
#include "../path_enemies/draw_calls.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;
using namespace story_test;

// The levels checked with this go on to the room with the next index, so the expected target is
// the named room's index plus one.
int32_t RoomAfter(const char* name) { return room_world::RoomIndex(name) + 1; }

Place LongRoom() { return {.room = "room_longg", .width = 1280, .height = 720, .speed = 60, .viewX = 0, .viewY = 0, .viewWidth = 1280, .viewHeight = 720}; }

// The whole animation is counted in frames from creation: the ring closes by 160, the cover starts
// at 180 and is full at 269, room_type becomes 1 at 300 and the next room is asked for at 330.
TEST(CircleEnder, ShrinksTheRingThenGrowsAndTurnsTheTriangleWhileTheCoverCloses)
{
    StoryWorld world(LongRoom());
    std::vector<GameScriptCall> calls;
    // Recording starts before the ender is made and runs to the end of the animation, so the
    // single music change found below is the only one in all 330 steps. It is switched off again
    // because the recorder holds a pointer to this local vector.
    GameScriptCalls_Record(&calls);
    CInstance* ender = world.Make(asset::obj_circle_ender, 640, 360);
    EXPECT_EQ(Var(ender, slot::rad_1), 640);
    world.Frame();
    EXPECT_EQ(Var(ender, slot::active), 1);
    EXPECT_EQ(Var(ender, slot::rad_1), 636) << "the alarm's step already shrinks the ring";
    // The count starts at 1 because the alarm's step has already taken 4 off the ring. 640 / 4
    // gives the 160 steps expected when the switch trips.
    int ringSteps = 1;
    while (Var(ender, slot::switch_trigger) == 0 && ringSteps < 1000) {
        world.Frame();
        ++ringSteps;
    }
    EXPECT_EQ(ringSteps, 160);
    EXPECT_EQ(Var(ender, slot::rad_2), 0) << "the switching step grows nothing yet";
    EXPECT_EQ(Var(ender, slot::rot), 0);
    world.Frames(100);
    // The triangle grows 4 a step: 67 steps give 268, still below 270, and the 68th gives 272,
    // where it stays. The turn goes on for all 100 steps, 0.4 each, which makes 40.
    EXPECT_EQ(Var(ender, slot::rad_2), 272) << "the first multiple of 4 not below 270";
    EXPECT_NEAR(Var(ender, slot::rot), 40, 1e-9);
    // 260 frames so far; the cover starts at 180 and needs 90 steps.
    world.Frames(8);
    EXPECT_LT(Var(ender, slot::alpha2), 1 - 1e-9);
    world.Frame();
    EXPECT_NEAR(Var(ender, slot::alpha2), 1, 1e-9);
    EXPECT_NE(Global(global::room_type), 1);
    world.Frames(30);
    EXPECT_NE(Global(global::room_type), 1);
    world.Frame();
    EXPECT_EQ(Global(global::room_type), 1);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Frames(29);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), RoomAfter("room_longg")) << "330 steps after creation";
    GameScriptCalls_Record(nullptr);
    const auto music = world_kit::ScriptArguments(calls, ksl_Script_music_change_track);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0], (std::vector<double>{Cell_ElementReal(Global_Cell(global::music_track), ::Element(0)), 1, 2000, 1}));
    EXPECT_EQ(TakeError(), "");
}

TEST(CircleEnder, TurnsWrapOnlyAboveAFullCircle)
{
    struct Case {
        double before, after;
    };
    // Each step adds 0.4, and 360 is taken off only when the result is above 360. So 359.6 becomes
    // exactly 360 and stays, 360 becomes 360.4 and wraps to 0.4, and 359.7 becomes 360.1 and wraps
    // to 0.1.
    for (const Case c : {Case{359.6, 360.0}, Case{360.0, 0.4}, Case{359.7, 0.1}}) {
        SCOPED_TRACE(c.before);
        StoryWorld world(LongRoom());
        CInstance* ender = world.Make(asset::obj_circle_ender);
        world.Frame();
        // The first frame lets the alarm make the ender active. Setting the switch by hand then
        // skips the 160 ring steps, so the next frame turns the triangle straight away.
        SetVar(ender, slot::switch_trigger, 1);
        SetVar(ender, slot::rot, c.before);
        world.Frame();
        EXPECT_NEAR(Var(ender, slot::rot), c.after, 1e-9);
    }
}

TEST(BangingEnd, FiresOnceOnTheFirstCompleteStepAndSetsOffTheEffectsATenthLater)
{
    Place place = LongRoom();
    place.room = "room_ilookedaway";
    // The view is moved off the origin so that the burst's place shows which centre is used: (100
    // + 640, 40 + 360) = (740, 400), and not the (0, -128) where the object is made.
    place.viewX = 100;
    place.viewY = 40;
    StoryWorld world(place);
    SetGlobal(global::first_colour + palette::dots_lines_color, 0x123456);
    CInstance* bang = world.Make(asset::obj_banging_end, 0, -128);
    for (const char* state : {"active", "dead"}) {
        Cell_Set(Global_Cell(global::gameState), state);
        world.Frame();
    }
    SetGlobal(global::gameState, 1);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_fireworks), 0) << "no other state word and no number fires it";
    Cell_Set(Global_Cell(global::gameState), "complete");
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_fireworks), 36);
    EXPECT_EQ(BuiltinOf(bang, var::x), 740);
    EXPECT_EQ(BuiltinOf(bang, var::y), 400);
    // The bang keeps the ids of its sparks in the array a. Spark i flies at 10 * i degrees, so the
    // 36 of them fill the circle evenly, from 0 to 350.
    for (int i = 0; i < 36; ++i) {
        CInstance* spark = Instance_FindById(int32_t(Element(bang, slot::a, i)));
        ASSERT_NE(spark, nullptr);
        EXPECT_NEAR(BuiltinOf(spark, var::direction), i * 10, 1e-4);
        EXPECT_EQ(BuiltinOf(spark, var::speed), 10);
        EXPECT_EQ(BuiltinOf(spark, var::x), 740);
    }
    // Six steps are a tenth of a second at 60. The frames below use them up as 1 + 4 + 1: still no
    // flash after five, and on the sixth the effects appear and the bang removes itself, after
    // which bang must not be read.
    EXPECT_EQ(Alarm(bang, 1), 6);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_fireworks), 36) << "the trigger blocks a second burst";
    world.Frames(4);
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 0);
    world.Frame();
    EXPECT_EQ(world.CountOf(asset::obj_banging_end), 0);
    CInstance* rumble = world.FirstOf(obj::obj_vibration);
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(Alarm(rumble, 1), 40);
    EXPECT_EQ(Var(rumble, slot::vib), 0.8);
    CInstance* shake = world.FirstOf(obj::obj_screenShake);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(Alarm(shake, 0), 20);
    struct Flash {
        double size, growRate, growMax, bullet, outline;
    };
    // The rows follow the room's list of active instances, so the order of the four flashes is
    // checked too. The limit on n inside the loop keeps want from being read past its end if there
    // are more, and the count after it catches fewer.
    const Flash want[] = {{32, 1, 7, 0, 1}, {64, 2, 12, 0, 1}, {90, 3, 6, 1, 0}, {200, 3, 12, 0, 1}};
    int n = 0;
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next) {
        if (i->objectIndex != obj::obj_flashCircle) continue;
        ASSERT_LT(n, 4);
        SCOPED_TRACE(n);
        EXPECT_EQ(BuiltinOf(i, var::x), 740);
        EXPECT_EQ(Var(i, slot::size), want[n].size);
        EXPECT_EQ(Var(i, slot::growRate), want[n].growRate);
        EXPECT_EQ(Var(i, slot::growMax), want[n].growMax);
        EXPECT_EQ(Var(i, slot::bullet), want[n].bullet);
        EXPECT_EQ(Var(i, slot::outline), want[n].outline);
        EXPECT_EQ(Var(i, slot::color), 0x123456);
        ++n;
    }
    EXPECT_EQ(n, 4);
    EXPECT_EQ(TakeError(), "");
}

TEST(HardgameFadeout, RequestsItsRoomOneFrameAfterTheFirstOpaqueFrameAndTakesTheCreatorsChoice)
{
    for (const bool creatorChooses : {false, true}) {
        SCOPED_TRACE(creatorChooses);
        StoryWorld world(LongRoom());
        std::vector<GameScriptCall> calls;
        GameScriptCalls_Record(&calls);
        CInstance* fade = world.Make(asset::obj_hardgame_ending_fadeout);
        GameScriptCalls_Record(nullptr);
        const auto music = world_kit::ScriptArguments(calls, ksl_Script_music_change_track);
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0], (std::vector<double>{Cell_ElementReal(Global_Cell(global::music_track), ::Element(15)), 5000, 5, 0}));
        // The choice is written after the fade has been created, as a creator would do it, and
        // must win over the default room, which is the hard-game ending.
        if (creatorChooses) SetVar(fade, slot::room_selection, game_room::opera_scene1);
        SetGlobal(global::global_blend_mode, 1);
        int frames = 0;
        int firstOpaque = 0;
        SetGlobal(global::game_window_width, 1600);
        SetGlobal(global::game_window_height, 900);
        // No frames are run here: the draw event itself raises alpha and asks for the room, so
        // each direct call counts as one frame. Alpha gains 1/300 a call, is full on the 300th,
        // and the request follows on the 301st.
        while (world.PendingRoom() == kRoomChangeNone && frames < 1000) {
            // 149 calls have been made by now, so this is the 150th, and the alpha it raises and
            // draws with is 150 / 300 = 0.5. The spy lives only in this block and so records a
            // single draw.
            if (frames == 149) {
                // The cover: black over the whole window at the alpha just raised, in normal
                // blending, the game's blend mode after.
                enemy_test::BuiltinSpy spy({"draw_set_blend_mode", "draw_set_colour", "draw_set_alpha", "draw_rectangle"});
                ksl_Object_obj_hardgame_ending_fadeout_Draw_64(fade, fade);
                enemy_test::ExpectCallsNear(spy.calls,
                                            {{"draw_set_blend_mode", {0}},
                                             {"draw_set_colour", {0}},
                                             {"draw_set_alpha", {150.0 / 300}},
                                             {"draw_rectangle", {0, 0, 1600, 900, 0}},
                                             {"draw_set_blend_mode", {1}}},
                                            1e-9);
            } else {
                ksl_Object_obj_hardgame_ending_fadeout_Draw_64(fade, fade);
            }
            ++frames;
            if (!firstOpaque && Var(fade, slot::alpha) >= 1 - 1e-10) firstOpaque = frames;
        }
        EXPECT_EQ(firstOpaque, 300);
        EXPECT_EQ(frames, 301);
        EXPECT_EQ(world.PendingRoom(), creatorChooses ? game_room::opera_scene1 : asset::room_hardgame_ending);
        EXPECT_EQ(TakeError(), "");
    }
}

Place TriangleRoom() { return {.room = "room_triangleprince", .width = 1920, .height = 1080, .speed = 60, .viewX = 0, .viewY = 0, .viewWidth = 1280, .viewHeight = 720}; }

// The side gains a third of a pixel a step, so 599 steps stay short of 200 and the 600th reaches
// it, 10 s at 60 steps a second. The turn doesn't stop with the growth: 610 steps give 244
// degrees, and 900 give 360, which reads as 0.
TEST(GrowingTriangle, Grows200PixelsInTenSecondsAndTurns)
{
    StoryWorld world(TriangleRoom());
    CInstance* triangle = world.Make(asset::obj_growing_triangle, 300, 200);
    world.Frames(599);
    EXPECT_LT(Var(triangle, slot::length), 200 - 1e-9);
    world.Frame();
    EXPECT_NEAR(Var(triangle, slot::length), 200, 1e-9);
    world.Frames(10);
    EXPECT_NEAR(Var(triangle, slot::length), 200, 1e-9) << "growth stops at 200";
    EXPECT_NEAR(Var(triangle, slot::rot), 610 * 0.4, 1e-6);
    world.Frames(290);
    EXPECT_NEAR(Var(triangle, slot::rot), 0, 1e-6) << "unlike the circle ender's, this turn wraps at 360 itself";
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    EXPECT_EQ(TakeError(), "");
}

TEST(GrowingTriangle, OnceArmedZoomsFromTheFullViewAndLeavesOnThe1321stZoomStep)
{
    StoryWorld world(TriangleRoom());
    world.SetRoomSpeed(25);
    CInstance* triangle = world.Make(asset::obj_growing_triangle, 300, 200);
    // Completion is set by hand, along with alarm 0 at 125 steps, 5 s at this room speed of 25.
    // The zoom doesn't wait for that alarm: it starts on the next frame.
    SetVar(triangle, slot::complete, 1);
    Builtin_SetReal(triangle, var::alarm, 125, ::Element(0));
    world.Frame();
    // The view was 1280 x 720 and is first opened to the full 1920 x 1080 room, so the zoom starts
    // from there. This frame counts as zoom step 1.
    EXPECT_EQ(world.View(var::view_wview), 1920);
    EXPECT_EQ(world.View(var::view_hview), 1080);
    int zoomSteps = 1;
    while (world.PendingRoom() == kRoomChangeNone && zoomSteps < 3000) {
        world.Frame();
        ++zoomSteps;
        if (zoomSteps == 125) {
            EXPECT_EQ(world.CountOf(obj::obj_radial_blur_completion), 1) << "alarm 0, 125 steps after completion";
        }
    }
    EXPECT_EQ(zoomSteps, 1321);
    EXPECT_EQ(world.PendingRoom(), asset::room_lineplay);
    // By the time the room is left, the view has narrowed from 1920 to under 4 pixels.
    EXPECT_NEAR(world.View(var::view_wview), 3.68, 0.01);
    EXPECT_EQ(TakeError(), "");
}

TEST(GrowingTriangle, RecentresInTheInterludeRoomAndRemovesItselfInAnyOther)
{
    {
        StoryWorld world(TriangleRoom());
        CInstance* triangle = world.Make(asset::obj_growing_triangle, 300, 200);
        world.SetRoom("room_art3");
        // The room start event is called by hand, since changing the world's room here stands
        // apart from a real room change. One frame later the triangle must be gone.
        ksl_Object_obj_growing_triangle_Other_4(triangle, triangle);
        world.Frame();
        EXPECT_EQ(world.CountOf(asset::obj_growing_triangle), 0);
    }
    StoryWorld world(TriangleRoom());
    CInstance* triangle = world.Make(asset::obj_growing_triangle, 300, 200);
    // Thirty steps give the triangle some length first, about 10, so the 0 checked after the room
    // start shows a real reset.
    world.Frames(30);
    SetVar(triangle, slot::complete, 1);
    world.SetRoom("room_lineplay");
    ksl_Object_obj_growing_triangle_Other_4(triangle, triangle);
    EXPECT_EQ(BuiltinOf(triangle, var::x), 960);
    EXPECT_EQ(BuiltinOf(triangle, var::y), 540);
    EXPECT_EQ(Var(triangle, slot::length), 0);
    EXPECT_EQ(Alarm(triangle, 1), 300);
    EXPECT_EQ(Var(triangle, slot::complete), 1) << "complete keeps its value";
    // The completion sound never started (and the world has no audio): it moves on at once.
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), RoomAfter("room_lineplay"));
    // Here the triangle stays alive after asking for the next room, and its draw event must still
    // run without raising an error.
    EXPECT_EQ(world.CountOf(asset::obj_growing_triangle), 1);
    ksl_Object_obj_growing_triangle_Draw_0(triangle, triangle);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
