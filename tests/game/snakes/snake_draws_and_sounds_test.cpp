// The three-snake's, the old three-snake's and the rail body's draws call by call, and their
// sounds (the hit's two, the death's, the growls) by name, priority, looping and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/snakes/snake_assets.h"
#include "runner/instances/instance_commands.h"
#include "game/builtin_spy.h"
#include "../path_enemies/draw_calls.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinCall;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::SetBuiltin;
using snake_asset::obj_railBody_test;
using snake_asset::obj_threesnake_old;

// The palette lies in consecutive globals, so a position is an offset from the first. The value is
// read at the call and follows the current palette.
double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }
// The value is not limited to 0 and 1: the drawing test also writes segment coordinates through
// it.
void SetFlag(CInstance* snake, int32_t slot, int n, double value) { Cell_SetElement(Self_Cell(snake, slot), Element(n), value); }

// random_range answers three quarters of the way through its range.
double ThreeQuarters(const std::string&, const std::vector<double>& range) { return range[0] + 0.75 * (range[1] - range[0]); }

// Keeps the calls to a whole family of functions in the order they were made, which lets a test
// compare the sequence across function names.
std::vector<BuiltinCall> Recorded(const SnakeWorld& world, const std::string& prefix)
{
    std::vector<BuiltinCall> calls;
    // A search from position 0 matches the start of the name only: "draw_" takes "draw_circle" but
    // not a name that has it further in.
    for (const BuiltinCall& call : world.enemies.builtins)
        if (call.function.rfind(prefix, 0) == 0) calls.push_back(call);
    return calls;
}

// The old three-snake's egg ring: 64 pieces 3 wide about the instance, from angle 0.
void EggRing(std::vector<BuiltinCall>& calls, double x, double y, double radius)
{
    calls.push_back({"draw_set_colour", {Colour(palette::wallColor)}});
    for (int n = 0; n < 64; ++n) {
        // Each piece spans 5.625 degrees and the last ends at 360, which closes the ring. The sine
        // is subtracted because y grows downward: with radius 20 about (640, 360), piece 0 starts
        // at (660, 360) and piece 16 at (640, 340).
        const double from = n * 360.0 / 64 * M_PI / 180, to = (n + 1) * 360.0 / 64 * M_PI / 180;
        calls.push_back({"draw_line_width", {x + radius * std::cos(from), y - radius * std::sin(from),
                                             x + radius * std::cos(to), y - radius * std::sin(to), 3}});
    }
}

// One drawing setup. An eggBroken of 0 asks for the old snake's ring, a lineWidth above 0 for wide
// links, and hardMode changes the old snake's weak point colour.
struct SnakeDrawCase {
    const char* name;
    int32_t object;
    const char* state;
    double eggBroken, lineWidth, hardMode;
};

