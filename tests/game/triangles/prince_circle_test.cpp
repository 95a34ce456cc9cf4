// The prince circle: its side steps' timing down to the locked triangle, the growth on even counts
// after locking, its sounds and pitches, its vertices and the closed figures its draw makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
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
using enemy_test::BuiltinOf;
using triangle_asset::obj_prince_circle;

constexpr double kPi = 3.14159265358979323846;
constexpr double kX = 640;
constexpr double kY = 360;

// The vertices are kept in two parallel arrays on the circle, x and y under the same index.
double VertexX(CInstance* circle, int index) { return Cell_ElementReal(Self_Cell(circle, slot::vertex_x), Element(index)); }
double VertexY(CInstance* circle, int index) { return Cell_ElementReal(Self_Cell(circle, slot::vertex_y), Element(index)); }

// The vertex at `angle` degrees and `radius` from the circle's centre, the angles turning clockwise
// on screen.
void ExpectVertex(CInstance* circle, int index, double angle, double radius)
{
    SCOPED_TRACE(index);
    // y grows downwards on screen, so adding the sine turns clockwise, and 270 degrees points
    // straight up.
    EXPECT_NEAR(VertexX(circle, index), kX + radius * std::cos(angle * kPi / 180), 1e-3);
    EXPECT_NEAR(VertexY(circle, index), kY + radius * std::sin(angle * kPi / 180), 1e-3);
}

// What a run from creation saw: the frames of the side steps and the counts of the growth steps.
struct Seen {
    // Frames are numbered from 1 within each RunFrames call, not from the circle's creation, so a
    // second run on the same circle starts again at 1.
    std::vector<int> sideStepFrames;
    std::vector<int> growthCounts;
};

// Advances the world frame by frame and sorts each frame by how the number of sides changed: a
// drop is a side step, a rise is a growth step, and no change leaves no entry.
Seen RunFrames(TriangleWorld& world, CInstance* circle, int frames)
{
    Seen run;
    for (int frame = 1; frame <= frames; ++frame) {
        // Read before the frame runs, as the comparison needs the old value.
        const double sides = VarOf(circle, slot::sides);
        world.Frame();
        if (VarOf(circle, slot::sides) < sides) run.sideStepFrames.push_back(frame);
        // The count is read after the frame, so it is the value with which the growth took place.
        if (VarOf(circle, slot::sides) > sides) run.growthCounts.push_back(int(VarOf(circle, slot::count)));
    }
    return run;
}

struct TimingCase {
    int roomSpeed;
    int firstWait;   // steps between side steps for the first 15; one more for each later 15
    // Counted from the lock, where count restarts at 0.
    int firstGrowthCount;
};

class PrinceCircleTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(PrinceCircleTiming, ShrinksSideBySideToALockedTriangleThenGrowsOnEveryEvenCount)
{
    const TimingCase& row = GetParam();
    TriangleWorld world(row.roomSpeed);
    CInstance* circle = world.Make(obj_prince_circle, kX, kY);
    std::vector<int> sideFrames;
    int frame = 0;
    // The 45 side steps that lead from 48 sides to 3 come in three groups of 15. With a first wait
    // of 7 the groups wait 7, 8 and 9 frames, so the lock falls on frame 15 x (7 + 8 + 9) = 360;
    // the other rows lock on frames 630 and 225.
    for (int wait = row.firstWait; wait < row.firstWait + 3; ++wait)
        for (int n = 0; n < 15; ++n) sideFrames.push_back(frame += wait);
    const int lockFrame = frame;
    std::vector<int> growthCounts;
    // 45 growth steps, two counts apart, bring the 3 sides back to 48. Starting at count 10 the
    // last one comes at 98.
    for (int n = 0; n < 45; ++n) growthCounts.push_back(row.firstGrowthCount + 2 * n);

    // Stops one frame short of the lock, after 44 of the 45 side steps, so that the lock itself
    // can be seen to happen in the very next frame.
    const Seen shrinking = RunFrames(world, circle, lockFrame - 1);
    EXPECT_EQ(VarOf(circle, slot::triangle_lock), 0) << "one step before the 45th side step";
    EXPECT_EQ(VarOf(circle, slot::sides), 4);
    const Seen rest = RunFrames(world, circle, 1);
    EXPECT_EQ(VarOf(circle, slot::triangle_lock), 1);
    EXPECT_EQ(VarOf(circle, slot::sides), 3);
    // The side steps share out a shrink of 249: 250 - 45 x 249 / 45 = 1.
    EXPECT_NEAR(VarOf(circle, slot::length), 1, 1e-9);
    EXPECT_EQ(VarOf(circle, slot::count), 0);
    std::vector<int> seen = shrinking.sideStepFrames;
    // This one-frame run would report its step as frame 1, so the frame since creation is put in
    // instead. If no step came, -1 makes the comparison fail.
    seen.push_back(rest.sideStepFrames.empty() ? -1 : lockFrame);
    EXPECT_EQ(seen, sideFrames);

