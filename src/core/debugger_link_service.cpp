#include "core/debugger_link_service.h"

namespace {

class NotConnected final : public DebuggerLinkService {
public:
    bool Connected() override { return false; }
    void ShowError(const char*) override {}
    bool OwnsErrorOutput() override { return false; }
    void ConsoleLine(const char*) override {}
};

NotConnected g_notConnected;
DebuggerLinkService* g_link = &g_notConnected;

}  // namespace

DebuggerLinkService& DebuggerLinks() { return *g_link; }

void DebuggerLinks_Install(DebuggerLinkService* link) { g_link = link ? link : &g_notConnected; }
