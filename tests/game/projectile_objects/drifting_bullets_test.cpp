// The bullets the engine moves: the speed-up bullet's acceleration by steps and by room speed, the
// parking at walls with a blip, the unpainting bullet's gift back to a wall's layer and group, the
// pooled bullet's waiting and parking, the wall-passing bullet's quiet end, the surface-trail
// bullet's wall and completion endings and the large bullet's flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/projectile_objects/projectile_test_kit.h"

namespace {

using namespace projectile_test::names;

double Player() { return Colour(palette::player1Color); }

double Pitch(CInstance* any) { return CallNamed(any, "audio_sound_get_pitch", snd::snd_bullet2).Real(); }

void SpeedUpBulletAccelerates(GameChild& game, CInstance* globals)
{
    // Speed after n accelerating steps: 0.0001 plus the squares of 0.01, 0.019, 0.028, ...
    const struct {
        int steps;
        double speed;
    } rows[] = {{10, 0.032285}, {20, 0.23637}, {47, 2.913771}, {48, 3.10126}, {52, 3.931586}, {53, 4.16007}, {70, 4.16007}};
    for (const auto& row : rows) {
        CInstance* bullet = Make(globals, obj::obj_projectile_speedup, 400, 400);
        Step(bullet, row.steps);
        game.CheckNear(Builtin_Real(bullet, var::speed), row.speed, 2e-6, "speed after " + std::to_string(row.steps) + " steps");
        CallNamed(bullet, "instance_destroy");
    }
    // Alarm 4 ends the acceleration after 0.8 seconds: at 120 and 60 the cap comes first, at 30
    // and 25 the alarm, in the alarm stage of its 24th or 20th frame, after that frame's repeated
    // step and before its own (47 and 39 steps).
    const struct {
        double roomSpeed;
        int frames;
        double speed;
    } rooms[] = {{120, 100, 4.16007}, {60, 50, 4.16007}, {30, 30, 2.913771}, {25, 25, 1.677919}};
    for (const auto& room : rooms) {
        SetRoomSpeed(globals, room.roomSpeed);
        CInstance* bullet = Make(globals, obj::obj_projectile_speedup, 100, 500);
        game.CheckNear(AlarmSteps(bullet, 4), room.roomSpeed * 0.8, 1e-9, "alarm 4 at " + std::to_string(int(room.roomSpeed)));
        game.RunFrames(room.frames);
        game.CheckNear(Alive(IdOf(bullet)) ? Builtin_Real(bullet, var::speed) : -1, room.speed, 2e-6,
                       "final speed at " + std::to_string(int(room.roomSpeed)));
        if (Alive(IdOf(bullet))) CallNamed(bullet, "instance_destroy");
    }
    SetRoomSpeed(globals, 60);
}

void WallsParkAndUnpaint(GameChild& game, CInstance* globals)
{
    CInstance* layer = Record(globals, obj::obj_layer, "active", 2);
    CInstance* group = Record(globals, obj::obj_group, "active", 4);
    CInstance* wall = Wall(globals, obj::obj_wall_diamond_multi, layer, group, 600, 600);
    if (!wall) return game.Check(false, "a layered wall to touch");
    // The speed-up and unpainting bullets park at a layered wall with a blip; only the unpainting
    // one changes a painted wall, giving it back to its layer and group once.
    const struct {
        int32_t object;
        double painted;
        double paintedAfter, layerAfter, groupAfter;
    } rows[] = {{obj::obj_projectile_unpaint, 1, 0, 3, 5},
                {obj::obj_projectile_unpaint, 0, 0, 2, 4},
                {obj::obj_projectile_speedup, 1, 1, 2, 4}};
    for (const auto& row : rows) {
        const std::string what = std::string(row.object == obj::obj_projectile_unpaint ? "unpainting" : "speed-up") +
                                 " bullet on a wall with painted " + std::to_string(int(row.painted));
        SetVar(wall, slot::painted, row.painted);
        SetVar(layer, slot::totalObjects, 2);
        SetVar(group, slot::totalObjects, 4);
        StopAllSounds();
        CInstance* bullet = Make(globals, row.object, 590, 600);
        const double id = IdOf(bullet);
        Collide(bullet, obj::obj_wallParent_multi, wall);
        CInstance* parked = AnyById(id);
        game.Check(parked && parked->deactivated, what + ": deactivated, not destroyed");
        if (parked) game.Check(X(parked) == -200 && Y(parked) == -200, what + ": parked at (-200, -200)");
        game.CheckEqual(VoicesOf(snd::snd_bullet2), 1, what + ": one blip");
        const double pitch = Pitch(globals);
        game.Check(pitch >= 4 && pitch < 8, what + ": pitch from 4 to 8, got " + std::to_string(pitch));
        game.CheckEqual(Var(wall, slot::painted), row.paintedAfter, what + ": painted");
        game.CheckEqual(Var(layer, slot::totalObjects), row.layerAfter, what + ": layer count");
        game.CheckEqual(Var(group, slot::totalObjects), row.groupAfter, what + ": group count");
        if (parked) CallNamed(parked, "instance_destroy");
    }
    // In flight it is the engine that moves it, 2 pixels a frame.
    CInstance* passing = Make(globals, obj::obj_projectile_unpaint, 300, 300);
    game.RunFrames(1);
    game.CheckEqual(X(passing), 302.0, "the unpainting bullet moves 2 pixels a frame");
    CallNamed(passing, "instance_destroy");
    StopAllSounds();
}

void PooledBulletWaitsAndParks(GameChild& game, CInstance* globals)
{
    // A new one waits deactivated where it was made, its alarms at full time.
    const double id = effects_test::Create(globals, 300, 200, obj::obj_projectile_pool);
    CInstance* bullet = AnyById(id);
    if (!bullet) return game.Check(false, "the pooled bullet exists");
    game.Check(bullet->deactivated, "a new pooled bullet waits deactivated");
    game.CheckEqual(AlarmSteps(bullet, 0), 480.0, "its alarm 0 at room_speed x 8");
    game.CheckNear(AlarmSteps(bullet, 2), 456.0, 1e-9, "its alarm 2 at room_speed x 7.6");
    game.RunFrames(2);
    game.CheckEqual(X(bullet), 300.0, "a waiting bullet does not move");
    game.CheckEqual(AlarmSteps(bullet, 0), 480.0, "a waiting bullet's alarm stands still");
    // Woken, it flies from where it was made at 2 pixels a frame.
    CallNamed(globals, "instance_activate_all");
    game.RunFrames(3);
    game.Check(!bullet->deactivated, "woken, it flies");
    game.CheckEqual(X(bullet), 306.0, "3 frames at 2 pixels");
    game.CheckEqual(AlarmSteps(bullet, 0), 477.0, "its alarm runs while it flies");
    // Its life, the room edge, the completion and the room's end park it, never destroy it.
    const struct {
        const char* what;
        double x;
        const char* state;
        int32_t event, number;
    } endings[] = {{"alarm 0", 300, "active", EventType::Alarm, 0},
                   {"the room edge", -10.5, "active", EventType::Step, 0},
                   {"the completion", 300, "complete", EventType::Step, 0},
                   {"room end", 300, "active", EventType::Other, 5}};
    std::vector<double> made{id};
    for (const auto& ending : endings) {
        const double next = effects_test::Create(globals, ending.x, 200, obj::obj_projectile_pool);
        made.push_back(next);
        CInstance* pooled = AnyById(next);
        CallNamed(globals, "instance_activate_object", next);
        SetState(ending.state);
        const int dots = DotsAt(ending.x + 6, 206, Player());
        Perform(pooled, ending.event, ending.number);
        SetState("active");
        game.Check(AnyById(next) && pooled->deactivated && X(pooled) == -200 && Y(pooled) == -200,
                   std::string(ending.what) + " parks the pooled bullet");
        if (std::string(ending.state) == "complete")
            game.CheckEqual(DotsAt(ending.x + 6, 206, Player()) - dots, 8, "the completion's 8 dots at (x + 6, y + 6)");
    }
    // A parked one woken parks again in its next step.
    CallNamed(globals, "instance_activate_all");
    game.RunFrames(1);
    for (size_t n = 0; n < made.size(); ++n) {
        CInstance* pooled = AnyById(made[n]);
        game.Check(pooled && pooled->deactivated == (n > 0),
                   "after waking all, pooled bullet " + std::to_string(n) + (n > 0 ? " parks again" : " flies on"));
        if (pooled) CallNamed(globals, "instance_activate_object", made[n]);
    }
    // Destroyed from outside, a pooled bullet is simply gone.
    const int dotsBefore = CountOf(obj::obj_wallParticles);
    for (const double pooled : made)
        if (CInstance* instance = AnyById(pooled)) CallNamed(instance, "instance_destroy");
    game.CheckEqual(CountOf(obj::obj_wallParticles), dotsBefore, "destroyed pooled bullets make no dots");
    for (const double pooled : made) game.Check(!AnyById(pooled), "a destroyed pooled bullet is gone");
}

void OtherBulletsEnd(GameChild& game, CInstance* globals)
{
    // The wall-passing bullet: alarm 0 ends it without a dot; its step runs once a frame at 60.
    CInstance* passer = Make(globals, obj::obj_projectile_wallpass, 300, 300);
    SetVar(passer, slot::sine, 1);
    game.RunFrames(2);
    game.CheckNear(X(passer), 300 + 2 * std::cos(0.5 * M_PI / 180) + 2 * std::cos(M_PI / 180), 1e-3,
                   "wall-passing bullet flies 2 pixels a frame, weaving");
    game.CheckNear(Var(passer, slot::sineNum), 1.01, 1e-12, "one weave turn a frame at 60");
    const int dots = CountOf(obj::obj_wallParticles);
    Alarm(passer, 0);
    game.Check(!Alive(IdOf(passer)), "alarm 0 ends the wall-passing bullet");
    game.CheckEqual(CountOf(obj::obj_wallParticles), dots, "with no dots");

    // The surface-trail bullet: a wall of either kind ends it with a blip; the completion makes
    // exactly 8 dots at (x + 6, y + 6).
    for (const int32_t walls : {obj::obj_wallParent, obj::obj_wallParent_multi}) {
        StopAllSounds();
        CInstance* bullet = Make(globals, obj::obj_projectile_surfaceTrail, 300, 300);
        Collide(bullet, walls, globals);
        game.Check(!Alive(IdOf(bullet)), "a wall ends the surface-trail bullet");
        game.CheckEqual(VoicesOf(snd::snd_bullet2), 1, "with one blip");
        const double pitch = Pitch(globals);
        game.Check(pitch >= 4 && pitch < 8, "at a pitch from 4 to 8, got " + std::to_string(pitch));
    }
    StopAllSounds();
    CInstance* completed = Make(globals, obj::obj_projectile_surfaceTrail, 333, 222);
    const int before = CountOf(obj::obj_wallParticles);
    SetState("complete");
    Step(completed);
    SetState("active");
    game.Check(!Alive(IdOf(completed)), "the completion ends the surface-trail bullet");
    game.CheckEqual(DotsAt(339, 228, Player()), 8, "8 dots at (x + 6, y + 6)");
    game.CheckEqual(CountOf(obj::obj_wallParticles) - before, 8, "and no others");

    // The large bullet flies 120 pixels a second at 60 and 240 at 120, through the walls it has
    // no mask to touch.
    for (const double roomSpeed : {60.0, 120.0}) {
        SetRoomSpeed(globals, roomSpeed);
        CInstance* large = Make(globals, obj::obj_largeProjectile, 100, 700);
        game.RunFrames(int(roomSpeed));
        game.CheckNear(Alive(IdOf(large)) ? X(large) : -1, 100 + 2 * roomSpeed, 1e-6,
                       "large bullet after one second at " + std::to_string(int(roomSpeed)));
        if (Alive(IdOf(large))) CallNamed(large, "instance_destroy");
    }
    SetRoomSpeed(globals, 60);
}

void NoBulletCrossesARoomChange(GameChild& game, CInstance* globals)
{
    // A flying pooled bullet parks in the old room's end; the others end there; none of the
    // persistent ones reaches the next room.
    const double pooled = effects_test::Create(globals, 300, 300, obj::obj_projectile_pool);
    CallNamed(globals, "instance_activate_object", pooled);
    const int32_t objects[] = {obj::obj_projectile,          obj::obj_projectile_wallpass, obj::obj_smallProjectile,
                               obj::obj_largeProjectile,     obj::obj_projectile_surfaceTrail, obj::obj_projectile_speedup,
                               obj::obj_projectile_unpaint};
    std::vector<double> others;
    for (const int32_t object : objects) others.push_back(effects_test::Create(globals, 400, 300, object));
    game.RunFrames(1);
    game.Check(!AnyById(pooled)->deactivated, "the pooled bullet flies before the change");
    game.Check(game.EnterRoom(game_room::room_level_editor), "another room is entered");
    CInstance* left = AnyById(pooled);
    game.Check(!left || (left->deactivated && X(left) == -200 && Y(left) == -200), "the pooled bullet parked in the old room");
    game.CheckEqual(CountOf(obj::obj_projectile_pool), 0, "no pooled bullet in the new room");
    for (size_t n = 0; n < others.size(); ++n)
        game.Check(!Alive(others[n]), "instance bullet of object " + std::to_string(objects[n]) + " stayed behind");
}

TEST(DriftingBullets, AccelerateParkUnpaintAndEnd)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        SetState("active");
        SpeedUpBulletAccelerates(game, globals);
        WallsParkAndUnpaint(game, globals);
        PooledBulletWaitsAndParks(game, globals);
        OtherBulletsEnd(game, globals);
        NoBulletCrossesARoomChange(game, globals);
    });
}

}  // namespace
