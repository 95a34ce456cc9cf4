#include "io/save_area.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/console.h"
#include "core/file_name_resolver.h"
#include "platform/environment.h"
#include "platform/file_paths.h"
#include "platform/file_system.h"

namespace {

SaveAreaState& Area() { return SaveAreaPass.Get(); }

std::string SafeFolderName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    if (name == "." || name == "..") name.assign(name.size(), '_');
    return name;
}

// The folder the save areas of games lie in; "" when the user has none (no XDG_DATA_HOME and no
// home folder), and then no game has a save area.
std::string DataHome()
{
    const std::optional<std::string> xdg = Platform_GetEnv("XDG_DATA_HOME");
    if (xdg && !xdg->empty() && (*xdg)[0] == '/') return *xdg;
    const std::optional<std::string> home = Platform_UserHome();
    return home ? *home + "/.local/share" : std::string();
}

std::string Normalised(const std::string& path)
{
    std::string out;
    return Path_Normalise(path, out) ? out : std::string();
}

bool IsAbsolute(const char* name) { return name[0] == '/' || name[0] == '\\'; }

// The name placed under `root`: relative names below it, absolute ones only when inside it.
// "" when it lands outside.
std::string UnderRoot(const std::string& root, const char* name)
{
    if (root.empty()) return {};
    std::string normal;
    if (IsAbsolute(name)) {
        if (!Path_Normalise(name, normal) || !Path_IsInside(root, normal)) return {};
        return normal;
    }
    if (!Path_Normalise(name, normal) || normal.empty()) return {};
    return root + "/" + normal;
}

// The normalised absolute name when it is on the list, else "".
std::string Allowed(const std::vector<std::string>& list, const char* name)
{
    if (list.empty() || !IsAbsolute(name)) return {};
    const std::string normal = Normalised(name);
    for (const std::string& path : list)
        if (path == normal) return normal;
    return {};
}

// The normalised absolute name when it lies inside an allowed folder and the folders on its way
// that exist lead nowhere else through symbolic links; else "".
std::string InAllowedFolder(const char* name)
{
    const std::string normal = Normalised(name);
    if (normal.empty()) return {};
    for (const std::string& folder : Area().allowedFolders)
        if (Path_IsInside(folder, normal) && Path_RealLocationInside(folder, normal)) return normal;
    return {};
}

// For an absolute name inside the process's current folder (read anew each time), the part of it
// after that folder; "" otherwise. A program started from another folder than the game's maps such
// names into its roots as names relative to the game's folder are mapped.
std::string RestInCurrentFolder(const char* name)
{
    if (!IsAbsolute(name)) return {};
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return {};
    const std::string folder = Normalised(current.string());
    const std::string normal = Normalised(name);
    if (folder.empty() || normal.empty() || !Path_IsInside(folder, normal)) return {};
    return Path_RestAfter(folder, normal);
}

// The whole path a name stands for, as a refusal reports it: an absolute name normalised, a
// relative one taken from the save area (from the current directory where there is none); the name
// as given when it climbs above the file system's top.
std::string FullPathOf(const char* name)
{
    std::string joined = name;
    if (!IsAbsolute(name)) {
        std::error_code error;
        const std::string base = !Area().saveRoot.empty() ? Area().saveRoot : std::filesystem::current_path(error).string();
        if (!base.empty()) joined = base + "/" + name;
    }
    std::string full;
    return Path_Normalise(joined, full) ? full : std::string(name);
}

// A path the game was allowed to save to outside the roots: picked in a save chooser, or inside a
// folder it was given (a workshop item's, an asynchronous group's own location).
bool AllowedForSaving(const std::string& picked, const char* name)
{
    return !picked.empty() || SaveArea_FolderAllowed(FullPathOf(name));
}

class SaveAreaResolver final : public FileNameResolver {
public:
    bool Resolve(const char* name, std::string& path) override
    {
        path = LoadSave_ReadPath(name);
        return !path.empty();
    }
};
SaveAreaResolver g_resolver;

}  // namespace

