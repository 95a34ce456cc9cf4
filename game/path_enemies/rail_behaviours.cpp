// The four ways a rail enemy's head takes its rail once it is laid: the normal, heavy, spitter and
// auto-moving kinds. All run one procedure (arrival at the far end, pushes by the gel body's
// segments and release, death at the start, retraction of the dead rail, the burst alarm and the
// emitter's pitch); a table says where the kinds differ.
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::ModZero;

// Each kind selects cases in Arrive, ContactHolds, Push, ContactEffects and ReleaseHolds. Those
// switches have no default, so a new kind needs a case in each; without one, ContactHolds and
// ReleaseHolds answer false.
enum class Rail { normal, heavy, spitter, automatic };

// The plain numeric differences between the kinds. Differences in control flow stay in the
// switches and in the rule.kind tests of RunRail.
struct RailRule {
    Rail kind;
    // Whether the ride out eases down to speed 2 over its last 200 pixels.
    bool slowsDown;
    double contactRadius;
    // Delay of built-in alarm 0 in seconds; RunRail multiplies it by room_speed, so 2.0 at a room
    // speed of 60 is 120 steps.
    double burstSeconds;
    // Speed on the retracted copy of the path; the negative sign runs it backwards.
    double cloneSpeed;
};

constexpr RailRule kNormal{Rail::normal, true, 20.0, 1.0, -0.16};
constexpr RailRule kHeavy{Rail::heavy, false, 20.0, 2.0, -0.08};
constexpr RailRule kSpitter{Rail::spitter, false, 20.0, 2.0, -0.08};
constexpr RailRule kAuto{Rail::automatic, true, 64.0, 1.0, -0.16};

// Fraction of the path travelled, 0 at the start and 1 at the far end, not a pixel distance; pixel
// margins must be divided by the path length before comparing.
double Position(GameCode& code) { return code.BuiltinReal(var::path_position); }
double Speed(GameCode& code) { return code.BuiltinReal(var::path_speed); }

bool Touching(GameCode& code, double radius)
{
    return code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), radius, obj::obj_body2, false, true)
        .True();
}

// Rolls new random offsets and raises collision. Release sets grow and collision back to 0, so
// shaking lasts only while this is called again.
void Jitter(GameCode& code)
{
    code.Set(slot::grow, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::grow2, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::collision, 1.0);
}

void Tick(GameCode& code)
{
    code.Call(fn::audio_sound_pitch, game_sound::snd_blipBlop1, 1);
    code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 1, false);
}

// Stops the head at the far end and sets attack, without which ContactHolds refuses every push.
// The normal, heavy and spitter kinds stay paused, so this repeats each step until the first
// contact clears paused.
void Arrive(GameCode& code, const RailRule& rule)
{
    switch (rule.kind) {
    case Rail::normal:
        code.SetBuiltin(var::path_speed, 0.0);
        // Stored on the first arrival step only, because attack is still clear then; RunRail later
        // uses it as the furthest position the head may reach.
        if (!code.True(slot::attack)) code.Set(slot::path_ending, Position(code));
        code.Set(slot::attack, 1.0);
        break;
    case Rail::heavy:
        code.SetBuiltin(var::path_speed, 0.0);
        code.SetBuiltin(var::path_position, 0.99);
        code.Set(slot::attack, 1.0);
        break;
    case Rail::spitter:
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::attack, 1.0);
        break;
    case Rail::automatic:
        code.SetBuiltin(var::path_position, 0.99);
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::attack, 1.0);
        // The automatic kind clears paused itself, so it arrives once and can be released or die
        // without having been touched first.
        code.Set(slot::paused, 0.0);
        // View 0 follows this instance from here on.
        code.SetBuiltin(var::view_object, double(code.self->id), Element(0));
        break;
    }
}

