#pragma once
// A playing room for the enemies' tests: the game's objects (obj_gelShape_2 a child of
// obj_player2), its rooms by name with the one being played sized as the place asks and view 0
// placed, a level controller with its count cleared as its create event leaves it, the global
// gameState "active", the Create and Destroy events a test binds, box sprites (sprite 0 is 16 x 16)
// and a record of the sound and emitter built-ins the enemies call (nothing is heard; emitters are
// numbered from 0). Other events are run by
// hand on the instances.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_registry.h"
#include "core/instance.h"
#include "game/builtin_spy.h"
#include "game/foundation/game_calls.h"
#include "game/level_flow/room_code_world.h"
#include "game/world_kit.h"

namespace enemy_test {

using Entry = void (*)(CInstance*, CInstance*);
using Bindings = std::vector<std::pair<int32_t, Entry>>;

using world_kit::EventBinding;

using world_kit::BuiltinCall;
using world_kit::BuiltinSpy;

class EnemyWorld : public world_kit::GameRoomWorld {
public:
    explicit EnemyWorld(const room_world::Place& place, const Bindings& creates = {}, const Bindings& destroys = {},
                        std::vector<std::pair<int32_t, int32_t>> parents = {}, const std::vector<EventBinding>& events = {});
    ~EnemyWorld() override;

    // One frame of the runner's event passes for the bound events: begin step, alarms, step, the
    // motion (path, then speed), end step, then the destroyed instances go.
    void Frame() override;
    CInstance* Controller() const;
    std::vector<CInstance*> Instances(int32_t object) const { return world_kit::LiveOf(object); }

    // The recorded calls of one function (audio_play_sound answers voices numbered from 1).
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;
    // The named built-ins (a world's drawing, for one) recorded in `builtins` too, for the world's
    // life, each call answered by `answer` (0 without one).
    void RecordToo(const std::vector<std::string>& names, BuiltinSpy::Answer answer = {});
    std::vector<BuiltinCall> builtins;

private:
    std::vector<std::unique_ptr<BuiltinSpy>> m_recorders;
};

// A wall set for the running layer of an enemies' world (the level controller's current_wall[0]),
// with an empty list in every 32-pixel cell of the room and every group active; walls are entered
// in their record lists and in the lists of the cells they stand in.
class WallGrid {
public:
    struct Wall {
        double x, y, type, group, painted;
    };
    // `withPainted`: the walls' records include the painted list.
    CInstance* Make(EnemyWorld& world, bool withPainted);
    // A wall entered in the given cells' lists; its number.
    int Add(const Wall& wall, const std::vector<std::pair<int, int>>& cells);
    void SetGroupActive(int group, double active);

private:
    CInstance* m_walls = nullptr;
    bool m_withPainted = false;
    int m_wallCount = 0;
};

using world_kit::RunScript;
inline double VarOf(CInstance* instance, int32_t slot) { return world_kit::Var(instance, slot); }
using world_kit::BuiltinOf;
using world_kit::SetBuiltin;
using world_kit::SetVar;
// A built-in function called on self, for what the tests ask of the runtime (paths, for one).
double CallReal(CInstance* self, const GameLinkName& function, const std::vector<double>& arguments);

}  // namespace enemy_test
