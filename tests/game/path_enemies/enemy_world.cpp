/*
 * Runs enemy code frame by frame in a playing room without sound, and builds the wall lists of
 * such a room. The EnemyWorld constructor binds the events, puts a recorder over the sound
 * built-ins and fills the globals before it makes the projectile controller. Frame then takes the
 * bound events and the motion through one frame. The recorders append to the shared `builtins`,
 * which CallsTo filters. WallGrid enters its walls through the runtime's own list functions, and
 * its Make has to come before Add and SetGroupActive.
 */
#include "enemy_world.h"

#include <cmath>
#include <utility>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_path.h"
#include "runner/objects/frame_events.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/rooms_state.h"

namespace enemy_test {

namespace {

namespace obj = game_object;

// The events a world binds, in the order they are bound: creates, destroys, the others, then the
// projectile pool the enemies' shots go into, made by the game's own create events.
std::vector<EventBinding> EnemyEvents(const Bindings& creates, const Bindings& destroys,
                                      const std::vector<EventBinding>& events)
{
    std::vector<EventBinding> all;
    for (const auto& [object, entry] : creates) all.push_back({object, EventType::Create, 0, entry});
    for (const auto& [object, entry] : destroys) all.push_back({object, EventType::Destroy, 0, entry});
    all.insert(all.end(), events.begin(), events.end());
    all.push_back({obj::obj_projectile_controller, EventType::Create, 0, ksl_Object_obj_projectile_controller_Create_0});
    all.push_back({obj::obj_projectile_controller, EventType::Destroy, 0, ksl_Object_obj_projectile_controller_Destroy_0});
    all.push_back({obj::obj_projectile_trail_controller, EventType::Create, 0,
                   ksl_Object_obj_projectile_trail_controller_Create_0});
    return all;
}

}  // namespace

// `parents` is taken by value because the lambda appends to it. The lambda holds it by reference,
// so it can be used only while this constructor runs and must not be kept by the base.
EnemyWorld::EnemyWorld(const room_world::Place& place, const Bindings& creates, const Bindings& destroys,
                       std::vector<std::pair<int32_t, int32_t>> parents, const std::vector<EventBinding>& events)
    : GameRoomWorld(world_kit::RoomPlaceOf(place), EnemyEvents(creates, destroys, events), world_kit::Codes::PerBinding,
                    [&parents](std::vector<container_writer::ObjectRecord>& objects) {
                        // Appended last, and a later pair overwrites an earlier one, so
                        // obj_gelShape_2 ends under obj_player2 even if the caller gave it another
                        // parent.
                        parents.push_back({obj::obj_gelShape_2, obj::obj_player2});
                        for (const auto& [object, parent] : parents) objects[size_t(object)].parentIndex = parent;
                    })
{
    // Nothing is heard: audio_play_sound answers voices numbered from 1, audio_emitter_create
    // emitters numbered from 0.
    RecordToo({"audio_play_sound", "audio_sound_pitch", "audio_sound_gain", "audio_stop_sound", "audio_emitter_create",
               "audio_emitter_free", "audio_emitter_pitch", "audio_emitter_gain", "audio_emitter_position",
               "audio_emitter_falloff", "audio_play_sound_on"},
              [voice = 1.0, emitter = 0.0](const std::string& function, const std::vector<double>&) mutable {
                  // The counters live in the lambda, so numbering starts afresh in each world: the
                  // first two sounds answer 1 and 2, the first two emitters 0 and 1, and the other
                  // functions 0.
                  if (function == "audio_play_sound") return voice++;
                  return function == "audio_emitter_create" ? emitter++ : 0.0;
              });
    Cell_Set(Global_Cell(global_slot::gameState), "active");
    Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), 1.0);
    // What the game's set-up gives the globals the effects read: the palette, the blend mode and
    // the particle system of the bursts.
    for (int32_t n = 0; n < palette::kColourCount; ++n)
        Cell_Set(Global_Cell(global_slot::first_colour + n), double(palette::Value(palette::kColours[n])));
    for (int32_t global : {global_slot::global_blend_mode, global_slot::totalEnemies, global_slot::numParticlePaint,
                           global_slot::auto_rail, global_slot::hard_mode})
        Cell_Set(Global_Cell(global), 0.0);
    // The particle script needs an instance to run on; this one stands outside the room and stays
    // in the world afterwards.
    CInstance* setUp = Make(obj::obj_load_save, -64, -64);
    RunScript(ksl_Script_particle_system, setUp);
    if (place.controller) {
        CInstance* controller = Make(obj::obj_level_controller, -500, -500);
        SetVar(controller, instance_slot::enemy_count, 0.0);
    }
    // A fixed sixtieth, whatever speed the place asks for.
    Cell_Set(Global_Cell(global_slot::dt_steady), 1.0 / 60.0);
    // Made last, so that its create event, bound by EnemyEvents, runs with the globals above
    // already set.
    Make(obj::obj_projectile_controller, -500, -500);
}

// A vector does not promise to destroy its elements from back to front, so the recorders are
// popped by hand.
EnemyWorld::~EnemyWorld()
{
    // The last recorder first, so that each puts back the handlers it found.
    while (!m_recorders.empty()) m_recorders.pop_back();
}

