// The trail controller: its store after creation, the single-instance rule, the easing of the
// points behind a still bullet (twice for two draws), which trails its draw shows on a surface,
// the view test of one trail, and a draw with no pool to follow.
#include <gtest/gtest.h>

#include <string>

#include "game/projectile_objects/projectile_test_kit.h"

namespace {

using namespace projectile_test::names;

double Point(CInstance* trails, int32_t array, int trail, int point)
{
    return Cell_ElementReal(Self_Cell(trails, array), Element2(trail, point));
}
void SetPoint(CInstance* trails, int32_t array, int trail, int point, double value)
{
    Cell_SetElement(Self_Cell(trails, array), Element2(trail, point), value);
}
double Of(CInstance* trails, int32_t array, int trail) { return Cell_ElementReal(Self_Cell(trails, array), Element(trail)); }
void SetOf(CInstance* trails, int32_t array, int trail, double value)
{
    Cell_SetElement(Self_Cell(trails, array), Element(trail), value);
}

// Trail slot `trail` following pool slot `bullet`, with `points` points laid out to the left of
// (x, y), 10 pixels apart.
void Lay(CInstance* trails, int trail, int bullet, int points, double x, double y)
{
    SetOf(trails, slot::active, trail, 1);
    SetOf(trails, slot::draw, trail, 1);
    SetOf(trails, slot::proj_id, trail, bullet);
    SetOf(trails, slot::part_max, trail, points);
    for (int p = 0; p < points; ++p) {
        SetPoint(trails, slot::part_xx, trail, p, x - 10 * p);
        SetPoint(trails, slot::part_qm, trail, p, y);
    }
}

void PlaceBullet(CInstance* pool, int bullet, double x, double y)
{
    Cell_SetElement(Self_Cell(pool, slot::projs_x), Element(bullet), x);
    Cell_SetElement(Self_Cell(pool, slot::projs_y), Element(bullet), y);
}

void TrailStoreAndDraw(GameChild& game, CInstance* globals)
{
    CInstance* pool = Make(globals, obj::obj_projectile_controller);
    CInstance* trails = Newest(obj::obj_projectile_trail_controller);
    if (!trails) trails = Make(globals, obj::obj_projectile_trail_controller);
    if (!pool || !trails) return game.Check(false, "a pool and a trail controller");

    // Every slot, 999 included, starts free with 8 points at the origin; the cursor at 0.
    for (const int trail : {0, 1, 500, 999}) {
        const std::string at = " of slot " + std::to_string(trail);
        game.CheckEqual(Of(trails, slot::active, trail) + Of(trails, slot::draw, trail) + Of(trails, slot::proj_id, trail), 0.0,
                        "active, draw and proj_id" + at);
        game.CheckEqual(Of(trails, slot::part_max, trail), 8.0, "part_max" + at);
        game.CheckEqual(Point(trails, slot::part_xx, trail, 7) + Point(trails, slot::part_qm, trail, 7), 0.0, "point 7" + at);
    }
    game.CheckEqual(Var(trails, slot::num), 0.0, "cursor");
    game.CheckEqual(Var(trails, slot::lerpAmt), 0.6, "easing");

    // A second controller leaves the first alone and goes.
    SetVar(trails, slot::num, 37);
    SetOf(trails, slot::active, 12, 1);
    const double second = effects_test::Create(globals, 0, 0, obj::obj_projectile_trail_controller);
    game.CheckEqual(CountOf(obj::obj_projectile_trail_controller), 1, "one trail controller");
    game.Check(!Alive(second) && Alive(IdOf(trails)), "the first stays");
    game.CheckEqual(Var(trails, slot::num), 37.0, "the first's cursor");
    game.CheckEqual(Of(trails, slot::active, 12), 1.0, "the first's store");
    SetOf(trails, slot::active, 12, 0);

    // Behind a still bullet every point covers 60 % of its distance to the moved point in front;
    // two draws ease twice.
    PlaceBullet(pool, 5, 100, 200);
    Lay(trails, 999, 5, 5, 100, 200);
    Draw(trails);
    game.CheckNear(Point(trails, slot::part_xx, 999, 1), 96, 1e-9, "point 1 after a draw");
    game.CheckNear(Point(trails, slot::part_xx, 999, 2), 89.6, 1e-9, "point 2 after a draw");
    game.CheckNear(Point(trails, slot::part_xx, 999, 4), 60 + 0.6 * (Point(trails, slot::part_xx, 999, 3) - 60), 1e-9,
                   "point 4 follows the moved point 3");
    game.CheckEqual(Point(trails, slot::part_qm, 999, 4), 200.0, "the points keep the bullet's row");
    Draw(trails);
    game.CheckNear(Point(trails, slot::part_xx, 999, 1), 98.4, 1e-9, "point 1 after a second draw");
    // The head follows the bullet.
    PlaceBullet(pool, 5, 130, 210);
    Draw(trails);
    game.CheckEqual(Point(trails, slot::part_xx, 999, 0), 130.0, "head x on the bullet");
    game.CheckEqual(Point(trails, slot::part_qm, 999, 0), 210.0, "head y on the bullet");
    SetOf(trails, slot::active, 999, 0);

    // On a surface: a live trail shows its head disc (radius 8 to 9) in bulletColor and its
    // points behind it; one point draws the head alone; a freed trail shows nothing.
    effects_test::Canvas picture(globals, 256, 128);
    const double bullet = Colour(palette::bulletColor);
    const struct {
        int points;
        double active;
        bool head, tail;
    } rows[] = {{8, 1, true, true}, {1, 1, true, false}, {8, 0, false, false}};
    for (const auto& row : rows) {
        const std::string what = std::to_string(row.points) + " points, active " + std::to_string(int(row.active));
        PlaceBullet(pool, 7, 200, 64);
        Lay(trails, 300, 7, row.points, 200, 64);
        for (int p = 1; p < 8; ++p) SetPoint(trails, slot::part_xx, 300, p, 40);   // a tail far behind
        SetOf(trails, slot::active, 300, row.active);
        picture.Draw([&] { Draw(trails); });
        game.CheckEqual(picture.Pixel(200, 64) == bullet && picture.Pixel(207, 64) == bullet, row.head, what + ": head disc");
        game.CheckEqual(picture.Lit(180, 40, 220, 90) - picture.Lit(191, 55, 210, 74) == 0, true, what + ": nothing past radius 9");
        game.CheckEqual(picture.Lit(0, 0, 170, 128) > 0, row.tail, what + ": points behind the head");
    }
    SetOf(trails, slot::active, 300, 0);

    // With no pool to follow, a live trail draws nothing and raises no error.
    QuietErrors();
    Lay(trails, 300, 7, 8, 200, 64);
    CallNamed(pool, "instance_destroy");
    picture.Draw([&] { Draw(trails); });
    game.CheckEqual(picture.Lit(0, 0, 256, 128), 0, "nothing drawn without a pool");
    game.CheckEqual(Reported(), std::string(), "no error without a pool");
    SetOf(trails, slot::active, 300, 0);

    // The view test of trail slot i, strict with a margin of 32: a head exactly 32 left of the
    // view neither clears nor sets the flag.
    const double left = Builtin_Real(globals, var::view_xview, Element(0));
    const double top = Builtin_Real(globals, var::view_yview, Element(0));
    const double right = left + Builtin_Real(globals, var::view_wview, Element(0));
    const struct {
        double draw, x, y, after;
    } views[] = {{1, left - 32, top + 50, 1},   {1, left - 32.5, top + 50, 0}, {0, left - 32, top + 50, 0},
                 {0, left - 31, top + 50, 1},   {1, right + 33, top + 50, 0},  {0, right + 31, top - 31, 1},
                 {1, left + 10, top - 40, 0},   {0, right + 31, top - 32, 0}};
    for (const auto& view : views) {
        SetVar(trails, slot::i, 42);
        SetOf(trails, slot::draw, 42, view.draw);
        SetPoint(trails, slot::part_xx, 42, 0, view.x);
        SetPoint(trails, slot::part_qm, 42, 0, view.y);
        Game_RunScript(ksl_Script_draw_check_boundaries_trail, trails, trails);
        game.CheckEqual(Of(trails, slot::draw, 42), view.after,
                        "draw " + std::to_string(int(view.draw)) + " at (" + std::to_string(view.x - left) + ", " +
                            std::to_string(view.y - top) + ") from the view's corner");
    }
}

TEST(TrailController, KeepsEasesAndDrawsItsTrails)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        SetState("active");
        TrailStoreAndDraw(game, globals);
    });
}

}  // namespace
