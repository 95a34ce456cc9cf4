// obj_triangle_prince_multi: the big turning triangle of 22 pawns. While "active" it spins slowly,
// fires volleys from its corners and pushes both bodies out; once the player has painted its
// pawns it spins down into a lethal inner triangle ("prince", "prince_active") that kills the head
// inside it, until the second body reaches its centre and destroys it ("third").
#include <cmath>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/prince_code.h"
#include "game/triangles/triangle_assets.h"
#include "script/with_iterator.h"

using prince_code::Along;
using prince_code::AxisPoint;
using prince_code::Point;

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

constexpr double kPrimitiveTriangleStrip = 5;

bool StateIs(GameCode& code, const char* word) { return Cell_TextIs(code.Var(slot::state), word); }
// Gives the instance id stored for a pawn. The create event fills indices 0 to 21, and the loops
// over max_collision_mask stay within them.
double Pawn(GameCode& code, double index) { return Cell_ElementReal(code.Var(slot::pawn), Element(index)); }

// a is the apex on the prince's axis, b and c are the ends of the two sides that leave it.
struct Triangle {
    Point a, b, c;
};

// The drawn inner triangle, which is also the lethal one.
Triangle InnerTriangle(GameCode& code)
{
    // The sides leave the apex at 300 and 240 degrees, 60 apart and equally long, which makes the
    // triangle equilateral. Drawing and killing both use this function, so what is seen and what
    // is lethal cannot drift apart.
    const Point a = AxisPoint(code, code.Real(slot::prince_spin_length));
    const double side = code.Real(slot::prince_side_length);
    return {a, Along(code, a, side, code.Real(slot::angle_3)), Along(code, a, side, code.Real(slot::angle_4))};
}

void PlayDeathSound(GameCode& code)
{
    // random(4) cut to a whole number gives 0 to 3, the four indices the create event fills in the
    // sound array.
    const double pick = double(Real_TruncateToInt32(code.Call(fn::random, 4).Real()));
    code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(pick)), 3, false);
}

// Every instance of the body's object, as itself, back at its previous place and then pushed out
// of the prince by its moveSpeed along the first probe that meets it.
void PushOut(GameCode& code, int32_t body)
{
    // This goes over every instance of the body's object, not just the one that touched the
    // prince, so one collision event moves them all.
    for (WithBlock with(body, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        // The position is put back before it is read, so the probes start from where the body
        // stood in the previous step and not from inside the prince.
        code.SetBuiltin(var::x, code.BuiltinReal(var::xprevious));
        code.SetBuiltin(var::y, code.BuiltinReal(var::yprevious));
        const double s = code.Real(slot::moveSpeed);
        const double x = code.BuiltinReal(var::x);
        const double y = code.BuiltinReal(var::y);
        const auto meets = [&](double px, double py) {
            return code.Call(fn::place_meeting, px, py, obj::obj_triangle_prince_multi).True();
        };
        code.Line(3);
        // The first probe that hits decides and the others are skipped, so a body is moved along
        // one axis. With moveSpeed 4 at x 100, a hit at 104 puts it at 96. With no hit it stays at
        // its previous place.
        if (meets(x + s, y))
            code.SetBuiltin(var::x, x - s);
        else if (meets(x - s, y))
            code.SetBuiltin(var::x, x + s);
        else if (meets(x, y + s))
            code.SetBuiltin(var::y, y - s);
        else if (meets(x, y - s))
            code.SetBuiltin(var::y, y + s);
    }
}

// Ends the prince and leaves three babies and a spinning triangle behind. x and y are read first
// and used throughout.
void Die(GameCode& code)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    // The state changes before anything else, so the state tests later in the same step no longer
    // match.
    code.Set(slot::state, "third");
    code.Line(4);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(5);
    code.Run(ksl_Script_particle_burst, x, y, 10, 10, Colour(palette::player1Color));
    code.Line(6);
    // instance_destroy runs the destroy event at once but does not end this function; the lines
    // below still run with this instance's slots.
    code.Call(fn::instance_destroy);
    code.Line(7);
    // d takes the values 90, 210 and 330, which spreads the babies evenly on a circle of radius
    // 100 around the prince.
    for (double d = 90; d < 450; d += 120) {
        const double bx = x + code.Call(fn::lengthdir_x, 100, d).Real();
        const double by = y + code.Call(fn::lengthdir_y, 100, d).Real();
        code.Set(slot::baby, code.Call(fn::instance_create, bx, by, triangle_asset::obj_snake_baby).value);
        const double baby = code.Real(slot::baby);
        // A baby's create makes its projectile; one without any is left as it is rather than
        // writing through a number that names no instance.
        const HeldValue held = Target_Get(baby, slot::projectile);
        const bool number = held.value.Is(ValueKind::Real) || held.value.Is(ValueKind::Int32);
        // A slot holding something other than a number becomes 0, which counts as no projectile in
        // the test below.
        const double projectile = number ? held.Real() : 0;
        const bool seeking =
            projectile >= double(WithTarget::kFirstInstanceId) && code.Call(fn::instance_exists, projectile).True();
        if (seeking) Target_SetReal(projectile, slot::target, 1.0);
        Target_SetReal(baby, slot::spawn, 1.0);
        // Starts the baby's alarm 0 at two seconds, counted by the prince's room speed.
        enemy_code::Target_SetBuiltinReal(baby, var::alarm, code.BuiltinReal(var::room_speed) * 2, Element(0));
        if (seeking) {
            // The target lies in the baby's own direction, 500 from the prince's centre against
            // the baby's 100, so each projectile is sent outwards.
            Target_SetReal(projectile, slot::target_x, x + code.Call(fn::lengthdir_x, 500, d).Real());
            Target_SetReal(projectile, slot::target_y, y + code.Call(fn::lengthdir_y, 500, d).Real());
        }
    }
    code.Line(8);
    code.Call(fn::instance_create, x, y, triangle_asset::obj_triangle_spin);
    code.Line(9);
    PlayDeathSound(code);
}

