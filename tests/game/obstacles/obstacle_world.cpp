/*
 * Builds the room that the obstacle tests run in and records the script calls made there. The
 * constructor picks the event bindings for the objects a Room names, hands them to the enemies'
 * test room, then starts recording into calls and sets the globals. Tests then make instances, run
 * frames or single events, and read the outcome back through CallsOf and Hits. The recorder keeps
 * a pointer to calls, so recording has to stop before a world goes away.
 */
#include "obstacle_world.h"

#include <algorithm>

#include "core/event_numbers.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace obstacle_test {

namespace {

namespace obj = game_object;
namespace oa = obstacle_asset;
using enemy_test::EventBinding;

// View 0 over the whole room.
room_world::Place PlaceOf(const Room& room)
{
    // The casts are required: braces reject a narrowing conversion from int to float.
    return {.room = room.name, .width = room.width, .height = room.height, .speed = room.speed,
            .viewWidth = float(room.width), .viewHeight = float(room.height), .controller = room.controller};
}

// The object name is pasted into the entry's name, while ns only qualifies the index. ALARM(obj,
// obj_obst_cross_540, 1) binds ksl_Object_obj_obst_cross_540_Alarm_1, so n has to be a plain
// digit.
#define CREATE(ns, name) {ns::name, EventType::Create, 0, ksl_Object_##name##_Create_0}
#define ALARM(ns, name, n) {ns::name, EventType::Alarm, n, ksl_Object_##name##_Alarm_##n}
#define STEP(ns, name) {ns::name, EventType::Step, 0, ksl_Object_##name##_Step_0}
// An object's create, its alarms 0 to 2 (or alarm 0, or none) and its step.
#define THREE_ALARMS(ns, name) \
    CREATE(ns, name), ALARM(ns, name, 0), ALARM(ns, name, 1), ALARM(ns, name, 2), STEP(ns, name)
#define ONE_ALARM(ns, name) CREATE(ns, name), ALARM(ns, name, 0), STEP(ns, name)
#define NO_ALARM(ns, name) CREATE(ns, name), STEP(ns, name)

// The whole table comes to 76 bindings, more than the 64 one room can take, which is why EventsOf
// filters it.
const std::vector<EventBinding> kEvents = {
    THREE_ALARMS(oa, obj_obst_rot_circle_gelshape),
    ONE_ALARM(oa, obj_obst_rot_circle_hardbody),
    THREE_ALARMS(oa, obj_obst_rotcirc_slow_gelshape),
    ONE_ALARM(oa, obj_obst_rotcirc_slow_hardbody),
    ONE_ALARM(oa, obj_small_lethal_circ),
    ONE_ALARM(oa, obj_small_lethal_circ_ngp),
    THREE_ALARMS(oa, obj_large_lethal_circ),
    THREE_ALARMS(oa, obj_large_lethal_circ_ngp),
    CREATE(obj, obj_obst_cross_540), ALARM(obj, obj_obst_cross_540, 1), STEP(obj, obj_obst_cross_540),
    CREATE(obj, obj_obst_cross_540_clockwise), ALARM(obj, obj_obst_cross_540_clockwise, 1),
    STEP(obj, obj_obst_cross_540_clockwise),
    NO_ALARM(oa, obj_lethal_cross1),
    NO_ALARM(oa, obj_lethal_cross2),
    NO_ALARM(oa, obj_obst_hard_rotater),
    NO_ALARM(oa, obj_obst_soft_rotater),
    ONE_ALARM(obj, obj_lethal_circle),
    ONE_ALARM(oa, obj_lethal_circle_304),
    ONE_ALARM(oa, obj_lethal_circle_avg),
    NO_ALARM(oa, obj_lethal_boundary),
    NO_ALARM(oa, obj_lethal_circle_seeker),
    NO_ALARM(oa, obj_lethal_seeker_slow),
    NO_ALARM(oa, obj_lethal_circle_seeker_line),
    NO_ALARM(oa, obj_circ_follows_soft),
    NO_ALARM(oa, obj_circ_follows_soft180),
    CREATE(oa, obj_obst_circ_straight), ALARM(oa, obj_obst_circ_straight, 0), ALARM(oa, obj_obst_circ_straight, 1),
    STEP(oa, obj_obst_circ_straight),
    NO_ALARM(oa, obj_bouncing_circ),
    CREATE(oa, obj_grow_square_topleft),
    CREATE(obj, obj_destroy_obstacles),
    CREATE(obj, obj_flashWall),
};

#undef CREATE
#undef ALARM
#undef STEP
#undef THREE_ALARMS
#undef ONE_ALARM
#undef NO_ALARM

// Each pair is child first, parent second. All of them go to every world, whichever objects its
// Room names.
const std::vector<std::pair<int32_t, int32_t>> kParents = {
    {oa::obj_circ_follows_soft, obj::obj_obstacle_parent},
    {oa::obj_circ_follows_soft180, obj::obj_obstacle_parent},
    {oa::obj_lethal_cross2, obj::obj_line_enemy_540},
};

// The loop runs over the table, not over objects, so a name given twice still binds once, and a
// name with no entry binds nothing. The default Room gets 40 bindings: 38 for its ten objects and
// 2 for the creates that are always added.
std::vector<EventBinding> EventsOf(const std::vector<int32_t>& objects)
{
    std::vector<EventBinding> events;
    for (const EventBinding& event : kEvents)
        if (event.object == obj::obj_flashWall || event.object == obj::obj_destroy_obstacles ||
            std::find(objects.begin(), objects.end(), event.object) != objects.end())
            events.push_back(event);
    return events;
}

}  // namespace

