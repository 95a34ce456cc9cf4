/*
 * Sets up a small room in which the orbs, the triangle goon, the projectiles, the prince and the
 * spinning marker run their compiled event code under test. The constructor hands the tables of
 * create, destroy, parent and step entries to the enemy world, then sets the globals, frees the
 * view and starts the recording. Tests make instances, run frames or call events themselves, and
 * read back the recorded script and builtin calls. The recorder is global and points into the
 * living world, so the destructor has to detach it. The view helpers act on the current room and
 * need a world to exist first.
 */
#include "triangle_world.h"

#include <cmath>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/triangles/triangle_assets.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace triangle_test {

namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace fn = game_function;
using triangle_asset::obj_orb_projectile;

// The prince's mask as its box (223 x 193, origin (111, 129)); sprites 0 to 3 are 16-pixel boxes.
bool FindSprite(int32_t index, InstanceSpriteInfo& out)
{
    // Only the prince needs a mask of its own; for any other index the shared box lookup decides,
    // including whether the sprite exists.
    if (index != game_sprite::spr_triangle_prince) return room_test::FindBoxSprite(index, out);
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 223;
    out.height = 193;
    out.originX = 111;
    out.originY = 129;
    // The box edges are inclusive, so 0 to 222 covers 223 pixels and 0 to 192 covers 193.
    out.box = InstanceBox{0, 0, 222, 192};
    return true;
}

// Takes the list by value, so the caller's own is left alone, and appends the family's events
// after the test's. Neither draw events nor the prince's step are bound here: tests call the
// former directly, and a test that needs the latter passes it in.
std::vector<enemy_test::EventBinding> WithOrbEvents(std::vector<enemy_test::EventBinding> events)
{
    using triangle_asset::obj_triangle_projectile;
    events.push_back({obj::obj_triangle_goon_multi, EventType::Step, 0, ksl_Object_obj_triangle_goon_multi_Step_0});
    // Step number 1 is the begin step, which runs ahead of the normal step, number 0, within a
    // frame.
    events.push_back({obj_triangle_projectile, EventType::Step, 1, ksl_Object_obj_triangle_projectile_Step_1});
    events.push_back({obj_triangle_projectile, EventType::Step, 0, ksl_Object_obj_triangle_projectile_Step_0});
    events.push_back({triangle_asset::obj_triangle_spin, EventType::Alarm, 0, ksl_Object_obj_triangle_spin_Alarm_0});
    events.push_back({obj::obj_orb64_multi, EventType::Step, 0, ksl_Object_obj_orb64_multi_Step_0});
    events.push_back({obj::obj_orb128_multi, EventType::Step, 0, ksl_Object_obj_orb128_multi_Step_0});
    events.push_back({obj_orb_projectile, EventType::Step, 1, ksl_Object_obj_orb_projectile_Step_1});
    events.push_back({obj_orb_projectile, EventType::Step, 0, ksl_Object_obj_orb_projectile_Step_0});
    events.push_back({triangle_asset::obj_prince_circle, EventType::Step, 0, ksl_Object_obj_prince_circle_Step_0});
    return events;
}

}  // namespace

// The parent table puts the orbs, the orb projectile and the goon under the invincible enemy
// parent. It names no parent for the triangle projectile, the marker, the prince or his circle.
TriangleWorld::TriangleWorld(int roomSpeed, int width, int height, const std::vector<enemy_test::EventBinding>& events)
    : enemies({.room = "room_art", .width = width, .height = height, .speed = roomSpeed},
              {{obj::obj_orb64_multi, ksl_Object_obj_orb64_multi_Create_0},
               {obj::obj_orb128_multi, ksl_Object_obj_orb128_multi_Create_0},
               {obj_orb_projectile, ksl_Object_obj_orb_projectile_Create_0},
               {obj::obj_triangle_goon_multi, ksl_Object_obj_triangle_goon_multi_Create_0},
               {triangle_asset::obj_triangle_projectile, ksl_Object_obj_triangle_projectile_Create_0},
               {triangle_asset::obj_triangle_spin, ksl_Object_obj_triangle_spin_Create_0},
               {obj::obj_triangle_prince_multi, ksl_Object_obj_triangle_prince_multi_Create_0},
               {triangle_asset::obj_prince_circle, ksl_Object_obj_prince_circle_Create_0}},
              {{obj_orb_projectile, ksl_Object_obj_orb_projectile_Destroy_0},
               {obj::obj_triangle_goon_multi, ksl_Object_obj_triangle_goon_multi_Destroy_0},
               {triangle_asset::obj_triangle_projectile, ksl_Object_obj_triangle_projectile_Destroy_0},
               {triangle_asset::obj_triangle_spin, ksl_Object_obj_triangle_spin_Destroy_0},
               {obj::obj_triangle_prince_multi, ksl_Object_obj_triangle_prince_multi_Destroy_0}},
              {{obj::obj_orb64_multi, obj::obj_invincible_enemy_parent},
               {obj::obj_orb128_multi, obj::obj_invincible_enemy_parent},
               {obj_orb_projectile, obj::obj_invincible_enemy_parent},
               {obj::obj_triangle_goon_multi, obj::obj_invincible_enemy_parent}},
              WithOrbEvents(events)),
      m_sprites(FindSprite)
{
    // Set here so that the globals hold before a test makes its first instance.
    Cell_Set(Global_Cell(global_slot::numParticlePaint), 1.0);
    Cell_Set(Global_Cell(global_slot::room_type), 0.0);
    // With no object to follow, the view stays where PlaceView puts it.
    FollowWithView(-1);
    GameScriptCalls_Record(&scripts);
    // The fill tests count these drawing calls, so they have to be added to the recorded builtins.
    enemies.RecordToo({"draw_primitive_begin", "draw_vertex", "draw_primitive_end", "draw_triangle", "draw_set_alpha",
                       "draw_set_colour", "draw_set_blend_mode"});
}

TriangleWorld::~TriangleWorld()
{
    // Otherwise the global recorder would keep pointing at a list that dies with this world.
    GameScriptCalls_Record(nullptr);
}

CInstance* TriangleWorld::WallGrid() { return m_grid.Make(enemies, true); }

int TriangleWorld::AddWall(const Wall& wall, const std::vector<std::pair<int, int>>& cells)
{
    return m_grid.Add({wall.x, wall.y, wall.type, wall.group, wall.painted}, cells);
}

void TriangleWorld::SetGroupActive(int group, double active) { m_grid.SetGroupActive(group, active); }

// Gives one argument list per recorded call, in an outer list, so comparing the whole result also
// catches an extra or a missing call.
std::vector<std::vector<double>> TriangleWorld::ScriptCalls(GameScriptEntry script) const
{
    return world_kit::ScriptArguments(scripts, script);
}

// Empties both records, the scripts' and the builtins'; clearing one alone would leave earlier
// calls in later counts.
void TriangleWorld::ClearRecords()
{
    scripts.clear();
    enemies.builtins.clear();
}

void FollowWithView(int32_t object) { Room_Current()->views[0].followObject = object; }

// Changes view 0 only, giving its left and top edge and its size in room coordinates. It takes
// effect for whatever runs next, so call it before the frame that should see it.
void PlaceView(float x, float y, float width, float height)
{
    RoomView& view = Room_Current()->views[0];
    view.viewX = x;
    view.viewY = y;
    view.viewWidth = width;
    view.viewHeight = height;
}

}  // namespace triangle_test
