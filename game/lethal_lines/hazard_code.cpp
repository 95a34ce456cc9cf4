/*
 * Gives the lethal lines and electric objects their common tests, movement maths, contact
 * reactions and drawing. The helpers keep no state of their own: they work on the calling instance
 * through GameCode, or read globals and other objects directly. Fade changes the caller's alpha,
 * which SetColourAndAlpha later applies when drawing.
 */
#include "game/lethal_lines/hazard_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace hazard_code {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;

bool GameStateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

bool Exists(GameCode& code, int32_t object) { return code.Call(fn::instance_exists, object).True(); }

double BodyX(int32_t object) { return Target_GetBuiltin(object, var::x).Real(); }
double BodyY(int32_t object) { return Target_GetBuiltin(object, var::y).Real(); }

double DistanceTo(GameCode& code, int32_t object)
{
    // Measures to the body's origin, not to its edge or mask. Callers test Exists first, since the
    // position is read from a live instance.
    return code.Call(fn::point_distance, code.BuiltinReal(var::x), code.BuiltinReal(var::y), BodyX(object), BodyY(object))
        .Real();
}

double DirectionTo(GameCode& code, int32_t object)
{
    return code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y), BodyX(object), BodyY(object))
        .Real();
}

double LengthdirX(GameCode& code, double length, double direction)
{
    return code.Call(fn::lengthdir_x, length, direction).Real();
}

double LengthdirY(GameCode& code, double length, double direction)
{
    return code.Call(fn::lengthdir_y, length, direction).Real();
}

void Fade(GameCode& code)
{
    if (GameStateIs("complete")) {
        // Each call moves alpha by one hundredth, so a line created at 0 needs about 100 steps to
        // become opaque. The limit is tested before the change, so the last step can pass it
        // slightly, as from 0.995 to 1.005.
        if (Real_Above(code.Real(slot::alpha), 0.0)) code.Set(slot::alpha, code.Real(slot::alpha) - 0.01);
    } else if (Real_Less(code.Real(slot::alpha), 1.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) + 0.01);
    }
}

// The comparison is strict: a timer of exactly 60 does not count as passed.
bool LevelTimerPassed() { return Real_Above(Target_Real(obj::obj_level_controller, slot::current_level_timer), 60.0); }

void HitHead(GameCode& code) { code.Run(ksl_Script_player_death); }

void HitHardBody(GameCode& code) { code.Run(ksl_Script_hardbody_popcollision); }

void HitSecondBodies(GameCode& code, bool spareRiders)
{
    for (WithBlock with(obj::obj_player2, code.self, code.other); with.Active(); with.Next()) {
        // Inside the loop self is the body being visited, so this reads that body's state, not the
        // hazard's, and the collision script runs as that body.
        if (spareRiders && Cell_TextIs(code.Var(slot::state), "touchingPlayer")) continue;
        code.Run(ksl_Script_player2_collision_projectiles);
    }
}

void SetColourAndAlpha(GameCode& code, int32_t colourSlot)
{
    code.Call(fn::draw_set_colour, Global_Cell(colourSlot));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
}

void DrawBarThrough(GameCode& code, double length, double angle, double width)
{
    // length is half of the whole bar, since it reaches that far both ways: 270 at angle 90 runs
    // from y - 270 to y + 270, 540 in all.
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Call(fn::draw_line_width, x + LengthdirX(code, length, angle), y + LengthdirY(code, length, angle),
              x + LengthdirX(code, length, angle - 180.0), y + LengthdirY(code, length, angle - 180.0), width);
}

HeldValue ChooseFaderSound(GameCode& code)
{
    return code.Call(fn::choose, snd::snd_fader1, snd::snd_fader2, snd::snd_fader3, snd::snd_fader4, snd::snd_fader5,
                     snd::snd_fader6, snd::snd_fader7, snd::snd_fader8, snd::snd_fader9);
}

}  // namespace hazard_code
