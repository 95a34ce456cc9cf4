// Path entries of the wall controller: a path walker (types 50 to 57) or a paint path (58), created
// at the path's first point and given the points read from the level text, under the sections of
// the layer being run (the level controller's wall_controller) and the entry's group.
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"
#include "game/level_reader/records_readable.h"
#include "io/ini_builtins.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace wall_code;

constexpr double kPointSpeed = 100.0;

struct PathSections {
    std::string x, y, count, type;
};

// Opens the level text and names the path's sections: "x path W,G" and so on.
PathSections OpenPath(GameCode& code, double group)
{
    code.Line(1);
    code.Call(fn::ini_open_from_string, Target_Get(obj::obj_level_controller, slot::temp_ini));
    code.Line(2);
    const std::string key = Game_NumberText(Target_Real(obj::obj_level_controller, slot::wall_controller)) + "," +
                            Game_NumberText(group);
    return {"x path " + key, "y path " + key, "max path " + key, "path type " + key};
}

double Read(GameCode& code, const std::string& section, const std::string& key)
{
    return code.Call(fn::ini_read_real, section.c_str(), key.c_str(), 0).Real();
}

// Steps 3 to 5: the object at the path's first point and the point count.
void CreateAtFirstPoint(GameCode& code, const PathSections& path, int32_t object)
{
    code.Line(3);
    const double x0 = Read(code, path.x, "0");
    const double y0 = Read(code, path.y, "0");
    code.Line(4);
    code.Set(slot::new_path, Create(code, x0, y0, object));
    code.Line(5);
    code.Set(slot::max_path, code.Call(fn::ini_read_real, "max path", path.count.c_str(), 0).value);
    // No path reads more points than the level's records may (records_readable.h): a count past
    // them (a damaged 1e9) gives that many, with a line; the points past it are not read.
    const double pointsHeld = Level_RecordsReadable();
    if (Real_Above(code.Real(slot::max_path), pointsHeld)) {
        ReleaseConsole.Output("wall_path_spawn: \"%s\" is %g; only %g points are read (the level's text holds keys for fewer)\n",
                              path.count.c_str(), code.Real(slot::max_path), pointsHeld);
        code.Set(slot::max_path, pointsHeld);
    }
}

}  // namespace

void ksl_Script_wall_path_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_path_spawn");
    const PathSections path = OpenPath(code, Cell_Real(*argument[0]));
    CreateAtFirstPoint(code, path, obj::obj_path_multi);
    code.Line(6);
    const double made = code.Real(slot::new_path);
    for (double n = 0; Real_Less(n, code.Real(slot::max_path)); n += 1.0) {
        const std::string point = Game_NumberText(n);
        code.Call(fn::path_add_point, Target_Get(made, slot::path_main), Read(code, path.x, point), Read(code, path.y, point),
                  kPointSpeed);
    }
    code.Line(7);
    Target_SetReal(made, slot::path_type, Read(code, path.type, "0"));
    code.Line(8);
    Target_Set(made, slot::spawn_spot, *argument[1]);
    code.Line(9);
    code.Call(fn::ini_close);
}

void ksl_Script_wall_paintpath_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall_paintpath_spawn");
    const PathSections path = OpenPath(code, Cell_Real(*argument[0]));
    CreateAtFirstPoint(code, path, obj::obj_paintpath);
    const double made = code.Real(slot::new_path);
    code.Line(6);
    Target_Set(made, slot::max_path, code.Var(slot::max_path));
    Target_Set(made, slot::active_num, code.Var(slot::max_path));
    code.Line(7);
    for (double n = 0; Real_Less(n, code.Real(slot::max_path)); n += 1.0) {
        const std::string point = Game_NumberText(n);
        Target_SetReal(made, slot::xx, Read(code, path.x, point), Element(n));
        Target_SetReal(made, slot::qm, Read(code, path.y, point), Element(n));
        Target_SetReal(made, slot::active, 1.0, Element(n));
    }
    code.Line(8);
    Target_SetReal(made, slot::pitch_increment, Target_Real(made, slot::pitch_range) / code.Real(slot::max_path));
    code.Line(9);
    Target_Set(made, slot::spawn_spot, *argument[1]);
    Target_SetReal(made, slot::spawned, 1.0);
    code.Line(10);
    code.Call(fn::ini_close);
}
