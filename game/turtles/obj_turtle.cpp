// obj_turtle: the shelled enemy of the single-layer rooms. Its four shell quarters are scored by
// the player's body; once all four are, it panics, runs and fires rings, and the second body can
// break it. Its children run its handlers for the events they do not define.
#include <cmath>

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

double WallColour() { return Global_Real(global::first_colour + palette::wallColor); }


// The blip on the turtle's emitter, the pitch raised and the bullet wall, note and twelve
// particles at the quarter's centre.
void ScoreQuarter(GameCode& code, double quarter)
{
    // shellX and shellY hold a quarter's top-left corner, so half of shellSize, 32 at the size set
    // in Create, leads to its centre.
    const double s = code.Real(slot::shellSize);
    const double cx = ElementOf(code, slot::shellX, quarter) + s / 2;
    const double cy = ElementOf(code, slot::shellY, quarter) + s / 2;
    // Marks the quarter before anything is spawned. Scoring checks this flag, so each quarter goes
    // through here once.
    SetElementOf(code, slot::shellScored, quarter, 1);
    if (!RoosterExists(code)) code.Call(fn::audio_play_sound_on, code.Var(slot::audioPitch), code.Var(slot::sound), false, 10);
    // Raised even when the blip is skipped, and handed to the emitter at the very end. Starting at
    // 0.7 with a step of 0.5, the four quarters give 1.2, 1.7, 2.2 and 2.7.
    code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitchStep));
    code.Set(slot::b, code.Call(fn::instance_create, cx, cy, obj::obj_bulletWall).value);
    const double wall = code.Real(slot::b);
    Target_SetReal(wall, slot::size, s / 2);
    Target_SetReal(wall, slot::growRate, 0.5);
    Target_SetReal(wall, slot::growMax, 3.0);
    code.Set(slot::grow_rec, code.Call(fn::instance_create, cx, cy, obj::obj_growing_note).value);
    const double note = code.Real(slot::grow_rec);
    Target_SetReal(note, slot::size, s);
    Target_SetReal(note, slot::color, WallColour());
    Target_SetReal(note, slot::sound_activated, 0.0);
    Target_SetReal(note, slot::alpha_fade, 0.025);
    Target_SetReal(note, slot::jitter, 1.0);
    Target_SetReal(note, slot::growing, 1.0);
    // The loop counts in the instance's own j, while Scoring's loop, which calls this, counts in
    // i. Using i here would upset the caller's count.
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), 12); code.Set(slot::j, code.Real(slot::j) + 1)) {
        const HeldValue particle = code.Call(fn::instance_create, cx, cy, obj::obj_wallParticles);
        Cell_SetElement(code.Var(slot::a), Element(code.Real(slot::j)), particle.value);
        Target_SetReal(particle.Real(), slot::color, WallColour());
    }
    code.Call(fn::audio_emitter_pitch, code.Var(slot::audioPitch), code.Var(slot::pitch));
}

void Scoring(GameCode& code)
{
    code.Set(slot::wallsDestroyed, 0.0);
    const double s = code.Real(slot::shellSize);
    // The count is rebuilt from zero each step and read before the touch test, so a quarter scored
    // now is counted on the next step. Panic therefore starts one step after the fourth quarter is
    // touched.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        if (Real_Equal(ElementOf(code, slot::shellScored, i), 1))
            code.Set(slot::wallsDestroyed, code.Real(slot::wallsDestroyed) + 1);
        const double qx = ElementOf(code, slot::shellX, i);
        const double qy = ElementOf(code, slot::shellY, i);
        // The probe is drawn in by 4 on each side, so a 64-wide quarter is tested over 56 and a
        // body grazing its border does not score. collision_rectangle returns an instance id or
        // the negative noone, which the comparison with 0.5 tells apart.
        const bool touched =
            code.Call(fn::collision_rectangle, qx + 4, qy + 4, qx + s - 4, qy + s - 4, obj::obj_body, false, true).Real() >
            0.5;
        if (touched && !Real_IsTrue(ElementOf(code, slot::shellScored, i))) ScoreQuarter(code, i);
    }
}


void Frenzy(GameCode& code)
{
    FrenzyTurn(code);
    // RunStates has already added this step's 1 to the counter. At room_speed 60 the ring leaves
    // when it reads 61, and the reset spaces the rings about a second apart.
    if (Real_Above(code.Real(slot::counter), code.BuiltinReal(var::room_speed))) {
        InstanceRing(code, 7, 0.3);
        code.Set(slot::counter, 0.0);
    }
}



