// The state cache on a device that records what it is sent: what a flush sends and in which
// order, the stack's limits, the translation of out-of-range codes and the setters' entries.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "core/core_service_fakes.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/transform_stack.h"

namespace {

// Each test changes states through GpuStates() or the GR_D3D setters, then checks one of two
// places: the cache, which holds the code as it was set, or the recording device's list, which
// holds the translated value that a flush sent. The two can differ for the same state, so a test
// has to pick the right one. The fixture flushes the starting values and empties the list before
// each test body, so the list holds just that test's own sends. Stack messages are collected
// through a console sink and compared as whole strings.
struct Sent {
    char kind;   // 'r' render, 's' sampler
    int32_t index;
    // The sampler kind for an 's' entry; render states have no second index and always store 0
    // here, so whole entries can be compared.
    int32_t kindOrZero;
    uint32_t value;
    bool operator==(const Sent&) const = default;
};

// Both overrides append to the same list, so a test sees the order between render and sampler
// sends as well as the order within each group.
class RecordingDevice final : public NullGraphicsDevice {
public:
    void SendRenderState(int32_t index, uint32_t value) override { sent.push_back({'r', index, 0, value}); }
    void SendSamplerState(int32_t stage, int32_t kind, uint32_t value) override { sent.push_back({'s', stage, kind, value}); }
    std::vector<Sent> sent;
};

// Kept at namespace scope because the sink lambda in SetUp captures nothing and so cannot reach a
// fixture member.
std::vector<std::string> g_console;

class GpuStateCacheTest : public ::testing::Test {
protected:
    // The device has to be installed before the flush, or the starting values would not reach this
    // recorder. Clearing the list comes last, because otherwise those first sends would appear at
    // the front of every expected list.
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 640, .height = 480});
        g_console.clear();
        TestConsoleSink_Install([](const char* text) { g_console.emplace_back(text); });
        GpuStates().Flush();   // the defaults reach the device
        device.sent.clear();
    }
    // The device is a member of the fixture and is destroyed after this runs, so it is uninstalled
    // here before the global pointer to it could dangle.
    void TearDown() override
    {
        TestConsoleSink_Install(nullptr);
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    RecordingDevice device;
};

TEST_F(GpuStateCacheTest, DefaultsAreTheDocumentedValuesAndAllRenderStatesStartDirty)
{
    // A cache of its own that is never flushed: the shared one was already flushed in SetUp, so
    // its entries would no longer be dirty.
    GPUStateCache cache;
    // Listed by render state index. Entry 18 is a float and is stored as its bit pattern, as the
    // fog distances are further down.
    const uint32_t expected[kRenderStateCount] = {0, 0, 3, 2, 1, 0, 5, 6, 0, 4, 0, 5, 1, 0, 0, 0, 1, 0,
                                                   std::bit_cast<uint32_t>(1.0f), 0, 0, 0, 0, 3, 15, 0, 1, 1, 1, 8,
                                                   0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 5, 6};
    for (int32_t i = 0; i < kRenderStateCount; ++i) {
        EXPECT_EQ(cache.GetRenderState(i), expected[i]) << i;
        EXPECT_TRUE(cache.RenderStateDirty(i)) << i;
    }
    // Sampler entries, unlike render states, do not start dirty. The reads after this go one past
    // the end (render state 36, stage 8, kind 4) and must give 0 instead of touching memory
    // outside the tables.
    EXPECT_FALSE(cache.SamplerStateDirty(0, 0));
    EXPECT_EQ(cache.GetRenderState(36), 0u);
    EXPECT_EQ(cache.GetSamplerState(8, 0), 0u);
    EXPECT_EQ(cache.GetSamplerState(0, 4), 0u);
}

TEST_F(GpuStateCacheTest, AStateSetToItsValueOrBackToTheDeviceValueSendsNothing)
{
    // Dirty means that the entry differs from what the device last received, not that it was
    // written. Depth write is 1 on the device: writing 1 marks nothing, writing 0 marks it, and
    // writing 1 again clears the mark without any flush.
    GpuStates().SetRenderState(kRsDepthWrite, 1);
    EXPECT_FALSE(GpuStates().AnyDirty());
    GpuStates().SetRenderState(kRsDepthWrite, 0);
    EXPECT_TRUE(GpuStates().RenderStateDirty(kRsDepthWrite));
    GpuStates().SetRenderState(kRsDepthWrite, 1);
    EXPECT_FALSE(GpuStates().AnyDirty());
    GpuStates().SetSamplerState(3, kSamplerAddressV, 1);
    GpuStates().SetSamplerState(3, kSamplerAddressV, 0);
    GpuStates().Flush();
    EXPECT_TRUE(device.sent.empty());
}

