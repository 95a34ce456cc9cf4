/*
 * Defines the slot with a null service whose Open answers false, so no section counts as opened.
 */
#include "graphics/flush_section_service.h"

namespace {

class NoFlushSections final : public FlushSectionService {
public:
    bool Open() override { return false; }
    void Close() override {}
};

NoFlushSections g_none;

}  // namespace

constinit ServiceSlot<FlushSectionService> FlushSections{"FlushSections", g_none};
const ServiceListing g_serviceListed{FlushSections};