ObstacleWorld::ObstacleWorld(const Room& room) : enemies(PlaceOf(room), {}, {}, kParents, EventsOf(room.objects))
{
    // Recording starts once enemies is built, so calls made while building it are not in the log.
    GameScriptCalls_Record(&calls);
    Cell_Set(Global_Cell(global_slot::difficulty_mode), "normal");
    Cell_Set(Global_Cell(global_slot::coop_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::left_stick_deadzone), 0.15);
    // Seconds per step: 1/120 at the default speed, so speed must not be zero.
    Cell_Set(Global_Cell(global_slot::dt_steady), 1.0 / room.speed);
}

// Runs before the members are destroyed, so the recorder never holds a pointer to a dead vector.
ObstacleWorld::~ObstacleWorld() { GameScriptCalls_Record(nullptr); }

CInstance* ObstacleWorld::Make(int32_t object, double x, double y) { return enemies.Make(object, x, y); }

CInstance* ObstacleWorld::Body(int32_t object, double x, double y)
{
    CInstance* made = enemies.Make(object, x, y);
    // kEvents has no create for the bodies, so these variables are set by hand, after Make.
    for (int32_t variable : {instance_slot::stun, instance_slot::invulnerability, instance_slot::death_delay,
                             instance_slot::hardbody_dead, instance_slot::player2_powerup})
        SetVar(made, variable, 0.0);
    SetVar(made, instance_slot::life, 3.0);
    SetVar(made, instance_slot::moveSpeed, 4.0);
    return made;
}

// Counts since construction or the last ClearCalls.
int ObstacleWorld::CallsOf(GameScriptEntry script) const
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script ? 1 : 0;
    return count;
}

// Repeats are kept: a pop, a death and another pop give three entries, so a test can check order
// and number together.
std::vector<GameScriptEntry> ObstacleWorld::Hits() const
{
    std::vector<GameScriptEntry> hits;
    for (const GameScriptCall& call : calls)
        if (call.script == ksl_Script_player_death || call.script == ksl_Script_hardbody_popcollision ||
            call.script == ksl_Script_player2_collision_projectiles)
            hits.push_back(call.script);
    return hits;
}

// Needs a room with its controller, since the level's variables are written on it. Call it before
// the frames in which a ring takes its hold: with activeWalls 3, the fast gel ring makes it 4 at
// its fifth step, and two laps bring it down to 2.
CInstance* ObstacleWorld::CurrentWallController(double activeWalls)
{
    CInstance* walls = Make(obj::obj_wall_controller, -400, -400);
    SetVar(walls, instance_slot::active_walls, activeWalls);
    CInstance* level = enemies.Controller();
    SetVar(level, instance_slot::wall_controller, 0.0);
    // The level refers to the wall controller by instance id, stored as a real, not by pointer.
    Cell_SetElement(Self_Cell(level, instance_slot::current_wall), Element(0), double(walls->id));
    return walls;
}

void Place(CInstance* instance, double x, double y)
{
    Builtin_SetReal(instance, game_variable::x, x);
    Builtin_SetReal(instance, game_variable::y, y);
}

}  // namespace obstacle_test
