// obj_turtle_multi: the turtle of the layered rooms. It aims at the nearer of the player's bodies,
// is scored by the head coming near a quarter, freezes at its panic, counts in the level's enemy
// count (not in the rooster level), can stand in for a wall, keeps out of the wall grid and
// inside view 0, and fires its rings into the projectile pool outside the rooster level.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turtles/turtle_code.h"
#include "game/turtles/turtle_assets.h"

using namespace turtle_code;

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// Asks about the room, while RoosterExists asks for a live controller instance. The enemy count
// and the choice of projectiles go by the room; the sounds and the rooster tally go by the
// instance, so the two tests are not interchangeable.
bool InRooster(GameCode& code) { return Real_Equal(code.BuiltinReal(var::room), game_room::rooster); }

// Offsets, in cells, of the rim of a 4 by 4 block, without its four inner cells. With 32-pixel
// cells the block spans 128 pixels, as wide as two 64-pixel quarters. The tables pair up by index,
// so entry 5 is (3, 1), and max_grid must match their length of 12.
constexpr double kGridXMod[12] = {0, 1, 2, 3, 0, 3, 0, 3, 0, 1, 2, 3};
constexpr double kGridYMod[12] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3};

// Marks one quarter as scored and spawns its effects at the quarter's centre. wallsDestroyed is
// left alone: Scoring counts the flag on its next pass. The caller must check the flag first, or
// the effects would repeat on every step the head stays near.
void ScoreQuarter(GameCode& code, double quarter)
{
    const double s = code.Real(slot::shellSize);
    const double cx = ElementOf(code, slot::shellX, quarter) + s / 2;
    const double cy = ElementOf(code, slot::shellY, quarter) + s / 2;
    SetElementOf(code, slot::shellScored, quarter, 1);
    if (!RoosterExists(code)) code.Call(fn::audio_play_sound_on, code.Var(slot::audioPitch), code.Var(slot::sound), false, 10);
    // Each scored quarter raises the pitch by the step drawn in Create. Starting at 0.8 with a
    // step of 0.5, the four quarters leave it at 1.3, 1.8, 2.3 and 2.8.
    code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitchStep));
    const double wall = code.Call(fn::instance_create, cx, cy, obj::obj_bulletWall).Real();
    Target_SetReal(wall, slot::size, s * 0.5);
    Target_SetReal(wall, slot::growRate, 0.5);
    Target_SetReal(wall, slot::growMax, 3.0);
    const double note = code.Call(fn::instance_create, cx, cy, obj::obj_growing_note).Real();
    Target_SetReal(note, slot::size, s * 0.5);
    Target_SetReal(note, slot::color, Colour(palette::wallPaintedColor));
    Target_SetReal(note, slot::sound_activated, 0.0);
    Target_SetReal(note, slot::alpha, 1.0);
    Target_SetReal(note, slot::alpha_fade, 0.025);
    Target_SetReal(note, slot::jitter, 1.0);
    Target_SetReal(note, slot::growing, 1.0);
    code.Run(ksl_Script_particle_burst, cx, cy, 32, 12, Colour(palette::wallColor));
    code.Call(fn::audio_emitter_pitch, code.Var(slot::audioPitch), code.Var(slot::pitch));
}

