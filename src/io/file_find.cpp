/*
 * Lists the names in the save area and the game's folder that fit a mask. File_FindAll splits the
 * mask into folder and pattern, then runs ListInto on the saved folder before the game's, both
 * filling one list. ListInto drops names by wildcard, attribute bits and repetition.
 */
#include "io/file_find.h"

#include <sys/stat.h>

#include <algorithm>

#include "io/save_area.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace {

// With "a*c" and "abcc", the star first takes nothing, then grows to "b" and to "bc" as later
// characters fail, and the last 'c' ends both texts: a match.
bool Match(std::string_view pattern, std::string_view name)
{
    // Iterative matching with one remembered '*': linear backtracking, no recursion depth.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Ascii_Lower(pattern[p]) == Ascii_Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool Passes(int32_t entry, int32_t wanted)
{
    // The directory bit in `wanted` only admits directories and never excludes files: 16 lets
    // directories and every file through, 17 directories and read-only files.
    if (entry & FileAttribute::Directory) return (wanted & FileAttribute::Directory) != 0;
    return (wanted & ~FileAttribute::Directory) == 0 || (entry & wanted) != 0;
}

void ListInto(const std::string& folder, std::string_view pattern, int32_t wanted, std::vector<std::string>& names)
{
    // An empty folder would otherwise turn the joined paths into "/name", at the root of the disk.
    if (folder.empty()) return;
    for (const DirectoryEntry& entry : Directory_List(folder)) {
        // A save being written (or one a killed process left) is not a file of the game's.
        if (File_IsUnfinishedWrite(folder + "/" + entry.name)) continue;
        if (!File_MatchesWildcard(pattern, entry.name)) continue;
        if (!Passes(File_Attributes(folder + "/" + entry.name), wanted)) continue;
        if (std::find(names.begin(), names.end(), entry.name) == names.end()) names.push_back(entry.name);
    }
}

}  // namespace

bool File_MatchesWildcard(std::string_view pattern, std::string_view name)
{
    if (Match(pattern, name)) return true;
    // The size test comes first because size() - 2 would wrap on a shorter pattern and substr
    // would throw.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && Match(pattern.substr(0, pattern.size() - 2), name);
}

int32_t File_Attributes(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return 0;
    int32_t bits = S_ISDIR(info.st_mode) ? FileAttribute::Directory : FileAttribute::Archive;
    if ((info.st_mode & S_IWUSR) == 0) bits |= FileAttribute::ReadOnly;
    const size_t slash = path.rfind('/');
    // For a path ending in '/' this reads the string's closing null, so no hidden bit is set.
    if (path[slash == std::string::npos ? 0 : slash + 1] == '.') bits |= FileAttribute::Hidden;
    return bits & FileAttribute::Mask;
}

std::vector<std::string> File_FindAll(const char* mask, int32_t attributes)
{
    std::vector<std::string> names;
    if (!mask) return names;
    const std::string text = mask;
    const size_t cut = text.find_last_of("/\\");
    const std::string pattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (cut == std::string::npos) {
        ListInto(SaveArea_Root(), pattern, attributes, names);
        ListInto(SaveArea_GameDirectory(), pattern, attributes, names);
    } else {
        const std::string folder = text.substr(0, cut);
        ListInto(LoadSave_MapSavePath(folder.c_str()), pattern, attributes, names);
        ListInto(LoadSave_MapBundlePath(folder.c_str()), pattern, attributes, names);
    }
    // Repeated names were dropped by exact spelling, so "A.txt" and "a.txt" both stay.
    return names;
}