void EnemyWorld::Frame()
{
    // Event number 1 is the begin step, 0 the step and 2 the end step, so the passes do not run in
    // numeric order. Alarms come before the step: an alarm set to 30 in a step first counts down
    // in the next frame and goes off in the 30th frame after.
    HandleStep(1);
    HandleAlarm();
    HandleStep(0);
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next) {
        // An instance destroyed in the passes above stays in the list until the removal at the end
        // of the frame, and must not move meanwhile.
        if (!instance->IsLive()) continue;
        Instance_AdvancePath(*instance);
        // x and y are read after the path has moved the instance, so the speed is added to the
        // path's new position.
        Instance_SetPosition(*instance, instance->x + instance->hspeed, instance->y + instance->vspeed);
    }
    HandleStep(2);
    Room_Current()->RemoveDestroyedInstances();
}

// Null when the room has no live level controller; the first one when there are several.
CInstance* EnemyWorld::Controller() const
{
    const std::vector<CInstance*> controllers = Instances(obj::obj_level_controller);
    return controllers.empty() ? nullptr : controllers.front();
}

// Returns copies in call order, so a result stays good after a test clears `builtins`.
std::vector<BuiltinCall> EnemyWorld::CallsTo(const std::string& function) const
{
    std::vector<BuiltinCall> found;
    for (const BuiltinCall& call : builtins)
        if (call.function == function) found.push_back(call);
    return found;
}

void EnemyWorld::RecordToo(const std::vector<std::string>& names, BuiltinSpy::Answer answer)
{
    // All recorders write to the one list, so calls from different sets of names keep their order
    // relative to each other.
    m_recorders.push_back(std::make_unique<BuiltinSpy>(names, std::move(answer), &builtins));
}

namespace {

std::vector<HeldValue> Held(const std::vector<double>& arguments)
{
    std::vector<HeldValue> held;
    for (double argument : arguments) held.emplace_back(ScriptValue::MakeReal(argument));
    return held;
}

}  // namespace

// Needs a world with a level controller, because the wall set is entered there by its id.
CInstance* WallGrid::Make(EnemyWorld& world, bool withPainted)
{
    namespace slot = instance_slot;
    namespace fn = game_function;
    m_withPainted = withPainted;
    m_walls = world.Make(obj::obj_wall_controller, -400, -400);
    // Rounded up so that a part cell at the edge gets a list too: a room 1000 wide gives 31.25, so
    // 32 columns.
    const double columns = std::ceil(BuiltinOf(m_walls, game_variable::room_width) / 32);
    const double rows = std::ceil(BuiltinOf(m_walls, game_variable::room_height) / 32);
    SetVar(m_walls, slot::grid_width, columns);
    SetVar(m_walls, slot::grid_height, rows);
    for (int column = 0; column < int(columns); ++column)
        for (int row = 0; row < int(rows); ++row)
            Cell_SetElement(Self_Cell(m_walls, slot::grid_num), Element2(column, row), CallReal(m_walls, fn::ds_list_create, {}));
    std::vector<int32_t> lists = {slot::group, slot::xx, slot::qm, slot::wall_type};
    // The choice is kept in m_withPainted as well, since Add may append only to lists made here.
    if (withPainted) lists.push_back(slot::painted);
    for (int32_t list : lists) SetVar(m_walls, list, CallReal(m_walls, fn::ds_list_create, {}));
    for (int group = 0; group < 16; ++group) SetGroupActive(group, 1);
    CInstance* level = world.Controller();
    SetVar(level, slot::wall_controller, 0);
    Cell_SetElement(Self_Cell(level, slot::current_wall), Element(0), double(m_walls->id));
    return m_walls;
}

// Entry n of every record list belongs to wall n. Each call appends one entry to each list, so the
// count before the call is the new wall's number. The cells are taken as given, not worked out
// from the wall's x and y, and must lie within the grid.
int WallGrid::Add(const Wall& wall, const std::vector<std::pair<int, int>>& cells)
{
    namespace slot = instance_slot;
    namespace fn = game_function;
    const std::pair<int32_t, double> records[] = {{slot::group, wall.group}, {slot::xx, wall.x}, {slot::qm, wall.y},
                                                  {slot::wall_type, wall.type}, {slot::painted, wall.painted}};
    for (const auto& [list, value] : records)
        if (list != slot::painted || m_withPainted) CallReal(m_walls, fn::ds_list_add, {VarOf(m_walls, list), value});
    // A wall standing in several cells has its number in the list of each.
    for (const auto& [column, row] : cells)
        CallReal(m_walls, fn::ds_list_add,
                 {Cell_ElementReal(Self_Cell(m_walls, slot::grid_num), Element2(column, row)), double(m_wallCount)});
    return m_wallCount++;
}

void WallGrid::SetGroupActive(int group, double active)
{
    Cell_SetElement(Self_Cell(m_walls, instance_slot::group_active), Element(group), active);
}

double CallReal(CInstance* self, const GameLinkName& function, const std::vector<double>& arguments)
{
    // The pointers are taken once `held` is full, since a growing vector moves its elements, and
    // `held` must outlive the call. The instance serves as both self and other.
    std::vector<HeldValue> held = Held(arguments);
    std::vector<ScriptValue*> pointers;
    for (HeldValue& value : held) pointers.push_back(&value.value);
    return Game_CallBuiltin(self, self, function, int32_t(pointers.size()), pointers.data()).Real();
}

}  // namespace enemy_test
