// The new-age scenes: the opening's fades, title and hand-over, its skip by two face-button
// presses, the blackout with its hand-over or its countdown, and the completion screen.
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_newage_assets.h"
#include "core/pending_room_change.h"
#include "newage_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = newage_asset;
namespace var = game_variable;
namespace room = game_room;
using namespace newage_test;

// The instance is passed as both self and other, so it destroys itself.
void Destroy(CInstance* instance) { Game_Call(instance, instance, game_function::instance_destroy); }

// Runs the opening for 3800 frames in one pass and notes the first frame in which each milestone
// is seen; a milestone that is never reached leaves its 0 and fails the comparison after the loop.
TEST(NewAgeOpening, FadesTheLinesInThenTheTitleAndHandsOverOnce)
{
    NewAgeWorld world;
    CInstance* opening = world.Make(obj::obj_spooky_control);
    EXPECT_EQ(BuiltinOf(opening, var::x), 960);
    EXPECT_EQ(Global_Real(global::room_type), 8);
    EXPECT_EQ(Alarm(opening, 2), 12);
    EXPECT_EQ(Alarm(opening, 0), 180);
    EXPECT_EQ(Alarm(opening, 1), 1080);
    EXPECT_EQ(Text(opening, slot::title_text), "NEW\r\nAGE");
    EXPECT_EQ(Text(opening, slot::text_1),
              "Now is a time of wild energy -- a delayed metamorphosis\r\nnow speeding toward newness and immediacy.");
    int titleFrame = 0, fullTitleFrame = 0, handOverFrame = 0;
    double frameAlpha = 0, fullScale = 0;
    for (int frame = 1; frame <= 3800; ++frame) {
        world.Frame();
        // Frames 179 and 180 enclose the 180-step alarm: alpha2 is still exactly 0 in the one and
        // has begun to rise in the other.
        if (frame == 180) {
            EXPECT_GT(Var(opening, slot::alpha2), 0) << "the first line fades in from 3 s";
        }
        if (frame == 179) {
            EXPECT_EQ(Var(opening, slot::alpha2), 0);
        }
        // alpha_fade turning 1 marks the change from story lines to title. alpha5 is read in that
        // same frame, so that the end of the run can show it has stayed put.
        if (!titleFrame && Var(opening, slot::alpha_fade) == 1) {
            titleFrame = frame;
            frameAlpha = Var(opening, slot::alpha5);
        }
        // The tolerance is for the sum of many small steps, which may end just short of 1.
        if (!fullTitleFrame && Var(opening, slot::alpha) >= 1 - 1e-9) {
            fullTitleFrame = frame;
            fullScale = Var(opening, slot::text_scale);
        }
        if (!handOverFrame && world.CountOf(asset::obj_spooky_control_2) == 1) handOverFrame = frame;
    }
    // alpha2 rises in frames 180 to 1799, which is 1620 steps; 0.9 / 1620 makes 1/1800 a step.
    EXPECT_EQ(titleFrame, 1799) << "alpha2 reaches 0.9 in the step before 30 s";
    EXPECT_NEAR(frameAlpha, 0.3, 1e-9);
    EXPECT_NEAR(Var(opening, slot::alpha5), frameAlpha, 1e-12) << "the frame never fades out";
    EXPECT_LT(Var(opening, slot::alpha2), 1e-6) << "the story lines decayed";
    // The title needs 1800 frames from titleFrame, 1799 + 1800 = 3599, and the hand-over follows
    // 91 frames later.
    EXPECT_EQ(fullTitleFrame, 3599);
    EXPECT_NEAR(fullScale, 0.919, 0.0005);
    EXPECT_EQ(Var(opening, slot::text_scale), fullScale) << "the scale stops with the title's fade";
    EXPECT_EQ(handOverFrame, 3690) << "61.5 s";
    EXPECT_EQ(world.CountOf(asset::obj_spooky_control_2), 1);
    // With the blackout controller gone, an opening that merely looked for a missing one would
    // make another within these ten frames.
    Destroy(world.FirstOf(asset::obj_spooky_control_2));
    world.Frames(10);
    EXPECT_EQ(world.CountOf(asset::obj_spooky_control_2), 0) << "asked for once";
    EXPECT_EQ(TakeError(), "");
}

