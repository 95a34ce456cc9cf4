// Wall spawning: the spawn walk takes one entry per step, registers it with its group and, unless
// its subgroup is held back, plays its entry animation; the entry animation marks an entry present
// and plays what belongs to its type (particles, flash and sound for walls, the object for entries
// that stand for one).
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace wall_code;

// The objects of the enemy types 100 to 120 and the turret types 200 to 215, in type order.
constexpr int32_t kEnemies[] = {
    obj::obj_orange_multi,          obj::obj_turtle_multi,          obj::obj_bigTurtle_multi,
    obj::obj_circleBurst_multi,     obj::obj_triangle_prince_multi, obj::obj_orb64_multi,
    obj::obj_orb128_multi,          obj::obj_straightshot_multi,    obj::obj_triangle_goon_multi,
    obj::obj_line_enemy_540,        obj::obj_tracker,               obj::obj_tracker_2,
    obj::obj_tracker_enemy,         obj::obj_line_enemy_540_clockwise, obj::obj_obst_cross_540,
    obj::obj_obst_cross_540_clockwise, obj::obj_line_enemy,         obj::obj_electricfence_horiz,
    obj::obj_electricfence_vert,    obj::obj_electricfence_circle,  obj::obj_threesnake};
// A type's object sits at index type minus 200, so the order is fixed: 200 gives obj_aim_multi and
// 215, the sixteenth, obj_spinburst_infinite. Animate takes its upper bound from the array's size.
constexpr int32_t kTurrets[] = {
    obj::obj_aim_multi,         obj::obj_spin_test,        obj::obj_3sec_simul_multi,      obj::obj_pathEnemy_multi,
    obj::obj_charge_spread,     obj::obj_spread_ring,      obj::obj_fullcircle_multi,      obj::obj_pathEnemy_30deg_multi,
    obj::obj_turret_evenshot_mult, obj::obj_turret_4way_multi, obj::obj_bigshell,          obj::obj_seashell,
    obj::obj_spinburst_turret,  obj::obj_aimOrb,           obj::obj_turret_evenshot_quicker, obj::obj_spinburst_infinite};
constexpr int32_t kFirstEnemy = 100;
constexpr int32_t kFirstTurret = 200;
// Index 12 of kTurrets, obj_spinburst_turret; the two must stay in step if the table is reordered.
constexpr int32_t kSpinburstTurret = 212;

// An object standing in for a wall: its wall index and, for some kinds, the flag that makes its
// destroy event report its death.
double StandIn(GameCode& code, int32_t object, double x, double y, double wall, int32_t flag)
{
    const double made = Create(code, x, y, object);
    // A negative flag means the kind has none, as for the rail wall.
    if (flag >= 0) Target_SetReal(made, flag, 1.0);
    Target_SetReal(made, slot::spawn_spot, wall);
    return made;
}

void Flash(GameCode& code, double x, double y, double size)
{
    code.Set(slot::a, Create(code, x, y, obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, size);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, 7.0);
}

// A camera or obstacle entry: its object, and its count given back at once.
void CountedBack(GameCode& code, int32_t object, double x, double y)
{
    Create(code, x, y, object);
    code.Set(slot::active_walls, code.Real(slot::active_walls) - 1.0);
}

