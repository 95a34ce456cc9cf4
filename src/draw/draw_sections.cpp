/*
 * Supplies the null service for DrawSections: its Open answers false, so DrawSectionScope never
 * calls its Close.
 */
#include "draw/draw_sections.h"

namespace {

class NoDrawSections final : public DrawSectionService {
public:
    bool Open(DrawSection) override { return false; }
    void Close(DrawSection) override {}
};

NoDrawSections g_none;

}  // namespace

constinit ServiceSlot<DrawSectionService> DrawSections{"DrawSections", g_none};
const ServiceListing g_serviceListed{DrawSections};
