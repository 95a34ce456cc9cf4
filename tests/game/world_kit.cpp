/*
 * Builds a playing room out of the game's object and room tables and drives it by hand.
 * GameRoomWorld's constructor makes blank object records, binds the caller's events into them,
 * loads them, then loads the rooms and puts the current room in place. After that Make, Frame and
 * Key act on runner state that lies outside the class: the current room, the game state and the
 * frame's input. LiveOf reads the same current room, so its answers follow whatever the last frame
 * left there. Pad 0 works through the pad table, which PadTable has to set up first.
 */
#include "world_kit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/game_state.h"
#include "game/foundation/global_slots.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_state.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/rooms_state.h"

namespace world_kit {

// A name's position is its room index, so the order is part of the data: inserting or moving a
// name shifts the index of each one after it. LoadGameRooms loads the rooms in this same order,
// which keeps RoomIndex and the loaded table in step.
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

// Counting from 0, "room_art" answers 21 and "room_slow_tide" 22. A name that is not in the list
// answers -1, and PlaceRoom and SetRoom store that as the current room without a check.
int32_t RoomIndex(const std::string& name)
{
    const auto found = std::find(kRoomNames.begin(), kRoomNames.end(), name);
    return found == kRoomNames.end() ? -1 : int32_t(found - kRoomNames.begin());
}

std::vector<container_writer::ObjectRecord> GameObjects()
{
    // Records are pushed in index order, so the record at position n is object n, named
    // "object_n", from 0 to 336. Bindings rely on this when they use an object index to pick the
    // record.
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < kGameObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    return objects;
}

void LoadGameRooms(room_test::RoomWorld& world)
{
    std::vector<room_test::RoomRecord> rooms;
    std::vector<int32_t> order;
    for (const std::string& name : kRoomNames) {
        room_test::RoomRecord record;
        record.name = name;
        // Taken before the record is pushed, so the size is the index the record is about to get;
        // the order comes out as 0, 1, 2 and so on.
        order.push_back(int32_t(rooms.size()));
        rooms.push_back(record);
    }
    world.LoadRooms(rooms, order);
}

void PlaceRoom(room_test::RoomWorld& world, const RoomPlace& place)
{
    // This sets just the index; the size, speed and view below are written to the world's own room
    // by hand, because the loaded room records carry nothing but a name.
    RoomsState_Get().currentRoomIndex = RoomIndex(place.room);
    world.room.width = place.width;
    world.room.height = place.height;
    world.room.speed = place.speed;
    world.room.viewsEnabled = 1;
    RoomView& view = world.room.views[0];
    view.visible = 1;
    view.viewX = place.viewX;
    view.viewY = place.viewY;
    view.viewWidth = place.viewWidth;
    view.viewHeight = place.viewHeight;
}

// Bindings that share a type and number share one code, made when the first of them is met. Two
// objects bound to the same step event therefore cost one Bind call and two On calls. The code
// finds the right entry at run time from the instance's object index.
void BindPerEventKind(room_test::RoomWorld& world, std::vector<container_writer::ObjectRecord>& objects,
                      const std::vector<EventBinding>& events, bool inherited)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> kinds;
    for (const EventBinding& binding : events) {
        const std::pair<int32_t, int32_t> kind{binding.type, binding.number};
        // The code keeps its own copies of the event list and the kind, since it runs long after
        // this function's arguments are gone.
        if (!kinds.count(kind))
            kinds[kind] = world.Bind([events, kind, inherited](CInstance* self, CInstance* other) {
                // Starts at the instance's own object and, if inherited, climbs the parents until
                // an entry matches. If object 5 has parent 3 and 3 alone is bound, an instance of
                // 5 tries 5, then runs 3's entry. The nearest match ends the search, so a child's
                // entry replaces its parent's, and of two bindings for one object and kind the
                // earlier is run. Without a match nothing runs.
                for (int32_t object = self->objectIndex; object >= 0;
                     object = inherited && Object_Get(object) ? Object_Get(object)->parentIndex : -1)
                    for (const EventBinding& candidate : events)
                        if (candidate.object == object && candidate.type == kind.first && candidate.number == kind.second)
                            return candidate.entry(self, other);
            });
        event_test::On(objects[binding.object], binding.type, binding.number, kinds[kind]);
    }
}

