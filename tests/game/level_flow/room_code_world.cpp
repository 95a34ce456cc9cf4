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

constexpr int32_t kObjectCount = 337;
constexpr double kBackgroundColour = 0x350118;

std::string Number(double value)
{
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
    return "sound " + Number(sound);
}

}  // namespace

const std::vector<std::string> kRoomNames = {
    "room_load_save", "room_intro", "room_level_editor", "room_level_editor_build", "room_newage_level4",
    "room_newage_level1", "room_newage_level5", "room_newage_level3", "room_newage_level7", "room_newage_level6",
    "room_newage_level2", "room_paint_walls_tut", "room_ghost_push_tut", "room_turret_tut", "room_pop_tut",
    "room_kill_enemies", "room_tut_halfway", "room_detach_ghost", "room_pop_things", "room_turtles_tut",
    "room_altogether", "room_art", "room_slow_tide", "room_fader", "room_aim_multi", "room_circlesblocks",
    "room_turret_tower", "room_parallels", "room_nothingness", "room_glidearoundtheroom", "room_easydecisions",
    "room_knowledgeispower", "room_pingding", "room_spin_turret_wtf", "room_turtle2", "room_big",
    "room_shmupsnake", "room_egg_large", "room_art2", "room_8layer_easier", "room_thinkingaboutmoneyproblems",
    "room_trianglegoons", "room_thinkingofyou", "room_longg", "room_snakedate", "room_meditation_multi",
    "room_badmemory", "room_youretrapped", "room_middlespirit", "room_triangleprince", "room_lineplay",
    "room_art3", "room_color_change", "room_softgame_chapter3", "room_prayinghands", "room_foldinghands",
    "room_beautifulmusic", "room_6layers", "room_gleamofbrillianttwilight", "room_wayoflife", "room_newrose",
    "room_cross_sadness", "room_ilookedaway", "room_big_what", "rooster", "room_ending", "room_vibrating_square",
    "room_hardmode", "room_totheleft_easier", "room_niceslowline", "room_turnthecrystal_easy", "room_four_humors",
    "room_slowrot_circs", "room_four_horsemen", "room_insidetwocircles", "room_essentialpedagogy",
    "room_evil_line", "room_lethal_circle", "room_spitter_split_tut", "room_soughtafter", "room_fat_ball",
    "room_evil_lines_3against5", "room_pizza", "room_snakemate", "room_checkboxes", "room_machine_water",
    "room_quotingourselves", "room_stareatthecircle", "room_threecircles", "room_teodricshermits",
    "room_goodlovin", "room_electricfence", "room_incomplete_game_hardmode", "room_hardmode_ngp",
    "room_totheleft_easier_ngp", "room_niceslowline_ngp", "room_turnthecrystal_ngp", "room_four_humors_ngp",
    "room_slowrot_circs_ngp", "room_four_horsemen_ngp", "room_insidetwocircles_ngp",
    "room_essentialpedagogy_ngp", "room_evil_line_ngp", "room_lethal_circle_ngp", "room_spitter_split_tut_ngp",
    "room_soughtafter_ngp", "room_fat_ball_ngp", "room_evil_lines_3against5_ngp", "room_pizza_ngp",
    "room_snakemate_ngp", "room_checkboxes_ngp", "room_machine_water_ngp", "room_quotingourselves_ngp",
    "room_stareatthecircle_ngp", "room_threecircles_ngp", "room_teodricshermits_ngp", "room_goodlovin_ngp",
    "room_electricfence_ngp", "room_incomplete_game_hardmodeplus", "room_credits", "room_newage",
    "room_brain_exploration_1", "room_brain_exploration_2", "opera_scene1", "room_thunder", "room_hardgame_ending",
    "room_brain_exploration_3", "room_hardgame_touch", "room_menu_credits", "room_trapped1",
};

int32_t RoomIndex(const std::string& name)
{
    const auto found = std::find(kRoomNames.begin(), kRoomNames.end(), name);
    return found == kRoomNames.end() ? -1 : int32_t(found - kRoomNames.begin());
}

RoomCodeWorld::RoomCodeWorld(const Place& place, const std::vector<std::pair<int32_t, Entry>>& creates,
                             const std::vector<std::pair<int32_t, int32_t>>& parents)
{
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < kObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    for (const auto& [object, parent] : parents) objects[object].parentIndex = parent;
    for (const auto& [object, entry] : creates)
        event_test::On(objects[object], EventType::Create, 0, m_world.Bind(entry));
    m_world.Load(objects);
    std::vector<room_test::RoomRecord> rooms;
    for (const std::string& name : kRoomNames) {
        room_test::RoomRecord record;
        record.name = name;
        rooms.push_back(record);
    }
    std::vector<int32_t> order;
    for (int32_t index = 0; index < int32_t(kRoomNames.size()); ++index) order.push_back(index);
    m_world.LoadRooms(rooms, order);
    RoomsState_Get().currentRoomIndex = RoomIndex(place.room);
    m_world.room.width = place.width;
    m_world.room.height = place.height;
    m_world.room.speed = place.speed;
    m_world.room.viewsEnabled = 1;
    RoomView& view = m_world.room.views[0];
    view.visible = 1;
    view.viewX = place.viewX;
    view.viewY = place.viewY;
    view.viewWidth = place.viewWidth;
    view.viewHeight = place.viewHeight;

    CInstance* setUp = Command_CreateInstance(obj::obj_load_save, -64, -64);
    loadSave = setUp;
    ScriptValue unused = ScriptValue::MakeUndefined();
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

RoomCodeWorld::~RoomCodeWorld() = default;

void RoomCodeWorld::RunRoomCode(Entry entry)
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        before.push_back(instance->id);
    CInstance* scratch = Command_CreateInstance(obj::obj_load_save_old, 0, 0);
    before.push_back(scratch->id);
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

CInstance* RoomCodeWorld::FirstOf(int32_t object) const
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) return instance;
    return nullptr;
}

int RoomCodeWorld::CountOf(int32_t object) const
{
    int count = 0;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        count += instance->objectIndex == object && instance->IsLive() ? 1 : 0;
    return count;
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
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->IsLive() && std::find(before.begin(), before.end(), instance->id) == before.end())
            made.push_back(instance);
    std::sort(made.begin(), made.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    return made;
}

std::string SlotText(CInstance* instance, int32_t slotIndex)
{
    const ScriptValue& cell = Self_Cell(instance, slotIndex);
    if (!cell.Is(ValueKind::Real) && !cell.Is(ValueKind::String)) return "unset";
    return game_test::ValueText(cell);
}

}  // namespace room_world
