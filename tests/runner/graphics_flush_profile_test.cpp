// The batcher's flush as the profiler sees it: while the profiler records, each GraphicsFlush is
// one "GraphicsFlush" section, whether or not a batch was open; while it does not, none is made.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/flush_section_service.h"
#include "graphics/gpu_state_cache.h"
#include "runner/app/services/flush_sections_profiler.h"
#include "services/profiler.h"

namespace {

constexpr uint32_t kFlushKey = uint32_t(ProfileCategory::Routine) << 28 | uint32_t(ProfileRoutine::GraphicsFlush);

uint64_t FlushCalls()
{
    uint64_t calls = 0;
    for (const ProfileNode& node : Profiler_Get().Nodes())
        if (node.key == kFlushKey) calls += node.calls;
    return calls;
}

TEST(GraphicsFlushProfile, EachFlushIsOneSectionWhileTheProfilerRecords)
{
    FlushSections.Install(&FlushSections_Profiler());
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);
    Profiler_Get().FrameBegin();
    GraphicsFlush();
    GraphicsFlush();
    Profiler_Get().FrameEnd();
    const uint64_t recorded = FlushCalls();

    Profiler_Get().SetEnabled(false);
    Profiler_Get().FrameBegin();
    GraphicsFlush();
    Profiler_Get().FrameEnd();
    const uint64_t afterOff = FlushCalls();
    Profiler_ResetState();
    FlushSections.Install(nullptr);

    EXPECT_EQ(recorded, 2u);
    EXPECT_EQ(afterOff, 2u) << "a flush while the profiler is off opens no section";
}

}  // namespace
