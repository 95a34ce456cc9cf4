// The basic instance bullet and the turtles' small bullet: how far they fly a frame at 60 and 120
// steps a second once they take their speed over, where they end and with which bursts, and what
// their draws put on a surface.
#include <gtest/gtest.h>

#include <string>

#include "game/projectile_objects/projectile_test_kit.h"

namespace {

using namespace projectile_test::names;

// The palette's colours as the set-up object keeps them (it eases the globals towards its own
// copies every step, so they are read, not set).
double Bullet() { return Colour(palette::bulletColor); }
double Player() { return Colour(palette::player1Color); }

void BasicBulletFliesAndEnds(GameChild& game, CInstance* globals)
{
    // A shooter's speed 4: 8 pixels a frame at 60 (two steps), 4 at 120; the speed is then held in
    // move_speed and speed reads 0.
    const struct {
        double roomSpeed;
        double perFrame;
    } rows[] = {{60, 8}, {120, 4}, {30, 8}};
    for (const auto& row : rows) {
        const std::string at = " at " + std::to_string(int(row.roomSpeed));
        SetRoomSpeed(globals, row.roomSpeed);
        CInstance* bullet = Make(globals, obj::obj_projectile, 200, 300);
        Builtin_SetReal(bullet, var::speed, 4);
        const double id = IdOf(bullet);
        game.RunFrames(1);
        game.Check(Alive(id), "bullet flies" + at);
        if (!Alive(id)) continue;
        game.CheckEqual(X(bullet), 200 + row.perFrame, "x after a frame" + at);
        game.CheckEqual(Y(bullet), 300.0, "y stays with direction 0" + at);
        game.CheckEqual(Builtin_Real(bullet, var::speed), 0.0, "speed after the take-over" + at);
        game.CheckEqual(Var(bullet, slot::move_speed), 4.0, "move_speed" + at);
        Builtin_SetReal(bullet, var::direction, 90);
        game.RunFrames(1);
        game.CheckEqual(X(bullet), 200 + row.perFrame, "x after turning up" + at);
        game.CheckNear(Y(bullet), 300 - row.perFrame, 1e-9, "y after turning up" + at);
        CallNamed(bullet, "instance_destroy");
    }
    SetRoomSpeed(globals, 60);

    // The room edge: exactly 10 pixels out lives, further out ends with the destroy burst of 5
    // dots in bulletColor at its position.
    const struct {
        double x, y;
        bool lives;
    } edges[] = {{-10, 300, true}, {-10.5, 300, false}, {400, -10, true}, {400, -10.25, false}};
    for (const auto& edge : edges) {
        const std::string where = "bullet at (" + std::to_string(edge.x) + ", " + std::to_string(edge.y) + ")";
        CInstance* bullet = Make(globals, obj::obj_projectile, edge.x, edge.y);
        const double id = IdOf(bullet);
        const int before = DotsAt(edge.x, edge.y, Bullet());
        Step(bullet);
        game.CheckEqual(Alive(id), edge.lives, where + " lives");
        game.CheckEqual(DotsAt(edge.x, edge.y, Bullet()) - before, edge.lives ? 0 : 5, where + ": burst dots");
        if (Alive(id)) CallNamed(bullet, "instance_destroy");
    }

    // The level's completion: 8 dots of player1Color 6 right of and below it, then 5 of
    // bulletColor at it, and it is gone; any other state or a value that is no text leaves it.
    CInstance* bullet = Make(globals, obj::obj_projectile, 500, 400);
    SetState("complete");
    Step(bullet);
    game.Check(!Alive(IdOf(bullet)), "a completed level ends the bullet");
    game.CheckEqual(DotsAt(506, 406, Player()), 8, "completion dots in player1Color at (x + 6, y + 6)");
    game.CheckEqual(DotsAt(500, 400, Bullet()), 5, "destroy dots in bulletColor at (x, y)");
    Cell_Set(Global_Cell(global::gameState), 1.0);
    CInstance* stays = Make(globals, obj::obj_projectile, 520, 400);
    Step(stays);
    game.Check(Alive(IdOf(stays)), "a state that is no text completes nothing");
    SetState("active");

    // Room end: the bullet bursts in the old room.
    RoomEnd(stays);
    game.Check(!Alive(IdOf(stays)), "room end ends the bullet");
    game.CheckEqual(DotsAt(520, 400, Bullet()), 5, "room end burst");

    // Its life: alarm 0 at room_speed x 8, alarm 1 at 1.
    CInstance* timed = Make(globals, obj::obj_projectile, 300, 300);
    game.CheckEqual(AlarmSteps(timed, 0), 480.0, "alarm 0 at 60");
    game.CheckEqual(AlarmSteps(timed, 1), 1.0, "alarm 1");
    Alarm(timed, 0);
    game.Check(!Alive(IdOf(timed)), "alarm 0 ends it");
}

void BasicBulletDraws(GameChild& game, CInstance* globals)
{
    effects_test::Canvas picture(globals, 64, 64);
    CInstance* bullet = Make(globals, obj::obj_projectile, 32, 32);
    double colourAfter = -1;
    picture.Draw([&] {
        Draw(bullet);
        colourAfter = CallNamed(globals, "draw_get_colour").Real();
    });
    // A disc of radius 6 to 8 in bulletColor.
    game.CheckEqual(picture.Pixel(32, 32), Bullet(), "disc centre");
    game.CheckEqual(picture.Pixel(37, 32), Bullet(), "disc 5 right");
    game.CheckEqual(picture.Pixel(32, 27), Bullet(), "disc 5 up");
    game.CheckEqual(picture.Pixel(41, 32), 0.0, "nothing 9 right");
    game.CheckEqual(colourAfter, Bullet(), "draw colour left at bulletColor");
    // Not drawn while draw is 0, and the trail points then stay.
    SetVar(bullet, slot::draw, 0);
    Place(bullet, 40, 40);
    picture.Draw([&] { Draw(bullet); });
    game.CheckEqual(picture.Lit(0, 0, 64, 64), 0, "nothing drawn with draw 0");
    game.CheckEqual(Trail(bullet, slot::xx, 0), 32.0, "head point kept with draw 0");

    // The eased trail: each point closes 0.6 of its gap to the moved point in front.
    SetVar(bullet, slot::draw, 1);
    SetVar(bullet, slot::bulletTrail, 0);
    Place(bullet, 32, 32);
    for (int i = 0; i < 8; ++i) {
        SetTrail(bullet, slot::xx, i, 32 - 10 * i);
        SetTrail(bullet, slot::qm, i, 32);
    }
    picture.Draw([&] { Draw(bullet); });
    game.CheckNear(Trail(bullet, slot::xx, 1), 32 - 10 + 6, 1e-9, "point 1 eased by 0.6");
    game.CheckNear(Trail(bullet, slot::xx, 2), (32 - 20) + 0.6 * (28 - (32 - 20)), 1e-9, "point 2 follows the moved point 1");
    game.CheckEqual(Var(bullet, slot::j_alpha), 0.125, "j_alpha of the last segment");
    game.CheckEqual(Var(bullet, slot::num), 7.0, "num of the last segment");
    const double head = Var(bullet, slot::jGrow);
    game.Check(head >= 1 && head < 4, "head growth from 1 to 4: " + std::to_string(head));
    game.CheckEqual(picture.Pixel(32, 32), Bullet(), "head in bulletColor");
    // With partMax 1 only the head: nothing lit 10 pixels behind it.
    SetVar(bullet, slot::partMax, 1);
    for (int i = 0; i < 8; ++i) SetTrail(bullet, slot::xx, i, 32);
    SetTrail(bullet, slot::xx, 1, 12);
    picture.Draw([&] { Draw(bullet); });
    game.CheckEqual(Trail(bullet, slot::xx, 1), 12.0, "point 1 untouched with partMax 1");
    game.CheckEqual(picture.Lit(0, 0, 20, 64), 0, "nothing drawn behind the head with partMax 1");
    CallNamed(bullet, "instance_destroy");
}

void SmallBulletFliesEndsAndRings(GameChild& game, CInstance* globals)
{
    // 2 x speed a frame at 60 once taken over; speed a frame at 120 by the engine, never taken over.
    const struct {
        double roomSpeed;
        double perFrame;
        double doubleSpeed;
    } rows[] = {{60, 1, 1}, {120, 0.5, 0}};
    for (const auto& row : rows) {
        const std::string at = " at " + std::to_string(int(row.roomSpeed));
        SetRoomSpeed(globals, row.roomSpeed);
        CInstance* small = Make(globals, obj::obj_smallProjectile, 300, 300);
        Builtin_SetReal(small, var::speed, 0.5);
        game.RunFrames(2);
        game.CheckNear(X(small), 300 + 2 * row.perFrame, 1e-6, "small bullet after two frames" + at);
        game.CheckEqual(Var(small, slot::double_speed), row.doubleSpeed, "double_speed" + at);
        CallNamed(small, "instance_destroy");
    }
    SetRoomSpeed(globals, 60);

    // Any wall ends it and leaves a painted wall painted; room end ends it.
    CInstance* layer = Record(globals, obj::obj_layer, "active", 3);
    CInstance* group = Record(globals, obj::obj_group, "active", 3);
    CInstance* wall = Wall(globals, obj::obj_wall_diamond_multi, layer, group, 600, 600);
    SetVar(wall, slot::painted, 1);
    const struct {
        int32_t event;
        int32_t number;
        const char* what;
    } endings[] = {{EventType::Collision, obj::obj_wallParent_multi, "layered wall"},
                   {EventType::Collision, obj::obj_wallParent, "single-layer wall"},
                   {EventType::Other, 5, "room end"},
                   {EventType::Other, 4, "room start"}};
    for (const auto& ending : endings) {
        CInstance* small = Make(globals, obj::obj_smallProjectile, 100, 100);
        Perform(small, ending.event, ending.number, wall);
        game.Check(!Alive(IdOf(small)), std::string("a ") + ending.what + " ends the small bullet");
    }
    game.CheckEqual(Var(wall, slot::painted), 1.0, "the small bullet never unpaints");
    game.CheckEqual(Var(layer, slot::totalObjects), 3.0, "layer count untouched");

    // The ring is drawn in the first 2 x room_speed - 1 draws only; the plain look draws no ring.
    effects_test::Canvas picture(globals, 64, 64);
    CInstance* small = Make(globals, obj::obj_smallProjectile, 32, 32);
    const struct {
        double countBefore;
        double bulletTrail;
        bool ring;
    } draws[] = {{0, 1, true}, {118, 1, true}, {119, 1, false}, {899, 1, false}, {0, 0, false}};
    // Each row is drawn twice from one seed, once as given and once long past the ring's time, so
    // the two pictures differ by the ring alone.
    for (const auto& row : draws) {
        const std::string what =
            "ring with count " + std::to_string(int(row.countBefore)) + ", bulletTrail " + std::to_string(int(row.bulletTrail));
        SetVar(small, slot::bulletTrail, row.bulletTrail);
        SetVar(small, slot::count, 500);
        effects_test::Seed(globals, 7);
        picture.Draw([&] { Draw(small); });
        const int without = picture.Lit(0, 0, 64, 64);
        SetVar(small, slot::count, row.countBefore);
        effects_test::Seed(globals, 7);
        picture.Draw([&] { Draw(small); });
        const int with = picture.Lit(0, 0, 64, 64);
        game.CheckEqual(with > without, row.ring, what + " (" + std::to_string(with) + " against " + std::to_string(without) + ")");
        game.Check(with >= without, what + ": nothing else differs");
    }
    game.CheckEqual(Var(small, slot::count), 1.0, "count after its last draw");
    SetVar(small, slot::count, 899);
    picture.Draw([&] { Draw(small); });
    game.CheckEqual(Var(small, slot::count), 240.0, "count wraps at room_speed x 15 to room_speed x 4");
}

TEST(BasicAndSmallBullets, FlyEndAndDraw)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        game.Check(Bullet() != Player() && Bullet() != 0, "bullet and player colours differ and show");
        SetState("active");
        BasicBulletFliesAndEnds(game, globals);
        BasicBulletDraws(game, globals);
        SmallBulletFliesEndsAndRings(game, globals);
    });
}

}  // namespace
