// How the layered-room turtle and the big turtle draw, read from their drawing calls: the shell
// cells (filled while unscored, outlined once scored, nothing once all are scored), the layered
// turtle's body by panic (subtracted, or a square with the turning inner square), and the big
// turtle's grid order, body, charge ring and panic sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace fn = game_function;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::BuiltinCall;
using turtle_test::TurtleWorld;

// GameMaker's bm_subtract. The tests set the game's own blend mode to 1, so a switch to
// subtraction and the return from it can be told apart in the log.
constexpr double kSubtract = 3;

// The palette lies in consecutive global slots, so a palette position is an offset from the first
// colour.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// Keeps just the function names, so that the order of the calls is compared first and the
// arguments can then be checked by index.
std::vector<std::string> Order(const std::vector<BuiltinCall>& calls)
{
    std::vector<std::string> order;
    for (const BuiltinCall& call : calls) order.push_back(call.function);
    return order;
}

// The arguments of one draw_rectangle call in order; the last is 0 for a filled rectangle and 1
// for an outline.
std::vector<double> Rect(double x1, double y1, double x2, double y2, double outline)
{
    return {x1, y1, x2, y2, outline};
}

// The layered turtle's cells have a single index from 0 to 3, unlike the big turtle's, which are
// set with column and row.
void SetQuarter(CInstance* turtle, int32_t slot, int quarter, double value)
{
    Cell_SetElement(Self_Cell(turtle, slot), Element(quarter), value);
}

TEST(LayeredTurtleDrawing, QuartersThenASubtractedBodyWhileCalm)
{
    TurtleWorld world;
    Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 100, 200);
    SetVar(turtle, slot::grow, 10);
    SetVar(turtle, slot::growth, 2);
    SetVar(turtle, slot::colorMerge, 0.5);
    SetVar(turtle, slot::colorSwitch, 0);
    SetVar(turtle, slot::panic, 0);
    SetQuarter(turtle, slot::shellScored, 1, 1);
    // Draw does not count the cells itself, so the total is set by hand to agree with the one
    // quarter marked above.
    SetVar(turtle, slot::wallsDestroyed, 1);
    // Creating the turtle may have logged calls too; clearing the log makes index 0 the first call
    // of Draw.
    world.enemies.builtins.clear();
    ksl_Object_obj_turtle_multi_Draw_0(turtle, turtle);
    const auto& calls = world.enemies.builtins;
    const std::vector<std::string> cell = {"draw_set_colour", "draw_set_alpha", "draw_rectangle"};
    std::vector<std::string> expected = {"draw_set_blend_mode"};
    for (int q = 0; q < 4; ++q) expected.insert(expected.end(), cell.begin(), cell.end());
    for (const char* body : {"draw_set_colour", "draw_set_blend_mode", "draw_rectangle", "draw_set_blend_mode"})
        expected.push_back(body);
    ASSERT_EQ(Order(calls), expected);
    EXPECT_EQ(calls[0].arguments[0], 1);
    // After the opening blend mode each quarter takes three calls, so quarter q sets its colour at
    // 1 + 3q, its alpha at 2 + 3q and its rectangle at 3 + 3q. The body starts at 13.
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(calls[size_t(1 + 3 * q)].arguments[0], Colour(palette::wallColor)) << q;
        EXPECT_EQ(calls[size_t(2 + 3 * q)].arguments[0], 1) << q;
    }
    // Quarters at (100, 200), (164, 200), (100, 264), (164, 264): unscored ones inset by grow and
    // filled, the scored one outlined whole.
    EXPECT_EQ(calls[3].arguments, Rect(110, 210, 154, 254, 0));
    EXPECT_EQ(calls[6].arguments, Rect(164, 200, 228, 264, 1));
    EXPECT_EQ(calls[9].arguments, Rect(110, 274, 154, 318, 0));
    EXPECT_EQ(calls[12].arguments, Rect(174, 274, 218, 318, 0));
    // The body, merged before the cycle steps on, subtracted, then the game's blend mode back.
    EXPECT_EQ(calls[13].arguments[0], enemy_test::CallReal(turtle, fn::merge_color,
                                                           {Colour(palette::seeker_color1), Colour(palette::seeker_color2), 0.5}));
    EXPECT_EQ(calls[14].arguments[0], kSubtract);
    // grow draws the body's edges in and growth pushes them out: 100 + 32 + 10 - 2 = 140 on the
    // left and 100 + 96 - 10 + 2 = 188 on the right.
    EXPECT_EQ(calls[15].arguments, Rect(100 + 32 + 10 - 2, 200 + 32 + 10 - 2, 100 + 96 - 10 + 2, 200 + 96 - 10 + 2, 0));
    EXPECT_EQ(calls[16].arguments[0], 1);
    EXPECT_NEAR(VarOf(turtle, slot::colorMerge), 0.505, 1e-12);

    // Every quarter scored and counted: the cells draw nothing.
    for (int q = 0; q < 4; ++q) SetQuarter(turtle, slot::shellScored, q, 1);
    // The total goes to 4 together with the marks, the state in which neither the filled nor the
    // outlined form of a quarter is drawn.
    SetVar(turtle, slot::wallsDestroyed, 4);
    world.enemies.builtins.clear();
    ksl_Object_obj_turtle_multi_Draw_0(turtle, turtle);
    EXPECT_EQ(Order(world.enemies.builtins), (std::vector<std::string>{"draw_set_blend_mode", "draw_set_colour",
                                                                       "draw_set_blend_mode", "draw_rectangle",
                                                                       "draw_set_blend_mode"}));
}

