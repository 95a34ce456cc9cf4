/*
 * Sets up a complete game world for tests and lets them drive it by hand. The constructor builds
 * an object table, binds the game's event handlers to it, loads both into the room world and gives
 * the globals their starting values. A test then makes instances, feeds in keys, pads, walls or
 * projectiles, performs single events or runs scripts, and reads the outcome back from instance
 * variables and lists. Room, data structures, input and gamepads are shared runner state rather
 * than members, so the constructor must finish before the first instance is made, and the
 * destructor resets the input side.
 */
#include "body_world.h"

#include <utility>

#include "core/random.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "runner/objects/object_table.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/world_kit.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "library/ds_state.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_commands.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/frame_events.h"
#include "runner/rooms/rooms_state.h"

namespace body_kit {

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;

// Must stay above the largest asset index used as a subscript in the constructor, since the vector
// access there has no range check.
constexpr int32_t kObjectCount = 330;
// FindSprite and the constructor's spriteIndex assignments have to agree on these four numbers.
constexpr int32_t kSprPlayer = 0;
constexpr int32_t kSprBody48 = 155;
constexpr int32_t kSprBody64 = 156;
constexpr int32_t kSprBox32 = 1;   // turrets and projectiles here

// Serves as the room world's sprite lookup. It returns true with size, origin and collision box
// filled in for the four known sprites, and false for the rest, where out still holds the defaults
// with one frame.
bool FindSprite(int32_t index, InstanceSpriteInfo& out)
{
    // Reset first, because a case sets only some fields: the 32 x 32 box names no origin and so
    // keeps the default one.
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    // Puts the origin in the middle, so a 96-pixel sprite gets origin (48, 48). The box is given
    // in sprite pixels from the top-left corner, not relative to that origin.
    auto centred = [&](int32_t size, InstanceBox box) {
        out.width = out.height = size;
        out.originX = out.originY = size / 2;
        out.box = box;
    };
    switch (index) {
    // Box edges are inclusive: 12 to 19 is 8 pixels. With the origin at 16, that runs from 4 left
    // of the instance to 3 right of it, so a head at x 100 covers pixels 96 to 103.
    case kSprPlayer: centred(32, InstanceBox{12, 12, 19, 19}); return true;
    case kSprBody48: centred(96, InstanceBox{0, 0, 95, 95}); return true;
    case kSprBody64: centred(128, InstanceBox{0, 0, 127, 127}); return true;
    // Not centred: an instance's position is the top-left corner of its box, which is how the
    // tests place turrets.
    case kSprBox32:
        out.width = out.height = 32;
        out.box = InstanceBox{0, 0, 31, 31};
        return true;
    default: return false;
    }
}

// Each row gives object, event type, event number and handler. For a collision the number is the
// index of the other object. An event without a row falls to an ancestor's handler: obj_gelShape_2
// has no destroy row, for example, so its parent obj_player2 supplies one. A handler that has no
// row here can still be run by calling it directly.
const std::vector<world_kit::EventBinding> kHandlers = {
    {asset::obj_projectile_controller, EventType::Create, 0, ksl_Object_obj_projectile_controller_Create_0},
    {asset::obj_projectile_controller, EventType::Destroy, 0, ksl_Object_obj_projectile_controller_Destroy_0},
    {asset::obj_player, EventType::Create, 0, ksl_Object_obj_player_Create_0},
    {asset::obj_player, EventType::Destroy, 0, ksl_Object_obj_player_Destroy_0},
    {asset::obj_player, EventType::Alarm, 4, ksl_Object_obj_player_Alarm_4},
    {asset::obj_player, EventType::Alarm, 5, ksl_Object_obj_player_Alarm_5},
    {asset::obj_player, EventType::Step, 0, ksl_Object_obj_player_Step_0},
    {asset::obj_player, EventType::Step, 1, ksl_Object_obj_player_Step_1},
    {asset::obj_player_camera, EventType::Create, 0, ksl_Object_obj_player_camera_Create_0},
    {asset::obj_player_camera, EventType::Step, 0, ksl_Object_obj_player_camera_Step_0},
    {asset::obj_player2, EventType::Create, 0, ksl_Object_obj_player2_Create_0},
    {asset::obj_player2, EventType::Destroy, 0, ksl_Object_obj_player2_Destroy_0},
    {asset::obj_player2, EventType::Alarm, 0, ksl_Object_obj_player2_Alarm_0},
    {asset::obj_player2, EventType::Alarm, 2, ksl_Object_obj_player2_Alarm_2},
    {asset::obj_player2, EventType::Step, 0, ksl_Object_obj_player2_Step_0},
    {asset::obj_player2, EventType::Step, 1, ksl_Object_obj_player2_Step_1},
    {asset::obj_gelShape_2, EventType::Create, 0, ksl_Object_obj_gelShape_2_Create_0},
    {asset::obj_gelShape_2, EventType::Alarm, 0, ksl_Object_obj_gelShape_2_Alarm_0},
    {asset::obj_gelShape_2, EventType::Alarm, 1, ksl_Object_obj_gelShape_2_Alarm_1},
    {asset::obj_gelShape_2, EventType::Step, 0, ksl_Object_obj_gelShape_2_Step_0},
    {asset::obj_gelShape_2, EventType::Step, 1, ksl_Object_obj_gelShape_2_Step_1},
    {asset::obj_body_emptiness, EventType::Create, 0, ksl_Object_obj_body_emptiness_Create_0},
    {asset::obj_body_emptiness, EventType::Destroy, 0, ksl_Object_obj_body_emptiness_Destroy_0},
    {asset::obj_body_emptiness, EventType::Step, 0, ksl_Object_obj_body_emptiness_Step_0},
    {asset::obj_body_emptiness, EventType::Step, 1, ksl_Object_obj_body_emptiness_Step_1},
    {asset::obj_body_emptiness, EventType::Draw, 0, ksl_Object_obj_body_emptiness_Draw_0},
    {asset::obj_body2, EventType::Create, 0, ksl_Object_obj_body2_Create_0},
    {asset::obj_body_empty, EventType::Create, 0, ksl_Object_obj_body_empty_Create_0},
    {asset::obj_body_empty, EventType::Step, 0, ksl_Object_obj_body_empty_Step_0},
    {asset::obj_body22_empty, EventType::Create, 0, ksl_Object_obj_body22_empty_Create_0},
    {asset::obj_body22_empty, EventType::Step, 0, ksl_Object_obj_body22_empty_Step_0},
    {asset::obj_body22_empty, EventType::Alarm, 4, ksl_Object_obj_body22_empty_Alarm_4},
    {asset::obj_body2_empty, EventType::Create, 0, ksl_Object_obj_body2_empty_Create_0},
    {asset::obj_body2_empty, EventType::Step, 0, ksl_Object_obj_body2_empty_Step_0},
#define ART_EVENTS(name)                                                                                     \
    {asset::name, EventType::Create, 0, ksl_Object_##name##_Create_0},                                       \
        {asset::name, EventType::Alarm, 0, ksl_Object_##name##_Alarm_0},                                     \
        {asset::name, EventType::Alarm, 1, ksl_Object_##name##_Alarm_1},                                     \
        {asset::name, EventType::Alarm, 2, ksl_Object_##name##_Alarm_2},                                     \
        {asset::name, EventType::Alarm, 3, ksl_Object_##name##_Alarm_3},                                     \
        {asset::name, EventType::Step, 0, ksl_Object_##name##_Step_0},                                       \
        {asset::name, EventType::Draw, 0, ksl_Object_##name##_Draw_0},
    ART_EVENTS(obj_body_art) ART_EVENTS(obj_body2_art) ART_EVENTS(obj_gelShape2_body)
#undef ART_EVENTS
    {asset::obj_gelShape2_body, EventType::Step, 1, ksl_Object_obj_gelShape2_body_Step_1},
    {asset::obj_snakeBody, EventType::Create, 0, ksl_Object_obj_snakeBody_Create_0},
    {asset::obj_snakeBody, EventType::Step, 0, ksl_Object_obj_snakeBody_Step_0},
    {asset::obj_snakeBody, EventType::Draw, 0, ksl_Object_obj_snakeBody_Draw_0},
    {asset::obj_snakeBody22, EventType::Create, 0, ksl_Object_obj_snakeBody22_Create_0},
    {asset::obj_snakeBody22, EventType::Step, 0, ksl_Object_obj_snakeBody22_Step_0},
    {asset::obj_snakeBody22, EventType::Draw, 0, ksl_Object_obj_snakeBody22_Draw_0},
    {asset::obj_player_worm, EventType::Create, 0, ksl_Object_obj_player_worm_Create_0},
    {asset::obj_player_worm, EventType::Step, 0, ksl_Object_obj_player_worm_Step_0},
    {asset::obj_player_worm, EventType::Collision, asset::obj_shadow_wall, ksl_Object_obj_player_worm_Collision_76},
    {asset::obj_player_worm, EventType::Collision, asset::obj_music_piece, ksl_Object_obj_player_worm_Collision_81},
    {asset::obj_player_worm, EventType::Draw, 0, ksl_Object_obj_player_worm_Draw_0},
    {asset::obj_wormBody, EventType::Create, 0, ksl_Object_obj_wormBody_Create_0},
    {asset::obj_wormBody, EventType::Step, 0, ksl_Object_obj_wormBody_Step_0},
    {asset::obj_gelshape_rescue, EventType::Create, 0, ksl_Object_obj_gelshape_rescue_Create_0},
    {asset::obj_gelshape_rescue, EventType::Destroy, 0, ksl_Object_obj_gelshape_rescue_Destroy_0},
    {asset::obj_gelshape_rescue, EventType::Alarm, 0, ksl_Object_obj_gelshape_rescue_Alarm_0},
    {asset::obj_gelshape_rescue, EventType::Alarm, 1, ksl_Object_obj_gelshape_rescue_Alarm_1},
    {asset::obj_gelshape_rescue, EventType::Alarm, 2, ksl_Object_obj_gelshape_rescue_Alarm_2},
    {asset::obj_gelshape_rescue, EventType::Step, 0, ksl_Object_obj_gelshape_rescue_Step_0},
    {asset::obj_gelshape_rescue, EventType::Collision, asset::obj_player, ksl_Object_obj_gelshape_rescue_Collision_161},
    {asset::obj_gelshape_animation, EventType::Create, 0, ksl_Object_obj_gelshape_animation_Create_0},
    {asset::obj_gelshape_animation, EventType::Destroy, 0, ksl_Object_obj_gelshape_animation_Destroy_0},
    {asset::obj_gelshape_animation, EventType::Alarm, 0, ksl_Object_obj_gelshape_animation_Alarm_0},
    {asset::obj_gelshape_animation, EventType::Step, 0, ksl_Object_obj_gelshape_animation_Step_0},
    {asset::obj_ghostbody_powerup, EventType::Create, 0, ksl_Object_obj_ghostbody_powerup_Create_0},
    {asset::obj_ghostbody_powerup, EventType::Destroy, 0, ksl_Object_obj_ghostbody_powerup_Destroy_0},
    {asset::obj_ghostbody_powerup, EventType::Alarm, 0, ksl_Object_obj_ghostbody_powerup_Alarm_0},
    {asset::obj_ghostbody_powerup, EventType::Step, 0, ksl_Object_obj_ghostbody_powerup_Step_0},
    {asset::obj_ghostbody_powerup, EventType::Collision, asset::obj_player, ksl_Object_obj_ghostbody_powerup_Collision_161},
    {asset::obj_ghostbody_powerup_animation, EventType::Create, 0, ksl_Object_obj_ghostbody_powerup_animation_Create_0},
    {asset::obj_ghostbody_powerup_animation, EventType::Destroy, 0, ksl_Object_obj_ghostbody_powerup_animation_Destroy_0},
    {asset::obj_ghostbody_powerup_animation, EventType::Alarm, 0, ksl_Object_obj_ghostbody_powerup_animation_Alarm_0},
    {asset::obj_ghostbody_powerup_animation, EventType::Step, 0, ksl_Object_obj_ghostbody_powerup_animation_Step_0},
    {asset::obj_ghostbody_powerup_animation, EventType::Step, 1, ksl_Object_obj_ghostbody_powerup_animation_Step_1},
};

// Walks the current room's active list for the id, which is truncated because ids are stored in
// game variables as reals. An instance already marked for destruction counts as gone, so the
// result is null for it just as for an unknown id. A current room must exist.
CInstance* InRoom(double id)
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->id == Real_TruncateToInt32(id) && !instance->markedForDestruction) return instance;
    return nullptr;
}

// The handle is a real that is truncated to an index into the list pool. The list found there is
// used at once, so it has to exist already.
void ListAdd(double list, double value)
{
    DataStructures_Get().listPool.Get(Real_TruncateToInt32(list))->Add(ScriptValue::MakeReal(value));
}

// Appends in order after whatever the list already holds; it does not clear the list first.
void FillList(double list, const std::vector<double>& values)
{
    for (double value : values) ListAdd(list, value);
}

}  // namespace

// The order matters: sprites and parents are written into the records, then handlers are bound to
// them, and only then are the records loaded. A change to objects after Load would come too late
// for the setup.
BodyWorld::BodyWorld(int32_t roomSpeed)
{
    std::vector<container_writer::ObjectRecord> objects;
    // Pushed in index order, so a record's position in the vector is its object index; the
    // assignments below depend on that.
    for (int32_t index = 0; index < kObjectCount; ++index) objects.push_back(event_test::Object("object_" + std::to_string(index)));
    for (int32_t head : {asset::obj_player, asset::obj_player2, asset::obj_gelShape_2}) objects[head].spriteIndex = kSprPlayer;
    // The parent link lets obj_gelShape_2 use obj_player2's handlers where it has none, and makes
    // All(obj_player2) return it as well.
    objects[asset::obj_gelShape_2].parentIndex = asset::obj_player2;
    objects[asset::obj_body].spriteIndex = kSprBody64;
    objects[asset::obj_body2].spriteIndex = kSprBody48;
    // Likewise counted as an obj_body2 by All, though it has a larger sprite than its parent.
    objects[asset::obj_gelShape2_body].parentIndex = asset::obj_body2;
    objects[asset::obj_gelShape2_body].spriteIndex = kSprBody64;
    objects[asset::obj_body_art].spriteIndex = kSprBody64;
    objects[asset::obj_player_worm].spriteIndex = kSprPlayer;
    for (int32_t box : {asset::obj_shadow_wall, asset::obj_music_piece}) objects[box].spriteIndex = kSprBox32;
    for (int32_t box : {asset::obj_turret_parent, asset::obj_projectileParent, asset::obj_projectileSeeking,
                        asset::obj_invincible_enemy_parent})
        objects[box].spriteIndex = kSprBox32;
    // The event world has few entry codes: one code per kind of event, which runs the handler of
    // the instance's own object or of its nearest ancestor that has one.
    world_kit::BindPerEventKind(m_world, objects, kHandlers, true);
    m_world.Load(objects);
    m_world.sprites.find = FindSprite;
    m_world.room.speed = roomSpeed;
    // Has to come before any SetPad, which fetches a gamepad record and uses it straight away. The
    // destructor holds the matching shutdown.
    Gamepad_Init(false);
    // A fixed seed gives each new world the same random sequence, so tests of random jitter repeat
    // exactly.
    Random_SetSeed(7);

    // Event code reads these globals, and Make runs create events, so they are set here rather
    // than left to the tests. A test that needs another value overwrites it after construction.
    SetGlobalText(global::gameState, "active");
    SetGlobalText(global::difficulty_mode, "normal");
    // Does not follow roomSpeed: a world built for 120 steps a second still starts with 1/60 here.
    SetGlobal(global::dt_steady, 0.0166666666666667);
    for (int32_t zero : {global::coop_mode, global::hard_mode, global::new_age, global::drawn_bound, global::player_return_counter,
                         global::room_type, global::global_blend_mode})
        SetGlobal(zero, 0.0);
    SetGlobal(global::difficulty, 3.0);
    SetGlobal(global::left_stick_deadzone, 0.2);
    SetGlobal(global::right_stick_deadzone, 0.2);
    // Holds the handle of a list that starts out empty.
    SetGlobal(global::coop_lives, DsList_Create());
    // Relies on the 30 colour slots being consecutive. Slot first_colour + k gets 1000 + k, so
    // first_colour + 1 holds 1001, and a test can tell from the value alone which colour was
    // picked.
    for (int32_t k = 0; k < 30; ++k) SetGlobal(global::first_colour + k, 1000.0 + k);
}

// Keys and pads outlive this object, so without the reset a key held in one test would still be
// down in the next.
BodyWorld::~BodyWorld()
{
    IO_ClearAll();
    Gamepad_Shutdown();
}

// Positions are narrowed to float, the type an instance stores, so fractions that float can't hold
// exactly are rounded.
CInstance* BodyWorld::Make(int32_t object, double x, double y)
{
    return Command_CreateInstance(object, float(x), float(y));
}

// These four perform one event at once, passing the instance as both self and other. Collision
// events need a different other, so the tests call those handlers directly.
void BodyWorld::Step(CInstance* instance) { Event_Perform(instance, instance, EventType::Step, 0); }
void BodyWorld::BeginStep(CInstance* instance) { Event_Perform(instance, instance, EventType::Step, 1); }
void BodyWorld::Draw(CInstance* instance) { Event_Perform(instance, instance, EventType::Draw, 0); }
// Performs the event whatever the countdown says, so the alarm need not be armed and its remaining
// count is not consulted here.
void BodyWorld::Alarm(CInstance* instance, int32_t number) { Event_Perform(instance, instance, EventType::Alarm, number); }

void BodyWorld::Alarms() { HandleAlarm(); }

// Writes the index only; no room is loaded or started by this.
void BodyWorld::SetRoomIndex(int32_t room) { RoomsState_Get().currentRoomIndex = room; }

// Sets the held flag alone and leaves any pressed or released state as it was. The key is used
// directly as an array index, so it must be within range.
void BodyWorld::Hold(int32_t key) { IO_FrameInput().keyHeld[key] = true; }

// Translates the script-side view of a pad into raw button and axis arrays and hands them over in
// a single update. The slot number must name an existing record, because the result is used
// without a null check.
void BodyWorld::SetPad(int32_t slotNumber, const Pad& pad)
{
    GamepadRecord* record = Gamepad_Get(slotNumber);
    record->SetConnected(true);
    // Starts at zero, so a button left out of this pad counts as up even if an earlier call had it
    // down.
    float buttons[16] = {};
    buttons[9] = pad.shoulder ? 1.0f : 0.0f;
    buttons[8] = pad.shoulderL ? 1.0f : 0.0f;
    buttons[10] = pad.shoulderLB ? 1.0f : 0.0f;
    buttons[13] = pad.face2 ? 1.0f : 0.0f;
    // Passed on as an analogue value, unlike the other buttons, which are exactly 0 or 1.
    buttons[11] = float(pad.trigger);
    // The standard layout's vertical axes grow upwards.
    const float axes[4] = {float(pad.lh), float(-pad.lv), float(pad.rh), float(-pad.rv)};
    // The vertical values arrive negated: a script value of 0.5 for lv, stick down, is handed over
    // as -0.5.
    record->Update(buttons, 16, axes, 4);
}

// Skips instances marked for destruction, so a count taken straight after a destroy already leaves
// them out.
std::vector<CInstance*> BodyWorld::All(int32_t object) const
{
    std::vector<CInstance*> found;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next) {
        if (instance->markedForDestruction) continue;
        // Climbs from the instance's own object through its parents until one matches. A negative
        // parent or an index without a record ends the climb. Parent links must not form a loop,
        // or a search without a match would never end.
        for (int32_t kind = instance->objectIndex; kind >= 0; kind = Object_Get(kind) ? Object_Get(kind)->parentIndex : -1)
            if (kind == object) {
                // Leaving the climb at the first match adds the instance only once.
                found.push_back(instance);
                break;
            }
    }
    return found;
}

// Gives the earliest match in the room's order, not the newest, and null when there is none.
CInstance* BodyWorld::First(int32_t object) const
{
    const std::vector<CInstance*> found = All(object);
    return found.empty() ? nullptr : found.front();
}

CInstance* BodyWorld::ById(double id) { return InRoom(id); }

// The controller's create event has to run first, because it makes the two collision lists whose
// handles are read below. The lists hold slot numbers into the pool, and they are not checked
// against its size.
CInstance* BodyWorld::ProjectileController(double size, const std::vector<Pooled>& pool,
                                           const std::vector<double>& headList, const std::vector<double>& secondList)
{
    CInstance* controller = Make(asset::obj_projectile_controller, 0, 0);
    SetVar(controller, slot::size, size);
    for (size_t k = 0; k < pool.size(); ++k) {
        // One projectile is spread over parallel arrays that share the index k, so all five must
        // be written for each slot.
        Cell_SetElement(Self_Cell(controller, slot::projs_type), Element(double(k)), double(pool[k].type));
        Cell_SetElement(Self_Cell(controller, slot::projs_x), Element(double(k)), pool[k].x);
        Cell_SetElement(Self_Cell(controller, slot::projs_y), Element(double(k)), pool[k].y);
        Cell_SetElement(Self_Cell(controller, slot::projs_active), Element(double(k)), 1.0);
        Cell_SetElement(Self_Cell(controller, slot::projs_draw), Element(double(k)), 1.0);
    }
    // The head's script reads the first list and the hard body's the second. A pooled projectile
    // named in neither is active but should never be tested for a hit.
    FillList(Var(controller, slot::projs_collision_list), headList);
    FillList(Var(controller, slot::projs_collision2_list), secondList);
    return controller;
}

// Links the controller in two steps: the level's wall_controller holds 2, and element 2 of its
// current_wall holds the controller's id. Both numbers have to match.
CInstance* BodyWorld::WallController(const std::vector<Wall>& walls)
{
    CInstance* level = Make(asset::obj_level_controller, 0, 0);
    CInstance* controller = Make(asset::obj_wall_controller, 0, 0);
    SetVar(level, slot::wall_controller, 2.0);
    Cell_SetElement(Self_Cell(level, slot::current_wall), Element(2), double(controller->id));
    // The handler table has no create event for this object, so the lists are made here, before
    // anything is added to them.
    for (int32_t list : {slot::collision, slot::collision_type, slot::xx, slot::qm}) SetVar(controller, list, DsList_Create());
    for (size_t k = 0; k < walls.size(); ++k) {
        // Wall k's record sits at position 10 + k of the record lists; the contact lists name it.
        while (List(Var(controller, slot::xx)).size() < 10 + k) {
            // Padding is needed only for the first wall: positions 0 to 9 become zeros and its
            // record lands at 10. The second wall finds the size already at 11 and is added
            // directly. Since the two kinds of list are indexed differently, a script that mixed
            // them up would read zeros.
            ListAdd(Var(controller, slot::xx), 0.0);
            ListAdd(Var(controller, slot::qm), 0.0);
        }
        ListAdd(Var(controller, slot::xx), walls[k].x);
        ListAdd(Var(controller, slot::qm), walls[k].y);
        // The position and type lists must grow together, because entry k of one belongs to entry
        // k of the other.
        ListAdd(Var(controller, slot::collision), 10.0 + double(k));
        ListAdd(Var(controller, slot::collision_type), double(walls[k].type));
    }
    return controller;
}

// Returns a copy of the values, so later changes to the list don't show in a result taken earlier.
std::vector<double> BodyWorld::List(double index) { return world_kit::ListValues(index); }

// A variable that holds no string gives a marker text instead of failing, so a comparison against
// it shows plainly what was wrong.
std::string Text(CInstance* instance, int32_t variable)
{
    const ScriptValue& cell = *instance->GetSlot(variable);
    return cell.Is(ValueKind::String) ? std::string(ScriptValue_GetText(cell)) : std::string("<not text>");
}
// Uses the same marker as Text, for a global.
std::string GlobalText(int32_t variable)
{
    const ScriptValue& cell = Global_Cell(variable);
    return cell.Is(ValueKind::String) ? std::string(ScriptValue_GetText(cell)) : std::string("<not text>");
}

}  // namespace body_kit
