// obj_circleBurst_multi: the hunting ring shooter. After a spawn phase of 300 steps it steers
// towards a point offset from the gel body's head, stops now and then to charge and fire a volley
// of five shots, and turns back at the room's edges; it is drawn as a trailing chain of octagons.
// Its touch box kills the head, and the hard body kills it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/ring_shooter_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

// The index is cut to its integer part, which lets a random real serve as an index: 2.7 reads
// element 2.
double At(GameCode& code, int32_t array, double index)
{
    return Cell_ElementReal(code.Var(array), Element(double(Real_TruncateToInt32(index))));
}
void SetAt(GameCode& code, int32_t array, double index, double value)
{
    Cell_SetElement(code.Var(array), Element(double(Real_TruncateToInt32(index))), value);
}

// Runs from both Step_1 and Step_2, the begin and end step events, so contact is tested on each
// side of the step's movement. player is looked up again first, so the kill tests work on the
// nearest head.
void TouchTests(GameCode& code)
{
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y), obj::obj_player).value);
    code.Line(2);
    if (ring_shooter::BoxFinds(code, obj::obj_player2)) {
        const int32_t sounds[] = {game_sound::snd_enemyDeath1, game_sound::snd_enemyDeath2, game_sound::snd_enemyDeath3,
                                  game_sound::snd_enemyDeath4};
        for (int32_t n = 0; n < 4; ++n) SetAt(code, slot::sound, n, sounds[n]);
        // random(4) stays below 4, so after truncation the pick is 0 to 3 and fits the four
        // sounds.
        const double pick = code.Call(fn::random, 4).Real();
        code.Call(fn::audio_play_sound, At(code, slot::sound, pick), 3, false);
        // The event goes on after instance_destroy, so the kill tests below still run on the step
        // in which the hard body destroys the enemy.
        code.Call(fn::instance_destroy);
    }
    const double head = code.Real(slot::player);
    ring_shooter::KillTests(code, head, Target_Real(head, slot::player2));
}

// Aims at the head shifted by xpos and ypos, the offset drawn once in Create, so the enemy
// approaches one side of the head. Shots use DirectionToHead, which has no offset.
double AimDirection(GameCode& code)
{
    const double head = code.Real(slot::player);
    return code
        .Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y),
              Target_GetBuiltin(head, var::x).Real() + code.Real(slot::xpos),
              Target_GetBuiltin(head, var::y).Real() + code.Real(slot::ypos))
        .Real();
}

// distance_to_object measures between bounding boxes, not origins, so the limits in Hunt are gaps
// between edges.
double Distance(GameCode& code) { return code.Call(fn::distance_to_object, code.Var(slot::player)).Real(); }

// Runs in mode 0 and sorts by distance. Between 500 and 800 no test applies and the enemy keeps
// its heading and speed.
void Hunt(GameCode& code, double roomSpeed)
{
    code.Line(12);
    // Undoes the growth of a charge five times as fast as it built up: a grow of 12 is gone after
    // twelve hunting steps.
    if (Real_Above(code.Real(slot::grow), 0.0)) code.Set(slot::grow, code.Real(slot::grow) - 1.0);
    code.Line(13);
    if (Real_Above(Distance(code), 800.0)) {
        code.Set(slot::moveSpeed, 3.0);
        code.SetBuiltin(var::direction, AimDirection(code));
    }
    code.Line(14);
    // Must follow the 800 test, which also holds here. At 1500 the enemy is aimed and given 3.0
    // above, then slowed to 2.0; at 900 it keeps 3.0.
    if (Real_Above(Distance(code), 1400.0)) code.Set(slot::moveSpeed, 2.0);
    code.Line(15);
    // A charge needs more than 1.8 seconds on the counter, over 108 steps at a room_speed of 60.
    // Clearing counter makes it the clock of the charge.
    if (Real_Above(Distance(code), 350.0) && Real_Less(Distance(code), 500.0) &&
        Real_Above(code.Real(slot::counter), roomSpeed * 1.8)) {
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 1.0);
    }
    code.Line(16);
    // Close in, the heading is corrected at most about once a second, so between corrections the
    // enemy can overshoot the head.
    if (!Real_Above(Distance(code), 350.0) && Real_Above(code.Real(slot::counter), roomSpeed)) {
        code.Set(slot::counter, 0.0);
        code.SetBuiltin(var::direction, AimDirection(code));
        code.Set(slot::moveSpeed, 1.5);
    }
}

double DirectionToHead(GameCode& code)
{
    return code
        .Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y), Target_GetBuiltin(obj::obj_player, var::x),
              Target_GetBuiltin(obj::obj_player, var::y))
        .Real();
}