    // The 40 extra frames hold further even counts, which shows that the growth ends at 48 sides
    // and not merely when the run does.
    const Seen growing = RunFrames(world, circle, growthCounts.back() + 40);
    EXPECT_TRUE(growing.sideStepFrames.empty());
    EXPECT_EQ(growing.growthCounts, growthCounts);
    EXPECT_EQ(VarOf(circle, slot::sides), 48);
    // Each growth adds 1.4 side steps of length: 1 + 45 x 1.4 x 249 / 45 = 349.6.
    EXPECT_NEAR(VarOf(circle, slot::length), 349.6, 1e-9);
    // Each growth also adds 0.025 to rot: 60 + 45 x 0.025 = 61.125.
    EXPECT_NEAR(VarOf(circle, slot::rot), 61.125, 1e-9);
    EXPECT_NEAR(VarOf(circle, slot::pitch_2), VarOf(circle, slot::pitch_start_2), 1e-9) << "back where it started";
}

INSTANTIATE_TEST_SUITE_P(RoomSpeeds, PrinceCircleTiming,
                         ::testing::Values(TimingCase{60, 7, 10}, TimingCase{120, 13, 16}, TimingCase{30, 4, 8}));

TEST(PrinceCircle, TheStepCountFallsBackFrom25To4SecondsAndTheFinishedFigureStaysPut)
{
    TriangleWorld world(60);
    CInstance* circle = world.Make(obj_prince_circle, kX, kY);
    // 360 frames reach the lock, and 1499 more bring count to one short of 25 x 60 = 1500.
    RunFrames(world, circle, 360 + 1499);
    EXPECT_EQ(VarOf(circle, slot::count), 1499);
    const double x0 = VertexX(circle, 0);
    const double y2 = VertexY(circle, 2);
    world.ClearRecords();
    RunFrames(world, circle, 1);
    // Instead of reaching 1500 the count drops to 4 x 60 = 240.
    EXPECT_EQ(VarOf(circle, slot::count), 240);
    RunFrames(world, circle, 100);
    EXPECT_EQ(VarOf(circle, slot::sides), 48);
    // Compared exactly, without a tolerance: a finished figure isn't turned or widened again,
    // although the 100 frames pass many even counts.
    EXPECT_EQ(VertexX(circle, 0), x0);
    EXPECT_EQ(VertexY(circle, 2), y2);
    EXPECT_TRUE(world.CallsTo("audio_play_sound").empty()) << "finished: nothing audible";
}

TEST(PrinceCircle, CreationPlacesA48SidedFigureAndOneLineDrawing)
{
    TriangleWorld world(60);
    CInstance* circle = world.Make(obj_prince_circle, kX, kY);
    EXPECT_EQ(VarOf(circle, slot::sides), 48);
    EXPECT_EQ(VarOf(circle, slot::length), 250);
    EXPECT_EQ(VarOf(circle, slot::count_end), 6);
    EXPECT_EQ(VarOf(circle, slot::rot), 60);
    // 48 sides are 360 / 48 = 7.5 degrees apart, starting at the top.
    for (int i = 0; i < 48; ++i) ExpectVertex(circle, i, 270 + 7.5 * i, 250);
    EXPECT_NEAR(VertexY(circle, 0), kY - 250, 1e-9) << "vertex 0 at the top";
    const double snd_low = VarOf(circle, slot::snd_low);
    // The low sound and the starting pitches may differ from one creation to the next, so a set
    // and ranges are checked instead of single values.
    EXPECT_TRUE(snd_low == game_sound::snd_highG || snd_low == game_sound::snd_highB);
    EXPECT_GE(VarOf(circle, slot::pitch_start), 1);
    EXPECT_LE(VarOf(circle, slot::pitch_start), 1.25);
    EXPECT_GE(VarOf(circle, slot::pitch_start_2), 0.5);
    EXPECT_LE(VarOf(circle, slot::pitch_start_2), 0.8);
    const auto drawings = world.Instances(obj::obj_line_drawing);
    ASSERT_EQ(drawings.size(), 1u);
    // The drawing refers to its circle by instance id.
    EXPECT_EQ(VarOf(drawings[0], slot::ID), circle->id);
    EXPECT_EQ(VarOf(drawings[0], slot::surface_alpha), 0.3);
    EXPECT_EQ(BuiltinOf(drawings[0], game_variable::x), kX);
    EXPECT_EQ(BuiltinOf(drawings[0], game_variable::y), kY);

    // A side step redraws every remaining side a whole turn on from the last pass.
    RunFrames(world, circle, 7);
    ASSERT_EQ(VarOf(circle, slot::sides), 47);
    // After the first side step the whole figure is laid out anew: 47 vertices spread evenly over
    // the turn, on a radius of 250 - 249 / 45, about 244.47.
    for (int i = 0; i < 47; ++i) ExpectVertex(circle, i, 270 + i * 360.0 / 47, 250 - 249.0 / 45);
}