// Five segments, 10 apart to the right and 4 down from (100, 200); guns at 1 and 3, the weak point
// at 2; the colour a quarter of the way from the dots colour to the second player's.
TEST(SnakeDrawing, ThreeSnakesBodiesGunsAndWeakPointsCallByCall)
{
    const SnakeDrawCase cases[] = {
        {"three-snake", obj::obj_threesnake, "active", 1, 0, 0},
        {"three-snake not active: nothing but the settings", obj::obj_threesnake, "egg", 1, 0, 0},
        {"old three-snake in its egg: the ring only", obj_threesnake_old, "egg", 0, 0, 0},
        {"old three-snake hatched with its ring, wide links", obj_threesnake_old, "active", 0, 1, 0},
        {"old three-snake out of its egg, hard mode", obj_threesnake_old, "active", 1, 0, 1},
    };
    // A blend mode of 1 differs from the 0 set around the weak point, so a draw that failed to
    // restore it would be noticed.
    const double blend = 1, size = 8, charge = 0.3, alpha = 0.5;
    for (const SnakeDrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnakeWorld world({c.object});
        Cell_Set(Global_Cell(global_slot::global_blend_mode), blend);
        Cell_Set(Global_Cell(global_slot::hard_mode), c.hardMode);
        // The instance stands far from the segments written below, so a ring centred on a segment,
        // or a segment drawn at the instance, would not match.
        CInstance* snake = world.Make(c.object, 640, 360);
        Cell_Set(Self_Cell(snake, slot::state), c.state);
        SetVar(snake, slot::egg_broken, c.eggBroken);
        SetVar(snake, slot::egg_rad, 20);
        SetVar(snake, slot::line_width, c.lineWidth);
        SetVar(snake, slot::bodylength, 5);
        SetVar(snake, slot::charge_alpha, charge);
        SetVar(snake, slot::alpha, alpha);
        SetVar(snake, slot::merge_color_value, 0.25);
        SetVar(snake, slot::merge_color_trigger, 1);
        // The arrays are written by hand and no step runs before the draw; a step would let the
        // chain follow and overwrite them.
        for (int k = 0; k < 5; ++k) {
            SetFlag(snake, slot::body_x, k, 100 + 10 * k);
            SetFlag(snake, slot::body_y, k, 200 + 4 * k);
            SetFlag(snake, slot::aim, k, k % 2);
            SetFlag(snake, slot::vulnerable, k, k == 2);
        }
        const double colour = CallReal(snake, fn::merge_color,
                                       {Colour(palette::dots_lines_color), Colour(palette::player2Color), 0.25});
        const auto at = [](int k) { return std::vector<double>{100.0 + 10 * k, 200.0 + 4 * k}; };
        // The first list is taken by value, so each call returns a new joined list: with(at(2),
        // {15, 1}) gives {120, 208, 15, 1}.
        const auto with = [](std::vector<double> values, std::vector<double> more) {
            values.insert(values.end(), more.begin(), more.end());
            return values;
        };
        std::vector<BuiltinCall> expected = {{"draw_set_alpha", {1}}};
        // The ring depends on the egg, not on the state, so a hatched snake whose egg is unbroken
        // gets both the ring and its body.
        if (c.object == obj_threesnake_old && c.eggBroken == 0) EggRing(expected, 640, 360, 20);
        if (std::string(c.state) == "active") {
            expected.push_back({"draw_set_colour", {colour}});
            for (int k = 0; k < 5; ++k) {
                // The guns at 1 and 3 have outlines of radius 8, the other segments 4.
                expected.push_back({"draw_circle", with(at(k), {k % 2 ? size : size / 2, 1})});
                // Each link follows the circle of its later segment, so five segments give four
                // links.
                if (k == 0) continue;
                if (c.lineWidth > 0)
                    expected.push_back({"draw_line_width", with(with(at(k - 1), at(k)), {3})});
                else
                    expected.push_back({"draw_line", with(at(k - 1), at(k))});
            }
            // The fills come after all outlines and links. Colour and alpha are set again for each
            // gun.
            for (int k : {1, 3}) {
                expected.push_back({"draw_set_colour", {colour}});
                expected.push_back({"draw_set_alpha", {charge}});
                expected.push_back({"draw_circle", with(at(k), {size, 0})});
            }
            expected.push_back({"draw_set_blend_mode", {0}});
            // The new three-snake's weak point has the first player's colour in either mode; the
            // old one's has the third player's in hard mode and the second player's otherwise.
            const double weak = c.object == obj::obj_threesnake ? Colour(palette::player1Color)
                                : c.hardMode > 0              ? Colour(palette::player3Color)
                                                              : Colour(palette::player2Color);
            expected.push_back({"draw_set_colour", {weak}});
            // 0.5 + 0.3 = 0.8 for the outline, while the fill uses the charge alone.
            expected.push_back({"draw_set_alpha", {alpha + charge}});
            // The factor 1.875 is the spy's answer for the range 1.5 to 2, that is 1.5 + 0.75 *
            // 0.5, so the outline's radius is 15. The fill stays at a fixed 12.
            expected.push_back({"draw_circle", with(at(2), {size * 1.875, 1})});
            expected.push_back({"draw_set_alpha", {charge}});
            expected.push_back({"draw_circle", with(at(2), {size * 1.5, 0})});
        }
        // Blend mode and alpha are restored even when nothing was drawn, so these two calls close
        // every case.
        expected.push_back({"draw_set_blend_mode", {blend}});
        expected.push_back({"draw_set_alpha", {1}});

        world.ClearRecords();
        // The spy starts after the setup and right before the draw, so it holds only the draw's
        // own random calls.
        world_kit::BuiltinSpy random({"random_range"}, ThreeQuarters);
        (c.object == obj::obj_threesnake ? ksl_Object_obj_threesnake_Draw_0 : ksl_Object_obj_threesnake_old_Draw_0)(snake,
                                                                                                                  snake);
        enemy_test::ExpectCallsNear(Recorded(world, "draw_"), expected, 1e-4);
        const bool active = std::string(c.state) == "active";
        // Only the weak point's outline asks for a random size, so a snake that is not active must
        // ask for none.
        EXPECT_EQ(random.calls.size(), active ? 1u : 0u);
        if (active) {
            EXPECT_EQ(random.calls[0].arguments, (std::vector<double>{1.5, 2}));
        }
        Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    }
}

