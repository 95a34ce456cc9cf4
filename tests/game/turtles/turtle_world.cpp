/*
 * Sets up a small simulated room in which the turtle objects and the straight shooter run their
 * compiled events without the whole game. The constructor binds events and parents, and fakes the
 * sound and drawing built-ins with fixed answers. Instances then come from Make, which ReadyTurtle
 * builds on, while the wall calls go through a grid helper tied to the same enemy world. That
 * world also keeps the record of built-in calls that tests read back afterwards.
 */
#include "turtle_world.h"


#include "core/event_numbers.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_assets.h"

namespace turtle_test {

namespace {

namespace obj = game_object;
using enemy_test::BuiltinOf;
using enemy_test::SetVar;
using enemy_test::VarOf;


// Answers for the two turtle sprites itself and hands any other index to FindBoxSprite. A side of
// 0 doubles as the mark for "not a turtle sprite".
bool FindSprite(int32_t index, InstanceSpriteInfo& out)
{
    int32_t side = 0;
    if (index == turtle_asset::spr_turtle) side = 128;
    if (index == turtle_asset::spr_bigTurtle) side = 256;
    if (side == 0) return room_test::FindBoxSprite(index, out);
    // Clears what the caller left in out, so the fields not set below hold their defaults.
    out = InstanceSpriteInfo{};
    out.frameCount = 2;
    out.width = side;
    out.height = side;
    // The box edges are inclusive, hence the minus one: a side of 128 gives 0 to 127, which is 128
    // pixels.
    out.box = InstanceBox{0, 0, side - 1, side - 1};
    return true;
}

}  // namespace

// The lists go in the order Create, Destroy, parents, then further events. Parents can chain:
// obj_orange_multi leads to obj_turtle, and from there to obj_enemyMobile_Parent. The member
// enemies is declared first, so it is built before m_sprites and m_grid and outlives them.
TurtleWorld::TurtleWorld(int roomSpeed, int width, int height, const std::string& room)
    : enemies({.room = room, .width = width, .height = height, .speed = roomSpeed},
              {{obj::obj_turtle, ksl_Object_obj_turtle_Create_0},
               {obj::obj_turtle_multi, ksl_Object_obj_turtle_multi_Create_0},
               {obj::obj_bigTurtle_multi, ksl_Object_obj_bigTurtle_multi_Create_0},
               {obj::obj_orange_multi, ksl_Object_obj_orange_multi_Create_0},
               {obj::obj_straightshot_multi, ksl_Object_obj_straightshot_multi_Create_0}},
              {{obj::obj_turtle, ksl_Object_obj_turtle_Destroy_0},
               {obj::obj_turtle_multi, ksl_Object_obj_turtle_multi_Destroy_0},
               {obj::obj_bigTurtle_multi, ksl_Object_obj_bigTurtle_multi_Destroy_0},
               {obj::obj_orange_multi, ksl_Object_obj_orange_multi_Destroy_0},
               {obj::obj_straightshot_multi, ksl_Object_obj_straightshot_multi_Destroy_0}},
              {{obj::obj_turtle, turtle_asset::obj_enemyMobile_Parent},
               {obj::obj_turtle_multi, turtle_asset::obj_enemyMobile_Parent},
               {obj::obj_bigTurtle_multi, turtle_asset::obj_enemyMobile_Parent},
               {obj::obj_orange_multi, obj::obj_turtle},
               {obj::obj_wall, obj::obj_wallParent},
               {obj::obj_wall32_multi, obj::obj_wallParent_multi}},
              {{obj::obj_straightshot_multi, EventType::Step, 0, ksl_Object_obj_straightshot_multi_Step_0},
               {obj::obj_straightshot_multi, EventType::Step, 2, ksl_Object_obj_straightshot_multi_Step_2}}),
      m_sprites(FindSprite)
{
    // The emitters made are number 7; a sound played on one is voice 1.
    enemies.RecordToo({"audio_emitter_create", "audio_emitter_position", "audio_emitter_pitch", "audio_emitter_free",
                       "audio_play_sound_on", "draw_set_colour", "draw_set_alpha", "draw_set_blend_mode", "draw_rectangle",
                       "draw_ellipse", "action_draw_rectangle", "action_draw_sprite", "draw_primitive_begin", "draw_vertex",
                       "draw_primitive_end"},
                      [](const std::string& function, const std::vector<double>&) {
                          if (function == "audio_emitter_create") return 7.0;
                          // The other names in the list, such as the emitter's position and the
                          // drawing calls, answer 0.
                          return function == "audio_play_sound_on" ? 1.0 : 0.0;
                      });
    // The game's set-up leaves easy mode on; the head's hurt reads it.
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
}


CInstance* TurtleWorld::Make(int32_t object, double x, double y, int32_t sprite)
{
    CInstance* made = enemies.Make(object, x, y);
    // Index 0 is a real sprite, so only a negative index, the default, keeps the sprite the
    // instance already has.
    if (sprite >= 0) {
        made->spriteIndex = sprite;
        // The sprite changed after the instance was made, so a box worked out earlier would have
        // the wrong size; the flag marks it as out of date.
        made->bboxDirty = true;
    }
    return made;
}

// Only obj_bigTurtle_multi gets the 256-pixel sprite; any other object passed here gets the
// 128-pixel one.
CInstance* TurtleWorld::ReadyTurtle(int32_t object, double x, double y)
{
    CInstance* turtle =
        Make(object, x, y, object == obj::obj_bigTurtle_multi ? turtle_asset::spr_bigTurtle : turtle_asset::spr_turtle);
    // Set after Make, so that it replaces any value given at creation; being below zero, it is
    // already past the end of the countdown.
    enemy_test::SetVar(turtle, instance_slot::grow, -0.2);
    return turtle;
}

CInstance* TurtleWorld::WallGrid() { return m_grid.Make(enemies, false); }

int TurtleWorld::AddWall(const GridWall& wall, const std::vector<std::pair<int, int>>& cells)
{
    // The last field is 0 for every wall added this way, as GridWall has no member for it.
    return m_grid.Add({wall.x, wall.y, wall.type, wall.group, 0}, cells);
}

void TurtleWorld::SetGroupActive(int group, double active) { m_grid.SetGroupActive(group, active); }

// Returns the list by value, so calls recorded later need a fresh request.
std::vector<BuiltinCall> TurtleWorld::CallsTo(const std::string& function) const { return enemies.CallsTo(function); }

}  // namespace turtle_test
