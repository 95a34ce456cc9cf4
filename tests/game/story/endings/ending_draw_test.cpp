// The first ending's drawing, by its recorded calls: the jittered circles (vertex counts, kinds,
// the jitter by radius, x's random draw before y's), the white veil and the black disc, the
// crosses' fade and colour, the worms, the veils last, and the room end's two stops.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "endings_world.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"

namespace {

using namespace endings_test;
namespace slot = instance_slot;
namespace var = game_variable;

constexpr int32_t kEnding1 = 121;
constexpr double kWhite = 16777215;
// View 0 at (320, 4680), 1920 x 1080: the circles start at its centre.
constexpr double kCentreX = 1280, kCentreY = 5220;

// Runs the draw event directly, with no step before it, so it draws exactly the state a test has
// set.
void Draw(CInstance* ending) { ksl_Object_obj_ending1_Draw_0(ending, ending); }

struct Primitive {
    double kind;
    std::vector<std::pair<double, double>> vertices;
};

// Rebuilds the shapes from the order of the calls: a vertex belongs to the latest
// draw_primitive_begin, and one recorded before any begin is dropped.
std::vector<Primitive> Primitives(const EndingsWorld& world)
{
    std::vector<Primitive> found;
    for (const Call& call : world.Calls()) {
        if (call.function == "draw_primitive_begin") found.push_back({call.reals[0], {}});
        if (call.function == "draw_vertex" && !found.empty()) found.back().vertices.push_back({call.reals[0], call.reals[1]});
    }
    return found;
}

// Collects the upper limits passed to random, not its results; in the draw event these are the
// jitter widths.
std::vector<double> RandomArguments(const EndingsWorld& world)
{
    std::vector<double> found;
    for (const Call& call : world.CallsTo("random")) found.push_back(call.reals[0]);
    return found;
}

// The world's random numbers repeat in a fixed cycle, so the number of a draw since RestartRandom
// is enough to know its result.
double Fraction(int draw) { return kRandomCycle[draw % kRandomCycleLength]; }

// The calls from the n-th last on, as "name(a, b, ...)" lines.
std::vector<std::string> Tail(const EndingsWorld& world, size_t n)
{
    std::vector<std::string> lines;
    const std::vector<Call>& calls = world.Calls();
    // Without the std::min an n larger than the number of calls would wrap the unsigned start
    // index round to a huge value. The %.6g below rounds to six digits, which is why white reads
    // 1.67772e+07 in the expected lines.
    for (size_t i = calls.size() - std::min(n, calls.size()); i < calls.size(); ++i) {
        std::string line = calls[i].function + "(";
        for (size_t a = 0; a < calls[i].reals.size(); ++a) {
            char number[32];
            std::snprintf(number, sizeof number, "%.6g", calls[i].reals[a]);
            line += (a ? ", " : "") + std::string(number);
        }
        lines.push_back(line + ")");
    }
    return lines;
}

TEST(EndingDraw, OpeningRingAndCirclesShimmerVertexByVertex)
{
    EndingsWorld world;
    CInstance* ending = world.Make(kEnding1);
    ASSERT_EQ(BuiltinOf(ending, var::x), kCentreX);
    ASSERT_EQ(BuiltinOf(ending, var::y), kCentreY);
    SetVar(ending, slot::heart_length, 40);
    SetVar(ending, slot::heart_alpha, 0.175);
    // Circle 2 is moved away from the ring and the outline, so a shape drawn about the wrong
    // centre cannot pass.
    SetVar(ending, slot::x2, 1300);
    SetVar(ending, slot::y2, 5300);
    // The log and the random cycle are reset after creation, so draw 0 belongs to the outline's
    // first vertex.
    world.ClearCalls();
    world.RestartRandom();
    Draw(ending);

    const std::vector<std::string> head = [&] {
        std::vector<std::string> lines = Tail(world, world.Calls().size());
        lines.resize(4);
        return lines;
    }();
    EXPECT_EQ(head, (std::vector<std::string>{"draw_set_colour(1.67772e+07)", "draw_set_alpha(0.175)",
                                              "draw_circle(1280, 5220, 40, 1)", "draw_set_alpha(1)"}));
    const std::vector<Primitive> shapes = Primitives(world);
    ASSERT_EQ(shapes.size(), 2u) << "no disc before the growth";
    EXPECT_EQ(shapes[0].kind, 3) << "the outline is a line strip";
    // 200 points 1.8 degrees apart and one more that closes the strip. The fan fills its area
    // without a closing vertex and has 200.
    EXPECT_EQ(shapes[0].vertices.size(), 201u);
    EXPECT_EQ(shapes[1].kind, 6) << "the disc is a triangle fan";
    EXPECT_EQ(shapes[1].vertices.size(), 200u);
    EXPECT_EQ(world.CallsTo("draw_primitive_end").size(), 2u);

    const std::vector<double> jitters = RandomArguments(world);
    // 201 outline vertices and 200 disc vertices with two draws each make 402 + 400.
    ASSERT_EQ(jitters.size(), 802u) << "two draws per vertex";
    // The width is the radius over 45: about 2.667 for the outline at 120 and 0.111 for circle 2
    // at 5.
    for (size_t n = 0; n < 402; ++n) ASSERT_DOUBLE_EQ(jitters[n], 120.0 / 45) << n;
    for (size_t n = 402; n < 802; ++n) ASSERT_DOUBLE_EQ(jitters[n], 5.0 / 45) << n;
    // Vertex k takes draws 2k (x) and 2k + 1 (y); the closing vertex lies at angle 0.
    for (int k = 0; k <= 200; ++k) {
        const double angle = (k == 200 ? 0 : k / 200.0 * 360) * std::numbers::pi / 180;
        // Each axis has a radius of its own, so the order of the two draws matters. Vertex 50, at
        // 90 degrees, takes its height from draw 101; swapping x and y would give it draw 100.
        const double rx = 120 + 120.0 / 45 * Fraction(2 * k), ry = 120 + 120.0 / 45 * Fraction(2 * k + 1);
        ASSERT_NEAR(shapes[0].vertices[k].first, kCentreX + rx * std::cos(angle), 2e-3) << k;
        ASSERT_NEAR(shapes[0].vertices[k].second, kCentreY - ry * std::sin(angle), 2e-3) << k;
    }
    for (int k = 0; k < 200; ++k) {
        const double angle = k / 200.0 * 360 * std::numbers::pi / 180;
        // The outline has used draws 0 to 401, so the disc's first vertex starts at 402.
        const double rx = 5 + 5.0 / 45 * Fraction(402 + 2 * k), ry = 5 + 5.0 / 45 * Fraction(402 + 2 * k + 1);
        ASSERT_NEAR(shapes[1].vertices[k].first, 1300 + rx * std::cos(angle), 1e-3) << k;
        ASSERT_NEAR(shapes[1].vertices[k].second, 5300 - ry * std::sin(angle), 1e-3) << k;
    }
    // The opening veil comes last and leaves the colour black at fade_in_alpha.
    EXPECT_EQ(Tail(world, 3), (std::vector<std::string>{"draw_set_alpha(1)", "draw_set_colour(0)",
                                                        "draw_rectangle(320, 4680, 2240, 5760, 0)"}));
    EXPECT_EQ(TakeError(), "");
}

TEST(EndingDraw, JitterFollowsEachCirclesRadius)
{
    // Circle 2 uses radius / 45 at 120, a fixed 2.666 at 200 and at 266.65, and radius / 100 from
    // 266.66 on, so 300 gives 3. The black disc has 4 whatever its radius, and it appears as soon
    // as either growth flag is set.
    const struct {
        double rad1, rad2, rad3, growing, slowGrow;
        std::vector<double> jitters;   // per drawn circle, in order
    } rows[] = {
        {120, 5, 0, 0, 0, {120.0 / 45, 5.0 / 45}},
        {150, 120, 0, 0, 0, {5, 120.0 / 45}},
        {0, 120, 0, 0, 1, {0, 120.0 / 45, 4}},   // right after the merge
        {30, 200, 10, 0, 1, {30.0 / 45, 2.666, 4}},
        {30, 300, 350, 1, 0, {3, 4}},            // growing: no outline
        {30, 266.65, 350, 1, 0, {2.666, 4}},
        {30, 266.66, 350, 1, 0, {2.6666, 4}},
    };
    for (const auto& row : rows) {
        EndingsWorld world;
        CInstance* ending = world.Make(kEnding1);
        SetVar(ending, slot::rad_1, row.rad1);
        SetVar(ending, slot::rad_2, row.rad2);
        SetVar(ending, slot::rad_3, row.rad3);
        SetVar(ending, slot::growing, row.growing);
        SetVar(ending, slot::slow_grow, row.slowGrow);
        world.ClearCalls();
        Draw(ending);
        const std::vector<double> drawn = RandomArguments(world);
        const std::vector<Primitive> shapes = Primitives(world);
        ASSERT_EQ(shapes.size(), row.jitters.size()) << row.rad1 << " " << row.rad2;
        // Walks through the random draws shape by shape: a shape uses two per vertex, so the next
        // one begins after twice its vertex count.
        size_t first = 0;
        for (size_t shape = 0; shape < shapes.size(); ++shape) {
            const size_t draws = shapes[shape].vertices.size() * 2;
            ASSERT_LE(first + draws, drawn.size());
            EXPECT_NEAR(drawn[first], row.jitters[shape], 1e-12) << "radius " << row.rad2 << ", circle " << shape;
            EXPECT_EQ(drawn[first + draws - 1], drawn[first]);
            first += draws;
        }
        // Nothing is left over, so the draw event takes no random numbers besides those of the
        // shapes.
        EXPECT_EQ(first, drawn.size());
        // With radius 0 the jitter is 0 as well. The outline is still sent, but its vertices fall
        // exactly on the centre, so they can be compared without a tolerance.
        if (row.rad1 == 0) {
            for (const auto& [x, y] : shapes[0].vertices) {
                ASSERT_EQ(x, kCentreX);
                ASSERT_EQ(y, kCentreY);
            }
        }
    }
}

TEST(EndingDraw, FinaleVeilDiscCrossesWormsThenTheTwoVeils)
{
    EndingsWorld world;
    CInstance* ending = world.Make(kEnding1);
    // Sets the finale's flags and values directly, so one draw shows its parts together without
    // the thousands of steps that lead there.
    for (const auto& [flag, value] : {std::pair{slot::growing, 1.0}, {slot::phase_3, 1.0}, {slot::phase_4, 1.0},
                                      {slot::fading_out, 1.0}, {slot::rad_3, 400.0}, {slot::worm_alpha, 0.7},
                                      {slot::fading_out_alpha, 0.5}, {slot::fade_in_alpha, 0.25}})
        SetVar(ending, flag, value);
    for (int i = 0; i < 30; ++i) SetElement(ending, slot::square_alpha, i, -5);
    // These two start just below the limits they are about to cross. Adding 1/240, about 0.00417,
    // takes cross 0 from -0.001 to 0.00317 and cross 1 from 0.999 to 1.00317.
    SetElement(ending, slot::square_alpha, 0, -0.001);
    SetElement(ending, slot::square_alpha, 1, 0.999);
    SetElement(ending, slot::square_x, 1, 1000);
    SetElement(ending, slot::square_y, 1, 5000);
    SetElement(ending, slot::square_rot, 1, 30);
    // Worm 1 lies level with its points 1 pixel apart, and worm 2 hangs straight down at x 1500.
    // The coordinates of a segment therefore tell both its worm and its index.
    for (int i = 0; i < 240; ++i) {
        SetElement(ending, slot::xx1, i, 1000 + i);
        SetElement(ending, slot::qm1, i, 5000);
        SetElement(ending, slot::xx2, i, 1500);
        SetElement(ending, slot::qm2, i, 5000 + i);
    }
    world.ClearCalls();
    Draw(ending);

    const std::vector<Call>& calls = world.Calls();
    // Returns the number of calls when there is no match, so a result has to be checked before it
    // is used as an index.
    const auto indexOf = [&](const std::string& function, size_t from = 0) {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].function == function) return i;
        return calls.size();
    };
    const std::vector<Primitive> shapes = Primitives(world);
    ASSERT_EQ(shapes.size(), 2u) << "no outline while growing; the disc and the black disc";
    // The white veil at rad_3 / 350 (the drawing layer clamps it), then the black disc.
    const size_t veil = indexOf("draw_rectangle");
    // The colour and the alpha are read from the two calls before the veil, so there must be at
    // least two.
    ASSERT_GE(veil, 2u);
    EXPECT_EQ(calls[veil - 2].reals, std::vector<double>{kWhite});
    EXPECT_DOUBLE_EQ(calls[veil - 1].reals[0], 400.0 / 350);
    // The alpha goes back to 1 and the colour to black before the disc begins; otherwise the disc
    // would take over the veil's settings.
    EXPECT_EQ(calls[veil + 1].reals, std::vector<double>{1});
    EXPECT_EQ(calls[veil + 2].reals, std::vector<double>{0});
    EXPECT_EQ(calls[veil + 3].function, "draw_primitive_begin");

    // Crosses: black (the disc's colour), each alpha raised by 1/240 first, two 3-wide lines.
    const std::vector<Call> lines = world.CallsTo("draw_line_width");
    // 30 crosses of two lines each give 60, and the 240 points of a worm are joined by 239
    // segments.
    ASSERT_EQ(lines.size(), 60u + 2 * 239);
    EXPECT_NEAR(Element(ending, slot::square_alpha, 0), -0.001 + 1.0 / 240, 1e-15);
    EXPECT_NEAR(Element(ending, slot::square_alpha, 1), 0.999 + 1.0 / 240, 1e-15);
    EXPECT_NEAR(Element(ending, slot::square_alpha, 5), -5 + 1.0 / 240, 1e-15);
    const size_t firstCross = indexOf("draw_line_width");
    EXPECT_NEAR(calls[firstCross - 1].reals[0], -0.001 + 1.0 / 240, 1e-15) << "cross 0's alpha";
    // Cross 0 takes two calls in a row, so searching from firstCross + 2 skips its second line and
    // lands on the first line of cross 1.
    const size_t secondCross = indexOf("draw_line_width", firstCross + 2);
    EXPECT_EQ(calls[secondCross - 1].function, "draw_set_alpha");
    // Cross 1 at (1000, 5000) turned 30 degrees: from 120 to 300 degrees, then from 30 to 210.
    const double toRad = std::numbers::pi / 180;
    const std::vector<double> arm = calls[secondCross].reals;
    // The arms reach 7 from the centre. The first starts at 30 + 90 = 120 degrees, which is x
    // 996.5 and y about 4993.9, since y grows downwards.
    EXPECT_NEAR(arm[0], 1000 + 7 * std::cos(120 * toRad), 1e-4);
    EXPECT_NEAR(arm[1], 5000 - 7 * std::sin(120 * toRad), 1e-4);
    EXPECT_NEAR(arm[2], 1000 + 7 * std::cos(300 * toRad), 1e-4);
    EXPECT_NEAR(arm[3], 5000 - 7 * std::sin(300 * toRad), 1e-4);
    EXPECT_EQ(arm[4], 3);
    EXPECT_NEAR(calls[secondCross + 1].reals[0], 1000 + 7 * std::cos(30 * toRad), 1e-4);
    // Starts at the rectangle itself, so the white set for the veil before it is not counted.
    for (size_t i = veil; i < firstCross; ++i) {
        if (calls[i].function == "draw_set_colour") {
            EXPECT_EQ(calls[i].reals[0], 0) << "the crosses stay black";
        }
    }

    // Worms: alpha, white, the two heads, then 239 segments of each worm in turn.
    const size_t heads = indexOf("draw_circle", firstCross);
    ASSERT_LT(heads, calls.size());
    EXPECT_EQ(calls[heads - 2].reals, std::vector<double>{0.7});
    EXPECT_EQ(calls[heads - 1].reals, std::vector<double>{kWhite});
    EXPECT_EQ(calls[heads].reals, (std::vector<double>{1000, 5000, 2.5, 0}));
    EXPECT_EQ(calls[heads + 1].reals, (std::vector<double>{1500, 5000, 2.5, 0}));
    EXPECT_EQ(calls[heads + 2].reals, (std::vector<double>{1000, 5000, 1001, 5000, 3}));
    EXPECT_EQ(calls[heads + 3].reals, (std::vector<double>{1500, 5000, 1500, 5001, 3}));
    // The segments alternate between the worms, so segment i of worm 1 is at heads + 2 + 2i and
    // that of worm 2 one call later. 238 is the last i, joining points 238 and 239.
    EXPECT_EQ(calls[heads + 2 + 2 * 238].reals, (std::vector<double>{1238, 5000, 1239, 5000, 3}));
    EXPECT_EQ(calls[heads + 2 + 2 * 238 + 1].reals, (std::vector<double>{1500, 5238, 1500, 5239, 3}));

    EXPECT_EQ(Tail(world, 6),
              (std::vector<std::string>{"draw_set_alpha(0.5)", "draw_set_colour(0)", "draw_rectangle(320, 4680, 2240, 5760, 0)",
                                        "draw_set_alpha(0.25)", "draw_set_colour(0)",
                                        "draw_rectangle(320, 4680, 2240, 5760, 0)"}));

    // A cross at or above 1 stops rising; the others go on by 1/240 a frame.
    Draw(ending);
    // The fade advances in the draw event, so a second draw moves it on without a step between.
    // Cross 1 stays at 1.00317: the test for 1 comes before the addition, and the value is not cut
    // back to 1.
    EXPECT_NEAR(Element(ending, slot::square_alpha, 1), 0.999 + 1.0 / 240, 1e-15);
    EXPECT_NEAR(Element(ending, slot::square_alpha, 0), -0.001 + 2.0 / 240, 1e-15);
    EXPECT_EQ(TakeError(), "");
}

