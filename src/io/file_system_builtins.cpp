/*
 * Gives scripts file and directory operations over two places, the save area and the game's own
 * files. Queries look in both, while operations that change something map their target into the
 * save area. The file_find_* functions share one search kept in FilesState: file_find_first fills
 * the list, file_find_next steps through it and file_find_close empties it.
 */
#include "io/file_system_builtins.h"

#include <cerrno>
#include <string>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/value_string.h"
#include "io/file_find.h"
#include "io/file_state.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;

ScriptValue Flag(bool on) { return ScriptValue::MakeReal(on ? 1 : 0); }

void file_exists(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    result = Flag(LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name));
}

// Only the player's files can be deleted; a name that is not in the save area leaves the result unset.
void file_delete(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    if (LoadSave_SaveFileExists(name)) result = Flag(LoadSave_DeleteSaveFile(name));
}

void file_rename(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* from = Arg_GetString(args, 0);
    const char* to = Arg_GetString(args, 1);
    // Both names are mapped into the save area, so a rename stays within it. When the source is
    // not a saved file, `result` is not written.
    if (LoadSave_SaveFileExists(from)) result = Flag(File_Rename(LoadSave_MapSavePath(from), LoadSave_MapSavePath(to)));
}

// 0 when copied, -1 when not.
void file_copy(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* from = Arg_GetString(args, 0);
    const char* to = Arg_GetString(args, 1);
    // Set to failure first, so that each early return below answers -1; only the last line changes
    // it to 0.
    result = ScriptValue::MakeReal(-1);
    std::vector<uint8_t> bytes;
    const std::string source = LoadSave_ReadPath(from);
    // The destination is mapped, and its folder made, before the source is opened.
    const std::string destination = LoadSave_MapSavePath(to);
    // A failure here is only remembered, so an unreadable source is the error reported first. The
    // folder may therefore exist afterwards even though nothing was copied.
    const bool folderMade = !destination.empty() && Directory_CreateFor(destination);
    if (!File_ReadWhole(source, bytes)) {
        // errno has to be taken right after the failed read, before another call can overwrite it.
        LoadSave_ReportUnreadable(source, errno);
        DebugConsole.Output("Unable to open source file %s\n", from ? from : "");
        return;
    }
    if (!folderMade || !LoadSave_WriteSaveFile(destination.c_str(), bytes.data(), bytes.size())) {
        DebugConsole.Output("Unable to open destination file %s\n", to ? to : "");
        return;
    }
    result = ScriptValue::MakeReal(0);
}

void directory_exists(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    result = Flag(File_IsDirectory(LoadSave_MapSavePath(name)) || File_IsDirectory(LoadSave_MapBundlePath(name)));
}

void directory_create(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result = Flag(Directory_CreatePath(LoadSave_MapSavePath(Arg_GetString(args, 0))));
}

// Removes the directory with its contents. The result parameter is unnamed, so the script is not
// told whether it worked.
void directory_destroy(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    if (name) Directory_DeleteTree(LoadSave_MapSavePath(name));
}

void file_attributes(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    int32_t bits = 0;
    // A saved file hides the game's file of the same name, so its bits are the ones given; 0 when
    // neither exists.
    if (LoadSave_SaveFileExists(name)) bits = File_Attributes(LoadSave_MapSavePath(name));
    else if (LoadSave_BundleFileExists(name)) bits = File_Attributes(LoadSave_MapBundlePath(name));
    result = ScriptValue::MakeReal(bits);
}

// Gives the name at `nextFound` without moving on, or "" when the search is closed or past its
// end. An empty string is thus how a script sees that no names are left.
void GiveFound(ScriptValue& result)
{
    FilesState& files = FilesState_Get();
    const bool any = files.searchActive && files.nextFound < files.foundNames.size();
    ScriptValue_SetString(result, any ? files.foundNames[files.nextFound].c_str() : "");
}

void file_find_first(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* mask = Arg_GetString(args, 0);
    const int32_t attributes = int32_t(Arg_GetReal(args, 1));
    FilesState& files = FilesState_Get();
    // There is one search at a time: starting another, even inside a loop over the first, replaces
    // the list and the position. A null mask finds nothing.
    files.foundNames = File_FindAll(mask, attributes);
    files.nextFound = 0;
    files.searchActive = !files.foundNames.empty();
    GiveFound(result);
}

void file_find_next(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    FilesState& files = FilesState_Get();
    // `nextFound` is the index of the name given last, so the step comes before the giving. With
    // two names, file_find_first gives index 0, the next call index 1, and the one after moves to
    // 2 and gives ""; the bound keeps it at 2 from then on.
    if (files.searchActive && files.nextFound < files.foundNames.size()) ++files.nextFound;
    GiveFound(result);
}

// After this, file_find_next gives "" until file_find_first starts a new search.
void file_find_close(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    FilesState& files = FilesState_Get();
    files.foundNames.clear();
    files.nextFound = 0;
    files.searchActive = false;
}

}  // namespace

void FileSystem_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"file_exists", file_exists, 1},
        {"file_delete", file_delete, 1},
        {"file_rename", file_rename, 2},
        {"file_copy", file_copy, 2},
        {"directory_exists", directory_exists, 1},
        {"directory_create", directory_create, 1},
        {"directory_destroy", directory_destroy, 1},
        {"file_find_first", file_find_first, 2},
        {"file_find_next", file_find_next, 0},
        {"file_find_close", file_find_close, 0},
        {"file_attributes", file_attributes, 2},
    };
    Code_Function_RegisterRows(kRows);
}
