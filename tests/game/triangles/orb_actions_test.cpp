// The orbs' hit actions: the cool-down, the rings only when fully visible, the sounds and their
// pitches, the large orb's flash and the orb projectile's shrinking to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/triangles/triangle_assets.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::RunScript;

// One row drives the same checks over an action script and the object that runs it. The sound
// index is held as a double so that it can stand beside the other numbers in the recorded argument
// list.
struct ActionCase {
    int32_t object;
    GameScriptEntry action;
    double sound;
};

// The order matters: the fading test takes rows 0 and 1 by index, the two orbs whose actions fire
// a ring. The projectile's action fires none, so it stays behind them, and new rows belong at the
// end.
const ActionCase kActions[] = {
    {obj::obj_orb64_multi, ksl_Script_orb64_colllision_action, triangle_asset::snd_orb64},
    {obj::obj_orb128_multi, ksl_Script_ord128_projectile_spawn, game_sound::snd_blipBlop4},
    {triangle_asset::obj_orb_projectile, ksl_Script_orbProj_colllision_action, triangle_asset::snd_orb64},
};

TEST(OrbActions, AnActionDoesNothingAtCountTenAndActsAtEleven)
{
    for (const ActionCase& c : kActions) {
        // The two counts sit on either side of the cool-down's limit, which must be passed and not
        // just reached: 10 is still silent, 11 acts.
        for (double count : {10.0, 11.0}) {
            SCOPED_TRACE(std::to_string(c.object) + " at count " + std::to_string(count));
            TriangleWorld world;
            CInstance* orb = world.Make(c.object, 400, 300);
            SetVar(orb, slot::alpha, 1);
            SetVar(orb, slot::count, count);
            // Clears what the creation recorded, so that the calls counted below are the action's
            // own.
            world.ClearRecords();
            RunScript(c.action, orb);
            const bool acts = count > 10.5;
            const auto sounds = world.CallsTo("audio_play_sound");
            ASSERT_EQ(sounds.size(), acts ? 1u : 0u);
            // An acting hit restarts the cool-down at 0, while a refused one leaves the count as
            // it was, so hits during the cool-down do not lengthen it.
            EXPECT_EQ(VarOf(orb, slot::count), acts ? 0 : count);
            // Sums both spawn scripts, so one expression serves all the rows: 6 shots for the
            // small orb, 8 for the large one, 0 for the projectile or for a refused action. Which
            // script each orb uses is checked by the ring tests further down.
            EXPECT_EQ(world.ScriptCalls(ksl_Script_projectile_spawn_small).size() +
                          world.ScriptCalls(ksl_Script_projectile_spawn).size(),
                      c.object == triangle_asset::obj_orb_projectile || !acts ? 0u : c.object == obj::obj_orb64_multi ? 6u : 8u);
            if (acts) {
                EXPECT_EQ(sounds[0].arguments, (std::vector<double>{c.sound, 5, 0}));
            }
        }
    }
}

TEST(OrbActions, AFadingOrbSoundsAndResetsItsCountButFiresNoRing)
{
    for (const ActionCase& c : {kActions[0], kActions[1]}) {
        SCOPED_TRACE(c.object);
        TriangleWorld world;
        CInstance* orb = world.Make(c.object, 400, 300);
        // Just short of full visibility, to show that nearly visible is not enough for the ring.
        SetVar(orb, slot::alpha, 0.99);
        SetVar(orb, slot::count, 11);
        // Taken before the action, so the difference below counts the flashes of the action alone.
        const int flashes = world.CountOf(obj::obj_flashCircle);
        world.ClearRecords();
        RunScript(c.action, orb);
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u);
        EXPECT_EQ(VarOf(orb, slot::count), 0);
        EXPECT_TRUE(world.ScriptCalls(ksl_Script_projectile_spawn_small).empty());
        EXPECT_TRUE(world.ScriptCalls(ksl_Script_projectile_spawn).empty());
        // The large orb's flash goes with the sound and not with the ring: it appears even while
        // the orb is still fading.
        EXPECT_EQ(world.CountOf(obj::obj_flashCircle) - flashes, c.object == obj::obj_orb128_multi ? 1 : 0);
    }
}

TEST(OrbActions, SmallOrbRingRunsFromZeroToThreeHundredDegreesWithAPitchScaledByItsPitch)
{
    TriangleWorld world;
    CInstance* orb = world.Make(obj::obj_orb64_multi, 400, 300);
    SetVar(orb, slot::alpha, 1);
    SetVar(orb, slot::count, 11);
    // A pitch other than 1 makes the scaling visible: a factor from 0.5 up to 1.5 times 2 gives
    // the range from 1 up to 3 checked at the end.
    SetVar(orb, slot::pitch, 2);
    world.ClearRecords();
    RunScript(ksl_Script_orb64_colllision_action, orb);
    const auto ring = world.ScriptCalls(ksl_Script_projectile_spawn_small);
    ASSERT_EQ(ring.size(), 6u);
    for (size_t n = 0; n < 6; ++n) {
        const double dir = 60.0 * double(n);
        EXPECT_NEAR(ring[n][0], 400 + 32 * std::cos(dir * M_PI / 180), 1e-4) << dir;
        // The sine is subtracted because y grows downwards while directions turn anticlockwise.
        // For n = 1, 60 degrees, the shot starts at (416, 272.29).
        EXPECT_NEAR(ring[n][1], 300 - 32 * std::sin(dir * M_PI / 180), 1e-4) << dir;
        EXPECT_EQ(ring[n][2], 0.1);
        EXPECT_EQ(ring[n][3], dir);
    }
    // The script leaves its last direction in the orb's own variable: 5 x 60 = 300, not 360.
    EXPECT_EQ(VarOf(orb, slot::dir), 300);
    const auto pitches = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(pitches.size(), 1u);
    // Voices are numbered from 1 in a new world, so the id of the single sound equals the number
    // of sounds played.
    EXPECT_EQ(pitches[0].arguments[0], world.CallsTo("audio_play_sound").size()) << "the playing sound's id";
    EXPECT_GE(pitches[0].arguments[1], 1.0);
    EXPECT_LT(pitches[0].arguments[1], 3.0);
}