void BounceAndCharge(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Mode 3 is a timed state that falls back to roaming once the counter has passed three
    // seconds' worth of steps.
    if (Real_Equal(code.Real(slot::mode), 3) && Real_Above(code.Real(slot::counter), roomSpeed * 3)) code.Set(slot::mode, 0.0);
    if (Real_Equal(code.Real(slot::mode), 1) && Real_Less(code.Real(slot::growth), 16)) {
        // The increment is tuned to the limit of 16. At room_speed 120, with growth and counter
        // both starting from 0, 120 steps make 15.996, just low enough for step 121 to enter and
        // fire. With 0.1334 they would make 16.008 and the block would close before the ring.
        code.Set(slot::growth, code.Real(slot::growth) + 0.1333);
        // Comes on top of the 1 that RunStates adds, so the counter climbs by 2 per step here and
        // the two-second threshold is passed in about one second.
        code.Set(slot::counter, code.Real(slot::counter) + 1);
        code.Set(slot::moveSpeed, 0.0);
        if (Real_Above(code.Real(slot::counter), roomSpeed * 2)) {
            InstanceRing(code, 8.3, 0.5);
            code.Set(slot::counter, 0.0);
            code.Set(slot::mode, 0.0);
            // Takes off 8 at once. As the mode is now 0, Step_0 then removes the rest by 2 per
            // step, beginning in this same step.
            code.Set(slot::growth, code.Real(slot::growth) - 8);
        }
    }
}



// Blocks 6 to 12, once the spawn-in countdown has run out.
void RunStates(GameCode& code)
{
    code.Line(6);
    // Scoring stops for good once the count is 4, which leaves wallsDestroyed at 4 for the panic
    // test and the collision handlers.
    if (Real_Less(code.Real(slot::wallsDestroyed), 4)) Scoring(code);
    code.Line(7);
    if (!Real_Less(code.Real(slot::wallsDestroyed), 4) && Real_IsZero(code.Real(slot::panic))) Panic(code, false);
    code.Line(8);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    code.Line(9);
    // Set before the states run, so a moveSpeed they change, such as the 0 while charging, takes
    // hold on the next step.
    code.SetBuiltin(var::speed, code.Real(slot::moveSpeed));
    code.Line(10);
    // The states are tested in the order 2, 0, then 3 and 1. BounceAndCharge comes last, so a
    // return to mode 0 made there starts roaming on the following step.
    if (Real_Equal(code.Real(slot::mode), 2)) Frenzy(code);
    code.Line(11);
    if (Real_Equal(code.Real(slot::mode), 0)) Roam(code);
    code.Line(12);
    BounceAndCharge(code);
}

// Shared by the three handlers that call CornerProbes, so a changed entry alters the response to
// walls, path enemies and turrets alike.
constexpr double kTurn[4] = {270, 90, 90, 270};
constexpr double kSubtract = 3;
// Colours are stored with red in the lowest byte: 65535 is 255 + 255 * 256, full red and full
// green, and 255 is red alone.
constexpr double kYellow = 65535;
constexpr double kRed = 255;

}  // namespace

void ksl_Object_obj_turtle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // Matched by the decrement in Destroy; the two must stay paired for the enemy total to hold.
    Cell_Set(Global_Cell(global::totalEnemies), Global_Real(global::totalEnemies) + 1);
    code.Line(2);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(3);
    code.Set(slot::growth, 0.0);
    code.Set(slot::colorSwitch, 0.0);
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.005, 0.995).value);
    code.Line(4);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::moveSpeed, 0.2);
    code.Line(5);
    for (int n = 0; n < 4; ++n) SetElementOf(code, slot::dir, n, n * 90.0);
    // The random value is truncated to an index, so 2.7 picks entry 2 and the turtle sets off at
    // 180. The start is along one of the four axes.
    code.SetBuiltin(var::direction, ElementOf(code, slot::dir, double(int32_t(code.Call(fn::random, 4).Real()))));
    code.Line(6);
    for (int32_t cleared : {slot::counter, slot::wallsDestroyed, slot::mode, slot::panic}) code.Set(cleared, 0.0);
    code.Line(7);
    code.Set(slot::shellSize, 64.0);
    // Doubles as the spawn-in countdown: 32 falling by 0.2 takes about 160 steps to reach 0, and
    // Step_0 holds back RunStates until then.
    code.Set(slot::grow, code.Real(slot::shellSize) / 2);
    code.Set(slot::shrinkSize, 0.2);
    code.Line(8);
    LayOutQuarters(code);
    code.Line(9);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1))
        SetElementOf(code, slot::shellScored, code.Real(slot::i), 0);
    code.Line(10);
    // The emitter belongs to this instance and is released in Destroy. ScoreQuarter plays through
    // it, and Step_0 moves it along with the head.
    code.Set(slot::audioPitch, code.Call(fn::audio_emitter_create).value);
    code.Set(slot::pitch, code.Call(fn::random_range, 0.7, 1).value);
    code.Set(slot::pitchStep, code.Call(fn::random_range, 0.4, 0.75).value);
    code.Set(slot::sound, 0.0);
    code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), x, y, 0);
    code.Line(11);
    code.Set(slot::x_goal, 0.0);
    code.Set(slot::y_goal, 0.0);
}

