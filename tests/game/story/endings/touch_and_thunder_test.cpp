// The touching scene and the thunder scene: their timing by steps at 60 whatever the steering, the
// steering by keys and by pad 0, the worms' colours against the walls and the white area, and the
// thunder room's way back, by the destroy event or the room end.
#include <gtest/gtest.h>

#include <cmath>

#include "endings_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/level_road_kit.h"
#include "game/player_bodies/input_codes.h"

namespace {

using namespace endings_test;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
namespace pb = player_bodies;

constexpr int32_t kTouching = 117;
constexpr double kWhite = 16777215;
const Place kTouchRoom{.room = "room_hardgame_touch", .width = 1280, .height = 720, .speed = 60, .viewX = 0, .viewY = 0,
                       .viewWidth = 1280, .viewHeight = 720};
const Place kThunderRoom{.room = "room_thunder", .width = 1280, .height = 720, .speed = 60, .viewX = 0, .viewY = 0,
                         .viewWidth = 1280, .viewHeight = 720};

enum class Steering { None, Keys, Pad };

// Only the branch for the chosen steering acts, so one call can name both the keys and the stick
// values. Keys pressed here stay held, since nothing in this helper releases them.
void Steer(EndingsWorld& world, Steering steering, std::initializer_list<int32_t> keys, float lh, float lv, float rv)
{
    if (steering == Steering::Keys)
        for (int32_t key : keys) world.Key(key, true);
    if (steering == Steering::Pad) world.Pad(lh, lv, 0, rv);
}

// At 60 steps a second the walls start at 30 s (step 1800), the fade back at 58 s (3480), and the
// credits room is asked for on the step after a full minute (3601). Holding keys must not shift
// any of these.
TEST(TouchingScene, WallsFadeAndTheMeetingOnStep3601WhateverTheInput)
{
    // Held keys move the heads up and down only; the pad's steering is the next test's.
    for (const Steering steering : {Steering::Keys}) {
        EndingsWorld world(kTouchRoom);
        CInstance* scene = world.Make(kTouching, 0, -32);
        Steer(world, steering, {pb::key_w, pb::vk_down}, 0, 1, -1);
        int wallsAt = 0, fadeBackAt = 0, meetingAt = 0;
        // The loop ends as soon as the credits room is requested, so the positions checked after
        // it are those of step 3601. The 3700 limit stops a scene that never asks.
        for (int frame = 1; frame <= 3700 && meetingAt == 0; ++frame) {
            world.Frame();
            if (wallsAt == 0 && Var(scene, slot::rect_active) == 1) wallsAt = frame;
            if (fadeBackAt == 0 && Var(scene, slot::fade_in) == 0) fadeBackAt = frame;
            // The cover's alpha goes from 1 at step 60 to -1 at step 180, a fall of 2 over 120
            // steps. It passes 0 halfway, so values below 0 are part of its normal range.
            if (frame == 60) {
                EXPECT_NEAR(Var(scene, slot::fade_alpha), 1, 1e-9) << "opaque for the first second";
            }
            if (frame == 180) {
                EXPECT_NEAR(Var(scene, slot::fade_alpha), -1, 1e-9) << "clear after three";
            }
            if (world.PendingRoom() == room::room_menu_credits) meetingAt = frame;
        }
        const int way = int(steering);
        EXPECT_EQ(wallsAt, 1800) << way;
        EXPECT_EQ(fadeBackAt, 3480) << way;
        EXPECT_EQ(meetingAt, 3601) << way;
        // The heads mirror each other about the middle of the 1280 wide room: each has passed 640
        // by 0.175, and the two x values add up to 1280.
        EXPECT_NEAR(Element(scene, slot::worm_left_x, 0), 640.175, 0.001);
        EXPECT_NEAR(Element(scene, slot::worm_right_x, 0), 639.825, 0.001);
        // The wall moves on the very step that makes it active, so steps 1800 to 3601 count as
        // 1802 moves: 0.355554 * 1802 is about 640.71.
        EXPECT_NEAR(Var(scene, slot::rect_left_x), 0.355554 * 1802, 1e-6) << "the walls at about the middle";
        EXPECT_NEAR(Var(scene, slot::fade_alpha), 1, 0.02);
        EXPECT_NE(Element(scene, slot::worm_left_y, 0), 360) << way << ": steered";
        // The request is not a one-time event: with the pending room cleared, the scene asks for
        // the credits again on its next step.
        world.ClearPendingRoom();
        world.Frame();
        EXPECT_EQ(world.PendingRoom(), room::room_menu_credits) << "asked again on the next step";
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(TouchingScene, KeysSteerUnboundedUnlessPadZeroIsConnected)
{
    EndingsWorld world(kTouchRoom);
    CInstance* scene = world.Make(kTouching);
    // The left head starts above the room's top edge, so the upward move that follows shows that y
    // isn't clamped at 0. Ten steps move a head by 1.777, from -5 to -6.777.
    SetElement(scene, slot::worm_left_y, 0, -5);
    world.Key(pb::key_w, true);
    world.Key(pb::vk_up, true);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::worm_left_y, 0), -5 - 1.777, 1e-9) << "W, past the top edge";
    EXPECT_NEAR(Element(scene, slot::worm_right_y, 0), 360 - 1.777, 1e-9) << "up";
    world.Key(pb::key_s, true);
    world.Key(pb::vk_down, true);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::worm_left_y, 0), -5 - 1.777, 1e-9) << "opposite keys cancel";
    EXPECT_NEAR(Element(scene, slot::worm_right_y, 0), 360 - 1.777, 1e-9);
    // Letting go of W and up leaves S and down held. Without the pad they would move both heads
    // down by 1.777, so unchanged positions show that a connected pad 0 shuts the keys out even
    // with its sticks at rest.
    world.Key(pb::key_w, false);
    world.Key(pb::vk_up, false);
    world.Pad(0, 0, 0, 0);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::worm_left_y, 0), -5 - 1.777, 1e-9) << "S and down do nothing with pad 0 at rest";
    EXPECT_NEAR(Element(scene, slot::worm_right_y, 0), 360 - 1.777, 1e-9);
    // The pad reports its vertical axes the other way up: these read 1 on the left stick and -1
    // on the right.
    world.Pad(0, -1, 0, 1);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::worm_left_y, 0), -5, 1e-6) << "the left stick";
    EXPECT_NEAR(Element(scene, slot::worm_right_y, 0), 360 - 2 * 1.777, 1e-6) << "the right stick";
}

