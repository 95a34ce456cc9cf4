// The single-layer rooms' wall instances: the count of unpainted walls, painting by a body
// segment, projectile hits and the first appearance. The events run by hand on plain instances.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "game/foundation/palette_colours.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using wall_test::WallWorld;

// The running count that the walls' events move up and down. It is read back as a plain real and
// may go below zero, as the end of the first test shows.
double TotalEnemies() { return Global_Real(global_slot::totalEnemies); }

// Creating the instance does not count the wall; the parent's create event does, so it is run here
// by hand for all three shapes. Afterwards the wall is invisible, has drawn at 0 and has added one
// to totalEnemies. The wall stands as both self and other, as for an event without a partner.
CInstance* MakeWall(int32_t object, double x, double y)
{
    CInstance* wall = Command_CreateInstance(object, float(x), float(y));
    ksl_Object_obj_wallParent_Create_0(wall, wall);
    return wall;
}

// The count runs 3, 2, 0, 0, -1: three walls made, one painted, two given back at room end, a
// painted one destroyed, an unpainted one destroyed.
TEST(WallInstances, EveryUnpaintedWallCountsOnceInTotalEnemies)
{
    // The world comes first, since the instances and globals below live in it. The expected 3
    // relies on a count that starts at 0.
    WallWorld world;
    CInstance* square = MakeWall(obj::obj_wall, 100, 100);
    CInstance* small = MakeWall(obj::obj_circWall64, 200, 100);
    CInstance* large = MakeWall(obj::obj_circWall128, 300, 100);
    EXPECT_EQ(TotalEnemies(), 3);
    EXPECT_FALSE(square->visible) << "a wall starts invisible";
    EXPECT_EQ(wall_test::VarOf(square, slot::drawn), 0);

    CInstance* segment = Command_CreateInstance(obj::obj_body, 100, 100);
    // In a collision event the wall is self and the segment is other. Painting takes the square
    // out of the count at once, 3 - 1 = 2, so its later events must not subtract again.
    ksl_Object_obj_wall_Collision_152(square, segment);
    EXPECT_EQ(TotalEnemies(), 2);
    EXPECT_TRUE(square->visible) << "painting shows it";
    EXPECT_EQ(wall_test::BuiltinOf(square, game_variable::image_index), 1);

    // Room end: the two unpainted walls give their count back, the painted one nothing.
    ksl_Object_obj_wallParent_Other_5(square, square);
    // The small circle has a room end event of its own, while the other two walls go through the
    // parent's. Both routes must subtract one for an unpainted wall: 2 - 1 - 1 = 0.
    ksl_Object_obj_circWall64_Other_5(small, small);
    ksl_Object_obj_wallParent_Other_5(large, large);
    EXPECT_EQ(TotalEnemies(), 0);

    // Destroying a painted wall changes nothing; an unpainted one gives its count back.
    ksl_Object_obj_wall_Destroy_0(square, square);
    EXPECT_EQ(TotalEnemies(), 0);
    // The large circle is still unpainted, and its room end has already brought the count to 0.
    // Its destroy event goes by the painted state and not by that earlier subtraction, hence 0 - 1
    // = -1.
    ksl_Object_obj_circWall128_Destroy_0(large, large);
    EXPECT_EQ(TotalEnemies(), -1);
}

TEST(WallInstances, ASegmentRestingOnAWallPaintsItOnce)
{
    struct Case {
        int32_t object;
        double particles;    // numParticlePaint
        int made;
    };
    // The particle setting loses its fraction, so 2.9 makes 2, and zero or a negative number makes
    // none. The wall is still painted and its sound still plays in those cases.
    for (const Case c : {Case{obj::obj_wall, 2.9, 2}, Case{obj::obj_wall, 0, 0}, Case{obj::obj_wall, -3, 0},
                         Case{obj::obj_circWall64, 2.9, 2}, Case{obj::obj_circWall128, 5, 5}}) {
        // A fresh world for each case keeps its recorded calls and instances apart from those of
        // the case before.
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::numParticlePaint), c.particles);
        CInstance* wall = MakeWall(c.object, 100, 100);
        CInstance* segment = Command_CreateInstance(obj::obj_body, 100, 100);
        for (int step = 0; step < 3; ++step) {
            if (c.object == obj::obj_wall) ksl_Object_obj_wall_Collision_152(wall, segment);
            if (c.object == obj::obj_circWall64) ksl_Object_obj_circWall64_Collision_152(wall, segment);
            if (c.object == obj::obj_circWall128) ksl_Object_obj_circWall128_Collision_152(wall, segment);
        }
        EXPECT_EQ(TotalEnemies(), 0) << c.object;
        EXPECT_EQ(world.Count(obj::obj_wallParticles), c.made) << c.object << " " << c.particles;
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u) << c.object;
        if (c.object == obj::obj_wall) {
            EXPECT_EQ(world.Count(obj::obj_flashWall), 1);
            // The blip's pitch goes to the sound itself, before it plays at priority 5.
            const auto pitch = world.CallsTo("audio_sound_pitch");
            // An assertion, because the lines below index the first entry and must not run on an
            // empty list.
            ASSERT_EQ(pitch.size(), 1u);
            EXPECT_EQ(pitch[0].arguments[0], world.CallsTo("audio_play_sound")[0].arguments[0]);
            // Any of the eight blips is accepted, so the check is on a range of sound numbers and
            // not on one value.
            EXPECT_GE(pitch[0].arguments[0], snd::snd_blipBlop1);
            EXPECT_LE(pitch[0].arguments[0], snd::snd_blipBlop8);
            EXPECT_EQ(world.CallsTo("audio_play_sound")[0].arguments[1], 5);
        } else {
            // Comparing the whole list also pins the number of arguments: the sound, priority 6
            // and no looping.
            EXPECT_EQ(world.CallsTo("audio_play_sound")[0].arguments,
                      (std::vector<double>{snd::snd_elecRattle, 6, 0}));
            const auto flashes = world.Instances(obj::obj_flashCircle);
            ASSERT_EQ(flashes.size(), 1u);
            if (c.object == obj::obj_circWall64) {
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), 32);
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growRate), 1);
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), 7);
            } else {
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), 64);
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::grow), 1);
                EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), 4);
                // The large circle's flash gets grow where the small one's gets growRate, so the
                // slot is checked for never having been written instead of being read.
                EXPECT_TRUE(wall_test::Unwritten(flashes[0], slot::growRate));
            }
        }
    }
}

