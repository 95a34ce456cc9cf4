/*
 * Builds a small world with the level editors in it, loads level texts into them and puts the
 * world back afterwards, so that one world can take many texts. The constructor registers the
 * editors' create events, sets the globals, creates the instances and then remembers their state.
 * Load runs the game's own loaders over one opened text and adds to what is already there; Reset
 * writes the remembered state back. CellsWithinGrids and PathsWellFormed check what a load left
 * behind, and StateText prints the state so that two moments can be compared.
 */
#include "editor_world.h"

#include "game/world_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance_id_map.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "game/editor/color_editor.h"
#include "game/editor/enemy_editor.h"
#include "game/editor/path_editor.h"
#include "game/editor/rectangle_editor.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "library/ds_list.h"
#include "library/ds_native.h"

namespace editor_kit {

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

// The bound for StateText's walk over an instance's slots, so that a variable the loaders touch
// without being listed for the reset still shows up in a comparison.
constexpr int32_t kInstanceSlots = instance_slot::slot_count;
// Object records are found by their index, so the table has to reach the highest object that gets
// an event. An editor added with a higher index needs a larger count.
constexpr int32_t kObjectCount = obj::obj_path_editor + 1;

using world_kit::Element;
using world_kit::SetGlobal;

// The whole columns and rows a loop over a real count visits.
int32_t Whole(double count) { return int32_t(std::ceil(count - 1e-10)); }

// True when a cell array [column, row] holds no column at or past `columns` and no row at or past
// `rows` (its first index is the array's row, its second the element within that row).
bool Within(CInstance* holder, int32_t variable, int32_t columns, int32_t rows)
{
    // A slot that is no array, or an array without storage, has no cell that could lie outside.
    const ScriptValue& cell = Self_Cell(holder, variable);
    if (!cell.Is(ValueKind::Array) || cell.arr == nullptr) return true;
    // The lengths are tested and not the values: writing past the grid makes the array grow, so
    // even a 0 written outside is found.
    if (cell.arr->rowCount > columns) return false;
    for (int32_t column = 0; column < cell.arr->rowCount; ++column)
        if (cell.arr->rows[column].length > rows) return false;
    return true;
}

// The editor's layer holders, each followed by its group holders.
std::vector<CInstance*> Holders(CInstance* editor)
{
    // Two layers of three groups give eight entries: layer 0, its three groups, layer 1, its three
    // groups. An id that finds no instance stays in the list as null, and the callers deal with
    // it.
    std::vector<CInstance*> holders;
    const int32_t layers = Whole(Self_Real(editor, slot::max_layers)), groups = Whole(Self_Real(editor, slot::max_groups));
    for (int k = 0; k < layers; ++k) {
        const double layer = Element(editor, slot::layer, k);
        holders.push_back(Instance_FindById(int32_t(layer)));
        for (int g = 0; g < groups; ++g)
            holders.push_back(Instance_FindById(int32_t(Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real())));
    }
    return holders;
}

bool EditorWithin(CInstance* editor, const std::vector<CInstance*>& holders, std::initializer_list<int32_t> arrays,
                  int32_t wideSlot, int32_t highSlot)
{
    // Whole rounds a fractional grid size up, as a loop that runs while the index is below it
    // does: 22.5 gives 23 rows, indices 0 to 22. Taking off 1e-10 first keeps a tiny excess over
    // 23 from adding a row.
    const int32_t columns = Whole(Self_Real(editor, wideSlot)), rows = Whole(Self_Real(editor, highSlot));
    for (CInstance* holder : holders) {
        // A holder that was not found fails the check; otherwise its cells would pass without
        // being looked at.
        if (holder == nullptr) return false;
        for (int32_t array : arrays)
            if (!Within(holder, array, columns, rows)) return false;
    }
    return true;
}

// What the loaders write besides cells: the editors' loop counters and counts, the layers' room
// types, the groups' settings.
constexpr int32_t kEditorVariables[] = {slot::k,          slot::g,           slot::i,            slot::a,
                                        slot::b,          slot::max_wall,    slot::max_tri_up,   slot::max_tri_down,
                                        slot::max_tri_left, slot::max_tri_right, slot::max_enemy, slot::max_path};
// One list serves layer and group holders alike. A slot that a holder does not have is remembered
// as unset.
constexpr int32_t kHolderVariables[] = {slot::room_type,    slot::subgroup,           slot::subgroup_master,
                                        slot::delay,        slot::delay_sound,        slot::delay_leadup,
                                        slot::delay_leadup_sound, slot::animation_type, slot::origin,
                                        slot::path_type};

// The group holders of the path editor (its layer holders left out).
std::vector<CInstance*> PathGroups(CInstance* paths)
{
    std::vector<CInstance*> groups;
    // Holders mixes both kinds, so the object index tells the groups from the layers; nulls are
    // dropped here.
    for (CInstance* holder : Holders(paths))
        if (holder && holder->objectIndex == obj::obj_group) groups.push_back(holder);
    return groups;
}

double ListSize(CInstance* any, double list)
{
    GameCode code(any, any, "editor_kit::ListSize");
    return code.Call(game_function::ds_list_size, list).Real();
}

// Whether `count` values hold the same bytes, compared word by word. The reset compares every row
// of the world's cell arrays after each input (half a megabyte in the fuzz world): memcmp there
// checked both whole ranges for the address sanitizer and handed each call to the fuzzer, and so
// did this loop's loads when checked one by one. The rows are the world's own, live while it does.
__attribute__((no_sanitize_address)) bool SameBytes(const ScriptValue* left, const ScriptValue* right, size_t count)
{
    // The comparison goes in steps of eight bytes, so a value's size must be a multiple of that or
    // its tail would be left out.
    static_assert(sizeof(ScriptValue) % sizeof(uint64_t) == 0);
    const size_t words = count * (sizeof(ScriptValue) / sizeof(uint64_t));
    const auto* a = reinterpret_cast<const unsigned char*>(left);
    const auto* b = reinterpret_cast<const unsigned char*>(right);
    for (size_t word = 0; word < words; ++word) {
        uint64_t x, y;
        // Copying into a uint64_t reads the bytes without breaking the aliasing rules.
        std::memcpy(&x, a + word * sizeof x, sizeof x);
        std::memcpy(&y, b + word * sizeof y, sizeof y);
        // Different bytes need not mean different values: 0.0 and -0.0 compare unequal here. For
        // the reset that costs one more write and does no harm.
        if (x != y) return false;
    }
    return true;
}

// Writes a value so that equal states give equal text. Arrays are written by recursion, one pair
// of round brackets for each storage row: a single row with 0 and 1 becomes [(0 1 )].
void AppendValue(std::string& text, const ScriptValue& value)
{
    char number[32];
    if (value.Is(ValueKind::Real)) {
        // Seventeen significant digits tell any two different doubles apart. The longest result,
        // such as -1.7976931348623157e+308, has 24 characters and fits the buffer.
        std::snprintf(number, sizeof number, "%.17g", value.real);
        text += number;
    } else if (value.Is(ValueKind::String)) {
        const char* chars = ScriptValue_GetText(value);
        text += '"';
        text += chars ? chars : "";
        text += '"';
    } else if (value.Is(ValueKind::Array)) {
        text += '[';
        for (int32_t row = 0; value.arr && row < value.arr->rowCount; ++row) {
            text += '(';
            for (int32_t element = 0; element < value.arr->rows[row].length; ++element) {
                AppendValue(text, value.arr->rows[row].values[element]);
                text += ' ';
            }
            text += ')';
        }
        text += ']';
    } else {
        // For other kinds just the kind's number is written, so two values of the same such kind
        // look equal in the text.
        text += "<kind " + std::to_string(value.Kind()) + ">";
    }
}

}  // namespace

