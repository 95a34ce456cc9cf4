// The line and dot decorations: the line drawer's fade and end, the dots drawings' rings, turn and
// alpha, the dot range's one ring and its wrapping spin, and the dot background's end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_world.h"

namespace {

using namespace effects_test::names;

// Tests the decorations by comparing the points they store, and the lines they draw, with
// positions and angles worked out here. Where a result depends on an exact step, the Step or Draw
// function is called directly; where alarms or removal by the runner matter, whole frames are run.
// The small helpers reach an instance's lists through the handles in its slots, and the tick
// checker records drawing calls instead of reading pixels. Globals such as room_type and the
// palette colours are shared by the objects of a test, so a change to one holds for the blocks
// after it.
constexpr double kWhite = 16777215;

// The slot holds a list handle, not the points themselves, so the size comes from the game's own
// list function.
double ListSize(CInstance* self, int32_t list) { return CallNamed(self, "ds_list_size", Self_Cell(self, list)).Real(); }
double ListAt(CInstance* self, int32_t list, double index)
{
    return CallNamed(self, "ds_list_find_value", Self_Cell(self, list), index).Real();
}
// Adds one entry to each of three parallel lists, where an index stands for the same point in
// each. It leaves total_points alone, so a caller that steps the drawer through removals sets that
// itself.
void Append(CInstance* self, double x, double y, double dir)
{
    CallNamed(self, "ds_list_add", Self_Cell(self, slot::x_coords), x);
    CallNamed(self, "ds_list_add", Self_Cell(self, slot::y_coords), y);
    CallNamed(self, "ds_list_add", Self_Cell(self, slot::dirs), dir);
}

// The ticks of a dots drawing, as drawn: the colour, the alpha, then for each point (x, y, d) a
// line 6 long along d centred on it and, with the cross set, one across it. Lengthdir works in
// single precision.
void CheckDotTicks(GameChild& game, CInstance* dots, void (*draw)(CInstance*, CInstance*), double colour,
                   const std::vector<std::array<double, 3>>& points, bool cross, const std::string& what)
{
    // The spy must exist before the draw to record it. Calls are kept in order, which lets the
    // code below find them by index: colour, alpha, then the lines.
    enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_line"});
    draw(dots, dots);
    const auto& calls = spy.calls;
    const size_t perPoint = cross ? 2 : 1;
    // With 400 points and the cross set this expects 2 + 2 x 400 = 802 calls; without it, 402.
    game.CheckEqual(double(calls.size()), double(2 + perPoint * points.size()), what + ": calls");
    // The loop below indexes calls by point, so a wrong count has to stop here or it could read
    // past the end.
    if (calls.size() != 2 + perPoint * points.size()) return;
    game.Check(calls[0].function == "draw_set_colour" && calls[0].arguments[0] == colour, what + ": the colour");
    game.Check(calls[1].function == "draw_set_alpha" && calls[1].arguments[0] == Var(dots, slot::alpha),
               what + ": the drawing's alpha");
    // Wrong ticks are counted and reported in one check, as a drawing can hold over a thousand
    // points.
    int wrong = 0;
    for (size_t n = 0; n < points.size(); ++n) {
        const auto [x, y, d] = points[n];
        for (size_t k = 0; k < perPoint; ++k) {
            // The lines of a point are adjacent: with the cross set, point 3 has its along line at
            // 2 + 2 x 3 = 8 and its across line at 9.
            const auto& line = calls[2 + perPoint * n + k];
            // k 0 runs along d and k 1 across it. For a point at (20, 20) with d 0, the first goes
            // from (17, 20) to (23, 20), the second from (20, 17) to (20, 23). The sine is
            // subtracted because y grows downwards.
            const double from = (d + (k ? 90 : 180)) * M_PI / 180, to = (d + (k ? 270 : 360)) * M_PI / 180;
            const double expected[] = {x + 3 * std::cos(from), y - 3 * std::sin(from), x + 3 * std::cos(to), y - 3 * std::sin(to)};
            bool same = line.function == "draw_line" && line.arguments.size() == 4;
            // The ends are compared in order, so a line drawn from the other end counts as wrong.
            // The argument count is tested first, which keeps the index in range.
            for (int a = 0; same && a < 4; ++a) same = std::abs(line.arguments[a] - expected[a]) < 1e-3;
            wrong += same ? 0 : 1;
        }
    }
    game.CheckEqual(double(wrong), 0.0, what + ": ticks off their point or direction");
}

TEST(Decorations, TheLineDrawerFadesItsPointsAndEnds)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // Must come before the drawers are created, as alarm 1 is taken from room_speed: 60 x 4 =
        // 240.
        Builtin_SetReal(globals, var::room_speed, 60);

