// obj_wall_diamond_multi: the diamond, painted only by the first body and only while visible (the
// design is in body_walls.cpp).
#include "game/foundation/compiled_entries.h"
#include "game/layered_walls/body_walls.h"

namespace {

// Paint, Draw and Destroy are all handed this one record, so a change here reaches those three
// events together. Create, the inherited events and the projectile hit are not given it and cannot
// depend on it. paintSound holds the script itself, not a sound index.
constexpr BodyWallKind kKind{.paintsOnlyWhenVisible = true, .square = false, .paintSound = ksl_Script_wall_paintSound_blipBlop};

}  // namespace

void ksl_Object_obj_wall_diamond_multi_Create_0(CInstance* self, CInstance* other)
{
    BodyWall_Create("ksl_Object_obj_wall_diamond_multi_Create_0", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Alarm_0(CInstance* self, CInstance* other)
{
    // Goes through the same inherited call as the step event, so the diamond adds no counting of
    // its own at this point.
    BodyWall_Inherited("ksl_Object_obj_wall_diamond_multi_Alarm_0", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Step_0(CInstance* self, CInstance* other)
{
    BodyWall_Inherited("ksl_Object_obj_wall_diamond_multi_Step_0", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Collision_152(CInstance* self, CInstance* other)
{
    BodyWall_Paint(kKind, "ksl_Object_obj_wall_diamond_multi_Collision_152", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Collision_178(CInstance* self, CInstance* other)
{
    // No kKind is passed, so paintsOnlyWhenVisible has no say in a projectile hit.
    BodyWall_ProjectileHit("ksl_Object_obj_wall_diamond_multi_Collision_178", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Draw_0(CInstance* self, CInstance* other)
{
    BodyWall_Draw(kKind, "ksl_Object_obj_wall_diamond_multi_Draw_0", self, other);
}

void ksl_Object_obj_wall_diamond_multi_Destroy_0(CInstance* self, CInstance* other)
{
    BodyWall_Destroy(kKind, "ksl_Object_obj_wall_diamond_multi_Destroy_0", self, other);
}
