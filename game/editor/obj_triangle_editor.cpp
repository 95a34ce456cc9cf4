// obj_triangle_editor: the triangle editor of triangles pointing up and down (its events are the twins' shared code,
// triangle_editor.h).
#include "game/editor/triangle_editor.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

void ksl_Object_obj_triangle_editor_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_Create_0");
    triangle_editor::Create(code, triangle_editor::kUpDown);
}

void ksl_Object_obj_triangle_editor_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_Step_0");
    triangle_editor::Step(code, triangle_editor::kUpDown);
}

void ksl_Object_obj_triangle_editor_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_editor_Draw_0");
    triangle_editor::Draw(code, triangle_editor::kUpDown);
}
