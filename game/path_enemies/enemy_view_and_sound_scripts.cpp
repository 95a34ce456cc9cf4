// Small scripts enemies of other families call on themselves: drawing culled outside the view,
// an off-screen flag, the shot cue, the bounce blip and a move along the instance's direction.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

// View 0's edges, read afresh at every use so that the bounds follow a moving view.
double ViewLeft(GameCode& code) { return code.BuiltinReal(var::view_xview, Element(0)); }
double ViewTop(GameCode& code) { return code.BuiltinReal(var::view_yview, Element(0)); }
// The right and bottom edges are the left and top plus the view's size, so a resized view moves
// them too.
double ViewRight(GameCode& code) { return ViewLeft(code) + code.BuiltinReal(var::view_wview, Element(0)); }
double ViewBottom(GameCode& code) { return ViewTop(code) + code.BuiltinReal(var::view_hview, Element(0)); }

}  // namespace

// Keeps draw as a flag with memory. A set flag can only be cleared by a call and a cleared one
// only set, so the flag changes at most once per call. The tests use the instance's x and y, not
// its sprite, so the margin has to cover how far the drawing reaches from that point.
void ksl_Script_draw_check_boundaries(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_check_boundaries");
    code.Line(1);
    const double margin = 32.0;
    code.Line(2);
    if (code.True(slot::draw)) {
        code.Line(3);
        // Being past any one edge is enough to clear the flag. With the view's left edge at 100
        // the limit is 68: an x of 67 clears it, while 68 itself leaves it as it was.
        if (Real_Less(code.BuiltinReal(var::x), ViewLeft(code) - margin)) code.Set(slot::draw, 0.0);
        code.Line(4);
        if (Real_Less(code.BuiltinReal(var::y), ViewTop(code) - margin)) code.Set(slot::draw, 0.0);
        code.Line(5);
        if (Real_Above(code.BuiltinReal(var::x), ViewRight(code) + margin)) code.Set(slot::draw, 0.0);
        code.Line(6);
        if (Real_Above(code.BuiltinReal(var::y), ViewBottom(code) + margin)) code.Set(slot::draw, 0.0);
        return;
    }
    code.Line(8);
    // Setting the flag again needs all four tests to hold, each strictly. A point exactly on the
    // limit therefore changes nothing in either branch, which stops the flag from flipping there.
    if (Real_Above(code.BuiltinReal(var::x), ViewLeft(code) - margin) &&
        Real_Less(code.BuiltinReal(var::x), ViewRight(code) + margin) &&
        Real_Above(code.BuiltinReal(var::y), ViewTop(code) - margin) &&
        Real_Less(code.BuiltinReal(var::y), ViewBottom(code) + margin)) {
        code.Line(9);
        code.Set(slot::draw, 1.0);
    }
}

// Has no margin and no memory: offscreen is written on every call, and a point exactly on an edge
// counts as inside the view.
void ksl_Script_object_offscreen(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_object_offscreen");
    code.Line(1);
    if (Real_Less(code.BuiltinReal(var::x), ViewLeft(code)) || Real_Above(code.BuiltinReal(var::x), ViewRight(code)) ||
        Real_Less(code.BuiltinReal(var::y), ViewTop(code)) || Real_Above(code.BuiltinReal(var::y), ViewBottom(code))) {
        code.Line(2);
        code.Set(slot::offscreen, 1.0);
    } else {
        code.Line(4);
        code.Set(slot::offscreen, 0.0);
    }
}

// Takes x, y, size, grow_size and shape, in that order; an argument the caller leaves out counts
// as 0. The new instance stays reachable through shot_cue, and a second call replaces that id
// without touching the earlier cue.
void ksl_Script_enemy_particle_shotcue(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                      ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_enemy_particle_shotcue");
    using enemy_code::ArgumentReal;
    code.Line(1);
    const HeldValue cue = code.Call(fn::instance_create, ArgumentReal(argumentCount, arguments, 0),
                                    ArgumentReal(argumentCount, arguments, 1), obj::obj_wall_growfade);
    code.Set(slot::shot_cue, cue.value);
    code.Line(2);
    const double target = code.Real(slot::shot_cue);
    // instance_create has already run the new instance's Create event, so these assignments
    // replace any values set there.
    Target_SetReal(target, slot::size, ArgumentReal(argumentCount, arguments, 2));
    code.Line(3);
    Target_SetReal(target, slot::grow_size, ArgumentReal(argumentCount, arguments, 3));
    code.Line(4);
    enemy_code::Target_SetBuiltinReal(target, var::speed, 0.0);
    code.Line(5);
    // One step's share of a second: at a room_speed of 60 this is about 0.0167, and sixty such
    // shares add up to 1.
    Target_SetReal(target, slot::alpha_fade, 1.0 / (1.0 * code.BuiltinReal(var::room_speed)));
    code.Line(6);
    Target_SetReal(target, slot::shape, ArgumentReal(argumentCount, arguments, 4));
}

// Limits how often the blip can sound. count is only tested and cleared here, so the caller has to
// raise it.
void ksl_Script_bouncingcirc_audio(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_bouncingcirc_audio");
    code.Line(1);
    // A count of 10 is still too low; when raised by ones, 11 is the first that plays.
    if (!Real_Above(code.Real(slot::count), 10.0)) return;
    code.Line(2);
    code.Set(slot::count, 0.0);
    code.Line(3);
    const HeldValue sound = code.Call(fn::audio_play_sound, game_sound::snd_blipBlop4, 5, false);
    code.Line(4);
    // The pitch is set on the sound just started, not on the asset, so blips already playing keep
    // theirs.
    code.Call(fn::audio_sound_pitch, sound, code.Call(fn::random_range, 0.2, 0.4));
}

// Moves by writing x and y directly. The built-in speed plays no part, so an instance whose speed
// is not 0 is moved by the engine as well.
void ksl_Script_directional_movement(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_directional_movement");
    code.Line(1);
    code.SetBuiltin(var::x, code.BuiltinReal(var::x) +
                                code.Call(fn::dcos, code.Builtin(var::direction)).Real() * code.Real(slot::move_speed));
    code.Line(2);
    // Room y grows downwards while angles run anticlockwise, hence the minus. With direction 90
    // and move_speed 4, dsin gives 1 and y falls by 4, which is up the screen.
    code.SetBuiltin(var::y, code.BuiltinReal(var::y) +
                                -(code.Call(fn::dsin, code.Builtin(var::direction)).Real() * code.Real(slot::move_speed)));
}
