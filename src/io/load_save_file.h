#pragma once
// An open file held whole in memory: opening reads the file at once, reads and writes work on the
// bytes, and closing a writable file writes it back in one piece to the save area. The file and
// text built-ins and the game-state loader use it.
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
    // byte-order mark is stepped over); write-only modes start empty; 'a' starts at the end.
    // Null for an empty path, and for a missing file opened without a writing letter.
    static std::unique_ptr<LoadSaveFile> Open(const std::string& path, const char* mode);
    // A read-only file over the given bytes (nothing is stepped over, nothing written back).
    static std::unique_ptr<LoadSaveFile> FromBytes(const char* bytes, size_t size);

    // Writes the bytes back when the file was opened for writing; false when that write failed.
    // The object holds nothing afterwards.
    bool Close();

    int64_t Tell() const { return m_position; }
    // Origin 0 from the start, 1 from the position, 2 from the end; a result below 0 becomes 0 and
    // nothing bounds it above. Another origin leaves the position. Answers the new position.
    int64_t Seek(int64_t offset, int origin);
    int64_t Size() const { return int64_t(m_bytes.size()); }
    bool Eof() const { return m_position >= Size(); }
    // At the end of the data or on a CR or LF (not consumed).
    bool Eoln() const;
    // The byte at the position (0-255), moving one on; at the end 255, the position still moving on.
    int Getc();
    // Skips white space, then reads a decimal number and moves past it. With no number there, 0 is
    // stored and nothing after the white space is consumed. Answers the characters consumed.
    int64_t ReadReal(double& value);
    // Up to `size` bytes from the position; answers how many were read.
    size_t Read(void* out, size_t size);
    // Writes at the position (the data grows as needed, gaps filled with zeros); answers `size`, or
    // 0 when the data would grow past the size a file may be read back with (kFileReadLimit).
    size_t Write(const void* data, size_t size);
    // Writes the text with every LF not already preceded by CR written as CR LF. Answers the bytes
    // written.
    size_t Puts(const char* text);

private:
    LoadSaveFile() = default;

    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    std::string m_writeBack;   // the name written to on close; empty for read-only files
};
