#pragma once
// A playing room for the obstacles' tests: the enemies' test room with every obstacle's Create,
// Alarm and Step events bound (so Frame runs alarms, then steps, then motion), the following
// circles children of obj_obstacle_parent, and bare body instances that the hit scripts run on as
// written. Script calls are recorded. obj_flashWall and obj_destroy_obstacles keep their creates. The bodies have no masks here: mask tests run in the game.
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/obstacles/obstacle_assets.h"
#include "game/path_enemies/enemy_world.h"

namespace obstacle_test {

using world_kit::BuiltinCall;
using world_kit::BuiltinSpy;

struct Room {
    std::string name = "room_checkboxes";
    int width = 1920;
    int height = 1080;
    int speed = 120;
    bool controller = true;
    // The objects whose events are bound (the test room binds at most 64 entries): the rings and
    // the straight and bouncing circles unless a test names others.
    std::vector<int32_t> objects = {obstacle_asset::obj_obst_rot_circle_gelshape,  obstacle_asset::obj_obst_rot_circle_hardbody,
                                    obstacle_asset::obj_obst_rotcirc_slow_gelshape, obstacle_asset::obj_obst_rotcirc_slow_hardbody,
                                    obstacle_asset::obj_small_lethal_circ,          obstacle_asset::obj_small_lethal_circ_ngp,
                                    obstacle_asset::obj_large_lethal_circ,          obstacle_asset::obj_large_lethal_circ_ngp,
                                    obstacle_asset::obj_obst_circ_straight,         obstacle_asset::obj_bouncing_circ};
};

class ObstacleWorld {
public:
    explicit ObstacleWorld(const Room& room = {});
    ~ObstacleWorld();
    ObstacleWorld(const ObstacleWorld&) = delete;
    ObstacleWorld& operator=(const ObstacleWorld&) = delete;

    CInstance* Make(int32_t object, double x, double y);
    // A body (obj_player, obj_player2, obj_gelShape_2) that the hit scripts can hurt: not stunned,
    // not invulnerable, three lives, moveSpeed 4.
    CInstance* Body(int32_t object, double x, double y);
    void Frame() { enemies.Frame(); }
    void Frames(int count)
    {
        for (int k = 0; k < count; ++k) enemies.Frame();
    }
    int CallsOf(GameScriptEntry script) const;
    // The scripts run, in order, that are one of the three hit scripts.
    std::vector<GameScriptEntry> Hits() const;
    void ClearCalls() { calls.clear(); }
    // A wall controller made current for the level controller (current_wall[0], wall_controller 0).
    CInstance* CurrentWallController(double activeWalls);

    enemy_test::EnemyWorld enemies;
    std::vector<GameScriptCall> calls;
};

inline void Event(void (*entry)(CInstance*, CInstance*), CInstance* self) { entry(self, self); }
void Place(CInstance* instance, double x, double y);

using world_kit::Alarm;
using world_kit::BuiltinOf;
using world_kit::GameStateIs;
using world_kit::SetBuiltin;
using world_kit::SetGameState;
using world_kit::SetVar;
using world_kit::TextIs;
using world_kit::Var;

}  // namespace obstacle_test
