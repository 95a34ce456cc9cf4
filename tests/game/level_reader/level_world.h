#pragma once
// A level controller in a playing room with the game's object indices, ready to read a level
// text: the built-ins registered, every instance slot of the game, the global object, a wall_list, max_layers
// 16 (as the game's set-up gives editor_maxlayers, unless asked for fewer) and current_wall and wall_check cleared as the
// level controller's create event leaves them. Wall controllers run the game's own create and
// destroy events, with 16 groups (or `layers`) (the global editor_max_subgroups as the walls take it). The
// instances the reader creates for special wall types are recorded. Everything is put back when
// the world goes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runner/room_test_support.h"

namespace level_kit {

// What a wall controller holds after the read.
struct ControllerRecords {
    double id = 0.0;
    double roomType = 0.0;
    double num = 0.0;
    double activeWalls = 0.0;
    // The nine record lists by name, in the order xx, qm, draw, spawned, painted, wall_type,
    // outline, group, subgroup_bool.
    std::map<std::string, std::vector<double>> lists;
    // The seven group arrays by name, elements 0 to 15.
    std::map<std::string, std::vector<double>> groups;

    // One line per value list: "name: v0 v1 ..." (numbers in shortest form).
    std::string Describe() const;
};

// A wall controller's record count beside the lengths of its nine record lists, without their values.
struct RecordListLengths {
    CInstance* controller = nullptr;   // null when the layer has none
    double num = 0.0;
    std::vector<int32_t> lengths;   // -1 for a list that does not exist
};

// An instance created by the reader.
struct Created {
    int32_t object;
    double x;
    double y;
    bool operator==(const Created&) const = default;
};

class LevelWorldGuard {
public:
    LevelWorldGuard();
    ~LevelWorldGuard();
    LevelWorldGuard(const LevelWorldGuard&) = delete;
    LevelWorldGuard& operator=(const LevelWorldGuard&) = delete;
};

class LevelWorld {
public:
    // The game's objects up to index objectCount - 1 (324 reaches every object the reader names);
    // max_layers and editor_max_subgroups are `layers` (layers and groups 0 to layers - 1).
    explicit LevelWorld(int32_t objectCount = 324, int32_t layers = 16);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Puts the text in temp_ini and runs the reader with wall_list as its argument.
    void Read(const std::string& levelText);
    // Back to the world as made, for the next read, without loading the objects again: every
    // instance destroyed as the game destroys one (the wall controllers' destroy events free
    // their lists), the wall list and the level controller made anew, the globals as at first.
    void Reset();

    // The layers in wall_list, in order.
    std::vector<double> Layers() const;
    // The controller of each listed layer.
    std::vector<ControllerRecords> Controllers() const;
    ControllerRecords ControllerOf(int layer) const;
    RecordListLengths ListLengthsOf(int layer) const;
    // Every instance of obj_wall_controller in the room.
    int ControllerCount() const;
    // A variable of the level controller (a game slot), and an element of one of its arrays.
    double SelfReal(int32_t slot) const;
    double SelfElement(int32_t slot, int index) const;
    void SetGlobal(int32_t slot, double value);
    double Global(int32_t slot) const;

    CInstance* levelController = nullptr;
    std::vector<Created> created;
    room_test::RoomWorld& room() { return m_world; }

private:
    void Populate();

    LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    int32_t m_wallList = -1;
    int32_t m_layers;
};

}  // namespace level_kit