// Marks the rail dead once the head has been pushed back to the start. Every branch needs paused
// to be clear, otherwise a head just setting out from position 0 would die at once.
void Die(GameCode& code, const RailRule& rule, double length)
{
    if (rule.kind == Rail::heavy || rule.kind == Rail::spitter) {
        // The heavy and spitter kinds use a fixed fraction of the path: below 0.005 the head
        // creeps on at -0.04, and the second test stops it when it is practically at 0.
        if (Real_Less(Position(code), 0.005) && Real_Above(Position(code), 0.0001) && !code.True(slot::paused)) {
            code.SetBuiltin(var::path_speed, -0.04);
            code.Set(slot::dead, 1.0);
        }
        if (Real_Less(Position(code), 0.00001) && !code.True(slot::paused)) code.SetBuiltin(var::path_speed, 0.0);
        return;
    }
    // A normal rail dies once; the automatic kind repeats this block on each step it is near the
    // start.
    const bool deadBars = rule.kind == Rail::normal && code.True(slot::dead);
    // 20 pixels as a fraction of the path: a length of 1000 gives 0.02. The lerp then moves the
    // position 5% of the way to 0.0001, so 0.01 becomes 0.009505.
    if (Real_Less(Position(code), 20.0 / length) && !code.True(slot::paused) && !deadBars) {
        code.SetBuiltin(var::path_position, code.Call(fn::lerp, 0.0001, Position(code), 0.95).Real());
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::dead, 1.0);
    }
}

// Pushing begins only after arrival. A dead normal rail ignores the body, while dead heavy and
// spitter rails can still be pushed.
bool ContactHolds(GameCode& code, const RailRule& rule)
{
    if (!code.True(slot::attack)) return false;
    switch (rule.kind) {
    case Rail::normal:
        return !code.True(slot::dead) && Touching(code, rule.contactRadius);
    case Rail::heavy:
    case Rail::spitter:
        return Touching(code, rule.contactRadius);
    case Rail::automatic:
        return code.Call(fn::instance_exists, obj::obj_body2).True() && Touching(code, rule.contactRadius);
    }
    return false;
}

// One step of backward acceleration, with a floor on the speed: -8 for normal, -4 for heavy and
// spitter.
void Push(GameCode& code, const RailRule& rule)
{
    switch (rule.kind) {
    case Rail::normal:
        code.SetBuiltin(var::path_speed, Speed(code) - 0.07);
        if (Real_Less(Speed(code), -8.0)) code.SetBuiltin(var::path_speed, -8.0);
        break;
    case Rail::heavy:
    case Rail::spitter:
        code.SetBuiltin(var::path_speed, Speed(code) - 0.05);
        if (Real_Less(Speed(code), -4.0)) code.SetBuiltin(var::path_speed, -4.0);
        break;
    case Rail::automatic:
        if (!code.True(slot::paused) && !code.True(slot::dead)) {
            // From rest the speed falls by 0.01 a step, so it needs about 100 steps of contact to
            // reach -1, then jumps to -1.5 and stays there while contact lasts.
            if (Real_Above(Speed(code), -1.0))
                code.SetBuiltin(var::path_speed, Speed(code) - 0.01);
            else
                code.SetBuiltin(var::path_speed, -1.5);
        }
        break;
    }
}

// Sounds and shots are paced by counter, which RunRail raises by one each step and which is also
// reset here and by the retraction, so the rhythms below are not independent of each other.
void ContactEffects(GameCode& code, const RailRule& rule)
{
    const double counter = code.Real(slot::counter);
    switch (rule.kind) {
    case Rail::normal:
        if (ModZero(counter, 18))
            code.Run(ksl_Script_particle_burst, code.Builtin(var::x), code.Builtin(var::y), 8, 1, Colour(palette::player1Color));
        if (ModZero(counter, 6)) {
            code.Set(slot::blip_audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 1, false).value);
            code.Call(fn::audio_sound_pitch, code.Var(slot::blip_audio), 1);
        }
        break;
    case Rail::heavy:
        if (ModZero(counter, 6)) Tick(code);
        break;
    case Rail::spitter: {
        // Every third step of contact the living spitter fires from the start of its path, not
        // from its head, towards the instance that player names.
        if (ModZero(counter, 3) && !code.True(slot::dead)) {
            const double target = code.Real(slot::player);
            const double direction =
                code.Call(fn::point_direction, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                          Target_GetBuiltin(target, var::x), Target_GetBuiltin(target, var::y))
                    .Real();
            code.Run(ksl_Script_projectile_spawn_trail, code.Var(slot::pathStartX), code.Var(slot::pathStartY), 4, direction, 2);
        }
        // RunRail clears hit once counter passes 7. Under unbroken contact before death, counter 8
        // clears it, counter 9 plays the chord and goes back to 0, so the chord repeats every
        // ninth step.
        if (ModZero(code.Real(slot::counter), 14) || !code.True(slot::hit)) {
            const HeldValue chord = code.Call(fn::audio_play_sound, game_sound::snd_synthChord, 1, false);
            code.Call(fn::audio_sound_pitch, chord, code.Call(fn::random_range, 0.75, 2));
            code.Set(slot::hit, 1.0);
            code.Set(slot::counter, 0.0);
        }
        // Counter is read again because the chord may just have set it to 0; as 0 is a multiple of
        // 6, the tick then sounds together with the chord.
        if (ModZero(code.Real(slot::counter), 6)) Tick(code);
        break;
    }
    case Rail::automatic:
        if (ModZero(counter, 40)) {
            code.Set(slot::blip_audio, code.Call(fn::audio_play_sound, game_sound::snd_lowHit, 1, false).value);
            code.Call(fn::audio_sound_pitch, code.Var(slot::blip_audio), 1);
        }
        break;
    }
}

