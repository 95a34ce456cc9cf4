// The batcher's device buffers as their bookkeeping goes, on a device that keeps buffers in memory
// and notes every lock: the ring's appends, wraps and growth, the pool's buffers taken in turn and
// rested for four frames, the adapter workaround, statistics, format codes and the method settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_host_service.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/vertex_formats.h"

namespace {

// Drives the batcher through requests, flushes and frame ends, and checks what reaches the device.
// A test picks a method with UseMethod, asks for room with Request, which tags the first vertex,
// and flushes; LockNotingDevice records locks and draws on the way and can be told to refuse
// buffers or lose writes. The tests compare those records with Batcher_State(). Runner options,
// the installed device and the error host are global, so the fixture or the test that changes them
// puts them back.
struct Lock {
    uint32_t buffer;
    size_t offset;
    VertexBufferLock kind;
};

// Locks, buffer creation and buffer draws are passed on to the null device so that the batcher
// works on real memory; unlocks and vertex draws end here.
class LockNotingDevice final : public NullGraphicsDevice {
public:
    void* LockVertexBuffer(uint32_t buffer, size_t offset, size_t size, VertexBufferLock lock) override
    {
        // Noted before the base class acts, so the list keeps the order in which the batcher
        // asked.
        locks.push_back({buffer, offset, lock});
        return NullGraphicsDevice::LockVertexBuffer(buffer, offset, size, lock);
    }
    uint32_t CreateVertexBuffer(const void* bytes, size_t size, bool dynamic) override
    {
        // 0 is the batcher's sign of failure. The base class is not reached, so a refused buffer
        // never exists on the device.
        if (refuse) return 0;
        return NullGraphicsDevice::CreateVertexBuffer(bytes, size, dynamic);
    }
    // Answers from the flag alone, without the base class; false makes the batcher give the batch
    // up as lost.
    bool UnlockVertexBuffer(uint32_t) override { return !loseWrites; }
    void DrawBatchBuffer(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset, int32_t count) override
    {
        // The base call that follows comes back through DrawVertices, which is how a buffer draw
        // also leaves its tag in drawnFirstX. This list holds only draws made from a buffer.
        draws.push_back({buffer, offset, count});
        NullGraphicsDevice::DrawBatchBuffer(primitive, vertexSize, buffer, offset, count);
    }
    void DrawVertices(int32_t, int32_t size, const void* vertices, int32_t count) override
    {
        // The first vertex's x tells the test which request it came from.
        float x = 0;
        // Four bytes are read whatever the count, so a draw must bring at least one vertex. The
        // copy avoids reading untyped bytes through a float pointer.
        std::memcpy(&x, vertices, sizeof(x));
        drawnFirstX.push_back(x);
        drawnVertices.push_back(count);
        drawnSizes.push_back(size);
    }
    struct BufferDraw {
        uint32_t buffer;
        size_t offset;
        int32_t count;
    };
    std::vector<Lock> locks;
    std::vector<BufferDraw> draws;
    std::vector<float> drawnFirstX;
    std::vector<int32_t> drawnVertices;
    std::vector<int32_t> drawnSizes;
    bool refuse = false;
    bool loseWrites = false;   // every unlock says the written vertices were lost
};

class BatchBuffersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything else because UseMethod and several tests write to the global
        // options.
        m_options = g_RunnerOptions;
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 64, .height = 48});
    }
    void TearDown() override
    {
        // The new pass begins while the test's device is still installed; the device is a member
        // of the fixture and dies after this method, so the global pointer to it has to be dropped
        // here.
        GraphicsPass_Begin();
        Graphics_Device.Install(nullptr);
        g_RunnerOptions = m_options;
    }
    static void UseMethod(int32_t method)
    {
        // noVertexBuffer overrides the other setting, so the array needs it true, while the ring
        // and the pool need it false and differ only in singleVertexBuffer.
        g_RunnerOptions.noVertexBuffer = method == kBatchArray;
        g_RunnerOptions.singleVertexBuffer = method != kBatchPool;
    }
    // A request of `count` vertices of 24 bytes, its first vertex at x = `tag`; a new texture each
    // time so that every request is its own batch.
    void* Request(int32_t count, float tag, int32_t size = 24)
    {
        // The size doubles as a format code, so 0x142 may be passed in place of 24. The result is
        // null when the batcher has no room to give.
        void* room = Batch_AllocVerts(kBatchTriangles, ++m_texture, size, count);
        if (room) {
            // The code has to be turned into a stride first: 3 vertices of code 0x142 clear 3 * 24
            // = 72 bytes, not 3 * 322.
            std::memset(room, 0, size_t(count) * size_t(Batch_StrideOfFormat(size)));
            std::memcpy(room, &tag, sizeof(tag));
        }
        return room;
    }

    LockNotingDevice device;

