#include "io/net/frame_stream.h"

#include <algorithm>

#include "io/net/net_wire.h"

namespace {

constexpr int64_t kRawChunk = -1;
// The first bytes of a header came and match the start of a framed or debugger header: the rest
// of the header is awaited before the chunk is judged.
constexpr int64_t kHeaderPending = -2;

bool StartsLikeAHeader(const uint8_t* bytes, size_t count)
{
    uint8_t framed[8];
    uint8_t debugger[8];
    Wire_WriteWord(framed, kFrameMagic);
    Wire_WriteWord(framed + 4, kFrameHeaderSize);
    Wire_WriteWord(debugger, kDebuggerMagic);
    Wire_WriteWord(debugger + 4, kDebuggerHeaderWord);
    const size_t compared = std::min<size_t>(count, 8);
    return std::equal(bytes, bytes + compared, framed) || std::equal(bytes, bytes + compared, debugger);
}
// A raw chunk is handed over when it reaches this size (16 MiB), however much more is waiting: a raw
// stream has no packets, so handing it over in pieces loses nothing.
constexpr size_t kMaxRawChunk = size_t(16) << 20;

}  // namespace

FrameStreamReader::FrameStreamReader(size_t capacity) : m_capacity(std::max<size_t>(capacity, kFrameHeaderSize)) {}

void FrameStreamReader::Reset()
{
    m_expected = 0;
    m_gathered = 0;
}

bool FrameStreamReader::Hand(PacketSink& sink, PacketKind kind, size_t length)
{
    Reset();
    return sink.OnPacket(kind, m_block.data(), length);
}

bool FrameStreamReader::ReadHeader(ByteSource& source)
{
    if (source.Available() <= 0)
        return false;
    if (m_block.size() < m_capacity)
        m_block.resize(m_capacity);
    if (m_expected != kHeaderPending)
        m_gathered = 0;
    const int64_t n = source.Read(m_block.data() + m_gathered, kFrameHeaderSize - m_gathered);
    if (n <= 0)
        return false;
    m_gathered += static_cast<size_t>(n);
    m_kind = PacketKind::Raw;
    if (m_gathered < kFrameHeaderSize) {
        m_expected = StartsLikeAHeader(m_block.data(), m_gathered) ? kHeaderPending : kRawChunk;
        return true;
    }
    m_expected = kRawChunk;
    uint64_t total = 0;
    const WireHeader header = Wire_ParseHeader(m_block.data(), &total);
    if (header == WireHeader::Raw || total < kFrameHeaderSize)
        return true;
    if (total > uint64_t(kMaxFramePayload) + kFrameHeaderSize) {
        m_refused = true;
        Reset();
        return true;
    }
    m_expected = static_cast<int64_t>(total);
    m_kind = header == WireHeader::Framed ? PacketKind::Framed : PacketKind::Debugger;
    return true;
}

PumpResult FrameStreamReader::Pump(ByteSource& source, PacketSink& sink)
{
    bool any = false;
    m_refused = false;
    for (;;) {
        if (m_expected == 0 || m_expected == kHeaderPending) {
            if (!ReadHeader(source))
                break;
            any = true;
            if (m_refused)
                return PumpResult::Refused;
            if (m_expected == kHeaderPending)
                continue;
        }
        const bool raw = m_expected == kRawChunk;
        if (!raw && m_gathered >= static_cast<size_t>(m_expected)) {
            if (!Hand(sink, m_kind, static_cast<size_t>(m_expected)))
                return PumpResult::Stopped;
            continue;
        }
        const int64_t waiting = source.Available();
        if (waiting <= 0)
            break;
        size_t room;
        if (raw) {
            room = m_capacity - m_gathered;
        } else {
            room = static_cast<size_t>(m_expected) - m_gathered;
            // The block grows with what has arrived, up to the packet's length.
            const size_t wanted = std::min(static_cast<size_t>(m_expected), m_gathered + static_cast<size_t>(waiting));
            if (wanted > m_block.size())
                m_block.resize(std::min(static_cast<size_t>(m_expected), std::max(wanted, m_block.size() * 2)));
            room = std::min(room, m_block.size() - m_gathered);
        }
        if (m_block.size() < m_gathered + room)
            m_block.resize(m_gathered + room);
        const int64_t n = source.Read(m_block.data() + m_gathered, room);
        if (n <= 0)
            break;
        any = true;
        m_gathered += static_cast<size_t>(n);
        if (!raw && m_gathered >= static_cast<size_t>(m_expected)) {
            if (!Hand(sink, m_kind, static_cast<size_t>(m_expected)))
                return PumpResult::Stopped;
            continue;
        }
        if (raw && m_gathered >= m_capacity) {
            if (m_capacity * 2 <= kMaxRawChunk)
                m_capacity *= 2;
            else if (!Hand(sink, PacketKind::Raw, m_gathered))
                return PumpResult::Stopped;
        }
    }
    if (m_expected == kRawChunk && m_gathered > 0 && !Hand(sink, PacketKind::Raw, m_gathered))
        return PumpResult::Stopped;
    return any ? PumpResult::Read : PumpResult::Nothing;
}
