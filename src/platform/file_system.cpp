#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_paths.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

}  // namespace

bool File_IsRegular(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool File_IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool File_ReadWhole(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    if (path.empty()) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= kFileReadLimit;
    if (ok) {
        out.resize(size_t(info.st_size));
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        // A file that shrank while being read gives what was there.
        out.resize(got);
        ok = true;
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
}

bool File_WriteAtomic(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || File_IsDirectory(path)) return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
    // The new file gets the usual permissions of a created file rather than mkstemp's private ones.
    const mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fd, 0666 & ~mask) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool File_Delete(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

bool File_Rename(const std::string& from, const std::string& to)
{
    return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

bool Directory_CreatePath(const std::string& path)
{
    if (path.empty()) return false;
    if (File_IsDirectory(path)) return true;
    const std::string parent = Path_Parent(path);
    if (!parent.empty() && parent != path && !Directory_CreatePath(parent)) return false;
    return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && File_IsDirectory(path));
}

bool Directory_CreateFor(const std::string& path)
{
    const std::string parent = Path_Parent(path);
    return !parent.empty() && Directory_CreatePath(parent);
}

bool Directory_DeleteTree(const std::string& path)
{
    struct stat info;
    if (path.empty() || lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    for (const DirectoryEntry& entry : Directory_List(path)) {
        const std::string child = path + "/" + entry.name;
        struct stat childInfo;
        if (lstat(child.c_str(), &childInfo) != 0) return false;
        const bool ok = S_ISDIR(childInfo.st_mode) ? Directory_DeleteTree(child) : unlink(child.c_str()) == 0;
        if (!ok) return false;
    }
    return rmdir(path.c_str()) == 0;
}

std::vector<DirectoryEntry> Directory_List(const std::string& path)
{
    std::vector<DirectoryEntry> entries;
    DIR* dir = path.empty() ? nullptr : opendir(path.c_str());
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        DirectoryEntry item;
        item.name = name;
        item.hidden = name[0] == '.';
        struct stat info;
        const std::string full = path + "/" + name;
        if (stat(full.c_str(), &info) == 0) {
            item.directory = S_ISDIR(info.st_mode);
            item.readOnly = (info.st_mode & S_IWUSR) == 0;
        }
        entries.push_back(std::move(item));
    }
    closedir(dir);
    return entries;
}