TEST_F(GpuStateCacheTest, AFlushSendsRenderStatesThenSamplersEachInIndexOrderOnce)
{
    // The states are set in mixed order on purpose, so that the expected list can only come from
    // the flush's own ordering.
    GpuStates().SetSamplerState(1, kSamplerMinFilter, 1);
    GpuStates().SetRenderState(kRsStencilTest, 1);
    GpuStates().SetRenderState(kRsDepthTest, 1);
    GpuStates().SetSamplerState(0, kSamplerAddressU, 1);
    GpuStates().SetRenderState(kRsSeparateAlphaBlending, 1);   // kept, never sent
    GpuStates().Flush();
    // The address entry 1 goes out as 3 while the filter entry 1 goes out as 1: each sampler kind
    // has its own translation.
    const std::vector<Sent> expected = {{'r', kRsDepthTest, 0, 1}, {'r', kRsStencilTest, 0, 1},
                                        {'s', 0, kSamplerAddressU, 3}, {'s', 1, kSamplerMinFilter, 1}};
    EXPECT_EQ(device.sent, expected);
    EXPECT_FALSE(GpuStates().AnyDirty());
    EXPECT_EQ(GpuStates().GetRenderState(kRsSeparateAlphaBlending), 1u);
    device.sent.clear();
    GpuStates().Flush();
    EXPECT_TRUE(device.sent.empty());
}

TEST_F(GpuStateCacheTest, OutOfRangeCodesAreSentAsTheirFallback)
{
    struct Case {
        int32_t index;
        uint32_t code;
        uint32_t sent;
    };
    // Each row is a state, the code set and the value sent. Cull codes are shifted by one, so 1 is
    // sent as 2 and 2 as 3, while the unknown 5 falls back to 1. The colour mask keeps its low
    // four bits, so 0x1F5 becomes 5, and the stencil mask passes unchanged. A new row needs a code
    // that differs from that state's default, or nothing is dirty and the size check fails.
    const Case cases[] = {
        {kRsSourceBlend, 20, 1},      {kRsSourceBlend, 0, 1},       {kRsDestBlend, 17, 17},
        {kRsDestBlend, 2, 2},         {kRsDepthFunction, 0, 8},     {kRsDepthFunction, 7, 7},
        {kRsAlphaFunction, 9, 8},     {kRsStencilFunction, 1, 1},   {kRsStencilFail, 0, 1},
        {kRsStencilPass, 9, 1},       {kRsStencilDepthFail, 8, 8},  {kRsFogTableMode, 7, 3},
        {kRsFogVertexMode, 2, 2},     {kRsCullMode, 1, 2},          {kRsCullMode, 2, 3},
        {kRsCullMode, 5, 1},          {kRsFillMode, 1, 1},          {kRsFillMode, 0, 3},
        {kRsShading, 1, 1},           {kRsShading, 0, 2},           {kRsColourWriteMask, 0x1F5, 5},
        {kRsStencilReadMask, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        device.sent.clear();
        GpuStates().SetRenderState(c.index, c.code);
        GpuStates().Flush();
        ASSERT_EQ(device.sent.size(), 1u) << c.index << " " << c.code;
        EXPECT_EQ(device.sent[0], (Sent{'r', c.index, 0, c.sent})) << c.index << " " << c.code;
        // Puts cache and device back to the defaults so that the next case changes exactly one
        // state; what this flush sends is dropped by the clear at the top of the loop.
        GpuStates().SetDefaults();
        GpuStates().Flush();
    }
}

TEST_F(GpuStateCacheTest, TheThirtyThirdPushIsRefusedWithAMessageAndChangesNothing)
{
    // Push number i + 1 saves the reference value i, so the last of the 32 entries holds 31. The
    // refused push must not overwrite it with 99, which the pop at the end proves.
    for (int i = 0; i < kGpuStateStackSize; ++i) {
        GpuStates().SetRenderState(kRsAlphaReference, uint32_t(i));
        GpuStates().Push();
    }
    EXPECT_TRUE(g_console.empty());
    GpuStates().SetRenderState(kRsAlphaReference, 99);
    GpuStates().Push();
    EXPECT_EQ(GpuStates().Depth(), kGpuStateStackSize);
    EXPECT_EQ(g_console, std::vector<std::string>{"GPU state stack has run out of space\n"});
    // The top entry is still the 32nd push's.
    GpuStates().Pop();
    EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaReference), 31u);
}

