// The drawing sections as the runner records them: a sprite draw is one "SpriteDraw" section and a
// simple sprite draw one "SpriteDrawSimple" section while the profiler records, none while it does
// not; text opens a "Text" bar on the debug overlay while the overlay shows its bars.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/runner_options.h"
#include "draw/draw_sections.h"
#include "draw/sprite.h"
#include "profiled_calls.h"
#include "runner/app/services/draw_sections_runner.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "services/services_pass.h"

namespace {

using runner_test::ProfiledCalls;

TEST(DrawSectionsProfile, SpriteDrawsAreSectionsWhileTheProfilerRecords)
{
    DrawSections.Install(&DrawSections_Runner());
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);
    // An empty sprite draws nothing, but its draw is still timed.
    CSprite sprite;
    Profiler_Get().FrameBegin();
    sprite.Draw(0, 10.0f, 10.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    sprite.Draw(1, 10.0f, 10.0f, 2.0f, 2.0f, 0.0f, 0xFFFFFF, 1.0f);
    sprite.DrawSimple(0, 10.0f, 10.0f);
    Profiler_Get().FrameEnd();
    const uint64_t draws = ProfiledCalls(ProfileRoutine::SpriteDraw);
    const uint64_t simpleDraws = ProfiledCalls(ProfileRoutine::SpriteDrawSimple);

    Profiler_Get().SetEnabled(false);
    Profiler_Get().FrameBegin();
    sprite.Draw(0, 10.0f, 10.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    sprite.DrawSimple(0, 10.0f, 10.0f);
    Profiler_Get().FrameEnd();
    const uint64_t drawsAfterOff = ProfiledCalls(ProfileRoutine::SpriteDraw);
    const uint64_t simpleDrawsAfterOff = ProfiledCalls(ProfileRoutine::SpriteDrawSimple);
    Profiler_ResetState();
    DrawSections.Install(nullptr);

    EXPECT_EQ(draws, 2u);
    EXPECT_EQ(simpleDraws, 1u);
    EXPECT_EQ(drawsAfterOff, 2u) << "a draw while the profiler is off opens no section";
    EXPECT_EQ(simpleDrawsAfterOff, 1u);
    EXPECT_STREQ(ProfileRoutine_Name(int32_t(ProfileRoutine::SpriteDraw)), "SpriteDraw");
    EXPECT_STREQ(ProfileRoutine_Name(int32_t(ProfileRoutine::SpriteDrawSimple)), "SpriteDrawSimple");
}

TEST(DrawSectionsProfile, TextIsDrawnInsideATextBarWhileTheBarsAreShown)
{
    DrawSections.Install(&DrawSections_Runner());
    ServicesPass_Begin();
    const uint32_t flags = g_RunnerOptions.debugOverlayFlags;
    g_RunnerOptions.debugOverlayFlags = flags & ~kOverlayBarsBit;
    { const DrawSectionScope bar(DrawSection::Text); }
    const int32_t barsWhileHidden = DebugOverlay_State().barCount;

    g_RunnerOptions.debugOverlayFlags = flags | kOverlayBarsBit;
    { const DrawSectionScope bar(DrawSection::Text); }
    const DebugOverlayState overlay = DebugOverlay_State();
    g_RunnerOptions.debugOverlayFlags = flags;
    ServicesPass_Begin();
    DrawSections.Install(nullptr);

    EXPECT_EQ(barsWhileHidden, 0);
    // The first bar of a frame is its "Total".
    ASSERT_EQ(overlay.barCount, 2);
    EXPECT_EQ(std::string(overlay.bars[1].name), "Text");
    EXPECT_EQ(overlay.bars[1].colour, 0xFFFF00u);
    EXPECT_NE(overlay.bars[1].end, 0) << "closed when the text is drawn";
    EXPECT_EQ(overlay.openDepth, 1) << "only the frame's own bar is still open";
}

}  // namespace
