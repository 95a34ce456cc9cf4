/*
 * Builds a playing room in which one room's creation code can be run by itself and its effects
 * read back. The constructor sets up the globals and helper instances, and RunRoomCode then notes
 * the ids present, clears the call log and runs the entry. Calls afterwards turns the log into
 * text, File and HoldsText look at the first level controller, and Made compares the live
 * instances with the noted ids. Made therefore needs RunRoomCode first: until then `before` is
 * empty and the set-up instances count as made.
 */
#include "room_code_world.h"

#include <algorithm>
#include <charconv>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "library/ds_native.h"
#include "runner/rooms/rooms_state.h"

namespace room_world {

namespace {

namespace obj = game_object;
namespace slot = instance_slot;

constexpr double kBackgroundColour = 0x350118;

std::string Number(double value)
{
    // to_chars writes no terminator, so the string is cut at the end pointer it returns. It picks
    // the shortest text that reads back as the same double: 5000 gives "5000", 100000 gives
    // "1e+05".
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string ArgumentsOf(const GameScriptCall& call, size_t from)
{
    std::string text;
    for (size_t i = from; i < call.arguments.size(); ++i)
        text += (i > from ? ", " : "") + game_test::ValueText(call.arguments[i].value);
    return text;
}

// The music_track index of a sound (the first that holds it).
std::string TrackOf(double sound)
{
    for (int track = 0; track < 30; ++track)
        if (Cell_ElementReal(Global_Cell(global_slot::music_track), Element(track)) == sound) return std::to_string(track);
    // A sound outside the 30 tracks still gets a readable text, so a wrong music call shows up in
    // the comparison.
    return "sound " + Number(sound);
}

std::vector<world_kit::EventBinding> CreatesOf(const std::vector<std::pair<int32_t, Entry>>& creates)
{
    std::vector<world_kit::EventBinding> events;
    for (const auto& [object, entry] : creates) events.push_back({object, EventType::Create, 0, entry});
    return events;
}

}  // namespace

RoomCodeWorld::RoomCodeWorld(const Place& place, const std::vector<std::pair<int32_t, Entry>>& creates,
                             const std::vector<std::pair<int32_t, int32_t>>& parents)
    : GameRoomWorld(world_kit::RoomPlaceOf(place), CreatesOf(creates), world_kit::Codes::PerBinding,
                    [&parents](std::vector<container_writer::ObjectRecord>& objects) {
                        // `parents` is captured by reference and may be the temporary default
                        // argument, so this function must not be run after the constructor has
                        // ended.
                        for (const auto& [object, parent] : parents) objects[object].parentIndex = parent;
                    })
{
    CInstance* setUp = Command_CreateInstance(obj::obj_load_save, -64, -64);
    loadSave = setUp;
    ScriptValue unused = ScriptValue::MakeUndefined();
    // Fills music_track, which TrackOf searches later to turn a sound back into its track index.
    ksl_Script_music_list(setUp, setUp, unused, 0, nullptr);
    unused.Release();
    Cell_Set(Global_Cell(global_slot::hard_mode), place.hardMode);
    Cell_Set(Global_Cell(global_slot::coop_mode), place.coopMode);
    Cell_Set(Global_Cell(global_slot::language), "english");
    Cell_Set(Global_Cell(global_slot::music_volume), 1.0);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::bgColor), kBackgroundColour);
    if (place.controller) Command_CreateInstance(obj::obj_level_controller, -500, -500);
    // The set-up object's lists of fading tracks, which the music change adds to.
    globals = Command_CreateInstance(obj::obj_globalvars, -32, -32);
    for (int32_t list : {slot::sound_list, slot::sound_list_timer, slot::sound_list_count})
        Cell_Set(Self_Cell(globals, list), double(DsList_Create()));
    Cell_Set(Self_Cell(globals, slot::current_room_type), -1.0);
    Cell_Set(Self_Cell(globals, slot::outline), 0.0);
    Cell_Set(Global_Cell(global_slot::outline_walls), 0.0);
    Cell_Set(Global_Cell(global_slot::outline), 0.0);
    circles = Command_CreateInstance(obj::obj_bgCircles, -1, -1);
    circles->visible = place.circlesVisible;
    Cell_Set(Self_Cell(circles, slot::alpha), 0.0);
}

void RoomCodeWorld::RunRoomCode(Entry entry)
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        before.push_back(instance->id);
    CInstance* scratch = Command_CreateInstance(obj::obj_load_save_old, 0, 0);
    // The temporary instance is noted after the loop because it did not exist before; Made then
    // leaves it out as well.
    before.push_back(scratch->id);
    // Cleared after the temporary instance is made and right before the entry, so that the log
    // holds none of the set-up's calls.
    m_log.Clear();
    entry(scratch, scratch);
    Command_DestroyInstance(scratch);
}

std::string RoomCodeWorld::Calls() const
{
    std::vector<std::string> lines;
    for (const GameScriptCall& call : m_log.calls) {
        if (call.script == ksl_Script_level_controller_spawn) lines.push_back("spawn");
        else if (call.script == ksl_Script_level_controller_destroy) lines.push_back("destroy");
        else if (call.script == ksl_Script_music_change_track)
            lines.push_back("music(" + TrackOf(Cell_Real(call.arguments[0].value)) + ", " + ArgumentsOf(call, 1) + ")");
        else if (call.script == ksl_Script_color_palettes) lines.push_back("palettes");
        else if (call.script == ksl_Script_bg_spawn_lines) lines.push_back("lines(" + ArgumentsOf(call, 0) + ")");
    }
    return level_road::Joined(lines);
}

std::string RoomCodeWorld::File() const
{
    CInstance* controller = FirstOf(obj::obj_level_controller);
    return controller ? SlotText(controller, slot::file) : "none";
}

bool RoomCodeWorld::HoldsText() const
{
    CInstance* controller = FirstOf(obj::obj_level_controller);
    return controller && Self_Cell(controller, slot::temp_ini).Is(ValueKind::String);
}

std::vector<CInstance*> RoomCodeWorld::Made() const
{
    std::vector<CInstance*> made;
    // Destroyed instances can still be in the list, hence the IsLive test.
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->IsLive() && std::find(before.begin(), before.end(), instance->id) == before.end())
            made.push_back(instance);
    std::sort(made.begin(), made.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    return made;
}

std::string SlotText(CInstance* instance, int32_t slotIndex)
{
    const ScriptValue& cell = Self_Cell(instance, slotIndex);
    // Integer kinds also end up here, so "unset" does not prove that the slot was never written.
    if (!cell.Is(ValueKind::Real) && !cell.Is(ValueKind::String)) return "unset";
    return game_test::ValueText(cell);
}

}  // namespace room_world
