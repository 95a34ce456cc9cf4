#include "core/debugger_link_service.h"
#include "platform/service_slot.h"

namespace {

class NotConnected final : public DebuggerLinkService {
public:
    bool Connected() override { return false; }
    void ShowError(const char*) override {}
    bool OwnsErrorOutput() override { return false; }
    void ConsoleLine(const char*) override {}
};

NotConnected g_notConnected;
constinit ServiceSlot<DebuggerLinkService> g_link{"DebuggerLinks", g_notConnected};
const ServiceListing g_linkListed{g_link};

}  // namespace

DebuggerLinkService& DebuggerLinks() { return g_link.Get(); }

void DebuggerLinks_Install(DebuggerLinkService* link) { g_link.Install(link); }
