#pragma once
// The allocation event log ("-memlog"): records EVNT, NAME, ALLC and FREE, little-endian, each a
// 4-byte tag, a 32-bit body length and the body, collected in a 1 MB buffer that is appended to
// the file when it would fill. Not thread-safe by itself; the memory manager's mutex guards it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory_manager.h"

// Gives each context name a number, in the order the names are first written. A name is found by
// its 31-bit hash alone, so two names with the same hash share one number. Robin Hood open
// addressing; the table doubles when it is more than 80% full.
class LogNameMap {
public:
    LogNameMap();
    // The number of the name with this hash, or -1.
    int32_t Find(uint32_t hash) const;
    // Gives the hash the next number; the caller has checked that it has none.
    int32_t Add(uint32_t hash);
    size_t Count() const { return m_count; }
    size_t Capacity() const { return m_slots.size(); }

    static uint32_t HashOf(const char* name);

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t id = -1;   // -1: empty
        uint32_t distance = 0;
    };
    void Insert(uint32_t hash, int32_t id);

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

class MemoryEventLog {
public:
    static constexpr size_t kBufferBytes = 1024 * 1024;
    static constexpr size_t kMaxBodyBytes = 16384;
    static constexpr size_t kMaxEventBytes = 511;
    static constexpr size_t kAllocFixedBytes = 24;
    static constexpr size_t kMaxFrames = (kMaxBodyBytes - kAllocFixedBytes) / 8;

    // Creates the file empty; false (and no log) when it cannot be created.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return m_open; }
    // Appends what the buffer holds to the file.
    void Flush();

    void WriteEvent(const char* text, size_t length);
    // `frameCount` may exceed kMaxFrames; the frames that do not fit are left out.
    void WriteAlloc(const void* block, uint64_t size, const char* contextName, const MemoryLogFrame* frames,
                    size_t frameCount);
    void WriteFree(const void* block);

    size_t NamesWritten() const { return m_names.Count(); }

private:
    int32_t NameId(const char* name);
    void BeginRecord();
    void PutBytes(const void* bytes, size_t length);
    void PutU32(uint32_t value);
    void PutU64(uint64_t value);
    void PutAddress(const void* address);
    void EndRecord(const char tag[4]);
    void Append(const uint8_t* bytes, size_t length);

    bool m_open = false;
    std::string m_fileName;
    std::vector<uint8_t> m_buffer;
    size_t m_used = 0;
    LogNameMap m_names;
    // One record: 8 bytes of tag and length, then the body.
    uint8_t m_record[8 + kMaxBodyBytes];
    size_t m_bodyLength = 0;
    bool m_bodyTruncated = false;
};