// Runs as the controller, so the arrays read and the slots written here are the controller's. An
// entry whose type matches no case and no range below is only marked spawned.
void Animate(GameCode& code, double wall)
{
    code.Line(1);
    // Needed for types of 100 and up and for held-back subgroup entries, which the spawn walk does
    // not mark itself. ksl_Script_wall_painted_control stops early on a spawned wall, so this mark
    // keeps it from registering the wall again.
    Put(code, slot::spawned, wall, 1.0);
    code.Line(2);
    const double type = At(code, slot::wall_type, wall);
    const double x = At(code, slot::xx, wall);
    const double y = At(code, slot::qm, wall);
    const double group = At(code, slot::group, wall);
    code.Line(3);
    const int32_t kind = Real_TruncateToInt32(type);
    switch (kind) {
    case 1:
        code.Run(ksl_Script_particle_burst, x, y, 32, 8, Colour(palette::wallColor));
        Flash(code, x, y, 32.0);
        // irandom includes its upper bound: 501 of the 1001 possible values are at most 500, so
        // about half of these walls make a sound.
        code.Set(slot::f, code.Call(fn::irandom, 1000).value);
        if (!Real_Above(code.Real(slot::f), 500.0)) {
            code.Call(fn::audio_play_sound,
                      code.Call(fn::choose, snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler4, snd::snd_rattler5,
                                snd::snd_rattler6, snd::snd_rattler3),
                      5, false);
        }
        return;
    case 2:
        // This type sounds every time, and the draw below adds a second play for about half of the
        // walls. Only the first play's handle is kept in audio.
        code.Set(slot::audio, code.Call(fn::audio_play_sound, snd::snd_elecRattle, 5, false).value);
        code.Run(ksl_Script_particle_burst, x, y, 64, 8, Colour(palette::wallPaintedColor));
        Flash(code, x, y, 64.0);
        code.Set(slot::f, code.Call(fn::irandom, 1000).value);
        if (!Real_Above(code.Real(slot::f), 500.0)) code.Call(fn::audio_play_sound, snd::snd_elecRattle, 5, false);
        return;
    case 33:
        // Animation type 1 suppresses the particles and the sound for the group's walls; the entry
        // is already marked spawned by then.
        if (Real_TruncateToInt32(Group(code, slot::group_anim_type, group)) == 1) return;
        code.Run(ksl_Script_particle_burst_square, x + 16, y + 16, 0.35, Colour(palette::wallPaintedColor));
        code.Run(ksl_Script_particle_burst, x + 16, y + 16, 16, 6, Colour(palette::wallColor));
        // In group 0 the draw is 0 to 10 and always passes the test against 80. In other groups it
        // is 0 to 100, so 81 of 101 values pass.
        code.Set(slot::f, code.Call(fn::irandom, Real_IsZero(group) ? 10 : 100).value);
        if (!Real_Above(code.Real(slot::f), 80.0)) {
            code.Set(slot::d, code.Call(fn::choose, snd::snd_blipBlop1, snd::snd_blipBlop2, snd::snd_blipBlop3,
                                        snd::snd_blipBlop4, snd::snd_blipBlop5, snd::snd_blipBlop6, snd::snd_blipBlop7,
                                        snd::snd_blipBlop8)
                                  .value);
            code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::d), 50, false).value);
            // The pitch is set on the handle of the sound just started, so it has to follow the
            // play call. It lies between two and three times the normal pitch.
            code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 2, 3));
        }
        return;
    case 9:
        code.Set(slot::tri, StandIn(code, obj::obj_triangle_prince_multi, x, y, wall, slot::triangle_wall));
        return;
    case 11:
        code.Set(slot::burst, StandIn(code, obj::obj_motionless_circleBurst, x, y, wall, slot::burst_wall));
        return;
    case 12:
        code.Set(slot::turt, StandIn(code, obj::obj_turtle_multi, x, y, wall, slot::turtle_wall));
        return;
    case 13:
        code.Set(slot::path_enemy, StandIn(code, obj::obj_pathEnemy_multi, x, y, wall, slot::path_wall));
        return;
    case 14:
        code.Set(slot::rail_wall, StandIn(code, obj::obj_rail_wall, x, y, wall, -1));
        return;
    case 8: CountedBack(code, obj::obj_camera_follow_multi, x, y); return;
    case 38: CountedBack(code, obj::obj_camera_follow_multi_faster, x, y); return;
    case 16: CountedBack(code, obj::obj_destroy_obstacles, x, y); return;
    case 18: CountedBack(code, obj::obj_draw_boundary_fade, x, y); return;
    // The group goes in as the path's number in the level text, and the wall index becomes the
    // path object's spawn_spot.
    case 58: code.Run(ksl_Script_wall_paintpath_spawn, group, wall); return;
    default: break;
    }
    // Every case above returns, so only types without a case get here; 58 lies next to this range
    // but is already handled.
    if (kind >= 50 && kind <= 57) {
        code.Run(ksl_Script_wall_path_spawn, group, wall);
    } else if (kind >= kFirstEnemy && kind < kFirstEnemy + int32_t(std::size(kEnemies))) {
        Create(code, x, y, kEnemies[kind - kFirstEnemy]);
    } else if (kind >= kFirstTurret && kind < kFirstTurret + int32_t(std::size(kTurrets))) {
        const double made = Create(code, x, y, kTurrets[kind - kFirstTurret]);
        // Only type 212 leaves its instance in t; the other turrets and the enemies are created
        // without being recorded, and none of them receives a wall index as StandIn gives.
        if (kind == kSpinburstTurret) code.Set(slot::t, made);
    }
}

}  // namespace

