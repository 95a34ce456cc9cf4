// obj_straightshot_multi: the diamond of the layered rooms. It grows in over 100 steps, travels in
// straight lines towards a point offset from the head, and when the head comes within 500 pixels
// contracts, cues and fires one homing shot. At an edge of the room it stops and turns back in.
// The head is hurt by touching the outer diamond; the second body (the hard body in hard mode)
// destroys it by touching it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turtles/turtle_code.h"
#include "game/turtles/turtle_assets.h"

using namespace turtle_code;

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kTriangleFan = 6;
// Half-diagonals of the two diamonds before grow and spawnGrow are added.
constexpr double kOuter = -45;
// Both bases are negative, so raising grow shrinks the diamonds towards zero and then past it. At
// rest the half-diagonals are about -45 and -27. With grow at 27 the inner one is a point, and at
// 36 they are -9 and 9, equal in size; beyond that the inner one is the larger.
constexpr double kInner = -27;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

struct Corner {
    double x, y;
};

// The corner of self's diamond of half-diagonal r at angle theta.
Corner CornerAt(GameCode& code, double r, double theta)
{
    // A negative r lands on the opposite side: at -45, angle 0 gives x - 45 and angle 90 gives y +
    // 45, because y grows downwards. The four corners still outline the same diamond.
    return {code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, r, theta).Real(),
            code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, r, theta).Real()};
}

// spawnGrow runs from 30 down to about 0 after creation, so the outer diamond opens from -15 to
// -45. Charge raises grow and Cruise lowers it again. Drawing and the touch test both take their
// size from here and so stay in step.
double HalfDiagonal(GameCode& code, double base) { return code.Real(slot::grow) + base + code.Real(slot::spawnGrow); }

// The outer diamond's two triangles: (90, 180, 270) and (0, 90, 270).
bool TouchesOuterDiamond(GameCode& code, double px, double py)
{
    const double r = HalfDiagonal(code, kOuter);
    const Corner c0 = CornerAt(code, r, 0);
    const Corner c90 = CornerAt(code, r, 90);
    const Corner c180 = CornerAt(code, r, 180);
    const Corner c270 = CornerAt(code, r, 270);
    // The triangles share the vertical diagonal between c90 and c270, so together they fill the
    // diamond whichever sign r has.
    return code.Call(fn::point_in_triangle, px, py, c90.x, c90.y, c180.x, c180.y, c270.x, c270.y).True() ||
           code.Call(fn::point_in_triangle, px, py, c0.x, c0.y, c90.x, c90.y, c270.x, c270.y).True();
}

bool ObjectPointTouches(GameCode& code, int32_t object)
{
    // What is tested is a single point, the object's x and y, not its sprite or collision mask.
    return TouchesOuterDiamond(code, Target_GetBuiltin(object, var::x).Real(), Target_GetBuiltin(object, var::y).Real());
}

void DrawDiamond(GameCode& code, double base)
{
    const double r = HalfDiagonal(code, base);
    code.Call(fn::draw_primitive_begin, kTriangleFan);
    // A fan starting at 90 yields triangles (90, 180, 270) and (90, 270, 0), the same two that
    // TouchesOuterDiamond tests, so with kOuter the drawn area is the area that counts.
    for (double theta : {90.0, 180.0, 270.0, 0.0}) {
        const Corner corner = CornerAt(code, r, theta);
        code.Call(fn::draw_vertex, corner.x, corner.y);
    }
    code.Call(fn::draw_primitive_end);
}

// The flash of half-size 30 and the burst of paint particles in the first player's
// colour, at the shooter's arrival and at its end.
void FlashAndBurst(GameCode& code, int32_t firstLine)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // Takes up two numbers, firstLine and firstLine + 1, so a caller that goes on must resume two
    // later, as Destroy does with 3 after passing 1.
    code.Line(firstLine);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(firstLine + 1);
    code.Run(ksl_Script_particle_burst, x, y, 32, Global_Real(global::numParticlePaint) * 4,
             Colour(palette::player1Color));
}

