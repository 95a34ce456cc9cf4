/*
 * Builds the playing room of the turret tests: it picks the event bindings the requested turrets
 * need, puts the turret family under its parent, supplies sprite sizes, and hands all this to the
 * enemy world it wraps. From then on that world creates instances and runs frames, with built-in
 * calls going into its log and script calls into a list kept here. That list and the audio answer
 * are file-wide state, reset by the constructor and reached through free functions, so only one
 * TurretWorld can be in use at a time. Set the audio answer after building the world, because
 * construction puts it back to silent.
 */
#include "turret_world.h"

#include <algorithm>

#include "core/builtin_registry.h"
#include "core/event_numbers.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_assets.h"

namespace turret_test {

namespace {

namespace obj = game_object;
namespace asset = turret_asset;
using enemy_test::EventBinding;

// The recorder is given this vector's address while a world exists, so the vector has to outlive
// the world; at file scope it does. A second world built meanwhile would empty it under the first.
std::vector<GameScriptCall> g_scriptCalls;

// Sprite lookup for the turrets' sizes. An index it does not know goes on to the room tests' own
// box sprites, so the small player boxes keep working alongside the turret sprites.
bool FindSprite(int32_t index, InstanceSpriteInfo& out)
{
    int32_t side = 0;
    int32_t origin = 0;
    // The comma joins both assignments under the one condition. An origin of half the side centres
    // the sprite on its instance, while origin 0 hangs it from the corner.
    if (index == game_sprite::spr_circle64 || index == asset::spr_body_32) side = 64, origin = 32;
    if (index == asset::spr_turret) side = 64, origin = 0;
    if (index == game_sprite::spr_circle128) side = 128, origin = 64;
    // A side still at 0 means none of the sizes above matched, so it doubles as the not-found
    // mark.
    if (side == 0) return room_test::FindBoxSprite(index, out);
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = side;
    out.height = side;
    out.originX = origin;
    out.originY = origin;
    // The box ends two pixels short of the side: spr_turret at (200, 200) covers 200 to 262 on
    // both axes, and spr_circle128 at x 3000 starts at 2936. Expected positions in the collision
    // tests are worked out from these edges.
    out.box = InstanceBox{0, 0, side - 2, side - 2};
    return true;
}

// The answer audio_is_playing gives. The recorder's callback reads it at the moment of the call,
// so a change takes effect in the middle of a test.
bool g_playing = false;
// Says yes whatever emitter is asked about, so turret code that tests for its emitter first takes
// the branch where it exists, with no audio behind it.
void EmitterExists(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(1.0); }

// Each turret's events, drawing excepted.
std::vector<EventBinding> AllTurretEvents()
{
    // The table is the full catalogue, 90 entries, more than one world can bind, so TurretEvents
    // filters it. The block's two collision events are not in it; the frame test calls those
    // directly. A new turret event has to be added here, or Frame will not run it.
    const int32_t frame = obj::obj_turret_parent;
    const int32_t collider = obj::obj_collider_circ128;
    return {
        {frame, EventType::Create, 0, ksl_Object_obj_turret_parent_Create_0},
        {frame, EventType::Step, 0, ksl_Object_obj_turret_parent_Step_0},
        {asset::obj_turret_collisionmask_multi, EventType::Create, 0, ksl_Object_obj_turret_collisionmask_multi_Create_0},
        {collider, EventType::Create, 0, ksl_Object_obj_collider_circ128_Create_0},
        {collider, EventType::Alarm, 0, ksl_Object_obj_collider_circ128_Alarm_0},
        {collider, EventType::Step, 0, ksl_Object_obj_collider_circ128_Step_0},
        {asset::obj_collider_circ32, EventType::Create, 0, ksl_Object_obj_collider_circ32_Create_0},
        {asset::obj_turretParent, EventType::Create, 0, ksl_Object_obj_turretParent_Create_0},
        {obj::obj_dots_range, EventType::Create, 0, ksl_Object_obj_dots_range_Create_0},
        {obj::obj_aim_multi, EventType::Create, 0, ksl_Object_obj_aim_multi_Create_0},
        {obj::obj_aim_multi, EventType::Step, 0, ksl_Object_obj_aim_multi_Step_0},
        {obj::obj_aim_multi, EventType::Alarm, 0, ksl_Object_obj_aim_multi_Alarm_0},
        {obj::obj_aim_multi, EventType::Alarm, 1, ksl_Object_obj_aim_multi_Alarm_1},
        {asset::obj_aimOrb, EventType::Create, 0, ksl_Object_obj_aimOrb_Create_0},
        {asset::obj_aimOrb, EventType::Step, 0, ksl_Object_obj_aimOrb_Step_0},
        {asset::obj_aimOrb, EventType::Alarm, 0, ksl_Object_obj_aimOrb_Alarm_0},
        {asset::obj_aimOrb, EventType::Alarm, 1, ksl_Object_obj_aimOrb_Alarm_1},
        {asset::obj_charge_spread, EventType::Create, 0, ksl_Object_obj_charge_spread_Create_0},
        {asset::obj_charge_spread, EventType::Step, 0, ksl_Object_obj_charge_spread_Step_0},
        {asset::obj_charge_spread, EventType::Alarm, 0, ksl_Object_obj_charge_spread_Alarm_0},
        {asset::obj_spread_ring, EventType::Create, 0, ksl_Object_obj_spread_ring_Create_0},
        {asset::obj_spread_ring, EventType::Step, 0, ksl_Object_obj_spread_ring_Step_0},
        {asset::obj_spread_ring, EventType::Alarm, 0, ksl_Object_obj_spread_ring_Alarm_0},
        {obj::obj_turret_evenshot_mult, EventType::Create, 0, ksl_Object_obj_turret_evenshot_mult_Create_0},
        {obj::obj_turret_evenshot_mult, EventType::Step, 0, ksl_Object_obj_turret_evenshot_mult_Step_0},
        {obj::obj_turret_evenshot_mult, EventType::Step, 1, ksl_Object_obj_turret_evenshot_mult_Step_1},
        {obj::obj_turret_evenshot_mult, EventType::Alarm, 0, ksl_Object_obj_turret_evenshot_mult_Alarm_0},
        {obj::obj_turret_evenshot_mult, EventType::Alarm, 1, ksl_Object_obj_turret_evenshot_mult_Alarm_1},
        {obj::obj_turret_evenshot_quicker, EventType::Create, 0, ksl_Object_obj_turret_evenshot_quicker_Create_0},
        {obj::obj_turret_evenshot_quicker, EventType::Step, 0, ksl_Object_obj_turret_evenshot_quicker_Step_0},
        {obj::obj_turret_evenshot_quicker, EventType::Step, 1, ksl_Object_obj_turret_evenshot_quicker_Step_1},
        {obj::obj_turret_evenshot_quicker, EventType::Alarm, 0, ksl_Object_obj_turret_evenshot_quicker_Alarm_0},
        {obj::obj_turret_evenshot_quicker, EventType::Alarm, 1, ksl_Object_obj_turret_evenshot_quicker_Alarm_1},
        {obj::obj_turret_4way_multi, EventType::Create, 0, ksl_Object_obj_turret_4way_multi_Create_0},
        {obj::obj_turret_4way_multi, EventType::Step, 0, ksl_Object_obj_turret_4way_multi_Step_0},
        {obj::obj_turret_4way_multi, EventType::Step, 1, ksl_Object_obj_turret_4way_multi_Step_1},
        {obj::obj_turret_4way_multi, EventType::Alarm, 0, ksl_Object_obj_turret_4way_multi_Alarm_0},
        {obj::obj_turret_4way_multi, EventType::Alarm, 1, ksl_Object_obj_turret_4way_multi_Alarm_1},
        {obj::obj_turret_4way_multi, EventType::Alarm, 2, ksl_Object_obj_turret_4way_multi_Alarm_2},
        {obj::obj_spinburst_turret, EventType::Create, 0, ksl_Object_obj_spinburst_turret_Create_0},
        {obj::obj_spinburst_turret, EventType::Step, 0, ksl_Object_obj_spinburst_turret_Step_0},
        {obj::obj_spinburst_turret, EventType::Step, 1, ksl_Object_obj_spinburst_turret_Step_1},
        {obj::obj_spinburst_turret, EventType::Alarm, 0, ksl_Object_obj_spinburst_turret_Alarm_0},
        {asset::obj_spinburst_infinite, EventType::Create, 0, ksl_Object_obj_spinburst_infinite_Create_0},
        {asset::obj_spinburst_infinite, EventType::Step, 0, ksl_Object_obj_spinburst_infinite_Step_0},
        {asset::obj_spinburst_infinite, EventType::Step, 1, ksl_Object_obj_spinburst_infinite_Step_1},
        {asset::obj_spinburst_infinite, EventType::Alarm, 0, ksl_Object_obj_spinburst_infinite_Alarm_0},
        {asset::obj_3sec_simul_multi, EventType::Create, 0, ksl_Object_obj_3sec_simul_multi_Create_0},
        {asset::obj_3sec_simul_multi, EventType::Step, 0, ksl_Object_obj_3sec_simul_multi_Step_0},
        {asset::obj_3sec_simul_multi, EventType::Alarm, 0, ksl_Object_obj_3sec_simul_multi_Alarm_0},
        {asset::obj_3sec_simul_multi, EventType::Alarm, 1, ksl_Object_obj_3sec_simul_multi_Alarm_1},
        {asset::obj_spin_multi, EventType::Create, 0, ksl_Object_obj_spin_multi_Create_0},
        {asset::obj_spin_multi, EventType::Step, 0, ksl_Object_obj_spin_multi_Step_0},
        {asset::obj_spin_multi, EventType::Alarm, 0, ksl_Object_obj_spin_multi_Alarm_0},
        {asset::obj_spin_multi, EventType::Alarm, 1, ksl_Object_obj_spin_multi_Alarm_1},
        {asset::obj_spin_test, EventType::Create, 0, ksl_Object_obj_spin_test_Create_0},
        {asset::obj_spin_test, EventType::Step, 0, ksl_Object_obj_spin_test_Step_0},
        {asset::obj_spin_test, EventType::Alarm, 0, ksl_Object_obj_spin_test_Alarm_0},
        {asset::obj_spin_test, EventType::Alarm, 1, ksl_Object_obj_spin_test_Alarm_1},
        {asset::obj_dual_spin, EventType::Create, 0, ksl_Object_obj_dual_spin_Create_0},
        {asset::obj_dual_spin, EventType::Step, 0, ksl_Object_obj_dual_spin_Step_0},
        {asset::obj_dual_spin, EventType::Alarm, 0, ksl_Object_obj_dual_spin_Alarm_0},
        {asset::obj_dual_spin, EventType::Alarm, 1, ksl_Object_obj_dual_spin_Alarm_1},
        {asset::obj_slowerspin, EventType::Create, 0, ksl_Object_obj_slowerspin_Create_0},
        {asset::obj_slowerspin, EventType::Step, 0, ksl_Object_obj_slowerspin_Step_0},
        {asset::obj_slowerspin, EventType::Alarm, 0, ksl_Object_obj_slowerspin_Alarm_0},
        {asset::obj_slowerspin, EventType::Alarm, 1, ksl_Object_obj_slowerspin_Alarm_1},
        {asset::obj_fullcircle_multi, EventType::Create, 0, ksl_Object_obj_fullcircle_multi_Create_0},
        {asset::obj_fullcircle_multi, EventType::Step, 0, ksl_Object_obj_fullcircle_multi_Step_0},
        {asset::obj_fullcircle_multi, EventType::Alarm, 0, ksl_Object_obj_fullcircle_multi_Alarm_0},
        {asset::obj_fullcircle_multi, EventType::Alarm, 1, ksl_Object_obj_fullcircle_multi_Alarm_1},
        {asset::obj_fullcircle_multi, EventType::Alarm, 2, ksl_Object_obj_fullcircle_multi_Alarm_2},
        {asset::obj_fullcircle_multi, EventType::Alarm, 3, ksl_Object_obj_fullcircle_multi_Alarm_3},
        {asset::obj_fullcircle_unpaint_multi, EventType::Create, 0, ksl_Object_obj_fullcircle_unpaint_multi_Create_0},
        {asset::obj_fullcircle_unpaint_multi, EventType::Step, 0, ksl_Object_obj_fullcircle_unpaint_multi_Step_0},
        {asset::obj_fullcircle_unpaint_multi, EventType::Alarm, 0, ksl_Object_obj_fullcircle_unpaint_multi_Alarm_0},
        {asset::obj_fullcircle_unpaint_multi, EventType::Alarm, 1, ksl_Object_obj_fullcircle_unpaint_multi_Alarm_1},
        {asset::obj_fullcircle_unpaint_multi, EventType::Alarm, 2, ksl_Object_obj_fullcircle_unpaint_multi_Alarm_2},
        {asset::obj_fullcircle_unpaint_multi, EventType::Alarm, 3, ksl_Object_obj_fullcircle_unpaint_multi_Alarm_3},
        {asset::obj_seashell, EventType::Create, 0, ksl_Object_obj_seashell_Create_0},
        {asset::obj_seashell, EventType::Step, 0, ksl_Object_obj_seashell_Step_0},
        {asset::obj_seashell, EventType::Alarm, 0, ksl_Object_obj_seashell_Alarm_0},
        {asset::obj_seashell, EventType::Alarm, 1, ksl_Object_obj_seashell_Alarm_1},
        {asset::obj_seashell, EventType::Alarm, 2, ksl_Object_obj_seashell_Alarm_2},
        {asset::obj_bigshell, EventType::Create, 0, ksl_Object_obj_bigshell_Create_0},
        {asset::obj_bigshell, EventType::Step, 0, ksl_Object_obj_bigshell_Step_0},
        {asset::obj_bigshell, EventType::Alarm, 0, ksl_Object_obj_bigshell_Alarm_0},
        {asset::obj_bigshell, EventType::Alarm, 1, ksl_Object_obj_bigshell_Alarm_1},
        {asset::obj_bigshell, EventType::Alarm, 2, ksl_Object_obj_bigshell_Alarm_2},
        {asset::obj_bigshell, EventType::Alarm, 3, ksl_Object_obj_bigshell_Alarm_3},
    };
}

// The frame's, the colliders' and the block's events and those of the given turrets: the world
// binds 64 entries at most.
std::vector<EventBinding> TurretEvents(const std::vector<int32_t>& turrets)
{
    // These six objects account for 9 entries of the table, which leaves room for 55 more from the
    // turrets a test names.
    const std::vector<int32_t> always = {obj::obj_turret_parent, asset::obj_turret_collisionmask_multi,
                                         obj::obj_collider_circ128, asset::obj_collider_circ32, asset::obj_turretParent,
                                         obj::obj_dots_range};
    std::vector<EventBinding> chosen;
    for (const EventBinding& binding : AllTurretEvents()) {
        // Matches on the object index alone, so naming a turret brings in its whole set of events;
        // there is no way to ask for a single alarm.
        const auto in = [&](const std::vector<int32_t>& list) {
            return std::find(list.begin(), list.end(), binding.object) != list.end();
        };
        // The table is walked once and the two lists are joined by an or, so a turret named twice,
        // or named although it is always bound, is still bound once. An index without entries adds
        // nothing and raises no error.
        if (in(always) || in(turrets)) chosen.push_back(binding);
    }
    return chosen;
}

// Pairs of child and parent. Code that looks for obj_turret_parent, such as the players' turret
// collision, finds the children through these pairs.
std::vector<std::pair<int32_t, int32_t>> TurretParents()
{
    std::vector<std::pair<int32_t, int32_t>> parents;
    // Raw object indices, 20 in all. The run is not continuous: 272, 273 and 275 are left out, so
    // it cannot be shortened to a range.
    for (int32_t child : {228, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 274,
                          276, 277})
        parents.push_back({child, obj::obj_turret_parent});
    return parents;
}

}  // namespace

// Delegates with the aiming and charge turrets, whose 14 entries and the 9 constant ones make 23,
// well under the limit. Other turrets can still be created in such a world, but their events are
// not bound.
TurretWorld::TurretWorld(int roomSpeed, const std::string& room, int width, int height)
    : TurretWorld({obj::obj_aim_multi, asset::obj_aimOrb, asset::obj_charge_spread, asset::obj_spread_ring}, roomSpeed,
                  room, width, height)
{
}

// The view stays 1920 by 1080 whatever the room's size, so a wider room gives a test somewhere
// outside the view to put things; the solidity test uses a room 4000 wide for that. Members are
// built in the order they are declared, so m_sprites comes after the enemy world and is destroyed
// before it.
TurretWorld::TurretWorld(const std::vector<int32_t>& turrets, int roomSpeed, const std::string& room, int width,
                         int height)
    : enemies({.room = room, .width = width, .height = height, .speed = roomSpeed, .viewWidth = 1920, .viewHeight = 1080,
               .controller = false},
              {}, {}, TurretParents(), TurretEvents(turrets)),
      m_sprites(FindSprite)
{
    // audio_is_playing is recorded too, and answers as the check sets it.
    enemies.RecordToo({"draw_set_colour", "draw_set_alpha", "draw_ellipse", "draw_line", "draw_line_width", "draw_arrow",
                       "draw_circle", "draw_set_circle_precision", "draw_primitive_begin", "draw_vertex",
                       "draw_primitive_end", "draw_sprite_ext", "draw_self", "audio_is_playing"},
                      [](const std::string& function, const std::vector<double>&) {
                          // The other functions in the list answer 0, which is enough for drawing
                          // calls whose result is not used.
                          return function == "audio_is_playing" && g_playing ? 1.0 : 0.0;
                      });
    // This one is replaced and not recorded, so CallsTo does not report it through the list above.
    Code_Function_ReplaceHandler("audio_emitter_exists", EmitterExists);
    // Both pieces of file-wide state are cleared before recording starts, so a test cannot see the
    // sound setting or the script calls of the test before it.
    g_playing = false;
    g_scriptCalls.clear();
    GameScriptCalls_Record(&g_scriptCalls);
}

// The body runs before the members are destroyed, so recording has already stopped when the enemy
// world is torn down.
TurretWorld::~TurretWorld()
{
    // Detaching comes before clearing, so nothing can be added to the emptied list.
    GameScriptCalls_Record(nullptr);
    g_scriptCalls.clear();
}

// A negative sprite, the default, leaves the instance with the sprite the enemy world gave it.
CInstance* TurretWorld::Make(int32_t object, double x, double y, int32_t sprite)
{
    if (sprite < 0) return enemies.Make(object, x, y);
    // The sprite is there before the Create runs, as the object's own would be.
    CInstance* made = enemies.Make(object, x, y);
    // The sprite is written straight into the field, so the box has to be marked stale by hand;
    // otherwise a collision test could still use the box of the former sprite.
    made->spriteIndex = sprite;
    made->bboxDirty = true;
    return made;
}

// Unlike Make, this forces sprite 0 whatever the object is, so head and gel bodies collide with
// the same box. At x 2919 the body ends at 2935, one pixel short of a spr_circle128 collider
// standing at 3000.
CInstance* TurretWorld::Body(int32_t object, double x, double y)
{
    CInstance* body = enemies.Make(object, x, y);
    body->spriteIndex = 0;
    body->bboxDirty = true;
    return body;
}

// Empties both logs together, so CallsTo and ScriptCallsTo count from the same moment. Instances,
// alarms and the audio answer are left as they are.
void TurretWorld::ClearCalls()
{
    enemies.builtins.clear();
    g_scriptCalls.clear();
}

// Filters the shared list by script entry, one inner vector per call. It reads whatever the
// current world has recorded and is empty once that world is gone.
std::vector<std::vector<double>> ScriptCallsTo(GameScriptEntry script)
{
    return world_kit::ScriptArguments(g_scriptCalls, script);
}

// Holds until the next call or until another TurretWorld is built.
void SetSoundPlaying(bool playing) { g_playing = playing; }


}  // namespace turret_test
