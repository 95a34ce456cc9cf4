#pragma once
// Where script file names lead. The runner reads in two places only: the game's own files (the
// folder of the game data) and the save area ($XDG_DATA_HOME/<game name>/, by default
// ~/.local/share/<game name>/, made on first write). Every file operation maps its name first:
// - '\' is a separator like '/'; "." and ".." parts are applied to the text;
// - a relative name lies under the root it is mapped into;
// - an absolute name is taken as it is when it is inside that root; for saving, an absolute name
//   inside the game's folder moves to the same place inside the save area; an absolute name
//   inside the process's current folder, and inside neither root, moves to the same place inside
//   the root it is mapped into (a program started from another folder than the game's);
// - anything else is refused and maps to the empty text: a ".." climbing above the root, an
//   absolute path elsewhere, a path whose folders are symbolic links leading out of the root.
// Roots are compared part by part: "/data/GameX/f" is not inside "/data/Game".
// A game file missing under its exact name is looked for with letter case ignored.
// Reads try the save area first, so a file the player saved shadows the game's own one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"

class FileNameResolver;

// Fixes the roots for a game: the folder of its data file and its name (the save area's folder).
// A game name holding '/' or being "." or ".." has those characters replaced by '_'. Setting the
// save area (here or below) removes the files in it that saves of a killed process left half
// written (File_IsUnfinishedWrite).
void SaveArea_SetGame(const std::string& gameDirectory, const std::string& gameName);
// Another folder (absolute) as the save area; an empty text leaves no save area.
void SaveArea_SetSaveRoot(const std::string& root);
// The save area's folder without a trailing '/' ("" before a game is set).
const std::string& SaveArea_Root();
// The game's folder without a trailing '/' ("" before a game is set).
const std::string& SaveArea_GameDirectory();
// Opens an absolute folder outside both roots (an installed workshop item, the folder a game names
// for its files) to the save-area mapping: absolute names inside it map to themselves, unless a
// symbolic link on their way leads out of it. False, and nothing added, for a relative folder or
// one that an allowed folder already holds. Entries stay until the state is reset.
bool SaveArea_AllowFolder(const std::string& folder);
// True when the path lies inside an allowed folder (compared part by part).
bool SaveArea_FolderAllowed(const std::string& path);

// The save area of a pass (io/io_pass.h): a new pass has no game, so nothing maps, and no path is
// allowed outside the roots.
struct SaveAreaState {
    std::string gameDirectory;
    std::string saveRoot;
    // Whole paths picked in the file choosers, newest first.
    std::vector<std::string> allowedForReading;
    std::vector<std::string> allowedForWriting;
    std::vector<std::string> allowedFolders;   // absolute, normalised
};
extern constinit PassSlot<SaveAreaState> SaveAreaPass;

// A file the player picked in a file chooser may be used where it is, outside both roots: an
// absolute name equal to an allowed path maps to that path, for writing (save choosers) or for
// reading (open choosers). Paths are compared after normalising; nothing else is widened. A picked
// file inside the roots maps as any name there does (a save into the game's folder goes to the
// save area), and for saving "Warning! Save location - redirected to: '%s'\n" tells where.
void SaveArea_AllowPath(const std::string& path, bool forWriting);

// The save-area path of a name; "" when the name is null or refused (a refusal prints
// "Error! not allowing save with filename '%s'\n" with the whole path the name stands for).
std::string LoadSave_MapSavePath(const char* name);
// The path of a name among the game's files; "" when the name is null or refused (silently).
std::string LoadSave_MapBundlePath(const char* name);

// The mapped path exists as a regular file.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);
// The path a read opens: the save area's file when it exists, else the game's file when that
// exists, else "".
std::string LoadSave_ReadPath(const char* name);
// Whole-file reads of the mapped path; false when missing, refused, unreadable or too large. A file
// that is there but cannot be read whole is told on the console (LoadSave_ReportUnreadable).
bool LoadSave_ReadSaveFile(const char* name, std::vector<uint8_t>& out);
bool LoadSave_ReadBundleFile(const char* name, std::vector<uint8_t>& out);
// Tells on the console why the file at `path` could not be read whole, from the errno File_ReadWhole
// left (`error`): its size against the bound for a file too large, else the system's reason. Nothing
// for an empty path, a missing file or a folder, which read as missing files do.
void LoadSave_ReportUnreadable(const std::string& path, int error);
// Tells on the console that the changes `owner` holds for `name` are not written over it: the file
// is there but was not read when it was `taken` ("opened", "loaded"), and what is held would replace it.
void LoadSave_ReportUnreadFileKept(const char* owner, const char* name, const char* taken);
// Whether the name ends in a separator ('/' or '\'), naming a folder: no file is written under it
// (the mapping drops the separator, and the folder's name would become a plain file).
bool LoadSave_NamesFolder(const char* name);
// Writes the save-area file whole (its folders created), replacing it in one step: a failure
// part-way leaves the old file as it was. False when refused, when the name names a folder, or
// when not written.
bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t size);
bool LoadSave_DeleteSaveFile(const char* name);

// The resolver through which the core's file readers find names (the reading order above).
FileNameResolver& SaveArea_Resolver();