TEST_F(GpuStateCacheTest, APopOnAnEmptyStackSaysSoAndRestoresTheBottomEntry)
{
    // The push stores 7 in the bottom entry and the first pop returns the depth to 0 without
    // erasing it. The second pop finds the stack empty, prints the message, and still loads that
    // entry, so 50 turns back into 7 and the depth stays 0 instead of going negative.
    GpuStates().SetRenderState(kRsAlphaReference, 7);
    GpuStates().Push();
    GpuStates().Pop();
    GpuStates().SetRenderState(kRsAlphaReference, 50);
    GpuStates().Pop();
    EXPECT_EQ(GpuStates().Depth(), 0);
    EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaReference), 7u);
    EXPECT_EQ(g_console, std::vector<std::string>{"Attempting to drop below bottom of GPU state stack\n"});
}

TEST_F(GpuStateCacheTest, APopBackToTheDeviceValuesLeavesNothingToSend)
{
    // A pop compares the restored values with the device's, for render and sampler states alike,
    // so changes that were never flushed cancel out.
    GpuStates().Push();
    GpuStates().SetRenderState(kRsCullMode, 2);
    GpuStates().SetSamplerState(2, kSamplerMagFilter, 1);
    EXPECT_TRUE(GpuStates().AnyDirty());
    GpuStates().Pop();
    EXPECT_FALSE(GpuStates().AnyDirty());
    GpuStates().Flush();
    EXPECT_TRUE(device.sent.empty());
}

TEST_F(GpuStateCacheTest, FlushAllSendsEveryStateThatIsEverSent)
{
    // Nothing is dirty at this point, so everything counted here was sent regardless of the dirty
    // marks.
    GpuStates().FlushAll();
    int render = 0, sampler = 0;
    // The conditional picks one of the two counters itself, not a copy, and the increment applies
    // to it.
    for (const Sent& s : device.sent) (s.kind == 'r' ? render : sampler)++;
    EXPECT_EQ(render, kRenderStateCount - 7);   // 0, 14, 19, 22 and 33..35 are never sent
    EXPECT_EQ(sampler, kSamplerStateCount);
}

TEST_F(GpuStateCacheTest, TurningInterpolationOffSendsPointFilteringForEveryStage)
{
    GR_D3D_SetTextureInterpolation(false);
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        EXPECT_EQ(GpuStates().GetSamplerState(stage, kSamplerMagFilter), 1u);
        EXPECT_EQ(GpuStates().GetSamplerState(stage, kSamplerMinFilter), 1u);
    }
    GpuStates().Flush();
    // Eight stages with a magnifying and a minifying filter each make 16 sends.
    ASSERT_EQ(device.sent.size(), 16u);
    for (const Sent& s : device.sent) EXPECT_EQ(s.value, 1u);   // point
    EXPECT_FALSE(GR_D3D_GetTextureInterpolation());
    GR_D3D_SetTextureInterpolationExt(8, true);   // no such stage
    EXPECT_FALSE(GpuStates().AnyDirty());
    // Switching on stage 0 alone is enough for the getter to answer true, although stage 1 still
    // holds point filtering.
    GR_D3D_SetTextureInterpolationExt(0, true);
    EXPECT_TRUE(GR_D3D_GetTextureInterpolation());
    EXPECT_EQ(GpuStates().GetSamplerState(0, kSamplerMinFilter), 0u);
    EXPECT_EQ(GpuStates().GetSamplerState(1, kSamplerMinFilter), 1u);
}

TEST_F(GpuStateCacheTest, RepeatSetsTheAddressEntries)
{
    GR_D3D_SetTextureRepeat(true);
    EXPECT_TRUE(GR_D3D_GetTextureRepeat());
    GpuStates().Flush();
    EXPECT_TRUE(device.sent.empty());   // wrapping is the start value
    GR_D3D_SetTextureRepeatExt(5, false);
    GpuStates().Flush();
    const std::vector<Sent> expected = {{'s', 5, kSamplerAddressU, 3}, {'s', 5, kSamplerAddressV, 3}};
    EXPECT_EQ(device.sent, expected);
}

TEST_F(GpuStateCacheTest, BlendModesSetBothFactorPairs)
{
    struct Case {
        int32_t mode;
        uint32_t source, destination;
    };
    // The last two rows show that mode 7, which has no factors of its own, gives the same pair as
    // mode 0.
    const Case cases[] = {{1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {0, 5, 6}, {7, 5, 6}};
    for (const Case& c : cases) {
        GR_D3D_SetBlendMode(c.mode);
        EXPECT_EQ(GpuStates().GetRenderState(kRsSourceBlend), c.source) << c.mode;
        EXPECT_EQ(GpuStates().GetRenderState(kRsDestBlend), c.destination) << c.mode;
        EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaSourceBlend), c.source) << c.mode;
        EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaDestBlend), c.destination) << c.mode;
    }
    GR_D3D_SetBlendMode(3);
    device.sent.clear();
    GpuStates().Flush();
    // No flush ran during the loop, so only the last mode reaches the device. Its alpha factors
    // are set in the cache too but are among the states that are never sent, which leaves two
    // entries instead of four.
    const std::vector<Sent> expected = {{'r', kRsSourceBlend, 0, 1}, {'r', kRsDestBlend, 0, 4}};
    EXPECT_EQ(device.sent, expected);
}

