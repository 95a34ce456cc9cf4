// Contact lists and painting of the controller's square and circular walls: who is listed at
// which distance, who paints, and what a paint leaves (sound, particles, fading copy, flash).
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "runner/rooms/rooms_state.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using wall_test::Wall;
using wall_test::WallWorld;

// One row of the table: a wall, where the head stands, and the outcome. Listed and painted are
// separate because a square can be near enough for the contact list and still too far to be
// painted.
struct Reach {
    const char* what;
    Wall wall;
    double headX, headY;
    bool listed, painted;
};

// The wall at (100, 100) of group 0; the head somewhere around it.
TEST(WallContacts, ListsAndPaintsByShapeAndDistance)
{
    // A square is listed by the distance to its corner and painted by the distance to its nearest
    // point. With the head at x 210 the corner is 110 away, under 128, so it is listed; the
    // nearest point, x 132, is 78 away, over 64, so it is not painted. At x 196 that gap is
    // exactly 64 and still paints. The circles have one limit for both, 96 or 128 from the centre,
    // and exactly on it is outside.
    const Reach cases[] = {
        {"square, view flag off", {100, 100, 33, 0, 0, 0, 0, 0}, 110, 110, false, false},
        {"square, corner 127.9 away", {100, 100, 33}, 227.9, 100, true, false},
        {"square, corner exactly 128 away", {100, 100, 33}, 228, 100, false, false},
        {"square, nearest point 78 away", {100, 100, 33}, 210, 100, true, false},
        {"square, nearest point exactly 64 away", {100, 100, 33}, 196, 100, true, true},
        {"square, head on it", {100, 100, 33}, 116, 116, true, true},
        {"circle 64, centre 95.9 away", {100, 100, 1}, 195.9, 100, true, true},
        {"circle 64, centre exactly 96 away", {100, 100, 1}, 196, 100, false, false},
        {"circle 64, view flag off", {100, 100, 1, 0, 0, 0, 0, 0}, 100, 100, false, false},
        {"circle 128, centre 127.9 away", {100, 100, 2}, 100, 227.9, true, true},
        {"circle 128, centre exactly 128 away", {100, 100, 2}, 100, 228, false, false},
    };
    // Each shape has its own script, and type is the value that picks it. A row runs the one
    // script that belongs to its wall.
    const std::pair<GameScriptEntry, int> scripts[] = {{ksl_Script_wall32_controller_collisionList, 33},
                                                       {ksl_Script_circWall64_controller_collisionList, 1},
                                                       {ksl_Script_circWall128_controller_collisionList, 2}};
    // A new world for each row keeps lists, counts and recorded sounds of one row out of the next.
    for (const Reach& c : cases) {
        WallWorld world;
        const int wall = world.Add(c.wall);
        world.Head(c.headX, c.headY);
        world.SetGroup(slot::group_num, 0, 1);
        for (const auto& [script, type] : scripts)
            if (type == int(c.wall.type)) world.RunOnWall(script, wall);
        // The contact list holds wall indices and collision_type the matching type at the same
        // position, so the two must stay equally long.
        EXPECT_EQ(world.List(slot::collision), c.listed ? std::vector<double>{0} : std::vector<double>{}) << c.what;
        EXPECT_EQ(world.List(slot::collision_type), c.listed ? std::vector<double>{c.wall.type} : std::vector<double>{})
            << c.what;
        EXPECT_EQ(world.At(slot::painted, wall), c.painted ? 1 : 0) << c.what;
        // The test leaves active_walls at 0, so a paint shows as -1 and a row without one as 0.
        EXPECT_EQ(world.Var(slot::active_walls), c.painted ? -1 : 0) << c.what;
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), c.painted ? 1u : 0u) << c.what;
        // Whatever the outcome, the script leaves i on the wall it was run for, as a walk over the
        // walls relies on it.
        EXPECT_EQ(world.Var(slot::i), wall) << c.what;
        EXPECT_FALSE(Error_Occurred()) << c.what << ": " << Error_LastText();
    }
}

