// The stream reader alone, fed by a script of chunks: whole packets however the chunks fall, raw
// chunks as they came, and announcements above the cap refused before any memory is taken.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "io/net/frame_stream.h"
#include "io/net/net_wire.h"
#include "io/net/network_test_support.h"

namespace {

using net_test::Frame;
using net_test::Word;

// Bytes that become readable chunk by chunk: a pump sees only the chunks released so far.
class ScriptedSource final : public ByteSource {
public:
    // The chunk goes behind whatever is still unread, so the reader sees one continuous stream
    // whatever number of pumps ran between two releases.
    void Release(const std::string& chunk) { m_waiting += chunk; }
    int64_t Available() override { return static_cast<int64_t>(m_waiting.size()); }
    int64_t Read(uint8_t* block, size_t capacity) override
    {
        // A read gives at most what has been released; with nothing waiting it returns 0 rather
        // than blocking.
        const size_t n = std::min(capacity, m_waiting.size());
        std::copy(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(n), block);
        m_waiting.erase(0, n);
        return static_cast<int64_t>(n);
    }

private:
    std::string m_waiting;
};

struct Collected final : PacketSink {
    bool OnPacket(PacketKind kind, const uint8_t* bytes, size_t length) override
    {
        // The bytes are copied because the comparison comes after later pumps, when the pointer
        // need not be valid any more.
        packets.emplace_back(kind, std::string(reinterpret_cast<const char*>(bytes), length));
        return true;
    }
    std::vector<std::pair<PacketKind, std::string>> packets;
};

TEST(FrameStream, PacketsComeWholeHoweverTheStreamIsCut)
{
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::pair<PacketKind, std::string>> expected;
    };
    const std::string frame = Frame("payload");
    // The third word of a debugger packet counts the whole packet: 12 header bytes and the 4 of
    // "dbg!" make 16. In a frame that word counts the payload alone.
    const std::string debugger = Word(0xBE11C0DE) + Word(44) + Word(16) + "dbg!";
    // Frame("payload") is 12 + 7 = 19 bytes, so the cuts at 5 and 14 fall inside the header and
    // two bytes into the payload. Two bytes of the magic could still open a frame, so they must be
    // held back and come out joined to the 14 that follow, as one raw packet of 16.
    const Case cases[] = {
        {"in three pieces", {frame.substr(0, 5), frame.substr(5, 9), frame.substr(14)}, {{PacketKind::Framed, frame}}},
        {"header alone first", {frame.substr(0, 12), frame.substr(12)}, {{PacketKind::Framed, frame}}},
        {"two together", {Frame("a") + Frame("bc")}, {{PacketKind::Framed, Frame("a")}, {PacketKind::Framed, Frame("bc")}}},
        {"raw twenty bytes", {"twenty raw bytes...."}, {{PacketKind::Raw, "twenty raw bytes...."}}},
        {"raw short", {"abc"}, {{PacketKind::Raw, "abc"}}},
        {"a debugger packet", {debugger}, {{PacketKind::Debugger, debugger}}},
        {"an empty payload", {Frame("")}, {{PacketKind::Framed, Frame("")}}},
        {"raw bytes that begin like a header", {Word(kFrameMagic).substr(0, 2), std::string(14, 'z')},
         {{PacketKind::Raw, Word(kFrameMagic).substr(0, 2) + std::string(14, 'z')}}},
        {"a frame then raw", {Frame("x") + "tail bytes here!"}, {{PacketKind::Framed, Frame("x")}, {PacketKind::Raw, "tail bytes here!"}}},
    };
    for (const Case& c : cases) {
        FrameStreamReader reader(4096);
        ScriptedSource source;
        Collected sink;
        for (const std::string& chunk : c.chunks) {
            source.Release(chunk);
            // Read means that bytes were taken, not that a packet came out: the chunk holding just
            // the header gives it too.
            EXPECT_EQ(reader.Pump(source, sink), PumpResult::Read) << c.what;
        }
        // A pump with nothing waiting must neither repeat nor add a packet; the comparison below
        // would show either.
        EXPECT_EQ(reader.Pump(source, sink), PumpResult::Nothing) << c.what;
        EXPECT_EQ(sink.packets, c.expected) << c.what;
    }
}