EditorWorld::EditorWorld(int32_t layers, int32_t groups, int32_t roomWidth, int32_t roomHeight)
{
    std::vector<container_writer::ObjectRecord> objects;
    // Every index gets a record, also those without events, so that a record's place in the vector
    // is its object index.
    for (int32_t index = 0; index < kObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    event_test::On(objects[obj::obj_rectangle_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_rectangle_editor_Create_0));
    event_test::On(objects[obj::obj_enemy_editor_grid], EventType::Create, 0, m_world.Bind(ksl_Object_obj_enemy_editor_grid_Create_0));
    event_test::On(objects[obj::obj_triangle_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_triangle_editor_Create_0));
    event_test::On(objects[obj::obj_triangle_editor_90rotate], EventType::Create, 0,
                   m_world.Bind(ksl_Object_obj_triangle_editor_90rotate_Create_0));
    event_test::On(objects[obj::obj_path_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_path_editor_Create_0));
    event_test::On(objects[obj::obj_color_editor], EventType::Create, 0, m_world.Bind(ksl_Object_obj_color_editor_Create_0));
    event_test::On(objects[color_editor::obj_gradient_editor], EventType::Create, 0,
                   m_world.Bind(ksl_Object_obj_gradient_editor_Create_0));
    // The objects are loaded with their events already attached; the instances can be created
    // after this.
    m_world.Load(objects);
    m_world.room.width = roomWidth;
    m_world.room.height = roomHeight;
    // The create events run inside Command_CreateInstance below, so the room size and the globals
    // have to be in place by now. The layer and group counts given here decide how many holders
    // the editors make.
    SetGlobal(global::editor_maxlayers, layers);
    SetGlobal(global::editor_maxgroups, groups);
    SetGlobal(global::editor_max_subgroups, 16);
    for (int32_t current : {global::editor_currentlayer, global::editor_currentgroup, global::editor_current_subgroup})
        SetGlobal(current, 0);
    SetGlobal(global::max_color_palettes, 9);
    SetGlobal(global::first_colour + palette::wallColor, palette::Value(palette::kColours[palette::wallColor]));
    SetGlobal(global::global_blend_mode, 0);
    SetGlobal(global::delay_sound_max, 67);
    // Entry n holds n, and the 67 entries match delay_sound_max, so a sound's index and its value
    // are the same number.
    for (int index = 0; index < 67; ++index) Cell_SetElement(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, index), index);
    rectangle = Command_CreateInstance(obj::obj_rectangle_editor, 0.0f, 0.0f);
    // The enemy editor is not created here: its id is read from the wall editor, which therefore
    // has to be created first. The gradient editor is found in the same way through the colour
    // editor.
    enemies = Instance_FindById(int32_t(Self_Real(rectangle, slot::enemy_editor)));
    triangle = Command_CreateInstance(obj::obj_triangle_editor, 0.0f, 0.0f);
    rotated = Command_CreateInstance(obj::obj_triangle_editor_90rotate, 0.0f, 0.0f);
    paths = Command_CreateInstance(obj::obj_path_editor, 0.0f, 0.0f);
    colours = Command_CreateInstance(obj::obj_color_editor, 0.0f, 0.0f);
    gradient = Instance_FindById(int32_t(Self_Real(colours, slot::gradient)));
    // The editors' create events made their holders; nothing a load does replaces them.
    m_rectangleHolders = Holders(rectangle);
    // The holder lists are kept because the check after each input would otherwise look up every
    // holder again.
    m_enemyHolders = Holders(enemies);
    m_triangleHolders = Holders(triangle);
    m_rotatedHolders = Holders(rotated);
    m_pathGroups = PathGroups(paths);
    // Comes last, with all instances made and before any Load: whatever the state is now is what
    // Reset goes back to.
    Remember();
}