// Needs paused to be clear, so the forward ride and the wait at the far end are left alone. For
// the automatic kind with no obj_body2, neither contact nor release holds and the speed stays as
// it is.
bool ReleaseHolds(GameCode& code, const RailRule& rule)
{
    switch (rule.kind) {
    case Rail::normal:
    case Rail::spitter:
        return !Touching(code, rule.contactRadius) && !code.True(slot::paused);
    case Rail::heavy:
        // The limit of 0.99 stops the heavy head from gathering forward speed while it is held at
        // the far end.
        return !Touching(code, rule.contactRadius) && !code.True(slot::paused) && Real_Less(Position(code), 0.99);
    case Rail::automatic:
        return code.Call(fn::instance_exists, obj::obj_body2).True() && !Touching(code, rule.contactRadius) &&
               !code.True(slot::paused);
    }
    return false;
}

// Lets the backward speed die away by a small amount per step rather than at once: from -8, a
// normal head needs about 333 steps.
void Release(GameCode& code, const RailRule& rule)
{
    if (rule.kind == Rail::automatic) {
        // Any speed that is not negative becomes 0, so the automatic head never drifts forward
        // again after a push.
        code.SetBuiltin(var::path_speed, Real_Less(Speed(code), 0.0) ? Speed(code) + 0.01 : 0.0);
    } else if (Real_Less(Speed(code), 0.0)) {
        code.SetBuiltin(var::path_speed, Speed(code) + 0.024);
        if (rule.kind == Rail::normal && ModZero(code.Real(slot::counter), 18))
            code.Run(ksl_Script_particle_burst, code.Builtin(var::x), code.Builtin(var::y), 8, 1, Colour(palette::player1Color));
    }
    code.Set(slot::grow, 0.0);
    code.Set(slot::collision, 0.0);
    // The heavy head climbs back to the far end, gaining 0.05 a step up to about 3. Both additions
    // can fall in one step: -0.01 becomes 0.014, then 0.064.
    if (rule.kind == Rail::heavy && !Real_Less(Speed(code), 0.0) && Real_Less(Speed(code), 3.0))
        code.SetBuiltin(var::path_speed, Speed(code) + 0.05);
}

