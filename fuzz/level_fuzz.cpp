// Fuzzes the level reader: any text in the level controller's temp_ini is read without a crash,
// leak or sanitizer report, and afterwards every listed layer has a wall controller whose nine
// record lists are as long as its record count, and no layer is listed twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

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
    return 0;
}
