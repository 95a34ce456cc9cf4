#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include "platform/file_paths.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing would be asked again for ever.
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// What a write in progress is called beside the file it will become: the file's name, this mark
// and six letters or digits. A name too long for the folder to hold with them added is cut
// (TemporaryNameFor), so any name the file itself can have can be written.
constexpr std::string_view kTemporaryMark = ".partial~";
constexpr size_t kTemporaryUnique = 6;
// The longest name of a folder's entry where the file system does not say (Linux's own bound).
constexpr size_t kUsualNameMax = NAME_MAX;
// While it is written the fresh file may only be written by its owner: a mode no file the system
// creates has (it would take a umask of 0466), so a file of the game's own named like one is never
// taken for an unfinished write.
constexpr mode_t kWritingMode = S_IWUSR;
// From just before the fresh file is renamed into place to just after, it has the file's own
// permissions and this bit, which no created file has and which means nothing on a file (the
// sticky bit): a writer killed between the two still leaves a file the sweep takes, and a file put
// in place keeps nothing that matters if the bit's removal never comes.
constexpr mode_t kCommitMark = S_ISVTX;

// Whether a file so named is in one of the modes of a fresh file.
bool IsFreshFileMode(mode_t mode)
{
    mode &= 07777;
    return mode == kWritingMode || (mode & (S_ISUID | S_ISGID | S_ISVTX | 0111)) == kCommitMark;
}

// Makes a rename or a removal in the folder holding `path` survive a power cut.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = Path_Parent(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Removes an unfinished write's file unless a live writer holds it: File_WriteAtomic keeps its
// fresh file locked from its making until it is renamed, so another game writing into the same save
// area keeps its file, and only a killed writer's file (whose lock went with it) is removed. The
// file is looked at again once locked: a writer may have finished it (its mode is then a plain
// file's) or renamed it meanwhile.
bool RemoveUnlessWritten(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat held, named;
    const bool unheld = flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool same = unheld && fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                      held.st_dev == named.st_dev && IsFreshFileMode(held.st_mode);
    const bool removed = same && unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

// The name of a fresh file beside `path` with the unique part still to fill in ("XXXXXX", as
// mkstemp takes it): the file's name with the mark, the name cut at its end when the whole would
// be longer than the folder's entries may be.
std::string TemporaryNameFor(const std::string& path)
{
    const std::string folder = Path_Parent(path);
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const long folderMax = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const size_t nameMax = folderMax > 0 ? size_t(folderMax) : kUsualNameMax;
    const size_t added = kTemporaryMark.size() + kTemporaryUnique;
    size_t kept = path.size() - nameStart;
    if (nameMax > added && kept > nameMax - added) kept = nameMax - added;
    return path.substr(0, nameStart + kept) + std::string(kTemporaryMark) + std::string(kTemporaryUnique, 'X');
}

// Attempts at a fresh name before the write gives up (each taken name costs one).
constexpr int kTemporaryNameTries = 100;

// Fills the template's last kTemporaryUnique characters with random letters and digits.
void FillUniquePart(std::string& name, int attempt)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t bytes[kTemporaryUnique] = {};
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        // No random bytes: the clock, the process and the attempt still tell the tries apart.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mixed = (uint64_t(now.tv_nsec) ^ uint64_t(getpid()) << 32) + uint64_t(attempt) * 0x9E3779B97F4A7C15ull;
        for (uint8_t& byte : bytes) {
            byte = uint8_t(mixed);
            mixed >>= 8;
        }
    }
    for (size_t i = 0; i < kTemporaryUnique; ++i)
        name[name.size() - kTemporaryUnique + i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
}

// An unnamed file in the folder that will hold `path`, or -1 with errno. A writer killed before it
// is named leaves nothing at all.
int OpenUnnamedBeside(const std::string& path)
{
    const std::string folder = Path_Parent(path);
    return open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kWritingMode);
}

// Whether the file system (or the kernel) refuses unnamed files, rather than the folder the write.
bool UnnamedFilesRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the unnamed open file `fd` the name: through its entry in /proc, or where /proc is missing
// straight from the descriptor (which only a process allowed to may do). False with errno.
bool NameUnnamed(int fd, const std::string& name)
{
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    const int error = errno;
    if (error != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    errno = error;
    return false;
}

// The permission bits a replacing file takes over from the file it replaces: set-id bits are left
// behind, as any write into a file clears them.
constexpr mode_t kKeptPermissions = 0777;

mode_t CreatedFilePermissions()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Whether the file's mode lets this process write into it, as a write in place would need: the
// fresh file is renamed over it, which the folder alone allows. A file no one may write (0444) is
// kept from every process, one allowed to write anywhere included, as such a file's owner means.
bool ModeAllowsWriting(const std::string& path, const struct stat& info)
{
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & kAnyWrite) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Gives the fresh file the replaced file's owner and group, or its group alone, as far as this
// process may; a process that may give neither leaves the fresh file its own.
void KeepOwner(int fd, const struct stat& replaced)
{
    if (fchown(fd, replaced.st_uid, replaced.st_gid) != 0 && fchown(fd, uid_t(-1), replaced.st_gid) != 0) {
        // Neither: the fresh file stays this process's own.
    }
}

}  // namespace