// The head inside the lethal triangle dies, by two tests that may both hold. With no head there is
// nothing to test.
void LethalTests(GameCode& code)
{
    // The step looks the nearest head up again just before this. When there is none,
    // instance_nearest gives a value for which instance_exists is false.
    const double head = code.Real(slot::player);
    if (!code.Call(fn::instance_exists, head).True()) return;
    const Triangle t = InnerTriangle(code);
    // Reads the head's position at the time of the call, while the triangle is worked out once for
    // both tests.
    const auto inside = [&] {
        return code
            .Call(fn::point_in_triangle, Target_GetBuiltin(head, var::x), Target_GetBuiltin(head, var::y), t.a.x, t.a.y,
                  t.b.x, t.b.y, t.c.x, t.c.y)
            .True();
    };
    // Asked anew by each test, since ksl_Script_player_death in the first may have changed the
    // game state or the stun by the time of the second.
    const auto calm = [&] { return enemy_code::GameStateIs("active") && Real_IsZero(Target_Real(head, slot::stun)); };
    code.Line(10);
    // The order of the conditions keeps the triangle test for last. Here the second body must be
    // "free"; the next test asks instead that player2_powerup is zero.
    if (calm() && Cell_TextIs(Target_Get(Target_Real(head, slot::player2), slot::state).value, "free") && inside())
        code.Run(ksl_Script_player_death);
    code.Line(11);
    if (calm() && Real_IsZero(Target_Real(head, slot::player2_powerup)) && inside()) code.Run(ksl_Script_player_death);
}

// length and end are slot numbers, not values. Each step removes end / room_speed, so at 60 a side
// going from 90 to 45 loses 0.75 a step and arrives after 60 steps.
void Shrink(GameCode& code, int32_t length, int32_t end)
{
    if (Real_Above(code.Real(length), code.Real(end)))
        code.Set(length, code.Real(length) - code.Real(end) / code.BuiltinReal(var::room_speed));
}