// The order matters: the edit sees records without events and can set parents or sprites, the
// bindings are then written into the records, and Load comes after both so that it takes them in.
// Each binding's object must be a valid position in the records, also after the edit.
GameRoomWorld::GameRoomWorld(const RoomPlace& place, const std::vector<EventBinding>& events, Codes codes,
                             const ObjectEdit& edit)
{
    std::vector<container_writer::ObjectRecord> objects = GameObjects();
    if (edit) edit(objects);
    if (codes == Codes::PerBinding) {
        for (const EventBinding& binding : events)
            event_test::On(objects[binding.object], binding.type, binding.number, m_world.Bind(binding.entry));
    } else {
        // Parents are not searched here, as inherited keeps its default of false: an instance runs
        // an entry bound for exactly its own object.
        BindPerEventKind(m_world, objects, events);
    }
    m_world.Load(objects);
    LoadGameRooms(m_world);
    PlaceRoom(m_world, place);
}

CInstance* GameRoomWorld::Make(int32_t object, double x, double y)
{
    // Positions are narrowed to float, so a coordinate such as 0.1 is stored rounded.
    return Command_CreateInstance(object, float(x), float(y));
}

void GameRoomWorld::Frame()
{
    // Alarms go before the step, so an alarm set during the step is first handled in the next
    // frame. Destroyed instances are removed last, once both event rounds are over.
    HandleAlarm();
    HandleStep(0);
    m_world.room.RemoveDestroyedInstances();
}

void GameRoomWorld::Frames(int count)
{
    // Frame is virtual, so a world that overrides it gets its own frame run here too.
    for (int frame = 0; frame < count; ++frame) Frame();
}

// Matches the object index exactly, so instances of child objects are left out. Instances already
// destroyed but still in the list are skipped by the IsLive test, which keeps counts right between
// a destroy and the end of the frame.
std::vector<CInstance*> LiveOf(int32_t object)
{
    std::vector<CInstance*> live;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) live.push_back(instance);
    return live;
}

int GameRoomWorld::CountOf(int32_t object) const { return int(LiveOf(object).size()); }

CInstance* GameRoomWorld::FirstOf(int32_t object) const
{
    const std::vector<CInstance*> live = LiveOf(object);
    return live.empty() ? nullptr : live.front();
}

int32_t GameRoomWorld::PendingRoom() const { return GameState_Get().pendingRoomChange; }
void GameRoomWorld::ClearPendingRoom() { GameState_Get().pendingRoomChange = kRoomChangeNone; }
// Changes the current index alone; the room's size, speed and view stay as they were placed.
void GameRoomWorld::SetRoom(const std::string& name) { RoomsState_Get().currentRoomIndex = RoomIndex(name); }
void GameRoomWorld::SetRoomSpeed(int speed) { m_world.room.speed = speed; }
void GameRoomWorld::Key(int32_t key, bool held) { IO_FrameInput().keyHeld[key] = held ? 1 : 0; }

PadTable::PadTable()
{
    Gamepad_Init(false);
    IO_ClearAll();
}

PadTable::~PadTable()
{
    // Input is cleared while the pad table still exists, the reverse of the order in the
    // constructor.
    IO_ClearAll();
    Gamepad_Shutdown();
}

void PadZero::ReleaseAll()
{
    // The pad itself sees the release at the next Update, as with Hold.
    for (float& button : m_buttons) button = 0.0f;
}

// Hands the held buttons and the four sticks to pad 0 as one reading. Buttons keep their state
// between calls, while a stick left out of the call goes back to 0. A PadTable must be alive,
// because the record is used directly.
void PadZero::Update(float lh, float lv, float rh, float rv)
{
    GamepadRecord* pad = Gamepad_Get(0);
    pad->SetConnected(true);
    const float axes[4] = {lh, lv, rh, rv};
    pad->Update(m_buttons, 16, axes, 4);
}

}  // namespace world_kit
