// obj_orange_multi: the small square hunter of the layered rooms. It grows in over 75 steps, heads
// for a point offset from the head, stops to swell and fire a homing shot at middle range, turns
// back at the edges of the play area, and twice a frame tests a square around itself: the second
// body there destroys it, the head there is hurt.
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turtles/turtle_code.h"
#include "game/turtles/turtle_assets.h"
#include "script/with_iterator.h"

using namespace turtle_code;

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kWhite = 16777215;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }
// Create and Destroy both ask this, so create_enemy and destroy_enemy run as a pair or not at all.
bool InRooster(GameCode& code) { return Real_Equal(code.BuiltinReal(var::room), game_room::rooster); }

// The white flash of half-size 30 and a burst of `count` particles in the first player's colour.
void Flash(GameCode& code, double count)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    Target_SetReal(code.Real(slot::a), slot::color, kWhite);
    code.Run(ksl_Script_particle_burst, x, y, 32, count, Colour(palette::player1Color));
}

// Shared by the begin step and end step events, so contact is tested both before and after the
// frame's movement.
void ContactTest(GameCode& code)
{
    code.Line(1);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    // The same half-size as the outer square in Draw: 0 at birth, 30 when grown in and about 42 at
    // the end of a charge. The three places that compute it must change together.
    const double h = 30 + code.Real(slot::grow) - code.Real(slot::spawnGrow);
    const Rect square{code.BuiltinReal(var::x) - h, code.BuiltinReal(var::y) - h, code.BuiltinReal(var::x) + h,
                      code.BuiltinReal(var::y) + h};
    code.Line(2);
    // A miss returns a negative number, so only a real instance id passes 0.5.
    if (code.Call(fn::collision_rectangle, square.x1, square.y1, square.x2, square.y2, obj::obj_player2, false, true)
            .Real() > 0.5) {
        if (!RoosterExists(code))
            code.Call(fn::audio_play_sound,
                      ElementOf(code, slot::sound, double(int32_t(code.Call(fn::random, 4).Real()))), 3, false);
        // instance_destroy does not leave this function, so the head is still tested against the
        // same square afterwards.
        code.Call(fn::instance_destroy);
    }
    HeadDeath(code, square);
}

// Runs in mode 0 and acts by distance: beyond 800 it re-aims on every step, between 250 and 500 it
// stops to charge, and within 250 it re-aims about once a second. Between 500 and 800 it simply
// keeps its heading and speed.
void Hunt(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    auto distance = [&] { return code.Call(fn::distance_to_object, code.Var(slot::player)).Real(); };
    // Aims at the player's position plus the fixed offset drawn in Create, so hunters with
    // different offsets approach along different lines.
    auto aim = [&] {
        return code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                         Target_GetBuiltin(obj::obj_player, var::x).Real() + code.Real(slot::xpos),
                         Target_GetBuiltin(obj::obj_player, var::y).Real() + code.Real(slot::ypos))
            .Real();
    };
    // Undoes the swelling of the last charge, five times as fast as Charge builds it up.
    if (Real_Above(code.Real(slot::grow), 0)) code.Set(slot::grow, code.Real(slot::grow) - 1);
    if (Real_Above(distance(), 800)) {
        code.Set(slot::moveSpeed, 2.0);
        code.SetBuiltin(var::direction, aim());
    }
    const double middle = distance();
    // The counter is cleared because Charge measures its own second with it, and Step calls Charge
    // right after this in the same step.
    if (Real_Less(middle, 500) && Real_Above(middle, 250) && Real_Above(code.Real(slot::counter), roomSpeed * 1.8)) {
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 1.0);
    }
    if (!Real_Above(distance(), 250) && Real_Above(code.Real(slot::counter), roomSpeed)) {
        code.Set(slot::counter, 0.0);
        code.SetBuiltin(var::direction, aim());
        code.Set(slot::moveSpeed, 1.5);
    }
}

// At room speed 60 the shot leaves when the counter reaches 61, by which time 62 calls have added
// about 12.4 to grow. KeepInPlay can cut the charge short by switching to mode 2.
void Charge(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Set(slot::grow, code.Real(slot::grow) + 0.2);
    code.Set(slot::moveSpeed, 0.0);
    // The test for equality fires once, since the counter was cleared to 0 and rises by whole
    // steps; rounding makes the target whole too. At room speed 60 the cue comes at 54, seven
    // steps before the shot.
    if (Real_Equal(code.Real(slot::counter), code.Call(fn::round, roomSpeed * 0.9).Real()))
        code.Run(ksl_Script_enemy_particle_shotcue, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 45, 1, 0);
    if (Real_Above(code.Real(slot::counter), roomSpeed)) {
        const double shot =
            code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_projectileSeeking)
                .Real();
        // This sets the mode of the new projectile; the hunter's own mode goes back to 0 below.
        Target_SetReal(shot, slot::mode, 1.0);
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 0.0);
    }
}