        // Empty drawers: without stay_alive one goes in the step its alarm 1 fires (240 steps at
        // 60), with it one stays.
        const double going = Create(globals, 100, 100, obj::obj_line_drawer);
        const double staying = Create(globals, 100, 100, obj::obj_line_drawer);
        SetVar(Instance(going), slot::stay_alive, 0);
        SetVar(Instance(staying), slot::stay_alive, 1);
        game.CheckEqual(Builtin_Real(Instance(going), var::alarm, Element(1)), 240.0, "alarm 1 at room_speed x 4");
        game.RunFrames(239);
        game.Check(Alive(going), "alive before its alarm 1");
        game.CheckEqual(Var(Instance(going), slot::draw), 1.0, "alarm 0 set draw");
        game.RunFrames(1);
        game.Check(!Alive(going), "destroyed in the step of alarm 1");
        game.RunFrames(200);
        game.Check(Alive(staying), "a stay_alive drawer stays");
        // By now this drawer has run 240 + 200 = 440 frames, well past the alarm 1 that ended the
        // other. The tolerance accepts a resting alpha from about 0.196 to 0.204.
        game.CheckNear(Var(Instance(staying), slot::surface_alpha), 0.2, 0.0041, "dimmed to its floor");

        // Removal rhythm across the count wrap, and 0.0012 of alpha per removed point.
        CInstance* drawer = Instance(Create(globals, 0, 0, obj::obj_line_drawer));
        SetVar(drawer, slot::stay_alive, 0);
        SetVar(drawer, slot::fade, 1);
        // Each entry can be told from the others by its values, so the later checks can see which
        // points were removed: x 3 and direction 30 belong to k 3.
        for (int k = 0; k < 10; ++k) Append(drawer, k, 2 * k, 10 * k);
        SetVar(drawer, slot::total_points, 10);
        // Starting at 997 brings the wrap within a few steps. Points go at counts divisible by 3
        // (999, 102, 105), and after 1001 the count becomes 102 instead of 1002. Both are
        // multiples of 3, so the rhythm is unbroken.
        SetVar(drawer, slot::count, 997);
        SetVar(drawer, slot::surface_alpha, 0.9);
        const struct {
            double count, points;
        } steps[] = {{998, 10}, {999, 9}, {1000, 9}, {1001, 9}, {102, 8}, {103, 8}, {104, 8}, {105, 7}};
        for (const auto& row : steps) {
            ksl_Object_obj_line_drawer_Step_0(drawer, drawer);
            const std::string at = "count " + std::to_string(int(row.count));
            game.CheckEqual(Var(drawer, slot::count), row.count, at);
            game.CheckEqual(ListSize(drawer, slot::x_coords), row.points, at + ": points");
            game.CheckEqual(Var(drawer, slot::total_points), row.points, at + ": total_points");
        }
        // Eight steps at 0.0004 take 0.0032 away, whether or not a step removed a point, leaving
        // 0.8968.
        game.CheckNear(Var(drawer, slot::surface_alpha), 0.9 - 8 * 0.0004, 1e-12, "0.0004 a fading step");
        game.CheckEqual(ListAt(drawer, slot::x_coords, 0), 3.0, "the oldest points went first");
        game.CheckEqual(ListAt(drawer, slot::dirs, 0), 30.0, "the lists stay parallel");
        // The last point goes, then the next fading step ends the drawer.
        CallNamed(drawer, "ds_list_clear", Self_Cell(drawer, slot::x_coords));
        ksl_Object_obj_line_drawer_Step_0(drawer, drawer);
        // The flag is read through the pointer, which is still usable because no frame has run
        // since the Step.
        game.Check(!drawer->markedForDestruction, "lives the step its last point goes");
        ksl_Object_obj_line_drawer_Step_0(drawer, drawer);
        game.Check(drawer->markedForDestruction, "ends the step after");