// The rail through the segments from segment 0, the rail point (a disc of 10 at path_position on
// the rail), the aim marks at the charge, then the red weak point in normal blending.
TEST(SnakeDrawing, TheRailBodysRailRailPointAimMarksAndRedWeakPoint)
{
    SnakeWorld world({obj_railBody_test});
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 1.0);
    CInstance* rail = world.Make(obj_railBody_test, 600, 400);
    for (int n = 0; n < 150; ++n) world.Frame();   // the rail laid out along the wandering head's track
    // An arbitrary value that must turn up unchanged for both the rail and the aim marks.
    SetVar(rail, slot::color, 4242);
    SetVar(rail, slot::charge_alpha, 0.3);
    // Moved from the starting 0.9 to the middle, so the expected disc depends on the position set
    // here.
    SetBuiltin(rail, var::path_position, 0.5);
    for (int k = 0; k < 34; ++k) {
        SetFlag(rail, slot::aim, k, k == 4 || k == 20);
        SetFlag(rail, slot::vulnerable, k, k == 9);
    }
    const double path = VarOf(rail, slot::path);
    // These functions take a fraction of the rail's length, not a point index, so 0.5 is halfway
    // along.
    const double railX = CallReal(rail, fn::path_get_x, {path, 0.5}), railY = CallReal(rail, fn::path_get_y, {path, 0.5});
    // If the rail were still bunched up, a disc drawn at segment 0 would pass for one drawn at
    // path_position.
    ASSERT_GT(std::hypot(railX - At(rail, slot::body_x, 0), railY - At(rail, slot::body_y, 0)), 20)
        << "the rail point away from the rail's start";
    const auto segment = [rail](int k, std::vector<double> more) {
        std::vector<double> values{At(rail, slot::body_x, k), At(rail, slot::body_y, k)};
        values.insert(values.end(), more.begin(), more.end());
        return values;
    };
    // The rail takes the place of outlines and links, so no segment is drawn for its own sake. The
    // path is placed from segment 0 by the final 0, which makes it relative to the given point.
    std::vector<BuiltinCall> expected = {{"draw_set_alpha", {1}},
                                         {"draw_set_colour", {4242}},
                                         {"draw_path", {path, At(rail, slot::body_x, 0), At(rail, slot::body_y, 0), 0}},
                                         {"draw_circle", {railX, railY, 10, 0}}};
    for (int k : {4, 20}) {
        expected.push_back({"draw_set_colour", {4242}});
        expected.push_back({"draw_set_alpha", {0.3}});
        expected.push_back({"draw_circle", segment(k, {8, 0})});
    }
    // Normal blending covers the weak point alone; the aim marks before it still use the global
    // mode.
    expected.push_back({"draw_set_blend_mode", {0}});
    expected.push_back({"draw_set_colour", {255}});
    expected.push_back({"draw_set_alpha", {0.5 + 0.3}});
    // 8 * 1.875 = 15 for the outline, with the same random factor as the three-snakes' weak point.
    expected.push_back({"draw_circle", segment(9, {8 * 1.875, 1})});
    expected.push_back({"draw_set_alpha", {0.3}});
    expected.push_back({"draw_circle", segment(9, {12, 0})});
    expected.push_back({"draw_set_blend_mode", {1}});
    expected.push_back({"draw_set_alpha", {1}});
    world.ClearRecords();
    world_kit::BuiltinSpy random({"random_range"}, ThreeQuarters);
    ksl_Object_obj_railBody_test_Draw_0(rail, rail);
    enemy_test::ExpectCallsNear(Recorded(world, "draw_"), expected, 1e-4);
    ASSERT_EQ(random.calls.size(), 1u);
    EXPECT_EQ(random.calls[0].arguments, (std::vector<double>{1.5, 2}));
}

