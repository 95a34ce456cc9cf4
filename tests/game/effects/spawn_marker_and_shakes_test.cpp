// The enemy spawn marker (its ring, wind-up, settling, ends and hatch), the gamepad vibration read
// back from the pad's record, and the screen shake's jitter and rest.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects_test_kit.h"
#include "runner/input/gamepads.h"

namespace {

using namespace effects_test::names;

// Create hands back an instance id, and this turns it into the pointer that the direct event calls
// and the slot reads need. The result is used without a null check by the callers, so a failed
// creation shows up as a crash, not as a failed check.
CInstance* Marker(CInstance* caller, double x = 400, double y = 300)
{
    return Instance(Create(caller, x, y, obj::obj_circleEnemy));
}

// The path slot is passed on as a cell of this marker, so the count is that of the marker's own
// path and not of a shared one.
double PathPoints(CInstance* marker) { return CallNamed(marker, "path_get_number", Self_Cell(marker, slot::path)).Real(); }

// Most checks call the marker's events directly, with the marker as both self and other. One call
// is then exactly one run of the event, with no alarms, movement or frame pacing mixed in.
// RunFrames is used only where the pacing itself is under test.
TEST(SpawnMarker, ItsRingSpinSettlingEndsAndHatch)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        Builtin_SetReal(globals, var::room_speed, 60);
        Cell_Set(Global_Cell(global::gameState), "active");

        CInstance* marker = Marker(globals);
        game.CheckEqual(PathPoints(marker), 12.0, "twelve path points");
        game.CheckEqual(CallNamed(marker, "path_get_closed", Self_Cell(marker, slot::path)).Real(), 0.0, "an open path");
        // Read before the slot is overwritten below, because the ring has to be measured against
        // the value the marker was created with.
        const double len = Var(marker, slot::len);
        game.Check(len >= 10 && len < 100, "len in [10, 100)");
        game.CheckEqual(Var(marker, slot::enemyChoice), double(obj::obj_orange_multi), "enemyChoice");
        game.CheckEqual(Cell_ElementReal(Self_Cell(marker, slot::enemy), Element(2)), double(obj::obj_turtle_multi), "enemy[2]");
        game.CheckEqual(Builtin_Real(marker, var::alarm, Element(0)), -1.0, "no alarm 0 of its own");
        // The ring keeps its radius whatever len says later: the spoke runs 1.1 len.
        SetVar(marker, slot::len, 5);
        const HeldValue path(Self_Cell(marker, slot::path));
        const double dx = CallNamed(marker, "path_get_point_x", path, 1).Real() - CallNamed(marker, "path_get_point_x", path, 0).Real();
        const double dy = CallNamed(marker, "path_get_point_y", path, 1).Real() - CallNamed(marker, "path_get_point_y", path, 0).Real();
        // Squared lengths are compared, so 1.1 len becomes 1.21 len². The tolerance grows with
        // len² too, since len is random: len 10 expects 121 within 0.1, and len 50 expects 3025
        // within 2.5.
        game.CheckNear(dx * dx + dy * dy, 1.21 * len * len, 1e-3 * len * len, "the spoke of the create-time len");

