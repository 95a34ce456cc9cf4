// obj_tri_up_multi: the layered triangle wall whose apex points up (the design is in
// triangle_walls.cpp).
#include "game/foundation/compiled_entries.h"
#include "game/layered_walls/triangle_walls.h"

void ksl_Object_obj_tri_up_multi_Create_0(CInstance* self, CInstance* other)
{
    // Creation takes no apex, so nothing here tells the shared code which way the triangle points.
    TriangleWall_Create("ksl_Object_obj_tri_up_multi_Create_0", self, other);
}

void ksl_Object_obj_tri_up_multi_Alarm_0(CInstance* self, CInstance* other)
{
    TriangleWall_Inherited("ksl_Object_obj_tri_up_multi_Alarm_0", self, other);
}

void ksl_Object_obj_tri_up_multi_Step_0(CInstance* self, CInstance* other)
{
    // The step goes through the same helper as alarm 0; the entry name tells the two calls apart.
    TriangleWall_Inherited("ksl_Object_obj_tri_up_multi_Step_0", self, other);
}

void ksl_Object_obj_tri_up_multi_Collision_152(CInstance* self, CInstance* other)
{
    // Painting starts from this collision event, not from the step.
    TriangleWall_Paint("ksl_Object_obj_tri_up_multi_Collision_152", self, other);
}

void ksl_Object_obj_tri_up_multi_Destroy_0(CInstance* self, CInstance* other)
{
    TriangleWall_Destroy("ksl_Object_obj_tri_up_multi_Destroy_0", self, other);
}

void ksl_Object_obj_tri_up_multi_Draw_0(CInstance* self, CInstance* other)
{
    // The apex is passed to drawing alone; the other events make the same calls whatever the
    // orientation.
    TriangleWall_Draw(TriangleApex::Up, "ksl_Object_obj_tri_up_multi_Draw_0", self, other);
}