// Turns the prince by a fading amount until it is slow enough to become "prince_active", and
// shrinks both of its triangles meanwhile. It runs in state "prince" alone.
void SpinDown(GameCode& code)
{
    code.Line(12);
    if (Real_Above(code.Real(slot::prince_rot), 0.05)) {
        code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::prince_rot));
        // Each step keeps 99.75 percent of the speed. From 0.1 it drops under 0.05 after 277
        // steps, about 4.6 seconds at 60, longer than the shrinking below needs.
        code.Set(slot::prince_rot, code.Call(fn::lerp, code.Var(slot::prince_rot), 0, 0.0025).value);
    }
    code.Line(13);
    if (Real_Less(code.Real(slot::prince_rot), 0.05)) {
        code.Set(slot::state, "prince_active");
        // Cuts rot down to a multiple of 0.01, the amount it turns by from now on: 20.037 becomes
        // 20.03, then 20.04. The step event sees the new state and adds another 0.01 in the same
        // step.
        code.Set(slot::rot, code.Real(slot::rot) - std::fmod(code.Real(slot::rot), 0.01));
        code.Set(slot::rot, code.Real(slot::rot) + 0.01);
    }
    code.Line(14);
    // Side and spin length of a triangle start at the same multiple of their end values, so they
    // shrink in proportion and the triangle stays centred. The inner pair halves in one second;
    // the outer pair goes from 5 to 2 parts in one and a half.
    Shrink(code, slot::prince_side_length, slot::prince_side_length_end);
    Shrink(code, slot::prince_spin_length, slot::prince_spin_length_end);
    Shrink(code, slot::prince_side_length_2, slot::prince_side_length_end_2);
    Shrink(code, slot::prince_spin_length_2, slot::prince_spin_length_end_2);
}

void Volley(GameCode& code)
{
    const double counter = code.Real(slot::counter);
    code.Line(18);
    // At a room speed of 60 timer_end is 120, so volleys leave at counts 20, 40, 60, 80 and 100.
    // The test for above 0 is needed because 0 is a multiple of 20 too.
    if (enemy_code::ModZero(counter, 20) && Real_Less(counter, code.Real(slot::timer_end)) && Real_Above(counter, 0)) {
        // The full triangle is five pawns wide: 45 * (4 + 1) = 225.
        const double side = code.Real(slot::side_length) * (code.Real(slot::max_sides) + 1);
        const Point apex = AxisPoint(code, code.Real(slot::length));
        const Point corners[3] = {apex, Along(code, apex, side, code.Real(slot::angle_4)),
                                  Along(code, apex, side, code.Real(slot::angle_3))};
        // Corners and turns are paired by index, so the order apex, angle_4, angle_3 must change
        // together with this list. At image_angle 0 the angles passed on are 270, 390 and 510.
        const double turns[3] = {90, 210, 330};
        for (int n = 0; n < 3; ++n) {
            code.Set(slot::xx, corners[n].x);
            code.Set(slot::qm, corners[n].y);
            code.Run(ksl_Script_projectile_spawn, code.Var(slot::xx), code.Var(slot::qm), 0.4,
                     code.BuiltinReal(var::image_angle) + turns[n] + 180);
        }
    }
    code.Line(19);
    // At 60 the counter goes back to 0 after passing 270, which leaves a pause of some 170 steps
    // after the fifth volley.
    if (Real_Above(code.Real(slot::counter), code.Real(slot::timer_restart))) code.Set(slot::counter, 0.0);
}

// Hands the prince's turn to each pawn in both forms, rot and image_angle, so that the pawns keep
// in line with it.
void TurnPawns(GameCode& code)
{
    const double count = code.Real(slot::max_collision_mask);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double pawn = Pawn(code, code.Real(slot::i));
        Target_SetReal(pawn, slot::rot, code.Real(slot::rot));
        enemy_code::Target_SetBuiltinReal(pawn, var::image_angle, code.BuiltinReal(var::image_angle));
    }
}

