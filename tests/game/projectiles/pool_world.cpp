/*
 * Sets up a small world in which the projectile pool runs without the whole game: a table of plain
 * objects, the few event handlers the pool needs, and globals, view and random seed at known
 * values. A test constructs it, calls MakeRunningPool and then drives single events or scripts.
 * The slot helpers work on the instance in pool and do not check it, so they may be used only
 * after that call. Results are read back from the pool's arrays and lists, from the drawing calls
 * kept in builtins and from the script calls kept in calls.
 */
#include "pool_world.h"

#include <utility>

#include "core/instance_list.h"
#include "core/random.h"
#include "core/room_instances.h"
#include "core/value_string.h"
#include "game/foundation/palette_colours.h"
#include "game/world_kit.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "runner/instances/instance_commands.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/rooms_state.h"

namespace pool_kit {

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;

// Every object index used by the tests has to be below this, since the index is the position in
// the object table.
constexpr int32_t kObjectCount = 340;

// Object, event kind, event number and handler. Objects that are not listed, such as the bodies
// and the wall controller, still can be created but get no handler from here, so a test writes the
// variables it needs itself.
const std::vector<world_kit::EventBinding> kHandlers = {
    {asset::obj_projectile_controller, EventType::Create, 0, ksl_Object_obj_projectile_controller_Create_0},
    {asset::obj_projectile_controller, EventType::Destroy, 0, ksl_Object_obj_projectile_controller_Destroy_0},
    {asset::obj_projectile_controller, EventType::Alarm, 0, ksl_Object_obj_projectile_controller_Alarm_0},
    {asset::obj_projectile_controller, EventType::Step, 0, ksl_Object_obj_projectile_controller_Step_0},
    {asset::obj_projectile_controller, EventType::Other, 4, ksl_Object_obj_projectile_controller_Other_4},
    {asset::obj_projectile_controller, EventType::Other, 5, ksl_Object_obj_projectile_controller_Other_5},
    {asset::obj_projectile_controller, EventType::Draw, 0, ksl_Object_obj_projectile_controller_Draw_0},
    {asset::obj_projectile_trail_controller, EventType::Create, 0, ksl_Object_obj_projectile_trail_controller_Create_0},
    {asset::obj_projectile_trail_controller, EventType::Draw, 0, ksl_Object_obj_projectile_trail_controller_Draw_0},
    {asset::obj_wallParticles, EventType::Create, 0, ksl_Object_obj_wallParticles_Create_0},
    {asset::obj_flashCircle, EventType::Create, 0, ksl_Object_obj_flashCircle_Create_0},
    {asset::obj_bulletCircle, EventType::Create, 0, ksl_Object_obj_bulletCircle_Create_0},
};

}  // namespace

PoolWorld::PoolWorld(int32_t roomSpeed)
{
    std::vector<container_writer::ObjectRecord> objects;
    // The names are placeholders; an object is identified by its position in this vector.
    for (int32_t index = 0; index < kObjectCount; ++index) objects.push_back(event_test::Object("object_" + std::to_string(index)));
    // Must be set before Load, which takes the records as they are.
    objects[asset::obj_projectile_controller].persistent = true;
    world_kit::BindPerEventKind(m_world, objects, kHandlers);
    m_world.Load(objects);
    // In place before the first instance is created, so that create events already see the room
    // speed under test.
    m_world.room.speed = roomSpeed;
    // A fixed seed makes everything drawn from the random generator repeat from run to run.
    Random_SetSeed(11);
    m_recorder = std::make_unique<world_kit::BuiltinSpy>(
        std::vector<std::string>{"draw_circle", "draw_line_width", "draw_set_colour", "draw_set_alpha"},
        world_kit::BuiltinSpy::Answer{}, &builtins);

    // dt_steady stays at 1/60 whatever roomSpeed is.
    Cell_Set(Global_Cell(global::gameState), "active");
    Cell_Set(Global_Cell(global::dt_steady), 1.0 / 60.0);
    for (int32_t zero : {global::hard_mode, global::auto_rail, global::global_blend_mode}) Cell_Set(Global_Cell(zero), 0.0);
    // A different number for each colour, so a value found in a recorded call points to one
    // palette entry.
    for (int32_t n = 0; n < palette::kColourCount; ++n) Cell_Set(Global_Cell(global::first_colour + n), 1000.0 + n);
    // Stands in as the caller of scripts and built-in functions. The particle system script and
    // View below both use it, so it has to be created before them.
    shooter = Command_CreateInstance(asset::obj_turret_parent, 10.0f, 10.0f);
    // The particle system of the square bursts, as the game's set-up makes it.
    world_kit::RunScript(ksl_Script_particle_system, shooter, {});
    View(0, 0, 640, 480);
}

PoolWorld::~PoolWorld()
{
    // The recording is switched off before the members are destroyed, so that no later script call
    // is written into a world that is gone.
    GameScriptCalls_Record(nullptr);
}

