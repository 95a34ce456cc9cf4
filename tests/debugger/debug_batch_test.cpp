// Batches of read sub-commands served in this process (no connection: the reply stays in the
// reply buffer). A batch is served in one frame's turn, so its cost must follow its length: the
// heap is walked once per request, and the reply buffer zero-fills each byte it writes once.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "debugger/debug_commands.h"
#include "debugger/debug_inspection.h"
#include "debugger/debug_link.h"
#include "debugger/debug_wire.h"
#include "debugger_process_fixture.h"

namespace {

using namespace debugger_test;

constexpr uint32_t kStatus = 1;
constexpr uint32_t kBatch = 19;
constexpr size_t kStatusEntry = 12;   // sub-command, v, flags

Bytes Serve(const Bytes& packet)
{
    Debug_ProcessPacket(packet.data(), packet.size());
    const std::vector<uint8_t>& bytes = Debug_ReplyBuffer().Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// Reads a whole batch reply of status reports; returns the memory figures in order.
std::vector<uint32_t> ReadStatusBatch(const Bytes& reply, uint32_t count, uint32_t firstEcho)
{
    std::vector<uint32_t> figures;
    Fields f(reply, 0);
    EXPECT_EQ(f.U32(), kDebugMagic);
    EXPECT_EQ(f.U32(), reply.size());
    EXPECT_EQ(f.U32(), kBatch);
    EXPECT_EQ(f.U32(), count);
    for (uint32_t i = 0; i < count && !testing::Test::HasFailure(); ++i) {
        EXPECT_EQ(f.U32(), kStatus) << i;
        EXPECT_EQ(f.U32(), 0u) << "paused, " << i;
        EXPECT_EQ(f.U32(), firstEcho + i);
        // No frame was counted between two reports.
        EXPECT_EQ(int32_t(f.U32()), INT32_MIN) << i;
        figures.push_back(f.U32());
        EXPECT_EQ(f.U64(), 0u) << i;
        EXPECT_EQ(f.String(), "") << i;
        EXPECT_EQ(f.U32(), 0u) << "an empty profile block, " << i;
    }
    EXPECT_TRUE(f.AtEnd());
    return figures;
}

class DebugBatchTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLink_Stop(); }
    void TearDown() override { DebugLink_Stop(); }
};

TEST_F(DebugBatchTest, ABatchOfStatusReportsWalksTheHeapOnceAndSharesItsFigure)
{
    constexpr uint32_t kCount = 3000;
    for (const uint32_t firstEcho : {1000u, 50000u}) {
        const uint64_t walksBefore = Debug_HeapWalks();
        const std::vector<uint32_t> figures = ReadStatusBatch(Serve(StatusBatch(kCount, firstEcho)), kCount, firstEcho);
        EXPECT_EQ(Debug_HeapWalks() - walksBefore, 1u) << "one walk per request, the next request walks again";
        ASSERT_EQ(figures.size(), kCount);
        for (uint32_t i = 1; i < kCount; ++i) ASSERT_EQ(figures[i], figures[0]) << i;
    }
}

// The largest request the link takes (1 MiB), all status reports, is answered whole. Served with
// a walk per report and the buffer zero-filled past its end after each one, it held the game for
// longer than any test waits.
// The figure the debugger shows leaves out the link's own buffers: the receive block, the reply
// and the text buffer once it exists.
TEST(DebugHeapFigureTest, TheLinksOwnBuffersAreTakenOffTheHeapInUse)
{
    const struct {
        uint64_t heap, receive, reply;
        bool text;
        uint32_t figure;
    } cases[] = {
        {1000000, 65536, 4096, false, 1000000 - 65536 - 4096},
        {1000000, 65536, 4096, true, 1000000 - 65536 - 4096 - 32768},
        {1000000, 0, 0, false, 1000000},
        {70000, 65536, 4096, true, 0},
        {65536 + 4096, 65536, 4096, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Debug_HeapFigure(c.heap, c.receive, c.reply, c.text), c.figure) << c.heap << " " << c.text;
}

TEST_F(DebugBatchTest, TheLargestRequestOfStatusReportsIsAnsweredWhole)
{
    constexpr uint32_t kCount = (kDebugMaxRequest - kDebugRequestHeader - 4) / kStatusEntry;
    const Bytes packet = StatusBatch(kCount, 7);
    ASSERT_LE(packet.size(), size_t(kDebugMaxRequest));
    const uint64_t walksBefore = Debug_HeapWalks();
    const Bytes reply = Serve(packet);
    EXPECT_EQ(Debug_HeapWalks() - walksBefore, 1u);
    // Every report is as long as the first; the last echoes the last v.
    constexpr size_t kReport = 37;
    ASSERT_EQ(reply.size(), 16 + kCount * kReport);
    EXPECT_EQ(Get32(reply, 12), kCount);
    EXPECT_EQ(Get32(reply, 16 + (kCount - 1) * kReport), kStatus);
    EXPECT_EQ(Get32(reply, 16 + (kCount - 1) * kReport + 8), 7 + kCount - 1);
}

// The reply buffer keeps what writers appending to its bytes (the profile block, the render
// states) put there, between ordinary writes, across replies of different lengths.
TEST(DebugReplyGrowthTest, AppendedBytesAndOrdinaryWritesInterleaveAcrossReplies)
{
    DebugReply reply;
    for (const uint32_t words : {3000u, 5u, 700u}) {
        reply.Begin(kStatus);
        for (uint32_t i = 0; i < words; ++i) {
            reply.U32(i);
            std::vector<uint8_t>& bytes = reply.Bytes();
            ASSERT_EQ(bytes.size(), reply.Position());
            bytes.push_back(uint8_t(i));
            reply.Adopt();
        }
        const std::vector<uint8_t>& bytes = reply.Finish();
        ASSERT_EQ(bytes.size(), 12 + words * 5);
        Fields f(bytes);
        for (uint32_t i = 0; i < words; ++i) {
            ASSERT_EQ(f.U32(), i);
            ASSERT_EQ(bytes[f.At()], uint8_t(i));
            f.Skip(1);
        }
    }
}

}  // namespace