private:
    RunnerOptions m_options;
    // Counts up before each use and is never reset within a test, so no two requests of a test
    // share a texture and merge into one batch.
    int32_t m_texture = 100;
};

TEST_F(BatchBuffersTest, TheMethodFollowsTheTwoVertexBufferSettings)
{
    struct Case {
        bool off, single;
        int32_t method;
    };
    // The last two cases show that with buffers off the single-buffer setting no longer matters.
    for (const Case& c : {Case{false, true, kBatchRing}, Case{false, false, kBatchPool}, Case{true, true, kBatchArray},
                          Case{true, false, kBatchArray}}) {
        g_RunnerOptions.noVertexBuffer = c.off;
        g_RunnerOptions.singleVertexBuffer = c.single;
        EXPECT_EQ(Batch_Method(), c.method) << c.off << c.single;
    }
}

TEST_F(BatchBuffersTest, StridesOfSizesAndFormatCodes)
{
    // Elements are added between Begin and End, and End hands out the code that stands for the
    // finished format: two floats and a colour make 8 + 4 = 12 bytes.
    VertexFormat_Begin();
    VertexFormat_AddElement(kVertexFloat2, kUsagePosition);
    VertexFormat_AddElement(kVertexColour, kUsageColour);
    FormatResult result;
    const int32_t declared = VertexFormat_End(result);
    ASSERT_EQ(result, FormatResult::Ok);
    struct Case {
        int32_t code, stride;
    };
    // The plain sizes 16, 24 and 36 are their own stride. In the flexible codes the parts add up:
    // 0x002 gives 12, 0x040 adds 4, 0x100 adds 8 and 0x010 adds 12, so 0x152 is 36. Codes that
    // name no known layout, zero and negative ones included, give 0.
    const Case cases[] = {
        {16, 16},      {24, 24},    {36, 36},    {0x42, 16},  {0x142, 24},       {0x152, 36},
        {0x102, 20},   {0x044, 20}, {0x002, 12}, {0x112, 32}, {declared, 12},    {0x8000, 0},
        {0x1000000 | 77, 0},        {0, 0},      {-5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Batch_StrideOfFormat(c.code), c.stride) << std::hex << c.code;
}

TEST_F(BatchBuffersTest, TheRingAppendsWithoutWaitingAndStartsAgainAtTheFrontWithADiscard)
{
    UseMethod(kBatchRing);
    // 294,912 bytes hold 2,048 vertices of 24 bytes 6 times over: three of 4,000 fill 288,000.
    for (int32_t i = 0; i < 3; ++i) ASSERT_NE(Request(4000, float(i)), nullptr);
    ASSERT_NE(Request(1000, 3.0f), nullptr) << "24,000 more bytes pass the end";
    GraphicsFlush();
    ASSERT_EQ(device.locks.size(), 4u);
    // Each full request takes 4,000 * 24 = 96,000 bytes. The fourth would end at 288,000 + 24,000
    // = 312,000, past 294,912, so it goes back to offset 0.
    const size_t at[] = {0, 96000, 192000, 0};
    const VertexBufferLock kinds[] = {VertexBufferLock::Discard, VertexBufferLock::NoOverwrite,
                                      VertexBufferLock::NoOverwrite, VertexBufferLock::Discard};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device.locks[i].offset, at[i]) << i;
        EXPECT_EQ(device.locks[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(device.drawnFirstX, (std::vector<float>{0, 1, 2, 3})) << "each batch drawn from its own place";
    EXPECT_EQ(Batcher_State().buffersMade, 1);
    EXPECT_EQ(Batcher_State().bufferBytes, 294912);
}

TEST_F(BatchBuffersTest, ABatchLostAtItsUnlockIsReportedNotDrawnAndItsRoomUsedAgain)
{
    TestErrorHost_Install();
    for (int32_t method : {kBatchRing, kBatchPool}) {
        SCOPED_TRACE(method);
        // Cleared for each method so that the text found below cannot be left over from the ring's
        // turn.
        ErrorVariables_Clear();
        UseMethod(method);
        device.loseWrites = true;
        ASSERT_NE(Request(600, 1.0f), nullptr);
        GraphicsFlush();
        EXPECT_TRUE(device.draws.empty()) << "nothing lost is drawn";
        EXPECT_NE(Error_LastText().find("Error: Could not unlock vertex buffer"), std::string::npos) << Error_LastText();
        ASSERT_FALSE(device.locks.empty());
        // The last lock is the one wanted, because in the pool's turn the list still begins with a
        // lock from the ring's turn.
        const size_t lostAt = device.locks.back().offset;
        device.loseWrites = false;
        device.locks.clear();
        ASSERT_NE(Request(600, 2.0f), nullptr);
        GraphicsFlush();
        ASSERT_EQ(device.draws.size(), 1u);
        ASSERT_FALSE(device.locks.empty());
        EXPECT_EQ(device.locks[0].offset, lostAt) << "the lost batch's room is written again";
        EXPECT_EQ(device.draws[0].offset, lostAt);
        // The next method starts by expecting no draws at all, so this one's must not stay in the
        // list.
        device.draws.clear();
        Batch_EndFrame();
    }
    TestErrorHost_Remove();
    ErrorVariables_Clear();
}

TEST_F(BatchBuffersTest, ARequestLargerThanTheRingMakesItAgainAtDoubleTheSize)
{
    UseMethod(kBatchRing);
    ASSERT_NE(Request(10, 1.0f), nullptr);
    // 12,500 vertices of 24 bytes: 300,000 bytes.
    ASSERT_NE(Request(12500, 2.0f), nullptr);
    GraphicsFlush();
    const BatcherState& b = Batcher_State();
    // 300,000 bytes do not fit in 294,912, and one doubling to 589,824 is enough.
    EXPECT_EQ(b.ringSize, 589824);
    ASSERT_NE(b.ring, nullptr);
    EXPECT_EQ(b.ring->capacity, 589824);
    EXPECT_EQ(b.buffers.size(), 1u) << "the small ring is gone";
    // buffersMade counts every buffer ever created, while buffers holds only those still alive.
    EXPECT_EQ(b.buffersMade, 2);
    EXPECT_EQ(device.VertexBufferCount(), 1u);
    // The small batch was still waiting in the old ring when the large request came; it must be
    // drawn, and first, although its buffer is replaced.
    EXPECT_EQ(device.drawnFirstX, (std::vector<float>{1, 2}));
}

TEST_F(BatchBuffersTest, PoolBuffersServeAFrameInTurnAndRestFourFrames)
{
    UseMethod(kBatchPool);
    const BatcherState& b = Batcher_State();
    ASSERT_NE(Request(6, 1.0f), nullptr);
    ASSERT_NE(Request(6, 2.0f), nullptr);
    GraphicsFlush();
    ASSERT_EQ(b.buffers.size(), 1u);
    // The plain pointer stays good while the list grows, since the list owns each buffer through
    // its own pointer and growth moves only those.
    const DeviceVertexBuffer* first = b.buffers[0].get();
    // A pool buffer's capacity and use are counted in vertices, unlike the ring's capacity, which
    // is in bytes.
    EXPECT_EQ(first->capacity, kBatchPoolMinimum) << "small requests make a buffer of the pool minimum";
    ASSERT_EQ(device.locks.size(), 2u);
    EXPECT_EQ(device.locks[0].kind, VertexBufferLock::Discard) << "first lock of the frame";
    EXPECT_EQ(device.locks[1].kind, VertexBufferLock::NoOverwrite);
    EXPECT_EQ(device.locks[1].offset, 6u * 24u);
    EXPECT_EQ(device.drawnFirstX, (std::vector<float>{1, 2}));
    // Both requests share one buffer, 6 + 6 vertices.
    EXPECT_EQ(b.largestUse, 12);

    // The buffer rests for the next four frames: each of them makes its own.
    for (int32_t frame = 1; frame <= 4; ++frame) {
        Batch_EndFrame();
        ASSERT_NE(Request(6, float(frame)), nullptr);
        GraphicsFlush();
        EXPECT_EQ(b.buffers.size(), size_t(1 + frame)) << "frame " << frame;
        EXPECT_NE(b.current, first);
    }
    Batch_EndFrame();
    ASSERT_NE(Request(6, 9.0f), nullptr);
    EXPECT_EQ(b.current, first) << "five frames on, the first buffer is taken again";
    // It held 12 vertices when it was last used; without the reset this would be 18.
    EXPECT_EQ(first->used, 6) << "it started empty";
    GraphicsFlush();
    // One buffer from the first frame and four from the resting frames; the fifth frame made none.
    EXPECT_EQ(b.buffersMade, 5);
    // A request larger than the minimum gets a buffer of its own size.
    Batch_EndFrame();
    ASSERT_NE(Request(20000, 10.0f), nullptr);
    EXPECT_EQ(b.current->capacity, 20000);
}

TEST_F(BatchBuffersTest, TheAdapterWorkaroundUsesEachPoolBufferOnceAFrameAndSmallerBuffers)
{
    UseMethod(kBatchPool);
    g_RunnerOptions.smallBatch = true;
    const BatcherState& b = Batcher_State();
    ASSERT_NE(Request(6, 1.0f), nullptr);
    ASSERT_NE(Request(6, 2.0f), nullptr) << "the first buffer is full once drawn";
    GraphicsFlush();
    EXPECT_EQ(b.buffers.size(), 2u);
    // Marking the whole buffer as used is what keeps the second request out of it, though only 6
    // vertices were written.
    EXPECT_EQ(b.buffers[0]->used, b.buffers[0]->capacity);
    EXPECT_EQ(b.buffers[0]->capacity, kBatchPoolMinimum);
    Batch_EndFrame();
    // The smaller minimum takes effect at the end of the frame, which is why the buffers of the
    // first frame still have the normal one.
    EXPECT_EQ(b.poolMinimum, kBatchSmallPoolMinimum);
    ASSERT_NE(Request(6, 3.0f), nullptr);
    EXPECT_EQ(b.current->capacity, kBatchSmallPoolMinimum);
    // The third request has not been flushed yet, so its tag is absent.
    EXPECT_EQ(device.drawnFirstX, (std::vector<float>{1, 2}));
}

TEST_F(BatchBuffersTest, FormatCodesAreBatchedAndDrawnInTheirLayout)
{
    for (int32_t method : {kBatchRing, kBatchPool, kBatchArray}) {
        UseMethod(method);
        device.drawnSizes.clear();
        // The flexible code of the 24-byte layout is that layout.
        ASSERT_NE(Request(3, 1.0f, 0x142), nullptr);
        ASSERT_NE(Request(3, 2.0f, 24), nullptr);
        GraphicsFlush();
        // The device is given the size 24 for both requests, never the code 0x142.
        EXPECT_EQ(device.drawnSizes, (std::vector<int32_t>{24, 24})) << method;
        Batch_EndFrame();
    }
}

TEST_F(BatchBuffersTest, BuffersOfADeviceThatHasGoneAreMadeAgainOnTheNewOne)
{
    for (int32_t method : {kBatchRing, kBatchPool}) {
        UseMethod(method);
        ASSERT_NE(Request(6, 1.0f), nullptr);
        GraphicsFlush();
        // Taken anew for each method because the count carries on from the ring's turn to the
        // pool's.
        const int64_t made = Batcher_State().buffersMade;
        device.Quit();
        device.Init(DevicePresentation{.width = 64, .height = 48});
        device.drawnFirstX.clear();
        ASSERT_NE(Request(6, 2.0f), nullptr) << method;
        GraphicsFlush();
        EXPECT_EQ(device.drawnFirstX, (std::vector<float>{2})) << method;
        EXPECT_EQ(Batcher_State().buffersMade, made + 1) << method;
        // The record of the buffer that went with the old device must be dropped, not kept beside
        // the new one.
        EXPECT_EQ(Batcher_State().buffers.size(), 1u) << method;
    }
}

TEST_F(BatchBuffersTest, WithNoDeviceBatchesGatherInTheArray)
{
    UseMethod(kBatchRing);
    device.Quit();
    ASSERT_NE(Request(6, 1.0f), nullptr);
    EXPECT_TRUE(Batcher_State().buffers.empty());
    // The ring is asked for, yet without a device the request still gets memory to write to, so
    // callers need no special case.
    EXPECT_NE(Batcher_State().array, nullptr);
    GraphicsFlush();
    EXPECT_TRUE(device.drawnFirstX.empty()) << "nothing is drawn without a device";
}

// Notes that the game was asked to end.
struct EndNotingHost final : ErrorHostService {
    std::string EventName(int32_t, int32_t) override { return ""; }
    std::string ObjectName(int32_t) override { return ""; }
    std::string TimelineName(int32_t) override { return ""; }
    bool RunningCode(RunningCodePosition&) override { return false; }
    void ClearInput() override {}
    void SetPendingRoomChange(int32_t) override {}
    void PostQuit() override { quitPosted = true; }
    // With false here, a posted quit can come only from the error being fatal in itself.
    bool EveryErrorAborts() override { return false; }
    bool quitPosted = false;
};

TEST_F(BatchBuffersTest, ADeviceThatRefusesEveryBufferIsAFatalErrorAndTheRequestGetsNoRoom)
{
    EndNotingHost host;
    ErrorHosts.Install(&host);
    const bool headless = g_RunnerOptions.headless;
    g_RunnerOptions.headless = true;   // the error goes to standard error, not a dialog
    UseMethod(kBatchPool);
    device.refuse = true;
    testing::internal::CaptureStderr();
    // 6 vertices still ask for a buffer of the pool minimum: 393,216 bytes are 16,384 vertices of
    // 24.
    EXPECT_EQ(Request(6, 1.0f), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Fatal Error: Can not create vertex buffer of size 393216 bytes"), std::string::npos)
        << printed;
    EXPECT_NE(Error_LastText().find("0 vertex buffers allocated with total size of 0 KB"), std::string::npos)
        << Error_LastText();
    EXPECT_TRUE(Batcher_State().buffers.empty());
    EXPECT_TRUE(host.quitPosted) << "the error ends the game";
    CorePass_End();   // the game ended by the error ends with its pass
    // The host is a local object, so it must be uninstalled before the test returns.
    ErrorHosts.Install(nullptr);
    g_RunnerOptions.headless = headless;
}

}  // namespace