// hp is the value before the hit, so 1 means the hit kills. Death and its sound are separate
// fields because the rail body dies without one.
struct SnakeSoundCase {
    const char* name;
    int32_t object;
    double hp;
    bool dies, deathSound;
};

// A hit: snd_descending_1 and snd_growl_0 at priority 20, not looped, pitched 2 and 1.97; the last
// hit also runs the three-snakes' death: snd_dead at priority 10 pitched 0.5-1 (the rail body's
// death is silent).
TEST(SnakeSounds, TheHitsTwoSoundsAndTheDeathsByNamePriorityAndPitch)
{
    const SnakeSoundCase cases[] = {
        {"three-snake, first hit", obj::obj_threesnake, 2, false, false},
        {"three-snake, last hit", obj::obj_threesnake, 1, true, true},
        {"old three-snake, first hit", obj_threesnake_old, 3, false, false},
        {"old three-snake, last hit", obj_threesnake_old, 1, true, true},
        {"rail body, first hit", obj_railBody_test, 3, false, false},
        {"rail body, last hit", obj_railBody_test, 1, true, false},
    };
    for (const SnakeSoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnakeWorld world({c.object});
        CInstance* snake = world.Make(c.object, 600, 400);
        // The old three-snake starts in its egg, and alarm 5 hatches it so that it can be hit.
        if (c.object == obj_threesnake_old) ksl_Object_obj_threesnake_old_Alarm_5(snake, snake);
        // Set after the hatching, so that nothing the alarm does to the speed can carry the
        // segments away from the second body.
        SetBuiltin(snake, var::speed, 0);
        SetVar(snake, slot::hp, c.hp);
        SetVar(snake, slot::aiming, 1);   // no window or cycle opens in this step
        SetFlag(snake, slot::vulnerable, 3, 1);
        // The same offset of 8 on both axes as elsewhere, taken from segment 3 itself, the only
        // vulnerable one.
        CInstance* second = world.Body(obj::obj_player2, At(snake, slot::body_x, 3) - 8, At(snake, slot::body_y, 3) - 8);
        world.ClearRecords();
        world_kit::BuiltinSpy random({"random_range"}, ThreeQuarters);
        world.Frame();
        Command_DestroyInstance(second);
        // Both sounds start before either is pitched, so the pitches refer to them as 1 and 2 in
        // playing order.
        std::vector<BuiltinCall> expected = {{"audio_play_sound", {double(game_sound::snd_descending_1), 20, 0}},
                                             {"audio_play_sound", {double(snake_asset::snd_growl_0), 20, 0}},
                                             {"audio_sound_pitch", {1, 2}},
                                             {"audio_sound_pitch", {2, 1.97}}};
        if (c.deathSound) {
            expected.push_back({"audio_play_sound", {double(snake_asset::snd_dead), 10, 0}});
            // The death's sound is the third, and its pitch is 0.5 + 0.75 * 0.5 = 0.875 from the
            // spy.
            expected.push_back({"audio_sound_pitch", {3, 0.875}});
        }
        // The complete list is compared, so a growl or any other extra sound in this step fails
        // the case.
        enemy_test::ExpectCallsNear(Recorded(world, "audio_"), expected, 1e-12);
        EXPECT_EQ(world.CountOf(c.object), c.dies ? 0 : 1);
        if (c.deathSound) {
            // Other random calls may come earlier in the step, so only the last is tied to the
            // death's pitch.
            EXPECT_EQ(random.CallsTo("random_range").back().arguments, (std::vector<double>{0.5, 1}));
        }
    }
}