// The head's position (the first obj_player's) within 28 pixels of a quarter scores it. Without a
// head nothing is near.
void Scoring(GameCode& code)
{
    // Recounted from the flags on every pass rather than added to, so repeated passes cannot count
    // a quarter twice.
    code.Set(slot::wallsDestroyed, 0.0);
    const bool head = code.Call(fn::instance_exists, obj::obj_player).True();
    const double hx = Target_GetBuiltin(obj::obj_player, var::x).Real();
    const double hy = Target_GetBuiltin(obj::obj_player, var::y).Real();
    const double s = code.Real(slot::shellSize);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // The count comes before the touch test, so a quarter scored in this pass is counted in
        // the next one. The fourth hit therefore leaves wallsDestroyed at 3, and panic starts one
        // step later.
        if (Real_Equal(ElementOf(code, slot::shellScored, i), 1))
            code.Set(slot::wallsDestroyed, code.Real(slot::wallsDestroyed) + 1);
        const double qx = ElementOf(code, slot::shellX, i);
        const double qy = ElementOf(code, slot::shellY, i);
        // rectangle_in_circle gives 0 for no contact, 1 for fully inside and 2 for a partial
        // overlap, so any value but 0 is a touch.
        const bool touched = head && code.Call(fn::rectangle_in_circle, qx, qy, qx + s, qy + s, hx, hy, 28).Real() != 0;
        if (touched && !Real_IsTrue(ElementOf(code, slot::shellScored, i))) ScoreQuarter(code, i);
    }
}

// Six shots from the shell's centre at 0, 60, ..., 300 degrees: pooled outside the rooster level,
// instances in it; a charging volley marks each with a shot cue first.
void Ring(GameCode& code, double speed, double lifeSeconds, bool cues)
{
    // The shell is two quarters wide and high, so one quarter's side added to x and y gives its
    // centre.
    const double s = code.Real(slot::shellSize);
    if (InRooster(code)) {
        if (cues)
            for (int n = 0; n < 6; ++n)
                code.Run(ksl_Script_enemy_particle_shotcue, code.BuiltinReal(var::x) + s, code.BuiltinReal(var::y) + s,
                         s * 1.1, 1, 0);
        // InstanceRing takes the life before the speed, the reverse of this function. Both are
        // doubles, so the compiler would not catch a swap.
        InstanceRing(code, lifeSeconds, speed);
        return;
    }
    // lifeSeconds is not passed on in this branch; only speed and angle reach the pooled shots.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 6); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double x = code.BuiltinReal(var::x) + s;
        const double y = code.BuiltinReal(var::y) + s;
        if (cues) code.Run(ksl_Script_enemy_particle_shotcue, x, y, s * 1.1, 1, 0);
        code.Run(ksl_Script_projectile_spawn_small, x, y, speed, code.Real(slot::i) * 60);
    }
}

// Ends a bounce (mode 3) and runs the charge (mode 1). It comes last in RunStates, so a charge
// that Roam begins gets its first growth in the same step.
void BounceAndCharge(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (Real_Equal(code.Real(slot::mode), 3)) {
        if (code.True(slot::panic)) {
            // A panicking turtle goes back to frenzy after one second, a calm one to roaming after
            // three. The counter is not cleared, so the next mode finds its own waits already
            // passed: a returning frenzy fires on its first step.
            if (Real_Above(code.Real(slot::counter), roomSpeed)) code.Set(slot::mode, 2.0);
        } else if (Real_Above(code.Real(slot::counter), roomSpeed * 3)) {
            code.Set(slot::mode, 0.0);
        }
    }
    if (Real_Equal(code.Real(slot::mode), 1) && Real_Less(code.Real(slot::growth), 16)) {
        code.Set(slot::growth, code.Real(slot::growth) + 0.2666);
        // RunStates has already added 1 in this step, so the counter gains 2 per charging step. At
        // a room speed of 60, a charge begun with growth 0 passes the 120 mark on its 61st step,
        // when growth is 16.26.
        code.Set(slot::counter, code.Real(slot::counter) + 1);
        code.Set(slot::moveSpeed, 0.0);
        if (Real_Above(code.Real(slot::counter), roomSpeed * 2)) {
            Ring(code, 0.5, 8.3, true);
            code.Set(slot::counter, 0.0);
            code.Set(slot::mode, 0.0);
            // Only half of the swelling goes at once. Step takes off 2 per step after that: 8.26
            // falls to 6.26, 4.26, 2.26, 0.26 and stops at -1.74, so growth can rest a little
            // below zero.
            code.Set(slot::growth, code.Real(slot::growth) - 8);
        }
    }
}

