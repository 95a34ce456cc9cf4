#pragma once
// A wall controller in a level world, for the wall scripts' tests: walls appended to its lists
// directly (as the level reader appends them) or read from a level text, its group arrays, the
// head and the hard body as plain instances, its events run by hand, and a record of the sound and
// drawing built-ins the scripts call (the level world has no sounds and draws nothing).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/builtin_spy.h"
#include "game/world_values.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/level_world.h"

namespace wall_test {

using world_kit::BuiltinCall;

// A wall as the level reader appends it (but already registered unless spawned is 0).
struct Wall {
    double x = 0.0;
    double y = 0.0;
    double type = 33.0;
    double group = 0.0;
    double subgroup = 0.0;
    double painted = 0.0;
    double spawned = 1.0;   // registered by the spawn walk
    double draw = 1.0;
    double outline = 0.0;
};

// The game's objects up to the paint path (obj_paintpath, 333).
constexpr int32_t kObjects = 334;

class WallWorld {
public:
    // A controller made by the game's create event in a 640 x 480 room; alarm 0 not yet run.
    WallWorld();
    ~WallWorld();
    WallWorld(const WallWorld&) = delete;
    WallWorld& operator=(const WallWorld&) = delete;

    // Appends the wall to every record list and raises num; answers its number.
    int Add(const Wall& wall);
    // A list of the controller by slot, and one entry of it.
    std::vector<double> List(int32_t slot) const;
    double At(int32_t slot, int wall) const { return List(slot).at(size_t(wall)); }
    void Put(int32_t slot, int wall, double value);
    // An element of a group array, and the list a group array holds for a group.
    double Group(int32_t slot, int group) const;
    void SetGroup(int32_t slot, int group, double value);
    std::vector<double> GroupList(int32_t slot, int group) const;
    double Var(int32_t slot) const { return Cell_Real(Self_Cell(controller, slot)); }
    void Set(int32_t slot, double value) { Cell_Set(Self_Cell(controller, slot), value); }
    void SetState(const char* state) { Cell_Set(Self_Cell(controller, instance_slot::state), state); }
    std::string State() const;

    // The head (obj_player) and the hard body (obj_gelShape_2) at a point.
    CInstance* Head(double x, double y);
    CInstance* HardBody(double x, double y);

    // The controller's events and a script with the controller as self.
    void Step() { ksl_Object_obj_wall_controller_Step_0(controller, controller); }
    void Run(GameScriptEntry script, std::vector<double> arguments = {});
    // The script run on the wall under test: i, xxx, qmy, w_type and _group set as the step sets them.
    void RunOnWall(GameScriptEntry script, int wall, std::vector<double> arguments = {});

    // Live instances of an object, oldest first.
    std::vector<CInstance*> Instances(int32_t object) const;
    int Count(int32_t object) const { return int(Instances(object).size()); }

    // The recorded calls so far (the audio_ and draw_ built-ins the wall scripts use, and
    // path_add_point; a non-number argument reads NaN), and those of one function. Sounds play as
    // voices numbered from 1; audio_is_playing answers 1 for the sounds in `playing`.
    std::vector<BuiltinCall> builtins;
    std::set<double> playing;
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;

    // View 0 at (left, top), width by height.
    void View(double left, double top, double width, double height);

    // The game scripts called while `calls` records (see Record), by entry and arguments.
    void Record() { GameScriptCalls_Record(&calls); }
    std::vector<std::vector<double>> CallsOf(GameScriptEntry script) const;
    std::vector<GameScriptCall> calls;

    level_kit::LevelWorld world{kObjects};
    CInstance* controller = nullptr;

private:
    std::unique_ptr<world_kit::BuiltinSpy> m_recorder;
};

// A variable of an instance.
inline double VarOf(CInstance* instance, int32_t slot) { return world_kit::Var(instance, slot); }
// Whether the game's code never wrote the variable (an instance of this world runs no create event).
inline bool Unwritten(CInstance* instance, int32_t slot) { return Self_Cell(instance, slot).Is(ValueKind::Unset); }
using world_kit::BuiltinOf;

}  // namespace wall_test
