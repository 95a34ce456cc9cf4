#include "io/ext/library_path.h"

#include "core/console.h"
#include "io/save_area.h"
#include "platform/file_paths.h"

namespace {

bool IsAbsolute(const char* name) { return name[0] == '/' || name[0] == '\\'; }

// True when the path, followed through its links, ends in the save area.
bool InSaveArea(const std::string& path)
{
    const std::string& root = SaveArea_Root();
    if (root.empty()) return false;
    return Path_IsInside(root, path) || Path_RealLocationInside(root, path);
}

std::string Refuse(const char* file, const char* why)
{
    DebugConsole.Output("ERROR :: DLL_Define :: not loading %s: %s\n", file, why);
    return {};
}

}  // namespace

std::string ExternalLibrary_Path(const char* file)
{
    if (!file || !*file) return Refuse("\"\"", "no file named");
    if (IsAbsolute(file)) {
        std::string path;
        if (!Path_Normalise(file, path)) return Refuse(file, "the path climbs above its root");
        if (InSaveArea(path)) return Refuse(file, "it lies in the save area");
        return path;
    }
    // A file of this name in the save area would shadow the game's own: scripts may have written it.
    if (LoadSave_SaveFileExists(file)) return Refuse(file, "it lies in the save area");
    if (!LoadSave_BundleFileExists(file)) return Refuse(file, "it is not one of the game's files");
    const std::string path = LoadSave_MapBundlePath(file);
    if (path.empty() || InSaveArea(path)) return Refuse(file, "it is not one of the game's files");
    return path;
}
