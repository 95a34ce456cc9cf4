// The orbs' contact with the layered rooms' walls (their four probes 64 pixels out, the push and
// the reversed component, then the hit action: the ring, the sound and its pitch) and the three
// orbs' draws, call by call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/triangles/triangle_assets.h"
#include "runner/instances/instance_commands.h"
#include "game/builtin_spy.h"
#include "../path_enemies/draw_calls.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using Entry = void (*)(CInstance*, CInstance*);

// Walls the probes can meet, as the places a probe point finds one: below the orb at (400, 300)
// from y 360 on, above it up to y 240, right of it from x 460 on, left of it up to x 340.
enum Walls : unsigned { kNone = 0, kBelow = 1, kAbove = 2, kRight = 4, kLeft = 8 };

// Stands in for the room's walls by looking at the probe point alone. From (400, 300) the probes
// reach y 364 and 236, x 464 and 336, each 4 pixels past its limit. That margin is wider than the
// largest push of 2, so a push from an earlier probe does not make a later one miss its wall.
bool WallAt(unsigned walls, double x, double y)
{
    return ((walls & kBelow) && y >= 360) || ((walls & kAbove) && y <= 240) || ((walls & kRight) && x >= 460) ||
           ((walls & kLeft) && x <= 340);
}

// Holds the walls, count and alpha a contact starts from, then what it must leave behind. A ring
// of 0 means no projectiles, and sounds also stands for the pitch call and the random draw that go
// with the sound.
struct ContactCase {
    const char* name;
    int32_t object;
    unsigned walls;
    double count, alpha;
    double x, y, hspeed, vspeed;   // after the contact; the orb starts at (400, 300) moving +, +
    int ring;                      // projectiles of the hit action's ring
    bool sounds;
};

// The small orb moves 1.5 and is pushed 1.5; the large one moves 1.6 and is pushed 2.
const ContactCase kContacts[] = {
    {"small, no wall found", obj::obj_orb64_multi, kNone, 5, 1, 400, 300, 1.5, 1.5, 0, false},
    {"small, below", obj::obj_orb64_multi, kBelow, 5, 1, 400, 298.5, 1.5, -1.5, 0, false},
    {"small, above", obj::obj_orb64_multi, kAbove, 5, 1, 400, 301.5, 1.5, -1.5, 0, false},
    {"small, right", obj::obj_orb64_multi, kRight, 5, 1, 398.5, 300, -1.5, 1.5, 0, false},
    {"small, left", obj::obj_orb64_multi, kLeft, 5, 1, 401.5, 300, -1.5, 1.5, 0, false},
    {"small, below then above from the pushed place", obj::obj_orb64_multi, kBelow | kAbove, 5, 1, 400, 300, 1.5,
     1.5, 0, false},
    {"small, right and below, acting", obj::obj_orb64_multi, kRight | kBelow, 11, 1, 398.5, 298.5, -1.5, -1.5, 6,
     true},
    {"small, no wall found, still acting", obj::obj_orb64_multi, kNone, 11, 1, 400, 300, 1.5, 1.5, 6, true},
    {"small, fading in: the sound without the ring", obj::obj_orb64_multi, kLeft, 11, 0.5, 401.5, 300, -1.5, 1.5, 0,
     true},
    {"small, count 10: no action", obj::obj_orb64_multi, kAbove, 10, 1, 400, 301.5, 1.5, -1.5, 0, false},
    {"large, below", obj::obj_orb128_multi, kBelow, 5, 1, 400, 298, 1.6, -1.6, 0, false},
    {"large, right", obj::obj_orb128_multi, kRight, 5, 1, 398, 300, -1.6, 1.6, 0, false},
    {"large, left and above, acting", obj::obj_orb128_multi, kLeft | kAbove, 11, 1, 402, 302, -1.6, -1.6, 8, true},
    {"large, fading in: the sound without the ring", obj::obj_orb128_multi, kNone, 11, 0.99, 400, 300, 1.6, 1.6, 0,
     true},
    {"large, count 10: no action", obj::obj_orb128_multi, kBelow | kAbove, 10, 1, 400, 300, 1.6, 1.6, 0, false},
};