// distance_to_object measures between bounding boxes, so the 500 in Cruise is a gap between edges,
// not between centres.
double HeadDistance(GameCode& code) { return code.Call(fn::distance_to_object, code.Var(slot::player)).Real(); }

void Cruise(GameCode& code, double roomSpeed)
{
    code.Line(7);
    // Takes back Charge's contraction one unit per step. grow can end a little below 0: 24.8 falls
    // to 0.8, then to -0.2, where this test stops it.
    if (Real_Above(code.Real(slot::grow), 0)) code.Set(slot::grow, code.Real(slot::grow) - 1);
    code.Line(8);
    if (Real_Less(code.Real(slot::moveSpeed), 1.5))
        code.Set(slot::moveSpeed, code.Real(slot::moveSpeed) + code.Real(slot::move_accel));
    code.Line(9);
    // Steering happens only while the head is far off. Nearer than that the last direction is
    // kept, so the shooter flies straight on past the head.
    if (Real_Above(HeadDistance(code), 500)) {
        const double player = code.Real(slot::player);
        code.SetBuiltin(var::direction,
                        code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                  Target_GetBuiltin(player, var::x).Real() + code.Real(slot::xpos),
                                  Target_GetBuiltin(player, var::y).Real() + code.Real(slot::ypos))
                            .Real());
    }
    code.Line(10);
    // The counter starts at twice room_speed, so the first charge can come as soon as the spawn-in
    // ends; later ones wait 1.8 seconds' worth of steps from the last reset. Step_0 tests mode 1
    // after this call, so Charge already runs in this step with the counter at 0.
    if (Real_Less(HeadDistance(code), 500) && Real_Above(code.Real(slot::counter), 1.8 * roomSpeed)) {
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 1.0);
    }
}

// With room_speed 60 an uninterrupted charge runs for counter values 0 to 61, which is 62 steps.
// That adds 24.8 to grow and brings the outer half-diagonal from -45 to -20.2. At 120 it is 122
// steps and 48.8, which carries the outer one through zero to 3.8.
void Charge(GameCode& code, double roomSpeed)
{
    code.Line(11);
    code.Set(slot::grow, code.Real(slot::grow) + 0.4);
    code.Line(12);
    // The equality holds once per charge because the counter goes up by whole steps; the rounding
    // keeps 0.9 * room_speed reachable, 54 at 60 steps a second, seven steps before the shot.
    if (Real_Equal(code.Real(slot::counter), code.Call(fn::round, 0.9 * roomSpeed).Real()))
        code.Run(ksl_Script_enemy_particle_shotcue, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 25, 1, 7);
    code.Line(13);
    // Brakes four times as fast as Cruise accelerates: from 1.5 it takes 38 steps of 0.04 and ends
    // near -0.02.
    if (Real_Above(code.Real(slot::moveSpeed), 0))
        code.Set(slot::moveSpeed, code.Real(slot::moveSpeed) - 4 * code.Real(slot::move_accel));
    code.Line(14);
    if (Real_Above(code.Real(slot::counter), roomSpeed)) {
        code.Set(slot::shot, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                       obj::obj_projectileSeeking)
                                 .value);
        // Set after instance_create returns, when the shot's own Create event has already run, so
        // this value is the one that stands.
        Target_SetReal(code.Real(slot::shot), slot::mode, 0.0);
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 0.0);
    }
}

