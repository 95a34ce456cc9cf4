#pragma once
// A playing room for the orbs' and triangles' tests: the enemies' world (tests/game/path_enemies)
// with the orbs', the triangle goon's, the triangle projectile's and the spinning triangle's
// Create, Step, Alarm and Destroy events bound (a Frame runs their steps and alarms), the orbs and
// the goon under obj_invincible_enemy_parent, a wall set for the running layer, a record of the
// script calls the entries make (the hit actions, the wall checks and the particle bursts among
// them) and of the primitive-drawing built-ins and the alpha, colour and blend settings, which
// draw nothing here. The triangle prince's Create and Destroy are bound too, and its sprite's mask
// is its box; so are the prince circle's Create and Step.
#include <cstdint>
#include <utility>
#include <vector>

#include "../path_enemies/enemy_world.h"
#include "game/foundation/game_calls.h"
#include "runner/sprite_table_fake.h"

namespace triangle_test {

using enemy_test::BuiltinCall;
using enemy_test::SetVar;
using enemy_test::VarOf;

struct Wall {
    double x, y, type = 33, group = 0, painted = 0;
};

class TriangleWorld {
public:
    explicit TriangleWorld(int roomSpeed = 60, int width = 1280, int height = 720,
                           const std::vector<enemy_test::EventBinding>& events = {});
    ~TriangleWorld();
    TriangleWorld(const TriangleWorld&) = delete;
    TriangleWorld& operator=(const TriangleWorld&) = delete;

    CInstance* Make(int32_t object, double x, double y) { return enemies.Make(object, x, y); }
    void Frame() { enemies.Frame(); }
    int CountOf(int32_t object) const { return enemies.CountOf(object); }
    std::vector<CInstance*> Instances(int32_t object) const { return enemies.Instances(object); }
    std::vector<BuiltinCall> CallsTo(const char* function) const { return enemies.CallsTo(function); }

    // A wall set for the running layer (the level controller's current_wall[0]) with an empty list
    // in every 32-pixel cell of the room and every group active.
    CInstance* WallGrid();
    // A wall entered in the given cells' lists; its number.
    int AddWall(const Wall& wall, const std::vector<std::pair<int, int>>& cells);
    void SetGroupActive(int group, double active);

    // The recorded calls of one script (its arguments as reals), and the record cleared.
    std::vector<std::vector<double>> ScriptCalls(GameScriptEntry script) const;
    void ClearRecords();

    enemy_test::EnemyWorld enemies;
    std::vector<GameScriptCall> scripts;

private:
    sprite_test::SpriteTable m_sprites;
    enemy_test::WallGrid m_grid;
};

// The view 0 follows (an object index, or -1 for none).
void FollowWithView(int32_t object);
// View 0's place and size in the room.
void PlaceView(float x, float y, float width, float height);

}  // namespace triangle_test
