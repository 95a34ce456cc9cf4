/*
 * Runs the game's level reading script inside a small test world and turns what it leaves behind
 * into plain values. The guard brings the runtime up and down; the world loads stand-alone
 * objects, creates the level controller and the wall list, and passes a level text to the script
 * in Read. Created instances are logged by Create events, while ControllerOf and its relatives
 * follow ids from the level controller's slots to the wall controllers and their lists. Reset
 * rebuilds the starting state without loading the objects again.
 */
#include "level_world.h"

#include <charconv>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/world_values.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "library/ds_state.h"
#include "runner/app/builtin_registrars.h"
#include "runner/app/game_pass.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_link_record.h"

namespace level_kit {

namespace {

namespace slot = instance_slot;
namespace asset = game_object;

constexpr int32_t kInstanceSlots = instance_slot::slot_count;
constexpr int kLayers = 16;   // the game's editor_maxlayers

// Ties the name a test uses in the records' maps to the slot it is read from.
struct Named {
    const char* name;
    int32_t slot;
};
// The order here is also the order of the lines in Describe and of the lengths in ListLengthsOf,
// so moving a row changes both.
constexpr Named kLists[] = {{"xx", slot::xx},           {"qm", slot::qm},          {"draw", slot::draw},
                            {"spawned", slot::spawned}, {"painted", slot::painted}, {"wall_type", slot::wall_type},
                            {"outline", slot::outline}, {"group", slot::group},     {"subgroup_bool", slot::subgroup_bool}};
constexpr Named kGroupArrays[] = {{"group_subgroup_bool", slot::group_subgroup_bool},
                                  {"group_master", slot::group_master},
                                  {"group_anim_type", slot::group_anim_type},
                                  {"group_delay_time", slot::group_delay_time},
                                  {"group_delay_sound", slot::group_delay_sound},
                                  {"group_leadup_time", slot::group_leadup_time},
                                  {"group_leadup_sound", slot::group_leadup_sound}};

// Reads through a temporary value, which is converted to a double before it is released, so the
// caller has nothing to free.
double ElementOf(ScriptValue& array, int index)
{
    ScriptValue element = ScriptValue::MakeReal(0.0);
    ScriptValue_ReadIndexed(element, array, ArrayIndex_Pack(0, index));
    const double value = ScriptValue_ToReal(&element);
    element.Release();
    return value;
}

void SetElement(ScriptValue& array, int index, double value)
{
    ScriptValue_WriteIndexed(array, ScriptValue::MakeReal(value), ArrayIndex_Pack(0, index));
}

// Walks the room's active instances and compares whole ids. Null means that no active instance has
// the id, which callers use to recognise a layer without a controller.
CInstance* InstanceOf(double id)
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->id == static_cast<int32_t>(id)) return instance;
    return nullptr;
}

