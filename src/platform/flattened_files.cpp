#include "platform/flattened_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/file_paths.h"

namespace {

// The '@'-separated parts of a name, or nothing when one part could lead out of the folder: the
// name read as a path must be a plain relative one that path normalisation leaves as it is (no
// empty, "." or ".." part, no separator of its own).
bool SplitParts(const std::string& name, std::vector<std::string>& parts)
{
    std::string path = name;
    for (char& c : path)
        if (c == '@') c = '/';
        else if (c == '/' || c == '\\') return false;
    std::string normal;
    if (!Path_Normalise(path, normal) || normal != path || normal.empty() || normal[0] == '/') return false;
    size_t start = 0;
    while (true) {
        const size_t slash = normal.find('/', start);
        parts.push_back(normal.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

UnflattenResult Platform_MoveFlattenedFile(const std::string& directory, const std::string& name)
{
    if (name.find('@') == std::string::npos) return UnflattenResult::NotFlattened;
    std::vector<std::string> parts;
    if (!SplitParts(name, parts)) return UnflattenResult::Refused;

    const int base = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0) return UnflattenResult::Failed;
    // Folders are created and entered one at a time relative to the one before, and never through
    // a symbolic link, so a link planted in the folder cannot carry the file elsewhere.
    int folder = base;
    bool ok = true;
    for (size_t i = 0; ok && i + 1 < parts.size(); ++i) {
        mkdirat(folder, parts[i].c_str(), 0777);
        const int next = openat(folder, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder != base) close(folder);
        folder = next;
        ok = next >= 0;
    }
    UnflattenResult result = UnflattenResult::Failed;
    if (ok) {
        struct stat existing;
        if (fstatat(folder, parts.back().c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 &&
            renameat(base, name.c_str(), folder, parts.back().c_str()) == 0)
            result = UnflattenResult::Moved;
    }
    if (folder >= 0 && folder != base) close(folder);
    close(base);
    return result;
}

int Platform_UnflattenDirectory(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        const int fd = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat info;
            if (name.empty() || name[0] == '.') continue;
            // Only a name with '@' can be a flattened path: the others are not looked at further, so
            // a folder of many files costs no status read per file.
            if (name.find('@') == std::string::npos) continue;
            if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
            if (!(info.st_mode & S_IWUSR)) continue;   // read-only files stay as they are
            names.push_back(name);
        }
        closedir(dir);
    }
    int moved = 0;
    for (const std::string& name : names)
        if (Platform_MoveFlattenedFile(directory, name) == UnflattenResult::Moved) ++moved;
    return moved;
}