void ksl_Object_obj_turtle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Alarm_0");
    code.Line(1);
    // Starts the frenzy that RunStates handles as mode 2. Create left image_speed at 0, so this is
    // also where the sprite begins to animate.
    code.Set(slot::mode, 2.0);
    code.Line(2);
    code.SetBuiltin(var::image_speed, 0.08);
}

void ksl_Object_obj_turtle_Other_5(CInstance*, CInstance*) {}

void ksl_Object_obj_turtle_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Destroy_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double s = code.Real(slot::shellSize);
    code.Line(1);
    const double deaths[] = {turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2, turtle_asset::snd_enemyDeath3,
                             turtle_asset::snd_enemyDeath4};
    // Kept apart from slot::sound, which holds the scoring blip.
    for (int n = 0; n < 4; ++n) SetElementOf(code, slot::sounds, n, deaths[n]);
    code.Line(2);
    if (!RoosterExists(code))
        code.Call(fn::audio_play_sound, ElementOf(code, slot::sounds, double(int32_t(code.Call(fn::random, 4).Real()))), 10,
                  false);
    code.Line(3);
    Cell_Set(Global_Cell(global::totalEnemies), Global_Real(global::totalEnemies) - 1);
    code.Line(4);
    // x + s is the middle of the shell, the same point the Draw event centres its ellipse on,
    // since x and y are the top-left corner.
    code.Set(slot::a, code.Call(fn::instance_create, x + s, y + s, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, s / 2);
    code.Line(5);
    // The product is cut to a whole number, so a setting of 2.6 gives 10.4 and then 10 particles.
    const int32_t particles = int32_t(Global_Real(global::numParticlePaint) * 4);
    for (int32_t n = 0; n < particles; ++n) code.Call(fn::instance_create, x + s, y + s, obj::obj_wallParticles);
    code.Line(6);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
    code.Line(7);
    if (RoosterExists(code)) {
        code.Line(8);
        // The rooster controller keeps a count of its own besides totalEnemies, and it is touched
        // only when that controller exists.
        Target_AddReal(obj::obj_control_rooster, slot::total_rooster_enemies, -1);
        code.Line(9);
        code.Set(slot::b, code.Call(fn::instance_create, x, y, obj::obj_screenShake).value);
        code.Line(10);
        // Sets the shake's alarm 0 to run out after 8 steps.
        enemy_code::Target_SetBuiltinReal(code.Real(slot::b), var::alarm, 8, Element(0));
        Target_SetReal(code.Real(slot::b), slot::shakeAmt, 7.0);
    }
}