namespace {

// Saves a killed process left half written are removed as the save area opens, in its own folder
// and the folders a game makes in it down to this depth (the save root can be any folder given on
// the command line, so the sweep stays shallow).
constexpr int32_t kSweptFolderDepth = 4;

void RemoveUnfinishedWrites()
{
    if (Area().saveRoot.empty()) return;
    if (const int32_t removed = Directory_RemoveWriteTemporaries(Area().saveRoot, kSweptFolderDepth))
        DebugConsole.Output("Removed %d unfinished save file(s)\n", removed);
}

}  // namespace

void SaveArea_SetGame(const std::string& gameDirectory, const std::string& gameName)
{
    Area().gameDirectory = Normalised(gameDirectory);
    const std::string folder = SafeFolderName(gameName);
    const std::string dataHome = folder.empty() ? std::string() : DataHome();
    if (!folder.empty() && dataHome.empty())
        ReleaseConsole.Output("No save area for \"%s\": neither XDG_DATA_HOME nor a home folder (HOME, or the user's "
                              "entry in the password database) is set, so nothing the game saves is kept\n",
                              folder.c_str());
    Area().saveRoot = dataHome.empty() ? std::string() : Normalised(dataHome + "/" + folder);
    RemoveUnfinishedWrites();
}

void SaveArea_SetSaveRoot(const std::string& root)
{
    Area().saveRoot = root.empty() ? std::string() : Normalised(root);
    RemoveUnfinishedWrites();
}

const std::string& SaveArea_Root() { return Area().saveRoot; }
const std::string& SaveArea_GameDirectory() { return Area().gameDirectory; }

void SaveArea_AllowPath(const std::string& path, bool forWriting)
{
    const std::string normal = Normalised(path);
    if (normal.empty() || normal[0] != '/') return;
    std::vector<std::string>& list = forWriting ? Area().allowedForWriting : Area().allowedForReading;
    list.insert(list.begin(), normal);
}

bool SaveArea_AllowFolder(const std::string& folder)
{
    const std::string normal = Normalised(folder);
    if (normal.empty() || normal[0] != '/' || SaveArea_FolderAllowed(normal)) return false;
    Area().allowedFolders.push_back(normal);
    return true;
}

bool SaveArea_FolderAllowed(const std::string& path)
{
    const std::string normal = Normalised(path);
    for (const std::string& folder : Area().allowedFolders)
        if (!normal.empty() && Path_IsInside(folder, normal)) return true;
    return false;
}

std::string LoadSave_MapSavePath(const char* name)
{
    if (!name || !*name) return {};
    const std::string picked = Allowed(Area().allowedForWriting, name);
    const std::string& root = Area().saveRoot;
    std::string result = UnderRoot(root, name);
    if (result.empty() && IsAbsolute(name))
        if (std::string inFolder = InAllowedFolder(name); !inFolder.empty()) return inFolder;
    if (result.empty() && IsAbsolute(name)) {
        // A path inside the game's folder is saved at the same place inside the save area.
        const std::string inGame = UnderRoot(Area().gameDirectory, name);
        if (!inGame.empty() && !root.empty()) {
            const std::string rest = Path_RestAfter(Area().gameDirectory, inGame);
            result = rest.empty() ? std::string() : root + "/" + rest;
        }
    }
    // Then one inside the current folder: the same place inside the save area. The roots come
    // before the current folder, which is wherever the program was started: taken first, a folder
    // holding the save area or the game's would move the same name to another place of the save
    // area at each start from elsewhere, where the game would not find what it saved.
    if (result.empty() && !root.empty())
        if (const std::string rest = RestInCurrentFolder(name); !rest.empty()) result = root + "/" + rest;
    // Folders of the save area that exist must not lead elsewhere through symbolic links.
    if (!result.empty() && Path_IsInside(root, result) && File_IsDirectory(root) && !Path_RealLocationInside(root, result))
        result.clear();
    if (!result.empty() && result != root) {
        // An allowed path inside the roots is still saved where the roots say, and the player is told.
        if (AllowedForSaving(picked, name)) DebugConsole.Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
        return result;
    }
    if (!picked.empty()) return picked;
    DebugConsole.Output("Error! not allowing save with filename '%s'\n", FullPathOf(name).c_str());
    return {};
}

