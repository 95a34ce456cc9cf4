#pragma once
// What the instance projectile tests share, on top of the layered wall tests' kit: positions,
// running one step, and counting the dots made at a point in a colour.
#include <cmath>
#include <string>

#include "core/instance_id_map.h"
#include "game/layered_walls/layered_test_kit.h"

namespace projectile_test {

inline double X(CInstance* instance) { return Builtin_Real(instance, game_variable::x); }
inline double Y(CInstance* instance) { return Builtin_Real(instance, game_variable::y); }
inline void Place(CInstance* instance, double x, double y)
{
    Builtin_SetReal(instance, game_variable::x, x);
    Builtin_SetReal(instance, game_variable::y, y);
}
inline void Step(CInstance* instance, int times = 1)
{
    for (int n = 0; n < times; ++n) layered_test::Perform(instance, EventType::Step, 0);
}
inline void RoomEnd(CInstance* instance) { layered_test::Perform(instance, EventType::Other, 5); }

// The instance by id, deactivated ones included; null once destroyed.
inline CInstance* AnyById(double id)
{
    CInstance* found = Instance_FindById(int32_t(id));
    return found && !found->markedForDestruction ? found : nullptr;
}

// Dots (obj_wallParticles) at exactly (x, y) in the colour.
inline int DotsAt(double x, double y, double colour)
{
    int count = 0;
    for (CInstance* dot : layered_test::AllOf(game_object::obj_wallParticles))
        if (X(dot) == x && Y(dot) == y && Cell_Real(Self_Cell(dot, instance_slot::color)) == colour) ++count;
    return count;
}

inline void SetState(const char* state) { Cell_Set(Global_Cell(global_slot::gameState), state); }
inline void SetRoomSpeed(CInstance* any, double speed) { Builtin_SetReal(any, game_variable::room_speed, speed); }

inline double Trail(CInstance* instance, int32_t list, int index)
{
    return Cell_ElementReal(Self_Cell(instance, list), Element(index));
}
inline void SetTrail(CInstance* instance, int32_t list, int index, double value)
{
    Cell_SetElement(Self_Cell(instance, list), Element(index), value);
}

}  // namespace projectile_test

namespace projectile_test::names {
using namespace layered_test::names;
using namespace projectile_test;
}  // namespace projectile_test::names