// The first press of face button 1 or 3 shows the notice and starts a 180-step alarm; a second
// press skips the scene only while that alarm is still running.
TEST(NewAgeOpening, TwoFacePressesWithinThreeSecondsSkipTheScene)
{
    struct Case {
        const char* name;
        std::vector<PadButton> first;
        int gap;   // frames from the first press to the second; 0: no second press
        std::vector<PadButton> second;
        bool skips;
    };
    // The gaps of 179 and 180 sit on either side of the limit. At 180 the alarm runs out in the
    // frame of the second press, which then counts as a first press and shows the notice again.
    // Two buttons going down in one frame count as one press.
    const Case cases[] = {
        {"face 1 then face 3 within 3 s", {kFace1}, 179, {kFace3}, true},
        {"face 3 then face 1 within 3 s", {kFace3}, 1, {kFace1}, true},
        {"presses 3 s apart", {kFace1}, 180, {kFace1}, false},
        {"both at once", {kFace1, kFace3}, 0, {}, false},
        {"face 2", {kFace2}, 10, {kFace2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewAgeWorld world;
        CInstance* opening = world.Make(obj::obj_spooky_control);
        world.Frames(5);
        world.Pad(c.first);
        world.Frame();
        // Lets go of the buttons, so that the second press is a new one even when it uses the same
        // button.
        world.Pad({});
        const bool notice = c.first.front() != kFace2;
        EXPECT_EQ(Var(opening, slot::warning), notice ? 1 : 0);
        if (notice) {
            EXPECT_EQ(Alarm(opening, 3), 180);
        }
        if (c.gap > 0) {
            // The second press falls in frame number gap after the first; with a gap of 1 no frame
            // passes in between.
            world.Frames(c.gap - 1);
            world.Pad(c.second);
            world.Frame();
            world.Pad({});
        }
        world.Frames(2);
        EXPECT_EQ(world.PendingRoom(), c.skips ? asset::room_newage_level4 : kRoomChangeNone);
        if (!c.skips && notice) {
            EXPECT_EQ(Var(opening, slot::warning), 1) << "the notice shows (again)";
        }
        EXPECT_EQ(TakeError(), "");
    }
}

// The blackout controller has two ways on: with an opening in the room it leaves at once when the
// blackout is over, without one it starts the countdown tested further down.
TEST(NewAgeBlackout, WithTheOpeningThereLeavesInTheFirstStepAfterFiveSecondsOfBlackout)
{
    NewAgeWorld world;
    world.Make(obj::obj_spooky_control);
    CInstance* blackout = world.Make(asset::obj_spooky_control_2);
    // 300 frames are 5 s, enough for full black but not yet for leaving; the room change and
    // heart_sound both come with step 301.
    world.Frames(300);
    EXPECT_NEAR(Var(blackout, slot::alpha), 1, 1e-9);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    EXPECT_EQ(Var(blackout, slot::heart_sound), 0);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), asset::room_newage_level4);
    EXPECT_EQ(Var(blackout, slot::heart_sound), 1);
    EXPECT_EQ(TakeError(), "");
}

// After tick k of the countdown (k from 1): the squares filled so far in this cycle of six ticks.
void ExpectSquares(CInstance* blackout, int k)
{
    // For k = 8 the cycle is 1 and the place 1, so square 2 holds 1 and square 3 holds 2. Each
    // cycle starts one square further on, wrapping after square 4.
    const int cycle = (k - 1) / 6, place = (k - 1) % 6;
    std::vector<double> numbers(5, -1);
    // The sixth tick of a cycle, place 5, fills nothing: all squares are back at -1.
    if (place < 5)
        for (int q = 0; q <= place; ++q) numbers[(cycle + q + 1) % 5] = q + 1;
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(Element(blackout, slot::number_num, s), numbers[s]) << "square " << s;
        EXPECT_EQ(Element(blackout, slot::number_pos, s), numbers[s] < 0 ? -1 : s) << "square " << s;
    }
    // A word is added on every sixth tick, so k = 6 to 11 has one active word and k = 12 to 17 has
    // two.
    for (int word = 0; word < 5; ++word)
        EXPECT_EQ(Element(blackout, slot::text_active, word), word < (k / 6) ? 1 : 0) << "word " << word;
}

