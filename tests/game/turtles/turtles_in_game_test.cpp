// In the game itself, in one child run: room_aim_multi (1280 x 720) with a level whose first group
// holds a layered turtle, a big turtle and a straight shooter (enemy types 1, 2 and 7) and a square
// wall nobody reaches. Each raises the level's enemy count by one in the frame it appears; the big
// turtle's grid is the room's size over 32 rounded up (40 x 23); the shooter grows in for 100 steps
// and then travels at twice its speed; 600 frames pass without a runtime error. In a drawing run,
// the shooter's two diamonds are read back from a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "runner/app/frame_tick.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

// A level whose first group holds a square wall nobody reaches (so it never completes) and the
// enemies given.
std::string LevelWith(const std::vector<level_kit::Item>& enemies)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{1152.0, 640.0, 0.0}});
    text.RoomType(0, 0);
    if (!enemies.empty()) text.Enemies(0, 0, enemies);
    return text.Build();
}

void TurtlesAndAShooterFromTheLevel(GameChild& game)
{
    const std::string level = LevelWith({{100, 100, 1}, {900, 80, 2}, {150, 600, 7}});
    WriteSaveFile("room_aim_multi.ini", &level);
    if (!game.EnterRoom(room::room_aim_multi)) return game.Check(false, "room_aim_multi is entered");
    CInstance* controller = game.Find(obj::obj_level_controller);
    if (!controller) return game.Check(false, "the level controller");
    const int32_t enemies[] = {obj::obj_turtle_multi, obj::obj_bigTurtle_multi, obj::obj_straightshot_multi};
    const char* names[] = {"the layered turtle", "the big turtle", "the straight shooter"};
    bool seen[3] = {};
    int frame = 0;
    CInstance* shooter = nullptr;
    int shooterFrame = 0;
    for (; frame < 300 && !(seen[0] && seen[1] && seen[2]); ++frame) {
        const double before = Var(controller, slot::enemy_count);
        game.RunFrames(1);
        int appeared = 0;
        for (int n = 0; n < 3; ++n) {
            if (seen[n] || game.CountOf(enemies[n]) == 0) continue;
            seen[n] = true;
            ++appeared;
            game.CheckEqual(game.CountOf(enemies[n]), 1, std::string(names[n]) + " made once");
        }
        if (appeared > 0)
            game.CheckEqual(Var(controller, slot::enemy_count) - before, double(appeared),
                            "the enemy count rises with each new enemy, frame " + std::to_string(frame));
        if (!shooter && seen[2]) {
            shooter = game.Find(obj::obj_straightshot_multi);
            shooterFrame = frame;
        }
    }
    for (int n = 0; n < 3; ++n) game.Check(seen[n], std::string(names[n]) + " of the level's first group");
    if (!shooter) return;
    CInstance* big = game.Find(obj::obj_bigTurtle_multi);
    if (big) {
        game.CheckEqual(Var(big, slot::grid_width), 40.0, "the big turtle's grid width, ceil(1280 / 32)");
        game.CheckEqual(Var(big, slot::grid_height), 23.0, "the big turtle's grid height, ceil(720 / 32)");
    }
    game.CheckEqual(double(shooter->x), 150.0, "the shooter made at its entry");
    game.CheckEqual(double(shooter->y), 600.0, "the shooter made at its entry");
    // Its grow-in: it stands where it was made until spawnGrow has run out, then moves off at
    // twice its starting speed of 1.
    // Frames run since the one it appeared in (its first step may come in that frame or the next).
    int growing = frame - (shooterFrame + 1);
    while (Var(shooter, slot::spawnGrow) > 1e-9 && growing < 150) {
        if (double(shooter->x) != 150.0 || double(shooter->y) != 600.0)
            return game.Check(false, "standing still while growing in, frame " + std::to_string(growing));
        game.RunFrames(1);
        ++growing;
        if (game.Find(obj::obj_straightshot_multi) != shooter) return game.Check(false, "the shooter lives on");
    }
    game.Check(growing >= 99 && growing <= 100, "grown in after 100 steps: " + std::to_string(growing));
    game.CheckNear(std::hypot(double(shooter->x) - 150.0, double(shooter->y) - 600.0), 2.0, 1e-3,
                   "its first move is twice its speed of 1");
    game.RunFrames(600 - (shooterFrame + 1 + growing));
    game.Check(!Error_Occurred(), "no runtime error with the turtles and the shooter: " + Error_LastText());
}