// Gives null also when the instance was created but has already marked itself for destruction, for
// example in its own create event.
CInstance* PoolWorld::Make(int32_t object, double x, double y)
{
    CInstance* made = Command_CreateInstance(object, float(x), float(y));
    return made && !made->markedForDestruction ? made : nullptr;
}

CInstance* PoolWorld::MakeRunningPool()
{
    pool = Make(asset::obj_projectile_controller);
    // Runs the pool's alarm 0 at once instead of counting steps down to it; create and alarm
    // together give the running pool.
    if (pool) Alarm(pool, 0);
    return pool;
}

// Performs this one event on this one instance. No frame is run around it, so nothing else in the
// room moves or counts down.
void PoolWorld::Step(CInstance* instance) { Event_Perform(instance, instance, EventType::Step, 0); }
void PoolWorld::Draw(CInstance* instance) { Event_Perform(instance, instance, EventType::Draw, 0); }
void PoolWorld::Alarm(CInstance* instance, int32_t number) { Event_Perform(instance, instance, EventType::Alarm, number); }
void PoolWorld::RoomStart(CInstance* instance) { Event_Perform(instance, instance, EventType::Other, 4); }
void PoolWorld::RoomEnd(CInstance* instance) { Event_Perform(instance, instance, EventType::Other, 5); }
void PoolWorld::SetRoomSpeed(int32_t speed) { m_world.room.speed = speed; }

// Runs the script as the shooter, as a bullet is fired from outside; Run does the same as the pool
// itself.
void PoolWorld::Fire(GameScriptEntry script, const std::vector<double>& arguments) { world_kit::RunScript(script, shooter, arguments); }

void PoolWorld::RunOnSlot(GameScriptEntry script, int k)
{
    // The per-slot scripts take their slot from this variable of the pool and not from an
    // argument. A negative k leaves it as it is.
    if (k >= 0) Set(slot::i, k);
    world_kit::RunScript(script, pool, {});
}

void PoolWorld::Run(GameScriptEntry script, const std::vector<double>& arguments) { world_kit::RunScript(script, pool, arguments); }

double PoolWorld::At(int32_t array, int k) const { return ElementOf(pool, array, k); }
void PoolWorld::Put(int32_t array, int k, double value) { Cell_SetElement(Self_Cell(pool, array), Element(k), value); }

// Writes the slot directly, without a spawn script. Life, trail and grid cell are not touched and
// keep what the slot held before, so a test that depends on them has to set them itself.
void PoolWorld::Bullet(int k, double x, double y, double speed, double direction, double type, double draw)
{
    Put(slot::projs_active, k, 1);
    Put(slot::projs_draw, k, draw);
    Put(slot::projs_x, k, x);
    Put(slot::projs_y, k, y);
    Put(slot::projs_speed, k, speed);
    Put(slot::projs_dir, k, direction);
    Put(slot::projs_type, k, type);
    Put(slot::projs_counter, k, 0);
}

double PoolWorld::Var(int32_t variable) const { return VarOf(pool, variable); }
void PoolWorld::Set(int32_t variable, double value) { SetVarOf(pool, variable, value); }

// The variable holds only the number of a list; the values are fetched from the list with that
// number.
std::vector<double> PoolWorld::List(int32_t listSlot) const { return world_kit::ListValues(Var(listSlot)); }

std::vector<double> PoolWorld::LiveSlots() const
{
    std::vector<double> live;
    for (int k = 0; k < 1000; ++k)
        if (At(slot::projs_active, k) > 0.5) live.push_back(k);
    return live;
}

std::vector<CInstance*> PoolWorld::All(int32_t object) const
{
    std::vector<CInstance*> found;
    // Matches the object index exactly, so instances of child objects are not found. Instances
    // already marked for destruction stay in the room's list for a while and are skipped.
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == object && !instance->markedForDestruction) found.push_back(instance);
    return found;
}

void PoolWorld::View(double left, double top, double width, double height)
{
    // Sets view 0 only, through element 0 of each view variable.
    Builtin_SetReal(shooter, game_variable::view_xview, left, Element(0));
    Builtin_SetReal(shooter, game_variable::view_yview, top, Element(0));
    Builtin_SetReal(shooter, game_variable::view_wview, width, Element(0));
    Builtin_SetReal(shooter, game_variable::view_hview, height, Element(0));
}

std::vector<BuiltinCall> PoolWorld::CallsTo(const std::string& function) const
{
    std::vector<BuiltinCall> found;
    for (const BuiltinCall& call : builtins)
        if (call.function == function) found.push_back(call);
    return found;
}

std::vector<std::vector<double>> PoolWorld::CallsOf(GameScriptEntry script) const
{
    // One entry for each recorded call of the script, in call order, holding its arguments.
    return world_kit::ScriptArguments(calls, script);
}

}  // namespace pool_kit