// The limits apply to the hunter's centre, so part of its square may stand outside them. With a
// view at y 100 and 720 high, y runs from 140 to 810.
void KeepInPlay(GameCode& code)
{
    code.Set(slot::y_min, 40.0);
    code.Set(slot::y_max, code.BuiltinReal(var::room_height) - 10);
    code.Set(slot::x_max, code.BuiltinReal(var::room_width));
    code.Set(slot::x_min, 0.0);
    if (!Real_Equal(code.BuiltinReal(var::view_object, Element(0)), obj::obj_player_camera)) {
        const double vx = code.BuiltinReal(var::view_xview, Element(0));
        const double vy = code.BuiltinReal(var::view_yview, Element(0));
        code.Set(slot::y_min, vy + 40);
        code.Set(slot::y_max, vy + code.BuiltinReal(var::view_hview, Element(0)) - 10);
        code.Set(slot::x_max, vx + code.BuiltinReal(var::view_wview, Element(0)));
        code.Set(slot::x_min, vx);
    }
    // Mode 2 suspends Hunt and Charge. While the hunter is still outside, each step draws a new
    // heading and clears the counter, so the pause is timed from its return. In a corner the last
    // edge tested decides the heading.
    auto turn = [&](double low, double high) {
        code.SetBuiltin(var::direction, code.Call(fn::random_range, low, high).Real());
        code.Set(slot::mode, 2.0);
        code.Set(slot::counter, 0.0);
    };
    if (Real_Less(code.BuiltinReal(var::y), code.Real(slot::y_min))) {
        turn(240, 280);
        code.SetBuiltin(var::speed, 1.5);
    }
    if (Real_Above(code.BuiltinReal(var::y), code.Real(slot::y_max))) {
        turn(20, 160);
        code.Set(slot::moveSpeed, 1.5);
    }
    if (Real_Above(code.BuiltinReal(var::x), code.Real(slot::x_max))) {
        turn(110, 250);
        code.Set(slot::moveSpeed, 1.5);
    }
    if (Real_Less(code.BuiltinReal(var::x), code.Real(slot::x_min))) {
        code.Set(slot::moveSpeed, 1.5);
        // Headings above 360 wrap round, 430 being 70, so the range is centred on straight right.
        turn(290, 430);
    }
}

}  // namespace

void ksl_Object_obj_orange_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Create_0");
    code.Line(1);
    if (!InRooster(code)) code.Run(ksl_Script_create_enemy);
    code.Line(2);
    code.Set(slot::moveSpeed, 1.0);
    // Starting at two seconds means that the waits of 1 and 1.8 seconds in Hunt are already over
    // when the hunter has grown in.
    code.Set(slot::counter, code.BuiltinReal(var::room_speed) * 2);
    SetElementOf(code, slot::z, 0, 1);
    SetElementOf(code, slot::z, 1, 0);
    // An even choice of sign: a draw of 0.4 picks entry 0, so blah is 1 and thing becomes -1,
    // while a draw of 1.4 leaves thing at 1.
    code.Set(slot::blah, ElementOf(code, slot::z, double(int32_t(code.Call(fn::random, 2).Real()))));
    code.Set(slot::thing, 1.0);
    if (Real_Equal(code.Real(slot::blah), 1)) code.Set(slot::thing, -1.0);
    // With thing 1 and a draw of 200 the offset is (200, 300). With thing -1 the same draw gives
    // (-200, -700), because the already negative xpos goes into ypos.
    code.Set(slot::xpos, code.Call(fn::random, 500).Real() * code.Real(slot::thing));
    code.Set(slot::ypos, (500 - code.Real(slot::xpos)) * code.Real(slot::thing));
    code.Set(slot::mode, 0.0);
    code.Set(slot::grow, 0.0);
    // Equal to the base half-size of 30, so the square starts with no area.
    code.Set(slot::spawnGrow, 30.0);
    code.Set(slot::spawnShrink, 0.4);
    // The two colour pairs start at separate random points of their cycles.
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::colorSwitch, 0.0);
    code.Set(slot::colorMerge2, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::colorSwitch2, 0.0);
    const double deaths[] = {turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2, turtle_asset::snd_enemyDeath3,
                             turtle_asset::snd_enemyDeath4};
    for (int n = 0; n < 4; ++n) SetElementOf(code, slot::sound, n, deaths[n]);
    code.Line(3);
    Flash(code, 6);
    code.Line(4);
    code.Set(slot::spawned, 1.0);
    code.Set(slot::draw, 1.0);
}

