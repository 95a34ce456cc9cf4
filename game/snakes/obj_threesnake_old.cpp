// obj_threesnake_old: a three-snake that first lies in an egg for ten seconds (broken by the first
// player body coming inside its ring), fires rings of slow shots from the start, hatches, breaks
// its egg once its first segment has left the ring, and after each of its three hits aims, turns,
// fires its rings and swings its colour faster.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_code.h"
#include "game/snakes/snake_assets.h"
#include "game/snakes/three_snake_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using enemy_code::Colour;
using snake_code::Chain;
using snake_code::Segment;

bool StateIs(GameCode& code, const char* word) { return Cell_TextIs(code.Var(slot::state), word); }

// The egg's end: a burst, a flash and a growl at the creation point.
void BreakEgg(GameCode& code)
{
    // The egg stays at the creation point while a hatched snake moves away from it, so the effects
    // use xstart and ystart rather than x and y.
    const double x = code.BuiltinReal(var::xstart);
    const double y = code.BuiltinReal(var::ystart);
    code.Run(ksl_Script_particle_burst, x, y, code.Var(slot::egg_rad), 12, Colour(palette::player1Color));
    code.Set(slot::a, code.Call(fn::instance_create, x, y, game_object::obj_flashCircle).value);
    Target_SetReal(code.Real(slot::a), slot::size, 32.0);
    Target_SetReal(code.Real(slot::a), slot::color, Colour(palette::player1Color));
    code.Set(slot::audio, code.Call(fn::audio_play_sound,
                                    code.Call(fn::choose, snake_asset::snd_growl_0, snake_asset::snd_growl_1,
                                              snake_asset::snd_growl_2, snake_asset::snd_growl_3,
                                              snake_asset::snd_growl_4),
                                    10, false)
                              .value);
}

// A hit makes the snake quicker by the hit points it has left, then cuts its tail.
void SpeedUpAndCut(GameCode& code)
{
    // ScanForHit receives this function as its hit handler. Only hp values of 2 and 1 change the
    // pace; with any other value just the tail is cut.
    code.Line(14);
    const double hp = code.Real(slot::hp);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (Real_Equal(hp, 2)) {
        // Setting alarm 4 replaces the countdown already running, so the faster ring rhythm starts
        // at the hit instead of after the old wait. The 3 seconds here and the 1 second below
        // match what Alarm_4 uses for the same hp and should change together with it.
        code.SetBuiltin(var::alarm, roomSpeed * 3, Element(4));
        code.Set(slot::aim_time, roomSpeed * 3);
        // warning_time stays 0.3 seconds below aim_time at every stage. At a room_speed of 60 this
        // stage has 162 against 180 steps, a gap of 18.
        code.Set(slot::warning_time, roomSpeed * 2.7);
        // With this increment a value goes from 0 to 1 in one second. The hp 1 stage below needs
        // about a third of a second, some 20 steps at a room_speed of 60, against four seconds at
        // the start.
        code.Set(slot::merge_color_increment, 1 / roomSpeed);
        code.Set(slot::turn_speed, 2.5);
    }
    if (Real_Equal(hp, 1)) {
        code.SetBuiltin(var::alarm, roomSpeed * 1, Element(4));
        code.Set(slot::aim_time, roomSpeed * 2);
        code.Set(slot::warning_time, roomSpeed * 1.7);
        code.Set(slot::merge_color_increment, 1 / (roomSpeed * 0.33));
        code.Set(slot::turn_speed, 4.0);
    }
    three_snake_code::CutTail(code);
}

void EggStep(GameCode& code)
{
    code.Line(2);
    // The ring opens in one second, at 32 / 60 or about 0.53 a step when room_speed is 60, and is
    // then held at egg_rad_max.
    if (Real_Less(code.Real(slot::egg_rad), code.Real(slot::egg_rad_max)))
        code.Set(slot::egg_rad, code.Real(slot::egg_rad) + code.Real(slot::egg_grow_increment));
    else
        code.Set(slot::egg_rad, code.Var(slot::egg_rad_max));
    code.Line(3);
    // The test uses the ring's current radius, so the area in which a player breaks the egg widens
    // during the first second. Speed is 0 in this state, so x and y are still the egg's centre.
    if (code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), code.Var(slot::egg_rad),
                  game_object::obj_player, false, true)
            .True()) {
        // The instance's variables stay readable until the event ends, so BreakEgg can still use
        // egg_rad and the creation point after this call.
        code.Call(fn::instance_destroy);
        BreakEgg(code);
    }
}

void ActiveStep(GameCode& code)
{
    code.Line(5);
    // egg_broken makes this a one-time event; without it the burst, flash and growl would repeat
    // on each step the snake spends outside. What counts is segment 0 passing the ring: at a
    // radius of 32, a distance of 40 breaks the egg and 32 does not.
    if (!code.True(slot::egg_broken) &&
        Real_Above(code.Call(fn::point_distance, Segment(code, slot::body_x, 0), Segment(code, slot::body_y, 0),
                             code.Builtin(var::xstart), code.Builtin(var::ystart))
                       .Real(),
                   code.Real(slot::egg_rad))) {
        code.Set(slot::egg_broken, 1.0);
        BreakEgg(code);
    }
    code.Line(6);
    code.Run(ksl_Script_nearest_player);
    snake_code::ChaseOrTravel(code);
    snake_code::AimingStart(code, 150);
    snake_code::Steer(code, code.Real(slot::turn_speed));
    // The scan works beside a copy of the length. Whatever b_length holds afterwards is copied
    // back below, so bodylength takes a new value only once the scan is finished.
    code.Set(slot::b_length, code.Var(slot::bodylength));
    snake_code::ScanForHit(code, SpeedUpAndCut);
    code.Line(18);
    code.Set(slot::bodylength, code.Var(slot::b_length));
    code.Line(19);
    // This must follow the scan so that a last hit kills in the same step. The call does not leave
    // the function, so Charge still runs once more.
    if (!Real_Above(code.Real(slot::hp), 0)) code.Call(fn::instance_destroy);
    snake_code::Charge(code);
}

}  // namespace