// Leaves "active" for good. The caller tests for that state, so this runs once, and as it comes
// late in the step, SpinDown starts with the next one.
void BecomePrince(GameCode& code)
{
    code.Line(22);
    code.Set(slot::state, "prince");
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 7, Element(0));
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(1));
    code.Line(23);
    // The pitch is set on the sound itself before it plays, so later playings of this sound have
    // it too.
    code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 2);
    code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 10, false);
    code.Line(24);
    // Ten shots leave the centre 36 degrees apart, from 0 to 324.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 10); code.Set(slot::i, code.Real(slot::i) + 1))
        code.Run(ksl_Script_projectile_spawn, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 0.25,
                 code.Real(slot::i) / 10 * 360);
}

// When every pawn has morphed, all of them are hidden.
void HidePawns(GameCode& code)
{
    const double count = code.Real(slot::max_collision_mask);
    code.Line(25);
    int unmorphed = 0;
    // One pawn that has not morphed is enough to keep them all visible, so the whole array is
    // checked before any is hidden.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1))
        if (!Cell_True(Target_Get(Pawn(code, code.Real(slot::i)), slot::morphed).value)) ++unmorphed;
    code.Line(26);
    if (unmorphed != 0) return;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1))
        enemy_code::Target_SetBuiltinReal(Pawn(code, code.Real(slot::i)), var::visible, 0);
}

}  // namespace

// Sets the geometry first, as the pawns are given copies of it, then makes and lays out the pawns
// and prepares timers and sounds.
void ksl_Object_obj_triangle_prince_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(2);
    code.Run(ksl_Script_create_enemy);
    code.Line(3);
    code.Set(slot::side_length, 45.0);
    const double side = code.Real(slot::side_length);
    code.Set(slot::prince_side_length, side * 2);
    code.Set(slot::prince_side_length_end, side);
    code.Set(slot::prince_side_length_2, side * 5);
    code.Set(slot::prince_side_length_end_2, side * 2);
    code.Set(slot::max_sides, 4.0);
    code.Set(slot::triangle_wall, 0.0);
    code.Set(slot::spawn_spot, 0.0);
    code.Set(slot::max_collision_mask, 22.0);
    code.Set(slot::collision_mask, 21.0);
    code.Line(4);
    // The height of one equilateral cell: for side 45 it is about 38.97. The lengths below are
    // multiples of it.
    code.Set(slot::height, std::sqrt(side * side - (side / 2) * (side / 2)));
    const double height = code.Real(slot::height);
    // The apex lies two thirds of a triangle's height from its centre. The full one is five cells
    // high, so this is about 129.9; the spin lengths use the same two thirds.
    code.Set(slot::length, height * 5 * 2 / 3);
    code.Set(slot::length_2, code.Real(slot::length) - height * 2);
    code.Set(slot::prince_spin_length, height * 2 * 0.666666666666667);
    code.Set(slot::prince_spin_length_end, height * 0.666666666666667);
    code.Set(slot::prince_spin_length_2, height * 5 * 0.666666666666667);
    code.Set(slot::prince_spin_length_end_2, height * 2 * 0.666666666666667);
    code.Line(5);
    code.Set(slot::pitch, code.Call(fn::random_range, 0.75, 1).value);
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_collision_mask));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // Pawns 0 to 8 and 16 to 18 point up, 9 to 15 and 19 to 21 point down: 12 and 10 of the
        // 22. The indices decide the shape, so the order in the array matters.
        const bool up = (i < 9 || i > 15) ? i < 19 : false;
        const double pawn =
            code.Call(fn::instance_create, x, y, up ? triangle_asset::obj_pawn_up : triangle_asset::obj_pawn_down).Real();
        Cell_SetElement(code.Var(slot::pawn), Element(i), pawn);
        // Each pawn gets the prince's id and the sizes after its own create event has run, so that
        // event cannot rely on them.
        Target_SetReal(pawn, slot::totalObjects, code.BuiltinReal(var::id));
        Target_SetReal(pawn, slot::length, code.Real(slot::length));
        Target_SetReal(pawn, slot::side_length, code.Real(slot::side_length));
        Target_SetReal(pawn, slot::xx, 800.0);
        Target_SetReal(pawn, slot::qm, 500.0);
        Target_SetReal(pawn, slot::side_pos, 0.0);
    }
    code.Line(7);
    code.Set(slot::rot, 0.0);
    code.Set(slot::angle_1, 60.0);
    code.Set(slot::angle_2, 120.0);
    code.Set(slot::angle_3, 300.0);
    code.Set(slot::angle_4, 240.0);
    code.Set(slot::angle_6, 180.0);
    code.Set(slot::angle_7, 0.0);
    code.Line(8);
    // Pawns 0 and 9, the first of each direction, get opposite pairs of angles: 300 and 240 for
    // the one pointing up, 60 and 120 for the other. The prince's own angles must be set before
    // this.
    Target_SetReal(Pawn(code, 0), slot::angle_1, code.Real(slot::angle_3));
    Target_SetReal(Pawn(code, 0), slot::angle_2, code.Real(slot::angle_4));
    Target_SetReal(Pawn(code, 9), slot::angle_1, code.Real(slot::angle_1));
    Target_SetReal(Pawn(code, 9), slot::angle_2, code.Real(slot::angle_2));
    code.Line(9);
    // The first layout passes false where the step passes true, and needs the array, sizes and
    // angles above to be complete.
    prince_code::LayOutPawns(code, false);
    code.Line(13);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Set(slot::timer_end, roomSpeed * 2);
    code.Set(slot::timer_restart, roomSpeed * 4.5);
    code.Set(slot::counter, 0.0);
    code.Set(slot::state, "active");
    // rot is counted in radians, so this is nearly 6 degrees a step. It stays unused until the
    // state is "prince".
    code.Set(slot::prince_rot, 0.1);
    code.Line(14);
    // The four death sounds are found by counting on from snd_enemyDeath1, so their asset numbers
    // must follow each other.
    for (int n = 0; n < 4; ++n)
        Cell_SetElement(code.Var(slot::sound), Element(n), double(game_sound::snd_enemyDeath1 + n));
    code.Line(15);
    // Applies to the sound asset, not to one playing of it, and so lasts beyond this event.
    code.Call(fn::audio_sound_pitch, game_sound::snd_gunshotLow, 3.5);
    code.Line(16);
    // The emitter belongs to this instance and is freed in its destroy event.
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), x, y, 0);
}