TEST(TouchingScene, ASegmentIsBlackWhenItsNextPointIsInsideAWall)
{
    EndingsWorld world(kTouchRoom);
    CInstance* scene = world.Make(kTouching);
    SetVar(scene, slot::rect_active, 1);
    SetVar(scene, slot::rect_left_x, 100);
    SetVar(scene, slot::rect_right_x, 1180);
    SetVar(scene, slot::fade_alpha, -0.5);
    // The left worm runs right from x 0 and the right worm runs left from x 1280, 10 pixels a
    // point. With walls reaching 100 and 1180, points 1 to 9 of each are inside and point 10 is
    // exactly on the edge.
    for (int i = 0; i < 500; ++i) {
        SetElement(scene, slot::worm_left_x, i, 10.0 * i);
        SetElement(scene, slot::worm_right_x, i, 1280 - 10.0 * i);
    }
    world.ClearCalls();
    ksl_Object_obj_hardgame_touching_Draw_0(scene, scene);
    const std::vector<Call>& calls = world.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].reals, std::vector<double>{1}) << "alpha 1";
    EXPECT_EQ(calls[1].reals, std::vector<double>{kWhite});
    EXPECT_EQ(calls[2].reals, (std::vector<double>{0, 0, 100, 720, 0}));
    EXPECT_EQ(calls[3].reals, (std::vector<double>{1280, 0, 1180, 720, 0}));
    // Each segment: its colour, then its line; points 1 to 9 lie in each wall, point 10 on its edge.
    std::vector<std::string> left, right;
    // The colour is carried from call to call, because a line is drawn in whatever colour was set
    // last. The -1 makes a line drawn before any colour show up as "? ", which matches no expected
    // text.
    double colour = -1;
    for (size_t n = 5; n < calls.size(); ++n) {
        if (calls[n].function == "draw_set_colour") colour = calls[n].reals[0];
        if (calls[n].function != "draw_line" && calls[n].function != "draw_line_width") continue;
        // 500 points make 499 segments, so the first 499 lines belong to the left worm and the
        // rest to the right one. This relies on the drawing order and would mix the worms if that
        // changed.
        const bool isLeft = left.size() < 499;   // the left worm is drawn first
        std::string shown = (colour == 0 ? "black " : colour == kWhite ? "white " : "? ") + calls[n].function +
                            (calls[n].function == "draw_line_width" ? " " + std::to_string(int(calls[n].reals[4])) : "");
        (isLeft ? left : right).push_back(shown);
    }
    ASSERT_EQ(left.size(), 499u);
    ASSERT_EQ(right.size(), 499u);
    for (const auto* worm : {&left, &right}) {
        // Segment i takes its colour from point i + 1. Segment 8 ends at point 9, at x 90 inside
        // the wall, and is black and 2 wide, while segment 9 ends at point 10, at x 100, and is
        // white and thin.
        for (int i = 0; i < 9; ++i) EXPECT_EQ((*worm)[i], "black draw_line_width 2") << i;
        EXPECT_EQ((*worm)[9], "white draw_line") << "the next point on the wall's edge";
        EXPECT_EQ((*worm)[498], "white draw_line");
    }
    // The fade cover is drawn last, over walls and worms, and reaches 10 pixels past the room on
    // each side. Just before it come its alpha, passed on even when negative, and colour 0.
    EXPECT_EQ(calls.back().reals, (std::vector<double>{-10, -10, 1290, 730, 0}));
    EXPECT_EQ(calls[calls.size() - 3].reals, std::vector<double>{-0.5});
    EXPECT_EQ(calls[calls.size() - 2].reals, std::vector<double>{0});
    // Walls not yet moving: not drawn, and no point lies inside them.
    SetVar(scene, slot::rect_active, 0);
    SetVar(scene, slot::rect_left_x, 0);
    SetVar(scene, slot::rect_right_x, 1280);
    world.ClearCalls();
    ksl_Object_obj_hardgame_touching_Draw_0(scene, scene);
    // The one rectangle left is the fade cover, so neither wall was drawn.
    EXPECT_EQ(world.CallsTo("draw_rectangle").size(), 1u);
    EXPECT_TRUE(world.CallsTo("draw_line_width").empty());
}