        // Draw: a tick 6 pixels long across the direction, at surface_alpha, then alpha 1.
        CInstance* ticks = Instance(Create(globals, 0, 0, obj::obj_line_drawer));
        SetVar(ticks, slot::cross_hatch, 0);
        SetVar(ticks, slot::surface_alpha, 1);
        Append(ticks, 20, 20, 0);
        effects_test::Canvas canvas(globals, 40, 40);
        canvas.Draw([&] { ksl_Object_obj_line_drawer_Draw_0(ticks, ticks); });
        game.CheckEqual(CallNamed(globals, "draw_get_alpha").Real(), 1.0, "alpha 1 after the draw");
        // The point is at (20, 20), so a tick across direction 0 is vertical, from about y 17 to
        // 23. One box lies above the point and one below, and both must be lit.
        game.Check(canvas.Lit(18, 15, 23, 19) > 0 && canvas.Lit(18, 22, 23, 26) > 0, "the tick runs across direction 0");
        // These boxes lie left and right of the point, where only a tick along direction 0 would
        // leave pixels.
        game.CheckEqual(canvas.Lit(12, 18, 18, 23) + canvas.Lit(22, 18, 28, 23), 0, "no tick along it without cross_hatch");
        SetVar(ticks, slot::cross_hatch, 1);
        canvas.Draw([&] { ksl_Object_obj_line_drawer_Draw_0(ticks, ticks); });
        game.Check(canvas.Lit(16, 18, 19, 23) > 0 && canvas.Lit(22, 18, 26, 23) > 0, "a cross with cross_hatch");
    });
}