// Calls the collision handlers directly with place_meeting replaced, so no wall instance is needed
// and each case picks the probes that hit. The action follows the probes whether or not they found
// a wall, which the "no wall found, still acting" row pins down.
TEST(OrbContact, TheWallContactProbesPushesReversesAndRunsTheHitAction)
{
    for (const int32_t kind : {obj::obj_orb64_multi, obj::obj_orb128_multi}) {
        // One world for each kind of orb, a new orb for each case; the voices are numbered from 1 in it.
        TriangleWorld world;
        // The id of the last voice started in this world. ClearRecords empties the records but
        // does not restart this numbering, so it has to be carried from case to case.
        double voices = 0;
        for (const ContactCase& c : kContacts) {
            if (c.object != kind) continue;
            SCOPED_TRACE(c.name);
            const bool small = c.object == obj::obj_orb64_multi;
            CInstance* orb = world.Make(c.object, 400, 300);
            const double speed = small ? 1.5 : 1.6;
            // Replaces the random diagonal of the creation with a known one, right and down, so
            // the signs in the table are fixed.
            SetBuiltin(orb, var::hspeed, speed);
            SetBuiltin(orb, var::vspeed, speed);
            SetVar(orb, slot::count, c.count);
            SetVar(orb, slot::alpha, c.alpha);
            if (small) SetVar(orb, slot::pitch, 2);
            // Projectiles of earlier cases stay in the shared world, so their number is noted here
            // and the new ones are read from that index on.
            const int projectiles = world.CountOf(obj::obj_projectile);
            world.ClearRecords();
            // random_range answers a quarter of the way through its range.
            world_kit::BuiltinSpy spy({"place_meeting", "random_range"},
                                          [&c](const std::string& name, const std::vector<double>& a) {
                                              // With a fixed fraction the expected pitch factors
                                              // are exact: 0.5 to 1.5 gives 0.75, and 0.2 to 0.4
                                              // gives 0.25.
                                              if (name == "random_range") return a[0] + 0.25 * (a[1] - a[0]);
                                              // The object asked for is ignored here, so it is
                                              // checked separately on each recorded probe below.
                                              return WallAt(c.walls, a[0], a[1]) ? 1.0 : 0.0;
                                          });
            (small ? ksl_Object_obj_orb64_multi_Collision_214 : ksl_Object_obj_orb128_multi_Collision_214)(orb, orb);

            const auto probes = spy.CallsTo("place_meeting");
            // All four probes run whatever they find, and a hit does not end the search.
            ASSERT_EQ(probes.size(), 4u);
            // Only the first probe has a fixed place. The later ones start from where the earlier
            // pushes left the orb, and show in its final place. With walls below and above, the
            // small orb goes from 300 to 298.5, is probed at 234.5, and comes back to 300 with its
            // speed reversed twice.
            EXPECT_EQ(probes[0].arguments, (std::vector<double>{400, 364, double(obj::obj_wallParent_multi)}))
                << "the first probe 64 below";
            for (const auto& probe : probes) EXPECT_EQ(probe.arguments[2], obj::obj_wallParent_multi);
            EXPECT_NEAR(orb->x, c.x, 1e-9);
            EXPECT_NEAR(orb->y, c.y, 1e-9);
            // Compared as floats because 1.6 has no exact binary form, so a single precision value
            // differs from the double in the table.
            EXPECT_FLOAT_EQ(float(BuiltinOf(orb, var::hspeed)), float(c.hspeed));
            EXPECT_FLOAT_EQ(float(BuiltinOf(orb, var::vspeed)), float(c.vspeed));
            const bool acts = c.count > 10.5;
            EXPECT_EQ(VarOf(orb, slot::count), acts ? 0 : c.count);

            // The ring, from the place the probes left, 60 or 45 degrees apart, 32 or 64 pixels out.
            const double out = small ? 32 : 64;
            // Both kinds of orb are brought to the same four numbers, x, y, speed and direction,
            // so one loop can check either ring.
            std::vector<std::vector<double>> ring;
            if (small) {
                ring = world.ScriptCalls(ksl_Script_projectile_spawn_small);
            } else {
                // The large orb's shots are read from the instances themselves, which also lets
                // their depth, particle limit and lifetime be checked.
                const auto made = world.Instances(obj::obj_projectile);
                for (size_t n = size_t(projectiles); n < made.size(); ++n) {
                    CInstance* shot = made[n];
                    ring.push_back({shot->x, shot->y, BuiltinOf(shot, var::speed), BuiltinOf(shot, var::direction)});
                    EXPECT_EQ(BuiltinOf(shot, var::depth), -100);
                    EXPECT_EQ(VarOf(shot, slot::partMax), 3);
                    // The lifetime of 60 x 14 = 840 steps is held twice, in the variable and in
                    // alarm 0, and the two must agree.
                    EXPECT_EQ(VarOf(shot, slot::lifeTimer), 60 * 14);
                    EXPECT_EQ(BuiltinOf(shot, var::alarm, Element(0)), 60 * 14);
                }
            }
            ASSERT_EQ(int(ring.size()), c.ring);
            for (int n = 0; n < c.ring; ++n) {
                // Six shots give steps of 60 degrees and eight give 45. With an empty ring the
                // loop body does not run, so nothing is divided by zero.
                const double dir = 360.0 / c.ring * n;
                // The centre is the pushed place, because the action runs after the probes: for
                // "small, right and below" the first shot starts at 398.5 + 32 = 430.5, not at
                // 432.
                EXPECT_NEAR(ring[n][0], c.x + out * std::cos(dir * M_PI / 180), 1e-3) << n;
                EXPECT_NEAR(ring[n][1], c.y - out * std::sin(dir * M_PI / 180), 1e-3) << n;
                EXPECT_NEAR(ring[n][2], 0.1, 1e-7) << n;
                EXPECT_NEAR(ring[n][3], dir, 1e-4) << n;
            }

            // snd_orb64 at priority 5 pitched 0.5-1.5 times the orb's pitch; the large orb's
            // snd_blipBlop4 at priority 5 pitched 0.2-0.4.
            const auto sounds = world.CallsTo("audio_play_sound");
            const auto pitches = world.CallsTo("audio_sound_pitch");
            const auto ranges = spy.CallsTo("random_range");
            // The orb goes once its records are copied and before the checks and the continue that
            // can leave this case early, so the next case starts without it.
            Command_DestroyInstance(orb);
            ASSERT_EQ(sounds.size(), c.sounds ? 1u : 0u);
            ASSERT_EQ(pitches.size(), sounds.size());
            // A silent contact must not draw a random number either; the draw belongs to the pitch
            // of a sound that was started.
            ASSERT_EQ(ranges.size(), sounds.size());
            if (!c.sounds) continue;
            EXPECT_EQ(sounds[0].arguments,
                      (std::vector<double>{double(small ? triangle_asset::snd_orb64 : game_sound::snd_blipBlop4), 5, 0}));
            EXPECT_EQ(ranges[0].arguments, small ? (std::vector<double>{0.5, 1.5}) : (std::vector<double>{0.2, 0.4}));
            // The increment has to stay behind the continue above, so that cases without a sound
            // do not use up an id.
            EXPECT_EQ(pitches[0].arguments[0], ++voices) << "the voice just started";
            // The small orb's factor is multiplied by its pitch, 0.75 x 2 = 1.5. The large orb
            // uses the drawn number as it is.
            EXPECT_NEAR(pitches[0].arguments[1], small ? 0.75 * 2 : 0.25, 1e-12);
        }
    }
}

