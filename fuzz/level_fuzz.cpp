// Fuzzes the level reader and the level's set-up: any text in the level controller's temp_ini is
// read without a crash, leak or sanitizer report, and afterwards every listed layer has a wall
// controller whose nine record lists are as long as its record count, and no layer is listed
// twice. Then each controller's alarms run (alarm 1 looks for the hard body, alarm 0 files the
// records in the grid of the room) without a runtime error, which would end the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "level_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    level_kit::LevelWorld world;
    world.Read(text);
    std::set<double> layers;
    for (const double layer : world.Layers()) {
        if (layer < 0 || layer > 15 || !layers.insert(layer).second) std::abort();
        const level_kit::ControllerRecords records = world.ControllerOf(static_cast<int>(layer));
        if (records.lists.size() != 9) std::abort();
        for (const auto& [name, values] : records.lists)
            if (static_cast<double>(values.size()) != records.num) std::abort();
    }
    if (static_cast<int>(layers.size()) != world.ControllerCount()) std::abort();
    for (const double layer : layers) {
        CInstance* controller = Instance_FindById(static_cast<int32_t>(world.ControllerOf(static_cast<int>(layer)).id));
        if (controller == nullptr) std::abort();
        // Alarm 1 first: alarm 0 removes a controller that holds no record.
        ksl_Object_obj_wall_controller_Alarm_1(controller, controller);
        ksl_Object_obj_wall_controller_Alarm_0(controller, controller);
    }
    return 0;
}