TEST(PrinceCircle, SidesStepsBlipRisingAndTheLockAndGrowthStepsPlayTheirSounds)
{
    TriangleWorld world(60);
    CInstance* circle = world.Make(obj_prince_circle, kX, kY);
    const double pitchStart = VarOf(circle, slot::pitch_start);
    const double pitchChange = VarOf(circle, slot::pitch_change);
    const double pitch2Start = VarOf(circle, slot::pitch_start_2);
    const double pitch2Change = VarOf(circle, slot::pitch_change_2);
    world.ClearRecords();
    // At 60 the first side steps fall on frames 7 and 14, so this run holds exactly two.
    RunFrames(world, circle, 14);
    {
        const auto sounds = world.CallsTo("audio_play_sound");
        const auto pitches = world.CallsTo("audio_sound_pitch");
        ASSERT_EQ(sounds.size(), 2u);
        ASSERT_EQ(pitches.size(), 2u);
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(sounds[n].arguments, (std::vector<double>{double(game_sound::snd_blipBlop1), 10, 0}));
            // The recorder numbers voices from 1 after ClearRecords, so the n-th pitch call must
            // name the voice of the n-th play call.
            EXPECT_EQ(pitches[n].arguments[0], n + 1) << "the voice just started";
            EXPECT_NEAR(pitches[n].arguments[1], pitchStart + n * pitchChange / 45, 1e-12);
        }
    }
    // Brings the circle to frame 359, the last one before the lock.
    RunFrames(world, circle, 360 - 14 - 1);
    world.ClearRecords();
    RunFrames(world, circle, 1);
    {
        const auto& calls = world.enemies.builtins;
        ASSERT_EQ(calls.size(), 3u) << "the last blip, its pitch, then the lock's sound";
        EXPECT_EQ(calls[0].function, "audio_play_sound");
        EXPECT_EQ(calls[1].function, "audio_sound_pitch");
        // The pitch rises after each blip, so the 45th blip has been raised only 44 times.
        EXPECT_NEAR(calls[1].arguments[1], pitchStart + 44 * pitchChange / 45, 1e-12);
        EXPECT_EQ(calls[2].function, "audio_play_sound");
        EXPECT_EQ(calls[2].arguments, (std::vector<double>{VarOf(circle, slot::snd_low), 10, 0}));
        // The locked triangle has radius 1, with its corners 120 degrees apart from the top: 270,
        // 390 = 30 and 510 = 150.
        ExpectVertex(circle, 0, 270, 1);
        ExpectVertex(circle, 1, 30, 1);
        ExpectVertex(circle, 2, 150, 1);
    }
    EXPECT_NEAR(VarOf(circle, slot::pitch_2), pitch2Start + pitch2Change, 1e-12);
    // Growth starts at count 10, so nine silent counts are run off first and the next frame holds
    // the first growth alone.
    RunFrames(world, circle, 9);
    const double pitchBefore = VarOf(circle, slot::pitch);
    world.ClearRecords();
    RunFrames(world, circle, 1);
    {
        const auto& calls = world.enemies.builtins;
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_EQ(calls[0].function, "audio_play_sound");
        EXPECT_EQ(calls[0].arguments, (std::vector<double>{double(triangle_asset::snd_orb64), 10, 0}));
        // The first sound's voice is known only through the pitch call that follows it; it is kept
        // to check that the last gain call goes to that voice and not to the blip's.
        const double second = calls[1].arguments[0];
        EXPECT_EQ(calls[1].function, "audio_sound_pitch");
        EXPECT_NEAR(calls[1].arguments[1], pitch2Start + pitch2Change, 1e-12);
        EXPECT_EQ(calls[2].arguments, (std::vector<double>{double(game_sound::snd_blipBlop1), 10, 0}));
        EXPECT_EQ(calls[3].function, "audio_sound_pitch");
        const double blip = calls[3].arguments[0];
        EXPECT_NE(blip, second);
        EXPECT_EQ(calls[3].arguments[1], pitchBefore);
        EXPECT_EQ(calls[4].function, "audio_sound_gain");
        EXPECT_EQ(calls[4].arguments, (std::vector<double>{blip, 0.3, 0}));
        EXPECT_EQ(calls[5].arguments, (std::vector<double>{second, 0.4, 0}));
    }
    // Only the size of the change is checked, not its direction. The blip itself still used the
    // pitch from before the change.
    EXPECT_NEAR(std::abs(VarOf(circle, slot::pitch) - pitchBefore), pitchChange / 45, 1e-12);
    // The first growth turns the locked triangle by rot and widens it by 1.4 side steps.
    for (int i = 0; i < 3; ++i) ExpectVertex(circle, i, 270 + 120 * i + 60.025, 1 + 1.4 * 249 / 45);
}

