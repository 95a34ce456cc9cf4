#pragma once
// Read-only little-endian access to a bounded run of bytes (game data, files read into memory).
// Every read names its offset and is checked against the size; a read that would leave the bytes
// answers false and leaves its output alone. Nothing is ever cast onto the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;

    // True when n bytes from offset lie inside the span (overflow-safe).
    bool Contains(size_t offset, size_t n) const { return offset <= size && n <= size - offset; }

    bool ReadU32(size_t offset, uint32_t& out) const
    {
        if (!Contains(offset, 4))
            return false;
        const uint8_t* p = data + offset;
        out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool ReadI32(size_t offset, int32_t& out) const
    {
        uint32_t word;
        if (!ReadU32(offset, word))
            return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    // The zero-terminated text that starts at offset, or null when the span ends before its zero.
    const char* TextAt(size_t offset) const
    {
        if (offset >= size)
            return nullptr;
        const void* zero = std::memchr(data + offset, 0, size - offset);
        return zero ? reinterpret_cast<const char*>(data + offset) : nullptr;
    }
};
