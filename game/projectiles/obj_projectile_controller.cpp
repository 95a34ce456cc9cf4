// obj_projectile_controller: the one persistent instance that holds the bullet pool, 1000 slots of
// parallel arrays, and the two lists of bullets near the player bodies. Its create makes the
// trail controller when none exists and keeps itself single; alarm 0 and every room start set it
// going; room end frees every slot and ends the trails of the slots that had one.
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using pool_code::At;
using pool_code::IsSet;
using pool_code::Put;

// The create copies this into projs_max, which bounds the slot loops of the create, room end, step
// and draw; slot numbers run from 0 to 999.
constexpr double kSlots = 1000;
constexpr double kBulletSize = 6;
constexpr double kGridSize = 32;
// Multiplied by room_speed to give a life in counter units. At speed 60 that is 60 x 8 = 480,
// which a counter growing by 1 per step reaches after eight seconds.
constexpr double kDefaultLifeSeconds = 8;

// Every per-slot array, in the order the store is written.
constexpr int32_t kSlotArrays[] = {slot::projs_active,  slot::projs_draw,        slot::projs_x,          slot::projs_y,
                                   slot::projs_speed,   slot::projs_maxspeed,    slot::projs_dir,        slot::projs_type,
                                   slot::projs_counter, slot::projs_life,        slot::projs_grid_x,     slot::projs_grid_y,
                                   slot::projs_trail_id, slot::projs_trail_active};

void MakeTrailControllerIfMissing(GameCode& code)
{
    // trail_controller is written only when the instance is made here. If one already exists the
    // variable keeps what it had, and while it is unset pool_code::EndTrail returns without doing
    // anything.
    if (!code.Call(fn::instance_exists, obj::obj_projectile_trail_controller).True())
        code.Set(slot::trail_controller, code.Call(fn::instance_create, 0, 0, obj::obj_projectile_trail_controller).value);
}

void FillStore(GameCode& code)
{
    code.Set(slot::projs_max, kSlots);
    code.Set(slot::num, 0.0);
    code.Set(slot::size, kBulletSize);
    code.Set(slot::grid_size, kGridSize);
    const double last = code.Real(slot::projs_max) - 1;
    // Index 999 is written first, so each array already has its full length when the loop below
    // fills it from 0 upwards.
    for (int32_t array : kSlotArrays) Put(code, array, last, 0.0);
    const double life = code.BuiltinReal(var::room_speed) * kDefaultLifeSeconds;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        // Only projs_life starts at something other than 0. A zero in projs_active marks the slot
        // as free, so the new pool starts empty.
        for (int32_t array : kSlotArrays) Put(code, array, k, array == slot::projs_life ? life : 0.0);
    }
}

}  // namespace

void ksl_Object_obj_projectile_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Create_0");
    code.Line(1);
    // The pool stays inactive until alarm 0 or a room start sets this to 1; until then the draw
    // returns at once and the step only empties slots.
    code.Set(slot::active, 0.0);
    code.Line(2);
    code.Set(slot::projs_collision_list, code.Call(fn::ds_list_create).value);
    code.Line(3);
    code.Set(slot::projs_collision2_list, code.Call(fn::ds_list_create).value);
    code.Line(4);
    // One step on the alarm clock, after which the alarm 0 event switches the pool on.
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.Line(5);
    code.Set(slot::hardmode, 0.0);
    code.Line(6);
    code.Set(slot::collider, 0.0);
    code.Line(7);
    code.Set(slot::move_per_sec_delta, pool_code::StepDelta(code));
    code.Line(8);
    MakeTrailControllerIfMissing(code);
    code.Line(9);
    // The count includes the instance running this event, so anything above 1 means another
    // controller was there first. instance_destroy does not end the event, and the lines below
    // still run.
    if (Real_Above(code.Call(fn::instance_number, obj::obj_projectile_controller).Real(), 1)) code.Call(fn::instance_destroy);
    code.Line(10);
    // A duplicate has destroyed itself above and no longer counts, so it fills its own store
    // here; the first controller's store is never touched.
    if (Real_Less(code.Call(fn::instance_number, obj::obj_projectile_controller).Real(), 2))
        FillStore(code);
    else
        code.Call(fn::instance_destroy);
}

// Data structure lists are not released together with the instance that made them, so both lists
// from the create must be destroyed by hand.
void ksl_Object_obj_projectile_controller_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Destroy_0");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::projs_collision_list));
    code.Line(2);
    code.Call(fn::ds_list_destroy, code.Var(slot::projs_collision2_list));
}

void ksl_Object_obj_projectile_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_projectile_controller_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Other_4");
    code.Line(1);
    code.Set(slot::active, 1.0);
    code.Line(2);
    // The controller persists from room to room, but a trail controller may not have come along,
    // so its presence is checked again at each room start.
    MakeTrailControllerIfMissing(code);
    code.Line(3);
    code.Set(slot::move_per_sec_delta, pool_code::StepDelta(code));
    code.Line(4);
    // collider gates the path ball pass of the step. It carries over into the new room only while
    // auto_rail is true.
    if (!Cell_True(Global_Cell(global::auto_rail))) code.Set(slot::collider, 0.0);
}

// Frees slots without any burst and without looking at projs_active first. Position, speed and
// counter keep their old values, which is harmless because the step and draw skip slots whose
// flags are 0.
void ksl_Object_obj_projectile_controller_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Other_5");
    code.Line(1);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        code.Line(2);
        Put(code, slot::projs_active, k, 0.0);
        Put(code, slot::projs_draw, k, 0.0);
        code.Line(3);
        // The trail has to be ended before projs_trail_id is zeroed below, since that id is the
        // only link from the slot to its trail.
        if (IsSet(code, slot::projs_trail_active, k)) {
            code.Line(4);
            pool_code::EndTrail(code, At(code, slot::projs_trail_id, k));
        }
        code.Line(5);
        Put(code, slot::projs_trail_id, k, 0.0);
        Put(code, slot::projs_trail_active, k, 0.0);
    }
    code.Line(6);
    // Cleared rather than destroyed, because the same controller goes on using both lists in the
    // next room.
    code.Call(fn::ds_list_clear, code.Var(slot::projs_collision_list));
    code.Line(7);
    code.Call(fn::ds_list_clear, code.Var(slot::projs_collision2_list));
}
