// The game's variable slots, both ways: one number must never name two variables (two objects'
// variables would share a cell), and one name must have one number wherever it is used (two
// objects meant to share a variable would each get a cell of their own). The slots come from two
// lists, instance_slot_names.inc and global_slot_names.inc; no other source may number a slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

struct SlotRow {
    std::string name;
    int number;
    int count;           // the slots the row takes: number .. number + count - 1
    std::string where;   // "instance" or "global" for a listed row, file:line for any other
};

// The rows of the two lists, with the numbers the headers made of them.
std::vector<SlotRow> InstanceRows()
{
    return {
#define INSTANCE_SLOT(name) {#name, instance_slot::name, 1, "instance"},
#define INSTANCE_SLOT_AT(name, slot) {#name, instance_slot::name, 1, "instance"},
#define INSTANCE_SLOT_RUN(name, count) {#name, instance_slot::name, count, "instance"},
#include "game/foundation/instance_slot_names.inc"
#undef INSTANCE_SLOT
#undef INSTANCE_SLOT_AT
#undef INSTANCE_SLOT_RUN
    };
}

std::vector<SlotRow> GlobalRows()
{
    return {
#define GLOBAL_SLOT(name) {#name, global_slot::name, 1, "global"},
#define GLOBAL_SLOT_AT(name, slot) {#name, global_slot::name, 1, "global"},
#define GLOBAL_SLOT_RUN(name, count) {#name, global_slot::name, count, "global"},
#include "game/foundation/global_slot_names.inc"
#undef GLOBAL_SLOT
#undef GLOBAL_SLOT_AT
#undef GLOBAL_SLOT_RUN
    };
}

// "constexpr int32_t name = 123;" -> name and number; false for any other line.
bool ParseConstant(const std::string& line, std::string& name, int& number)
{
    static const std::regex constant(R"(^\s*constexpr\s+int32_t\s+(\w+)\s*=\s*(\d+)\s*;)");
    std::smatch match;
    if (!std::regex_search(line, match, constant)) return false;
    name = match[1];
    number = std::stoi(match[2]);
    return true;
}

// Every constant given a number inside a namespace of slots (one whose name ends in "_slot", as
// instance_slot and global_slot do) in the game's sources and its tests; the table sizes aside.
std::vector<SlotRow> SlotsNumberedOutsideTheLists()
{
    std::vector<SlotRow> found;
    const fs::path root = test_support::SourceDir();
    static const std::regex opening(R"(^\s*namespace\s+(\w+_slot)\s*\{)");
    for (const char* folder : {"game", "tests/game", "bench"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".inc")) continue;
            std::ifstream in(entry.path());
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::string space;
            int lineNumber = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNumber;
                std::smatch match;
                if (line.find("namespace") != std::string::npos && std::regex_search(line, match, opening)) {
                    space = match[1];
                    continue;
                }
                if (line.rfind("}", 0) == 0) {
                    space.clear();
                    continue;
                }
                std::string name;
                int number = 0;
                if (space.empty() || !ParseConstant(line, name, number) || name == "slot_count") continue;
                found.push_back({space + "::" + name, number, 1, file + ":" + std::to_string(lineNumber)});
            }
        }
    }
    return found;
}

// Each slot of the table is named by one row at most, and every row lies inside the table.
void ExpectOneNamePerNumber(const std::vector<SlotRow>& rows, int tableSize)
{
    ASSERT_GT(rows.size(), 100u);
    std::map<int, std::vector<std::string>> namesByNumber;
    for (const SlotRow& row : rows) {
        EXPECT_GE(row.number, 0) << row.where << " slot " << row.name;
        EXPECT_LE(row.number + row.count, tableSize) << row.where << " slot " << row.name << " lies past the table";
        for (int k = 0; k < row.count; ++k) namesByNumber[row.number + k].push_back(row.name);
    }
    for (const auto& [number, names] : namesByNumber) {
        std::string list;
        for (const std::string& name : names) list += " " + name;
        EXPECT_EQ(names.size(), 1u) << rows.front().where << " slot " << number << " has several names:" << list;
    }
}

TEST(SlotNumbers, EveryNumberNamesOneVariableInsideTheTable)
{
    ExpectOneNamePerNumber(InstanceRows(), instance_slot::slot_count);
    ExpectOneNamePerNumber(GlobalRows(), global_slot::slot_count);
    // The slots the game gives keep their numbers whatever rows come before them.
    EXPECT_EQ(instance_slot::max_wall, 11);
    EXPECT_EQ(instance_slot::current_wall, 23);
    EXPECT_EQ(instance_slot::temp_ini, 255);
    EXPECT_EQ(instance_slot::max_path, 299);
    EXPECT_EQ(instance_slot::collision_type, 382);
    EXPECT_EQ(global_slot::outline_walls, 12);
}

// A name listed twice does not compile (the lists make one enumerator per row). What the compiler
// cannot see is a slot numbered beside the lists: a name the lists hold would have a second number
// in the files that see it, and a name they lack a number nobody checks.
TEST(SlotNumbers, EveryNameHasOneNumberFromItsList)
{
    for (const SlotRow& row : SlotsNumberedOutsideTheLists())
        ADD_FAILURE() << row.name << " = " << row.number << " is numbered at " << row.where
                      << " instead of in game/foundation/instance_slot_names.inc or global_slot_names.inc";
}

}  // namespace