// The order counts: contact and death come first, then turning, then volleys, and the pawns are
// laid out after rot has its new value so that they do not lag a step behind.
void ksl_Object_obj_triangle_prince_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Step_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(2);
    if ((StateIs(code, "prince_active") || StateIs(code, "prince")) && enemy_code::GameStateIs("active")) {
        // Die does not end the step. The lethal tests and the pawn work below still run after it,
        // while the state branches are passed over because the state is "third".
        if (code.Call(fn::collision_circle, x, y, 20, obj::obj_player2, false, true).True() ||
            code.Call(fn::collision_circle, x, y, 20, obj::obj_gelShape_2, false, true).True())
            Die(code);
        LethalTests(code);
    }
    if (StateIs(code, "prince")) SpinDown(code);
    code.Line(15);
    if (StateIs(code, "prince_active")) code.Set(slot::rot, code.Real(slot::rot) + 0.01);
    code.Line(16);
    if (StateIs(code, "active")) {
        code.Set(slot::rot, code.Real(slot::rot) + 0.0025);
        // The same turn is added in degrees, 0.0025 radians being about 0.143, so image_angle and
        // rot agree. In the later states rot alone goes on.
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) + code.Call(fn::radtodeg, 0.0025).Real());
    }
    code.Line(17);
    // Counts in every state, but Volley, which uses and resets it, runs in "active" alone.
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    if (StateIs(code, "active")) Volley(code);
    code.Line(20);
    prince_code::LayOutPawns(code, true);
    code.Line(21);
    TurnPawns(code);
    // collision_mask starts at 21; reaching 0 or less is the signal that the pawns are used up.
    // The state test keeps a count that stays at 0 from starting the change again.
    if (!Real_Above(code.Real(slot::collision_mask), 0) && StateIs(code, "active")) BecomePrince(code);
    HidePawns(code);
    code.Line(27);
    if (Real_Above(code.Real(slot::rot), 360)) code.Set(slot::rot, code.Real(slot::rot) - 360);
    if (Real_Less(code.Real(slot::rot), -360)) code.Set(slot::rot, code.Real(slot::rot) + 360);
}

