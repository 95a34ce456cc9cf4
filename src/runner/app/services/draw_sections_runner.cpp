#include "runner/app/services/draw_sections_runner.h"

#include "core/clock.h"
#include "draw/draw_sections.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"

namespace {

// The text bar's colour as the overlay is given it: no alpha byte.
constexpr uint32_t kTextBarColour = 0xFFFF00;

class RunnerDrawSections final : public DrawSectionService {
public:
    bool Open(DrawSection section) override
    {
        if (section == DrawSection::Text) {
            if (!DebugOverlay_BarsShown()) return false;
            DebugOverlay_BeginTiming(kTextBarColour, "Text", Clock().Now());
            return true;
        }
        if (!Profiler_Active()) return false;
        const ProfileRoutine routine =
            section == DrawSection::SpriteSimple ? ProfileRoutine::SpriteDrawSimple : ProfileRoutine::SpriteDraw;
        Profiler_Get().Begin(ProfileCategory::Routine, static_cast<int32_t>(routine));
        return true;
    }
    // The profiler may have stopped recording inside the draw: it then has no section to close.
    void Close(DrawSection section) override
    {
        if (section == DrawSection::Text)
            DebugOverlay_EndTiming(Clock().Now());
        else if (Profiler_Active())
            Profiler_Get().End();
    }
};

RunnerDrawSections g_sections;

}  // namespace

DrawSectionService& DrawSections_Runner() { return g_sections; }
