#pragma once
// Whole-file reads and writes, folders and directory listings on the POSIX file system. Paths are
// full UTF-8 paths already checked by the caller; nothing here maps or refuses names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Largest file read whole: the most a buffer holds (its sizes are 32-bit signed), so a file
// buffer_save or game_save writes loads back whole. Anything bigger is treated as unreadable rather
// than exhausting memory.
constexpr uint64_t kFileReadLimit = uint64_t(INT32_MAX);

// A regular file (links followed). Directories, devices and missing paths give false.
bool File_IsRegular(const std::string& path);
bool File_IsDirectory(const std::string& path);
// The size in bytes of a regular file (links followed); -1 when it is missing or not regular.
int64_t File_Size(const std::string& path);
// Reads a regular file whole. False when it is missing, not a regular file, unreadable or larger
// than kFileReadLimit; `out` is then empty and errno tells why (ENOENT for a missing file or an
// empty path, EISDIR for one that is not a regular file, EFBIG for one past kFileReadLimit).
bool File_ReadWhole(const std::string& path, std::vector<uint8_t>& out);
// Writes the bytes to a fresh file beside `path` and renames it over `path`, so the old contents
// stay whole until the new ones are complete on disk; the folder is synced after the rename so the
// new name survives a power cut. False (and `path` untouched) on any failure. The fresh file has no
// name while it is written; once complete it is named `path` + ".partial~" and six letters or
// digits (the name cut where the folder could not hold it whole) for its rename. Where the file
// system has no unnamed files it has that name from its making on.
// A file put in place of another takes its permissions (and its owner and group where this process
// may give them); a file whose mode lets this process not write into it (or no one: 0444) is not
// replaced, and the write fails with EACCES. A hard link to the old file keeps the old contents.
// errno tells why it failed.
bool File_WriteAtomic(const std::string& path, const void* data, size_t size);

// When a file put in place reaches the disk. Now: the file is synced before it is renamed and its
// folder after, so it survives a power cut. Later: it is only renamed into place, whole for every
// reader and after a kill of the process at any moment; a caller writing many files makes them
// durable together afterwards (File_SyncFileSystemOf) instead of paying two syncs for each.
enum class WriteDurability { Now, Later };

// The same written in pieces: the fresh file is made at construction, takes each Write, and
// Commit puts it in place of `path` (its mode and owner kept, or refused for its mode, as above).
// A writer destroyed uncommitted, or one whose write failed, removes its fresh file and leaves
// `path` as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Write(const void* data, size_t size);
    bool Commit(WriteDurability durability = WriteDurability::Now);
    // The errno of the first failure, 0 while there is none.
    int Error() const { return m_error; }

private:
    void Fail();
    // Names the unnamed fresh file beside m_path (nothing when it has a name already).
    bool NameFreshFile();

    std::string m_path;
    std::string m_temporary;   // the fresh file's name, "" while it has none
    int m_fd = -1;
    int m_error = 0;
};
// Whether the last part of the path is named as File_WriteAtomic names its fresh files.
bool File_IsWriteTemporary(std::string_view name);
// A regular file (links not followed) so named that still has a mode File_WriteAtomic gives a
// fresh file until it is in place: one a write in progress, or a killed process, left. A file of
// the game's own with such a name has a file's usual mode and is not one.
bool File_IsUnfinishedWrite(const std::string& path);
// Removes the files in the folder, and in its folders down to `depth` levels below it, that
// File_IsUnfinishedWrite takes and no live writer holds: a write in progress keeps its fresh file
// locked, in this process or another (symbolic links are neither followed nor removed); answers
// how many.
int32_t Directory_RemoveWriteTemporaries(const std::string& path, int32_t depth);
// Whether the mode of the regular file at `path` lets this process write into it (no one may write
// into a file that has no write bit, a process allowed to write anywhere included: the mode is its
// owner's word). True for a path that is no regular file (a file to be made).
bool File_ModeAllowsWriting(const std::string& path);
// Appends the text to the file (made, readable and writable by all the umask allows, when missing)
// and closes it again: one open, write and close, no buffer. False when it cannot be opened or the
// whole text cannot be written.
bool File_AppendText(const std::string& path, std::string_view text);
// Writes everything the file system holding `path` still keeps in memory to the disk (files,
// names and folders, in one step). False, with errno, when that fails.
bool File_SyncFileSystemOf(const std::string& path);
bool File_Delete(const std::string& path);
// Renames, then syncs the folders involved so the new name survives a power cut.
bool File_Rename(const std::string& from, const std::string& to);

// Creates the folder and every missing folder above it. True when it exists afterwards; false with
// errno otherwise (ENOTDIR where a file holds the name of a folder on the way).
bool Directory_CreatePath(const std::string& path);
// Creates the folder that holds `path` (the text before its last '/'). False without a '/'.
bool Directory_CreateFor(const std::string& path);
// Deletes the folder with everything in it. Symbolic links inside are removed, never followed.
// Stops at the first failure and answers false.
bool Directory_DeleteTree(const std::string& path);

struct DirectoryEntry {
    std::string name;
    bool directory = false;
    bool readOnly = false;
    bool hidden = false;   // a name beginning with '.'
};
// The entries of a folder other than "." and "..", in the order the system lists them.
std::vector<DirectoryEntry> Directory_List(const std::string& path);
