// Hits on the player shapes: the head loses a life and is stunned (shaken, rumbled and slowed
// while lives remain); the hard body either ends the level one step later or, outside the
// "normal" difficulty mode, is knocked off the room for a second.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr double kShakeStrength = 15.0;
constexpr double kStunnedSpeed = 2.5;
constexpr double kHardBodyShakeSteps = 20.0;
constexpr double kParked = -2000.0;

bool LevelActive() { return Cell_TextIs(Global_Cell(global::gameState), "active"); }

// Steps 2 to 4 of the hard body's hit: its three sounds (the second played unless the rooster
// level's controller exists) and a 20-step screen shake.
void HardBodyHitEffects(GameCode& code)
{
    // Uses the body's current x and y for the shake, so callers must run this before they move the
    // body. It also overwrites the body's sound array and f.
    code.Line(2);
    Cell_SetElement(code.Var(slot::sound), Element(0), double(game_sound::snd_ghostDeath1));
    Cell_SetElement(code.Var(slot::sound), Element(1), double(game_sound::snd_ghostDeath2));
    Cell_SetElement(code.Var(slot::sound), Element(2), double(game_sound::snd_ghostDeath3));
    code.Line(3);
    if (!code.Call(fn::instance_exists, game_object::obj_control_rooster).True())
        code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(1)), 10, 0);
    code.Line(4);
    code.Set(slot::f, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                game_object::obj_screenShake).value);
    // instance_create runs the new object's Create event before it returns, so this alarm replaces
    // any value set there.
    player_bodies::SetTargetBuiltin(code.Real(slot::f), var::alarm, kHardBodyShakeSteps, Element(0));
}

}  // namespace

// Applies a hit to whatever the caller's player variable names, an instance or every instance of
// an object. player is read before the with block, because inside it variables belong to the
// player being hit.
void ksl_Script_player_death(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_death");
    code.Line(1);
    const int32_t target = Real_TruncateToInt32(code.Real(slot::player));
    for (WithBlock with(target, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        if (code.True(slot::invulnerability)) continue;
        code.Line(3);
        // Raised before the next test, so a player who is not invulnerable sets dmg even when the
        // hit costs no life because the level is not active or the stun still lasts.
        Cell_Set(Global_Cell(global::dmg), 1.0);
        code.Line(4);
        if (!LevelActive() || code.True(slot::stun)) continue;
        code.Line(5);
        Cell_SetElement(code.Var(slot::sound), Element(0), double(game_sound::snd_playerDeath1));
        Cell_SetElement(code.Var(slot::sound), Element(1), double(game_sound::snd_playerDeath2));
        code.Line(6);
        if (!Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) {
            // random(2) gives a value from 0 up to but not including 2, so cutting it to a whole
            // number yields index 0 or 1: 1.7 becomes 1.
            const double pick = double(Real_TruncateToInt32(code.Call(fn::random, 2).Real()));
            code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(pick)), 10, 0);
            code.Line(7);
            // The pitch is set on the sound itself before it is played, so this play already
            // starts at the new random pitch.
            code.Call(fn::audio_sound_pitch, game_sound::snd_gong, code.Call(fn::random_range, 0.25, 0.6));
            code.Call(fn::audio_play_sound, game_sound::snd_gong, 5, 0);
        }
        code.Line(8);
        code.Set(slot::life, code.Real(slot::life) - 1.0);
        // Hard mode overrides the subtraction: a player with 3 lives goes to 0, not 2, so a single
        // hit uses them all up.
        if (Cell_True(Global_Cell(global::hard_mode))) code.Set(slot::life, 0.0);
        code.Line(9);
        // Both flags make later calls skip this player, so continued contact costs one life, not
        // one per step. Nothing in this function clears them.
        code.Set(slot::stun, 1.0);
        code.Set(slot::invulnerability, 1.0);
        code.Line(10);
        // With no life left the function stops here, with stun still set, and skips the shake, the
        // rumble and the slowdown.
        if (!Real_Above(code.Real(slot::life), 0.0)) continue;
        code.Line(11);
        code.Set(slot::a, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    game_object::obj_screenShake).value);
        // A fifth of a second in steps: 12 at a room_speed of 60.
        player_bodies::SetTargetBuiltin(code.Real(slot::a), var::alarm, code.BuiltinReal(var::room_speed) * 0.2, Element(0));
        Target_SetReal(code.Real(slot::a), slot::shakeAmt, kShakeStrength);
        code.Line(12);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_vibration);
        code.Line(13);
        code.Set(slot::moveSpeed, kStunnedSpeed);
    }
}

void ksl_Script_hardbody_death(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_hardbody_death");
    code.Line(1);
    // death_delay is shared with ksl_Script_hardbody_stun, so whichever runs first blocks both
    // until the flag is cleared.
    if (!LevelActive() || code.True(slot::death_delay)) return;
    HardBodyHitEffects(code);
    code.Line(5);
    code.Set(slot::death_delay, 1.0);
    // Alarm 0 belongs to the fatal hit and alarm 1 to the stun; this choice is what separates the
    // two outcomes, as both set the same flags.
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(6);
    code.Set(slot::hardbody_dead, 1.0);
}

void ksl_Script_hardbody_stun(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_hardbody_stun");
    code.Line(1);
    if (!LevelActive() || code.True(slot::death_delay)) return;
    // Must come before the body is parked below, or the screen shake would be created at -2000,
    // -2000.
    HardBodyHitEffects(code);
    code.Line(5);
    code.Set(slot::death_delay, 1.0);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(1));
    code.Line(6);
    code.Set(slot::hardbody_dead, 1.0);
    code.Line(7);
    // The position is saved before x and y are overwritten; after the parking it could not be
    // recovered. A body hit at 300, 200 keeps those numbers in stun_x and stun_y while it sits off
    // the room.
    code.Set(slot::stun_x, code.BuiltinReal(var::x));
    code.Set(slot::stun_y, code.BuiltinReal(var::y));
    code.Line(8);
    code.SetBuiltin(var::x, kParked);
    code.SetBuiltin(var::y, kParked);
}
