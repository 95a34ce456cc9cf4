// A debugger that sends large requests and does not read the replies: the frame's turn never waits
// on its socket. What the socket does not take waits in a queue that later turns send on once the
// debugger reads; a debugger that leaves more than the queue's limit unread is let go.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/game_state.h"
#include "debugger/debug_commands.h"
#include "debugger/debug_link.h"
#include "debugger_client.h"
#include "linked_client_test.h"
#include "script/bytecode/vm_debug.h"

namespace {

using namespace debugger_test;
using SteadyClock = std::chrono::steady_clock;

// 2,000 status reports a batch: a reply of 74,016 bytes, served in a few milliseconds; three
// hundred of them (22 MB) are far more than the socket buffers of both ends hold.
constexpr uint32_t kReports = 2000;
constexpr size_t kReportBytes = 37;
constexpr size_t kBatchReplyBytes = 16 + kReports * kReportBytes;
constexpr int kBatches = 300;
// A turn that waited on the socket waited five seconds and more. A turn's wait is its time beyond
// its own work (serving the requests of one receive block, some milliseconds); without a wait on
// the socket it is what a busy machine's scheduling adds, tens of milliseconds at worst.
constexpr auto kLongestWait = std::chrono::milliseconds(500);

// The time this thread has run on a processor.
std::chrono::nanoseconds ThreadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class DebugLinkQueueTest : public LinkedClientTest {
protected:
    void TearDown() override
    {
        LinkedClientTest::TearDown();
        GameState_Get().debuggerPaused = 0;
    }

    // Sends the batches and then a pause (which has no reply) from a thread of its own, while the
    // frame's turns run until the pause is served or `stop` holds; answers the longest wait of a
    // turn.
    std::chrono::nanoseconds SendBatchesUnread(const std::function<bool()>& stop)
    {
        std::thread sender([this] {
            for (int i = 0; i < kBatches; ++i)
                client.Send(StatusBatch(kReports, uint32_t(i) * kReports));
            client.Send(Request(DebugCommand::Pause));
        });
        std::chrono::nanoseconds longest{};
        const auto end = SteadyClock::now() + std::chrono::seconds(20);
        while (!GameState_Get().debuggerPaused && !stop() && SteadyClock::now() < end) {
            const auto start = SteadyClock::now();
            const std::chrono::nanoseconds worked = ThreadCpuTime();
            DebugLink_Tick();
            const auto waited = (SteadyClock::now() - start) - (ThreadCpuTime() - worked);
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::nanoseconds>(waited));
        }
        // A link let go leaves the sender's last sends failing at once.
        sender.join();
        return longest;
    }

};

TEST_F(DebugLinkQueueTest, RepliesADebuggerDoesNotReadWaitInTheQueueWithoutHoldingAFrame)
{
    const std::chrono::nanoseconds longest = SendBatchesUnread([] { return false; });
    EXPECT_LT(longest, kLongestWait);
    ASSERT_TRUE(GameState_Get().debuggerPaused) << "every request was served";
    EXPECT_TRUE(DebugLink_Connected());
    EXPECT_GT(DebugLink_QueuedBytes(), 0u) << "the debugger has read nothing yet";

    // The debugger reads now: the turns send the queue on, and every reply arrives whole, in order.
    std::vector<Bytes> replies;
    std::thread reader([&] {
        for (int i = 0; i < kBatches; ++i)
            replies.push_back(client.Reply(20000));
    });
    const auto end = SteadyClock::now() + std::chrono::seconds(20);
    while (DebugLink_QueuedBytes() > 0 && SteadyClock::now() < end)
        DebugLink_Tick();
    reader.join();
    ASSERT_EQ(replies.size(), size_t(kBatches));
    for (int i = 0; i < kBatches; ++i) {
        ASSERT_EQ(replies[i].size(), kBatchReplyBytes) << i;
        EXPECT_EQ(Get32(replies[i], 12), kReports) << i;
        EXPECT_EQ(Get32(replies[i], 16 + 8), uint32_t(i) * kReports) << "the first report's echo, " << i;
        EXPECT_EQ(Get32(replies[i], 16 + (kReports - 1) * kReportBytes + 8), uint32_t(i + 1) * kReports - 1) << i;
    }
    EXPECT_TRUE(DebugLink_Connected());
}

TEST_F(DebugLinkQueueTest, ADebuggerThatLeavesMoreThanTheLimitUnreadIsLetGo)
{
    DebugLink_State().sendLimit = 4 * kBatchReplyBytes;
    const std::chrono::nanoseconds longest = SendBatchesUnread([] { return !DebugLink_Connected(); });
    EXPECT_LT(longest, kLongestWait);
    EXPECT_FALSE(DebugLink_Connected());
    EXPECT_EQ(DebugLink_QueuedBytes(), 0u) << "the queue goes with the debugger";
    EXPECT_TRUE(client.Closed(5000));

    // The link listens on: another debugger is taken.
    DebuggerClient next;
    EXPECT_TRUE(ConnectThroughTicks(next, port));
}

}  // namespace