TEST(Decorations, DotsDrawingsLayTheirRingsTurnAndFade)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // A room of type 5 sets alpha to 1, as a later block shows, so the type is fixed before
        // the fade is counted.
        Cell_Set(Global_Cell(global::room_type), 1.0);
        CInstance* dots = Instance(Create(globals, 500, 400, obj::obj_dots_drawing));
        game.CheckEqual(ListSize(dots, slot::xx), 0.0, "no point before step 5");
        double expected = 0;
        for (int step = 1; step <= 40; ++step) {
            // Both values are read before the step: num gives the size of the ring about to be
            // laid, and the old list size is the index of that ring's first point.
            const double numBefore = Var(dots, slot::num);
            const double sizeBefore = ListSize(dots, slot::xx);
            ksl_Object_obj_dots_drawing_Step_0(dots, dots);
            // Rings come at steps 5, 10 and so on up to 35, which makes seven. Step 40 is also a
            // multiple of 5 but must add nothing.
            const bool ring = step % 5 == 0 && step < 40;
            // A fractional num gives one more point, so 50.3 lays 51. Taking 1e-10 off first keeps
            // a rounding error just above 50 from being counted as 51.
            if (ring) expected += std::ceil(numBefore - 1e-10);
            game.CheckEqual(ListSize(dots, slot::xx), expected, "points after step " + std::to_string(step));
            if (ring) {
                // The ring's first point lies to the right of the centre, its tick pointing away.
                const double len = Var(dots, slot::len);
                game.CheckNear(ListAt(dots, slot::xx, sizeBefore), 500 + len, 1e-3, "first point x");
                game.CheckNear(ListAt(dots, slot::qm, sizeBefore), 400, 1e-9, "first point y");
                // The point is laid at direction 0 and turned by 0.5 within the same step, so 0 is
                // not seen here.
                game.CheckNear(ListAt(dots, slot::dirs, sizeBefore), 0.5, 1e-9, "first point turned once");
            }
        }
        game.Check(expected >= 380 && expected <= 818, "seven rings of 380 to 818 points: " + std::to_string(expected));
        {
            std::vector<std::array<double, 3>> points;
            for (double k = 0; k < ListSize(dots, slot::xx); ++k)
                points.push_back({ListAt(dots, slot::xx, k), ListAt(dots, slot::qm, k), ListAt(dots, slot::dirs, k)});
            // Moving the palette colour by 7 shows that the Draw reads the palette cell each time,
            // since a colour kept from creation would no longer match.
            const double lines = Cell_Real(Global_Cell(global::first_colour + palette::dots_lines_color)) + 7;
            Cell_Set(Global_Cell(global::first_colour + palette::dots_lines_color), lines);
            SetVar(dots, slot::cross_hatch, 0);
            CheckDotTicks(game, dots, ksl_Object_obj_dots_drawing_Draw_0, lines, points, false, "dots, ticks");
            SetVar(dots, slot::cross_hatch, 1);
            CheckDotTicks(game, dots, ksl_Object_obj_dots_drawing_Draw_0, lines, points, true, "dots, crosses");
        }
        // Alpha: 0.2 to 0.13 in 280 steps, then held; fade_out takes it on to 0 in 800.
        for (int step = 40; step < 280; ++step) ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        // 0.07 over 280 steps is 0.00025 a step. The 40 steps of the ring loop count towards the
        // 280.
        game.CheckNear(Var(dots, slot::alpha), 0.13, 1e-9, "0.13 after 280 steps");
        ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        game.CheckNear(Var(dots, slot::alpha), 0.13, 1e-9, "held at 0.13");
        SetVar(dots, slot::fade_out, 1);
        // This runs 520 steps, and 520 x 0.00025 is the remaining 0.13. The held step before it
        // took nothing off.
        for (int step = 281; step < 801; ++step) ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        game.CheckNear(Var(dots, slot::alpha), 0.0, 1e-9, "0 after 800 steps with fade_out");
        ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        // Unlike the array drawing below, this one does not end itself when its alpha runs out.
        game.Check(Var(dots, slot::alpha) < 0 && !dots->markedForDestruction, "below 0 and still alive");
        game.Check(Var(dots, slot::count) < 1002 && Var(dots, slot::count) >= 102, "count wraps to 102");
        // Directions are kept below 360 + 50 by the wrap every 100 steps.
        double largest = 0;
        // At 0.5 degrees a step, 100 steps between wraps add at most 50, which is where the bound
        // of 410 comes from.
        for (double k = 0; k < ListSize(dots, slot::dirs); ++k) largest = std::max(largest, ListAt(dots, slot::dirs, k));
        game.Check(largest <= 410, "directions wrapped: " + std::to_string(largest));
        Cell_Set(Global_Cell(global::room_type), 5.0);
        // An alpha of 0.3 is neither the floor nor 1, so the 1.0 found afterwards must have been
        // set by the Step.
        SetVar(dots, slot::alpha, 0.3);
        ksl_Object_obj_dots_drawing_Step_0(dots, dots);
        game.CheckEqual(Var(dots, slot::alpha), 1.0, "alpha 1 in rooms of type 5");
        Cell_Set(Global_Cell(global::room_type), 1.0);

        // The array drawing: more points, its own floor, and an end only when alpha is set to 0.
        CInstance* fresh = Instance(Create(globals, 200, 200, obj::obj_dots_drawing_new));
        for (int step = 1; step <= 400; ++step) ksl_Object_obj_dots_drawing_new_Step_0(fresh, fresh);
        // This drawing keeps its points in arrays, and num_pos tells how many entries hold one;
        // the loop below reads no further.
        const double points = Var(fresh, slot::num_pos);
        game.Check(points >= 1038 && points <= 1308, "1,038 to 1,308 points: " + std::to_string(points));
        {
            std::vector<std::array<double, 3>> ticks;
            for (int k = 0; k < int(points); ++k)
                ticks.push_back({Cell_ElementReal(Self_Cell(fresh, slot::xx), Element(k)),
                                 Cell_ElementReal(Self_Cell(fresh, slot::qm), Element(k)),
                                 Cell_ElementReal(Self_Cell(fresh, slot::dirs), Element(k))});
            SetVar(fresh, slot::cross_hatch, 1);
            // The expected colour is plain white here, not the palette cell that the list drawing
            // reads.
            CheckDotTicks(game, fresh, ksl_Object_obj_dots_drawing_new_Draw_0, kWhite, ticks, true, "new dots, crosses");
            SetVar(fresh, slot::cross_hatch, 0);
            CheckDotTicks(game, fresh, ksl_Object_obj_dots_drawing_new_Draw_0, kWhite, ticks, false, "new dots, ticks");
        }
        const double first = Cell_ElementReal(Self_Cell(fresh, slot::xx), Element(0));
        // The centre is at x 200, so the first ring's radius is at least 3 and below 7.
        game.Check(first >= 203 && first < 207, "entry 0 is the first ring's first point: " + std::to_string(first));
        game.CheckEqual(Cell_ElementReal(Self_Cell(fresh, slot::qm), Element(0)), 200.0, "entry 0: y");
        game.CheckNear(Var(fresh, slot::alpha), 0.13, 1e-9, "its own floor at 0.13");
        game.CheckNear(Cell_ElementReal(Self_Cell(fresh, slot::dirs), Element(0)), 198.0, 1e-9, "directions grow unwrapped");
        game.Check(!fresh->markedForDestruction, "alive on its floor");
        // The fade stops at 0.13, so alpha has to be written by hand to reach the end.
        SetVar(fresh, slot::alpha, 0);
        ksl_Object_obj_dots_drawing_new_Step_0(fresh, fresh);
        game.Check(fresh->markedForDestruction, "ends once its alpha is 0");
    });
}

