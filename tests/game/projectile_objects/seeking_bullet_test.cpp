// The seeking bullet: its steering schedule and turns, its speed caps in straight and homing
// mode, its aim with no head in the room, its life outside the room and its trail and burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/projectile_objects/projectile_test_kit.h"

namespace {

using namespace projectile_test::names;

CInstance* Seeker(CInstance* globals, double x, double y, double mode)
{
    CInstance* seeker = Make(globals, obj::obj_projectileSeeking, x, y);
    if (seeker) SetVar(seeker, slot::mode, mode);
    return seeker;
}

void Aim(CInstance* seeker, double x, double y)
{
    SetVar(seeker, slot::target, 1);
    SetVar(seeker, slot::target_x, x);
    SetVar(seeker, slot::target_y, y);
}

void SeekingBulletSteers(GameChild& game, CInstance* globals)
{
    // From image_angle 0 towards a point far straight above: 10 degrees at each sixth step from
    // the third, 90 at the 51st; the steps between leave the heading alone. Until the first
    // steering it flies where its create aimed it: at (0, 0), with no head in the room.
    CInstance* seeker = Seeker(globals, 500, 500, 1);
    if (!seeker) return game.Check(false, "a seeking bullet");
    Aim(seeker, 500, -1.0e7);
    const struct {
        int step;
        double heading;
    } rows[] = {{1, 0}, {2, 0}, {3, 10}, {8, 10}, {9, 20}, {45, 80}, {50, 80}, {51, 90}, {57, 90}};
    int done = 0;
    for (const auto& row : rows) {
        Step(seeker, row.step - done);
        done = row.step;
        game.CheckNear(Builtin_Real(seeker, var::image_angle), row.heading, 1e-3, "heading after step " + std::to_string(row.step));
        game.CheckNear(Builtin_Real(seeker, var::direction), row.step < 3 ? 135 : row.heading, 1e-3,
                       "direction after step " + std::to_string(row.step));
    }
    game.CheckEqual(Builtin_Real(seeker, var::speed), 0.0, "the engine never moves it");
    CallNamed(seeker, "instance_destroy");

    // A difference of exactly 180 turns by +10, of exactly -180 by -10; within Turn_Speed it lands.
    const struct {
        double angle;
        double targetDy;
        double after;
    } turns[] = {{90, 1000, 100}, {270, -1000, 260}, {85, -1000, 90}, {80, -1000, 90}, {79, -1000, 89}};
    for (const auto& turn : turns) {
        CInstance* one = Seeker(globals, 400, 400, 1);
        Aim(one, 400, 400 + turn.targetDy);
        Builtin_SetReal(one, var::image_angle, turn.angle);
        SetVar(one, slot::counter, 6);
        Step(one);
        game.CheckNear(Builtin_Real(one, var::image_angle), turn.after, 1e-9,
                       "from " + std::to_string(int(turn.angle)) + " towards " + (turn.targetDy > 0 ? "270" : "90"));
        CallNamed(one, "instance_destroy");
    }

    // No steering unless the game is active.
    SetState("dead");
    CInstance* idle = Seeker(globals, 400, 400, 1);
    Aim(idle, 400, -1000);
    Step(idle, 3);
    game.CheckEqual(Builtin_Real(idle, var::image_angle), 0.0, "no steering while the game is not active");
    SetState("active");
    CallNamed(idle, "instance_destroy");
}

void SeekingBulletSpeedsAimAndLife(GameChild& game, CInstance* globals)
{
    // Straight: 2.84 after 46 steps; homing: 2.81 after 181; then nothing more.
    const struct {
        double mode;
        int steps;
        double speed;
    } rows[] = {{0, 45, 2.8}, {0, 46, 2.84}, {0, 60, 2.84}, {1, 180, 2.8}, {1, 181, 2.81}, {1, 200, 2.81}};
    for (const auto& row : rows) {
        CInstance* seeker = Seeker(globals, 800, 500, row.mode);
        Aim(seeker, 800, 500);
        Step(seeker, row.steps);
        game.CheckNear(Var(seeker, slot::moveSpeed), row.speed, 1e-9,
                       "moveSpeed in mode " + std::to_string(int(row.mode)) + " after " + std::to_string(row.steps) + " steps");
        CallNamed(seeker, "instance_destroy");
    }

    // With no head in the room it aims at (0, 0).
    game.CheckEqual(CountOf(obj::obj_player), 0, "no head in the room");
    CInstance* seeker = Seeker(globals, 300, 400, 0);
    game.CheckNear(Builtin_Real(seeker, var::direction), std::atan2(400.0, -300.0) * 180 / M_PI, 1e-5, "aimed at (0, 0)");
    game.CheckEqual(Var(seeker, slot::player), -4.0, "player is noone");
    game.CheckEqual(AlarmSteps(seeker, 0), 180.0, "life of room_speed x 3");
    game.CheckNear(AlarmSteps(seeker, 1), 132.0, 1e-9, "alarm 1 at room_speed x 2.2");
    CInstance* line = Instance(Var(seeker, slot::line_drawing));
    game.Check(line && Var(line, slot::ID) == IdOf(seeker), "its line drawing knows it");

    // Outside the room it flies on until its life ends, then bursts 4 dots in dots_lines_color.
    Place(seeker, -300, -300);
    game.RunFrames(5);
    game.Check(Alive(IdOf(seeker)), "outside the room it keeps flying");
    const double x = X(seeker);
    const double y = Y(seeker);
    const int dots = DotsAt(x, y, Colour(palette::dots_lines_color));
    Alarm(seeker, 0);
    game.Check(!Alive(IdOf(seeker)), "alarm 0 ends it");
    game.CheckEqual(DotsAt(x, y, Colour(palette::dots_lines_color)) - dots, 4, "4 dots where it ended");

    // Homing trail: a line point every third step (steps 2, 5, ...) or, with the line drawing's
    // cross_hatch set, every fifth (steps 1, 6, ...), into the line drawing's lists.
    const struct {
        double crossHatch;
        int counts[6];
        int firstStep;
    } trails[] = {{0, {0, 1, 1, 1, 2, 2}, 2}, {1, {1, 1, 1, 1, 1, 2}, 1}};
    for (const auto& trail : trails) {
        const std::string with = trail.crossHatch > 0 ? " with cross_hatch" : " without cross_hatch";
        CInstance* homing = Seeker(globals, 600, 300, 1);
        Aim(homing, 600, 300);
        CInstance* drawing = Instance(Var(homing, slot::line_drawing));
        if (!drawing) return game.Check(false, "the seeking bullet's line drawing");
        SetVar(drawing, slot::cross_hatch, trail.crossHatch);
        const double xs = Var(drawing, slot::x_coords);
        double firstX = 0, firstY = 0;
        for (int step = 1; step <= 6; ++step) {
            Step(homing);
            if (step == trail.firstStep) {
                firstX = X(homing);
                firstY = Y(homing);
            }
            game.CheckEqual(CallNamed(globals, "ds_list_size", xs).Real(), double(trail.counts[step - 1]),
                            "line points after step " + std::to_string(step) + with);
        }
        game.CheckEqual(CallNamed(globals, "ds_list_find_value", xs, 0).Real(), firstX, "the first point's x" + with);
        game.CheckEqual(CallNamed(globals, "ds_list_find_value", Var(drawing, slot::y_coords), 0).Real(), firstY,
                        "the first point's y" + with);
        CallNamed(homing, "instance_destroy");
    }
}

TEST(SeekingBullet, SteersSpeedsUpAimsAndLives)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        SetState("active");
        SetRoomSpeed(globals, 60);
        SeekingBulletSteers(game, globals);
        SeekingBulletSpeedsAimAndLife(game, globals);
    });
}

}  // namespace