bool File_IsWriteTemporary(std::string_view name)
{
    const size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (name.size() <= kTemporaryMark.size() + kTemporaryUnique) return false;
    const std::string_view tail = name.substr(name.size() - kTemporaryMark.size() - kTemporaryUnique);
    if (tail.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (const char c : tail.substr(kTemporaryMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool File_IsUnfinishedWrite(const std::string& path)
{
    struct stat info;
    return File_IsWriteTemporary(path) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           IsFreshFileMode(info.st_mode);
}

int32_t Directory_RemoveWriteTemporaries(const std::string& path, int32_t depth)
{
    int32_t removed = 0;
    for (const DirectoryEntry& entry : Directory_List(path)) {
        const std::string child = path + "/" + entry.name;
        struct stat info;
        if (lstat(child.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0) removed += Directory_RemoveWriteTemporaries(child, depth - 1);
        } else if (File_IsUnfinishedWrite(child) && RemoveUnlessWritten(child)) {
            ++removed;
        }
    }
    return removed;
}

bool File_IsRegular(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t File_Size(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return int64_t(info.st_size);
}

bool File_IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool File_ReadWhole(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    int refused = 0;
    if (fstat(fd, &info) != 0) refused = errno;
    else if (!S_ISREG(info.st_mode)) refused = EISDIR;
    else if (uint64_t(info.st_size) > kFileReadLimit) refused = EFBIG;
    if (refused == 0) {
        // One byte to spare: readers of text end it with a zero without moving the whole file.
        out.reserve(size_t(info.st_size) + 1);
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
    }
    close(fd);
    errno = refused;
    return refused == 0;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path)
{
    if (path.empty() || File_IsDirectory(path)) {
        m_error = EISDIR;
        return;
    }
    // Unnamed until it is complete, and locked and in the writing mode before it has a name.
    m_fd = OpenUnnamedBeside(path);
    if (m_fd >= 0) {
        if (flock(m_fd, LOCK_EX) != 0 || fchmod(m_fd, kWritingMode) != 0) Fail();
        return;
    }
    if (!UnnamedFilesRefused(errno)) {
        m_error = errno;
        return;
    }
    // A file system without unnamed files: a named fresh file from its making on.
    m_temporary = TemporaryNameFor(path);
    m_fd = mkstemp(m_temporary.data());
    if (m_fd < 0) {
        m_temporary.clear();
        m_error = errno;
        return;
    }
    // Locked before it takes the writing mode, so no sweep ever finds it unfinished and free.
    if (flock(m_fd, LOCK_EX) != 0 || fchmod(m_fd, kWritingMode) != 0) Fail();
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd < 0) return;
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
    close(m_fd);
}

bool AtomicFileWriter::NameFreshFile()
{
    if (!m_temporary.empty()) return true;
    std::string name = TemporaryNameFor(m_path);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        FillUniquePart(name, attempt);
        if (NameUnnamed(m_fd, name)) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

void AtomicFileWriter::Fail()
{
    if (m_error == 0) m_error = errno != 0 ? errno : EIO;
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_error != 0) return false;
    errno = 0;
    if (!WriteAll(m_fd, static_cast<const uint8_t*>(data), size)) Fail();
    return m_error == 0;
}

bool AtomicFileWriter::Commit(WriteDurability durability)
{
    if (m_fd < 0 || m_error != 0) return false;
    if (durability == WriteDurability::Now && fsync(m_fd) != 0) Fail();
    // A new file gets the usual permissions of a created file, a replacing one those of the file it
    // replaces (and its owner where this process may give it), rather than the writing mode; either
    // has the commit mark until it is in place.
    struct stat replaced;
    const bool replacing = lstat(m_path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (m_error == 0 && replacing && !ModeAllowsWriting(m_path, replaced)) {
        errno = EACCES;
        Fail();
    }
    if (m_error == 0 && replacing) KeepOwner(m_fd, replaced);
    const mode_t permissions = replacing ? replaced.st_mode & kKeptPermissions : CreatedFilePermissions();
    // Without execute bits meanwhile, which a fresh file's marked mode never has (a replaced
    // program file gets them back once in place).
    if (m_error == 0 && fchmod(m_fd, (permissions & ~mode_t(0111)) | kCommitMark) != 0) Fail();
    if (m_error == 0 && !NameFreshFile()) Fail();
    // Renamed while still locked and open; the lock goes with the close.
    if (m_error == 0 && rename(m_temporary.c_str(), m_path.c_str()) != 0) Fail();
    if (m_error != 0) return false;
    m_temporary.clear();
    // The file is whole in its place: a mark left by a failure here would change nothing.
    fchmod(m_fd, permissions);
    close(m_fd);
    m_fd = -1;
    if (durability == WriteDurability::Now) SyncFolderOf(m_path);
    return true;
}

bool File_WriteAtomic(const std::string& path, const void* data, size_t size)
{
    AtomicFileWriter writer(path);
    const bool written = writer.Write(data, size) && writer.Commit();
    errno = writer.Error();
    return written;
}

bool File_ModeAllowsWriting(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ModeAllowsWriting(path, info);
}

bool File_AppendText(const std::string& path, std::string_view text)
{
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file < 0) return false;
    const bool whole = WriteAll(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ::close(file);
    return whole;
}

bool File_SyncFileSystemOf(const std::string& path)
{
    const int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncfs(fd) == 0;
    const int error = errno;
    close(fd);
    errno = synced ? 0 : error;
    return synced;
}

bool File_Delete(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

bool File_Rename(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || rename(from.c_str(), to.c_str()) != 0) return false;
    SyncFolderOf(to);
    if (Path_Parent(from) != Path_Parent(to)) SyncFolderOf(from);
    return true;
}

bool Directory_CreatePath(const std::string& path)
{
    if (path.empty()) return false;
    if (File_IsDirectory(path)) return true;
    const std::string parent = Path_Parent(path);
    if (!parent.empty() && parent != path && !Directory_CreatePath(parent)) return false;
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) return false;
    if (File_IsDirectory(path)) return true;
    // The name is taken by a file: what fails is that a folder on the way is not one.
    errno = ENOTDIR;
    return false;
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
