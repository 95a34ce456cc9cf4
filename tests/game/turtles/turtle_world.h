#pragma once
// A playing room for the turtles' tests: the enemies' world (tests/game/path_enemies) with the
// turtles' Create and Destroy events bound (and the straight shooter's step and end step, for
// whole frames), the walls, masks and turrets under their parents, the
// turtle sprites at their sizes (spr_turtle 128 x 128, spr_bigTurtle 256 x 256; sprites 0 to 3 are
// the 16-pixel boxes) and a record of the emitter built-ins (the emitter made is number 7) and of
// the drawing built-ins, which draw nothing here.
#include <cstdint>
#include <string>
#include <vector>

#include "../path_enemies/enemy_world.h"
#include "runner/sprite_table_fake.h"

namespace turtle_test {

using enemy_test::BuiltinCall;

class TurtleWorld {
public:
    explicit TurtleWorld(int roomSpeed = 60, int width = 1280, int height = 720, const std::string& room = "room_art");
    TurtleWorld(const TurtleWorld&) = delete;
    TurtleWorld& operator=(const TurtleWorld&) = delete;

    // An instance with a sprite of the given index (its box from the sprite table).
    CInstance* Make(int32_t object, double x, double y, int32_t sprite = -1);
    // A turtle whose spawn-in countdown has run out.
    CInstance* ReadyTurtle(int32_t object, double x, double y);
    std::vector<CInstance*> Instances(int32_t object) const { return enemies.Instances(object); }
    int CountOf(int32_t object) const { return enemies.CountOf(object); }
    // A wall controller for the running layer (the level controller's current_wall[0]), with an
    // empty list in every cell of its grid of 32-pixel cells over the room and every group active.
    CInstance* WallGrid();
    // A wall in the grid's lists, listed in the given cells; its number.
    struct GridWall {
        double x, y, type, group;
    };
    int AddWall(const GridWall& wall, const std::vector<std::pair<int, int>>& cells);
    void SetGroupActive(int group, double active);

    // Every recorded call of the function, enemies' and emitters' alike.
    std::vector<BuiltinCall> CallsTo(const std::string& function) const;

    enemy_test::EnemyWorld enemies;

private:
    sprite_test::SpriteTable m_sprites;
    enemy_test::WallGrid m_grid;
};

}  // namespace turtle_test