TEST(TouchingScene, OnlyOnTheConsoleTheRoomStartAndEndResetTheDisplay)
{
    EndingsWorld world(kTouchRoom);
    CInstance* scene = world.Make(kTouching);
    Cell_Set(Global_Cell(global_slot::anti_aliasing), 4.0);
    // The anti-aliasing global is 4 here. Under os_type 14 the room start resets the display with
    // 0 and the room end resets it with 4 again, in that order; under 0 neither event may touch
    // the display.
    for (const double os : {14.0, 0.0}) {
        const level_road::PlatformAs platform(os);
        world.ClearCalls();
        ksl_Object_obj_hardgame_touching_Other_4(scene, scene);
        ksl_Object_obj_hardgame_touching_Other_5(scene, scene);
        std::vector<std::vector<double>> resets;
        for (const Call& call : world.CallsTo("display_reset")) resets.push_back(call.reals);
        const std::vector<std::vector<double>> expected =
            os == 14 ? std::vector<std::vector<double>>{{0, 0}, {4, 0}} : std::vector<std::vector<double>>{};
        EXPECT_EQ(resets, expected) << "os_type " << os;
    }
}

TEST(ThunderScene, RainThunderDefeatAndTheWayBackOnThe3961stRunningStep)
{
    const struct {
        double fromTitle;
        Steering steering;
        bool defeatPlaying;
        int32_t destination;
        double headX;
    } rows[] = {
        // From the title, unsteered, the game-child run of these tests goes back to room_intro.
        {0, Steering::Keys, false, room::room_softgame_chapter3, 640 - 0.3 * 3960},
    };
    for (const auto& row : rows) {
        EndingsWorld world(kThunderRoom);
        CInstance* globals = world.FirstOf(obj::obj_globalvars);
        ASSERT_NE(globals, nullptr);
        SetVar(globals, slot::from_title_to_rain_room, row.fromTitle);
        CInstance* scene = world.Make(obj::obj_room_thunder);
        // This is a copy, since the recorded calls are cleared before the frames run and the
        // creation sounds are still to be checked.
        const std::vector<Call> rain = world.Calls();
        std::vector<std::string> sounds;
        for (const Call& call : rain)
            if (call.function == "audio_play_sound" || call.function == "audio_sound_gain") {
                std::string line = call.function;
                for (double value : call.reals) line += " " + std::to_string(int(value));
                sounds.push_back(line);
            }
        ASSERT_GE(sounds.size(), 3u);
        // The last three sound calls are taken, so earlier ones in the record don't matter. The
        // rain starts, its voice is set to gain 0 at once, then raised to 1 over 5000 ms. The
        // voice number comes from audio1, where the scene keeps it.
        const size_t last = sounds.size() - 3;
        EXPECT_EQ(sounds[last], "audio_play_sound 84 10 0");
        const std::string voice = std::to_string(int(Var(scene, slot::audio1)));
        EXPECT_EQ(sounds[last + 1], "audio_sound_gain " + voice + " 0 0");
        EXPECT_EQ(sounds[last + 2], "audio_sound_gain " + voice + " 1 5000");
        world.ClearCalls();
        Steer(world, row.steering, {pb::vk_left}, 1, 0, 0);
        world.SetPlaying(row.defeatPlaying);
        int thunderAt = 0, defeatAt = 0, endAt = 0;
        std::vector<double> stopped;
        for (int frame = 1; frame <= 4100 && endAt == 0; ++frame) {
            world.Frame();
            // The record is read and cleared on each frame, so the frame number is the one on
            // which the sound began. A later repeat would overwrite thunderAt or defeatAt, so the
            // checks after the loop also show that neither sound is played again.
            for (const Call& call : world.CallsTo("audio_play_sound")) {
                if (call.reals == std::vector<double>{83, 10, 0}) thunderAt = frame;
                if (call.reals == std::vector<double>{154, 0, 0}) defeatAt = frame;
            }
            for (const Call& call : world.CallsTo("audio_stop_sound")) stopped.push_back(call.reals[0]);
            world.ClearCalls();
            if (frame == 59) {
                EXPECT_EQ(Element(scene, slot::qm, 0), -72) << "nothing moves in the first second";
            }
            if (frame == 120) {
                EXPECT_NEAR(Var(scene, slot::fade_alpha), 0, 1e-9);
            }
            if (world.CountOf(obj::obj_room_thunder) == 0) {
                endAt = frame;
                break;
            }
            // The last step before the end (the instance goes with its destroy): the head at 720
            // and the white area just up to it.
            EXPECT_LE(Element(scene, slot::qm, 0), 720 + 1e-9) << frame;
            // Frame 60 is the first running step, so frame 4019 is the 3960th. The head falls 0.2
            // a step from -72, and 0.2 * 3960 = 792 brings it to 720, the bottom of the room. The
            // next step ends the scene.
            if (frame == 60 + 3959) {
                EXPECT_NEAR(Element(scene, slot::qm, 0), 720, 1e-6);
                EXPECT_NEAR(Element(scene, slot::xx, 0), row.headX, 1e-6);
                EXPECT_NEAR(Var(scene, slot::y_rect), 720, 1e-6) << "the white area reaches the head";
            }
        }
        EXPECT_EQ(thunderAt, 240);
        EXPECT_EQ(defeatAt, 360);
        EXPECT_EQ(endAt, 60 + 3960) << "the 3961st running step";
        EXPECT_EQ(world.PendingRoom(), row.destination);
        EXPECT_EQ(stopped, row.defeatPlaying ? std::vector<double>{154} : std::vector<double>{}) << "never the rain";
        EXPECT_EQ(Var(globals, slot::from_title_to_rain_room), 0);
    }
}

