#pragma once
// The profiler and the debug overlay as drawing reaches them: each sprite draw and simple sprite
// draw is one profiler section ("SpriteDraw", "SpriteDrawSimple") while the profiler records, and
// plain and transformed text is drawn inside a "Text" timing bar while the overlay shows its bars.
// The runner installs the service that records them; the null one records nothing.
#include "platform/service_slot.h"
#include "script/profiler_service.h"

enum class DrawSection { Sprite, SpriteSimple, Text };

class DrawSectionService {
public:
    virtual ~DrawSectionService() = default;
    // Opens the section when it is recorded now; true when it did.
    virtual bool Open(DrawSection section) = 0;
    // Closes the section Open opened.
    virtual void Close(DrawSection section) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<DrawSectionService> DrawSections;

// The section around a scope. A sprite section asks the service only while the profiler records:
// sprites are drawn by the thousand each frame.
class DrawSectionScope {
public:
    explicit DrawSectionScope(DrawSection section)
        : m_section(section), m_open((section == DrawSection::Text || Profiler_Active()) && DrawSections().Open(section))
    {
    }
    ~DrawSectionScope()
    {
        if (m_open) DrawSections().Close(m_section);
    }
    DrawSectionScope(const DrawSectionScope&) = delete;
    DrawSectionScope& operator=(const DrawSectionScope&) = delete;

private:
    DrawSection m_section;
    bool m_open;
};