TEST(Decorations, DotRangesSpinOneRingAndDotBackgroundsEndAtAlphaZero)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // A num of 0 or below lays no dash, and a fractional one rounds up, so 6.5 gives 7.
        const struct {
            double num, dashes;
        } rings[] = {{0, 0}, {-3, 0}, {1, 1}, {6.5, 7}, {6, 6}};
        for (const auto& row : rings) {
            const double id = Create(globals, 300, 300, obj::obj_dots_range);
            // len and num are written before the first frame because the ring is laid in it; the
            // later writes of 30 and 5 come too late to matter.
            SetVar(Instance(id), slot::len, 40);
            SetVar(Instance(id), slot::num, row.num);
            game.RunFrames(1);
            CInstance* range = Instance(id);
            game.CheckEqual(ListSize(range, slot::xx), row.dashes, "num " + std::to_string(row.num));
            SetVar(range, slot::num, 30);
            SetVar(range, slot::len, 5);
            game.RunFrames(2);
            game.CheckEqual(ListSize(range, slot::xx), row.dashes, "num written after the ring changes nothing");
            if (row.num == 6.5) {
                // Dashes are 360 / 6.5, about 55.4 degrees, apart, so the seventh sits near 332.3
                // degrees and the gap back to the first is half as wide. The radius is still 40,
                // although len is 5 by now.
                game.CheckNear(ListAt(range, slot::xx, 6), 300 + 40 * std::cos(360 / 6.5 * 6 * M_PI / 180), 1e-3, "last dash x");
                game.CheckNear(ListAt(range, slot::xx, 0), 340, 1e-3, "first dash at direction 0");
            }
            CallNamed(range, "instance_destroy");
        }

        // The spin: dash k turns rot_number + 0.01 k a step; above 360 wraps, exactly 360 stays.
        CInstance* range = Instance(Create(globals, 0, 0, obj::obj_dots_range));
        // The dashes go in by hand before any step, so they take indexes 0, 1 and 2. The index
        // matters because it sets the extra spin: 1, 1.01 and 1.02 degrees.
        for (double start : {359.5, 358.99, 100.0}) {
            CallNamed(range, "ds_list_add", Self_Cell(range, slot::xx), 0);
            CallNamed(range, "ds_list_add", Self_Cell(range, slot::qm), 0);
            CallNamed(range, "ds_list_add", Self_Cell(range, slot::dirs), start);
        }
        ksl_Object_obj_dots_range_Step_0(range, range);
        game.CheckNear(ListAt(range, slot::dirs, 0), 0.5, 1e-9, "359.5 + 1 is stored as 0.5");
        game.CheckNear(ListAt(range, slot::dirs, 1), 360.0, 1e-9, "358.99 + 1.01 stays 360");
        game.CheckNear(ListAt(range, slot::dirs, 2), 101.02, 1e-9, "dash 2 turns 1.02");
        // Without replacement the 0.01 k term drops out: dash 2 goes from 101.02 to 99.02, where
        // the term would have made it 99.04.
        SetVar(range, slot::rotate_replacement, 0);
        SetVar(range, slot::rot_number, -2);
        ksl_Object_obj_dots_range_Step_0(range, range);
        game.CheckNear(ListAt(range, slot::dirs, 0), -1.5, 1e-9, "negative angles are not wrapped");
        game.CheckNear(ListAt(range, slot::dirs, 2), 99.02, 1e-9, "every dash the same spin without replacement");

        // The dot background: rings of 2.2 to 2.3 times the dashes, then ended by alpha 0 at the
        // end of its next step.
        const double bgId = Create(globals, 600, 300, obj::obj_dots_bg);
        game.RunFrames(10);
        CInstance* bg = Instance(bgId);
        game.Check(bg != nullptr, "a dot background lives");
        if (!bg) return;
        // The first ring has 5 dashes, so the rest belong to the second: 5 x 2.2 = 11, and
        // anything above that up to 11.5 rounds up to 12.
        const double second = ListSize(bg, slot::xx) - 5;
        game.Check(second == 11 || second == 12, "second ring of 11 or 12 dashes: " + std::to_string(second));
        // Dash 4 of 5 starts at 4 x 72 = 288. Steps 5 to 10 make six turns, counting the one in
        // which it was laid, and 6 x 1.04 brings it to 294.24.
        game.CheckNear(ListAt(bg, slot::dirs, 4), 288 + 6 * 1.04, 1e-9, "dash 4 turned 1.04 a step from step 5 to 10");
        SetVar(bg, slot::alpha, 0);
        game.RunFrames(1);
        game.Check(!Alive(bgId), "destroyed at the end of its next step");
    });
}

}  // namespace