// Handles the entry at spawn_count in one of three ways: a held-back one is registered but not
// shown, a new one is registered and usually animated, and one already spawned is passed over. The
// end of the entries is not tested here.
void ksl_Script_wall_spawn_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_spawn_controller");
    code.Line(1);
    const double entry = code.Real(slot::spawn_count);
    const double group = At(code, slot::group, entry);
    const double type = At(code, slot::wall_type, entry);
    const double held = At(code, slot::subgroup_bool, entry);
    code.Line(2);
    if (Real_IsTrue(held)) {
        // Types of 100 and up join the container but not group_num, so a group can reach zero
        // while they remain. Neither spawned nor group_active is set: the entry waits until
        // OpenSubgroups plays the container's animations.
        if (Real_Less(type, 100.0)) AddGroup(code, slot::group_num, group, 1.0);
        code.Call(fn::ds_list_add, Group(code, slot::group_container, group), entry);
        if (double master; MasterOf(code, "wall_spawn_controller", group, master)) {
            const double subs = Group(code, slot::group_sub, master);
            bool listed = false;
            // The loop runs to the end even after a match, so i is left at the list's size, 3 for
            // three subgroups. ksl_Script_wall_painted_control takes its wall from the same slot,
            // so i must be set again before that runs.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), Size(code, subs)); code.Set(slot::i, code.Real(slot::i) + 1.0))
                listed = listed || Real_Equal(ListAt(code, subs, code.Real(slot::i)), group);
            if (!listed) code.Call(fn::ds_list_add, subs, group);
        }
    } else if (!Real_IsTrue(At(code, slot::spawned, entry))) {
        // A wall painted ahead of the walk may already have been registered and marked by
        // ksl_Script_wall_painted_control; registering it again would count it twice in group_num.
        code.Line(3);
        if (Real_Less(type, 100.0)) {
            AddGroup(code, slot::group_num, group, 1.0);
            code.Call(fn::ds_list_add, Group(code, slot::group_container, group), entry);
            SetGroup(code, slot::group_active, group, 1.0);
            // Marked here as well as in Animate, because a painted wall of type 7 or less skips
            // the animation below. A painted type 33 is still animated.
            Put(code, slot::spawned, entry, 1.0);
        }
        if (!Real_IsTrue(At(code, slot::painted, entry)) || Real_Above(type, 7.0))
            code.Run(ksl_Script_wall_spawn_animation, entry, code.BuiltinReal(game_variable::id));
    }
    code.Line(4);
    // Advances whichever way the entry went, so a skipped entry does not hold up the walk.
    code.Set(slot::spawn_count, code.Real(slot::spawn_count) + 1.0);
}

// Switches to the controller given as the second argument before animating, so callers may run as
// another instance. With no matching instance the loop body does not run and the entry stays
// unmarked.
void ksl_Script_wall_spawn_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_spawn_animation");
    const double wall = Cell_Real(*argument[0]);
    for (WithBlock with(Real_TruncateToInt32(Cell_Real(*argument[1])), code.self, code.other); with.Active(); with.Next())
        Animate(code, wall);
}