void ksl_Object_obj_threesnake_old_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::bodylength, 34.0);
    code.Set(slot::stepdelay, 14.0);
    code.Set(slot::size, 8.0);
    // The snake lies still in its egg. Alarm 5 gives it speed 3 when it hatches.
    code.SetBuiltin(var::speed, 0);
    code.Set(slot::turn_speed, 1.5);
    code.Set(slot::color, Colour(palette::dots_lines_color));
    code.Set(slot::merge_color_value, 0.0);
    code.Set(slot::merge_color_increment, 1 / (roomSpeed * 4));
    code.Set(slot::merge_color_trigger, 1.0);
    snake_code::SetFightState(code, 3);
    code.Set(slot::line_width, 0.0);
    code.Line(2);
    snake_code::BuildSegments(code, Chain::Snake);
    code.Line(3);
    snake_code::StartTimers(code, 4, 3.7);
    // In this state Step runs only the egg's part and Draw leaves out the snake's body and weak
    // point.
    code.Set(slot::state, "egg");
    code.Set(slot::egg_broken, 0.0);
    code.Set(slot::egg_rad, 0.0);
    code.Set(slot::egg_rad_max, 32.0);
    code.Set(slot::egg_grow_increment, code.Real(slot::egg_rad_max) / roomSpeed);
    // Ten seconds, or 600 steps at a room_speed of 60, until Alarm_5 hatches the snake, unless a
    // player breaks the egg first.
    code.SetBuiltin(var::alarm, roomSpeed * 10, Element(5));
    code.Set(slot::alpha, 0.5);
}

void ksl_Object_obj_threesnake_old_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Step_1");
    snake_code::Follow(code, Chain::Snake);
}

void ksl_Object_obj_threesnake_old_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_0");
    snake_code::StunRecovery(code);
}

// At most one of the two parts runs in a step, because the state is tested again only if it was
// not "egg". A state with any other word does nothing here.
void ksl_Object_obj_threesnake_old_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Step_0");
    code.Line(1);
    if (StateIs(code, "egg"))
        EggStep(code);
    else if (StateIs(code, "active"))
        ActiveStep(code);
}

void ksl_Object_obj_threesnake_old_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_1");
    snake_code::DestinationAlarm(code);
}

void ksl_Object_obj_threesnake_old_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_2");
    snake_code::Volley(code, false);
}

void ksl_Object_obj_threesnake_old_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_3");
    snake_code::WarningAlarm(code);
}

void ksl_Object_obj_threesnake_old_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_4");
    snake_code::HeadRing(code);
    code.Line(3);
    const double hp = code.Real(slot::hp);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // The alarm has to be set again each time it fires. The wait shrinks with hp: 300, 180 and
    // then 60 steps at a room_speed of 60. With any other hp nothing sets it again here, and the
    // rings stop.
    if (Real_Equal(hp, 3)) code.SetBuiltin(var::alarm, roomSpeed * 5, Element(4));
    if (Real_Equal(hp, 2)) code.SetBuiltin(var::alarm, roomSpeed * 3, Element(4));
    if (Real_Equal(hp, 1)) code.SetBuiltin(var::alarm, roomSpeed * 1, Element(4));
}

void ksl_Object_obj_threesnake_old_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Alarm_5");
    code.Line(1);
    // Hatching changes only state and speed. egg_broken stays 0, so the ring remains until
    // ActiveStep finds segment 0 outside it.
    code.Set(slot::state, "active");
    code.SetBuiltin(var::speed, 3);
}

void ksl_Object_obj_threesnake_old_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (!code.True(slot::egg_broken)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Run(ksl_Script_draw_circle_width, code.Builtin(var::x), code.Builtin(var::y), code.Var(slot::egg_rad), 3,
                 64);
    }
    if (StateIs(code, "active")) {
        three_snake_code::SwingColour(code);
        snake_code::DrawBody(code);
        code.Call(fn::draw_set_blend_mode, 0);
        // The weak point's colour follows the mode: player3Color in hard mode, player2Color
        // otherwise. It is read on each draw, so a change of mode shows at once.
        const bool hard = Real_IsTrue(Global_Real(global_slot::hard_mode));
        three_snake_code::DrawWeakPoint(code, Colour(hard ? palette::player3Color : palette::player2Color));
    }
    code.Line(9);
    // The active branch leaves blend mode 0 set, so the game's global blend mode is put back here,
    // along with full alpha, whichever branch ran.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    code.Call(fn::draw_set_alpha, 1);
}

// This runs both for a snake out of hit points and for one whose egg a player broke, so DeathBurst
// follows either end.
void ksl_Object_obj_threesnake_old_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_old_Destroy_0");
    snake_code::DeathBurst(code);
}