// The head's entry comes first; the hard body lists but never paints; hardmode as last refreshed.
TEST(WallContacts, BothBodiesListTheWallOnlyTheHeadPaints)
{
    // The three types take the same path through this test; the nested conditional just picks the
    // script for the type.
    for (const double type : {33.0, 1.0, 2.0}) {
        const GameScriptEntry script = type == 33 ? ksl_Script_wall32_controller_collisionList
                                       : type == 1 ? ksl_Script_circWall64_controller_collisionList
                                                   : ksl_Script_circWall128_controller_collisionList;
        WallWorld world;
        world.Add({300, 300, 0, 0});   // an entry before the one under test
        const int wall = world.Add({100, 100, type});
        // Five walls to paint keeps the group open after the one paint, which shows further down
        // as a count of 4.
        world.SetGroup(slot::group_num, 0, 5);
        world.HardBody(110, 110);
        // The script goes by this flag and does not look for the hard body itself, so creating the
        // body is not enough. The last pass below shows the reverse: the body is still there, but
        // with the flag at 0 it adds nothing.
        world.Set(slot::hardmode, 1);
        world.RunOnWall(script, wall);
        EXPECT_EQ(world.List(slot::collision), (std::vector<double>{1})) << type;
        EXPECT_EQ(world.At(slot::painted, wall), 0) << "the hard body paints nothing";

        world.Head(110, 110);
        world.RunOnWall(script, wall);
        // The script appends and does not empty the lists: one entry from the first pass, then one
        // for the head and one for the hard body, makes three. Emptying them is the caller's job.
        EXPECT_EQ(world.List(slot::collision), (std::vector<double>{1, 1, 1})) << type;
        EXPECT_EQ(world.List(slot::collision_type), (std::vector<double>{type, type, type})) << type;
        EXPECT_EQ(world.At(slot::painted, wall), 1) << type;

        // A painted wall is listed on every later pass and never painted again.
        world.RunOnWall(script, wall);
        // Two more entries, from 3 to 5, while the sound count stays at 1 and the group's count at
        // 4.
        EXPECT_EQ(world.List(slot::collision).size(), 5u) << type;
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u) << type;
        EXPECT_EQ(world.Group(slot::group_num, 0), 4) << type;

        // With hardmode cleared (a hard body that came during the step), only the head lists it.
        world.Set(slot::hardmode, 0);
        world.RunOnWall(script, wall);
        // One entry this time, from 5 to 6.
        EXPECT_EQ(world.List(slot::collision).size(), 6u) << type;
    }
}