TEST(OrbActions, LargeOrbRingFlashAndLowSound)
{
    TriangleWorld world;
    CInstance* orb = world.Make(obj::obj_orb128_multi, 400, 300);
    SetVar(orb, slot::alpha, 1);
    SetVar(orb, slot::count, 11);
    world.ClearRecords();
    RunScript(ksl_Script_ord128_projectile_spawn, orb);
    const auto ring = world.ScriptCalls(ksl_Script_projectile_spawn);
    ASSERT_EQ(ring.size(), 8u);
    for (size_t n = 0; n < 8; ++n) {
        const double dir = 45.0 * double(n);
        EXPECT_NEAR(ring[n][0], 400 + 64 * std::cos(dir * M_PI / 180), 1e-4) << dir;
        // The ring starts on the orb's rim, 64 pixels out: n = 2, 90 degrees, gives (400, 236),
        // straight above the centre.
        EXPECT_NEAR(ring[n][1], 300 - 64 * std::sin(dir * M_PI / 180), 1e-4) << dir;
        EXPECT_EQ(ring[n][3], dir);
    }
    const auto flashes = world.Instances(obj::obj_flashCircle);
    ASSERT_EQ(flashes.size(), 1u);
    // The orb keeps the id of the flash it made in its own variable.
    EXPECT_EQ(VarOf(orb, slot::circf), flashes[0]->id);
    EXPECT_EQ(VarOf(flashes[0], slot::size), 64);
    EXPECT_EQ(VarOf(flashes[0], slot::color), Global_Real(global_slot::first_colour + palette::dots_lines_color));
    const auto pitches = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(pitches.size(), 1u);
    EXPECT_GE(pitches[0].arguments[1], 0.2);
    EXPECT_LT(pitches[0].arguments[1], 0.4);
}

TEST(OrbActions, AnOrbProjectileIsDestroyedByItsFourthActingBounce)
{
    TriangleWorld world;
    CInstance* projectile = world.Make(triangle_asset::obj_orb_projectile, 400, 300);
    for (int bounce = 1; bounce <= 4; ++bounce) {
        // Each round first tries a bounce in the cool-down, then an acting one. Both counts have
        // to be set by hand, since the acting bounce puts the count back to 0 and no step runs
        // here to raise it.
        SetVar(projectile, slot::count, 5);
        RunScript(ksl_Script_orbProj_colllision_action, projectile);
        EXPECT_EQ(VarOf(projectile, slot::rad), 10 - 2 * bounce) << "a bounce in the cool-down does not shrink it";
        SetVar(projectile, slot::count, 11);
        RunScript(ksl_Script_orbProj_colllision_action, projectile);
        // The radius runs 8, 6, 4, 2, 0 over the four acting bounces, and reaching 0 ends the
        // projectile. It is still read after the fourth bounce, with no frame run in between.
        EXPECT_EQ(VarOf(projectile, slot::rad), 8 - 2 * bounce);
        EXPECT_EQ(projectile->IsLive(), bounce < 4) << bounce;
    }
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1) << "its destroy event's flash";
}

// An orb in the corner of view 0 bounces off two edges in one step; only the first action acts.
TEST(OrbActions, OfTwoBouncesInOneStepOnlyTheFirstActs)
{
    TriangleWorld world;
    CInstance* orb = world.Make(obj::obj_orb64_multi, 20, 20);
    // Creation picks a diagonal at random, so both speeds are set to lead into the corner.
    enemy_test::SetBuiltin(orb, var::hspeed, -1.5);
    enemy_test::SetBuiltin(orb, var::vspeed, -1.5);
    SetVar(orb, slot::count, 20);
    world.ClearRecords();
    ksl_Object_obj_orb64_multi_Step_0(orb, orb);
    // Each edge calls the action, but the first call puts the count back to 0 and the second then
    // finds the cool-down running. The reversal and the push do not depend on the cool-down, so
    // both axes still change: 20 + 1.5 = 21.5.
    EXPECT_EQ(world.ScriptCalls(ksl_Script_orb64_colllision_action).size(), 2u);
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u);
    EXPECT_DOUBLE_EQ(enemy_test::BuiltinOf(orb, var::hspeed), 1.5);
    EXPECT_DOUBLE_EQ(enemy_test::BuiltinOf(orb, var::vspeed), 1.5);
    EXPECT_DOUBLE_EQ(orb->x, 21.5);
    EXPECT_DOUBLE_EQ(orb->y, 21.5);
}

}  // namespace
}  // namespace triangle_test
