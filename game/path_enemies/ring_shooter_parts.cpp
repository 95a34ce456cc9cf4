/*
 * Turns the calling enemy's own variables into flashes, shots and kills; nothing is kept between
 * calls outside the instance and the objects created. KillTests relies on BoxFinds, whose box
 * follows grow and spawnGrow, and SecondRing is one fixed use of Ring. SpawnFlash and Ring both
 * count in the instance's i, so a caller must not keep a value there across them.
 */
#include "game/path_enemies/ring_shooter_parts.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"

namespace ring_shooter {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

void SpawnFlash(GameCode& code)
{
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    // A numParticlePaint of 5 gives 20 particles, all at the same point.
    const double particles = Global_Real(global_slot::numParticlePaint) * 4.0;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), particles); code.Set(slot::i, code.Real(slot::i) + 1.0))
        code.Call(fn::instance_create, x, y, obj::obj_wallParticles);
}

bool BoxFinds(GameCode& code, double target)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // With grow 4 and spawnGrow 10 the half-size is 24; a larger spawnGrow means a smaller box.
    const double half = 30.0 + code.Real(slot::grow) - code.Real(slot::spawnGrow);
    return code.Call(fn::collision_rectangle, x - half, y - half, x + half, y + half, target, false, true).True();
}

void KillTests(GameCode& code, double head, double hardBody)
{
    // These are lambdas so that the second test reads the state afresh, after the first may
    // already have run the death script.
    const auto active = [] { return enemy_code::GameStateIs("active"); };
    const auto calm = [&] { return Real_IsZero(Target_Real(head, slot::stun)); };
    code.Line(3);
    if (active() && calm() && Cell_TextIs(Target_Get(hardBody, slot::state).value, "free") && BoxFinds(code, head))
        code.Run(ksl_Script_player_death);
    code.Line(4);
    // Here the head's own player2_powerup must be 0, whatever state the hard body is in.
    if (active() && calm() && Real_IsZero(Target_Real(head, slot::player2_powerup)) && BoxFinds(code, head))
        code.Run(ksl_Script_player_death);
}

void Ring(GameCode& code, double count, double speed, double step)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1.0))
        code.Run(ksl_Script_projectile_spawn_small, code.Builtin(var::x), code.Builtin(var::y), speed, code.Real(slot::i) * step);
}

void SecondRing(GameCode& code)
{
    code.Line(1);
    // Eight shots 45 degrees apart, from 0 to 315, close the circle without doubling a direction.
    Ring(code, 8, 3, 45);
}

void ClockReset(GameCode& code)
{
    code.Line(1);
    code.Set(slot::mode, 0.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::fire, 0.0);
}

void EndWait(GameCode& code)
{
    code.Line(1);
    code.Set(slot::wait, 0.0);
}

}  // namespace ring_shooter
