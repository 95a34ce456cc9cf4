// The second body's contacts: hits from projectiles, hazards and the pooled projectiles listed
// near it (a hit stuns it, or loses the level in hard mode and co-op play), the mines it pops,
// the turret push shared with the hard body, the room margin and its trail's newest segment.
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
namespace pb = player_bodies;

// Contact tests around a detached second body lead to ksl_Script_player2_collision_projectiles,
// which sets stun and alarm 0 and may set the global gameState to dead.
// ksl_Script_player2_movement reads stun to choose the flight home. Pooled projectiles are entries
// in arrays on obj_projectile_controller, so that object must exist before their list is walked.
// The boundary and trail scripts stand apart and work from the current position and state.
constexpr double kContactRadius = 4.0;
constexpr double kMinePopDistance = 34.0;
constexpr double kHitMargin = 4.0;
constexpr int32_t kMine = 3;
constexpr double kShakeSteps = 20.0;
constexpr double kFreeCharge = 4.0;
constexpr double kAttachedCharge = 1.0;

}  // namespace

void ksl_Script_player2_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_collision_controller");
    code.Line(1);
    if (Cell_TextIs(code.Var(slot::state), "touchingPlayer")) return;
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(2);
    // Joined by ||, so touching several of these at once still makes one hit call. Only the
    // obj_projectileParent test asks for precise collision; the others use bounding boxes.
    if (pb::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_projectileParent, 1, 1)) ||
        pb::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_projectileSeeking, 0, 1)) ||
        pb::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_invincible_enemy_parent, 0, 1))) {
        code.Line(3);
        code.Run(ksl_Script_player2_collision_projectiles);
    }
    code.Line(4);
    if (!code.Call(fn::instance_exists, game_object::obj_projectile_controller).True()) return;
    const double pool = game_object::obj_projectile_controller;
    const double list = Target_Real(pool, slot::projs_collision2_list);
    code.Line(5);
    // i advances only at the end of the body, because deleting a mine slides the next entry into
    // its index: from 7, 9, 12, deleting at i 1 puts 12 at index 1. The size is read again on each
    // pass as the list may shrink.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, list).Real());) {
        const double p = code.Call(fn::ds_list_find_value, list, code.Var(slot::i)).Real();
        const double d = code.Call(fn::distance_to_point, Target_Get(pool, slot::projs_x, Element(p)),
                                   Target_Get(pool, slot::projs_y, Element(p))).Real();
        code.Line(6);
        if (Real_TruncateToInt32(Target_Get(pool, slot::projs_type, Element(p)).Real()) == kMine) {
            // A mine pops at a distance under 34 and skips the hit script; other types hit under 4
            // plus the pool's shared size, so under 10 for size 6.
            if (Real_Less(d, kMinePopDistance)) {
                code.Line(7);
                code.Run(ksl_Script_player_mine_collision_animation, p, pb::Player2Colour());
                code.Call(fn::ds_list_delete, list, code.Var(slot::i));
                continue;
            }
        } else if (Real_Less(d, kHitMargin + Target_Real(pool, slot::size))) {
            code.Line(8);
            // Several projectiles may hit in one pass; once the first has set stun, later calls do
            // not restart the sound, alarm or shake.
            code.Run(ksl_Script_player2_collision_projectiles);
        }
        code.Set(slot::i, code.Real(slot::i) + 1.0);
    }
}

void ksl_Script_player2_collision_projectiles(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_collision_projectiles");
    code.Line(1);
    // The hazards run this over every obj_player2, the hard body (its child) included, which has no
    // stun of its own: its hits are its own rule's (hardbody_popcollision), so it is not stunned here.
    const bool secondBody = !code.Var(slot::stun).Is(ValueKind::Unset);
    // secondBody is tested before stun is read as a number, since the hard body has no such
    // variable. A stunned body fails the last test, so its alarm is not restarted.
    if (Real_Equal(Target_Real(game_object::obj_player, slot::player2_powerup), 1.0) &&
        Cell_TextIs(Global_Cell(global::gameState), "active") && secondBody && Real_IsZero(code.Real(slot::stun))) {
        code.Line(2);
        Cell_SetElement(code.Var(slot::sound), Element(0), double(game_sound::snd_ghostDeath1));
        Cell_SetElement(code.Var(slot::sound), Element(1), double(game_sound::snd_ghostDeath2));
        Cell_SetElement(code.Var(slot::sound), Element(2), double(game_sound::snd_ghostDeath3));
        code.Line(3);
        if (!code.Call(fn::instance_exists, game_object::obj_control_rooster).True())
            code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(1)), 10, 0);
        code.Line(4);
        code.Set(slot::stun, 1.0);
        // room_speed counts steps per second, so the alarm runs for about one second: 60 steps at
        // room_speed 60.
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(0));
        code.Line(5);
        code.Set(slot::f, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    game_object::obj_screenShake).value);
        pb::SetTargetBuiltin(code.Real(slot::f), var::alarm, kShakeSteps, Element(0));
    }
    code.Line(6);
    // Outside the stun block, so a hit on a stunned body or the hard body also loses the level. It
    // comes last because gameState must still be active for the same hit to stun.
    if (Cell_TextIs(Global_Cell(global::difficulty_mode), "hard") || Cell_True(Global_Cell(global::coop_mode)))
        Cell_Set(Global_Cell(global::gameState), "dead");
}

