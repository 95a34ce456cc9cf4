#pragma once
// Gathers the bytes of a debugger connection into whole request packets. A packet starts with the
// words 0xBE11C0DE and 44 and gives its whole length in the third word; bytes that start any other
// way are ordinary socket data, which a debugger connection does not use: they are dropped. A
// length above kDebugMaxRequest drops the connection before anything is gathered for it.
#include <cstddef>
#include <cstdint>
#include <vector>

class DebugPacketSink {
public:
    virtual ~DebugPacketSink() = default;
    virtual void OnPacket(const uint8_t* bytes, size_t length) = 0;
};

enum class DebugFeed {
    Ok,
    Drop,   // the peer announced a packet above our limit: the connection goes
};

class DebugPacketReader {
public:
    // Takes bytes as they came and hands every completed packet to the sink, in order.
    DebugFeed Feed(const uint8_t* bytes, size_t length, DebugPacketSink& sink);
    void Reset();
    // Bytes waiting for the rest of their packet.
    size_t Pending() const { return m_pending.size() - m_start; }

private:
    std::vector<uint8_t> m_pending;
    size_t m_start = 0;
};
