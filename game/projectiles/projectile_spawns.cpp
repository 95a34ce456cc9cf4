// The scripts that fire pooled bullets: each claims the next slot of the pool's ring, whatever it
// holds, and writes the bullet into it through the object name (a write reaches every live pool
// controller, a read takes the first). The plain, small, long-lived and accelerating bullets; the
// trail bullets, which also claim a trail slot and fold its points on the muzzle; and the mines.
// They run in the firing instance.
#include "core/value_operators.h"
#include "core/variable_access.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kPool = obj::obj_projectile_controller;
constexpr int32_t kTrails = obj::obj_projectile_trail_controller;

HeldValue ReadThrough(int32_t object, int32_t variable)
{
    HeldValue value;
    Variable_GetSlotOnTarget(object, variable, NoArrayIndex, &value.value);
    return value;
}

bool IsNumber(const ScriptValue& value)
{
    return value.Is(ValueKind::Real) || value.Is(ValueKind::Int32) || value.Is(ValueKind::Int64) || value.Is(ValueKind::Bool);
}

// if (store.cursor < store.count - 1) store.cursor += 1 else store.cursor = 0; answers the new
// cursor. With no live instance of the store the reads stay undefined and the subtraction raises
// the runtime's operator error: the answer is then -1 and nothing is written.
double Claim(int32_t store, int32_t cursor, int32_t count)
{
    const HeldValue at = ReadThrough(store, cursor);
    const HeldValue slots = ReadThrough(store, count);
    if (!IsNumber(slots.value) || !IsNumber(at.value)) {
        ScriptValue_OperatorTypeError("-=", slots.value, ScriptValue::MakeReal(1.0));
        return -1;
    }
    const double next = Real_Less(at.Real(), slots.Real() - 1) ? at.Real() + 1 : 0.0;
    Target_SetReal(store, cursor, next);
    return Target_Real(store, cursor);
}

void Write(int32_t array, double k, double value) { Target_SetReal(kPool, array, value, Element(k)); }

double Argument(ScriptValue** arguments, int32_t count, int32_t n) { return n < count ? Cell_Real(*arguments[n]) : 0.0; }

// Claims a pool slot and writes its age and live flag, the two writes every spawn starts with.
double Fire(GameCode& code)
{
    code.Line(1);
    const double k = Claim(kPool, slot::num, slot::projs_max);
    if (k < 0) return k;
    code.Line(2);
    Write(slot::projs_counter, k, 0.0);
    code.Line(3);
    Write(slot::projs_active, k, 1.0);
    return k;
}

void Place(GameCode& code, double k, double x, double y, double speed, double direction)
{
    code.Line(4);
    Write(slot::projs_x, k, x);
    Write(slot::projs_y, k, y);
    code.Line(5);
    Write(slot::projs_speed, k, speed);
    code.Line(6);
    Write(slot::projs_dir, k, direction);
}

// The trail spawns' steps after the pool slot k has its bullet: a trail slot t follows k, its
// points folded on the start position (the firing instance's i counts them), and k names t.
void LinkTrail(GameCode& code, double k, double points)
{
    code.Line(10);
    const double t = Claim(kTrails, slot::num, slot::max_array);
    if (t < 0) return;
    code.Line(11);
    Target_SetReal(kTrails, slot::proj_id, k, Element(t));
    Target_SetReal(kTrails, slot::active, 1.0, Element(t));
    Target_SetReal(kTrails, slot::draw, 1.0, Element(t));
    Target_SetReal(kTrails, slot::part_max, points, Element(t));
    code.Line(12);
    const double x = Target_Get(kPool, slot::projs_x, Element(k)).Real();
    const double y = Target_Get(kPool, slot::projs_y, Element(k)).Real();
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), points); code.Set(slot::i, code.Real(slot::i) + 1)) {
        Target_SetReal(kTrails, slot::part_xx, x, Element2(t, code.Real(slot::i)));
        Target_SetReal(kTrails, slot::part_qm, y, Element2(t, code.Real(slot::i)));
    }
    code.Line(13);
    Write(slot::projs_trail_id, k, t);
}