// Runs on each step of mode 1, holding the enemy still while it grows, and fires once counter
// passes one second. At a room_speed of 60 that is at 61, counted from the 0 set by Hunt.
void Charge(GameCode& code, double roomSpeed)
{
    code.Line(20);
    code.Set(slot::grow, code.Real(slot::grow) + 0.2);
    code.Set(slot::moveSpeed, 0.0);
    code.Line(21);
    if (!Real_Above(code.Real(slot::counter), roomSpeed)) return;
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(22);
    // Either volley has five shots, with equal odds: a loose one with random speeds and up to 20
    // degrees of scatter, or an even fan.
    if (Real_Equal(code.Call(fn::choose, 1, 2).Real(), 1.0)) {
        for (int shot = 0; shot < 5; ++shot) {
            code.Line(23);
            code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_projectile).value);
            // The id is read back so that speed and direction are set on the new bullet and not on
            // the enemy.
            const double bullet = code.Real(slot::a);
            enemy_code::Target_SetBuiltinReal(bullet, var::speed, code.Call(fn::random_range, 1, 2).Real());
            enemy_code::Target_SetBuiltinReal(bullet, var::direction,
                                              DirectionToHead(code) + code.Call(fn::random_range, -20, 20).Real());
        }
    } else {
        code.Line(27);
        // j starts at -40 and grows by 20 per shot, so the fan leaves at -40, -20, 0, 20 and 40
        // degrees from the line to the head.
        code.Set(slot::j, -40.0);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 5.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            code.Run(ksl_Script_projectile_spawn_small, x, y, 1, DirectionToHead(code) + code.Real(slot::j));
            code.Set(slot::j, code.Real(slot::j) + 20.0);
        }
    }
    code.Line(31);
    code.Set(slot::counter, 0.0);
    // Back to hunting with moveSpeed still 0. Hunt sets it again only beyond 800 or within 350, so
    // at distances between them the enemy can stand until its next charge.
    code.Set(slot::mode, 0.0);
}

// Sends the enemy off at a random angle between low and high and enters mode 2, in which neither
// Hunt nor Charge runs. A charge in progress is dropped without firing.
void TurnBack(GameCode& code, double low, double high, bool slowDown)
{
    code.SetBuiltin(var::direction, code.Call(fn::random_range, low, high).Real());
    // moveSpeed takes effect from the next step on, when Step_0 copies it into speed. Setting
    // speed itself acts on this step's movement only and leaves moveSpeed as it was.
    if (slowDown)
        code.Set(slot::moveSpeed, 1.5);
    else
        code.SetBuiltin(var::speed, 1.5);
    code.Set(slot::mode, 2.0);
    code.Set(slot::counter, 0.0);
}

}  // namespace