// The paint effects of each shape: sound, particles, the fading copy's shape, the flash, outline 0.
TEST(WallContacts, PaintEffectsByShape)
{
    // Expected traces of one paint for one shape. flashSize and flashGrowMax are read only where
    // flash is set; fadeShape is read only for the circles.
    struct Case {
        double type;
        double fadeShape;   // the circles'
        int particles;
        bool flash;
        double flashSize, flashGrowMax;
    };
    for (const Case c : {Case{33, 0, 8, false, 0, 0}, Case{1, 1, 8, true, 32, 7}, Case{2, 2, 8, true, 64, 6}}) {
        WallWorld world;
        // Outline starts at 1 so that the 0 after the paint is a change.
        const int wall = world.Add({200, 150, c.type, 0, 0, 0, 1, 1, 1});
        // With a count of 2 the paint leaves one wall, so no group closes and the effects counted
        // below come from the paint alone.
        world.SetGroup(slot::group_num, 0, 2);
        // On the wall's own position the head is within reach of each of the three shapes.
        world.Head(200, 150);
        world.RunOnWall(c.type == 33 ? ksl_Script_wall32_controller_collisionList
                        : c.type == 1 ? ksl_Script_circWall64_controller_collisionList
                                      : ksl_Script_circWall128_controller_collisionList,
                        wall);
        EXPECT_EQ(world.At(slot::outline, wall), 0) << c.type;
        const auto fades = world.Instances(obj::obj_wallFade);
        // A hard stop, since the next lines index the first element. The same goes for the flashes
        // and the sounds below.
        ASSERT_EQ(fades.size(), 1u) << c.type;
        EXPECT_EQ(fades[0]->x, 200);
        EXPECT_EQ(fades[0]->y, 150);
        // For a square the script must not write shape on the copy at all; a written value, even
        // an equal one, would fail here.
        if (c.type == 33)
            EXPECT_TRUE(wall_test::Unwritten(fades[0], slot::shape)) << "the square's copy keeps its own shape";
        else
            EXPECT_EQ(wall_test::VarOf(fades[0], slot::shape), c.fadeShape);
        EXPECT_EQ(world.Count(obj::obj_wallParticles), c.particles) << c.type;
        const auto flashes = world.Instances(obj::obj_flashCircle);
        ASSERT_EQ(flashes.size(), c.flash ? 1u : 0u) << c.type;
        if (c.flash) {
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::size), c.flashSize);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growRate), 1);
            EXPECT_EQ(wall_test::VarOf(flashes[0], slot::growMax), c.flashGrowMax);
            EXPECT_EQ(world.Var(slot::a), flashes[0]->id);
        }
        // The square's particles sit at its middle, the circles' at the centre.
        for (CInstance* particle : world.Instances(obj::obj_wallParticles)) {
            // A square's position is its top left corner, so the middle is 16 further on each
            // axis: 200 + 16 = 216 and 150 + 16 = 166. A circle's position is its centre already.
            EXPECT_EQ(particle->x, c.type == 33 ? 216 : 200);
            EXPECT_EQ(particle->y, c.type == 33 ? 166 : 150);
        }
        const auto plays = world.CallsTo("audio_play_sound");
        ASSERT_EQ(plays.size(), 1u);
        if (c.type == 33) {
            // The blip is drawn at random, so the test checks a range. This needs the indices of
            // blipBlop1 to blipBlop8 to lie without foreign sounds between them.
            EXPECT_GE(plays[0].arguments[0], snd::snd_blipBlop1);
            EXPECT_LE(plays[0].arguments[0], snd::snd_blipBlop8);
            EXPECT_EQ(plays[0].arguments[1], 50);
            const auto pitches = world.CallsTo("audio_sound_pitch");
            ASSERT_EQ(pitches.size(), 1u);
            // The recorded audio numbers its voices from 1, so 1 is the voice of the one sound
            // played here. A pitch set on the sound's index instead would not match.
            EXPECT_EQ(pitches[0].arguments[0], 1) << "the pitch goes to the voice just started";
            EXPECT_GE(pitches[0].arguments[1], 0.75);
            EXPECT_LT(pitches[0].arguments[1], 2);
        } else if (c.type == 1) {
            // The six sounds are named one by one and searched, so this check does not depend on
            // their indices being neighbours.
            const double rattlers[] = {snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler3,
                                       snd::snd_rattler4, snd::snd_rattler5, snd::snd_rattler6};
            EXPECT_NE(std::find(std::begin(rattlers), std::end(rattlers), plays[0].arguments[0]), std::end(rattlers));
            EXPECT_EQ(plays[0].arguments[1], 6);
        } else {
            EXPECT_EQ(plays[0].arguments[0], snd::snd_elecRattle);
            EXPECT_EQ(plays[0].arguments[1], 5);
        }
    }
}