TEST(NewAgeBlackout, WithoutTheOpeningCountsDownWhileTheViewClosesIn)
{
    NewAgeWorld world;
    CInstance* blackout = world.Make(asset::obj_spooky_control_2);
    for (int word = 0; word < 5; ++word) EXPECT_EQ(Text(blackout, slot::text, word), std::to_string(5 - word));
    EXPECT_NEAR(Element(blackout, slot::square_x, 1), 480 - 128 - 128.0 / 6, 1e-9);
    EXPECT_EQ(Element(blackout, slot::square_qm, 4), 486);
    int frame = 0;
    while (Text(blackout, slot::state) == "inactive" && frame < 1000) {
        world.Frame();
        ++frame;
    }
    // 300 steps of blackout and 240 of waiting, then the step that starts the countdown; that step
    // is also tick 1.
    EXPECT_EQ(frame, 541) << "4 s after the 5 s blackout";
    EXPECT_EQ(Var(blackout, slot::heart_sound), 1);
    const int first = frame;
    for (int k = 1; k <= 30; ++k) {
        SCOPED_TRACE("tick " + std::to_string(k));
        // Ticks are 60 frames apart: tick 1 is frame 541 itself, so no frame runs for it, and tick
        // 30 is frame 2281.
        const int tickFrame = first + 60 * (k - 1);
        world.Frames(tickFrame - frame);
        frame = tickFrame;
        if (k < 30) {
            ExpectSquares(blackout, k);
            EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
        }
        EXPECT_EQ(Var(blackout, slot::fade_out), k >= 6 ? 1 : 0);
        if (k == 12) {
            // Word 0 started at tick 6, 360 frames ago, more than the 300 its fade takes. Word 1
            // starts in this very step and already has its first 1/300.
            EXPECT_NEAR(Element(blackout, slot::text_alpha, 0), 1, 1e-9) << "a word fades in over 5 s";
            EXPECT_NEAR(Element(blackout, slot::text_alpha, 1), 1.0 / 300, 1e-12) << "the next one from its tick";
        }
        // The fade starts at tick 6: 1260 frames later, at tick 27, it is still short of 0.96, and
        // 1320 frames later, at tick 28, it is complete.
        if (k == 27) {
            EXPECT_LT(Var(blackout, slot::fade_out_alpha), 0.96);
        }
        if (k == 28) {
            EXPECT_NEAR(Var(blackout, slot::fade_out_alpha), 1, 1e-9);
        }
        if (k == 9) {
            // The view's size is kept in single precision: a step more or less is 0.4 off.
            EXPECT_NEAR(world.View(var::view_wview), 1728, 0.05) << "480 steps of zoom";
            // The width has lost 192, 0.4 a step, and the height 108, 0.225 a step, which keeps
            // 16:9; an x of 96 is half the lost width, so the view closes in on its centre.
            EXPECT_NEAR(world.View(var::view_hview), 972, 0.05);
            EXPECT_NEAR(world.View(var::view_xview), 96, 0.05);
        }
    }
    // The thirtieth tick brings the fifth word and the room change together; the loop has checked
    // that no earlier tick asks for a room.
    EXPECT_EQ(world.PendingRoom(), asset::room_newage_level4);
    EXPECT_EQ(TakeError(), "");
}

TEST(NewAgeComplete, WaitsForTheCompletionThenFadesAndLeavesForTheTitle)
{
    NewAgeWorld world({.room = "room_newage_level2", .width = 1280, .height = 720, .viewWidth = 1280, .viewHeight = 720});
    CInstance* closing = world.Make(asset::obj_newage_complete, -32, -32);
    EXPECT_EQ(Text(closing, slot::text3), "Changing for the future");
    world.Make(obj::obj_pressA);
    world.Frames(100);
    // A number in gameState must neither count as completion nor raise an error when it is
    // compared with a string.
    Cell_Set(Global_Cell(global::gameState), 5.0);
    world.Frames(10);
    EXPECT_EQ(Var(closing, slot::active), 0) << "a state that is no string";
    EXPECT_EQ(world.CountOf(obj::obj_pressA), 1);
    SetState("complete");
    world.Frame();
    EXPECT_EQ(Var(closing, slot::active), 1);
    EXPECT_EQ(Var(closing, slot::alpha1), -0.2) << "the fades start with the next step";
    world.Frame();
    EXPECT_NEAR(Var(closing, slot::alpha1), -0.2 + 1.0 / 900, 1e-12);
    EXPECT_EQ(world.CountOf(obj::obj_pressA), 0);
    // A second prompt, made after the first was removed, shows that the removal is repeated and
    // not done just once on completion.
    world.Make(obj::obj_pressA);
    world.Frames(1798);
    EXPECT_EQ(world.CountOf(obj::obj_pressA), 0) << "removed in every step";
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    // Since active was set, 1 + 1798 + 1 = 1800 steps have run, 30 s. At 1/900 a step alpha1 has
    // gone from -0.2 to about 1.8.
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), room::room_intro) << "30 s after the completion";
    EXPECT_GT(Var(closing, slot::alpha1), 1) << "the lines keep growing past 1";
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