// One step of behaviour, run once the grow-in is over. Scoring comes before the panic test so that
// a full count is acted on in the same step, and the counter moves before the modes that compare
// it with their waits.
void RunStates(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(6);
    if (Real_Less(code.Real(slot::wallsDestroyed), 4)) Scoring(code);
    code.Line(7);
    // The panic flag makes this happen once; Panic raises it, and nothing in the turtle's events
    // lowers it after Create.
    if (!Real_Less(code.Real(slot::wallsDestroyed), 4) && Real_IsZero(code.Real(slot::panic))) Panic(code, true);
    code.Line(8);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    code.Line(9);
    // moveSpeed is meant per step at a room speed of 120, and is doubled at other speeds: 0.2
    // gives 24 pixels a second at 120, and 0.4 gives the same at 60. The modes below change
    // moveSpeed after this line, so their changes show in the next step.
    code.SetBuiltin(var::speed, Real_Equal(roomSpeed, 120) ? code.Real(slot::moveSpeed) : code.Real(slot::moveSpeed) * 2);
    code.Line(10);
    if (Real_Equal(code.Real(slot::mode), 2)) {
        FrenzyTurn(code);
        if (Real_Above(code.Real(slot::counter), roomSpeed)) {
            // At a room speed of 60 the counter fires at 61 and starts again. FrenzyTurn has by
            // then turned the turtle twice, at 30 and at 60.
            Ring(code, 0.3, 7, false);
            code.Set(slot::counter, 0.0);
        }
    }
    code.Line(11);
    if (Real_Equal(code.Real(slot::mode), 0)) Roam(code);
    code.Line(12);
    BounceAndCharge(code);
}

// The room's bounds, or view 0's when the view does not follow the player camera.
Bounds EdgeBounds(GameCode& code)
{
    const double width = code.BuiltinReal(var::sprite_width);
    const double height = code.BuiltinReal(var::sprite_height);
    // The limits apply to the turtle's top left corner, hence the sprite size taken off the far
    // sides: a 1920-pixel room and a 128-pixel sprite give an x_max of 1792.
    code.Set(slot::y_min, 0.0);
    code.Set(slot::y_max, code.BuiltinReal(var::room_height) - height);
    code.Set(slot::x_max, code.BuiltinReal(var::room_width) - width);
    code.Set(slot::x_min, 0.0);
    if (!Real_Equal(code.BuiltinReal(var::view_object, Element(0)), obj::obj_player_camera)) {
        const double vx = code.BuiltinReal(var::view_xview, Element(0));
        const double vy = code.BuiltinReal(var::view_yview, Element(0));
        code.Set(slot::y_min, vy);
        code.Set(slot::y_max, vy + code.BuiltinReal(var::view_hview, Element(0)) - height);
        code.Set(slot::x_max, vx + code.BuiltinReal(var::view_wview, Element(0)) - width);
        code.Set(slot::x_min, vx);
    }
    // Bounds is filled by position, with x_max before x_min. All four are doubles, so a changed
    // order would compile and send the turtle the wrong way at the sides.
    return {code.Real(slot::y_min), code.Real(slot::y_max), code.Real(slot::x_max), code.Real(slot::x_min)};
}

// One direction for each CornerProbes point, in its order: top left, bottom right, bottom left,
// top right. A hit at a top corner sends the turtle down (270), a hit at a bottom corner sends it
// up (90).
constexpr double kTurn[4] = {270, 90, 90, 270};

}  // namespace