// The mines: a still bullet of its own kind and life.
void LayMine(GameCode& code, double x, double y, double speed, double direction, double kind, double life)
{
    const double k = Fire(code);
    if (k < 0) return;
    Place(code, k, x, y, speed, direction);
    code.Line(7);
    Write(slot::projs_type, k, kind);
    code.Line(8);
    Write(slot::projs_life, k, life);
}

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

}  // namespace

void ksl_Script_projectile_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn");
    const double k = Fire(code);
    if (k < 0) return;
    Place(code, k, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
          Argument(arguments, count, 3));
    code.Line(7);
    Write(slot::projs_type, k, 0.0);
}

void ksl_Script_projectile_spawn_small(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_small");
    const double k = Fire(code);
    if (k < 0) return;
    Place(code, k, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
          Argument(arguments, count, 3));
    code.Line(7);
    Write(slot::projs_type, k, 2.0);
    code.Line(8);
    Write(slot::projs_life, k, RoomSpeed(code) * 14);
}

void ksl_Script_projectile_spawn_life(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_life");
    const double k = Fire(code);
    if (k < 0) return;
    Place(code, k, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
          Argument(arguments, count, 3));
    code.Line(7);
    Write(slot::projs_life, k, Argument(arguments, count, 4));
    code.Line(8);
    Write(slot::projs_type, k, 0.0);
}

void ksl_Script_projectile_spawn_speedup(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_speedup");
    const double k = Fire(code);
    if (k < 0) return;
    code.Line(4);
    Write(slot::projs_type, k, 1.0);
    code.Line(5);
    Write(slot::projs_x, k, Argument(arguments, count, 0));
    Write(slot::projs_y, k, Argument(arguments, count, 1));
    code.Line(6);
    Write(slot::projs_speed, k, Argument(arguments, count, 2));
    code.Line(7);
    Write(slot::projs_maxspeed, k, Argument(arguments, count, 3));
    code.Line(8);
    Write(slot::projs_dir, k, Argument(arguments, count, 4));
}

void ksl_Script_projectile_spawn_trail(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_trail");
    const double k = Fire(code);
    if (k < 0) return;
    Place(code, k, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
          Argument(arguments, count, 3));
    code.Line(7);
    Write(slot::projs_type, k, 0.0);
    code.Line(8);
    Write(slot::projs_trail_active, k, 1.0);
    LinkTrail(code, k, Argument(arguments, count, 4));
}

void ksl_Script_projectile_spawn_trail_life(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_trail_life");
    const double k = Fire(code);
    if (k < 0) return;
    code.Line(4);
    Write(slot::projs_life, k, Argument(arguments, count, 4));
    Place(code, k, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
          Argument(arguments, count, 3));
    code.Line(7);
    Write(slot::projs_type, k, 0.0);
    code.Line(8);
    Write(slot::projs_trail_active, k, 1.0);
    LinkTrail(code, k, Argument(arguments, count, 5));
}

void ksl_Script_projectile_spawn_player1mine(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_player1mine");
    LayMine(code, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
            Argument(arguments, count, 3), 3, RoomSpeed(code) * 120);
}

void ksl_Script_projectile_spawn_player2mine(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_player2mine");
    LayMine(code, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
            Argument(arguments, count, 3), 4, RoomSpeed(code) * 120);
}

void ksl_Script_projectile_spawn_mine(CInstance* self, CInstance* other, ScriptValue&, int32_t count, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_spawn_mine");
    LayMine(code, Argument(arguments, count, 0), Argument(arguments, count, 1), Argument(arguments, count, 2),
            Argument(arguments, count, 3), 5, Argument(arguments, count, 4));
}