TEST(TurtlesInGame, TurtlesAndAStraightShooterFromTheLevel)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        TurtlesAndAShooterFromTheLevel(game);
    });
}

// The shooter's two diamonds read back from a surface: the outer one 45 pixels from the centre
// along the axes in the first pair of seeker colours, the inner one 27 in the second, and the
// corners of their bounding squares left clear.
void TheShooterDrawsTwoDiamonds(GameChild& game)
{
    const std::string level = LevelWith({});
    WriteSaveFile("room_aim_multi.ini", &level);
    if (!game.EnterRoom(room::room_aim_multi)) return game.Check(false, "room_aim_multi is entered");
    CInstance* controller = game.Find(obj::obj_level_controller);
    if (!controller) return game.Check(false, "the level controller");
    CallNamed(controller, "instance_create", 48, 48, obj::obj_straightshot_multi);
    CInstance* shooter = game.Find(obj::obj_straightshot_multi);
    if (!shooter) return game.Check(false, "the shooter made");
    constexpr double kRed = 255, kBlue = 16711680;
    for (const auto& [colour, value] : {std::pair{palette::seeker_color1, kRed}, std::pair{palette::seeker_color2, kRed},
                                        std::pair{palette::seeker_color3, kBlue}, std::pair{palette::seeker_color4, kBlue}})
        Cell_Set(Global_Cell(global_slot::first_colour + colour), value);
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 0.0);
    Cell_Set(Self_Cell(shooter, slot::grow), 0.0);
    Cell_Set(Self_Cell(shooter, slot::spawnGrow), 0.0);
    Builtin_SetReal(shooter, game_variable::view_xview, 0.0, Element(0));
    Builtin_SetReal(shooter, game_variable::view_yview, 0.0, Element(0));
    const HeldValue surface = CallNamed(shooter, "surface_create", 96, 96);
    CallNamed(shooter, "surface_set_target", surface);
    CallNamed(shooter, "draw_clear", 0);
    ksl_Object_obj_straightshot_multi_Draw_0(shooter, shooter);
    CallNamed(shooter, "surface_reset_target");
    const auto pixel = [&](int x, int y) { return CallNamed(shooter, "surface_getpixel", surface, x, y).Real(); };
    struct Point {
        int dx, dy;
        double colour;
        const char* what;
    };
    const Point points[] = {
        {0, 0, kBlue, "the centre, inner diamond"},        {12, 12, kBlue, "inner, 24 along the axes"},
        {-20, 0, kBlue, "inner, 20 left"},                 {35, 0, kRed, "outer, 35 right"},
        {0, -40, kRed, "outer, 40 up"},                    {20, 20, kRed, "outer, 40 along the axes"},
        {-16, 16, kRed, "inner edge passed: 32 along the axes"}, {30, 30, 0, "past the outer diamond: 60 along the axes"},
        {-28, -28, 0, "the bounding square's corner"},    {-20, -20, kRed, "outer, up and left"},
        {15, -25, kRed, "outer, up and right"},            {-10, -10, kBlue, "inner, up and left"},
    };
    for (const Point& point : points) game.CheckEqual(pixel(48 + point.dx, 48 + point.dy), point.colour, point.what);
    CallNamed(shooter, "surface_free", surface);
    game.Check(!Error_Occurred(), "no runtime error drawing the shooter: " + Error_LastText());
}

TEST(TurtlesInGame, TheStraightShooterDrawsTwoDiamonds)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        TheShooterDrawsTwoDiamonds(game);
    }, {.drawsFrames = true});
}

}  // namespace
