#pragma once
// A playing room for the enemies' tests: the room-code world (the game's objects and rooms, a
// level controller, view 0 as the place asks) with obj_gelShape_2 a child of obj_player2, the
// level controller's count cleared as its create event leaves it, and a record of the sound
// built-ins the enemies call (nothing is heard). Events are run by hand on the instances.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/level_flow/room_code_world.h"

namespace enemy_test {

// One call of a recorded built-in: its name and its arguments as reals.
struct BuiltinCall {
    std::string function;
    std::vector<double> arguments;
};

class EnemyWorld {
public:
    explicit EnemyWorld(const room_world::Place& place,
                        const std::vector<std::pair<int32_t, room_world::Entry>>& creates = {},
                        std::vector<std::pair<int32_t, int32_t>> parents = {});
    ~EnemyWorld();
    EnemyWorld(const EnemyWorld&) = delete;
    EnemyWorld& operator=(const EnemyWorld&) = delete;

    CInstance* Make(int32_t object, double x, double y);
    CInstance* Controller() const;
    int CountOf(int32_t object) const { return world.CountOf(object); }
    std::vector<CInstance*> Instances(int32_t object) const;

    // The recorded calls of one function (audio_play_sound answers voices numbered from 1).
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;
    std::vector<BuiltinCall> builtins;

    room_world::RoomCodeWorld world;
};

// Runs a script entry on self with real arguments.
void RunScript(GameScriptEntry script, CInstance* self, const std::vector<double>& arguments = {});
inline double VarOf(CInstance* instance, int32_t slot) { return Cell_Real(Self_Cell(instance, slot)); }
inline void SetVar(CInstance* instance, int32_t slot, double value) { Cell_Set(Self_Cell(instance, slot), value); }
double BuiltinOf(CInstance* instance, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);
void SetBuiltin(CInstance* instance, const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex);

}  // namespace enemy_test