std::string LoadSave_MapBundlePath(const char* name)
{
    if (!name || !*name) return {};
    if (std::string picked = Allowed(Area().allowedForReading, name); !picked.empty()) return picked;
    const std::string& root = Area().gameDirectory;
    // A relative name is the game's own file wherever the program was started, a folder inside the
    // game's folder too: taken from that folder, a game started from its levels folder would look
    // for "levels/x.ini" in levels/levels and miss its own files.
    std::string result = UnderRoot(root, name);
    // An absolute name inside the current folder is read from the same place in the game's folder.
    if (result.empty() && !root.empty())
        if (const std::string rest = RestInCurrentFolder(name); !rest.empty()) result = root + "/" + rest;
    if (result.empty() || result == root) return {};
    if (!File_IsRegular(result) && !File_IsDirectory(result)) {
        std::string found;
        if (Path_FindIgnoringCase(root, Path_RestAfter(root, result), found) && Path_RealLocationInside(root, found))
            return found;
    }
    return Path_RealLocationInside(root, result) ? result : std::string();
}

bool LoadSave_SaveFileExists(const char* name) { return File_IsRegular(LoadSave_MapSavePath(name)); }
bool LoadSave_BundleFileExists(const char* name) { return File_IsRegular(LoadSave_MapBundlePath(name)); }

std::string LoadSave_ReadPath(const char* name)
{
    std::string path = LoadSave_MapSavePath(name);
    if (File_IsRegular(path)) return path;
    path = LoadSave_MapBundlePath(name);
    return File_IsRegular(path) ? path : std::string();
}

namespace {

bool ReadReporting(const std::string& path, std::vector<uint8_t>& out)
{
    if (File_ReadWhole(path, out)) return true;
    LoadSave_ReportUnreadable(path, errno);
    return false;
}

}  // namespace

bool LoadSave_ReadSaveFile(const char* name, std::vector<uint8_t>& out)
{
    return ReadReporting(LoadSave_MapSavePath(name), out);
}

bool LoadSave_ReadBundleFile(const char* name, std::vector<uint8_t>& out)
{
    return ReadReporting(LoadSave_MapBundlePath(name), out);
}

void LoadSave_ReportUnreadable(const std::string& path, int error)
{
    if (path.empty() || error == 0 || error == ENOENT || error == ENOTDIR || error == EISDIR) return;
    if (error == EFBIG)
        ReleaseConsole.Output("Cannot read \"%s\": too large to read whole (%lld bytes, more than %llu)\n",
                              path.c_str(), static_cast<long long>(File_Size(path)),
                              static_cast<unsigned long long>(kFileReadLimit));
    else
        ReleaseConsole.Output("Cannot read \"%s\" (%s)\n", path.c_str(), std::strerror(error));
}

void LoadSave_ReportUnreadFileKept(const char* owner, const char* name, const char* taken)
{
    ReleaseConsole.Output("%s: \"%s\" was not read when it was %s, so the changes are not written over it\n", owner, name,
                          taken);
}

bool LoadSave_NamesFolder(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    return length > 0 && (name[length - 1] == '/' || name[length - 1] == '\\');
}

bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t size)
{
    const std::string path = LoadSave_MapSavePath(name);
    if (path.empty()) return false;   // refused, and said so by the mapping
    const bool namesFolder = LoadSave_NamesFolder(name);
    if (!namesFolder && Directory_CreateFor(path) && File_WriteAtomic(path, data, size)) return true;
    // A full disk, a folder that cannot be made, a file that may not be replaced: the file keeps
    // what it held, and the failure is told.
    const int error = namesFolder ? EISDIR : errno;
    ReleaseConsole.Output("Could not write \"%s%s\" (%s); the file is left as it was\n", path.c_str(), namesFolder ? "/" : "",
                          error != 0 ? std::strerror(error) : "unknown error");
    return false;
}

bool LoadSave_DeleteSaveFile(const char* name) { return File_Delete(LoadSave_MapSavePath(name)); }

FileNameResolver& SaveArea_Resolver() { return g_resolver; }