// The calls of one draw event, by name, with the vertices of each primitive.
struct Figure {
    double kind;
    std::vector<std::pair<double, double>> vertices;
};

// Sorts the vertices by the primitive they belong to. A draw_vertex has to come after a
// draw_primitive_begin, because figures.back() needs an entry to add to.
std::vector<Figure> Figures(const std::vector<BuiltinCall>& calls)
{
    std::vector<Figure> figures;
    for (const BuiltinCall& call : calls) {
        if (call.function == "draw_primitive_begin") figures.push_back({call.arguments[0], {}});
        if (call.function == "draw_vertex") figures.back().vertices.push_back({call.arguments[0], call.arguments[1]});
    }
    return figures;
}

TEST(PrinceCircle, TheDrawFillsThenOutlinesTheClosedFigureAndUsesThreeCornersWhileLocked)
{
    TriangleWorld world(60);
    // Two recognisable numbers stand in the palette, so a swap of the fill and line colours would
    // show up.
    Cell_Set(Global_Cell(global_slot::first_colour + palette::dots_lines_bgColor), 1234.0);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::dots_lines_color), 5678.0);
    // A mode other than the 0 the draw sets for itself, so that putting it back at the end can be
    // seen.
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 1.0);
    CInstance* circle = world.Make(obj_prince_circle, kX, kY);
    struct Moment {
        // Added to the frames of the moments before, as the same circle runs on. 70 frames make 10
        // side steps, 48 - 10 = 38. The next 295 reach the lock at 360 and count 5, before any
        // growth. Another 57 reach count 62, after 27 growth steps, at counts 10 to 62.
        int frames;        // run before drawing
        size_t corners;    // used by the figures
    };
    // At creation; shrinking with 38 sides; locked and waiting; locked and grown to 30 sides.
    const Moment moments[] = {{0, 48}, {70, 38}, {290 + 5, 3}, {57, 3}};
    for (const Moment& moment : moments) {
        RunFrames(world, circle, moment.frames);
        SCOPED_TRACE(VarOf(circle, slot::sides));
        world.ClearRecords();
        ksl_Object_obj_prince_circle_Draw_0(circle, circle);
        std::vector<std::string> names;
        for (const BuiltinCall& call : world.enemies.builtins)
            if (call.function != "draw_vertex") names.push_back(call.function);
        // The order matters on screen: the fill comes first so that the outline lies on top of it.
        EXPECT_EQ(names, (std::vector<std::string>{"draw_set_alpha", "draw_set_blend_mode", "draw_set_colour",
                                                    "draw_primitive_begin", "draw_primitive_end", "draw_set_colour",
                                                    "draw_primitive_begin", "draw_primitive_end",
                                                    "draw_set_blend_mode"}));
        EXPECT_EQ(world.CallsTo("draw_set_alpha")[0].arguments[0], 1);
        const auto blends = world.CallsTo("draw_set_blend_mode");
        EXPECT_EQ(blends[0].arguments[0], 0);
        EXPECT_EQ(blends[1].arguments[0], 1);
        const auto colours = world.CallsTo("draw_set_colour");
        EXPECT_EQ(colours[0].arguments[0], 1234);
        EXPECT_EQ(colours[1].arguments[0], 5678);
        const std::vector<Figure> figures = Figures(world.enemies.builtins);
        ASSERT_EQ(figures.size(), 2u);
        EXPECT_EQ(figures[0].kind, 6) << "a triangle fan fills";
        EXPECT_EQ(figures[1].kind, 3) << "a line strip outlines";
        EXPECT_EQ(figures[0].vertices, figures[1].vertices);
        // One vertex more than there are corners, because the first is repeated to close the
        // figure.
        ASSERT_EQ(figures[0].vertices.size(), moment.corners + 1);
        for (size_t i = 0; i < moment.corners; ++i)
            EXPECT_EQ(figures[0].vertices[i], std::make_pair(VertexX(circle, int(i)), VertexY(circle, int(i))));
        EXPECT_EQ(figures[0].vertices.back(), figures[0].vertices.front()) << "closed on vertex 0";
    }
    // The circle has 30 sides by now although its figure used 3 corners: once locked, the draw no
    // longer goes by the number of sides.
    EXPECT_EQ(VarOf(circle, slot::sides), 30);
}

}  // namespace
}  // namespace triangle_test
