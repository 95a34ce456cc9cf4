#pragma once
// Gathers a TCP stream into packets. A chunk that starts with a framed header (or a debugger
// packet's header) is gathered until the whole packet has arrived, however the stream split it
// (a header cut short waits for its rest while its first bytes match); anything else is raw and handed over as whatever was waiting in one pump. A peer announcing a
// payload above kMaxFramePayload is refused before anything is allocated for it, and the block
// grows only with the bytes that actually arrive.
#include <cstddef>
#include <cstdint>
#include <vector>

// Where the bytes come from (a socket, or a test's script of chunks).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes that can be read now without waiting.
    virtual int64_t Available() = 0;
    // Reads at most capacity bytes; 0 when the peer closed, negative on error.
    virtual int64_t Read(uint8_t* block, size_t capacity) = 0;
};

enum class PacketKind { Framed, Debugger, Raw };

class PacketSink {
public:
    virtual ~PacketSink() = default;
    // A whole packet: framed and debugger packets with their headers, raw chunks as they came.
    // False stops the pump at once (the receiver is going away).
    virtual bool OnPacket(PacketKind kind, const uint8_t* bytes, size_t length) = 0;
};

enum class PumpResult {
    Nothing,   // nothing was waiting (for a readable socket: the peer went away)
    Read,      // bytes were read
    Refused,   // the peer announced more than the cap; the connection should be dropped
    Stopped,   // the sink stopped the pump
};

class FrameStreamReader {
public:
    explicit FrameStreamReader(size_t capacity);

    // Reads everything waiting, handing over each packet completed on the way and, at the end, a
    // raw chunk that was gathered.
    PumpResult Pump(ByteSource& source, PacketSink& sink);
    // Forgets a packet in progress.
    void Reset();
    size_t Capacity() const { return m_capacity; }
    // The bytes the block holds now (what a peer has made this reader allocate).
    size_t BlockSize() const { return m_block.size(); }

private:
    // Reads the first (up to 12) bytes of a chunk; false when nothing could be read.
    bool ReadHeader(ByteSource& source);
    bool Hand(PacketSink& sink, PacketKind kind, size_t length);

    std::vector<uint8_t> m_block;
    size_t m_capacity;
    // 0: no packet in progress; -1: a raw chunk; -2: a header cut short; else the whole packet's
    // length with its header.
    int64_t m_expected = 0;
    size_t m_gathered = 0;
    PacketKind m_kind = PacketKind::Raw;
    bool m_refused = false;
};
