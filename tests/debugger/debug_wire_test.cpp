/*
 * Checks the debugger's wire format at three levels: DebugRequest decoding a payload, DebugReply
 * building an answer, and DebugPacketReader cutting a byte stream into packets. The requests are
 * built by Put32 and Packet, independently of the code under test. The reader hands complete
 * packets to a sink, here Collect, and keeps partial ones between calls to Feed. Malformed input
 * is the main concern: short payloads read as zeros, foreign bytes are skipped, and only an
 * excessive length makes Feed answer Drop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "debugger/debug_packet_reader.h"
#include "debugger/debug_wire.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shifting puts the low byte first whatever the byte order of the machine, so 0xBE11C0DE becomes
// DE C0 11 BE.
void Put32(Bytes& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
}

// The length word covers the four header words as well as the payload, so a packet without payload
// says 16 and one with 8 bytes says 24. A reply's header has only three words.
Bytes Packet(uint32_t command, const Bytes& payload = {})
{
    Bytes out;
    Put32(out, 0xBE11C0DEu);
    Put32(out, 44);
    Put32(out, static_cast<uint32_t>(16 + payload.size()));
    Put32(out, command);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(DebugRequestTest, ReadsPastTheEndAsZeros)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    DebugRequest request(bytes, sizeof bytes);
    EXPECT_EQ(request.U32(), 0x04030201u);
    // Two bytes remain: the word reads them and zeros above.
    EXPECT_EQ(request.U32(), 0x00000605u);
    EXPECT_EQ(request.U32(), 0u);
    EXPECT_EQ(request.U64(), 0u);
    EXPECT_EQ(request.F64(), 0.0);
    EXPECT_EQ(request.String(), "");
    // Reads past the end must not move the position beyond it, or the remainder would wrap round
    // to a huge number.
    EXPECT_EQ(request.Remaining(), 0u);
}

// The count includes the terminator, so "abc" has 4. The position advances by the count and not by
// the length of the text, which keeps the next field in step, but it stops at the packet's end.
TEST(DebugRequestTest, StringsKeepTheirCountAndStopAtTheirTerminatorOrTheEnd)
{
    struct Case {
        Bytes bytes;
        std::string text;
        uint32_t after;   // the word that follows the string
    };
    const std::vector<Case> cases = {
        {{4, 0, 0, 0, 'a', 'b', 'c', 0, 7, 0, 0, 0}, "abc", 7},
        // The count covers bytes after an early terminator: they are skipped.
        {{5, 0, 0, 0, 'a', 0, 'x', 'y', 0, 9, 0, 0, 0}, "a", 9},
        // A count beyond the packet takes what came.
        {{200, 0, 0, 0, 'h', 'i'}, "hi", 0},
    };
    for (const Case& c : cases) {
        DebugRequest request(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(request.String(), c.text);
        EXPECT_EQ(request.U32(), c.after);
    }
}

// The limit is the number of following bytes divided by the entry size, rounded up: 13 bytes at 12
// each can begin 2 entries, and 100 could begin 9, so a count of 3 stands. A loop over the result
// is thus bounded by the packet's length, not by what the sender claimed.
TEST(DebugRequestTest, CountsAreLimitedToTheEntriesTheRestOfThePacketCanBegin)
{
    struct Case {
        uint32_t count;
        size_t following;   // bytes after the count
        size_t entrySize;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {0xFFFFFFFFu, 0, 4, 0},   // nothing follows: no entry
        {0xFFFFFFFFu, 8, 4, 2},
        {3, 4, 12, 1},            // one entry cut short still counts (its fields read zeros)
        {3, 100, 12, 3},          // the count itself when the packet holds more
        {2, 13, 12, 2},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        Put32(bytes, c.count);
        bytes.resize(bytes.size() + c.following, 0);
        DebugRequest request(bytes.data(), bytes.size());
        EXPECT_EQ(request.Count(c.entrySize), c.expected) << c.count << " " << c.following;
    }
}

TEST(DebugReplyTest, WritesTheHeaderPatchesTheLengthAndCounts)
{
    DebugReply reply;
    reply.Begin(19);
    // Reserves the word at byte 12, to be filled by Patch once the entries behind it are written.
    const size_t count = reply.Placeholder();
    reply.String(nullptr);
    reply.String("ab");
    reply.F32(1.5f);
    reply.Patch(count, 2);
    // The length is 38: 12 for the header, 4 for the patched word, 11 for the null string, sent as
    // "<null>" with its count of 7, 7 for "ab" and 4 for the float. 1.5f is 0x3FC00000, low byte
    // first.
    const Bytes expected = {0xDE, 0xC0, 0x11, 0xBE, 38, 0, 0, 0, 19, 0, 0, 0, 2, 0, 0, 0,
                            7, 0, 0, 0, '<', 'n', 'u', 'l', 'l', '>', 0, 3, 0, 0, 0, 'a', 'b', 0,
                            0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(reply.Finish(), expected);
    // The buffer is reused from position 0.
    reply.Begin(15);
    // This reply is 16 bytes after one of 38, so any leftover tail of the longer one would fail
    // the comparison.
    reply.U32(0xFFFFFFFFu);
    EXPECT_EQ(reply.Finish(), (Bytes{0xDE, 0xC0, 0x11, 0xBE, 16, 0, 0, 0, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Copies each packet, so the tests can compare them after Feed has moved on.
class Collect final : public DebugPacketSink {
public:
    void OnPacket(const uint8_t* bytes, size_t length) override { packets.emplace_back(bytes, bytes + length); }
    std::vector<Bytes> packets;
};

TEST(DebugPacketReaderTest, GathersPacketsHoweverTheStreamSplitsThem)
{
    Bytes stream = Packet(2);
    const Bytes second = Packet(7, {1, 0, 0, 0, 5, 0, 0, 0});
    stream.insert(stream.end(), second.begin(), second.end());
    // The stream is 40 bytes, 16 and then 24. Chunks of 1 and 3 split every header, 11 makes one
    // chunk hold the end of the first packet and the start of the second, 16 ends exactly on the
    // first, and 40 delivers both in one call.
    for (size_t chunk : {size_t(1), size_t(3), size_t(11), size_t(16), stream.size()}) {
        DebugPacketReader reader;
        Collect sink;
        for (size_t at = 0; at < stream.size(); at += chunk)
            ASSERT_EQ(reader.Feed(stream.data() + at, std::min(chunk, stream.size() - at), sink), DebugFeed::Ok);
        ASSERT_EQ(sink.packets.size(), 2u) << "chunks of " << chunk;
        EXPECT_EQ(sink.packets[0], Packet(2));
        EXPECT_EQ(sink.packets[1], second);
        EXPECT_EQ(reader.Pending(), 0u);
    }
}

// Each kind of junk fails a different check: the first word, the second word, or a length of 8
// where the header alone takes 16. Feed still answers Ok, so the connection survives.
TEST(DebugPacketReaderTest, OtherDataIsDroppedAndTheNextPacketStillComes)
{
    struct Case {
        const char* name;
        Bytes junk;
    };
    Bytes framed;
    Put32(framed, 0xDEADC0DEu);
    Put32(framed, 12);
    Put32(framed, 4);
    Put32(framed, 1234);
    Bytes wrongWord;
    Put32(wrongWord, 0xBE11C0DEu);
    Put32(wrongWord, 45);
    Put32(wrongWord, 16);
    Put32(wrongWord, 2);
    Bytes tooShort;
    Put32(tooShort, 0xBE11C0DEu);
    Put32(tooShort, 44);
    Put32(tooShort, 8);
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"framed message", framed},
        {"second word not 44", wrongWord},
        {"length below a header", tooShort},
    };
    for (const Case& c : cases) {
        DebugPacketReader reader;
        Collect sink;
        EXPECT_EQ(reader.Feed(c.junk.data(), c.junk.size(), sink), DebugFeed::Ok) << c.name;
        EXPECT_TRUE(sink.packets.empty()) << c.name;
        const Bytes packet = Packet(15);
        EXPECT_EQ(reader.Feed(packet.data(), packet.size(), sink), DebugFeed::Ok) << c.name;
        ASSERT_EQ(sink.packets.size(), 1u) << c.name;
        EXPECT_EQ(sink.packets[0], packet) << c.name;
    }
}

TEST(DebugPacketReaderTest, OrdinaryDataArrivingWithAPacketIsDroppedUpToThePacket)
{
    // The junk is 15 bytes, so the packet starts off any word boundary. DE C0 matches the first
    // half of the magic and then breaks off, so the search must resume after a false start.
    Bytes stream = {'h', 'e', 'l', 'l', 'o', 0xDE, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes packet = Packet(15);
    stream.insert(stream.end(), packet.begin(), packet.end());
    DebugPacketReader reader;
    Collect sink;
    EXPECT_EQ(reader.Feed(stream.data(), stream.size(), sink), DebugFeed::Ok);
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0], packet);
    EXPECT_EQ(reader.Pending(), 0u);
}

TEST(DebugPacketReaderTest, ALengthAboveTheLimitDropsTheConnectionBeforeGathering)
{
    Bytes header;
    Put32(header, 0xBE11C0DEu);
    Put32(header, 44);
    Put32(header, kDebugMaxRequest + 1);
    DebugPacketReader reader;
    Collect sink;
    // Three words are enough to refuse: the command word has not been sent, and nothing is kept.
    EXPECT_EQ(reader.Feed(header.data(), header.size(), sink), DebugFeed::Drop);
    EXPECT_EQ(reader.Pending(), 0u);
    // At the limit is taken (and waits for its bytes).
    Bytes atLimit;
    // The same reader goes on after the refusal, so a remnant of the refused header would spoil
    // this one.
    Put32(atLimit, 0xBE11C0DEu);
    Put32(atLimit, 44);
    Put32(atLimit, kDebugMaxRequest);
    EXPECT_EQ(reader.Feed(atLimit.data(), atLimit.size(), sink), DebugFeed::Ok);
    EXPECT_TRUE(sink.packets.empty());
}

}  // namespace