void ksl_Object_obj_turtle_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // Destroy makes the matching destroy_enemy call under the same room test. The two conditions
    // must stay alike, or the enemy count would end up wrong.
    if (!InRooster(code)) code.Run(ksl_Script_create_enemy);
    code.Line(2);
    code.Set(slot::draw, 1.0);
    code.Set(slot::spawn_spot, 0.0);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(3);
    code.Set(slot::growth, 0.0);
    code.Set(slot::colorSwitch, 0.0);
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.005, 0.995).value);
    code.Set(slot::turtle_wall, 0.0);
    code.Line(4);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::moveSpeed, 0.0);
    code.Set(slot::panic, 0.0);
    code.Line(5);
    // Right, up, left and down, as 0, 90, 180 and 270. AxisTurn and FrenzyTurn pick from this
    // table by index, and the first direction below already reads it.
    for (int n = 0; n < 4; ++n) SetElementOf(code, slot::dir, n, n * 90.0);
    code.Set(slot::inner_shape_rot, code.Call(fn::random, 360).value);
    code.Set(slot::inner_shape_rot_var, code.Call(fn::choose, 0.005, -0.005).value);
    // random(4) stays below 4, so cutting off the fraction gives an index from 0 to 3.
    code.SetBuiltin(var::direction, ElementOf(code, slot::dir, double(int32_t(code.Call(fn::random, 4).Real()))));
    code.Line(6);
    for (int32_t cleared : {slot::counter, slot::wallsDestroyed, slot::mode}) code.Set(cleared, 0.0);
    code.Line(7);
    // The side of one quarter, not of the whole shell, which is 128 pixels across. It has to be
    // set before grow and LayOutQuarters, which both read it.
    code.Set(slot::shellSize, 64.0);
    // The inset that hides the new turtle: at 32 each 64-pixel quarter has shrunk to a point. Step
    // takes off 0.4 at a time, so the turtle needs about 80 steps to reach full size and start
    // acting.
    code.Set(slot::grow, code.Real(slot::shellSize) / 2);
    code.Set(slot::shrinkSize, 0.4);
    code.Line(8);
    LayOutQuarters(code);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1))
        SetElementOf(code, slot::shellScored, code.Real(slot::i), 0);
    code.Line(9);
    // The emitter belongs to this instance and is freed in Destroy.
    code.Set(slot::audioPitch, code.Call(fn::audio_emitter_create).value);
    code.Set(slot::pitch, code.Call(fn::random_range, 0.7, 1).value);
    code.Set(slot::pitchStep, code.Call(fn::random_range, 0.4, 0.75).value);
    code.Set(slot::sound, 0.0);
    code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), x, y, 0);
    code.Line(10);
    code.Set(slot::grid_size, 32.0);
    // Rounded up so that a partly filled last cell counts: a 1000-pixel room gives 31.25, thus 32
    // columns.
    code.Set(slot::grid_width, code.Call(fn::ceil, code.BuiltinReal(var::room_width) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_height, code.Call(fn::ceil, code.BuiltinReal(var::room_height) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_x, 0.0);
    code.Set(slot::grid_y, 0.0);
    for (int n = 0; n < 12; ++n) {
        SetElementOf(code, slot::grid_x_mod, n, kGridXMod[n]);
        SetElementOf(code, slot::grid_y_mod, n, kGridYMod[n]);
    }
    code.Set(slot::max_grid, 12.0);
    code.Line(11);
    code.Set(slot::x_goal, 0.0);
    code.Set(slot::y_goal, 0.0);
    code.Line(12);
    Target_SetReal(code.Call(fn::instance_create, x + 64, y + 64, obj::obj_flashWall).Real(), slot::size, 64.0);
    code.Line(13);
    code.Run(ksl_Script_particle_burst, x + 64, y + 64, 64, Global_Real(global::numParticlePaint) * 4,
             Colour(palette::wallColor));
}

void ksl_Object_obj_turtle_multi_Alarm_0(CInstance* self, CInstance* other)
{
    // Panic sets this alarm to 1.5 seconds, and here the freeze ends in frenzy. Clearing the
    // counter gives the turtle a full second before its first ring. moveSpeed stays 0 until
    // FrenzyTurn raises it, so movement starts a step after that.
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Alarm_0");
    code.Line(1);
    code.Set(slot::mode, 2.0);
    code.Line(2);
    code.SetBuiltin(var::image_speed, 0.08);
    code.Line(3);
    code.Set(slot::panic, 1.0);
    code.Set(slot::counter, 0.0);
}

void ksl_Object_obj_turtle_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Destroy_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double s = code.Real(slot::shellSize);
    code.Line(1);
    if (!RoosterExists(code))
        code.Call(fn::audio_play_sound,
                  code.Call(fn::choose, turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2,
                            turtle_asset::snd_enemyDeath3, turtle_asset::snd_enemyDeath4),
                  10, false);
    code.Line(2);
    Target_SetReal(code.Call(fn::instance_create, x + s, y + s, obj::obj_flashWall).Real(), slot::size, s * 0.5);
    code.Line(3);
    code.Run(ksl_Script_particle_burst, x + s, y + s, 32, Global_Real(global::numParticlePaint) * 4,
             Colour(palette::player1Color));
    code.Line(4);
    // Inside the rooster game the loss is taken from the controller's own total, with a screen
    // shake and blur added; elsewhere destroy_enemy at the end keeps the count.
    if (RoosterExists(code)) {
        code.Line(5);
        Target_AddReal(obj::obj_control_rooster, slot::total_rooster_enemies, -1);
        code.Line(6);
        const double shake = code.Call(fn::instance_create, x, y, obj::obj_screenShake).Real();
        enemy_code::Target_SetBuiltinReal(shake, var::alarm, 8, Element(0));
        Target_SetReal(shake, slot::shakeAmt, 7.0);
        code.Line(7);
        code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_radial_blur).value);
        const double blur = code.Real(slot::a);
        const double roomSpeed = code.BuiltinReal(var::room_speed);
        // Alarms count in steps, so the times are scaled by the room speed: at 60, alarm 0 rings
        // after 3 steps and alarm 1 after 12.
        enemy_code::Target_SetBuiltinReal(blur, var::alarm, roomSpeed * 0.05, Element(0));
        enemy_code::Target_SetBuiltinReal(blur, var::alarm, roomSpeed * 0.2, Element(1));
        Target_SetReal(blur, slot::offset_per_frame, 0.0009999);
    }
    code.Line(8);
    if (code.True(slot::turtle_wall)) code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(9);
    // Audio emitters are not released along with the instance that made them, so without this call
    // each dead turtle would leave one behind.
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
    code.Line(10);
    if (!InRooster(code)) code.Run(ksl_Script_destroy_enemy);
}

