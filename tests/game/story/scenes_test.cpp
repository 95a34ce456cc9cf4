// The vibrating square after the first ending, the brain room's controller and message, and the
// path lerp effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code_world.h"
#include "game/path_enemies/enemy_world.h"
#include "game/story/story_assets.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;
using namespace story_test;

// Checks three timed effects by counting steps: the vibrating square, the brain room with its
// message, and the path lerp lines. A test makes the instance in a StoryWorld of known speed, runs
// frames up to the step before an expected change, checks that nothing has happened yet, then runs
// one more. Draw and room-end events are called directly through their entry points. The path
// effect is started by its script, which leaves the new instance's id in the caller's slot a, and
// a spy on the drawing builtins records what it draws.
Place SquareRoom()
{
    return {.room = "room_vibrating_square", .width = 1920, .height = 1080, .speed = 60, .viewX = 0, .viewY = 0,
            .viewWidth = 1920, .viewHeight = 1080};
}

// The button is down for exactly one frame. The release is only set here and takes effect with the
// next frame the caller runs, so two calls need a frame between them for the game to see the
// button up.
void Press(StoryWorld& world)
{
    world.Pad(0, 0, 0, 0, true);
    world.Frame();
    world.Pad(0, 0, 0, 0, false);
}

TEST(VibratingSquare, ShakesHarderWhitensAndLeavesAt24Seconds)
{
    StoryWorld world(SquareRoom());
    CInstance* square = world.Make(asset::obj_drawn_vibrating_square, 992, 576);
    EXPECT_EQ(BuiltinOf(square, var::image_alpha), 0);
    world.Frames(1049);
    // The vibration changes sign as it grows, so only its magnitude is compared. 19.2 is 960 *
    // 0.02.
    EXPECT_NEAR(std::fabs(Var(square, slot::vibration)), 19.2, 1e-9) << "the magnitude as alarm 4 fires";
    EXPECT_EQ(Var(square, slot::vib_increment), 0.02) << "positive after an even number of flips";
    // These bring the count to 1439, one short of 24 * 60 = 1440. The magnitude rises by 58.2 -
    // 19.2 = 39 over the 390 steps, 0.1 a step on average and so five times the earlier 0.02.
    world.Frames(390);
    EXPECT_NEAR(std::fabs(Var(square, slot::vibration)), 58.2, 1e-9) << "the last step before alarm 0";
    // The square stays within 30 pixels of where it was made, although the vibration has reached
    // 58.2.
    EXPECT_NEAR(BuiltinOf(square, var::x), 992, 30);
    EXPECT_NEAR(Var(square, slot::alpha), 5.0 / 7, 1e-9);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), room_world::RoomIndex("room_hardmode"));
    EXPECT_EQ(TakeError(), "");
}

TEST(VibratingSquare, PadASkipsOnlyAfterItsNoticeAndNoKeyDoes)
{
    StoryWorld world(SquareRoom());
    CInstance* languages = world.Make(obj::obj_languages);
    Cell_Set(Self_Cell(languages, slot::notification_text_0 + 6), "Press again to skip");
    SetVar(languages, slot::font_36, 0);
    CInstance* square = world.Make(asset::obj_drawn_vibrating_square, 992, 576);
    // With the press this makes 41 steps, short of the 90 that 1.5 s take at 60 steps a second.
    world.Frames(40);
    Press(world);
    EXPECT_EQ(Var(square, slot::warning), 0) << "nothing before 1.5 s";
    // The count is now 101, past the opening 1.5 s, so the keys below fail because they do not
    // skip and not because it is too early.
    world.Frames(60);
    // Enter, Space, A and Escape, held together for five frames.
    for (const int32_t key : {13, 32, 65, 27}) world.Key(key, true);
    world.Frames(5);
    for (const int32_t key : {13, 32, 65, 27}) world.Key(key, false);
    EXPECT_EQ(Var(square, slot::warning), 0) << "there is no keyboard skip";
    Press(world);
    EXPECT_EQ(Var(square, slot::warning), 1);
    EXPECT_EQ(Alarm(square, 5), 180);
    // The notice lasts 180 steps, 3 s at speed 60, and its end does not leave the room.
    world.Frames(180);
    EXPECT_EQ(Var(square, slot::warning), 0) << "the notice goes after 3 s";
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    Press(world);
    EXPECT_EQ(Var(square, slot::warning), 1) << "a press after the notice shows it again";
    // 100 steps are inside the notice's 180, so the next press counts as the second one. It falls
    // on step 389, far from step 1440, so the room change comes from the skip and not from the
    // square's own end.
    world.Frames(100);
    Press(world);
    EXPECT_EQ(world.PendingRoom(), room_world::RoomIndex("room_hardmode"));
    EXPECT_EQ(TakeError(), "");
}