void ksl_Object_obj_circleBurst_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Create_0");
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(1);
    code.Set(slot::moveSpeed, 2.0);
    code.Run(ksl_Script_create_enemy);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    // Two seconds, 120 at a room_speed of 60, is already past the 108 that Hunt asks for, and
    // Step_0 does not raise counter in the spawn phase.
    code.Set(slot::counter, code.BuiltinReal(var::room_speed) * 2.0);
    Cell_Set(Global_Cell(global_slot::totalEnemies), Global_Real(global_slot::totalEnemies) + 1.0);
    code.Line(2);
    ring_shooter::SpawnFlash(code);
    code.Line(3);
    SetAt(code, slot::z, 0, 1.0);
    SetAt(code, slot::z, 1, 0.0);
    // random(2) is cut to 0 or 1, so blah is 1 or 0 with equal odds, and thing becomes -1 or 1.
    code.Set(slot::blah, At(code, slot::z, code.Call(fn::random, 2).Real()));
    code.Set(slot::thing, Real_Equal(code.Real(slot::blah), 1.0) ? -1.0 : 1.0);
    // With a draw of 200, a thing of 1 gives the offset 200, 300, while a thing of -1 gives -200,
    // -700, because ypos is worked out from the signed xpos.
    code.Set(slot::xpos, code.Call(fn::random, 500).Real() * code.Real(slot::thing));
    code.Set(slot::ypos, (500.0 - code.Real(slot::xpos)) * code.Real(slot::thing));
    code.Set(slot::mode, 0.0);
    code.Set(slot::grow, 0.0);
    // 30 divided by the spawnShrink of 0.1 gives the length of the spawn phase in steps, so either
    // value changes it.
    code.Set(slot::spawnGrow, 30.0);
    code.Set(slot::spawnShrink, 0.1);
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::colorSwitch, 0.0);
    code.Set(slot::partMax, 5.0);
    // Builds one octagon path per link of the chain. partMax is both the number of links and the
    // drop in radius, so the radii are 45, 40, 35, 30 and 25.
    code.Line(4);
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::partMax)); code.Set(slot::j, code.Real(slot::j) + 1.0)) {
        const double j = code.Real(slot::j);
        SetAt(code, slot::path, j, code.Call(fn::path_add).Real());
        const double path = At(code, slot::path, j);
        code.Call(fn::path_set_closed, path, false);
        code.Set(slot::len, 45.0 - j * code.Real(slot::partMax));
        const double len = code.Real(slot::len);
        // The first point lies a tenth of the radius to the left of the centre, 4.5 for the
        // largest octagon, before the outline begins.
        code.Call(fn::path_add_point, path, x.Real() - code.Call(fn::lengthdir_x, len / 10.0, 0).Real(),
                  y.Real() - code.Call(fn::lengthdir_y, len / 10.0, 0).Real(), 100);
        // The path is open, so angle 0 comes again at the end to draw the eighth side.
        for (double d : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0, 0.0})
            code.Call(fn::path_add_point, path, x.Real() + code.Call(fn::lengthdir_x, len, d).Real(),
                      y.Real() + code.Call(fn::lengthdir_y, len, d).Real(), 100);
    }
    code.Line(5);
    // All links start on the spawn point; without this Draw would read positions that were never
    // set.
    for (int32_t n = 0; n < Real_TruncateToInt32(code.Real(slot::partMax)); ++n) {
        SetAt(code, slot::xx, n, x.Real());
        SetAt(code, slot::qm, n, y.Real());
    }
    code.Set(slot::lerpAmt, 0.3);
    code.Set(slot::wait, 0.0);
    code.SetBuiltin(var::alarm, 2, Element(0));
    code.Line(6);
    ring_shooter::SpawnFlash(code);
}

void ksl_Object_obj_circleBurst_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Step_1");
    TouchTests(code);
}

void ksl_Object_obj_circleBurst_multi_Step_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Step_2");
    TouchTests(code);
}

void ksl_Object_obj_circleBurst_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    // Looked up on each step because Hunt steers and measures by player, and the nearest head can
    // change.
    code.Set(slot::player, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y), obj::obj_player).value);
    code.Line(2);
    // Wraps from 25 seconds back to 5, which still exceeds the 1, 1.8 and 3 second limits tested
    // elsewhere, so a wait already served is not lost.
    if (Real_Above(code.Real(slot::counter), roomSpeed * 25.0)) code.Set(slot::counter, roomSpeed * 5.0);
    code.Line(3);
    if (Real_Above(code.Real(slot::spawnGrow), 0.0)) code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) - code.Real(slot::spawnShrink));
    // During the spawn phase nothing below runs: counter stands still, speed is not set and no
    // edge is tested. The step that uses up spawnGrow carries on at once.
    if (Real_Above(code.Real(slot::spawnGrow), 0.0)) return;
    code.Line(5);
    if (enemy_code::GameStateIs("active")) {
        code.Line(6);
        if (enemy_code::ModZero(code.Real(slot::counter), 4))
            code.Run(ksl_Script_particle_trail, code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) * 0.5,
                     code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) * 0.5, 10, 1,
                     code.Call(fn::make_colour_rgb, 222, 0, 85));
        code.Line(7);
        code.Set(slot::counter, code.Real(slot::counter) + 1.0);
        code.Line(8);
        // Keeps the pace per second equal at 120 and 60 steps: a moveSpeed of 3 gives 3 times 120
        // or 6 times 60, both 360. As it comes before Hunt and Charge, a moveSpeed they set counts
        // from the next step.
        code.SetBuiltin(var::speed, Real_Equal(roomSpeed, 120.0) ? code.Real(slot::moveSpeed) : code.Real(slot::moveSpeed) * 2.0);
        // With no head in the room there is no point to hunt or aim at: the enemy drifts on.
        const bool head = code.Call(fn::instance_exists, obj::obj_player).True();
        code.Line(10);
        if (head && Real_IsZero(code.Real(slot::mode))) Hunt(code, roomSpeed);
        code.Line(19);
        // Tested after Hunt, so a charge that Hunt starts gets its first step right away.
        if (head && Real_Equal(code.Real(slot::mode), 1.0)) Charge(code, roomSpeed);
        code.Line(35);
        // The edges come last and so override hunting and charging. While the enemy is still
        // outside, each step picks a new angle and restarts the wait. In a corner both tests run,
        // and the later one for x decides the direction.
        if (Real_Less(code.BuiltinReal(var::y), 40.0)) TurnBack(code, 240, 280, false);
        code.Line(36);
        if (Real_Above(code.BuiltinReal(var::y), code.BuiltinReal(var::room_height) - 10.0)) TurnBack(code, 20, 160, true);
        code.Line(37);
        if (Real_Above(code.BuiltinReal(var::x), code.BuiltinReal(var::room_width))) TurnBack(code, 110, 250, true);
        code.Line(38);
        // 290 to 430 runs through 360, so it covers the angles from 290 up to 70, all pointing
        // right.
        if (Real_Less(code.BuiltinReal(var::x), 0.0)) TurnBack(code, 290, 430, true);
    }
    code.Line(40);
    // After turning back, the enemy drifts for three seconds before it hunts again. This test
    // stands outside the active check, but counter only grows inside it, so a pause does not use
    // up the wait.
    if (Real_Equal(code.Real(slot::mode), 2.0) && Real_Above(code.Real(slot::counter), roomSpeed * 3.0)) code.Set(slot::mode, 0.0);
}

