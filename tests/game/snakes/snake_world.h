#pragma once
// A playing room for the snakes' tests: the enemies' world (tests/game/path_enemies) with every
// event of the snakes, the spawner, the pawns, the baby snake and the string-note object bound (a
// Frame runs begin step, alarms, step and motion; draws are run by hand), the seeking bullet's
// create, steps, alarm and destroy bound too, and a record of the drawing built-ins (which draw
// nothing here) beside the sound calls.
#include <cstdint>
#include <vector>

#include "game/world_values.h"
#include "../path_enemies/enemy_world.h"
#include "game/foundation/game_calls.h"
#include "runner/sprite_table_fake.h"

namespace snake_test {

using enemy_test::BuiltinCall;
using enemy_test::SetVar;
using enemy_test::VarOf;

class SnakeWorld {
public:
    // The events of the given objects are bound (the seeking bullet's always).
    explicit SnakeWorld(std::vector<int32_t> objects, int roomSpeed = 60, int width = 1280, int height = 720);
    ~SnakeWorld();
    SnakeWorld(const SnakeWorld&) = delete;
    SnakeWorld& operator=(const SnakeWorld&) = delete;

    CInstance* Make(int32_t object, double x, double y) { return enemies.Make(object, x, y); }
    void Frame() { enemies.Frame(); }
    int CountOf(int32_t object) const { return enemies.CountOf(object); }
    std::vector<CInstance*> Instances(int32_t object) const { return enemies.Instances(object); }
    std::vector<BuiltinCall> CallsTo(const char* function) const { return enemies.CallsTo(function); }
    void ClearRecords()
    {
        enemies.builtins.clear();
        scripts.clear();
    }
    // The recorded calls of one script, its arguments as reals (NaN for a non-number).
    std::vector<std::vector<double>> ScriptCalls(GameScriptEntry script) const;

    // A player body (a 16 x 16 box from its position) of the given object.
    CInstance* Body(int32_t object, double x, double y);
    void Move(CInstance* instance, double x, double y);

    enemy_test::EnemyWorld enemies;
    std::vector<GameScriptCall> scripts;

private:
    sprite_test::SpriteTable m_sprites;
};

// Segment n of a chain array (body_x, body_y, aim, vulnerable, prev_x, prev_y).
inline double At(CInstance* instance, int32_t slot, int n) { return world_kit::Element(instance, slot, n); }
// The number of queue ids that name live queues.
int LiveQueues();
// The number of entries of a live queue.
double QueueSize(CInstance* self, double queue);

}  // namespace snake_test