// The three-snakes' warning growl (alarm 3) and the old one's egg break: one of snd_growl_0 to
// snd_growl_4 at priority 10, not looped, at the sound's own pitch.
TEST(SnakeSounds, TheGrowlsAreOneOfFiveAtPriorityTen)
{
    // A null event marks the egg break, which has no handler to call alone and has to be brought
    // about by a whole step.
    struct Growl {
        const char* name;
        int32_t object;
        void (*event)(CInstance*, CInstance*);
    };
    const Growl growls[] = {
        {"three-snake's warning", obj::obj_threesnake, ksl_Object_obj_threesnake_Alarm_3},
        {"old three-snake's warning", obj_threesnake_old, ksl_Object_obj_threesnake_old_Alarm_3},
        {"old three-snake's egg break", obj_threesnake_old, nullptr},
    };
    for (const Growl& growl : growls) {
        SCOPED_TRACE(growl.name);
        SnakeWorld world({growl.object});
        CInstance* snake = world.Make(growl.object, 600, 400);
        std::vector<double> chosen;
        for (int n = 0; n < 40; ++n) {
            world.ClearRecords();
            if (growl.event) {
                growl.event(snake, snake);
            } else {
                // Hatched, the egg's centre moved just past segment 0: the next step breaks it.
                ksl_Object_obj_threesnake_old_Alarm_5(snake, snake);
                SetBuiltin(snake, var::speed, 0);
                // The round before left the egg broken, so it is made whole again or there would
                // be nothing to break.
                SetVar(snake, slot::egg_broken, 0);
                // With aiming already 1 no cycle opens, which keeps the step to the single sound
                // expected below.
                SetVar(snake, slot::aiming, 1);
                // The head stands at x = 600, so the distance to the egg's centre becomes egg_rad
                // + 1, one pixel beyond the shell.
                SetBuiltin(snake, var::xstart, 600 + VarOf(snake, slot::egg_rad) + 1);
                world.Frame();
                ASSERT_EQ(VarOf(snake, slot::egg_broken), 1);
            }
            const auto sounds = Recorded(world, "audio_");
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].function, "audio_play_sound");
            ASSERT_EQ(sounds[0].arguments.size(), 3u);
            // The two bounds work as a membership test because the five growls have consecutive
            // indices.
            EXPECT_GE(sounds[0].arguments[0], snake_asset::snd_growl_0);
            EXPECT_LE(sounds[0].arguments[0], snake_asset::snd_growl_4);
            EXPECT_EQ(sounds[0].arguments[1], 10);
            EXPECT_EQ(sounds[0].arguments[2], 0);
            chosen.push_back(sounds[0].arguments[0]);
        }
        // std::unique drops only neighbouring repeats, so the list is sorted first; what remains
        // is one entry for each growl heard.
        std::sort(chosen.begin(), chosen.end());
        // If the five are equally likely, 40 rounds miss at least one of them about once in 1500
        // runs.
        EXPECT_EQ(std::unique(chosen.begin(), chosen.end()) - chosen.begin(), 5) << "all five growls in 40";
    }
}

}  // namespace
}  // namespace snake_test
