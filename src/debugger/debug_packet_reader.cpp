#include "debugger/debug_packet_reader.h"

#include <algorithm>

#include "debugger/debug_wire.h"
#include "io/net/net_wire.h"

namespace {

// Whether the first bytes (fewer than a header's 12) may still become a debugger header.
bool MayBecomeAHeader(const uint8_t* bytes, size_t count)
{
    uint8_t start[8];
    Wire_WriteWord(start, kDebuggerMagic);
    Wire_WriteWord(start + 4, kDebuggerHeaderWord);
    return std::equal(bytes, bytes + std::min<size_t>(count, 8), start);
}

// The offset of the next place after `from` where a debugger header may begin (its first bytes
// match, up to the end), or `count` when there is none.
size_t NextHeader(const uint8_t* bytes, size_t count, size_t from)
{
    for (size_t at = from; at < count; ++at)
        if (MayBecomeAHeader(bytes + at, count - at))
            return at;
    return count;
}

}  // namespace

void DebugPacketReader::Reset()
{
    m_pending.clear();
    m_start = 0;
}

DebugFeed DebugPacketReader::Feed(const uint8_t* bytes, size_t length, DebugPacketSink& sink)
{
    m_pending.insert(m_pending.end(), bytes, bytes + length);
    for (;;) {
        const size_t waiting = Pending();
        const uint8_t* at = m_pending.data() + m_start;
        if (waiting == 0)
            break;
        uint64_t total = 0;
        const bool header = waiting >= kFrameHeaderSize && Wire_ParseHeader(at, &total) == WireHeader::Debugger &&
                            total >= kFrameHeaderSize;
        if (!header) {
            if (waiting < kFrameHeaderSize && MayBecomeAHeader(at, waiting))
                break;   // the rest of the header is still to come
            // Ordinary data: dropped up to the next place a debugger header may begin.
            m_start += NextHeader(at, waiting, 1);
            continue;
        }
        if (total > kDebugMaxRequest) {
            Reset();
            return DebugFeed::Drop;
        }
        if (waiting < total)
            break;
        sink.OnPacket(at, static_cast<size_t>(total));
        m_start += static_cast<size_t>(total);
    }
    if (m_start == m_pending.size()) {
        m_pending.clear();
        m_start = 0;
    } else if (m_start > 0 && m_start >= m_pending.size() / 2) {
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return DebugFeed::Ok;
}
