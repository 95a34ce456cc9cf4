// The compiled-entry table: one entry per name in compile order, and every code index that the
// container names runs the entry that the asset's own name calls for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "container_pictures.h"
#include "container_writer/container_decoder.h"
#include "game/foundation/compiled_entries.h"
#include "runner/load/game_link_record.h"

namespace {

using namespace container_writer;

// Cross-checks the table of compiled entries against the game container embedded in the test.
// Content fetches a typed list from the container by its chunk tag, and EntryName turns a code
// index found there into the name of the entry it would run. The tests build the expected name
// from the asset's own name and compare the two, so a shifted table shows up as a wrong name. The
// first tests look at the table alone: its link record, its order and its list of unwritten
// entries.
template <typename T>
const T& Content(const char* tag)
{
    // std::get selects by type, so T must be the list type that the tag's chunk holds, such as
    // ScriptList for SCPT.
    return std::get<T>(container_pictures::EmbeddedContainer().Find(tag)->content);
}

// An index outside the table gives a descriptive text instead of a failure here, so the caller's
// comparison fails and prints the bad index, for example "(code -1 outside the table)".
std::string EntryName(int32_t code)
{
    const std::span<const CompiledEntry> entries = CompiledGame_Entries();
    if (code < 0 || size_t(code) >= entries.size()) return "(code " + std::to_string(code) + " outside the table)";
    return entries[size_t(code)].name;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

TEST(EntryTable, TheLinkRecordHandsTheTableToTheRunner)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    // Compares addresses, not contents: the runner must be given this very table and no copy.
    EXPECT_EQ(link->compiledEntries, CompiledGame_Entries().data());
    EXPECT_EQ(size_t(link->compiledEntryCount), CompiledGame_Entries().size());
    EXPECT_EQ(link->globalVariableCount, 300);
    EXPECT_EQ(link->instanceVariableCount, 3100);
    ASSERT_NE(link->variableNames, nullptr);
    ASSERT_NE(link->functionNames, nullptr);
}

// Scripts, object events, time-line moments, then room and instance creation code; each entry
// has exactly the function its kind calls for, and every name is there once.
TEST(EntryTable, EntriesStandInCompileOrderOncePerName)
{
    const std::span<const CompiledEntry> entries = CompiledGame_Entries();
    ASSERT_GT(entries.size(), 1900u);
    EXPECT_STREQ(entries[0].name, "ksl_Script_activate_enemy_on_layer");
    // The last prefix has no underscore after it, so that it covers both ksl_Room_ and ksl_RoomCC_
    // names.
    const char* const groups[] = {"ksl_Script_", "ksl_Object_", "Timeline_", "ksl_Room"};
    size_t group = 0;
    std::set<std::string> names;
    for (const CompiledEntry& entry : entries) {
        const std::string name = entry.name;
        EXPECT_TRUE(names.insert(name).second) << name;
        while (group < std::size(groups) && !StartsWith(name, groups[group])) ++group;
        ASSERT_LT(group, std::size(groups)) << name << " is out of compile order";
        const bool script = group == 0;
        EXPECT_EQ(entry.script != nullptr, script) << name;
        EXPECT_EQ(entry.event != nullptr, !script) << name;
    }
    EXPECT_EQ(group, std::size(groups) - 1);
}

TEST(EntryTable, UnwrittenEntriesAreEntriesOfTheTable)
{
    // An empty list of unwritten entries passes; a name that is listed twice or is not in the
    // table fails.
    std::set<std::string> names;
    for (const CompiledEntry& entry : CompiledGame_Entries()) names.insert(entry.name);
    std::set<std::string> unwritten;
    for (const char* name : CompiledGame_UnwrittenEntries()) {
        EXPECT_TRUE(names.count(name)) << name;
        EXPECT_TRUE(unwritten.insert(name).second) << name;
    }
}

TEST(EntryTable, ScriptsRunTheirOwnEntries)
{
    const ScriptList& scripts = Content<ScriptList>("SCPT");
    ASSERT_EQ(scripts.size(), 207u);
    int withoutCode = 0;
    for (const ScriptRecord& script : scripts) {
        // A negative index means the script has no code. The name check alone would also pass if
        // no script lacked code, so the count after the loop requires exactly one.
        if (script.codeIndex < 0) {
            ++withoutCode;
            EXPECT_EQ(script.name, "wall32_spawn_animation");
            continue;
        }
        EXPECT_EQ(EntryName(script.codeIndex), "ksl_Script_" + script.name);
    }
    EXPECT_EQ(withoutCode, 1);
}

TEST(EntryTable, ObjectEventsRunTheEntryOfTheirObjectAndEvent)
{
    // The position in this list is the index into an object's events, and the text is the part of
    // the entry name between object and event number, as in ksl_Object_obj_wallFade_Alarm_1.
    // Reordering it would break both uses.
    static const char* const kTypes[] = {"Create", "Destroy", "Alarm",   "Step",     "Collision", "Keyboard",
                                         "Mouse",  "Other",   "Draw",    "KeyPress", "KeyRelease"};
    std::set<int32_t> used;
    for (const ObjectRecord& object : Content<ObjectList>("OBJT")) {
        for (size_t type = 0; type < std::size(kTypes); ++type) {
            for (const ObjectEvent& event : object.events[type]) {
                // Must stop the test, since the next line reads the first action.
                ASSERT_EQ(event.actionCodeIds.size(), 1u) << object.name;
                const int32_t code = event.actionCodeIds[0];
                EXPECT_EQ(EntryName(code), "ksl_Object_" + object.name + "_" + kTypes[type] + "_" +
                                               std::to_string(event.number));
                EXPECT_TRUE(used.insert(code).second) << EntryName(code) << " runs for two events";
            }
        }
    }
    // Keeps the loops from passing on a container with few or no events.
    EXPECT_GT(used.size(), 1000u);
}

TEST(EntryTable, MomentsAndCreationCodesRunTheirOwnEntries)
{
    const TimelineList& timelines = Content<TimelineList>("TMLN");
    ASSERT_EQ(timelines.size(), 1u);
    ASSERT_EQ(timelines[0].moments.size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        // Moments stand four steps apart, starting at 4: moment 0 is at step 4 and moment 11 at
        // step 48.
        EXPECT_EQ(timelines[0].moments[k].step, int32_t(4 * (k + 1)));
        EXPECT_EQ(EntryName(timelines[0].moments[k].actionCodeIds.at(0)), "Timeline_timeline_colorTrail_" + std::to_string(k));
    }
    int roomCodes = 0;
    int instanceCodes = 0;
    // Starts at -1 so that code 0 would still count as later. Within a room its own creation code
    // comes first, then those of its instances in list order.
    int32_t previous = -1;   // creation code follows room order
    for (const RoomRecord& room : Content<RoomList>("ROOM")) {
        if (room.creationCodeId >= 0) {
            ++roomCodes;
            EXPECT_EQ(EntryName(room.creationCodeId), "ksl_Room_" + room.name + "_Create");
            EXPECT_GT(room.creationCodeId, previous);
            previous = room.creationCodeId;
        }
        for (const RoomInstance& instance : room.instances) {
            if (instance.creationCodeId < 0) continue;
            ++instanceCodes;
            EXPECT_EQ(EntryName(instance.creationCodeId),
                      "ksl_RoomCC_" + room.name + "_" + std::to_string(instance.id) + "_Create");
            EXPECT_GT(instance.creationCodeId, previous);
            previous = instance.creationCodeId;
        }
    }
    EXPECT_EQ(roomCodes, 128);
    EXPECT_EQ(instanceCodes, 6);
    // Indices start at 0, so the last creation code plus one equals the table's size: nothing
    // follows the creation codes.
    EXPECT_EQ(size_t(previous) + 1, CompiledGame_Entries().size());
}

}  // namespace
