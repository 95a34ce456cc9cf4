// Fuzzes the readers of network input. The first byte picks one:
// - the stream reader: the rest is cut into chunks (a length byte, then that many bytes) released
//   one by one to a reader that pumps after each; the packets it hands over, joined, must be
//   exactly the bytes released so far up to the packet in progress, every framed packet must be
//   as long as its header says, and an announcement above the cap must be refused without the
//   block growing past the cap;
// - the reliable-datagram reader: the rest is a sequence of datagrams (a length byte, then the
//   bytes) received from one peer; a payload offset must lie inside its datagram.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/io_pass.h"
#include "src/core/runner_options.h"
#include "src/io/net/frame_stream.h"
#include "src/io/net/net_wire.h"
#include "src/io/net/reliable_datagrams.h"
#include "src/io/net/socket_table.h"

namespace {

class Chunks final : public ByteSource {
public:
    void Release(const uint8_t* bytes, size_t count) { m_waiting.append(reinterpret_cast<const char*>(bytes), count); }
    int64_t Available() override { return static_cast<int64_t>(m_waiting.size() - m_read); }
    int64_t Read(uint8_t* block, size_t capacity) override
    {
        const size_t n = std::min(capacity, m_waiting.size() - m_read);
        std::copy(m_waiting.begin() + static_cast<std::ptrdiff_t>(m_read),
                  m_waiting.begin() + static_cast<std::ptrdiff_t>(m_read + n), block);
        m_read += n;
        return static_cast<int64_t>(n);
    }
    const std::string& All() const { return m_waiting; }

private:
    std::string m_waiting;
    size_t m_read = 0;
};

struct Joined final : PacketSink {
    bool OnPacket(PacketKind kind, const uint8_t* bytes, size_t length) override
    {
        if (kind != PacketKind::Raw) {
            uint64_t total = 0;
            const WireHeader header = Wire_ParseHeader(bytes, &total);
            if (length < kFrameHeaderSize || total != length ||
                (kind == PacketKind::Framed) != (header == WireHeader::Framed))
                std::abort();
        }
        joined.append(reinterpret_cast<const char*>(bytes), length);
        return true;
    }
    std::string joined;
};

void FuzzStream(const uint8_t* data, size_t size)
{
    FrameStreamReader reader(16 + data[0] % 64);
    Chunks source;
    Joined sink;
    size_t at = 1;
    while (at < size) {
        const size_t count = std::min<size_t>(data[at], size - at - 1);
        source.Release(data + at + 1, count);
        at += 1 + count;
        const PumpResult result = reader.Pump(source, sink);
        if (reader.BlockSize() > size_t(kMaxFramePayload) + kFrameHeaderSize)
            std::abort();
        if (result == PumpResult::Refused)
            return;
        if (source.All().compare(0, sink.joined.size(), sink.joined) != 0)
            std::abort();
    }
}

void FuzzDatagrams(const uint8_t* data, size_t size)
{
    IoPass_Begin();
    size_t at = 1;
    while (at < size) {
        const size_t count = std::min<size_t>(data[at], size - at - 1);
        const int32_t start = Rely_Receive(0, data + at + 1, count, "127.0.0.1", 9);
        if (start >= 0 && static_cast<size_t>(start) > count)
            std::abort();
        at += 1 + count;
    }
    Rely_Tick();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_RunnerOptions.headless = true;   // the consoles stay quiet
    if (size < 1)
        return 0;
    if (data[0] & 0x80)
        FuzzDatagrams(data, size);
    else
        FuzzStream(data, size);
    return 0;
}