TEST_F(GpuStateCacheTest, SettersWriteTheirEntries)
{
    // The first argument is bit 0 and the third is bit 2, so this call gives 1 + 4 = 5.
    GR_D3D_SetColourWriteEnable(true, false, true, false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsColourWriteMask), 5u);
    GR_D3D_SetCulling(true);
    EXPECT_EQ(GpuStates().GetRenderState(kRsCullMode), 2u);
    GR_D3D_SetCulling(false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsCullMode), 0u);
    GR_D3D_SetShading(false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsShading), 1u);
    GR_D3D_SetLighting(true);
    EXPECT_EQ(GpuStates().GetRenderState(kRsLighting), 1u);
    GR_D3D_SetZWriteEnable(false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthWrite), 0u);
    GR_D3D_SetAlphaTestRef(128);
    EXPECT_EQ(GR_D3D_GetAlphaTestRef(), 128u);
    GR_D3D_SetAlphaTest(true);
    EXPECT_TRUE(GR_D3D_GetAlphaTest());
}

TEST_F(GpuStateCacheTest, TheAlphaTestIsSetOnlyWhileADeviceExists)
{
    // Without a device the setter must leave the entry alone, so the getter still reports the
    // starting value.
    device.Quit();
    GR_D3D_SetAlphaTest(true);
    EXPECT_FALSE(GR_D3D_GetAlphaTest());
}

TEST_F(GpuStateCacheTest, TheDepthTestIsOnOnlyWhileBothTheRequestAndThreeDModeAre)
{
    // The request is remembered while 3D mode is off: the entry stays 0 here and becomes 1 as soon
    // as the mode is switched on, with no second request.
    GR_D3D_SetHidden(true);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), 0u);
    GR_D3D_Set3DMode(true);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), 1u);
    GR_D3D_SetHidden(false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), 0u);
    GR_D3D_SetHidden(true);
    GR_D3D_Set3DMode(false);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), 0u);
}

TEST_F(GpuStateCacheTest, FogUnderAnOrthographicProjectionIsAFractionOfTheDepthRange)
{
    DeviceLayer_State().orthographic = true;
    GR_D3D_SetFog(true, 0x00332211, 100, 600);
    EXPECT_EQ(GpuStates().GetRenderState(kRsFog), 1u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsFogTableMode), 3u);
    // The red and blue bytes change places and the alpha byte is filled in: 0x00332211 becomes
    // 0xFF112233.
    EXPECT_EQ(GpuStates().GetRenderState(kRsFogColour), 0xFF112233u);
    // A start of 100 becomes 99 / 31999, about 0.0031, and an end of 600 becomes 599 / 31999,
    // about 0.0187. The floats are compared exactly, so the expected value has to be computed with
    // the same steps as the setter's.
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogStart)), (100.0f - 1.0f) / 31999.0f);
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogEnd)), (600.0f - 1.0f) / 31999.0f);
    DeviceLayer_State().orthographic = false;
    // Changing the projection flag does not touch the fog entries by itself; this call works them
    // out again from the distances given to SetFog, which are now stored unscaled.
    GR_D3D_UpdateFogRange();
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogStart)), 100.0f);
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogEnd)), 600.0f);
    GR_D3D_SetFog(false, 0, 0, 0);
    EXPECT_EQ(GpuStates().GetRenderState(kRsFog), 0u);
    EXPECT_FALSE(GpuShadow_State().fogEnabled);
}

TEST_F(GpuStateCacheTest, RestoringStatesKeepsTheFogSettingsAndSendsEverything)
{
    DeviceLayer_State().orthographic = false;
    GR_D3D_SetFog(true, 0x000000FF, 10, 20);
    // Damages only the cache entry. The restore has to rebuild the colour from the remembered fog
    // settings, turning 0x000000FF into 0xFFFF0000, instead of leaving the 0 or the default.
    GpuStates().SetRenderState(kRsFogColour, 0);
    GR_D3D_RestoreStates();
    EXPECT_EQ(GpuStates().GetRenderState(kRsFogColour), 0xFFFF0000u);
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogEnd)), 20.0f);
    // No flush is called here, so the restore must have sent everything itself. The count is a
    // lower bound because a state may be sent more than once on the way.
    EXPECT_FALSE(GpuStates().AnyDirty());
    EXPECT_GE(device.sent.size(), size_t(kRenderStateCount - 7 + kSamplerStateCount));
}

}  // namespace
