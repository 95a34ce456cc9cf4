// obj_triangle_editor_90rotate: the triangle editor of triangles pointing left and right (its events are the twins' shared code,
// triangle_editor.h).
#include "game/editor/triangle_editor.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

void ksl_Object_obj_triangle_editor_90rotate_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_90rotate_Create_0");
    triangle_editor::Create(code, triangle_editor::kLeftRight);
}

void ksl_Object_obj_triangle_editor_90rotate_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_90rotate_Step_0");
    triangle_editor::Step(code, triangle_editor::kLeftRight);
}

void ksl_Object_obj_triangle_editor_90rotate_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_90rotate_Draw_0");
    triangle_editor::Draw(code, triangle_editor::kLeftRight);
}