// Gives the shortest digits that read back as the same double, such as "160" or "0.25", regardless
// of locale. The buffer is not terminated, so the end pointer sets the length.
std::string Number(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

// Writes a fixed layout, one line per list or array, so that two controllers can be compared as
// text; an empty list still gets its line, as in "xx:". at() throws for a missing name, so both
// maps must hold every name of the two tables.
std::string ControllerRecords::Describe() const
{
    std::string text = "room_type " + Number(roomType) + " num " + Number(num) + " active_walls " +
                       Number(activeWalls) + "\n";
    for (const Named& list : kLists) {
        text += list.name;
        text += ":";
        for (double value : lists.at(list.name)) text += " " + Number(value);
        text += "\n";
    }
    for (const Named& array : kGroupArrays) {
        text += array.name;
        text += ":";
        for (double value : groups.at(array.name)) text += " " + Number(value);
        text += "\n";
    }
    return text;
}

LevelWorldGuard::LevelWorldGuard()
{
    GamePass_Begin();
    Runner_Wire();
    // The function table is emptied first so that the registration below starts from nothing, even
    // if an earlier user left entries in it.
    Code_Function_FreeAll();
    InitKSLFunctions();
    BuiltinVariables_Init();
    // Names of the compiled game are resolved after the built-in functions and variables have been
    // registered.
    Runner_ResolveLinkNames(CompiledGame_LinkRecord());
    InstanceRecordState_Get().variableCount = kInstanceSlots;
    GlobalVar_CreateObject(kInstanceSlots);
}

LevelWorldGuard::~LevelWorldGuard()
{
    Code_Function_FreeAll();
    BuiltinVariable_FreeAll();
    GamePass_Begin();
}

// Builds the object records, attaches their events and only then loads them. The wall controller
// gets its compiled Create and Destroy events; the objects a wall can turn into get a logger
// instead of their real code.
LevelWorld::LevelWorld(int32_t objectCount, int32_t layers) : m_layers(layers)
{
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < objectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    const int32_t wallControllerCreate = m_world.Bind(ksl_Object_obj_wall_controller_Create_0);
    const int32_t wallControllerDestroy = m_world.Bind(ksl_Object_obj_wall_controller_Destroy_0);
    // A smaller objectCount is allowed: objects beyond it get no event, which also keeps the index
    // within the vector.
    if (asset::obj_wall_controller < objectCount) {
        event_test::On(objects[asset::obj_wall_controller], EventType::Create, 0, wallControllerCreate);
        event_test::On(objects[asset::obj_wall_controller], EventType::Destroy, 0, wallControllerDestroy);
    }
    for (int32_t object : {asset::obj_ghostbody_powerup, asset::obj_camera_zoomout, asset::obj_player,
                           asset::obj_gelShape_2, asset::obj_camera_1280to1920_multi, asset::obj_lethal_circle}) {
        // The logger keeps the address of this world, so the world must stay where it was
        // constructed while the events can fire. Entries come in creation order.
        const int32_t code = m_world.Bind([this, object](CInstance* self, CInstance*) {
            created.push_back({object, self->x, self->y});
        });
        if (object < objectCount) event_test::On(objects[object], EventType::Create, 0, code);
    }
    m_world.Load(objects);
    // Must follow the load, because it creates an instance of one of the loaded objects.
    Populate();
}

// Sets the state a read starts from. The constructor and Reset both end here, so a new starting
// value belongs in this method to hold for both.
void LevelWorld::Populate()
{
    levelController = Command_CreateInstance(asset::obj_level_controller, 320.0f, 240.0f);
    m_wallList = DsList_Create();
    levelController->GetSlot(slot::max_layers)->SetReal(m_layers);
    // Covers all 16 layers even if the world was given fewer, so the elements exist for any layer
    // a test asks about.
    for (int k = 0; k < kLayers; ++k) {
        SetElement(*levelController->GetSlot(slot::current_wall), k, 0.0);
        SetElement(*levelController->GetSlot(slot::wall_check), k, 0.0);
    }
    // Zeroed on each pass because a read can change them: a wall of type 6 leaves hard mode at 1.
    for (int32_t global : {global_slot::outline_walls, global_slot::hard_mode, global_slot::coop_mode,
                           global_slot::ghost_spawn_swap})
        SetGlobal(global, 0.0);
    // The bound on groups equals the number of layers, which is why ControllerOf reads m_layers
    // elements from each group array.
    SetGlobal(global_slot::editor_max_subgroups, m_layers);
}

LevelWorld::~LevelWorld() = default;

void LevelWorld::Reset()
{
    // The loop takes next from an instance it has just destroyed, so it relies on destroyed
    // instances staying linked until RemoveDestroyedInstances below. The level controller goes
    // too, and pointers to it held by a test become stale.
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        Command_DestroyInstance(instance);
    Room_Current()->RemoveDestroyedInstances();
    Command_ResetDestroyedCount();
    // Has to happen before Populate, which overwrites m_wallList with the id of a new list.
    DataStructures_Get().listPool.Destroy(m_wallList);
    created.clear();
    Populate();
}

// The text travels in the level controller's temp_ini slot, not as an argument; the one argument
// is the id of the list that receives the layers. This method clears neither the list nor the log,
// so a test that wants a fresh start calls Reset first.
void LevelWorld::Read(const std::string& levelText)
{
    ScriptValue_SetString(*levelController->GetSlot(slot::temp_ini), levelText.c_str());
    ScriptValue wallList = ScriptValue::MakeReal(m_wallList);
    ScriptValue result = ScriptValue::MakeUndefined();
    ScriptValue* arguments[] = {&wallList};
    ksl_Script_level_controller_read_level(levelController, levelController, result, 1, arguments);
    result.Release();
}

std::vector<double> LevelWorld::Layers() const { return world_kit::ListValues(m_wallList); }

// Goes from the layer's element of current_wall to an instance id and from there to the slots. The
// result is a copy, so later reads do not alter it.
ControllerRecords LevelWorld::ControllerOf(int layer) const
{
    ControllerRecords records;
    records.id = SelfElement(slot::current_wall, layer);
    CInstance* controller = InstanceOf(records.id);
    // Without a live controller only the id is filled in, so a caller has to tell that case apart
    // from a controller with empty lists.
    if (controller == nullptr) return records;
    records.roomType = ScriptValue_ToReal(controller->GetSlot(slot::room_type));
    records.num = ScriptValue_ToReal(controller->GetSlot(slot::num));
    records.activeWalls = ScriptValue_ToReal(controller->GetSlot(slot::active_walls));
    for (const Named& list : kLists) records.lists[list.name] = world_kit::ListValues(ScriptValue_ToReal(controller->GetSlot(list.slot)));
    for (const Named& array : kGroupArrays)
        for (int g = 0; g < m_layers; ++g) records.groups[array.name].push_back(ElementOf(*controller->GetSlot(array.slot), g));
    return records;
}

// Fetches only the lengths, without copying the values, in the order of kLists. A length of -1
// means the slot's id names no list in the pool, as opposed to 0 for an empty list.
RecordListLengths LevelWorld::ListLengthsOf(int layer) const
{
    RecordListLengths records;
    records.controller = InstanceOf(SelfElement(slot::current_wall, layer));
    if (records.controller == nullptr) return records;
    records.num = ScriptValue_ToReal(records.controller->GetSlot(slot::num));
    for (const Named& list : kLists) {
        const CDS_List* values =
            DataStructures_Get().listPool.Get(static_cast<int32_t>(ScriptValue_ToReal(records.controller->GetSlot(list.slot))));
        records.lengths.push_back(values == nullptr ? -1 : values->GetLength());
    }
    return records;
}

// Follows the order of the wall list, one record per layer the reader put there.
std::vector<ControllerRecords> LevelWorld::Controllers() const
{
    std::vector<ControllerRecords> controllers;
    for (double layer : Layers()) controllers.push_back(ControllerOf(static_cast<int>(layer)));
    return controllers;
}

// Counts the wall controllers in the room itself, so it also finds one that the wall list or
// current_wall does not mention.
int LevelWorld::ControllerCount() const
{
    int count = 0;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        count += instance->objectIndex == asset::obj_wall_controller ? 1 : 0;
    return count;
}

double LevelWorld::SelfReal(int32_t variable) const { return ScriptValue_ToReal(levelController->GetSlot(variable)); }

double LevelWorld::SelfElement(int32_t variable, int index) const
{
    return ElementOf(*levelController->GetSlot(variable), index);
}

void LevelWorld::SetGlobal(int32_t variable, double value)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    // The same 100000 offset is used in Global, and the two must change together or a test would
    // read back a different variable from the one it set.
    GlobalVar_Set(100000 + variable, NoArrayIndex, &real);
}

double LevelWorld::Global(int32_t variable) const
{
    ScriptValue value = ScriptValue::MakeReal(0.0);
    GlobalVar_Get(100000 + variable, NoArrayIndex, &value);
    const double real = ScriptValue_ToReal(&value);
    value.Release();
    return real;
}

}  // namespace level_kit
