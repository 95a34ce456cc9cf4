/*
 * Turns allocation events into tagged binary records and appends them to a file through a memory
 * buffer. Each record is built in the one shared m_record (BeginRecord, the Put calls, EndRecord),
 * then Append copies it to the buffer, flushing first when it would not fit. Context and code
 * names are written once per hash and afterwards referred to by number. The public write calls do
 * nothing until Open has succeeded.
 */
#include "core/memory_log.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/hash_murmur.h"

// The slot count must stay a power of two, because a slot index is the hash masked with size - 1.
LogNameMap::LogNameMap() : m_slots(8) {}

uint32_t LogNameMap::HashOf(const char* name) { return Hash_MurmurHash3String(name) & 0x7FFFFFFFu; }

int32_t LogNameMap::Find(uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t index = hash & mask;
    for (uint32_t distance = 0;; ++distance, index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        // Robin Hood order: past a slot nearer its home than we are, the hash cannot follow.
        if (slot.id < 0 || slot.distance < distance) return -1;
        if (slot.hash == hash) return slot.id;
    }
}

int32_t LogNameMap::Add(uint32_t hash)
{
    const int32_t id = static_cast<int32_t>(m_count);
    Insert(hash, id);
    m_count++;
    // With 8 slots the 7th name triggers the doubling (70 > 64). Free slots therefore always
    // remain, which is what ends the probe loops in Find and Insert.
    if (m_count * 10 > m_slots.size() * 8) {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.id >= 0) Insert(slot.hash, slot.id);
    }
    return id;
}

void LogNameMap::Insert(uint32_t hash, int32_t id)
{
    const size_t mask = m_slots.size() - 1;
    Slot entry{hash, id, 0};
    for (size_t index = hash & mask;; index = (index + 1) & mask, entry.distance++) {
        Slot& slot = m_slots[index];
        if (slot.id < 0) {
            slot = entry;
            return;
        }
        // The entry farther from its home takes the slot; the one pushed out goes on from here
        // with its own distance.
        if (slot.distance < entry.distance) std::swap(slot, entry);
    }
}

bool MemoryEventLog::Open(const std::string& fileName)
{
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) return false;
    std::fclose(file);
    m_fileName = fileName;
    m_buffer.assign(kBufferBytes, 0);
    m_used = 0;
    m_open = true;
    return true;
}

void MemoryEventLog::Flush()
{
    if (!m_open || m_used == 0) return;
    if (FILE* file = std::fopen(m_fileName.c_str(), "ab")) {
        std::fwrite(m_buffer.data(), 1, m_used, file);
        std::fclose(file);
    }
    // Emptied even when the file could not be opened, because Append counts on the room.
    m_used = 0;
}

void MemoryEventLog::Append(const uint8_t* bytes, size_t length)
{
    // One flush is always enough: the largest record is 8 + 16384 bytes, far below the buffer's 1
    // MB.
    if (m_used + length > m_buffer.size()) Flush();
    std::memcpy(m_buffer.data() + m_used, bytes, length);
    m_used += length;
}

void MemoryEventLog::BeginRecord()
{
    m_bodyLength = 0;
    m_bodyTruncated = false;
}

void MemoryEventLog::PutBytes(const void* bytes, size_t length)
{
    const size_t room = kMaxBodyBytes - m_bodyLength;
    if (length > room) {
        length = room;
        m_bodyTruncated = true;
    }
    std::memcpy(m_record + 8 + m_bodyLength, bytes, length);
    m_bodyLength += length;
}

void MemoryEventLog::PutU32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    PutBytes(bytes, 4);
}

void MemoryEventLog::PutU64(uint64_t value)
{
    PutU32(uint32_t(value));
    PutU32(uint32_t(value >> 32));
}

// The field is 8 bytes wide but carries only the low 32 bits of the address, after a zero word.
// The log is only ever read by tools, never turned back into pointers.
void MemoryEventLog::PutAddress(const void* address)
{
    PutU32(0);
    PutU32(uint32_t(reinterpret_cast<uintptr_t>(address)));
}

void MemoryEventLog::EndRecord(const char tag[4])
{
    if (m_bodyTruncated) DebugConsole.Output("block too big (> 16384 bytes)\n");
    // The header is filled in last, since the body length is known only now.
    std::memcpy(m_record, tag, 4);
    const uint32_t length = uint32_t(m_bodyLength);
    const uint8_t lengthBytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    std::memcpy(m_record + 4, lengthBytes, 4);
    Append(m_record, 8 + m_bodyLength);
}

int32_t MemoryEventLog::NameId(const char* name)
{
    if (!name) return -1;
    const uint32_t hash = LogNameMap::HashOf(name);
    int32_t id = m_names.Find(hash);
    if (id >= 0) return id;
    // The NAME record does not carry the number: it follows from the record's position among the
    // NAME records, starting at 0, so each Add needs exactly one such record.
    id = m_names.Add(hash);
    BeginRecord();
    PutBytes(name, std::strlen(name));
    EndRecord("NAME");
    return id;
}

void MemoryEventLog::WriteEvent(const char* text, size_t length)
{
    if (!m_open) return;
    BeginRecord();
    PutBytes(text, length < kMaxEventBytes ? length : kMaxEventBytes);
    EndRecord("EVNT");
}

void MemoryEventLog::WriteAlloc(const void* block, uint64_t size, const char* contextName,
                                const MemoryLogFrame* frames, size_t frameCount)
{
    if (!m_open) return;
    // The frame count written is the number of pairs that follow, so a reader never runs past the
    // record; a stack too deep for one record loses its outer frames.
    const bool tooDeep = frameCount > kMaxFrames;
    if (tooDeep) frameCount = kMaxFrames;

    // Every name goes out (as a NAME record) before the record that uses its number.
    const int32_t contextId = NameId(contextName);
    // The numbers are gathered before BeginRecord below, because NameId builds its own record in
    // the same m_record and would overwrite a half-built one.
    int32_t frameIds[kMaxFrames];
    for (size_t i = 0; i < frameCount; ++i) frameIds[i] = NameId(frames[i].codeName);

    BeginRecord();
    PutAddress(block);
    PutU64(size);
    PutU32(uint32_t(contextId));
    PutU32(uint32_t(frameCount));
    for (size_t i = 0; i < frameCount; ++i) {
        PutU32(uint32_t(frameIds[i]));
        PutU32(uint32_t(frames[i].line));
    }
    // Set after BeginRecord, which clears the flag. The kept frames fit exactly (24 + 2045 * 8 =
    // 16384), so PutBytes would not flag the dropped ones.
    m_bodyTruncated |= tooDeep;
    EndRecord("ALLC");
}

void MemoryEventLog::WriteFree(const void* block)
{
    if (!m_open) return;
    BeginRecord();
    PutAddress(block);
    EndRecord("FREE");
}