void ksl_Object_obj_turtle_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    if (!GameActive()) code.SetBuiltin(var::speed, 0);
    code.Line(2);
    // Keeps the counter from growing without end. Five seconds is still longer than any wait in
    // the modes, the longest being three, so nothing that was due is delayed.
    if (Real_Above(code.Real(slot::counter), roomSpeed * 25)) code.Set(slot::counter, roomSpeed * 5);
    code.Line(3);
    code.Run(ksl_Script_nearest_player);
    // With no body of the aimed kind the emitter stays where it is.
    const double player = code.Real(slot::player);
    if (code.Call(fn::instance_exists, player).True())
        code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), Target_GetBuiltin(player, var::x),
                  Target_GetBuiltin(player, var::y), 0);
    code.Line(4);
    // The quarters follow x and y, which have moved since the last step. Scoring and drawing read
    // the stored corners, so this has to come before RunStates.
    LayOutQuarters(code);
    code.Line(5);
    if (!Real_Less(code.Real(slot::grow), 0)) code.Set(slot::grow, code.Real(slot::grow) - code.Real(slot::shrinkSize));
    // Until grow has run down to zero there is no scoring, no mode and no counter, so a turtle
    // that is still appearing cannot be scored.
    if (!Real_Above(code.Real(slot::grow), 0)) RunStates(code);
    code.Line(13);
    if (!Real_Equal(code.Real(slot::mode), 1) && Real_Above(code.Real(slot::growth), 0))
        code.Set(slot::growth, code.Real(slot::growth) - 2);
    code.Line(14);
    // A panicking turtle leaves the edge at 1, a calm one at 0.3. A turtle already bouncing is
    // left out, since a new bounce would restart its wait on every step spent outside.
    if (!Real_Equal(code.Real(slot::mode), 3)) EdgeCheck(code, EdgeBounds(code), code.True(slot::panic) ? 1 : 0.3);
    code.Line(15);
    // Comes after the edge check, so a turtle that has just bounced is in mode 3 and skips its way
    // home for this step.
    if (Real_Equal(code.Real(slot::mode), 4)) Return(code);
    code.Line(16);
    code.Run(ksl_Script_draw_check_boundaries);
    code.Line(17);
    if (!InRooster(code)) code.Run(ksl_Script_turtle_wall_collision_controller);
}

