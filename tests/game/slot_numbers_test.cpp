// The game's variable slots are numbered by hand in many headers (the shared ones in
// game/foundation/ and each area's own): one number must never name two variables, or two
// objects' variables would share a cell, and every number must lie below the table's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

struct Numbering {
    std::map<int, std::set<std::string>> namesByNumber;    // every name given the number
    std::map<int, std::set<std::string>> placesByNumber;   // header:name, for the message
};

// "constexpr int32_t name = 123;" -> name and number; false for any other line (a slot given by
// another constant names no number of its own).
bool ParseSlot(const std::string& line, std::string& name, int& number)
{
    const std::string lead = "constexpr int32_t ";
    const size_t at = line.find(lead);
    if (at == std::string::npos) return false;
    std::istringstream words(line.substr(at + lead.size()));
    std::string equals, value;
    if (!(words >> name >> equals >> value) || equals != "=" || value.empty() || value.back() != ';') return false;
    value.pop_back();
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
    number = std::stoi(value);
    return true;
}

// Reads the slots inside the named namespaces of every game header.
void ReadSlots(const std::set<std::string>& spaces, Numbering& instance, Numbering& global)
{
    const fs::path game = fs::path(test_support::SourceDir()) / "game";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        const std::string header = fs::relative(entry.path(), game).generic_string();
        std::string space;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("namespace ", 0) == 0 && line.find('{') != std::string::npos) {
                std::istringstream words(line.substr(10));
                words >> space;
                continue;
            }
            if (line.rfind("}  // namespace", 0) == 0) {
                space.clear();
                continue;
            }
            const bool isGlobal = space == "global_slot";
            if (!isGlobal && !spaces.count(space)) continue;
            std::string name;
            int number = 0;
            if (!ParseSlot(line, name, number) || name == "slot_count" || name == "last_named") continue;
            Numbering& numbering = isGlobal ? global : instance;
            numbering.namesByNumber[number].insert(name);
            numbering.placesByNumber[number].insert(header + ":" + name);
        }
    }
}

void ExpectOneNamePerNumber(const Numbering& numbering, int count, const char* table)
{
    for (const auto& [number, names] : numbering.namesByNumber) {
        std::string places;
        for (const std::string& place : numbering.placesByNumber.at(number)) places += " " + place;
        EXPECT_EQ(names.size(), 1u) << table << " slot " << number << " has several names:" << places;
        EXPECT_LT(number, count) << table << " slot " << number << " lies past the table:" << places;
    }
}

TEST(SlotNumbers, EveryNumberNamesOneVariableInsideTheTable)
{
    Numbering instance, global;
    // The instance slots, and the areas' namespaces that number instance variables under their own name.
    ReadSlots({"instance_slot", "turret_slot", "pool_slot"}, instance, global);
    ASSERT_GT(instance.namesByNumber.size(), 1000u) << "the headers were not found or not read";
    ASSERT_GT(global.namesByNumber.size(), 100u);
    ExpectOneNamePerNumber(instance, instance_slot::slot_count, "instance");
    ExpectOneNamePerNumber(global, global_slot::slot_count, "global");
}

}  // namespace
