#pragma once
// Reading the fields of one chunk's payload in order without checking every read at its call:
// a read that fails answers 0 (or "") and marks the reader failed with what went wrong; the
// loader checks Failed() once at the end and reports the damage.
#include <cstdint>
#include <string>

#include "runner/load/container.h"

class ChunkFields {
public:
    ChunkFields(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
        : m_reader(data, payloadOffset, payloadSize)
    {
    }

    uint8_t U8(size_t at);
    uint32_t U32(size_t at);
    int32_t I32(size_t at) { return static_cast<int32_t>(U32(at)); }
    uint64_t U64(size_t at);
    float F32(size_t at);
    // Copies n bytes from `at` (zeros when they are not all inside the payload).
    void Bytes(size_t at, void* out, size_t n);
    // The text whose container offset is stored at `at`: "" for offset 0.
    std::string Text(size_t at);
    // The same, null for offset 0; the text lies inside the container.
    const char* TextPointer(size_t at);
    // A count at `at` and that many words after it, inside the payload.
    ContainerList List(size_t at);

    // Marks the chunk damaged (the first reason is kept).
    void Fail(const char* what)
    {
        if (!m_what) m_what = what;
    }
    bool Failed() const { return m_what != nullptr; }
    const char* What() const { return m_what; }
    const ChunkReader& Reader() const { return m_reader; }

private:
    ChunkReader m_reader;
    const char* m_what = nullptr;
};
