// The snake bodies of snake mode: made once per head at its position, the head point jumping to
// the followed body and the trail closing its gaps in one pass, the freeze button, the end with
// the head's snake flag, a followed body that is gone, and the draw state left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "graphics/draw_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

struct Snakes {
    CInstance* head;
    CInstance* first;
    CInstance* second;
};

// A head in snake mode at (100, 120) whose body controller has made the pair.
Snakes MakeSnakes(BodyWorld& world)
{
    CInstance* head = world.Make(asset::obj_player, 100, 120);
    SetVar(head, slot::snake, 1);
    RunScript(ksl_Script_player_body_controller, head);
    return {head, world.First(asset::obj_snakeBody), world.First(asset::obj_snakeBody22)};
}

TEST(SnakeBodies, AreMadeOnceAtTheHeadWithAllTheirPointsThereAndTheTrailsHidden)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    RunScript(ksl_Script_player_body_controller, s.head);
    EXPECT_EQ(world.Count(asset::obj_snakeBody), 1);
    EXPECT_EQ(world.Count(asset::obj_snakeBody22), 1);
    EXPECT_EQ(Var(s.head, slot::snakeSpawned), 1.0);
    for (CInstance* trail : world.All(asset::obj_body_emptiness)) EXPECT_FALSE(trail->visible);
    struct Case {
        CInstance* snake;
        double points;
    };
    for (const Case& c : {Case{s.first, 360}, Case{s.second, 60}}) {
        EXPECT_EQ(Var(c.snake, slot::maxCoords), c.points);
        EXPECT_EQ(Var(c.snake, slot::headSize), 4.5);
        EXPECT_EQ(Var(c.snake, slot::drawn), 0.0);
        for (int k = 0; k < int(c.points); ++k) {
            ASSERT_EQ(At(c.snake, slot::XX, k), 100.0) << k;
            ASSERT_EQ(At(c.snake, slot::YY, k), 120.0) << k;
        }
    }
    EXPECT_DOUBLE_EQ(Var(s.first, slot::lerpAmt), 5.0 / 60.0);
    CInstance* disc = BodyWorld::ById(Var(s.first, slot::body));
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->objectIndex, asset::obj_body);
    EXPECT_TRUE(disc->visible);
}

// The trail after one step of a snake whose points all sat at (x0, y) and whose head moved to x1:
// each point closes `t` of its gap to the point before it, already moved in the same pass.
std::vector<double> ExpectedTrail(double x0, double x1, double t, int points)
{
    std::vector<double> xs(points, x0);
    xs[5] = x1;
    for (int i = 6; i < points; ++i) xs[i] = xs[i] + t * (xs[i - 1] - xs[i]);
    return xs;
}

TEST(SnakeBodies, TheHeadPointJumpsAndTheTrailClosesItsGapsInOnePass)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    CInstance* second = BodyWorld::ById(Var(s.head, slot::player2));
    s.head->x = 160;
    second->x = 130;
    // The first snake keeps the closing it took at creation; the second reads the room speed.
    world.room().room.speed = 30;
    world.Step(s.first);
    world.Step(s.second);
    struct Case {
        CInstance* snake;
        double x1, t;
        int points;
    };
    for (const Case& c : {Case{s.first, 160, 5.0 / 60.0, 360}, Case{s.second, 130, 20.0 / 30.0, 60}}) {
        const std::vector<double> expected = ExpectedTrail(100, c.x1, c.t, c.points);
        for (int i = 5; i < c.points; ++i) ASSERT_NEAR(At(c.snake, slot::XX, i), expected[i], 1e-9) << i;
        EXPECT_EQ(At(c.snake, slot::XX, 4), 100.0) << "entries 0 to 4 stay";
        EXPECT_EQ(At(c.snake, slot::YY, 6), 120.0);
    }
    EXPECT_GT(At(s.first, slot::XX, 6), 100.0);
    EXPECT_EQ(BodyWorld::ById(Var(s.first, slot::body))->x, 160.0f) << "the disc rides on the head";
}

TEST(SnakeBodies, TheLeftShoulderFreezesBothTrailsFromPressToRelease)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    Pad pressed;
    pressed.shoulderL = true;
    world.SetPad(0, Pad{});
    world.SetPad(0, pressed);
    s.head->x = 160;
    for (CInstance* snake : {s.first, s.second}) {
        world.Step(snake);
        EXPECT_EQ(Var(snake, slot::drawn), 1.0);
        EXPECT_EQ(At(snake, slot::XX, 6), 100.0) << "frozen";
    }
    EXPECT_EQ(At(s.first, slot::XX, 5), 160.0) << "the head point still follows";
    world.SetPad(0, pressed);   // held: neither pressed nor released
    world.Step(s.first);
    EXPECT_EQ(Var(s.first, slot::drawn), 1.0);
    world.SetPad(0, Pad{});   // released
    for (CInstance* snake : {s.first, s.second}) {
        world.Step(snake);
        EXPECT_EQ(Var(snake, slot::drawn), 0.0);
    }
    EXPECT_GT(At(s.first, slot::XX, 6), 100.0);
}

TEST(SnakeBodies, BothEndWhenTheHeadsSnakeFlagClearsLeavingTheDiscWhereItWas)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    CInstance* disc = BodyWorld::ById(Var(s.first, slot::body));
    s.head->x = 150;
    world.Step(s.first);
    world.Step(s.second);
    ASSERT_FALSE(s.first->markedForDestruction);
    SetVar(s.head, slot::snake, 0);
    s.head->x = 170;
    world.Step(s.first);
    world.Step(s.second);
    EXPECT_TRUE(s.first->markedForDestruction);
    EXPECT_TRUE(s.second->markedForDestruction) << "the first body's flag ends the second snake too";
    EXPECT_EQ(At(s.first, slot::XX, 5), 170.0) << "after that step's following";
    EXPECT_FALSE(disc->markedForDestruction);
    EXPECT_TRUE(disc->visible);
    EXPECT_EQ(disc->x, 170.0f);
}

TEST(SnakeBodies, AFollowedBodyThatIsGoneLeavesTheTrailWhereItWas)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    s.head->x = 150;
    BodyWorld::ById(Var(s.head, slot::player2))->x = 140;
    world.Step(s.second);
    const double head = At(s.second, slot::XX, 5);
    for (CInstance* second : world.All(asset::obj_player2)) second->markedForDestruction = true;
    world.Step(s.second);
    EXPECT_EQ(At(s.second, slot::XX, 5), head);
    EXPECT_TRUE(Self_Cell(s.second, slot::XX).Is(ValueKind::Array));
    EXPECT_FALSE(s.second->markedForDestruction) << "the first head still plays snake";
    // With no head at all the trail stays and the snakes end.
    s.head->markedForDestruction = true;
    world.Step(s.first);
    EXPECT_EQ(At(s.first, slot::XX, 5), 100.0);
    EXPECT_TRUE(s.first->markedForDestruction);
}

TEST(SnakeBodies, ADrawLeavesFullAlphaAndTheBodysColour)
{
    BodyWorld world;
    const Snakes s = MakeSnakes(world);
    struct Case {
        CInstance* snake;
        int32_t colour;
    };
    for (const Case& c : {Case{s.first, palette::player1Color}, Case{s.second, palette::player2Color}}) {
        Draw_SetAlpha(0.2f);
        Draw_SetColour(5);
        world.Draw(c.snake);
        EXPECT_NEAR(Draw_GetAlpha(), 1.0f, 1e-6f);
        EXPECT_EQ(double(Draw_GetColour() & 0xFFFFFFu), Global(global::first_colour + c.colour));
    }
}

}  // namespace
