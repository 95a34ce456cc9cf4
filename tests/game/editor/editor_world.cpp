#include "editor_world.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance_id_map.h"
#include "core/instance_record_state.h"
#include "game/editor/rectangle_editor.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "runner/app/builtin_registrars.h"
#include "runner/app/engine_state.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_link_record.h"

namespace editor_kit {

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

constexpr int32_t kInstanceSlots = instance_slot::slot_count;
constexpr int32_t kObjectCount = obj::obj_path_editor + 1;

void SetGlobal(int32_t variable, double value) { Cell_Set(Global_Cell(variable), value); }

double Element(CInstance* self, int32_t variable, int index)
{
    return Cell_ElementReal(Self_Cell(self, variable), ArrayIndex_Pack(0, index));
}

// The whole columns and rows a loop over a real count visits.
int32_t Whole(double count) { return int32_t(std::ceil(count - 1e-10)); }

// True when a cell array [column, row] holds no column at or past `columns` and no row at or past
// `rows` (its first index is the array's row, its second the element within that row).
bool Within(CInstance* holder, int32_t variable, int32_t columns, int32_t rows)
{
    const ScriptValue& cell = Self_Cell(holder, variable);
    if (!cell.Is(ValueKind::Array) || cell.arr == nullptr) return true;
    if (cell.arr->rowCount > columns) return false;
    for (int32_t column = 0; column < cell.arr->rowCount; ++column)
        if (cell.arr->rows[column].length > rows) return false;
    return true;
}

bool EditorWithin(CInstance* editor, std::initializer_list<int32_t> arrays, int32_t wideSlot, int32_t highSlot)
{
    const int32_t columns = Whole(Self_Real(editor, wideSlot)), rows = Whole(Self_Real(editor, highSlot));
    for (int k = 0; k < 16; ++k) {
        const double layer = Element(editor, slot::layer, k);
        for (int g = 0; g < 16; ++g) {
            CInstance* group = Instance_FindById(int32_t(Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real()));
            if (group == nullptr) return false;
            for (int32_t array : arrays)
                if (!Within(group, array, columns, rows)) return false;
        }
    }
    return true;
}

}  // namespace

EditorWorldGuard::EditorWorldGuard()
{
    Engine_ResetState();
    Runner_Wire();
    Code_Function_FreeAll();
    InitKSLFunctions();
    BuiltinVariables_Init();
    Runner_ResolveLinkNames(CompiledGame_LinkRecord());
    InstanceRecordState_Get().variableCount = kInstanceSlots;
    GlobalVar_CreateObject(kInstanceSlots);
}

EditorWorldGuard::~EditorWorldGuard()
{
    Code_Function_FreeAll();
    BuiltinVariable_FreeAll();
    Engine_ResetState();
}

EditorWorld::EditorWorld()
{
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < kObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    event_test::On(objects[obj::obj_rectangle_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_rectangle_editor_Create_0));
    event_test::On(objects[obj::obj_triangle_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_triangle_editor_Create_0));
    event_test::On(objects[obj::obj_triangle_editor_90rotate], EventType::Create, 0,
                   m_world.Bind(ksl_Object_obj_triangle_editor_90rotate_Create_0));
    m_world.Load(objects);
    m_world.room.width = 1280;
    m_world.room.height = 720;
    for (int32_t count : {global::editor_maxlayers, global::editor_maxgroups, global::editor_max_subgroups}) SetGlobal(count, 16);
    for (int32_t current : {global::editor_currentlayer, global::editor_currentgroup, global::editor_current_subgroup})
        SetGlobal(current, 0);
    SetGlobal(global::max_color_palettes, 9);
    SetGlobal(global::first_colour + palette::wallColor, palette::Value(palette::kColours[palette::wallColor]));
    SetGlobal(global::global_blend_mode, 0);
    SetGlobal(global::delay_sound_max, 67);
    for (int index = 0; index < 67; ++index) Cell_SetElement(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, index), index);
    rectangle = Command_CreateInstance(obj::obj_rectangle_editor, 0.0f, 0.0f);
    triangle = Command_CreateInstance(obj::obj_triangle_editor, 0.0f, 0.0f);
    rotated = Command_CreateInstance(obj::obj_triangle_editor_90rotate, 0.0f, 0.0f);
}

EditorWorld::~EditorWorld() = default;

void EditorWorld::Load(const std::string& levelText)
{
    {
        GameCode code(rectangle, rectangle, "editor_kit::Load");
        code.Call(game_function::ini_open_from_string, levelText.c_str());
        RectangleEditor_Load(code);
        code.Call(game_function::ini_close);
    }
    for (auto [editor, twin] : {std::pair{triangle, &triangle_editor::kUpDown}, std::pair{rotated, &triangle_editor::kLeftRight}}) {
        GameCode code(editor, editor, "editor_kit::Load");
        code.Call(game_function::ini_open_from_string, levelText.c_str());
        triangle_editor::Load(code, *twin);
        code.Call(game_function::ini_close);
    }
}

bool EditorWorld::CellsWithinGrids() const
{
    return EditorWithin(rectangle, {slot::rect_active, slot::type}, slot::num_of_rect_wide, slot::num_of_rect_high) &&
           EditorWithin(triangle, {slot::triangle_pointup_active, slot::triangle_pointdown_active},
                        slot::num_of_triangles_wide, slot::num_of_triangles_high) &&
           EditorWithin(rotated, {slot::triangle_left_active, slot::triangle_right_active},
                        slot::num_of_triangles_wide, slot::num_of_triangles_high);
}

}  // namespace editor_kit