void ksl_Object_obj_turtle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    if (!GameActive()) code.SetBuiltin(var::speed, 0);
    code.Line(2);
    // The fallback of four seconds' worth of steps stays above the thresholds of one, two and
    // three used by the states, so capping the counter does not make an elapsed wait start over.
    if (!Real_Less(code.Real(slot::counter), roomSpeed * 15)) code.Set(slot::counter, roomSpeed * 4);
    code.Line(3);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    // With no head to follow the emitter stays where it is.
    const double player = code.Real(slot::player);
    // instance_nearest gives noone when there is no head, so existence is checked before its
    // position is read.
    if (code.Call(fn::instance_exists, player).True())
        code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), Target_GetBuiltin(player, var::x),
                  Target_GetBuiltin(player, var::y), 0);
    code.Line(4);
    // Redone each step because the turtle moves, and ahead of RunStates because Scoring tests the
    // quarters at these positions.
    LayOutQuarters(code);
    code.Line(5);
    if (!Real_Less(code.Real(slot::grow), 0)) code.Set(slot::grow, code.Real(slot::grow) - code.Real(slot::shrinkSize));
    if (!Real_Above(code.Real(slot::grow), 0)) RunStates(code);
    code.Line(13);
    // Lets the swelling of a charge subside in the other modes. Steps of 2 can leave growth
    // slightly negative: 0.13 becomes -1.87 and stays there.
    if (!Real_Equal(code.Real(slot::mode), 1) && Real_Above(code.Real(slot::growth), 0))
        code.Set(slot::growth, code.Real(slot::growth) - 2);
    code.Line(14);
    // The far limits allow for the sprite's extent from its top-left corner: a 1000-wide room and
    // a 128-wide sprite give 872.
    const double width = code.BuiltinReal(var::room_width) - code.BuiltinReal(var::sprite_width);
    EdgeCheck(code, {0, code.BuiltinReal(var::room_height) - code.BuiltinReal(var::sprite_height), width, 0}, 0.3);
    code.Line(15);
    // Comes last, so a switch to mode 4 made earlier in the step is acted on at once.
    if (Real_Equal(code.Real(slot::mode), 4)) Return(code);
}

void ksl_Object_obj_turtle_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_184");
    CornerProbes(code, obj::obj_wallParent, 2, kTurn, ProbeHit::SpeedAndBounce, 1);
}

void ksl_Object_obj_turtle_Collision_147(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_147");
    CornerProbes(code, turtle_asset::obj_pathEnemy_mask, 2, kTurn, ProbeHit::SpeedAndBounce, 0.5);
}

void ksl_Object_obj_turtle_Collision_150(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_150");
    CornerProbes(code, turtle_asset::obj_turretParent, 2, kTurn, ProbeHit::TurnOnly);
}

void ksl_Object_obj_turtle_Collision_146(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_146");
    Separate(code);
}

void ksl_Object_obj_turtle_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_161");
    code.Line(1);
    // An unfinished shell pushes the head out, but HeadDeath is run in either case, with the
    // middle square as its area.
    if (Real_Less(code.Real(slot::wallsDestroyed), 4)) PushOut(code, obj::obj_player, obj::obj_turtle, 1);
    HeadDeath(code, MiddleSquare(code));
}

void ksl_Object_obj_turtle_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Collision_162");
    code.Line(1);
    // The second body gets one response or the other: it is pushed out until all four quarters are
    // counted, and only then can it reach ShellBreak.
    if (Real_Less(code.Real(slot::wallsDestroyed), 4))
        PushOut(code, obj::obj_player2, obj::obj_turtle, 1);
    else
        ShellBreak(code, MiddleSquare(code), true);
}

void ksl_Object_obj_turtle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turtle_Draw_0");
    code.Line(1);
    DrawQuarters(code);
    code.Line(2);
    if (code.Call(fn::action_if_variable, code.Var(slot::panic), 1, 0).True()) {
        code.Line(3);
        code.Call(fn::action_draw_sprite, turtle_asset::spr_turtle, code.Builtin(var::x), code.Builtin(var::y), -1);
        // Leaves before the blend mode is touched, so a panicking turtle is drawn in the mode
        // already in force, with the sprite in place of the ellipse and rectangle.
        return;
    }
    const double s = code.Real(slot::shellSize);
    // The centre is fixed at x + s while grow and growth move both sides. With s at 64 and grow at
    // 32, inset and far are both 64, a point. At grow 0 they are 32 and 96, and a growth of 16
    // widens that to 16 and 112.
    const double inset = s / 2 + code.Real(slot::grow) - code.Real(slot::growth);
    const double far = 1.5 * s - code.Real(slot::grow) + code.Real(slot::growth);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, kSubtract);
    code.Line(5);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, kYellow, kRed, code.Var(slot::colorMerge)));
    code.Line(6);
    ColourCycle(code, slot::colorMerge, slot::colorSwitch);
    code.Line(7);
    code.Call(fn::draw_ellipse, x + inset, y + inset, x + far, y + far, false);
    code.Line(8);
    code.Call(fn::action_draw_rectangle, x + inset, y + inset, x + far, y + far, 0);
    code.Line(9);
    // Replaces the subtract mode set above with the global one for whatever is drawn next, except
    // in the rooster room, where subtract stays on.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster))
        code.Call(fn::draw_set_blend_mode, kSubtract);
    else
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