// The four edge tests in turn (top, bottom, right, left): each that holds turns the shooter back
// into the room from a standstill and starts a recovery.
void TurnAtEdges(GameCode& code)
{
    // Overrides whatever Cruise or Charge decided in the same step, so a charge that meets an edge
    // ends without its shot. An instance still outside on the next step is turned again and its
    // counter zeroed again, so recovery is timed from the last step outside. Direction 270 is down
    // the screen, hence 255 to 285 at the top edge.
    auto turn = [&](double low, double high) {
        code.SetBuiltin(var::direction, code.Call(fn::random_range, low, high).Real());
        code.Set(slot::moveSpeed, 0.0);
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 2.0);
    };
    code.Line(15);
    if (Real_Less(code.BuiltinReal(var::y), 40)) turn(255, 285);
    code.Line(16);
    if (Real_Above(code.BuiltinReal(var::y), code.BuiltinReal(var::room_height) - 10)) turn(30, 150);
    code.Line(17);
    if (Real_Above(code.BuiltinReal(var::x), code.BuiltinReal(var::room_width))) turn(150, 230);
    code.Line(18);
    // 330 to 400, which the direction keeps as 330 to 360 and 0 to 40.
    if (Real_Less(code.BuiltinReal(var::x), 0)) turn(330, 400);
}

}  // namespace

void ksl_Object_obj_straightshot_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_straightshot_multi_Create_0");
    code.Line(1);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    code.Line(2);
    code.Run(ksl_Script_create_enemy);
    code.Line(3);
    code.Set(slot::moveSpeed, 1.0);
    code.Set(slot::move_accel, 0.01);
    code.Set(slot::counter, 2 * code.BuiltinReal(var::room_speed));
    code.Line(4);
    SetElementOf(code, slot::z, 0, 1);
    SetElementOf(code, slot::z, 1, 0);
    // The random value is truncated to index 0 or 1. Index 0 gives blah 1 and thing -1; index 1
    // gives blah 0 and thing 1.
    code.Set(slot::blah, ElementOf(code, slot::z, double(int32_t(code.Call(fn::random, 2).Real()))));
    code.Set(slot::thing, Real_Equal(code.Real(slot::blah), 1) ? -1.0 : 1.0);
    code.Set(slot::xpos, code.Call(fn::random, 500).Real() * code.Real(slot::thing));
    // xpos already carries the sign when it is used here: a draw of 200 gives (200, 300) when
    // thing is 1 and (-200, -700) when it is -1.
    code.Set(slot::ypos, (500 - code.Real(slot::xpos)) * code.Real(slot::thing));
    code.Line(5);
    code.Set(slot::mode, 0.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::spawnGrow, 30.0);
    code.Set(slot::spawnShrink, 0.3);
    code.Line(6);
    code.Set(slot::colorMerge, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::colorSwitch, 0.0);
    code.Set(slot::colorMerge2, code.Call(fn::random_range, 0.001, 0.995).value);
    code.Set(slot::colorSwitch2, 0.0);
    code.Line(7);
    const double deaths[] = {turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2, turtle_asset::snd_enemyDeath3,
                             turtle_asset::snd_enemyDeath4};
    for (int n = 0; n < 4; ++n) SetElementOf(code, slot::sound, n, deaths[n]);
    FlashAndBurst(code, 8);
}

void ksl_Object_obj_straightshot_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_straightshot_multi_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    if (Real_Above(code.Real(slot::spawnGrow), 0))
        code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) - code.Real(slot::spawnShrink));
    code.Line(2);
    if (!Real_Less(code.Real(slot::counter), 15 * roomSpeed)) code.Set(slot::counter, 5 * roomSpeed);
    code.Line(3);
    // During the spawn-in, about 100 steps of 0.3, nothing below runs: the counter stands still
    // and the shooter neither steers nor charges.
    if (Real_Above(code.Real(slot::spawnGrow), 0)) return;
    code.Line(4);
    if (GameActive()) {
        code.Line(5);
        code.Set(slot::counter, code.Real(slot::counter) + 1);
        code.Line(6);
        // Keeps the pace per second alike at 60 and 120 steps a second. It is set before the modes
        // run, so a change they make to moveSpeed shows in the next step's motion.
        code.SetBuiltin(var::speed, Real_Equal(roomSpeed, 120) ? code.Real(slot::moveSpeed) : 2 * code.Real(slot::moveSpeed));
        if (Real_Equal(code.Real(slot::mode), 0)) Cruise(code, roomSpeed);
        if (Real_Equal(code.Real(slot::mode), 1)) Charge(code, roomSpeed);
        TurnAtEdges(code);
    }
    code.Line(19);
    // Stands outside the GameActive test, so speed can build up while the game is not active, but
    // the counter cannot, and the return to mode 0 waits for it. The counter is not reset on
    // leaving, so a charge can follow after another 0.8 seconds' worth of steps.
    if (Real_Equal(code.Real(slot::mode), 2)) {
        if (Real_Less(code.Real(slot::moveSpeed), 1.5))
            code.Set(slot::moveSpeed, code.Real(slot::moveSpeed) + code.Real(slot::move_accel));
        code.Line(20);
        if (Real_Above(code.Real(slot::counter), roomSpeed)) code.Set(slot::mode, 0.0);
    }
}