// One unit of inner_shape_rot is a full visible turn, so only the fraction shows: 195.005 gives
// 0.005 * 360 = 1.8 degrees. Dropping whole units therefore keeps the picture the same.
TEST(LayeredTurtleDrawing, APanickingTurtleTurnsItsInnerSquare)
{
    struct Case {
        const char* name;
        double rot, rotVar;
        double rotAfter;   // inner_shape_rot left
        double angle;      // of the first corner, in degrees
    };
    // First case: 200.005 loses 5 and leaves 195.005. Second: 360.004 loses 360, and 0.004 * 360 =
    // 1.44 degrees. Third: -7.01 gains 5 and is negated to 2.01, so the visible angle goes from
    // -3.6 to 3.6.
    const Case cases[] = {
        {"200 by 0.005: whole turns dropped", 200, 0.005, 195.005, 1.8},
        {"359.999 by 0.005: past 360", 359.999, 0.005, 0.004, 1.44},
        {"-7.01 by 0: below -5 the visible angle changes sign", -7.01, 0, 2.01, 3.6},
        {"-3 by -0.005: within five, kept", -3, -0.005, -3.005, -1.8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TurtleWorld world;
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, 100, 200);
        SetVar(turtle, slot::panic, 1);
        SetVar(turtle, slot::grow, 0);
        SetVar(turtle, slot::growth, 0);
        SetVar(turtle, slot::colorMerge, 0.5);
        SetVar(turtle, slot::colorSwitch, 0);
        SetVar(turtle, slot::inner_shape_rot, row.rot);
        SetVar(turtle, slot::inner_shape_rot_var, row.rotVar);
        world.enemies.builtins.clear();
        ksl_Object_obj_turtle_multi_Draw_0(turtle, turtle);
        EXPECT_NEAR(VarOf(turtle, slot::inner_shape_rot), row.rotAfter, 1e-9);
        // The cycle steps before the merge here; the inner square takes half of it.
        const auto colours = world.CallsTo("draw_set_colour");
        // The body and the inner square set the last two colours, so they are read from the end of
        // the list. The size check comes first because size() - 2 would wrap round on a shorter
        // list.
        ASSERT_GE(colours.size(), 2u);
        const double s1 = Colour(palette::seeker_color1), s2 = Colour(palette::seeker_color2);
        // colorMerge goes from 0.5 to 0.505 before the body's colour is made, where the calm
        // turtle merges at 0.5. The inner square then uses 0.505 / 2 = 0.2525.
        EXPECT_EQ(colours[colours.size() - 2].arguments[0], enemy_test::CallReal(turtle, fn::merge_color, {s1, s2, 0.505}));
        EXPECT_EQ(colours.back().arguments[0], enemy_test::CallReal(turtle, fn::merge_color, {s1, s2, 0.2525}));
        const auto rectangles = world.CallsTo("draw_rectangle");
        // Four quarters and the body make five rectangles; the inner square is not among them, as
        // it is drawn from vertices.
        ASSERT_EQ(rectangles.size(), 5u);
        EXPECT_EQ(rectangles.back().arguments, Rect(132, 232, 196, 296, 0));
        EXPECT_TRUE(world.CallsTo("draw_set_blend_mode").size() == 1u);   // only the first: nothing subtracted
        ASSERT_EQ(world.CallsTo("draw_primitive_begin").size(), 1u);
        // 6 is GameMaker's pr_trianglefan, which fills the square from its four corners taken in
        // order around it.
        EXPECT_EQ(world.CallsTo("draw_primitive_begin")[0].arguments[0], 6);
        const auto corners = world.CallsTo("draw_vertex");
        ASSERT_EQ(corners.size(), 4u);
        for (int n = 0; n < 4; ++n) {
            const double angle = (row.angle + 90 * n) * M_PI / 180;
            // The corners lie 28.8 pixels from the shell's centre (164, 264), a quarter turn
            // apart. The sine is subtracted because y grows down the screen while the angles turn
            // anticlockwise.
            EXPECT_NEAR(corners[size_t(n)].arguments[0], 164 + 28.8 * std::cos(angle), 1e-2) << n;
            EXPECT_NEAR(corners[size_t(n)].arguments[1], 264 - 28.8 * std::sin(angle), 1e-2) << n;
        }
        EXPECT_EQ(world.CallsTo("draw_primitive_end").size(), 1u);
    }
}