void ksl_Object_obj_circleBurst_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Call(fn::make_colour_rgb, 222, 0, 85));
    // Replaces the 0.3 from Create before any link is moved, so the chain trails at 0.1.
    code.Set(slot::lerpAmt, 0.1);
    SetAt(code, slot::xx, 0, code.BuiltinReal(var::x));
    SetAt(code, slot::qm, 0, code.BuiltinReal(var::y));
    code.Line(2);
    code.Run(ksl_Script_draw_path_circular_geometry, At(code, slot::path, 0), At(code, slot::xx, 0), At(code, slot::qm, 0), false);
    code.Line(3);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::partMax)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        const double amount = code.Real(slot::lerpAmt);
        // Each link moves a tenth of the way to the one ahead, which has already moved in this
        // draw. With all links at 0 and the head at 100, they go to 10, 1, 0.1 and 0.01. The loop
        // must therefore run upwards.
        SetAt(code, slot::xx, i, code.Call(fn::lerp, At(code, slot::xx, i), At(code, slot::xx, i - 1), amount).Real());
        SetAt(code, slot::qm, i, code.Call(fn::lerp, At(code, slot::qm, i), At(code, slot::qm, i - 1), amount).Real());
        code.Run(ksl_Script_draw_path_circular_geometry, At(code, slot::path, i), At(code, slot::xx, i), At(code, slot::qm, i), false);
    }
    code.Line(8);
    // Set after the chain is drawn, so it does not colour the octagons; it stays the draw colour
    // for whatever is drawn next.
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, 65535, 8421376, code.Var(slot::colorMerge)));
    if (code.True(slot::colorSwitch)) {
        // colorMerge swings between about 0 and 1 in steps of 0.005, some 200 draws each way, with
        // colorSwitch holding the direction. It advances per draw, not per step.
        code.Set(slot::colorMerge, code.Real(slot::colorMerge) - 0.005);
        if (Real_Less(code.Real(slot::colorMerge), 0.0)) {
            code.Set(slot::colorMerge, 0.005);
            code.Set(slot::colorSwitch, 0.0);
        }
    } else {
        code.Set(slot::colorMerge, code.Real(slot::colorMerge) + 0.005);
        if (Real_Above(code.Real(slot::colorMerge), 1.0)) code.Set(slot::colorSwitch, 1.0);
    }
}

void ksl_Object_obj_circleBurst_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Destroy_0");
    code.Line(1);
    code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_flashWall).value);
    // Written after instance_create has returned, so it replaces any size given in the new
    // instance's Create event.
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(2);
    code.Run(ksl_Script_particle_burst, code.Builtin(var::x), code.Builtin(var::y), 32,
             Global_Real(global_slot::numParticlePaint) * 4.0, Colour(palette::player1Color));
    code.Line(3);
    code.Run(ksl_Script_destroy_enemy);
}

// Create sets alarm 0 to 2, so this first comes two steps after the enemy appears, well inside the
// spawn phase.
void ksl_Object_obj_circleBurst_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Alarm_0");
    ring_shooter::EndWait(code);
}

void ksl_Object_obj_circleBurst_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Alarm_1");
    ring_shooter::ClockReset(code);
}

void ksl_Object_obj_circleBurst_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circleBurst_multi_Alarm_2");
    ring_shooter::SecondRing(code);
}
