#pragma once
// A playing room (640 x 480, view 0 over the whole room) with the game's object indices in which
// the projectile pool runs its own events: the pool controller (create, destroy, alarm 0, step,
// room start and end, draw), the trail controller (create and draw) and the effects the pool
// makes (obj_wallParticles, obj_flashCircle, obj_bulletCircle) with the particle system of the
// square bursts. dt_steady is 1/60 and the palette
// colours are distinct. The drawing built-ins the pool uses are recorded (this world draws
// nothing), and so are the game scripts called while Record is on.
#include <cstdint>
#include <memory>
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

namespace pool_kit {

using world_kit::BuiltinCall;

class PoolWorld {
public:
    explicit PoolWorld(int32_t roomSpeed = 60);
    ~PoolWorld();
    PoolWorld(const PoolWorld&) = delete;
    PoolWorld& operator=(const PoolWorld&) = delete;

    // A new instance, its create event run; null when the create destroyed it.
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // The pool controller made as the level controller makes it, with its alarm 0 run.
    CInstance* MakeRunningPool();
    void Step(CInstance* instance);
    void Draw(CInstance* instance);
    void Alarm(CInstance* instance, int32_t number);
    void RoomStart(CInstance* instance);
    void RoomEnd(CInstance* instance);
    void SetRoomSpeed(int32_t speed);

    // Runs a spawning script from the shooter (a plain instance) with these arguments.
    void Fire(GameScriptEntry script, const std::vector<double>& arguments);
    // Runs a script on the pool with its i at slot k (k < 0 leaves i alone), or with arguments.
    void RunOnSlot(GameScriptEntry script, int k);
    void Run(GameScriptEntry script, const std::vector<double>& arguments);

    // Element k of a per-slot array of the pool, and setting it.
    double At(int32_t array, int k) const;
    void Put(int32_t array, int k, double value);
    // A live bullet in slot k, drawn or not, as a spawn and the view test leave it.
    void Bullet(int k, double x, double y, double speed = 0, double direction = 0, double type = 0, double draw = 1);
    double Var(int32_t variable) const;
    void Set(int32_t variable, double value);
    // The values of the list a variable of the pool holds.
    std::vector<double> List(int32_t listSlot) const;
    std::vector<double> LiveSlots() const;

    // Every live instance of the object itself, oldest first.
    std::vector<CInstance*> All(int32_t object) const;
    int Count(int32_t object) const { return int(All(object).size()); }

    void View(double left, double top, double width, double height);

    // Recorded drawing built-ins (draw_circle, draw_line_width, draw_set_colour, draw_set_alpha)
    // and, while Record is on, the game scripts called.
    std::vector<BuiltinCall> builtins;
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;
    void Record() { GameScriptCalls_Record(&calls); }
    std::vector<std::vector<double>> CallsOf(GameScriptEntry script) const;
    std::vector<GameScriptCall> calls;

    CInstance* pool = nullptr;
    CInstance* shooter = nullptr;

private:
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    std::unique_ptr<world_kit::BuiltinSpy> m_recorder;
};

inline double VarOf(CInstance* instance, int32_t variable) { return world_kit::Var(instance, variable); }
inline void SetVarOf(CInstance* instance, int32_t variable, double value) { world_kit::SetVar(instance, variable, value); }
inline double ElementOf(CInstance* instance, int32_t array, int k) { return world_kit::Element(instance, array, k); }
inline double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

}  // namespace pool_kit