void ksl_Object_obj_straightshot_multi_Step_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_straightshot_multi_Step_2");
    // The head's variables are read as the object's: from its first instance (0 when it has none).
    auto headUnstunned = [] { return Real_IsZero(Target_Real(obj::obj_player, slot::stun)); };
    // With no head its second body is unset: no instance's state is read through it.
    auto secondBodyFree = [&] {
        return code.Call(fn::instance_exists, obj::obj_player).True() &&
               Cell_TextIs(Target_Get(Target_Real(obj::obj_player, slot::player2), slot::state).value, "free");
    };
    code.Line(1);
    if (GameActive() && headUnstunned() && secondBodyFree() && ObjectPointTouches(code, obj::obj_player))
        code.Run(ksl_Script_player_death);
    code.Line(2);
    // Everything is read afresh, after the first test may have run ksl_Script_player_death. This
    // one looks at player2_powerup in place of the second body's state.
    if (GameActive() && headUnstunned() && Real_IsZero(Target_Real(obj::obj_player, slot::player2_powerup)) &&
        ObjectPointTouches(code, obj::obj_player))
        code.Run(ksl_Script_player_death);
    code.Line(3);
    const int32_t body = Real_IsTrue(Global_Real(global::hard_mode)) ? obj::obj_gelShape_2 : obj::obj_player2;
    // Neither GameActive nor spawnGrow is consulted, so contact counts from the start, when the
    // diamond is just 15 from centre to corner.
    if (ObjectPointTouches(code, body)) {
        code.Line(4);
        code.Call(fn::audio_play_sound, ElementOf(code, slot::sound, double(int32_t(code.Call(fn::random, 4).Real()))), 3,
                  false);
        code.Line(5);
        code.Call(fn::instance_destroy);
    }
}

void ksl_Object_obj_straightshot_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_straightshot_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, Colour(palette::seeker_color1), Colour(palette::seeker_color2),
                                             code.Var(slot::colorMerge2)));
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    // Advanced after the colour is set, so this frame uses the value from before. The two diamonds
    // have separate merge and switch variables with random starts and drift independently.
    ColourCycle(code, slot::colorMerge2, slot::colorSwitch2);
    code.Line(3);
    DrawDiamond(code, kOuter);
    code.Line(4);
    code.Call(fn::draw_set_colour, code.Call(fn::merge_color, Colour(palette::seeker_color3), Colour(palette::seeker_color4),
                                             code.Var(slot::colorMerge)));
    code.Line(5);
    ColourCycle(code, slot::colorMerge, slot::colorSwitch);
    code.Line(6);
    DrawDiamond(code, kInner);
}

void ksl_Object_obj_straightshot_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_straightshot_multi_Destroy_0");
    FlashAndBurst(code, 1);
    code.Line(3);
    // Balances the ksl_Script_create_enemy run in Create. instance_destroy in Step_2 leads here
    // through the Destroy event.
    code.Run(ksl_Script_destroy_enemy);
}