// One step of the rail. The order matters: arrival sets attack before contact is tested, contact
// clears paused before release is tested, and the dead rail's pinning and shaking come after
// release, which would otherwise undo them.
void RunRail(GameCode& code, const RailRule& rule)
{
    code.Line(1);
    // The start-up script sets both flags, so nothing runs until the laying has finished and
    // spawning is cleared.
    if (!code.True(slot::spawned) || code.True(slot::spawning)) return;
    code.Line(2);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    const double length = code.Call(fn::path_get_length, code.Var(slot::path)).Real();
    code.Line(3);
    // For a length of 1000 this begins at position 0.8. Each step keeps 95% of the speed and adds
    // 5% of 2, so 10 becomes 9.6 and the head nears 2 without stopping short of the end.
    if (rule.slowsDown && Real_Above(Position(code), 1.0 - 200.0 / length) && !code.True(slot::attack))
        code.SetBuiltin(var::path_speed, code.Call(fn::lerp, 2, Speed(code), 0.95).Real());
    code.Line(4);
    // The automatic head starts at alpha 0 and fades in as it rides: half-way along it has 0.6.
    if (rule.kind == Rail::automatic && code.True(slot::paused)) code.Set(slot::alpha, Position(code) + 0.1);
    code.Line(5);
    if (Real_Above(Position(code), 0.99) && code.True(slot::paused)) Arrive(code, rule);
    code.Line(6);
    Die(code, rule, length);
    code.Line(7);
    // Unlike Arrive, this holds after the first touch too, and so ends the heavy head's return
    // trip.
    if (rule.kind == Rail::heavy && Real_Above(Position(code), 0.99)) {
        code.SetBuiltin(var::path_position, 0.99);
        code.SetBuiltin(var::path_speed, 0.0);
    }
    code.Line(8);
    if (ContactHolds(code, rule)) {
        Push(code, rule);
        if (rule.kind == Rail::normal) code.Run(ksl_Script_body2_vibrate);
        if (rule.kind != Rail::automatic) code.Set(slot::touched, 1.0);
        ContactEffects(code, rule);
        // The first contact clears paused for good here, which opens Release and Die. It comes
        // after Push, which tests the flag for the automatic kind.
        code.Set(slot::paused, 0.0);
        Jitter(code);
    }
    code.Line(9);
    if (Real_Above(code.Real(slot::counter), 7.0)) code.Set(slot::hit, 0.0);
    code.Line(10);
    if (ReleaseHolds(code, rule)) Release(code, rule);
    code.Line(11);
    // The dead rail loses its last point every fourth step: with pathNumber 10, index 9 is deleted
    // and 9 remain. Only pathClone is cut, so the length measured from path above does not change.
    // The count stops at 1.
    if (code.True(slot::dead) && Real_Above(code.Real(slot::counter), 3.0) && !Real_Equal(code.Real(slot::pathNumber), 1.0)) {
        code.Call(fn::path_delete_point, code.Var(slot::pathClone), code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::pathNumber, code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::counter, 0.0);
    }
    code.Line(12);
    // Holds the dead normal head near the start whatever speed it still has; the automatic one is
    // brought back only if it is beyond 0.1.
    if (rule.kind == Rail::normal && code.True(slot::dead)) code.SetBuiltin(var::path_position, 0.001);
    if (rule.kind == Rail::automatic && code.True(slot::dead) && Real_Above(Position(code), 0.1))
        code.SetBuiltin(var::path_position, 0.001);
    code.Line(13);
    // Set again on each step the count stays at 2, so the delay really runs from the last of those
    // steps, just before the count falls to 1.
    if (Real_Equal(code.Real(slot::pathNumber), 2.0))
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * rule.burstSeconds, Element(0));
    code.Line(14);
    // Moves the instance onto the one-point copy, and does so again each step for as long as the
    // count is 1.
    if (Real_Equal(code.Real(slot::pathNumber), 1.0)) code.Call(fn::path_start, code.Var(slot::pathClone), rule.cloneSpeed, 2, false);
    code.Line(15);
    if (code.True(slot::dead)) {
        // Keeps a dead rail shaking without contact; Release may have cleared grow and collision
        // earlier in this same step.
        if (ModZero(code.Real(slot::counter), 3)) Jitter(code);
        code.Set(slot::initPitch, code.Real(slot::initPitch) + 0.001);
    }
    code.Line(16);
    // A release can leave a normal head with a slight forward speed, such as 0.014 from -0.01;
    // this keeps it from passing the place where it first arrived.
    if (rule.kind == Rail::normal && code.True(slot::attack) && Real_Above(Position(code), code.Real(slot::path_ending)))
        code.SetBuiltin(var::path_position, code.Real(slot::path_ending));
    code.Line(17);
    // The pitch rises as the head is pushed back: with initPitch 2.0 it is 1.01 at position 0.99
    // and near 2 at the start, and it climbs by a further 0.001 a step once dead.
    code.Set(slot::audioPitch, code.Real(slot::initPitch) - Position(code));
    code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), code.Var(slot::audioPitch));
    if (rule.kind == Rail::automatic) {
        code.Line(18);
        // Only the automatic kind moves its emitter here; it goes where obj_player is.
        code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), Target_GetBuiltin(obj::obj_player, var::x),
                  Target_GetBuiltin(obj::obj_player, var::y), 0);
    }
}

}  // namespace

void ksl_Script_path_multi_normal_rail(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_multi_normal_rail");
    RunRail(code, kNormal);
}

void ksl_Script_path_multi_heavy_rail(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_multi_heavy_rail");
    RunRail(code, kHeavy);
}

void ksl_Script_path_multi_spitter_rail(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_multi_spitter_rail");
    RunRail(code, kSpitter);
}

void ksl_Script_path_auto_move(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_path_auto_move");
    RunRail(code, kAuto);
}