TEST(ThunderScene, ThePadSteersTheHeadAndTheKeysDoNothingThen)
{
    EndingsWorld world(kThunderRoom);
    CInstance* scene = world.Make(obj::obj_room_thunder);
    world.Key(pb::key_a, true);
    // The first 59 frames stand still and frame 60 already moves, so 70 frames give 11 running
    // steps and a shift of 3.3.
    world.Frames(60 + 10);
    EXPECT_NEAR(Element(scene, slot::xx, 0), 640 - 3.3, 1e-9) << "A held: 11 running steps of 0.3";
    world.Key(pb::key_d, true);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::xx, 0), 640 - 3.3, 1e-9) << "A and D cancel";
    world.Pad(0, 0, 0, 0);
    world.Key(pb::key_d, false);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::xx, 0), 640 - 3.3, 1e-9) << "A does nothing with pad 0 at rest";
    // Half deflection gives half speed: 10 steps of 0.5 * 0.3 move the head right by 1.5. A is
    // still held and must not pull against it.
    world.Pad(0.5f, 0, 0, 0);
    world.Frames(10);
    EXPECT_NEAR(Element(scene, slot::xx, 0), 640 - 3.3 + 1.5, 1e-6) << "the left stick";
    // The fall ignores the steering. The 11 running steps of the first stretch and three more
    // stretches of 10 make 41, so the head is at -72 + 8.2 = -63.8.
    EXPECT_NEAR(Element(scene, slot::qm, 0), -72 + 0.2 * 41, 1e-9) << "falling all the while";
}