void ksl_Object_obj_orange_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Destroy_0");
    code.Line(1);
    Flash(code, 10);
    code.Line(2);
    // The rooster controller keeps its own count of enemies, which is lowered here, and the death
    // also shakes the screen for an alarm of 8 steps.
    if (RoosterExists(code)) {
        code.Line(3);
        Target_AddReal(obj::obj_control_rooster, slot::total_rooster_enemies, -1);
        code.Line(4);
        code.Set(slot::b, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    obj::obj_screenShake)
                              .value);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::b), var::alarm, 8, Element(0));
        Target_SetReal(code.Real(slot::b), slot::shakeAmt, 7.0);
    }
    code.Line(5);
    if (!InRooster(code)) code.Run(ksl_Script_destroy_enemy);
}

void ksl_Object_obj_orange_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Step_1");
    ContactTest(code);
}

void ksl_Object_obj_orange_multi_Step_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Step_2");
    ContactTest(code);
}

void ksl_Object_obj_orange_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Step_0");
    // The body runs for the instance that other names. With no other the target is -4, which names
    // no instance, so nothing runs.
    for (WithBlock with(int32_t(code.other ? code.other->id : -4), code.self, code.other); with.Active(); with.Next()) {
        const double roomSpeed = code.BuiltinReal(var::room_speed);
        code.Line(1);
        if (Real_Above(code.Real(slot::spawnGrow), 0))
            code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) - code.Real(slot::spawnShrink));
        code.Line(2);
        // Here player holds the object index, so distance_to_object measures to the nearest head.
        // ContactTest overwrites it with an instance id in the begin and end steps.
        code.Set(slot::player, double(obj::obj_player));
        code.Line(3);
        // Going back to five seconds bounds the counter yet stays above each wait tested here, the
        // longest being 1.8 seconds.
        if (Real_Above(code.Real(slot::counter), roomSpeed * 25)) code.Set(slot::counter, roomSpeed * 5);
        code.Line(4);
        // Until it has grown in, the hunter neither counts time nor takes a speed.
        if (!Real_Above(code.Real(slot::spawnGrow), 0)) {
            if (GameActive()) {
                code.Set(slot::counter, code.Real(slot::counter) + 1);
                // Set before Hunt and Charge, so a moveSpeed they choose applies from the next
                // step. Doubling keeps the pace equal: 1.5 gives 180 pixels a second at room speed
                // 120 and at 60.
                code.SetBuiltin(var::speed, Real_Equal(roomSpeed, 120) ? code.Real(slot::moveSpeed)
                                                                       : code.Real(slot::moveSpeed) * 2);
                code.Line(5);
                if (Real_Equal(code.Real(slot::mode), 0)) Hunt(code);
                code.Line(6);
                if (Real_Equal(code.Real(slot::mode), 1)) Charge(code);
                code.Line(7);
                KeepInPlay(code);
            } else {
                code.SetBuiltin(var::speed, 0);
            }
            code.Line(8);
            // Ends the pause after an edge turn, at 43 steps for room speed 60. The counter stands
            // still while the game is inactive, so the pause does too.
            if (Real_Equal(code.Real(slot::mode), 2) && Real_Above(code.Real(slot::counter), roomSpeed * 0.7))
                code.Set(slot::mode, 0.0);
        }
        code.Line(9);
        code.Run(ksl_Script_draw_check_boundaries);
    }
}

void ksl_Object_obj_orange_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Collision_161");
    const double h = 30 + code.Real(slot::grow) - code.Real(slot::spawnGrow);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    HeadDeath(code, {x - h, y - h, x + h, y + h});
}

void ksl_Object_obj_orange_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_orange_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    if (!code.True(slot::draw)) return;
    const double g = code.Real(slot::grow);
    const double spawn = code.Real(slot::spawnGrow);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, Colour(palette::seeker_color1), Colour(palette::seeker_color2),
                                             code.Var(slot::colorMerge2)));
    // The blend moves on as it is drawn, so the colours hold still whenever the draw flag skips
    // this event.
    ColourCycle(code, slot::colorMerge2, slot::colorSwitch2);
    code.Line(4);
    code.Call(fn::draw_rectangle, x - g - 30 + spawn, y - g - 30 + spawn, x + g + 30 - spawn, y + g + 30 - spawn, false);
    code.Line(5);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, Colour(palette::seeker_color3), Colour(palette::seeker_color4),
                                             code.Var(slot::colorMerge)));
    ColourCycle(code, slot::colorMerge, slot::colorSwitch);
    code.Line(6);
    // The inner square lies 12 pixels inside the outer one once grown in, and swells with it.
    code.Call(fn::draw_rectangle, x - g + spawn - 18, y - g + spawn - 18, x + g - spawn + 18, y + g - spawn + 18, false);
}