// Pairs an object with its own draw handler. The test calls the handler directly, so the two must
// belong together.
struct DrawCase {
    const char* name;
    int32_t object;
    Entry draw;
};

TEST(OrbDrawing, RimsAndDiscsInTheDotsColoursShimmeringByARandomUpToThree)
{
    const DrawCase cases[] = {
        {"small orb", obj::obj_orb64_multi, ksl_Object_obj_orb64_multi_Draw_0},
        {"large orb", obj::obj_orb128_multi, ksl_Object_obj_orb128_multi_Draw_0},
        {"orb projectile", triangle_asset::obj_orb_projectile, ksl_Object_obj_orb_projectile_Draw_0},
    };
    // Distinct values show a mixed-up colour at once. The blend mode is 1 because the draws set 0
    // first: restoring the global mode at the end can then be told from leaving it alone.
    const double lines = 4321, background = 8765, blend = 1;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world;
        Cell_Set(Global_Cell(global_slot::first_colour + palette::dots_lines_color), lines);
        Cell_Set(Global_Cell(global_slot::first_colour + palette::dots_lines_bgColor), background);
        Cell_Set(Global_Cell(global_slot::global_blend_mode), blend);
        CInstance* orb = world.Make(c.object, 300, 200);
        // A partial alpha shows which passes use it: both passes of the two orbs do, while the
        // projectile's rim is drawn at 1 and just its disc at 0.4.
        SetVar(orb, slot::alpha, 0.4);
        // The projectile's circles follow this radius, 6 + 2 = 8 for the rim and 6 for the disc.
        // The two orbs get the same value, yet their circles stay at 34 and 32, and at 66 and 64.
        SetVar(orb, slot::rad, 6);   // the projectile's, shrunk by a bounce
        using enemy_test::BuiltinCall;
        // Lists the calls in the order they must come. The projectile sets its colour once, so its
        // disc keeps the colour of its rim, while the orbs change to the background colour for
        // theirs.
        std::vector<BuiltinCall> expected;
        if (c.object == obj::obj_orb64_multi)
            expected = {{"draw_set_alpha", {0.4}},          {"draw_set_blend_mode", {0}}, {"draw_set_colour", {lines}},
                        {"random", {3}},                   {"draw_circle", {300, 200, 34, 1}},
                        {"draw_set_alpha", {0.4}},          {"draw_set_colour", {background}},
                        {"random", {3}},                   {"draw_circle", {300, 200, 32, 0}},
                        {"draw_set_blend_mode", {blend}}};
        else if (c.object == obj::obj_orb128_multi)
            expected = {{"draw_set_alpha", {0.4}},          {"draw_set_blend_mode", {0}}, {"draw_set_colour", {lines}},
                        {"random", {3}},                   {"draw_circle", {300, 200, 66, 0}},
                        {"draw_set_colour", {background}}, {"draw_set_alpha", {0.4}},
                        {"random", {3}},                   {"draw_circle", {300, 200, 64, 0}},
                        {"draw_set_blend_mode", {blend}}};
        else
            expected = {{"draw_set_alpha", {1}},  {"draw_set_blend_mode", {0}}, {"draw_set_colour", {lines}},
                        {"random", {3}},         {"draw_circle", {300, 200, 6 + 2, 0}},
                        {"draw_set_alpha", {0.4}}, {"random", {3}},           {"draw_circle", {300, 200, 6, 0}},
                        {"draw_set_blend_mode", {blend}}};
        // The spy's random answers 0: the radii are the drawn ones' least.
        enemy_test::BuiltinSpy spy({"draw_set_alpha", "draw_set_blend_mode", "draw_set_colour", "draw_circle", "random"});
        // The spy is set up after the orb was made, so its list holds the draw's calls and none
        // from the creation.
        c.draw(orb, orb);
        enemy_test::ExpectCallsNear(spy.calls, expected, 1e-9);
    }
}

}  // namespace
}  // namespace triangle_test