// Runs for any way the prince is destroyed, and so repeats the flash and the death sound when Die
// was the cause.
void ksl_Object_obj_triangle_prince_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Destroy_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::instance_create, x, y, obj::obj_growing_triangle);
    code.Line(2);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(3);
    // Cut to a whole number after the multiplication: a setting of 1.3 gives 5 particles, not 4.
    const int32_t particles = Real_TruncateToInt32(Global_Real(global_slot::numParticlePaint) * 4);
    for (int32_t n = 0; n < particles; ++n) code.Call(fn::instance_create, x, y, obj::obj_wallParticles);
    code.Line(4);
    PlayDeathSound(code);
    code.Line(5);
    if (code.True(slot::triangle_wall)) code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(6);
    // The counterpart of ksl_Script_create_enemy in the create event; the two must stay paired.
    code.Run(ksl_Script_destroy_enemy);
    code.Line(7);
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
}

// The prince's four alarms are set by its step when it leaves "active" and do nothing when they
// fire: their events are empty.
void ksl_Object_obj_triangle_prince_multi_Alarm_0(CInstance*, CInstance*) {}
void ksl_Object_obj_triangle_prince_multi_Alarm_1(CInstance*, CInstance*) {}
void ksl_Object_obj_triangle_prince_multi_Alarm_2(CInstance*, CInstance*) {}
void ksl_Object_obj_triangle_prince_multi_Alarm_3(CInstance*, CInstance*) {}

void ksl_Object_obj_triangle_prince_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Collision_161");
    code.Line(1);
    // The head's object is pushed out in every state.
    PushOut(code, obj::obj_player);
}

void ksl_Object_obj_triangle_prince_multi_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Collision_162");
    code.Line(1);
    // The second body is held out in "active" alone. Afterwards it has to be able to come within
    // 20 of the centre, which is what sets off Die.
    if (StateIs(code, "active")) PushOut(code, obj::obj_player2);
}

// This is GameMaker's Room End event. Instances dropped with a room do not run their destroy
// event, so a prince still alive takes itself off the enemy count here.
void ksl_Object_obj_triangle_prince_multi_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Other_5");
    code.Line(1);
    Cell_Set(Global_Cell(global_slot::totalEnemies), Global_Real(global_slot::totalEnemies) - 1);
}

void ksl_Object_obj_triangle_prince_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_prince_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Line(2);
    const Triangle inner = InnerTriangle(code);
    code.Call(fn::draw_triangle, inner.a.x, inner.a.y, inner.b.x, inner.b.y, inner.c.x, inner.c.y, true);
    code.Line(3);
    // Until the shrinking starts, this outline has the apex distance and side of the full
    // triangle, about 129.9 and 225, the same that Volley uses for its corners. It ends at side
    // 90.
    const Point apex = AxisPoint(code, code.Real(slot::prince_spin_length_2));
    const double side = code.Real(slot::prince_side_length_2);
    const Point b = Along(code, apex, side, code.Real(slot::angle_3));
    const Point c = Along(code, apex, side, code.Real(slot::angle_4));
    code.Call(fn::draw_triangle, apex.x, apex.y, b.x, b.y, c.x, c.y, true);
    code.Line(4);
    // While the prince is "active" the inner triangle is a mere outline; the fill below appears
    // with the states in which it can kill.
    if (StateIs(code, "active")) return;
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_primitive_begin, kPrimitiveTriangleStrip);
    code.Call(fn::draw_vertex, inner.a.x, inner.a.y);
    code.Call(fn::draw_vertex, inner.b.x, inner.b.y);
    code.Call(fn::draw_vertex, inner.c.x, inner.c.y);
    code.Call(fn::draw_primitive_end);
}