void ksl_Object_obj_turtle_multi_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_184");
    // A factor of 2 puts the probes on the corners of the whole shell, 128 pixels apart. The speed
    // of 1 goes into the built-in speed and lasts until RunStates next writes it from moveSpeed.
    CornerProbes(code, obj::obj_wallParent, 2, kTurn, ProbeHit::SpeedAndBounce, 1);
}

void ksl_Object_obj_turtle_multi_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_214");
    CornerProbes(code, obj::obj_wallParent_multi, 2, kTurn, ProbeHit::SpeedAndBounce, 1);
}

void ksl_Object_obj_turtle_multi_Collision_147(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_147");
    CornerProbes(code, turtle_asset::obj_pathEnemy_mask, 2, kTurn, ProbeHit::SpeedAndBounce, 0.5);
}

void ksl_Object_obj_turtle_multi_Collision_254(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_254");
    CornerProbes(code, obj::obj_pathEnemy_mask_multi, 2, kTurn, ProbeHit::SpeedAndBounce, 0.5);
}

void ksl_Object_obj_turtle_multi_Collision_150(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_150");
    // Only the direction changes, so the current mode and its timer carry on through the contact.
    CornerProbes(code, turtle_asset::obj_turretParent, 2, kTurn, ProbeHit::TurnOnly);
}

void ksl_Object_obj_turtle_multi_Collision_253(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_253");
    CornerProbes(code, turtle_asset::obj_turret_collisionmask_multi, 2, kTurn, ProbeHit::TurnOnly);
}

void ksl_Object_obj_turtle_multi_Collision_146(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_146");
    Separate(code);
}

void ksl_Object_obj_turtle_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_161");
    code.Line(1);
    // While any quarter is uncounted, the shell is solid and the head is pushed out before the
    // death test below looks at where it is.
    if (Real_Less(code.Real(slot::wallsDestroyed), 4)) PushOut(code, obj::obj_player, obj::obj_turtle_multi, 2);
    code.Line(2);
    // Points the aim at the object that was hit, because HeadDeath does its tests through this
    // slot.
    code.Set(slot::player, double(obj::obj_player));
    const double s = code.Real(slot::shellSize);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // A square from 0.6 to 1.4 quarters, that is 38.4 to 89.6 pixels from the corner, slightly
    // smaller than the core drawn at 32 to 96. The head can thus overlap the core's edge without
    // dying.
    HeadDeath(code, {x + 0.6 * s, y + 0.6 * s, x + 1.4 * s, y + 1.4 * s});
}

void ksl_Object_obj_turtle_multi_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Collision_162");
    code.Line(1);
    // The second body is pushed away until all four quarters are counted; from then on its touch
    // in the middle breaks the turtle.
    if (Real_Less(code.Real(slot::wallsDestroyed), 4))
        PushOut(code, obj::obj_player2, obj::obj_turtle_multi, 2);
    else
        ShellBreak(code, MiddleSquare(code), true);
}