TEST(VibratingSquare, RoomEndShowsTheBackgroundCirclesAndMarksTheOpeningSeen)
{
    StoryWorld world(SquareRoom());
    CInstance* circles[] = {world.Make(obj::obj_bgCircles), world.Make(obj::obj_bgCircles)};
    // Hidden first, so that the room end has something to change; two circles show that it does
    // not stop at the first.
    for (CInstance* c : circles) Builtin_SetReal(c, var::visible, 0);
    CInstance* square = world.Make(asset::obj_drawn_vibrating_square, 992, 576);
    ksl_Object_obj_drawn_vibrating_square_Other_5(square, square);
    for (CInstance* c : circles) EXPECT_EQ(BuiltinOf(c, var::visible), 1);
    EXPECT_EQ(Global(global::hard_game_opening), 1);
    EXPECT_EQ(TakeError(), "");
}

Place BrainRoom()
{
    return {.room = "room_brain_exploration_2", .width = 1984, .height = 1984, .speed = 30, .viewX = 0, .viewY = 0,
            .viewWidth = 1280, .viewHeight = 720};
}

TEST(Brain, DimsTheLightsFromStep750AndLeavesOnThe626thStepOfTheFade)
{
    // Running with no light and with two shows that the length of the fade does not depend on the
    // lights.
    for (const int lights : {0, 2}) {
        SCOPED_TRACE(lights);
        StoryWorld world(BrainRoom());
        std::vector<CInstance*> made;
        for (int n = 0; n < lights; ++n) {
            made.push_back(world.Make(obj::obj_light, 100 * n, 0));
            SetVar(made.back(), slot::alpha, 1);
        }
        CInstance* brain = world.Make(asset::obj_brain2, 0, -32);
        // The controller replaces the room's speed of 30 with 25, so its alarms of 750 steps stand
        // for 30 s.
        EXPECT_EQ(BuiltinOf(brain, var::room_speed), 25);
        EXPECT_EQ(Alarm(brain, 1), 750);
        EXPECT_EQ(Alarm(brain, 3), 750);
        world.Frames(749);
        EXPECT_EQ(Var(brain, slot::fadeout), 0);
        for (CInstance* light : made) EXPECT_EQ(Var(light, slot::alpha), 1);
        int fadeSteps = 0;
        // The cap ends the loop if the room change fails to come; the count below then reports the
        // failure.
        while (world.PendingRoom() == kRoomChangeNone && fadeSteps < 2000) {
            world.Frame();
            ++fadeSteps;
        }
        // The count starts after step 749, so step 750 is the first of the fade and the room is
        // left on step 749 + 626 = 1375.
        EXPECT_EQ(fadeSteps, 626);
        EXPECT_EQ(world.PendingRoom(), game_room::room_color_change);
        // A light loses 1/1500 a step, so it has dimmed only from 1 to about 0.583 when the room
        // changes.
        for (CInstance* light : made) EXPECT_NEAR(Var(light, slot::alpha), 1 - 626.0 / 1500, 1e-9);
        // Called once only to show that drawing raises no error, which TakeError would report.
        ksl_Object_obj_brain2_Draw_0(brain, brain);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(BrainMessage, ANewMessageEndsTheOlderAndEachFadesInHoldsAndFadesOut)
{
    Place place = BrainRoom();
    place.speed = 60;
    StoryWorld world(place);
    CInstance* older = world.Make(asset::obj_brain_message, 50, 50);
    // The id is kept because the older message is gone after the next frame and its pointer must
    // not be read then.
    const int32_t olderId = older->id;
    CInstance* message = world.Make(asset::obj_brain_message, 50, 50);
    world.Frame();
    EXPECT_EQ(Instance_FindById(olderId), nullptr);
    EXPECT_EQ(world.CountOf(asset::obj_brain_message), 1);
    // The bars around the phrases make the search match a whole phrase: "Mind" alone would not be
    // found, as no bar stands before it.
    const std::string phrases = "|Uncovering Motivations|Gathering Knowledge|Learning Deepest Secrets|"
                                "Assimilating With Body|Possessing Mind|Occupying Body|Absorbing Feelings|";
    const HeldValue text(Self_Cell(message, slot::text));
    ASSERT_NE(text.Text(), nullptr);
    EXPECT_NE(phrases.find(std::string("|") + text.Text() + "|"), std::string::npos);
    // Twelve steps in all: at 0.08 a step the alpha is 0.96, and the thirteenth takes it to 13 *
    // 0.08 = 1.04. It is not cut back to 1.
    world.Frames(11);
    EXPECT_LT(Var(message, slot::alpha), 1);
    world.Frame();
    EXPECT_NEAR(Var(message, slot::alpha), 1.04, 1e-9);
    world.Frames(106);
    EXPECT_NEAR(Var(message, slot::alpha), 1.04, 1e-9) << "held until alarm 0";
    // The count goes from 119 to 170. The fade-out begins with step 120, 2 s at speed 60, and
    // takes 52 steps of 0.02 to use up the 1.04, so the message goes on step 171.
    world.Frames(51);
    EXPECT_EQ(world.CountOf(asset::obj_brain_message), 1);
    world.Frame();
    EXPECT_EQ(world.CountOf(asset::obj_brain_message), 0) << "gone with the 52nd step of the fade-out";
    EXPECT_EQ(TakeError(), "");
}

// Builds a path through the game's own functions and returns its index as a real, the form in
// which scripts take it. The 100 given with a point is its speed in percent.
double MakePath(std::initializer_list<std::pair<double, double>> points)
{
    CInstance* none = nullptr;
    const double path = Game_Call(none, none, game_function::path_add).Real();
    for (const auto& [x, y] : points) Game_Call(none, none, game_function::path_add_point, path, x, y, 100);
    return path;
}

TEST(PathLerp, LaysEightPointsASegmentAndCollapsesOntoTheFirst)
{
    struct Case {
        double lerp;
        double point7;
    };
    // The eight points start at 0, 10, ... 70, so the path's end at 80 is not among them. A lerp
    // of 0 leaves the last at 70 and 1 pulls it onto the first. At 0.5 a point goes halfway to its
    // already moved predecessor: 5, 12.5, 21.25, 30.625, 40.3125, 50.15625, 60.078125.
    for (const Case c : {Case{1, 0}, Case{0, 70}, Case{0.5, 60.078125}}) {
        SCOPED_TRACE(c.lerp);
        StoryWorld world(BrainRoom());
        const double path = MakePath({{0, 0}, {80, 0}});
        CInstance* caller = world.Make(obj::obj_load_save_old);
        Game_RunScript(ksl_Script_path_lerp_animation, caller, caller, 5, 6, path, c.lerp);
        CInstance* lines = Instance_FindById(int32_t(Var(caller, slot::a)));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(Var(lines, slot::lerpAmt), c.lerp) << "the script's value replaces the create event's";
        world.Frame();
        EXPECT_EQ(Var(lines, slot::max_points), 8) << "a two-point path draws seven lines";
        EXPECT_EQ(Var(lines, slot::active), 1);
        // The alarm's frame already runs the first contraction step.
        EXPECT_EQ(Element(lines, slot::xx, 0), 0);
        EXPECT_NEAR(Element(lines, slot::xx, 7), c.point7, 1e-4);
        if (c.lerp == 0.5) {
            EXPECT_NEAR(Element(lines, slot::xx, 1), 5, 1e-4);
            EXPECT_NEAR(Element(lines, slot::xx, 2), 12.5, 1e-4) << "each point moves towards its moved predecessor";
        }
        // Drawn in player1Color at its alpha: max_points - 1 lines, each point to the next.
        Cell_Set(Global_Cell(global::first_colour + palette::player1Color), 4242.0);
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_line"});
        ksl_Object_obj_path_lerp_animation_Draw_0(lines, lines);
        // This ends the test on a wrong count, because the checks below index into the list.
        ASSERT_EQ(spy.calls.size(), 2u + 7u);
        EXPECT_EQ(spy.calls[0].function, "draw_set_colour");
        EXPECT_EQ(spy.calls[0].arguments, std::vector<double>{4242});
        EXPECT_EQ(spy.calls[1].function, "draw_set_alpha");
        EXPECT_EQ(spy.calls[1].arguments, std::vector<double>{Var(lines, slot::alpha)});
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(spy.calls[2 + size_t(n)].function, "draw_line");
            EXPECT_EQ(spy.calls[2 + size_t(n)].arguments,
                      (std::vector<double>{Element(lines, slot::xx, n), Element(lines, slot::qm, n), Element(lines, slot::xx, n + 1),
                                           Element(lines, slot::qm, n + 1)}))
                << "line " << n;
        }
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(PathLerp, AMissingPathBuildsNothingAndTheEffectFadesButStays)
{
    StoryWorld world(BrainRoom());
    CInstance* caller = world.Make(obj::obj_load_save_old);
    // No path 77 has been made here. The script still creates the effect, which then has no
    // points.
    Game_RunScript(ksl_Script_path_lerp_animation, caller, caller, 0, 0, 77, 0.2);
    CInstance* lines = Instance_FindById(int32_t(Var(caller, slot::a)));
    ASSERT_NE(lines, nullptr);
    // Ten frames more than the fade needs; the check allows for rounding and for an alpha below 0.
    world.Frames(40);
    EXPECT_EQ(Var(lines, slot::max_points), 0);
    EXPECT_LE(Var(lines, slot::alpha), 1e-9) << "30 steps of 1/30";
    {
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_line"});
        ksl_Object_obj_path_lerp_animation_Draw_0(lines, lines);
        EXPECT_EQ(spy.CallsTo("draw_set_alpha").size(), 1u);
        EXPECT_TRUE(spy.CallsTo("draw_line").empty()) << "no point, no line";
    }
    EXPECT_EQ(world.CountOf(asset::obj_path_lerp_animation), 1);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