// Takes a pool index and a colour, switches the mine off and shows its flash, sound and burst. It
// leaves projs_collision2_list alone: the caller must delete the entry, or its loop would find the
// mine again.
void ksl_Script_player_mine_collision_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                                ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_player_mine_collision_animation");
    const double mine = argumentCount > 0 ? Cell_Real(*arguments[0]) : 0.0;
    const double colour = argumentCount > 1 ? Cell_Real(*arguments[1]) : 0.0;
    const double pool = game_object::obj_projectile_controller;
    code.Line(1);
    Target_SetReal(pool, slot::projs_active, 0.0, Element(mine));
    Target_SetReal(pool, slot::projs_draw, 0.0, Element(mine));
    code.Line(2);
    const double mx = Target_Get(pool, slot::projs_x, Element(mine)).Real();
    const double my = Target_Get(pool, slot::projs_y, Element(mine)).Real();
    const double flash = code.Call(fn::instance_create, mx, my, game_object::obj_flashCircle).Real();
    Target_SetReal(flash, slot::size, code.Call(fn::random_range, 1.5, 3.5).Real() * 4.0);
    pb::SetTargetBuiltin(flash, var::depth, -200.0);
    Target_SetReal(flash, slot::color, colour);
    Target_SetReal(flash, slot::growRate, 0.6);
    Target_SetReal(flash, slot::grow2Rate, 0.6);
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 5, 0).value);
    // audio holds the handle of this one playback, so the random pitch does not change other plays
    // of the sound.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 2, 3));
    code.Line(4);
    code.Run(ksl_Script_particle_burst, mx, my, 8, 4, colour);
}

void ksl_Script_player2_turrets_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_turrets_collision");
    pb::PushOutOfTurrets(code);
}

void ksl_Script_player2_movement_boundaries(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_movement_boundaries");
    code.Line(1);
    if (code.Call(fn::instance_exists, game_object::obj_screenwrap_controller).True()) return;
    // The limit is the room, not the view that holds the head: in a room 1280 wide with moveSpeed
    // 5, x stays in 5 to 1275.
    const double m = code.Real(slot::moveSpeed);
    code.Line(2);
    if (Real_Less(code.BuiltinReal(var::x), m)) code.SetBuiltin(var::x, m);
    const double right = code.BuiltinReal(var::room_width) - m;
    if (Real_Above(code.BuiltinReal(var::x), right)) code.SetBuiltin(var::x, right);
    code.Line(3);
    if (Real_Less(code.BuiltinReal(var::y), m)) code.SetBuiltin(var::y, m);
    const double bottom = code.BuiltinReal(var::room_height) - m;
    if (Real_Above(code.BuiltinReal(var::y), bottom)) code.SetBuiltin(var::y, bottom);
}

void ksl_Script_player2_body_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player2_body_animation");
    code.Line(1);
    // In co-op games the second body has no trail (body was never set): there is no segment to size.
    if (code.Var(slot::body).Is(ValueKind::Unset)) return;
    const double body = code.Real(slot::body);
    // instance_exists also accepts object indices, so numbers below the first instance id are
    // turned away before it is asked.
    if (Real_Less(body, WithTarget::kFirstInstanceId) || !code.Call(fn::instance_exists, body).True()) return;
    // A free body gives 4, matching the head's charge for a released second body; otherwise this
    // trail gets 1.
    const double charge = Cell_TextIs(code.Var(slot::state), "free") ? kFreeCharge : kAttachedCharge;
    Target_SetReal(body, slot::charge, charge, Element(Target_Real(body, slot::num)));
}
