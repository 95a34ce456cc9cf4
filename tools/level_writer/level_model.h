#pragma once
// A level as its source describes it: up to 16 layers of up to 16 groups, each group holding wall
// records, enemies, triangles and at most one path, all at room pixel positions.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "level_writer/room_sizes.h"

namespace level_writer {

constexpr int kLayers = 16;
constexpr int kGroups = 16;
// The editor's grid: a cell's record stands at the cell's top-left corner.
constexpr int kCell = 32;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A wall record (wall, body, power-up, camera, lethal circle) or an enemy.
struct Record {
    Point at;
    double type = 0.0;
    int line = 0;
};

enum class Direction { Up, Down, Left, Right };

struct Triangle {
    Point at;
    Direction direction = Direction::Up;
    int line = 0;
};

struct Path {
    double type = 0.0;
    std::vector<Point> points;
    double subgroup = 0.0;
    double master = 0.0;
    int line = 0;
};

// The seven values a group's walls carry, in the order of the settings directive's keys.
enum Setting { kSubgroup, kMaster, kAnimation, kDelay, kDelaySound, kLeadup, kLeadupSound, kSettingCount };

struct Group {
    std::array<double, kSettingCount> settings{};
    bool settingsGiven = false;
    int settingsLine = 0;  // the last settings directive's
    double triSubgroup = 0.0, triMaster = 0.0;
    double tri90Subgroup = 0.0, tri90Master = 0.0;
    std::vector<Record> walls;
    std::vector<Record> enemies;
    std::vector<Triangle> triangles;
    std::optional<Path> path;
};

struct Layer {
    double roomType = 0.0;
    std::array<Group, kGroups> groups;
};

struct Level {
    std::string room;
    RoomSize size;
    std::array<Layer, kLayers> layers;
};

}  // namespace level_writer
