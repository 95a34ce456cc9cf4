// The hard-game ending and its sound emitter, stepped at 60 with the draw run after each step as
// the room draws it once a frame: the alarm's two firings, the outline's 2,100 shrinking steps and
// its reversal, the turns, the blackout and the room change, and the emitter's sounds, gains and
// pitch on the same steps; then the emitter's room starts, fade and destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "endings_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"

namespace {

using namespace endings_test;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;

// The emitter's object index, the same value that the world's event bindings use.
constexpr int32_t kEmitter = 116;
// The view covers the whole room from its corner. At speed 60, frame counts divide by 60 into
// seconds.
const Place kEndingRoom{.room = "room_hardgame_ending", .width = 1280, .height = 720, .speed = 60, .viewX = 0,
                        .viewY = 0, .viewWidth = 1280, .viewHeight = 720};

// A call that was not made gives an empty list, so the comparison fails cleanly instead of reading
// past the end.
std::vector<double> Reals(const std::vector<Call>& calls, size_t n) { return n < calls.size() ? calls[n].reals : std::vector<double>{}; }

// One long run, in which each "At" variable keeps the frame where something was first seen. The
// first frame is run before the loop, so the loop's counter equals the number of frames run so
// far.
TEST(HardGameEnding, ShrinkReversalBlackoutAndTheEmittersSoundsOnTheSameSteps)
{
    EndingsWorld world(kEndingRoom);
    CInstance* scene = world.Make(obj::obj_hardgame_ending, -32, -64);
    CInstance* emitter = world.FirstOf(kEmitter);
    ASSERT_NE(emitter, nullptr) << "the scene makes its emitter";
    // The spy numbers emitters from 0 in each world, so 0 shows that this was the first one
    // created.
    EXPECT_EQ(Var(emitter, slot::s_emit), 0) << "the audio emitter it created";
    EXPECT_EQ(Var(scene, slot::grow_square_size), 1050);
    EXPECT_EQ(Element(scene, slot::rot_speed, 0), 0.05);
    EXPECT_NEAR(Element(scene, slot::rot_speed, 349), 0.05 / 350, 1e-15);
    EXPECT_EQ(Element(scene, slot::xx, 200), 640);
    EXPECT_EQ(Element(scene, slot::qm, 200), 360);

    // The innermost square would turn 342 degrees in the whole scene: one near 360 shows the wrap.
    SetElement(scene, slot::rot, 0, 359.96);
    world.Frame();
    world.ClearCalls();
    // 359.96 plus the turn speed of 0.05 is 360.01, which wraps to 0.01.
    EXPECT_NEAR(Element(scene, slot::rot, 0), 0.01, 1e-9);

    // 0 means not seen yet; the loop starts at 2, so no real frame can be mistaken for it.
    int shrinkAt = 0, blackoutAt = 0, reversalAt = 0, roomChangeAt = 0, jazzAt = 0, raceAt = 0, firstFullGainAt = 0;
    // The starting values of -1 fail the checks below if the moment they wait for never comes.
    double sizeBeforeReversal = -1, firstPitch = -1, pitchAtBlackout = -1, lowestSize = 1050, highestRot = 0;
    double alphaBeforeChange = 0, alphaAtChange = 0;
    int gainCallsAfterReversal = 0;
    // The limit ends the run even if the room never changes; roomChangeAt then stays 0 and fails
    // its lower bound.
    for (int frame = 2; frame <= 7000 && roomChangeAt == 0; ++frame) {
        // With the list emptied here, the CallsTo results below describe this one frame.
        world.ClearCalls();
        // Read ahead of both the step and the draw, so at the room change it still holds the value
        // the previous frame left.
        const double alphaBefore = Var(scene, slot::alpha);
        world.Frame();
        const std::vector<Call> plays = world.CallsTo("audio_play_sound");
        if (!plays.empty()) {
            EXPECT_EQ(jazzAt, 0) << "one play";
            EXPECT_EQ(plays[0].reals, (std::vector<double>{123, 10, 0}));
            jazzAt = frame;
        }
        const std::vector<Call> races = world.CallsTo("audio_play_sound_on");
        if (!races.empty()) {
            EXPECT_EQ(raceAt, 0) << "one start";
            // The leading 0 is the emitter number that the create spy answered.
            EXPECT_EQ(races[0].reals, (std::vector<double>{0, 141, 0, 10}));
            EXPECT_TRUE(world.CallsTo("audio_emitter_gain").empty()) << "no gain in the starting step";
            raceAt = frame;
        }
        const std::vector<Call> gains = world.CallsTo("audio_emitter_gain");
        const std::vector<Call> pitches = world.CallsTo("audio_emitter_pitch");
        if (!gains.empty()) {
            EXPECT_EQ(gains[0].reals, (std::vector<double>{0, 1}));
            // An ASSERT, because pitches[0] is read just below.
            ASSERT_EQ(pitches.size(), 1u);
            if (firstFullGainAt == 0) firstFullGainAt = frame, firstPitch = pitches[0].reals[1];
            ++gainCallsAfterReversal;
        }
        if (shrinkAt == 0 && Var(scene, slot::shrink) == 1) shrinkAt = frame;
        // This must come before the next line. In the reversal frame reversalAt is set first, so
        // sizeBeforeReversal keeps the size of the frame before, 2399.
        if (reversalAt == 0 && Var(scene, slot::change_track) == 1) reversalAt = frame;
        if (reversalAt == 0) sizeBeforeReversal = Var(scene, slot::grow_square_size);
        if (blackoutAt == 0 && Var(scene, slot::blackout) == 1) {
            blackoutAt = frame;
            pitchAtBlackout = pitches.empty() ? -1 : pitches[0].reals[1];
        }
        lowestSize = std::min(lowestSize, Var(scene, slot::grow_square_size));
        // A sample reads 350 elements, so it is taken in one frame out of seven.
        if (frame % 7 == 0)
            for (int i = 0; i < 350; ++i) highestRot = std::max(highestRot, Element(scene, slot::rot, i));
        if (reversalAt != 0) {
            // An ASSERT ends the test at the first wrong frame rather than reporting thousands of
            // them.
            ASSERT_EQ(Element(scene, slot::rot, 349), 45) << frame;
        }
        // The draw changes nothing but the picture until the blackout, which it runs: it is run
        // in every frame from just before the blackout, and now and then before.
        if (frame >= 4190 || frame % 100 == 0) {
            // The draw's many calls are kept out of the list; its spies still answer as usual.
            world.Record(false);
            ksl_Object_obj_hardgame_ending_Draw_0(scene, scene);
            world.Record(true);
        }
        if (world.PendingRoom() == room::room_brain_exploration_3) {
            roomChangeAt = frame;
            alphaBeforeChange = alphaBefore;
            alphaAtChange = Var(scene, slot::alpha);
        }
        // The emitter holds its own copy of the flag, and both copies have to change in the same
        // frame.
        EXPECT_EQ(Var(emitter, slot::change_track), Var(scene, slot::change_track)) << frame;
    }
    // 5 s at 60 steps a second is 300 steps.
    EXPECT_EQ(shrinkAt, 300) << "alarm 0 at 5 s";
    EXPECT_EQ(jazzAt, 300);
    // Frames 300 to 2399 are 2,100 steps, and 1050 spread over them is 0.5 a step on average.
    // Halves are exact in a double, so the size can be compared with 0 without a tolerance.
    EXPECT_EQ(sizeBeforeReversal, 0) << "exactly 0 after 2,100 shrinking steps";
    EXPECT_EQ(reversalAt, 2400) << "the reversal on the next step";
    EXPECT_EQ(raceAt, 2400);
    EXPECT_EQ(firstFullGainAt, 2401);
    EXPECT_NEAR(firstPitch, 0.001, 1e-12);
    // 30 s is 1,800 steps, and 2400 + 1800 = 4200.
    EXPECT_EQ(blackoutAt, 4200) << "30 s after the reversal";
    EXPECT_NEAR(pitchAtBlackout, 0.83, 0.01);
    // An alarm at -1 is not running.
    EXPECT_EQ(Alarm(scene, 0), -1) << "not armed a third time";
    EXPECT_GT(lowestSize, -200);
    EXPECT_LT(lowestSize, -180);
    EXPECT_LE(highestRot, 360);
    EXPECT_GE(roomChangeAt, 6835);
    EXPECT_LE(roomChangeAt, 6845);
    // Together with the next check this pins the change to the crossing: alpha is under -0.1 at
    // the change, and one frame earlier it was at most 1/1200 past that mark.
    EXPECT_LT(alphaAtChange, -0.1);
    EXPECT_GE(alphaBeforeChange, -0.1 - 1.0 / 1200);
    // One gain call in each frame from 2401 up to and including the room change: a change at 6840
    // would mean 4,440 calls.
    EXPECT_EQ(gainCallsAfterReversal, roomChangeAt - 2400);
    EXPECT_EQ(TakeError(), "");
}

TEST(HardGameEnding, TheStepDoesNothingInAnyOtherRoom)
{
    EndingsWorld world({.room = "room_brain_exploration_3", .width = 1280, .height = 720});
    CInstance* scene = world.Make(obj::obj_hardgame_ending);
    CInstance* emitter = world.FirstOf(kEmitter);
    ASSERT_NE(emitter, nullptr);
    // Longer than the 300 frames alarm 0 needs, so about 100 frames follow in which shrink is
    // already 1.
    world.Frames(400);
    EXPECT_EQ(Var(scene, slot::shrink), 1) << "the alarm still fires";
    EXPECT_EQ(Var(emitter, slot::shrink), 1);
    EXPECT_EQ(Var(scene, slot::alpha), 0);
    EXPECT_EQ(Element(scene, slot::rot, 0), 0);
    // Had the step run after the alarm, those frames would have taken about 50 off the size; 1050
    // is the value from the create event.
    EXPECT_EQ(Var(scene, slot::grow_square_size), 1050);
    EXPECT_EQ(Var(emitter, slot::grow_square_size), 1050);
    // Alarm 1 and the room end destroy the scene; its destroy event does nothing.
    ksl_Object_obj_hardgame_ending_Other_5(scene, scene);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_hardgame_ending), 0);
    EXPECT_EQ(world.CountOf(kEmitter), 1) << "the emitter outlives the scene";
}

