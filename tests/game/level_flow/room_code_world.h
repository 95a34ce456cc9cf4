#pragma once
// A playing room for running the rooms' creation code on a temporary instance at (0, 0): the
// game's 337 objects (no events but those a check binds), the game's 130 rooms by name in room
// order, the room being played sized as the check asks, music_track filled as the game fills it,
// a level controller (unless the check wants none), one obj_load_save and one obj_bgCircles.
// Script calls to the level controller's spawn and destroy, the music change, the palettes and
// the background dots are recorded. Everything is put back when the world goes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "level_road_kit.h"
#include "game/world_kit.h"

namespace room_world {

// The game's rooms in room order.
using world_kit::kRoomNames;
using world_kit::RoomIndex;

struct Place {
    std::string room;
    int width = 1280;
    int height = 720;
    int speed = 60;
    // View 0's place and size in the room.
    float viewX = 0, viewY = 0, viewWidth = 1280, viewHeight = 720;
    bool controller = true;      // a level controller is there before the code runs
    double hardMode = 0;
    double coopMode = 0;
    bool circlesVisible = false; // the obj_bgCircles' visible before the code runs
};

using Entry = void (*)(CInstance*, CInstance*);

class RoomCodeWorld : public world_kit::GameRoomWorld {
public:
    // `creates`: object index -> its Create event for this world; `parents`: object -> parent.
    explicit RoomCodeWorld(const Place& place, const std::vector<std::pair<int32_t, Entry>>& creates = {},
                           const std::vector<std::pair<int32_t, int32_t>>& parents = {});

    // Runs the entry on a temporary instance at (0, 0) made for the call and destroyed after it.
    void RunRoomCode(Entry entry);

    // The recorded calls: "spawn", "destroy", "music(track, out, in, volume)", "palettes",
    // "lines(low, high, flag)", joined with "; ".
    std::string Calls() const;
    // `file` of the first level controller ("none" without one).
    std::string File() const;
    // Whether temp_ini of the first level controller holds a string.
    bool HoldsText() const;
    // Instances made by the code and still there, in creation order.
    std::vector<CInstance*> Made() const;

    CInstance* loadSave = nullptr;
    CInstance* globals = nullptr;
    CInstance* circles = nullptr;
    // Instance ids that were there before the code ran.
    std::vector<int32_t> before;

private:
    level_road::ScriptCallLog m_log;
};

// The value of a variable of an instance, as text ("unset" when it was never written).
std::string SlotText(CInstance* instance, int32_t slot);

}  // namespace room_world