TEST(FrameStream, AnAnnouncementAboveTheCapIsRefusedBeforeAnythingIsAllocated)
{
    // With the 12 header bytes added, 0xFFFFFFF3 gives 0xFFFFFFFF, the largest 32-bit value, while
    // 0xFFFFFFFF wraps round to 11. A cap check made on a 32-bit sum would let that last one pass
    // as tiny.
    for (uint32_t announced : {kMaxFramePayload + 1, 0xFFFFFFF3u, 0xFFFFFFFFu}) {
        FrameStreamReader reader(4096);
        ScriptedSource source;
        Collected sink;
        source.Release(Word(kFrameMagic) + Word(12) + Word(announced) + std::string(100, 'z'));
        EXPECT_EQ(reader.Pump(source, sink), PumpResult::Refused) << announced;
        EXPECT_LE(reader.BlockSize(), 4096u);
        EXPECT_TRUE(sink.packets.empty());
    }
}

// A packet past 16 MiB: the size of a buffer a game may well send with network_send_packet.
constexpr size_t kLargePayload = (size_t(16) << 20) + 1;

TEST(FrameStream, PacketsPastSixteenMiBArriveWhole)
{
    struct Case {
        const char* what;
        std::string packet;
        PacketKind kind;
    };
    const std::string payload(kLargePayload, 'p');
    const uint32_t debuggerLength = uint32_t(kLargePayload + 12);
    const Case cases[] = {
        {"a framed packet", Frame(payload), PacketKind::Framed},
        {"a debugger packet", Word(0xBE11C0DE) + Word(44) + Word(debuggerLength) + payload, PacketKind::Debugger},
    };
    for (const Case& c : cases) {
        FrameStreamReader reader(4096);
        ScriptedSource source;
        Collected sink;
        source.Release(c.packet);
        // One pump has to take the whole packet, 16777229 bytes, although the reader was
        // constructed with 4096.
        EXPECT_EQ(reader.Pump(source, sink), PumpResult::Read) << c.what;
        ASSERT_EQ(sink.packets.size(), 1u) << c.what;
        EXPECT_EQ(sink.packets[0].first, c.kind) << c.what;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 16 MiB
        // each.
        EXPECT_TRUE(sink.packets[0].second == c.packet) << c.what << ": the packet came whole";
    }
}

TEST(FrameStream, ALargePacketGrowsTheBlockOnlyWithWhatArrived)
{
    FrameStreamReader reader(4096);
    ScriptedSource source;
    Collected sink;
    const std::string payload(kLargePayload, 'p');
    const std::string frame = Frame(payload);
    source.Release(frame.substr(0, 12 + 10000));
    EXPECT_EQ(reader.Pump(source, sink), PumpResult::Read);
    // The bound lies between the two sizes: well above the 10012 bytes received, and 256 times
    // smaller than the payload announced.
    EXPECT_LT(reader.BlockSize(), 64u * 1024) << "announced 16 MiB, received 10 KB";
    source.Release(frame.substr(12 + 10000));
    EXPECT_EQ(reader.Pump(source, sink), PumpResult::Read);
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0].second.size(), frame.size());
}

TEST(FrameStream, AStoppingSinkEndsThePumpAtOnce)
{
    struct StopAtFirst final : PacketSink {
        bool OnPacket(PacketKind, const uint8_t*, size_t) override
        {
            ++count;
            return false;
        }
        int count = 0;
    } sink;
    FrameStreamReader reader(4096);
    ScriptedSource source;
    // Both frames are waiting before the pump starts, so a reader that ignored the sink's false
    // would raise the count to 2.
    source.Release(Frame("a") + Frame("b"));
    EXPECT_EQ(reader.Pump(source, sink), PumpResult::Stopped);
    EXPECT_EQ(sink.count, 1);
}

}  // namespace