        // Wind-up and settling, one Step run at a time.
        const struct {
            double cued, rot;
            // The expected rot after each successive Step, one entry per run. A cued marker gains
            // 0.05 until it has reached 30, so 29.99 becomes 30.04 and stays there. An uncued one
            // loses 0.1 a run: 0.5 comes to rest at 0.2, and 0.1 is left alone. The 0.57 row stops
            // at 0.27 because a fourth run would replace rot with a random spin, which is tested
            // separately below.
            std::vector<double> after;
        } spins[] = {
            {1, 29.99, {30.04, 30.04, 30.04}},
            {0, 0.57, {0.47, 0.37, 0.27}},
            {0, 0.5, {0.4, 0.3, 0.2, 0.2, 0.2}},
            {0, 0.1, {0.1, 0.1}},
        };
        for (const auto& row : spins) {
            SetVar(marker, slot::cued, row.cued);
            SetVar(marker, slot::rot, row.rot);
            SetVar(marker, slot::alpha, 0);
            // Cleared for each row so that the check after the runs can tell whether a Step gave
            // the marker a new drift.
            Builtin_SetReal(marker, var::vspeed, 0);
            for (size_t k = 0; k < row.after.size(); ++k) {
                ksl_Object_obj_circleEnemy_Step_0(marker, marker);
                game.CheckNear(Var(marker, slot::rot), row.after[k], 1e-9,
                               "rot from " + std::to_string(row.rot) + " after " + std::to_string(k + 1));
            }
            game.CheckEqual(Builtin_Real(marker, var::vspeed), 0.0, "no drift from " + std::to_string(row.rot));
        }
        // The loop sets alpha to 0 at the start of each row, so this sees the last row alone,
        // which was not cued. It also leaves alpha at 0 for the exact growth checked next.
        game.CheckNear(Var(marker, slot::alpha), 0, 1e-12, "alpha grows only while winding up");
        SetVar(marker, slot::cued, 1);
        SetVar(marker, slot::rot, 29.99);
        ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        // Only the first of the two runs may add to alpha. It starts at rot 29.99, below the
        // limit, while the second starts at 30.04. Growth in both runs would give about
        // 0.00166667.
        game.CheckNear(Var(marker, slot::alpha), 0.00083333, 1e-12, "alpha stops growing with the spin");
        // 0.57 settles on its fourth run into a new spin and an upward drift.
        SetVar(marker, slot::cued, 0);
        SetVar(marker, slot::rot, 0.57);
        // The runs go 0.47, 0.37, 0.27 and then the random spin, so three would be too few to see
        // the drift.
        for (int k = 0; k < 4; ++k) ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        const double rot = Var(marker, slot::rot);
        const double vspeed = Builtin_Real(marker, var::vspeed);
        const double hspeed = Builtin_Real(marker, var::hspeed);
        game.Check(rot >= -0.2 && rot < 0.2, "a new spin in [-0.2, 0.2): " + std::to_string(rot));
        // The small margins on both drift ranges leave room for rounding at the limits, as the
        // built-in speeds need not hold a decimal such as -0.1 exactly.
        game.Check(vspeed > -0.1 - 1e-6 && vspeed <= -0.01 + 1e-6, "drifting up: " + std::to_string(vspeed));
        game.Check(hspeed >= -0.02 - 1e-6 && hspeed < 0.01 + 1e-6, "a slow sideways drift: " + std::to_string(hspeed));

        // At 60 steps a second the Step runs twice a frame, at 120 once.
        for (const double speed : {60.0, 120.0}) {
            Builtin_SetReal(globals, var::room_speed, speed);
            SetVar(marker, slot::cued, 1);
            // Starting from 1, two runs of 0.05 give 1.1 and one run gives 1.05. Over a second
            // both rates add the same amount: 60 frames of 0.1 or 120 frames of 0.05.
            SetVar(marker, slot::rot, 1);
            game.RunFrames(1);
            game.CheckNear(Var(marker, slot::rot), speed == 60 ? 1.1 : 1.05, 1e-9, "one frame at " + std::to_string(int(speed)));
        }
        Builtin_SetReal(globals, var::room_speed, 60);