void EditorWorld::Remember()
{
    // PeekSlot looks without creating, and a slot that is not there is stored as unset. HeldValue
    // keeps the value itself, so a string or array in it outlives a later overwrite of the slot.
    const auto save = [this](CInstance* instance, int32_t variable) {
        const ScriptValue* cell = instance->PeekSlot(variable);
        m_saved.push_back({instance, variable, HeldValue(cell ? *cell : ScriptValue::MakeUnset())});
    };
    const struct {
        CInstance* editor;
        std::initializer_list<int32_t> arrays;
    } editors[] = {{rectangle, {slot::rect_active, slot::type}},
                   {enemies, {slot::enemy_active, slot::enemy_type, slot::enemy_draw_image}},
                   {triangle, {slot::triangle_pointup_active, slot::triangle_pointdown_active}},
                   {rotated, {slot::triangle_left_active, slot::triangle_right_active}}};
    // The path editor stands apart because it has no cell arrays to remember. Its points are in
    // lists, which Reset empties.
    for (CInstance* editor : {paths}) {
        for (int32_t variable : kEditorVariables) save(editor, variable);
        for (CInstance* holder : Holders(editor))
            for (int32_t variable : kHolderVariables) save(holder, variable);
    }
    for (const auto& row : editors) {
        for (int32_t variable : kEditorVariables) save(row.editor, variable);
        for (CInstance* holder : Holders(row.editor)) {
            for (int32_t variable : kHolderVariables) save(holder, variable);
            for (int32_t array : row.arrays) {
                // Layer holders have no cell arrays.
                ScriptValue* cells = holder->PeekSlot(array);
                // The cell's address is kept and used again by each Reset, so the slot must stay
                // where it is as long as the world lives.
                if (cells && cells->Is(ValueKind::Array) && cells->arr) m_cellArrays.push_back({holder, array, cells});
            }
        }
    }
    // An element as the create event left every cell: real 0.
    const ScriptValue& first = Self_Cell(m_cellArrays.front().holder, m_cellArrays.front().variable);
    // The copy is taken from the first cell of the first array, which requires at least one array
    // with a cell in it.
    const ScriptValue empty = first.arr->rows[0].values[0];
    size_t longest = 0;
    for (const CellArray& cells : m_cellArrays) {
        const ScriptValue& array = Self_Cell(cells.holder, cells.variable);
        // One template serves arrays of different heights: with rows of 23 and 18 cells it gets
        // 23, and the shorter rows are compared with its first 18.
        for (int32_t column = 0; array.arr && column < array.arr->rowCount; ++column)
            longest = std::max(longest, size_t(array.arr->rows[column].length));
    }
    m_emptyRow.assign(longest, empty);
}

