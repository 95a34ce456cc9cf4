#pragma once
// Records which drawing sections are opened and closed, installed for the recorder's life, with
// the profiler marked as recording so that sprite sections are asked for.
#include <string>

#include "draw/draw_sections.h"

namespace draw_test {

class DrawSectionsRecorder final : public DrawSectionService {
public:
    DrawSectionsRecorder()
    {
        DrawSections.Install(this);
        Profiler_SetActive(true);
    }
    ~DrawSectionsRecorder() override
    {
        Profiler_SetActive(false);
        DrawSections.Install(nullptr);
    }
    DrawSectionsRecorder(const DrawSectionsRecorder&) = delete;
    DrawSectionsRecorder& operator=(const DrawSectionsRecorder&) = delete;

    bool Open(DrawSection section) override
    {
        log += Letter(section);
        return true;
    }
    void Close(DrawSection section) override
    {
        log += '/';
        log += Letter(section);
    }

    // "S" a sprite draw, "s" a simple sprite draw, "T" text; "/x" its close.
    std::string log;

private:
    static char Letter(DrawSection section)
    {
        return section == DrawSection::Sprite ? 'S' : section == DrawSection::SpriteSimple ? 's' : 'T';
    }
};

}  // namespace draw_test