void ksl_Object_obj_turtle_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    DrawQuarters(code);
    const double s = code.Real(slot::shellSize);
    // The core's corners, measured from x and y. With quarters of 64 it is a point at 64 while
    // grow is 32, spans 32 to 96 when grow and growth are 0, and swells to 16 to 112 at a growth
    // of 16.
    const double inset = s / 2 + code.Real(slot::grow) - code.Real(slot::growth);
    const double far = 1.5 * s - code.Real(slot::grow) + code.Real(slot::growth);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double seeker1 = Colour(palette::seeker_color1);
    const double seeker2 = Colour(palette::seeker_color2);
    code.Line(3);
    if (code.True(slot::panic)) {
        code.Line(4);
        // With all four quarters counted DrawQuarters draws nothing and so sets no alpha; the
        // panic drawing has to set its own.
        code.Call(fn::draw_set_alpha, 1);
        ColourCycle(code, slot::colorMerge, slot::colorSwitch);
        code.Call(fn::draw_set_colour, code.Call(fn::merge_color, seeker1, seeker2, code.Var(slot::colorMerge)));
        code.Call(fn::draw_set_alpha, 1);
        code.Line(5);
        code.Call(fn::draw_rectangle, x + inset, y + inset, x + far, y + far, false);
        code.Line(6);
        code.Set(slot::inner_shape_rot, code.Real(slot::inner_shape_rot) + code.Real(slot::inner_shape_rot_var));
        if (Real_Above(code.Real(slot::inner_shape_rot), 360)) code.Set(slot::inner_shape_rot, code.Real(slot::inner_shape_rot) - 360);
        if (Real_Less(code.Real(slot::inner_shape_rot), -360)) code.Set(slot::inner_shape_rot, code.Real(slot::inner_shape_rot) + 360);
        // The slot counts whole turns, as the angle below multiplies it by 360. Taking off 5
        // leaves the picture as it was: 200.3 and 195.3 turns look the same. The large random
        // start is thus worked down by 5 per draw.
        if (Real_Above(code.Real(slot::inner_shape_rot), 5) || Real_Less(code.Real(slot::inner_shape_rot), -5))
            code.Set(slot::inner_shape_rot, code.Call(fn::abs, code.Var(slot::inner_shape_rot)).Real() - 5);
        code.Line(7);
        code.Set(slot::xx, x + s);
        code.Set(slot::qm, y + s);
        code.Set(slot::lenn, s * 0.45);
        code.Line(8);
        code.Call(fn::draw_set_colour, code.Call(fn::merge_color, seeker1, seeker2, code.Real(slot::colorMerge) * 0.5));
        code.Line(9);
        code.Call(fn::draw_primitive_begin, 6);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1)) {
            // A step of 0.005 turns is 1.8 degrees per draw. The four points lie 90 degrees apart
            // and form a turning square.
            const double angle = code.Real(slot::i) * 90 + 360 * code.Real(slot::inner_shape_rot);
            code.Call(fn::draw_vertex, code.Real(slot::xx) + code.Call(fn::lengthdir_x, code.Var(slot::lenn), angle).Real(),
                      code.Real(slot::qm) + code.Call(fn::lengthdir_y, code.Var(slot::lenn), angle).Real());
        }
        code.Call(fn::draw_primitive_end);
        return;
    }
    code.Line(10);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, seeker1, seeker2, code.Var(slot::colorMerge)));
    ColourCycle(code, slot::colorMerge, slot::colorSwitch);
    code.Line(11);
    code.Call(fn::draw_set_blend_mode, 3);
    code.Call(fn::draw_rectangle, x + inset, y + inset, x + far, y + far, false);
    code.Line(12);
    // Blend mode 3 is for the core alone. The mode is global drawing state, so leaving it set
    // would affect whatever is drawn next.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
