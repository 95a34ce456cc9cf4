/*
 * Defines the slot that leads to the debugger, with a fallback link that answers no to both
 * questions and drops all text.
 */
#include "core/debugger_link_service.h"
#include "platform/service_slot.h"

namespace {

class NotConnected final : public DebuggerLinkService {
public:
    bool Connected() override { return false; }
    void ShowError(const char*) override {}
    // False keeps Error_Show printing errors to the release console.
    bool OwnsErrorOutput() override { return false; }
    void ConsoleLine(const char*) override {}
};

NotConnected g_notConnected;

}  // namespace

constinit ServiceSlot<DebuggerLinkService> DebuggerLinks{"DebuggerLinks", g_notConnected};
const ServiceListing g_linkListed{DebuggerLinks};
