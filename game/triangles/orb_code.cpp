/*
 * Moves, bounces, fades and fires for whichever instance the given GameCode runs as, keeping all
 * state in that instance's slots. EdgeBounces takes its rectangle from OrbBounds, pushes the orb
 * inward, flips one speed through the Reverse helpers and then runs the caller's hit action. The
 * hit actions wait on the count that CountUp raises and CapCount holds in range, and they use
 * SmallRing and PlayOrbSound for their effects.
 */
#include "game/triangles/orb_code.h"

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/triangles/triangle_assets.h"
#include "script/with_iterator.h"

namespace orb_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

// The runner moves an instance by hspeed and vspeed itself, while h_speed and v_speed are ordinary
// variables that move nothing until a step applies them.
double Horizontal(GameCode& code, Motion motion)
{
    return motion == Motion::Builtin ? code.BuiltinReal(var::hspeed) : code.Real(slot::h_speed);
}

double Vertical(GameCode& code, Motion motion)
{
    return motion == Motion::Builtin ? code.BuiltinReal(var::vspeed) : code.Real(slot::v_speed);
}

void ReverseHorizontal(GameCode& code, Motion motion)
{
    if (motion == Motion::Builtin)
        code.SetBuiltin(var::hspeed, -code.BuiltinReal(var::hspeed));
    else
        code.Set(slot::h_speed, -code.Real(slot::h_speed));
}

void ReverseVertical(GameCode& code, Motion motion)
{
    if (motion == Motion::Builtin)
        code.SetBuiltin(var::vspeed, -code.BuiltinReal(var::vspeed));
    else
        code.Set(slot::v_speed, -code.Real(slot::v_speed));
}

Bounds OrbBounds(GameCode& code)
{
    const double followed = code.BuiltinReal(var::view_object, Element(0));
    if (Real_Equal(followed, obj::obj_player) || Real_Equal(followed, obj::obj_player_camera))
        return {0, 0, code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height)};
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    // Width and height are added to the view's corner to get edges: left 100 and width 640 give
    // right 740.
    return {left, top, left + code.BuiltinReal(var::view_wview, Element(0)),
            top + code.BuiltinReal(var::view_hview, Element(0))};
}

void EdgeBounces(GameCode& code, double push, Motion motion, GameScriptEntry action, int32_t firstLine)
{
    const Bounds bounds = OrbBounds(code);
    // Position and radius are read afresh at every use, because a push moves the orb and an action
    // may shrink rad between two tests.
    const auto x = [&] { return code.BuiltinReal(var::x); };
    const auto y = [&] { return code.BuiltinReal(var::y); };
    const auto rad = [&] { return code.Real(slot::rad); };
    code.Line(firstLine);
    // Exact contact is no hit. With bottom 480, rad 16 and push 4, y 465 reaches 481, so the orb
    // moves to 461.
    if (Real_Above(y() + rad(), bounds.bottom)) {
        code.SetBuiltin(var::y, y() - push);
        // The flip ignores the current direction, so the push must bring the orb back inside, or
        // the next call would turn it outward again.
        ReverseVertical(code, motion);
        code.Run(action);
    }
    code.Line(firstLine + 1);
    if (Real_Less(y(), bounds.top + rad())) {
        code.SetBuiltin(var::y, y() + push);
        ReverseVertical(code, motion);
        code.Run(action);
    }
    code.Line(firstLine + 2);
    // In a corner a vertical and a horizontal test can both pass in one call, which runs the
    // action twice. The orbs' hit actions zero count, so the second run ends at their cool-down
    // test.
    if (Real_Above(x() + rad(), bounds.right)) {
        code.SetBuiltin(var::x, x() - push);
        ReverseHorizontal(code, motion);
        code.Run(action);
    }
    code.Line(firstLine + 3);
    if (Real_Less(x(), bounds.left + rad())) {
        code.SetBuiltin(var::x, x() + push);
        ReverseHorizontal(code, motion);
        code.Run(action);
    }
}

void CountUp(GameCode& code) { code.Set(slot::count, code.Real(slot::count) + 1); }

void CapCount(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // At room speed 60 the count drops from 900 to 240. That is still above the 10 the hit actions
    // ask for, so an orb that is ready stays ready.
    if (!Real_Less(code.Real(slot::count), roomSpeed * 15)) code.Set(slot::count, roomSpeed * 4);
}

void FadeIn(GameCode& code)
{
    // time_to_alpha is a number of calls: 60 adds 1/60 each time. The last addition can land
    // slightly above 1.
    if (Real_Less(code.Real(slot::alpha), 1))
        code.Set(slot::alpha, code.Real(slot::alpha) + 1 / code.Real(slot::time_to_alpha));
}

void KillAs(GameCode& code, double target)
{
    // player_death hurts whatever its caller's `player` names, and the caller here is the head
    // itself: only the head's own projectile test sets that variable, so it is pointed at the head
    // first, as that test does, or a head never hit by a projectile could not be hurt by an orb.
    for (WithBlock with(Real_TruncateToInt32(target), code.self, code.other); with.Active(); with.Next()) {
        // Inside the block, code acts as the target, so both id and player belong to it and not to
        // the orb.
        code.Set(slot::player, code.BuiltinReal(var::id));
        code.Run(ksl_Script_player_death);
    }
}

void PlayOrbSound(GameCode& code)
{
    const HeldValue sound = code.Call(fn::audio_play_sound, triangle_asset::snd_orb64, 5, false);
    // The pitch is set on the handle of this one playback, so other playing copies of the sound
    // keep theirs.
    code.Call(fn::audio_sound_pitch, sound, code.Call(fn::random_range, 0.5, 1.5).Real() * code.Real(slot::pitch));
}

void SmallRing(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 6); code.Set(slot::i, code.Real(slot::i) + 1)) {
        // For i = 2, dir is 120 and the offset is about (-16, -27.7), up and to the left, since
        // lengthdir_y is negative upward.
        code.Set(slot::dir, code.Real(slot::i) * 60);
        const double dir = code.Real(slot::dir);
        const double x = code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, 32, dir).Real();
        const double y = code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, 32, dir).Real();
        code.Run(ksl_Script_projectile_spawn_small, x, y, 0.1, dir);
    }
}

}  // namespace orb_code
