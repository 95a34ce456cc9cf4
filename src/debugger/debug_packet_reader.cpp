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
        if (waiting < kFrameHeaderSize) {
            if (!MayBecomeAHeader(at, waiting))
                Reset();
            break;
        }
        uint64_t total = 0;
        if (Wire_ParseHeader(at, &total) != WireHeader::Debugger || total < kFrameHeaderSize) {
            // Ordinary data: what came in this chunk is dropped whole.
            Reset();
            break;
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