// The big turtle sets colour, alpha and blend mode once for its whole grid, where the layered
// turtle sets colour and alpha again for each quarter.
TEST(BigTurtleDrawing, TheGridRowByRowThenTheBodyAndTheChargeRing)
{
    TurtleWorld world(60, 1024, 768);
    Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
    CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 100, 200);
    SetVar(turtle, slot::grow, 3);
    SetVar(turtle, slot::growth, 5);
    SetVar(turtle, slot::panic, 0);
    SetVar(turtle, slot::mode, 1);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element2(column, row), column == 1 && row == 0);
    SetVar(turtle, slot::wallsDestroyed, 1);
    world.enemies.builtins.clear();
    ksl_Object_obj_bigTurtle_multi_Draw_0(turtle, turtle);
    const auto& calls = world.enemies.builtins;
    std::vector<std::string> expected = {"draw_set_colour", "draw_set_alpha", "draw_set_blend_mode"};
    // With grow above 0 each of the 16 cells draws two rectangles. Cell number row * 4 + column
    // therefore starts at call 3 + 2 * number, so row 1 begins at 11 and the body's colour follows
    // at 35.
    for (int cell = 0; cell < 32; ++cell) expected.push_back("draw_rectangle");   // each cell twice: grow 3
    for (const char* body : {"draw_set_colour", "action_draw_rectangle", "action_draw_rectangle"}) expected.push_back(body);
    ASSERT_EQ(Order(calls), expected);
    EXPECT_EQ(calls[0].arguments[0], Colour(palette::wallColor));
    EXPECT_EQ(calls[1].arguments[0], 1);
    EXPECT_EQ(calls[2].arguments[0], 1);
    // Row 0 first, column by column: (100, 200) filled, (164, 200) scored and outlined, each
    // outlined again for grow.
    EXPECT_EQ(calls[3].arguments, Rect(103, 203, 161, 261, 0));
    EXPECT_EQ(calls[4].arguments, Rect(103, 203, 161, 261, 1));
    EXPECT_EQ(calls[5].arguments, Rect(167, 203, 225, 261, 1));
    EXPECT_EQ(calls[6].arguments, Rect(167, 203, 225, 261, 1));
    EXPECT_EQ(calls[11].arguments, Rect(103, 267, 161, 325, 0));   // then row 1
    EXPECT_EQ(calls[35].arguments[0], Colour(palette::enemyColor));
    // growth widens the body by 5 on each side, while grow, at 3, has no part in it. The ring in
    // the next call is an outline 16 pixels outside the unwidened body, 196 - 16 = 180 to 260 + 16
    // = 276.
    EXPECT_EQ(calls[36].arguments, Rect(196 - 5, 296 - 5, 260 + 5, 360 + 5, 0));
    EXPECT_EQ(calls[37].arguments, Rect(180, 280, 276, 376, 1));

    // Every cell scored and counted, grow 0, not charging: no cell and no ring.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element2(column, row), 1);
    SetVar(turtle, slot::wallsDestroyed, 16);
    SetVar(turtle, slot::grow, 0);
    SetVar(turtle, slot::mode, 0);
    world.enemies.builtins.clear();
    ksl_Object_obj_bigTurtle_multi_Draw_0(turtle, turtle);
    // The three settings for the grid are still made when no cell is drawn, and grow 0 removes the
    // second outline. What remains is the body's colour and its one rectangle.
    EXPECT_EQ(Order(world.enemies.builtins), (std::vector<std::string>{"draw_set_colour", "draw_set_alpha",
                                                                       "draw_set_blend_mode", "draw_set_colour",
                                                                       "action_draw_rectangle"}));
    // Panicking (exactly 1): the sprite in place of the body, and no ring even while charging.
    SetVar(turtle, slot::panic, 1);
    // Mode is put back to 1 so that the ring's condition on charging is met and only the panic can
    // keep it away.
    SetVar(turtle, slot::mode, 1);
    world.enemies.builtins.clear();
    ksl_Object_obj_bigTurtle_multi_Draw_0(turtle, turtle);
    EXPECT_TRUE(world.CallsTo("action_draw_rectangle").empty());
    const auto sprites = world.CallsTo("action_draw_sprite");
    ASSERT_EQ(sprites.size(), 1u);
    // The sprite is placed at the turtle's own position, (100, 200), and not at the body square.
    // In GameMaker a subimage of -1 means the instance's current image_index, so the sprite
    // follows its animation.
    EXPECT_EQ(sprites[0].arguments, (std::vector<double>{82, 100, 200, -1}));
}

}  // namespace
