/*
 * Cuts paths into directory, name, extension and drive for scripts. The built-ins fetch their
 * arguments and handle null, while the Filename_* functions do the cutting on plain strings and
 * touch no files. Only filename_path and filename_dir go further, through DirectoryOf, which looks
 * the file up when the text yields no directory.
 */
#include "io/file_name_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;

// A backslash wins even when a '/' follows it: "a\b/c.txt" is cut at 1, giving the directory "a".
// Filename_Name cuts at whichever separator comes last and gives "c.txt".
size_t LastSeparator(const std::string& path)
{
    const size_t backslash = path.rfind('\\');
    return backslash != std::string::npos ? backslash : path.rfind('/');
}

// The directory of `path`, or, when it holds none, of the file the name leads to (the save
// area's, else the game's; "" when neither exists). `separator` receives the separator the
// directory was cut at.
std::string DirectoryOf(const char* path, char& separator)
{
    // `name` starts as the script's text and is replaced by the mapped path when the lookup
    // succeeds, so directory and separator below come from the same string. When nothing is found,
    // `separator` is left untouched, which is why callers set it beforehand.
    std::string name = path;
    std::string directory = Filename_Directory(name);
    // A name directly under the root, such as "/a.txt", also gets here, since Filename_Directory
    // answers "" for a separator at index 0.
    if (directory.empty()) {
        if (LoadSave_SaveFileExists(path)) name = LoadSave_MapSavePath(path);
        else if (LoadSave_BundleFileExists(path)) name = LoadSave_MapBundlePath(path);
        else return {};
        directory = Filename_Directory(name);
    }
    const size_t cut = LastSeparator(name);
    separator = cut == std::string::npos ? '\\' : name[cut];
    return directory;
}

void SetText(ScriptValue& result, const std::string& text) { ScriptValue_SetString(result, text.c_str()); }

void filename_name(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    SetText(result, path ? Filename_Name(path) : "");
}

// The directory with the separator it was cut at after it.
void filename_path(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    if (!path) {
        // A null path is reported and `result` is not written, unlike the built-ins below that
        // answer "" for it.
        Error_ReportRuntime("null string passed to filename_path", true);
        return;
    }
    char separator = '\\';
    const std::string directory = DirectoryOf(path, separator);
    // "saves/a.txt" gives "saves/". An empty directory stays "", without a lone separator.
    SetText(result, directory.empty() ? std::string() : directory + separator);
}

void filename_dir(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    if (!path) {
        Error_ReportRuntime("null string passed to filename_dir", true);
        return;
    }
    char separator = '\\';
    std::string directory = DirectoryOf(path, separator);
    // A doubled separator leaves one at the end: "a//b.txt" is cut to "a/" and becomes "a". The
    // size test keeps a directory that is just "/".
    if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
    SetText(result, directory);
}

void filename_drive(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    SetText(result, path ? Filename_Drive(path) : "");
}

void filename_ext(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    SetText(result, path ? Filename_Extension(path) : "");
}

void filename_change_ext(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* path = Arg_GetString(args, 0);
    const char* extension = Arg_GetString(args, 1);
    // A null extension counts as "", so "a.txt" becomes "a".
    SetText(result, path ? Filename_ChangeExtension(path, extension ? extension : "") : "");
}

}  // namespace

std::string Filename_Directory(const std::string& path)
{
    const size_t cut = LastSeparator(path);
    return cut == std::string::npos || cut == 0 ? std::string() : path.substr(0, cut);
}

std::string Filename_Name(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Filename_Extension(const std::string& path)
{
    // The dot is sought in the last part only, so "v1.2/readme" has no extension; "a.tar.gz" gives
    // ".gz" and ".cfg" gives all of itself.
    const std::string name = Filename_Name(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Filename_Drive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

std::string Filename_ChangeExtension(const std::string& path, const std::string& extension)
{
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) return path.substr(0, dot) + extension;
    // Without a dot in the path, the missing one is supplied: "a" with "txt" gives "a.txt". The
    // empty test keeps "a" with "" from becoming "a.".
    if (!extension.empty() && extension[0] != '.') return path + "." + extension;
    return path + extension;
}

void FileName_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"filename_name", filename_name, 1},
        {"filename_path", filename_path, 1},
        {"filename_dir", filename_dir, 1},
        {"filename_drive", filename_drive, 1},
        {"filename_ext", filename_ext, 1},
        {"filename_change_ext", filename_change_ext, 2},
    };
    Code_Function_RegisterRows(kRows);
}