void EditorWorld::Reset()
{
    for (Saved& saved : m_saved) {
        // The cell is looked up at the first Reset and its address reused from then on.
        if (saved.cell == nullptr) saved.cell = &Self_Cell(saved.instance, saved.variable);
        // Restores counters, counts and settings, including those a text set to extreme values. A
        // slot remembered as unset becomes unset again, and StateText leaves it out as if it had
        // not been there.
        Cell_Set(*saved.cell, saved.value.value);
    }
    // The path editor's groups start with empty point lists; the palette is read whole by every load.
    {
        GameCode code(paths, paths, "editor_kit::Reset");
        for (CInstance* group : m_pathGroups)
            for (int32_t points : {slot::path_point_x, slot::path_point_y}) {
                const CDS_List* list = DsList_Find(Self_Cell(group, points));
                // An empty list is skipped to save the call. An id that finds no list still goes
                // to ds_list_clear, so the case is not passed over here.
                if (list == nullptr || list->GetLength() > 0) code.Call(game_function::ds_list_clear, Self_Real(group, points));
            }
    }
    // Loading only switches cells on (and gives walls their types): a row whose bytes are those of
    // the row the create event made is passed over whole.
    for (const CellArray& cells : m_cellArrays) {
        ScriptValue& array = *cells.cell;
        // A slot that no longer holds an array has no cells to clear.
        if (!array.Is(ValueKind::Array) || array.arr == nullptr) continue;
        for (int32_t column = 0; column < array.arr->rowCount; ++column) {
            const CountedArrayRow& row = array.arr->rows[column];
            // The length is tested first, because SameBytes would read past the template for a
            // longer row. Such a row is gone through cell by cell instead.
            if (size_t(row.length) <= m_emptyRow.size() && SameBytes(row.values, m_emptyRow.data(), size_t(row.length)))
                continue;
            // After a text with one wall at column 3, row 5, column 3 is the one row of
            // rect_active that differs, and its element 5 the one cell written. Cells are set to 0
            // but the array is not shortened, so one that had grown would still differ in
            // StateText.
            for (int32_t element = 0; element < row.length; ++element)
                if (!SameBytes(&row.values[element], m_emptyRow.data(), 1))
                    Cell_SetElement(array, ArrayIndex_Pack(column, element), 0.0);
        }
    }
}