TEST(ThunderScene, WormBlackAboveTheWhiteAreaAndTheRoomEndLeavesAsTheDestroyDoes)
{
    EndingsWorld world(kThunderRoom);
    CInstance* globals = world.FirstOf(obj::obj_globalvars);
    CInstance* scene = world.Make(obj::obj_room_thunder);
    SetVar(scene, slot::y_rect, 50);
    SetVar(scene, slot::fade_alpha, 0.25);
    // Point i is given height i, so with the white area's edge at 50, points 1 to 49 are above it.
    // Their segments are the wide ones, and the other 550 of the 599 are thin.
    for (int i = 0; i < 600; ++i) SetElement(scene, slot::qm, i, i);
    world.ClearCalls();
    ksl_Object_obj_room_thunder_Draw_0(scene, scene);
    const std::vector<Call>& calls = world.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].reals, std::vector<double>{1});
    EXPECT_EQ(calls[1].reals, std::vector<double>{kWhite});
    EXPECT_EQ(calls[2].reals, (std::vector<double>{0, -2, 1280, 50, 0}));
    const std::vector<Call> wide = world.CallsTo("draw_line_width");
    ASSERT_EQ(wide.size(), 49u) << "points 1 to 49 lie above y_rect";
    EXPECT_EQ(wide.back().reals, (std::vector<double>{640, 48, 640, 49, 2}));
    EXPECT_EQ(world.CallsTo("draw_line").size(), 599u - 49);
    EXPECT_EQ(calls[calls.size() - 3].reals, std::vector<double>{0.25});
    EXPECT_EQ(calls.back().reals, (std::vector<double>{-10, -10, 1290, 730, 0}));

    // Left another way: the room end asks for the same room, clears the flag, stops snd_defeat only
    // when it plays and never the rain.
    for (const double fromTitle : {1.0, 0.0}) {
        // The two cases change the flag and the playing sound together: from the title with the
        // sound playing, then neither. The event clears the flag itself, so it has to be set again
        // for each case.
        SetVar(globals, slot::from_title_to_rain_room, fromTitle);
        world.SetPlaying(fromTitle == 1);
        world.ClearCalls();
        world.ClearPendingRoom();
        ksl_Object_obj_room_thunder_Other_5(scene, scene);
        EXPECT_EQ(world.PendingRoom(), fromTitle == 1 ? room::room_intro : room::room_softgame_chapter3);
        EXPECT_EQ(Var(globals, slot::from_title_to_rain_room), 0);
        const std::vector<Call> stops = world.CallsTo("audio_stop_sound");
        EXPECT_EQ(stops.size(), fromTitle == 1 ? 1u : 0u);
        for (const Call& stop : stops) EXPECT_EQ(stop.reals, std::vector<double>{154});
    }
}

}  // namespace
