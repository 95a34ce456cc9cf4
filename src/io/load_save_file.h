#pragma once
// An open file held whole in memory: opening reads the file at once, reads and writes work on the
// bytes, and closing a writable file writes it back in one piece to the save area. The file and
// text built-ins and the game-state loader use it.
//
// A file opened for appending is the exception: it is never read, and holds only what is written to
// it; closing adds those bytes where the file then ends in one write, so appending costs what is
// appended, not the file's size. A kill of the process before that write leaves the file as it was;
// one during it can leave the first part of the appended bytes; what the file held before is never
// touched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoadSaveFile {
public:
    // Opens a path already mapped by the caller (a full path inside the save area or the game's
    // folder). Mode letters, in any order: 'r' read, 'w' write, 'a' append, '+' write, 't' text.
    // Reading modes load the file (the game's copy first, then the save area's; with 't' a UTF-8
    // byte-order mark is stepped over); write-only modes start empty. 'a' appends to the path as
    // given (callers give a save-area path), made when missing, and starts at its end.
    // Null for an empty path, for a missing file opened without a writing letter, for a file to
    // append to that cannot be opened for writing, and for a file that is there but cannot be read
    // whole (too large, unreadable) in a mode that reads and writes: it is never replaced by less.
    static std::unique_ptr<LoadSaveFile> Open(const std::string& path, const char* mode);
    // A read-only file over the given bytes (nothing is stepped over, nothing written back).
    static std::unique_ptr<LoadSaveFile> FromBytes(const char* bytes, size_t size);

    // Writes the bytes back when the file was opened for writing (or appends them); false, with a
    // line on the console, when that write failed. The object holds nothing afterwards.
    bool Close();

    // Positions and sizes count the whole file; an appending file reaches none of the bytes it
    // held before it was opened (reads there meet the end).
    int64_t Tell() const { return m_heldBefore + m_position; }
    // Origin 0 from the start, 1 from the position, 2 from the end; a result below 0 becomes 0 and
    // nothing bounds it above. Another origin leaves the position. Answers the new position.
    int64_t Seek(int64_t offset, int origin);
    int64_t Size() const { return m_heldBefore + Held(); }
    bool Eof() const { return m_position >= Held(); }
    // At the end of the data or on a CR or LF (not consumed).
    bool Eoln() const;
    // The byte at the position (0-255), moving one on; at the end 255, the position still moving on.
    int Getc();
    // Skips white space, then reads a decimal number and moves past it. With no number there, 0 is
    // stored and nothing after the white space is consumed. Answers the characters consumed.
    int64_t ReadReal(double& value);
    // Up to `size` bytes from the position; answers how many were read.
    size_t Read(void* out, size_t size);
    // Writes at the position (the data grows as needed, gaps filled with zeros; an appending file
    // writes at its end wherever the position is); answers `size`, or 0 when the data held would
    // grow past the size a file may be read back with (kFileReadLimit).
    size_t Write(const void* data, size_t size);
    // Writes the text with every LF not already preceded by CR written as CR LF. Answers the bytes
    // written.
    size_t Puts(const char* text);

private:
    LoadSaveFile() = default;
    static std::unique_ptr<LoadSaveFile> OpenForAppending(const std::string& path);
    int64_t Held() const { return int64_t(m_bytes.size()); }

    std::vector<uint8_t> m_bytes;   // the whole file; for an appending file, what it is to append
    int64_t m_position = 0;         // in m_bytes
    std::string m_writeBack;   // the name written to on close; empty for read-only files
    std::string m_appendTo;    // the path an appending file adds its bytes to; empty for others
    int64_t m_heldBefore = 0;  // what an appending file held when it was opened
};