// Gives one line for each instance, an editor first and then its holders in the order of Holders.
// The order is the same at every call, so two results can be compared line by line. The colour and
// gradient editors are not included.
std::vector<std::string> EditorWorld::StateText() const
{
    std::vector<std::string> lines;
    for (CInstance* editor : {rectangle, enemies, triangle, rotated, paths}) {
        std::vector<CInstance*> instances = Holders(editor);
        instances.insert(instances.begin(), editor);
        for (CInstance* instance : instances) {
            // A holder that was not found gets a line with id -1 and no variables, which keeps the
            // later lines in their places.
            std::string text = "instance " + std::to_string(instance ? instance->id : -1) + ":";
            for (int32_t variable = 0; instance && variable < kInstanceSlots; ++variable) {
                const ScriptValue* cell = instance->PeekSlot(variable);
                if (cell == nullptr || cell->Is(ValueKind::Unset)) continue;
                text += " " + std::to_string(variable) + "=";
                AppendValue(text, *cell);
                // The slot holds just a list's id, which stays the same when points are added. The
                // points are written after it in braces so that a change in them shows.
                if (editor == paths && (variable == slot::path_point_x || variable == slot::path_point_y)) {
                    GameCode code(paths, paths, "editor_kit::StateText");
                    const double list = Cell_Real(*cell);
                    text += "{";
                    for (double n = 0; n < ListSize(paths, list); n += 1.0) {
                        AppendValue(text, code.Call(game_function::ds_list_find_value, list, n).value);
                        text += " ";
                    }
                    text += "}";
                }
            }
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

EditorWorld::~EditorWorld() = default;

void EditorWorld::Load(const std::string& levelText)
{
    // The text is opened once for all the loaders: each reads the open file and none writes it, so
    // each reads what it would read from a file of its own.
    {
        GameCode code(rectangle, rectangle, "editor_kit::Load");
        // Opened before the first loader and closed after the last one that reads it. The file
        // stays open across the blocks, while each block gives its loader its own editor as the
        // running instance.
        code.Call(game_function::ini_open_from_string, levelText.c_str());
        RectangleEditor_Load(code);
    }
    {
        GameCode code(enemies, enemies, "editor_kit::Load");
        enemy_editor::Load(code);
    }
    // One loader serves both triangle editors; the table passed along tells it which pair of
    // directions to read.
    for (auto [editor, twin] : {std::pair{triangle, &triangle_editor::kUpDown}, std::pair{rotated, &triangle_editor::kLeftRight}}) {
        GameCode code(editor, editor, "editor_kit::Load");
        triangle_editor::Load(code, *twin);
    }
    {
        GameCode code(paths, paths, "editor_kit::Load");
        path_editor::Read(code);
    }
    {
        GameCode code(colours, colours, "editor_kit::Load");
        color_editor::Read(code);
        // The palette's Read is the last to need the file. Fallback runs once it is closed, so it
        // cannot take anything from the text.
        code.Call(game_function::ini_close);
        color_editor::Fallback(code);
    }
}

bool EditorWorld::PathsWellFormed() const
{
    for (CInstance* group : m_pathGroups) {
        const double xs = ListSize(paths, Self_Real(group, slot::path_point_x));
        const double ys = ListSize(paths, Self_Real(group, slot::path_point_y));
        // Every point needs both coordinates, so lists of different length mean a half-written
        // point.
        if (xs != ys) return false;
        // The origin flag has to agree with the lists in both directions: two points with origin 0
        // fail, and so does origin 1 with empty lists.
        if ((Self_Real(group, slot::origin) > 0.5) != (xs > 0)) return false;
    }
    return true;
}

bool EditorWorld::CellsWithinGrids() const
{
    // Each editor is measured against its own grid, with the slot for the columns before the one
    // for the rows. Types and images are checked along with the active cells, since a loader could
    // write those outside too. The path editor has no grid and is left to PathsWellFormed.
    return EditorWithin(rectangle, m_rectangleHolders, {slot::rect_active, slot::type}, slot::num_of_rect_wide,
                        slot::num_of_rect_high) &&
           EditorWithin(enemies, m_enemyHolders, {slot::enemy_active, slot::enemy_type, slot::enemy_draw_image}, slot::grid_w,
                        slot::grid_h) &&
           EditorWithin(triangle, m_triangleHolders, {slot::triangle_pointup_active, slot::triangle_pointdown_active},
                        slot::num_of_triangles_wide, slot::num_of_triangles_high) &&
           EditorWithin(rotated, m_rotatedHolders, {slot::triangle_left_active, slot::triangle_right_active},
                        slot::num_of_triangles_wide, slot::num_of_triangles_high);
}

}  // namespace editor_kit