// Neither growth flag is set, so no black disc is drawn to leave the colour black and the crosses
// keep white.
TEST(EndingDraw, CrossesWhiteWithoutGrowthAndWormsOfOnePointAreHeadsOnly)
{
    EndingsWorld world;
    CInstance* ending = world.Make(kEnding1);
    SetVar(ending, slot::phase_3, 1);
    SetVar(ending, slot::phase_4, 1);
    // A worm of n points has n - 1 segments, so with one point there are none and just its head
    // remains.
    SetVar(ending, slot::max_coords, 1);
    world.ClearCalls();
    Draw(ending);
    const std::vector<Call>& calls = world.Calls();
    // Follows the colour in force as the calls are replayed; -1 is no colour, so a line drawn
    // before any was set would fail.
    double colour = -1;
    int crossLines = 0;
    for (const Call& call : calls) {
        if (call.function == "draw_set_colour") colour = call.reals[0];
        if (call.function == "draw_line_width") {
            ++crossLines;
            EXPECT_EQ(colour, kWhite);
        }
    }
    EXPECT_EQ(crossLines, 60) << "the crosses only: no worm segment";
    EXPECT_EQ(world.CallsTo("draw_circle").size(), 3u) << "the ring and the two heads";
    // The one rectangle left is the opening veil.
    EXPECT_TRUE(world.CallsTo("draw_rectangle").size() == 1u) << "no white veil, no closing veil";
}

// Calls the room-end event itself, without a change of room, and checks the order of the two stops
// as well as their number.
TEST(EndingDraw, RoomEndStopsTheHeartbeatThenTheThunder)
{
    EndingsWorld world;
    CInstance* ending = world.Make(kEnding1);
    world.ClearCalls();
    ksl_Object_obj_ending1_Other_5(ending, ending);
    const std::vector<Call> stops = world.CallsTo("audio_stop_sound");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].reals, std::vector<double>{148});
    EXPECT_EQ(stops[1].reals, std::vector<double>{83});
}

}  // namespace