// A projectile makes its flash and two particles in every step of overlap, by painted state.
TEST(WallInstances, ProjectilesMakeAFlashAndTwoParticlesEveryStep)
{
    struct Case {
        int32_t object;
        double painted;
        int32_t flash;
    };
    for (const Case c : {Case{obj::obj_wall, 0, obj::obj_bulletWall}, Case{obj::obj_wall, 1, obj::obj_flashWall},
                         Case{obj::obj_circWall64, 0, obj::obj_bulletCircle}, Case{obj::obj_circWall128, 1, obj::obj_flashCircle}}) {
        WallWorld world;
        CInstance* wall = MakeWall(c.object, 100, 100);
        // The painted state is written directly. Going through a body collision would add a flash
        // and particles of its own and spoil the counts below.
        Cell_Set(Self_Cell(wall, slot::painted), c.painted);
        // The shot stands off the wall's 100, 100, so the particle positions tell which of the two
        // they were taken from.
        CInstance* shot = Command_CreateInstance(obj::obj_projectileParent, 110, 90);
        // Unlike painting, nothing here happens just once: two steps give 2 flashes and 2 x 2 = 4
        // particles.
        for (int step = 0; step < 2; ++step) {
            if (c.object == obj::obj_wall) ksl_Object_obj_wall_Collision_178(wall, shot);
            if (c.object == obj::obj_circWall64) ksl_Object_obj_circWall64_Collision_178(wall, shot);
            if (c.object == obj::obj_circWall128) ksl_Object_obj_circWall128_Collision_178(wall, shot);
        }
        const auto flashes = world.Instances(c.flash);
        ASSERT_EQ(flashes.size(), 2u) << c.object;
        const auto particles = world.Instances(obj::obj_wallParticles);
        ASSERT_EQ(particles.size(), 4u);
        for (CInstance* particle : particles) {
            EXPECT_EQ(particle->x, 110);
            EXPECT_EQ(particle->y, 90);
            EXPECT_EQ(wall_test::VarOf(particle, slot::alphaDecrease), -0.2);
            // The expected colour is read from the current palette globals, so the check holds
            // whatever colours are loaded.
            EXPECT_EQ(wall_test::VarOf(particle, slot::color), Global_Real(global_slot::first_colour + palette::bulletColor));
        }
        if (c.object == obj::obj_circWall128) {
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), 64);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::bullet), 1);
        }
        if (c.object == obj::obj_wall && c.painted == 0) {
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growRate), 0.25);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), 0.5);
        }
        EXPECT_EQ(wall_test::VarOf(wall, slot::painted), c.painted) << "projectiles never paint";
    }
}

// The first appearance plays on the first draw while visible and never again.
TEST(WallInstances, TheFirstAppearancePlaysOnce)
{
    for (const int32_t object : {obj::obj_wall, obj::obj_circWall64, obj::obj_circWall128}) {
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::numParticlePaint), 3);
        CInstance* wall = MakeWall(object, 100, 100);
        // The create event left the wall invisible, and the appearance waits for a draw while
        // visible.
        wall->visible = true;
        for (int frame = 0; frame < 3; ++frame) {
            if (object == obj::obj_wall) ksl_Object_obj_wall_Draw_0(wall, wall);
            if (object == obj::obj_circWall64) ksl_Object_obj_circWall64_Draw_0(wall, wall);
            if (object == obj::obj_circWall128) ksl_Object_obj_circWall128_Draw_0(wall, wall);
        }
        // Three frames with a setting of 3 give 3 particles and not 9, as the first draw sets
        // drawn to 1.
        EXPECT_EQ(world.Count(obj::obj_wallParticles), 3) << object;
        EXPECT_EQ(wall_test::VarOf(wall, slot::drawn), 1);
        EXPECT_LE(world.CallsTo("audio_play_sound").size(), 1u);
        if (object == obj::obj_wall) {
            EXPECT_EQ(world.Count(obj::obj_wallFade), 1);
            EXPECT_TRUE(world.CallsTo("draw_set_alpha").size() == 3u) << "the square sets alpha 1 every draw";
        } else {
            EXPECT_TRUE(world.CallsTo("draw_set_alpha").empty()) << "a circle draws with the alpha it finds";
            EXPECT_EQ(world.CallsTo("draw_circle").size(), 3u);
        }
    }
}

}  // namespace
