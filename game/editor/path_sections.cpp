// The path editor's sections of the level file. The points of layer K, group G are the keys "0"
// to n - 1 of "x path K,G" and "y path K,G", n is key "max path K,G" of the section "max path",
// and the group's settings are key "0" of "path subgroup K,G", "path subgroup master K,G" and
// "path type K,G". Only groups with a path are written.
#include <string>

#include "core/value_number_text.h"
#include "game/editor/editor_holders.h"
#include "game/editor/path_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/records_readable.h"
#include "io/ini_builtins.h"
#include "library/ds_list.h"
#include "library/ds_native.h"

namespace path_editor {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr const char* kCountSection = "max path";

// The five sections of a group in the order the save deletes them.
struct PathSections {
    PathSections(double k, double g)
        : x(PairName("x path ", k, g)), y(PairName("y path ", k, g)), subgroup(PairName("path subgroup ", k, g)),
          master(PairName("path subgroup master ", k, g)), type(PairName("path type ", k, g)), count(PairName("max path ", k, g))
    {
    }
    std::string x, y, subgroup, master, type;
    // The group's key in the section "max path".
    std::string count;
};

double ReadReal(GameCode&, const std::string& section, const char* key)
{
    // ini_read_real's own reading, without making script strings of the names for the call.
    return ini_read_real_typed(section.c_str(), key, 0.0);
}

void Write(GameCode& code, const std::string& section, const char* key, double value)
{
    code.Call(fn::ini_write_real, section.c_str(), key, value);
}

double ListSize(GameCode& code, double list) { return code.Call(fn::ds_list_size, list).Real(); }

// A group's list of point coordinates, found once for all the points a load adds to it; a list id
// that names no live list (or a game without ds_list_add) takes ds_list_add's own answer each time.
class PointList {
public:
    explicit PointList(double id)
        : m_id(ScriptValue::MakeReal(id)), m_list(fn::ds_list_add.id >= 0 ? DsList_Find(m_id) : nullptr)
    {
    }
    void Add(GameCode& code, double value) const
    {
        if (m_list != nullptr) m_list->AddReal(value);
        else code.ListAdd(m_id, value);
    }

private:
    ScriptValue m_id;
    CDS_List* m_list;
};

}  // namespace

void Load(GameCode& code)
{
    code.Line(30);
    if (!code.Call(fn::file_exists, kLevelFile).True()) return;
    code.Line(31);
    code.Call(fn::ini_open, kLevelFile);
    Read(code);
    code.Line(33);
    code.Call(fn::ini_close);
}

void Read(GameCode& code)
{
    code.Line(32);
    for (double k = 0.0; Real_Less(k, code.Real(slot::max_layers)); k += 1.0) {
        for (double g = 0.0; Real_Less(g, code.Real(slot::max_groups)); g += 1.0) {
            const PathSections sections(k, g);
            const Holder group(GroupOf(code, k, g));
            if (!group.Exists()) continue;
            group.Set(slot::subgroup, ReadReal(code, sections.subgroup, "0"));
            group.Set(slot::subgroup_master, ReadReal(code, sections.master, "0"));
            group.Set(slot::path_type, ReadReal(code, sections.type, "0"));
            code.Set(slot::max_path, code.Call(fn::ini_read_real, kCountSection, sections.count.c_str(), 0).value);
            if (Real_Above(code.Real(slot::max_path), 0.0)) group.Set(slot::origin, 1.0);
            const PointList xs(group.Real(slot::path_point_x)), ys(group.Real(slot::path_point_y));
            // A path reads no more points than the level's records may (records_readable.h): a
            // hand-edited count of 1e9 reads that many. Reading points changes neither the count, the
            // lists nor the file, so each is looked up once.
            const double count = code.Real(slot::max_path);
            const double pointsHeld = Level_RecordsReadable();
            const IniSectionReader xText(sections.x.c_str()), yText(sections.y.c_str());
            char key[kNumberTextCapacity];
            for (double i = 0.0; Real_Less(i, count) && i < pointsHeld; i += 1.0) {
                Number_FormatReal(i, key);
                xs.Add(code, xText.ReadReal(key, 0.0));
                ys.Add(code, yText.ReadReal(key, 0.0));
            }
        }
    }
}

void Save(GameCode& code)
{
    code.Line(40);
    code.Call(fn::ini_open, kLevelFile);
    code.Line(41);
    code.Call(fn::ini_section_delete, kCountSection);
    code.Line(42);
    for (double k = 0.0; Real_Less(k, code.Real(slot::max_layers)); k += 1.0) {
        for (double g = 0.0; Real_Less(g, code.Real(slot::max_groups)); g += 1.0) {
            const PathSections sections(k, g);
            for (const std::string* section : {&sections.x, &sections.y, &sections.subgroup, &sections.master, &sections.type})
                code.Call(fn::ini_section_delete, section->c_str());
        }
    }
    code.Line(43);
    for (double k = 0.0; Real_Less(k, code.Real(slot::max_layers)); k += 1.0) {
        for (double g = 0.0; Real_Less(g, code.Real(slot::max_groups)); g += 1.0) {
            const Holder group(GroupOf(code, k, g));
            if (!group.Exists() || !Real_IsTrue(group.Real(slot::origin))) continue;
            const PathSections sections(k, g);
            const double xs = group.Real(slot::path_point_x), ys = group.Real(slot::path_point_y);
            for (double i = 0.0; Real_Less(i, ListSize(code, xs)); i += 1.0) {
                const std::string key = Game_NumberText(i);
                Write(code, sections.x, key.c_str(), code.Call(fn::ds_list_find_value, xs, i).Real());
                Write(code, sections.y, key.c_str(), code.Call(fn::ds_list_find_value, ys, i).Real());
            }
            Write(code, kCountSection, sections.count.c_str(), ListSize(code, xs));
            Write(code, sections.subgroup, "0", group.Real(slot::subgroup));
            Write(code, sections.master, "0", group.Real(slot::subgroup_master));
            Write(code, sections.type, "0", group.Real(slot::path_type));
        }
    }
    code.Line(44);
    code.Call(fn::ini_close);
}

}  // namespace path_editor