        // The spawner check: spitter_ID 0 means none; a spawner that is gone ends the marker and
        // with it the marker's path.
        SetVar(marker, slot::spitter_spawn, 1);
        SetVar(marker, slot::spitter_ID, 0);
        ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        game.Check(!marker->markedForDestruction, "spitter_ID 0 keeps it");
        // The flash wall merely serves as a living instance whose id can be stored and which can
        // then be destroyed on demand.
        const double spawner = Create(globals, 0, 0, obj::obj_flashWall);
        SetVar(marker, slot::spitter_ID, spawner);
        ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        game.Check(!marker->markedForDestruction, "a living spawner keeps it");
        CallNamed(Instance(spawner), "instance_destroy");
        // The path's value is kept before the Step that ends the marker, so that path_exists can
        // be asked about it afterwards through another instance.
        const HeldValue markerPath(Self_Cell(marker, slot::path));
        ksl_Object_obj_circleEnemy_Step_0(marker, marker);
        game.Check(marker->markedForDestruction, "a lost spawner ends it");
        game.CheckEqual(CallNamed(globals, "path_exists", markerPath).Real(), 0.0, "its path is freed");
        // A complete level ends every marker.
        CInstance* another = Marker(globals);
        Cell_Set(Global_Cell(global::gameState), "complete");
        ksl_Object_obj_circleEnemy_Step_0(another, another);
        game.Check(another->markedForDestruction, "gameState complete ends it");
        // Put back at once, because a Step run under "complete" would end the markers made further
        // down.
        Cell_Set(Global_Cell(global::gameState), "active");

        // The hatch: the enemy at the marker, visible, a flash of size 30 and 4 particles per paint.
        for (const auto& row : {std::pair{10.0, 40}, std::pair{2.7, 10}, std::pair{0.0, 0}}) {
            Cell_Set(Global_Cell(global::numParticlePaint), row.first);
            CInstance* hatching = Marker(globals, 640, 360);
            // The hatched enemy's own create makes particles of its own: an enemy made alone
            // shows how many, and the marker's are the rest.
            const int beforeAlone = game.CountOf(obj::obj_wallParticles);
            effects_test::Create(globals, 640, 360, obj::obj_orange_multi);
            const int enemyOwn = game.CountOf(obj::obj_wallParticles) - beforeAlone;
            // The baseline already includes what the hatched enemy will add by itself. If an enemy
            // makes 5, a count of 5 here gives a baseline of 10, and a hatch at setting 10 brings
            // the count to 50, a difference of 40. This holds as long as the enemy's create makes
            // the same number each time.
            const int particles = game.CountOf(obj::obj_wallParticles) + enemyOwn;
            // Counted after the lone enemy was made, so that one does not show up as a hatched
            // enemy.
            const int enemies = game.CountOf(obj::obj_orange_multi);
            ksl_Object_obj_circleEnemy_Alarm_0(hatching, hatching);
            const std::string at = "numParticlePaint " + std::to_string(row.first);
            game.CheckEqual(game.CountOf(obj::obj_wallParticles) - particles, row.second, at + ": particles");
            game.CheckEqual(game.CountOf(obj::obj_orange_multi) - enemies, 1, at + ": one enemy");
            game.Check(hatching->markedForDestruction, at + ": the marker goes");
            CInstance* enemy = Instance(Var(hatching, slot::a));
            if (!enemy) {
                // A missing enemy is reported and its row abandoned, since the checks below read
                // through the pointer; the other rows still run.
                game.Check(false, at + ": the enemy exists");
                continue;
            }
            game.Check(enemy->x == 640 && enemy->y == 360 && Builtin_Real(enemy, var::visible) == 1, at + ": placed and visible");
            CInstance* flash = Instance(Var(enemy, slot::b));
            game.Check(flash && flash->objectIndex == obj::obj_flashWall && Var(flash, slot::size) == 30, at + ": a flash of 30");
        }
        Cell_Set(Global_Cell(global::numParticlePaint), 1.0);

        // In room_color_change the ring has radius 80 and never hatches.
        game.Check(game.EnterRoom(game_room::room_color_change), "into room_color_change");
        // The set-up object is looked up again after the room change, in preference to reusing the
        // pointer taken in the earlier room.
        CInstance* here = game.Find(obj::obj_globalvars);
        CInstance* still = Marker(here ? here : globals, 300, 300);
        game.CheckEqual(Var(still, slot::len), 80.0, "len 80 there");
        // The enemies present are counted first, so the check needs no change from the alarm and
        // does not depend on the room being empty of them.
        const int before = game.CountOf(obj::obj_orange_multi);
        ksl_Object_obj_circleEnemy_Alarm_0(still, still);
        game.Check(!still->markedForDestruction && game.CountOf(obj::obj_orange_multi) == before, "no hatch there");

