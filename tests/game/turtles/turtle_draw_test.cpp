// How obj_turtle draws: its quarters, the body's colour cycle between yellow and red, the blend
// mode it leaves behind, and the sprite while it panics.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::BuiltinCall;
using turtle_test::TurtleWorld;

// Runs the turtle's compiled draw event and compares the recorded engine calls with pixel and
// colour values worked out by hand. ScoredTurtle removes the quarters from the picture so that the
// body or the panic sprite can be checked alone, while the room test keeps three quarters
// standing. ArgumentsOf turns the recording into plain lists, which build up over repeated draws
// in one world. Drawing also advances the body's colour, so the number of Draw calls decides what
// is seen.
void Draw(CInstance* turtle) { ksl_Object_obj_turtle_Draw_0(turtle, turtle); }

// Keeps the calls in their recorded order and drops the function name, so a whole sequence can be
// compared with nested lists. A function that was not called gives an empty list.
std::vector<std::vector<double>> ArgumentsOf(TurtleWorld& world, const char* function)
{
    std::vector<std::vector<double>> found;
    for (const BuiltinCall& call : world.CallsTo(function)) found.push_back(call.arguments);
    return found;
}

CInstance* ScoredTurtle(TurtleWorld& world)
{
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 100, 200);
    for (int q = 0; q < 4; ++q) Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element(q), 1.0);
    // Goes together with the four marks above. A scored quarter is still outlined while others
    // stand, as the room test shows, but with all four destroyed no quarter is drawn.
    SetVar(turtle, slot::wallsDestroyed, 4);
    SetVar(turtle, slot::grow, 0);
    return turtle;
}

TEST(TurtleDrawing, TheBodyColourRunsPastRedAndBackShowingYellowForOneFrame)
{
    struct Case {
        double merge, turn;
        std::vector<double> colours;   // merge_color(c_yellow, c_red, amount) drawn in each frame
        double turnAfter;
    };
    // Amounts 0.995, 1.0, 1.005, 1.0, 0.995: green 1, 0, -1 (kept as 255), 0, 1.
    // Amounts 0.005, 0, 0.005, 0.01: green 254, 255, 254, 252.
    const Case cases[] = {{0.995, 0, {511, 255, 65535, 255, 511}, 1},
                          {0.005, 1, {65279, 65535, 65279, 64767}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.merge);
        TurtleWorld world;
        CInstance* turtle = ScoredTurtle(world);
        SetVar(turtle, slot::colorMerge, c.merge);
        SetVar(turtle, slot::colorSwitch, c.turn);
        // Each draw shows the current amount and then sweeps it, so the first colour belongs to
        // the starting amount.
        for (size_t frame = 0; frame < c.colours.size(); ++frame) Draw(turtle);
        std::vector<double> colours;
        for (const auto& arguments : ArgumentsOf(world, "draw_set_colour")) colours.push_back(arguments[0]);
        EXPECT_EQ(colours, c.colours);   // no quarter draws: every colour set is the body's
        EXPECT_EQ(VarOf(turtle, slot::colorSwitch), c.turnAfter);
        EXPECT_TRUE(ArgumentsOf(world, "draw_set_alpha").empty());
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(TurtleDrawing, TheBodyIsADiscAndASquareAndTheBlendModeLeftDependsOnTheRoom)
{
    for (const char* room : {"room_art", "rooster"}) {
        SCOPED_TRACE(room);
        TurtleWorld world(60, 1280, 720, room);
        // Set to something other than the 3 used for the body, so that the two rooms leave
        // different modes behind.
        Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 100, 200);
        SetVar(turtle, slot::grow, 10);
        SetVar(turtle, slot::growth, 4);
        Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element(1), 1.0);
        SetVar(turtle, slot::wallsDestroyed, 1);
        Draw(turtle);
        const double rooster = std::string(room) == "rooster";
        // The first call is made in both rooms; the last one restores the global mode, except in
        // "rooster", where 3 stays in force.
        EXPECT_EQ(ArgumentsOf(world, "draw_set_blend_mode"), (std::vector<std::vector<double>>{{3}, {rooster ? 3.0 : 1.0}}));
        // The body box: x + 32 + grow - growth to x + 96 - grow + growth.
        EXPECT_EQ(ArgumentsOf(world, "draw_ellipse"), (std::vector<std::vector<double>>{{138, 238, 190, 290, 0}}));
        EXPECT_EQ(ArgumentsOf(world, "action_draw_rectangle"), (std::vector<std::vector<double>>{{138, 238, 190, 290, 0}}));
        // Quarters 0, 2 and 3 inset by grow, quarter 1 scored: its whole cell outlined.
        EXPECT_EQ(ArgumentsOf(world, "draw_rectangle"), (std::vector<std::vector<double>>{{110, 210, 154, 254, 0},
                                                                                          {164, 200, 228, 264, 1},
                                                                                          {110, 274, 154, 318, 0},
                                                                                          {174, 274, 218, 318, 0}}));
        const double wall = Global_Real(global::first_colour + 5);
        const auto colours = ArgumentsOf(world, "draw_set_colour");
        // Four quarter colours come first and the body's is last, so only the first four are
        // compared with the wall colour.
        ASSERT_EQ(colours.size(), 5u);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(colours[size_t(n)][0], wall);
        // One alpha for each quarter and none for the body.
        EXPECT_EQ(ArgumentsOf(world, "draw_set_alpha").size(), 4u);
        EXPECT_TRUE(ArgumentsOf(world, "action_draw_sprite").empty());
    }
}

// The sprite replaces the body entirely, at the turtle's own position. Because the body's drawing
// is skipped, its colour sweep does not advance either, and colorMerge stays at 0.5.
TEST(TurtleDrawing, APanickingTurtleShowsItsSpriteAndKeepsItsColour)
{
    TurtleWorld world;
    CInstance* turtle = ScoredTurtle(world);
    SetVar(turtle, slot::panic, 1);
    SetVar(turtle, slot::colorMerge, 0.5);
    Draw(turtle);
    EXPECT_EQ(ArgumentsOf(world, "action_draw_sprite"), (std::vector<std::vector<double>>{{5, 100, 200, -1}}));
    EXPECT_TRUE(ArgumentsOf(world, "draw_set_blend_mode").empty());
    EXPECT_TRUE(ArgumentsOf(world, "draw_ellipse").empty());
    EXPECT_EQ(VarOf(turtle, slot::colorMerge), 0.5);
}

}  // namespace
