#include "runner/app/services/flush_sections_profiler.h"

#include "graphics/flush_section_service.h"
#include "services/profiler.h"

namespace {

class ProfilerFlushSections final : public FlushSectionService {
public:
    bool Open() override
    {
        if (!Profiler_Active()) return false;
        Profiler_Get().Begin(ProfileCategory::Routine, static_cast<int32_t>(ProfileRoutine::GraphicsFlush));
        return true;
    }
    // The profiler may have stopped recording inside the flush: it then has no section to close.
    void Close() override
    {
        if (Profiler_Active()) Profiler_Get().End();
    }
};

ProfilerFlushSections g_sections;

}  // namespace

FlushSectionService& FlushSections_Profiler() { return g_sections; }
