// obj_circ_follows_soft: the following circles; the inner circle turns towards the head (room_insidetwocircles).
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/following_circles.h"

void ksl_Object_obj_circ_follows_soft_Create_0(CInstance* self, CInstance* other)
{
    // The shared functions reach the instance only through this object, so their slots are read
    // and written on self.
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft_Create_0");
    following_circles::Create(code);
}

void ksl_Object_obj_circ_follows_soft_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft_Step_0");
    // With 0 added, a head straight to the right gives dir = 0 and an inner centre 192 pixels
    // right of the fixed point.
    following_circles::Step(code, 0.0);
}

void ksl_Object_obj_circ_follows_soft_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft_Draw_0");
    following_circles::Draw(code);
}