        // In rooster, a marker above or left of view 0 by 51 wraps to 50 past the far edge.
        game.Check(game.EnterRoom(game_room::rooster), "into rooster");
        CInstance* any = game.Find(obj::obj_globalvars);
        if (!any) return game.Check(false, "the set-up object persists");
        CInstance* drifting = Marker(any);
        // The edges are read from view 0 instead of being written as numbers. With a left edge of
        // 0 and a width of 1280, for example, x -51 would have to come out at 1330.
        const double left = Builtin_Real(any, var::view_xview, Element(0)), top = Builtin_Real(any, var::view_yview, Element(0));
        const double width = Builtin_Real(any, var::view_wview, Element(0)), height = Builtin_Real(any, var::view_hview, Element(0));
        Builtin_SetReal(drifting, var::x, left - 51);
        Builtin_SetReal(drifting, var::y, top - 51);
        SetVar(drifting, slot::rot, 0);
        ksl_Object_obj_circleEnemy_Step_0(drifting, drifting);
        game.CheckEqual(Builtin_Real(drifting, var::y), top + height + 50, "50 below the view");
        game.CheckEqual(Builtin_Real(drifting, var::x), left + width + 50, "50 right of the view");
    });
}

// The motors are judged by the strengths stored in the pad's record and the shake by the size of
// view 0, so neither needs real hardware or a look at the screen.
TEST(ShakeAndVibration, TheMotorsAndTheViewFollowTheirAlarms)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // The joystick subsystem has to be running before a virtual device can be attached. A
        // failed assertion returns from the lambda, so nothing after it runs.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        // The virtual pad has 6 axes, 15 buttons and no hats.
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        // Frames are run until the pad is reported as connected. The limit of 120 turns a pad that
        // never appears into a failed check instead of an endless loop.
        for (int frame = 0; frame < 120 && !CallNamed(globals, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
        GamepadRecord* pad = Gamepad_Get(0);
        game.Check(pad && pad->Connected(), "pad 0 connected");
        if (!pad) return;

        // A vibration left at its defaults: 0.5 from the step after creation for a quarter second.
        for (const double speed : {60.0, 120.0}) {
            Builtin_SetReal(globals, var::room_speed, speed);
            // 15 steps at 60 and 30 at 120. The frames below add up to that number, 1 + 13 + 1 or
            // 1 + 28 + 1, so the motors are seen running one step before the end and stopped
            // exactly on it.
            const double steps = speed / 4;
            const double vibration = Create(globals, 0, 0, obj::obj_vibration);
            game.CheckEqual(double(pad->VibrationLeft()), 0.0, "motors untouched at creation");
            game.RunFrames(1);
            game.CheckEqual(double(pad->VibrationLeft()), 0.5, "left motor at 0.5");
            game.CheckEqual(double(pad->VibrationRight()), 0.5, "right motor at 0.5");
            game.RunFrames(int(steps) - 2);
            game.Check(Alive(vibration) && pad->VibrationLeft() == 0.5f, "still running before its alarm 1");
            game.RunFrames(1);
            game.Check(!Alive(vibration) && pad->VibrationLeft() == 0.0f, "stopped after " + std::to_string(steps) + " steps");
        }
        Builtin_SetReal(globals, var::room_speed, 60);
        // Overlapping vibrations: the first alarm 1 stops the motors for all.
        const double first = Create(globals, 0, 0, obj::obj_vibration);
        // Alarm 1 is shortened to 5 steps, so this vibration ends while the second, left at its
        // quarter second of 15 steps, is still alive.
        Builtin_SetReal(Instance(first), var::alarm, 5, Element(1));
        const double second = Create(globals, 0, 0, obj::obj_vibration);
        SetVar(Instance(second), slot::vib, 0.8);
        game.RunFrames(1);
        // Both start in the same frame and the later one's strength remains. The record holds a
        // float, so the expected value is narrowed as well; 0.8 as a double would not compare
        // equal.
        game.CheckEqual(double(pad->VibrationLeft()), double(0.8f), "the later one's strength");
        game.RunFrames(4);
        game.Check(!Alive(first) && Alive(second) && pad->VibrationLeft() == 0.0f, "the first end stops them for all");
        // The second vibration is still alive in these frames, which shows that it sets the motors
        // once at its start and not in every step.
        game.RunFrames(3);
        game.Check(pad->VibrationLeft() == 0.0f, "the other does not start them again");
        CallNamed(Instance(second), "instance_destroy");
        // Room start stops and ends a vibration before its alarm 0.
        const double early = Create(globals, 0, 0, obj::obj_vibration);
        // The motors are switched on by hand because this vibration has not reached its alarm 0.
        // Without that they would already be at 0 and the check below would prove nothing about
        // the stop.
        CallNamed(globals, "gamepad_set_vibration", 0, 1, 1);
        ksl_Object_obj_vibration_Other_4(Instance(early), Instance(early));
        game.Check(!Alive(early) && pad->VibrationLeft() == 0.0f, "room start ends it");

        // Shakes: jitter within (-shakeAmt, shakeAmt) around the globals' size for a twelfth of a
        // second, never drifting while they overlap, then at rest.
        const double baseW = 1280, baseH = 720;
        Cell_Set(Global_Cell(global::view_width), baseW);
        Cell_Set(Global_Cell(global::view_height), baseH);
        for (const double speed : {60.0, 120.0}) {
            Builtin_SetReal(globals, var::room_speed, speed);
            const double shake = Create(globals, 0, 0, obj::obj_screenShake);
            game.CheckEqual(Builtin_Real(Instance(shake), var::alarm, Element(0)), speed / 12, "a twelfth of a second");
            // Destroyed before any frame runs, so it cannot shake the view during the overlap
            // test.
            CallNamed(Instance(shake), "instance_destroy");
        }
        Builtin_SetReal(globals, var::room_speed, 60);
        const double big = Create(globals, 0, 0, obj::obj_screenShake);
        SetVar(Instance(big), slot::shakeAmt, 15);
        // 40 steps outlast the other shake, which keeps its default of 5, so the test covers both
        // the overlap and the long shake alone.
        Builtin_SetReal(Instance(big), var::alarm, 40, Element(0));
        const double small = Create(globals, 0, 0, obj::obj_screenShake);
        bool inRange = true, moved = false;
        // One frame fewer than the alarm, so the long shake is still alive after the loop and ends
        // in the single frame run later.
        for (int step = 0; step < 39; ++step) {
            game.RunFrames(1);
            const double w = Builtin_Real(globals, var::view_wview, Element(0));
            const double h = Builtin_Real(globals, var::view_hview, Element(0));
            // Jitter added to the current view size instead of the globals' size would pile up
            // over the steps and could leave this range.
            inRange = inRange && w > baseW - 15 && w < baseW + 15 && h > baseH - 15 && h < baseH + 15;
            // Guards against a shake that does nothing, which would pass the range check on its
            // own.
            moved = moved || w != baseW;
        }
        game.Check(!Alive(small) && Alive(big), "the short shake ended first");
        game.Check(inRange && moved, "widths in (1265, 1295) and heights in (705, 735), moving");
        game.RunFrames(1);
        game.Check(!Alive(big), "the long shake ended");
        // The rest size is compared exactly: the last step has to restore the globals' size, not
        // leave the view at its last jitter.
        game.CheckEqual(Builtin_Real(globals, var::view_wview, Element(0)), baseW, "the width rests");
        game.CheckEqual(Builtin_Real(globals, var::view_hview, Element(0)), baseH, "the height rests");
        const double still = Create(globals, 0, 0, obj::obj_screenShake);
        SetVar(Instance(still), slot::shakeAmt, 0);
        // Two of the shake's five steps, so the width is read while it is still running and not
        // after its end has restored it.
        game.RunFrames(2);
        game.CheckEqual(Builtin_Real(globals, var::view_wview, Element(0)), baseW, "shakeAmt 0 keeps the width");
    });
}

}  // namespace