TEST(HardGameEnding, TheEmitterStaysInThreeRoomsAndFadesOutElsewhere)
{
    // lifeSteps 0 marks a room where the emitter stays. Elsewhere it equals alarm 1: 120 steps are
    // 2 s and 1,500 are 25 s at speed 60.
    const struct {
        const char* room;
        double destroying, alarm1;
        int lifeSteps;
    } rows[] = {
        {"room_hardgame_ending", 0, -1, 0},      {"room_hardgame_touch", 0, -1, 0},
        {"room_brain_exploration_3", 0, -1, 0},  {"room_intro", 1, 120, 120},
        {"room_menu_credits", 1, 1500, 1500},
    };
    for (const auto& row : rows) {
        // A new world for each row restarts the emitter numbers, so the expected calls below can
        // name emitter 0 each time.
        EndingsWorld world(kEndingRoom);
        CInstance* emitter = world.Make(kEmitter);
        world.SetRoom(row.room);
        // The room start event is not bound, so it is called by hand once the room's name is set.
        ksl_Object_obj_hardgame_ending_emitter_Other_4(emitter, emitter);
        EXPECT_EQ(Var(emitter, slot::destroying), row.destroying) << row.room;
        EXPECT_EQ(Alarm(emitter, 1), row.alarm1) << row.room;
        if (row.lifeSteps == 0) continue;
        // The destroy event asks whether each sound plays before it stops it; answering yes makes
        // both stops appear in the list.
        world.SetPlaying(true);
        world.ClearCalls();
        // Stops one frame short of the end, so the last fading gain can be read while the emitter
        // still exists.
        world.Frames(row.lifeSteps - 1);
        EXPECT_EQ(world.CountOf(kEmitter), 1) << row.room;
        const std::vector<Call> gains = world.CallsTo("audio_emitter_gain");
        ASSERT_EQ(gains.size(), size_t(row.lifeSteps - 1)) << row.room;
        // The gain falls by an equal part each step: for 120 steps the first value is 119/120 and
        // the 119th is 1/120. The last one gets a wider tolerance for the rounding summed up on
        // the way.
        EXPECT_NEAR(gains[0].reals[1], 1 - 1.0 / row.lifeSteps, 1e-12) << row.room;
        EXPECT_NEAR(gains.back().reals[1], 1.0 / row.lifeSteps, 1e-9) << row.room;
        // A room start in a kept room does not stop the fade.
        world.SetRoom("room_hardgame_touch");
        ksl_Object_obj_hardgame_ending_emitter_Other_4(emitter, emitter);
        EXPECT_EQ(Var(emitter, slot::destroying), 1);
        world.SetRoom(row.room);
        world.ClearCalls();
        world.Frame();
        EXPECT_EQ(world.CountOf(kEmitter), 0) << row.room << ": gone after its life";
        std::vector<std::string> order;
        // Each call becomes one line of text, so order and arguments are compared at once.
        // std::to_string writes six decimals, hence "0.000000", and the size check keeps
        // one-argument calls from reading a second.
        for (const Call& call : world.Calls()) order.push_back(call.function + " " + std::to_string(int(call.reals[0])) +
                                                               (call.reals.size() > 1 ? " " + std::to_string(call.reals[1]) : ""));
        // The list must match in full, so a further fading gain in this frame would fail it. The
        // gain goes to 0 while the emitter still exists, and then it is freed.
        EXPECT_EQ(order, (std::vector<std::string>{"audio_emitter_gain 0 0.000000", "audio_emitter_free 0",
                                                   "audio_is_playing 123", "audio_stop_sound 123",
                                                   "audio_is_playing 141", "audio_stop_sound 141"}))
            << row.room << ": the destroy event, before any step of the last frame";
    }
}

TEST(HardGameEnding, TheDestroyStopsOnlyWhatPlays)
{
    EndingsWorld world(kEndingRoom);
    CInstance* emitter = world.Make(kEmitter);
    // Drops what the create event recorded, so the counts below belong to the destroy event alone.
    world.ClearCalls();
    world.SetPlaying(false);
    // Calls the event's function directly, without destroying the instance.
    ksl_Object_obj_hardgame_ending_emitter_Destroy_0(emitter, emitter);
    EXPECT_TRUE(world.CallsTo("audio_stop_sound").empty());
    EXPECT_EQ(world.CallsTo("audio_emitter_free").size(), 1u);
    // Emitter 0 is set to gain 0 even when nothing plays; the question about playing guards the
    // stops alone.
    EXPECT_EQ(Reals(world.CallsTo("audio_emitter_gain"), 0), (std::vector<double>{0, 0}));
}

}  // namespace