// A square of a group of animation type 1 hums; the chord starts only while it is not playing.
TEST(WallContacts, FadedGroupSquaresHumAndStartTheChordOnce)
{
    WallWorld world;
    const int wall = world.Add({100, 100, 33, 2});
    // 1.5 and not 1, to show that a fraction above 1 still counts as type 1 and no exact
    // comparison is made.
    world.SetGroup(slot::group_anim_type, 2, 1.5);
    world.SetGroup(slot::group_num, 2, 3);
    world.Head(116, 116);
    world.RunOnWall(ksl_Script_wall32_controller_collisionList, wall);
    auto plays = world.CallsTo("audio_play_sound");
    // The chord comes first and gets voice 1, the hum second and gets voice 2. The gains below are
    // matched to the voices by these numbers.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].arguments, (std::vector<double>{snd::snd_levelcomplete_chord_6, 5, 0}));
    EXPECT_EQ(plays[1].arguments, (std::vector<double>{snd::snd_hum_low, 0, 0}));
    const auto gains = world.CallsTo("audio_sound_gain");
    ASSERT_EQ(gains.size(), 2u);
    // Voice, volume, and a fade time of 0, so the volume applies at once.
    EXPECT_EQ(gains[0].arguments, (std::vector<double>{1, 0.7, 0}));
    EXPECT_EQ(gains[1].arguments[0], 2);
    // The hum's volume is random from 0.5 up to but not including 0.75.
    EXPECT_GE(gains[1].arguments[1], 0.5);
    EXPECT_LT(gains[1].arguments[1], 0.75);
    EXPECT_EQ(world.Var(slot::h), 1);
    EXPECT_EQ(world.Var(slot::j), 2);

    // While the chord plays, a second paint only hums.
    world.playing.insert(snd::snd_levelcomplete_chord_6);
    // Drops the calls of the first paint, or they would be counted again below.
    world.builtins.clear();
    // The head at (116, 116) is 24 from this wall's left edge at x 140, inside the 64 that paints.
    const int second = world.Add({140, 100, 33, 2});
    world.RunOnWall(ksl_Script_wall32_controller_collisionList, second);
    plays = world.CallsTo("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].arguments[0], snd::snd_hum_low);
}

// In room_trapped1 a square of a fading group paints without a sound and a paint leaves the
// group's alpha alone; a square of any other group still blips there.
TEST(WallContacts, RoomTrappedOnePaintsFadingSquaresSilentlyAndKeepsTheGroupAlpha)
{
    // plays is the number of sounds of one paint: 2 for the chord with the hum, 1 for a blip, 0
    // for silence. alphaAfter starts from 0.3, so 0.31 means the usual step of 0.01 was taken.
    struct Case {
        double animation;
        int32_t room;
        size_t plays;
        double alphaAfter;
    };
    const Case cases[] = {
        {1, game_room::room_trapped1, 0, 0.3},
        {1.5, game_room::room_trapped1, 0, 0.3},
        {0, game_room::room_trapped1, 1, 0.3},
        {1, game_room::room_art, 2, 0.31},
    };
    for (const Case& c : cases) {
        WallWorld world;
        // Set after the world is built and before the script runs, as the script asks for the
        // current room during the paint.
        RoomsState_Get().currentRoomIndex = c.room;
        const int wall = world.Add({100, 100, 33, 2});
        world.SetGroup(slot::group_anim_type, 2, c.animation);
        // A start other than 0 tells an alpha left alone from one that was reset.
        world.SetGroup(slot::group_alpha, 2, 0.3);
        world.SetGroup(slot::group_num, 2, 3);
        world.Head(116, 116);
        world.RunOnWall(ksl_Script_wall32_controller_collisionList, wall);
        EXPECT_EQ(world.At(slot::painted, wall), 1) << c.room << " " << c.animation;
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), c.plays) << c.room << " " << c.animation;
        EXPECT_DOUBLE_EQ(world.Group(slot::group_alpha, 2), c.alphaAfter) << c.room << " " << c.animation;
        // Just the sound and the alpha depend on the room. The count still goes from 3 to 2, so
        // groups can be finished in room_trapped1 too.
        EXPECT_EQ(world.Group(slot::group_num, 2), 2) << "counted in either room";
    }
}

}  // namespace
