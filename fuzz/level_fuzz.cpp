// Fuzzes the level reader and the level's set-up: any text in the level controller's temp_ini is
// read without a crash, leak or sanitizer report, and afterwards every listed layer has a wall
// controller whose nine record lists are as long as its record count, and no layer is listed
// twice. Then each controller's alarms run (alarm 1 looks for the hard body, alarm 0 files the
// records in the grid of the room) without a runtime error, which would end the game. The world
// is made once and reset after each text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "level_world.h"

namespace {

constexpr int kLayers = 4;
constexpr int kRoomWidth = 160;   // a grid of 5 x 3 cells of 32 pixels
constexpr int kRoomHeight = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once: loading the game's objects costs many times a read. Each text is followed by a
    // reset, so every text meets the world as new. The reader runs the same statements for every
    // layer and group: 4 layers of 4 groups (16 of 16 in the game) spare each text 240 groups'
    // worth of lookups of sections it almost never has.
    static level_kit::LevelWorld* const made = [] {
        auto* world = new level_kit::LevelWorld(324, kLayers);
        // A small room: each wall controller makes and frees one list per cell of the room's
        // grid (20 x 15 in the world's 640 x 480 room), which would cost most of a text's run.
        // Alarm 0 files records in the grid the same way; more of them fall off it.
        world->room().room.width = kRoomWidth;
        world->room().room.height = kRoomHeight;
        return world;
    }();
    level_kit::LevelWorld& world = *made;
    const std::string text(reinterpret_cast<const char*>(data), size);
    world.Read(text);
    std::set<double> layers;
    std::vector<CInstance*> controllers;
    for (const double layer : world.Layers()) {
        if (layer < 0 || layer >= kLayers || !layers.insert(layer).second) std::abort();
        const level_kit::RecordListLengths records = world.ListLengthsOf(static_cast<int>(layer));
        if (records.controller == nullptr || records.lengths.size() != 9) std::abort();
        for (const int32_t length : records.lengths)
            if (static_cast<double>(length) != records.num) std::abort();
        controllers.push_back(records.controller);
    }
    if (static_cast<int>(layers.size()) != world.ControllerCount()) std::abort();
    for (CInstance* controller : controllers) {
        // Alarm 1 first: alarm 0 removes a controller that holds no record.
        ksl_Object_obj_wall_controller_Alarm_1(controller, controller);
        ksl_Object_obj_wall_controller_Alarm_0(controller, controller);
    }
    world.Reset();
    return 0;
}
