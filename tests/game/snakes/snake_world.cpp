/*
 * Builds a playing room for snake tests by binding compiled event entries to the enemies' world,
 * but only for the objects a test asks for. Three tables list the step and alarm, create and
 * destroy entries, and one filter cuts each of them down before the world is built. While a world
 * lives, two outside pointers lead into its record vectors: one lets the sound handler look up
 * what was played, the other collects script calls. Both hold one target at a time, so worlds must
 * follow one another and not overlap. The remaining functions read those records, place instances
 * or look at the queue pool.
 */
#include "snake_world.h"

#include <cmath>

#include "core/builtin_registry.h"
#include "core/event_numbers.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"
#include "game/triangles/triangle_assets.h"
#include "library/ds_state.h"
#include "runner/instances/instance_geometry.h"

namespace snake_test {

namespace {

namespace obj = game_object;
using snake_asset::obj_queue_body;
using snake_asset::obj_railBody_test;
using snake_asset::obj_shmupsnake;
using snake_asset::obj_snd_baby;
using snake_asset::obj_threesnake_old;
using triangle_asset::obj_pawn_down;
using triangle_asset::obj_pawn_up;
using triangle_asset::obj_snake_baby;

// The handler below has a fixed signature that carries no world, so it reaches the current world's
// built-in records through this pointer. It is set at the end of the world's construction and is
// null while no world lives.
std::vector<BuiltinCall>* g_draws = nullptr;


// The pawns' masks as their boxes (45 x 44, the apex at the origin); sprites 0 to 3 are 16-pixel
// boxes.
bool FindSprite(int32_t index, InstanceSpriteInfo& out)
{
    // Sprites 13 and 14 are the two pawn triangles; any other index goes to the shared box
    // sprites.
    if (index != 13 && index != 14) return room_test::FindBoxSprite(index, out);
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 45;
    out.height = 44;
    out.originX = 22;
    // Sprite 13 hangs below its origin and 14 stands above it. Unscaled at y = 400, the first
    // covers rows 400 to 443 and the second rows 356 to 399.
    out.originY = index == 13 ? 0 : 44;
    // The edges are inclusive: 0 to 44 is 45 pixels across and 0 to 43 is 44 down.
    out.box = InstanceBox{0, 0, 44, 43};
    return true;
}

// A sound is playing here once a test's world has started it.
void IsPlaying(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The answer comes from the records alone: a sound counts as playing from its first recorded
    // start until the records are cleared, however many frames pass. After ClearRecords the same
    // sound reads as not playing.
    bool playing = false;
    // The count is checked before the loop because the loop reads the first argument.
    if (g_draws && count > 0)
        for (const BuiltinCall& call : *g_draws)
            playing |= call.function == "audio_play_sound" && call.arguments[0] == Cell_Real(arguments[0]);
    result.SetReal(playing ? 1.0 : 0.0);
}


using enemy_test::EventBinding;

// The template snakes' events: begin step, step, alarms 0 to 5.
#define SNAKE_EVENTS(object, name)                                                   \
    {object, EventType::Step, 1, ksl_Object_##name##_Step_1},                        \
        {object, EventType::Step, 0, ksl_Object_##name##_Step_0},                    \
        {object, EventType::Alarm, 0, ksl_Object_##name##_Alarm_0}

// Step with number 1 is the begin step and with 0 the step itself. The macro gives a snake those
// two and alarm 0; further alarms are listed by hand, since the snakes differ in how many they
// have: obj_queue_body stops at 0, obj_shmupsnake at 4, obj_threesnake at 5.
std::vector<EventBinding> Events()
{
    std::vector<EventBinding> events = {
        SNAKE_EVENTS(obj_shmupsnake, obj_shmupsnake),
        {obj_shmupsnake, EventType::Alarm, 1, ksl_Object_obj_shmupsnake_Alarm_1},
        {obj_shmupsnake, EventType::Alarm, 2, ksl_Object_obj_shmupsnake_Alarm_2},
        {obj_shmupsnake, EventType::Alarm, 3, ksl_Object_obj_shmupsnake_Alarm_3},
        {obj_shmupsnake, EventType::Alarm, 4, ksl_Object_obj_shmupsnake_Alarm_4},
        SNAKE_EVENTS(obj::obj_threesnake, obj_threesnake),
        {obj::obj_threesnake, EventType::Alarm, 1, ksl_Object_obj_threesnake_Alarm_1},
        {obj::obj_threesnake, EventType::Alarm, 2, ksl_Object_obj_threesnake_Alarm_2},
        {obj::obj_threesnake, EventType::Alarm, 3, ksl_Object_obj_threesnake_Alarm_3},
        {obj::obj_threesnake, EventType::Alarm, 4, ksl_Object_obj_threesnake_Alarm_4},
        {obj::obj_threesnake, EventType::Alarm, 5, ksl_Object_obj_threesnake_Alarm_5},
        SNAKE_EVENTS(obj_threesnake_old, obj_threesnake_old),
        {obj_threesnake_old, EventType::Alarm, 1, ksl_Object_obj_threesnake_old_Alarm_1},
        {obj_threesnake_old, EventType::Alarm, 2, ksl_Object_obj_threesnake_old_Alarm_2},
        {obj_threesnake_old, EventType::Alarm, 3, ksl_Object_obj_threesnake_old_Alarm_3},
        {obj_threesnake_old, EventType::Alarm, 4, ksl_Object_obj_threesnake_old_Alarm_4},
        {obj_threesnake_old, EventType::Alarm, 5, ksl_Object_obj_threesnake_old_Alarm_5},
        SNAKE_EVENTS(obj_railBody_test, obj_railBody_test),
        {obj_railBody_test, EventType::Alarm, 1, ksl_Object_obj_railBody_test_Alarm_1},
        {obj_railBody_test, EventType::Alarm, 2, ksl_Object_obj_railBody_test_Alarm_2},
        {obj_railBody_test, EventType::Alarm, 3, ksl_Object_obj_railBody_test_Alarm_3},
        {obj_railBody_test, EventType::Alarm, 4, ksl_Object_obj_railBody_test_Alarm_4},
        SNAKE_EVENTS(obj_queue_body, obj_queue_body),
        {obj::obj_three_snake_spawner, EventType::Step, 0, ksl_Object_obj_three_snake_spawner_Step_0},
        {obj::obj_three_snake_spawner, EventType::Alarm, 5, ksl_Object_obj_three_snake_spawner_Alarm_5},
        {obj_pawn_up, EventType::Step, 0, ksl_Object_obj_pawn_up_Step_0},
        {obj_pawn_up, EventType::Alarm, 0, ksl_Object_obj_pawn_up_Alarm_0},
        {obj_pawn_up, EventType::Alarm, 1, ksl_Object_obj_pawn_up_Alarm_1},
        {obj_pawn_down, EventType::Step, 0, ksl_Object_obj_pawn_down_Step_0},
        {obj_pawn_down, EventType::Alarm, 0, ksl_Object_obj_pawn_down_Alarm_0},
        {obj_pawn_down, EventType::Alarm, 1, ksl_Object_obj_pawn_down_Alarm_1},
        {obj_snake_baby, EventType::Step, 0, ksl_Object_obj_snake_baby_Step_0},
        {obj_snake_baby, EventType::Alarm, 0, ksl_Object_obj_snake_baby_Alarm_0},
        {obj_snd_baby, EventType::Alarm, 0, ksl_Object_obj_snd_baby_Alarm_0},
        {obj::obj_projectileSeeking, EventType::Step, 1, ksl_Object_obj_projectileSeeking_Step_1},
        {obj::obj_projectileSeeking, EventType::Step, 0, ksl_Object_obj_projectileSeeking_Step_0},
        {obj::obj_projectileSeeking, EventType::Alarm, 0, ksl_Object_obj_projectileSeeking_Alarm_0},
    };
    return events;
}
#undef SNAKE_EVENTS

// Each object with a step or alarm binding also has its create entry here, so its variables can be
// set up before those events run. The line drawing and the prince have a create entry but no step
// or alarm.
enemy_test::Bindings Creates()
{
    return {{obj_shmupsnake, ksl_Object_obj_shmupsnake_Create_0},
            {obj::obj_threesnake, ksl_Object_obj_threesnake_Create_0},
            {obj_threesnake_old, ksl_Object_obj_threesnake_old_Create_0},
            {obj_railBody_test, ksl_Object_obj_railBody_test_Create_0},
            {obj_queue_body, ksl_Object_obj_queue_body_Create_0},
            {obj::obj_three_snake_spawner, ksl_Object_obj_three_snake_spawner_Create_0},
            {obj_pawn_up, ksl_Object_obj_pawn_up_Create_0},
            {obj_pawn_down, ksl_Object_obj_pawn_down_Create_0},
            {obj_snake_baby, ksl_Object_obj_snake_baby_Create_0},
            {obj_snd_baby, ksl_Object_obj_snd_baby_Create_0},
            {obj::obj_projectileSeeking, ksl_Object_obj_projectileSeeking_Create_0},
            {obj::obj_line_drawing, ksl_Object_obj_line_drawing_Create_0},
            {obj::obj_triangle_prince_multi, ksl_Object_obj_triangle_prince_multi_Create_0}};
}

// The pawns, obj_snd_baby and the line drawing are absent, so no destroy event is bound for them.
enemy_test::Bindings Destroys()
{
    return {{obj_shmupsnake, ksl_Object_obj_shmupsnake_Destroy_0},
            {obj::obj_threesnake, ksl_Object_obj_threesnake_Destroy_0},
            {obj_threesnake_old, ksl_Object_obj_threesnake_old_Destroy_0},
            {obj_railBody_test, ksl_Object_obj_railBody_test_Destroy_0},
            {obj_queue_body, ksl_Object_obj_queue_body_Destroy_0},
            {obj::obj_three_snake_spawner, ksl_Object_obj_three_snake_spawner_Destroy_0},
            {obj_snake_baby, ksl_Object_obj_snake_baby_Destroy_0},
            {obj::obj_projectileSeeking, ksl_Object_obj_projectileSeeking_Destroy_0},
            {obj::obj_triangle_prince_multi, ksl_Object_obj_triangle_prince_multi_Destroy_0}};
}

// The test world has room for 64 bound entries: only the objects asked for (and the seeking
// bullet with its line drawing) get theirs.
bool Wanted(const std::vector<int32_t>& objects, int32_t object)
{
    // These two pass whatever the test asked for, so they take up six of the entries in every
    // world: three events, two creates and one destroy.
    if (object == obj::obj_projectileSeeking || object == obj::obj_line_drawing) return true;
    for (int32_t wanted : objects)
        if (wanted == object) return true;
    return false;
}

// Filters any of the three tables, keeping its order. Unfiltered they hold 47 events, 13 creates
// and 9 destroys, 69 in all and more than the 64 that fit; asking for the spawner and
// obj_threesnake leaves 20. Naming an object twice does no harm, as the loop runs over the table
// and not over the request.
template <typename List>
List Only(const std::vector<int32_t>& objects, const List& all)
{
    List kept;
    for (const auto& item : all) {
        int32_t object;
        // An event binding names its object in a field, while the create and destroy tables hold
        // pairs with the object first. The test is made at compile time, so the branch that
        // doesn't fit the item type is never compiled.
        if constexpr (requires { item.object; })
            object = item.object;
        else
            object = item.first;
        if (Wanted(objects, object)) kept.push_back(item);
    }
    return kept;
}

}  // namespace

SnakeWorld::SnakeWorld(std::vector<int32_t> objects, int roomSpeed, int width, int height)
    : enemies({.room = "room_art", .width = width, .height = height, .speed = roomSpeed}, Only(objects, Creates()),
              Only(objects, Destroys()), {}, Only(objects, Events())),
      m_sprites(FindSprite)
{
    // Drawing calls are recorded only because they are named here; a test that looks for another
    // drawing built-in must add it to this list.
    enemies.RecordToo({"draw_primitive_begin", "draw_vertex", "draw_primitive_end", "draw_circle", "draw_line",
                       "draw_line_width", "draw_set_colour", "draw_set_alpha", "draw_set_blend_mode", "draw_path"});
    Code_Function_ReplaceHandler("audio_is_playing", IsPlaying);
    // The pointer aims at a member of this very object, which is one reason why the class can't be
    // copied.
    g_draws = &enemies.builtins;
    GameScriptCalls_Record(&scripts);
}

// The body runs before the members are destroyed, so both pointers are dropped while the vectors
// they aim at still exist. From then on IsPlaying answers 0.
SnakeWorld::~SnakeWorld()
{
    g_draws = nullptr;
    GameScriptCalls_Record(nullptr);
}

// Returns one row per matching call, in the order the calls were made, with each argument at its
// own position.
std::vector<std::vector<double>> SnakeWorld::ScriptCalls(GameScriptEntry script) const
{
    std::vector<std::vector<double>> found;
    for (const GameScriptCall& call : scripts) {
        if (call.script != script) continue;
        std::vector<double> arguments;
        // A non-number becomes NaN rather than being skipped, so the later arguments keep their
        // index. NaN equals nothing, itself included, so a test must look for it with std::isnan.
        for (const HeldValue& argument : call.arguments)
            arguments.push_back(argument.value.Is(ValueKind::Real) ? argument.Real() : std::nan(""));
        found.push_back(arguments);
    }
    return found;
}

CInstance* SnakeWorld::Body(int32_t object, double x, double y)
{
    CInstance* body = Make(object, x, y);
    body->spriteIndex = 0;
    // The sprite was changed behind the instance's back, so its box has to be marked for
    // recomputing or collisions could use the old one.
    body->bboxDirty = true;
    return body;
}

void SnakeWorld::Move(CInstance* instance, double x, double y) { Instance_SetPosition(*instance, float(x), float(y)); }


// Tries every id below the pool's count and keeps those still live. The pool is reached through a
// global accessor and not through a world, so a test for leaks should compare the number before
// and after.
int LiveQueues()
{
    int live = 0;
    for (int32_t n = 0; n < DataStructures_Get().queuePool.Count(); ++n)
        if (DataStructures_Get().queuePool.IsLive(n)) ++live;
    return live;
}

// Asks the game's own ds_queue_size, which takes the id as a real, just as the chain arrays hold
// it.
double QueueSize(CInstance* self, double queue)
{
    return enemy_test::CallReal(self, game_function::ds_queue_size, {queue});
}

}  // namespace snake_test
