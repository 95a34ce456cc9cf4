#include "graphics/frame_rate_service.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoFrameRate final : public FrameRateService {
public:
    int32_t FrameRate() override
    {
        GS_UNWIRED("FrameRates::FrameRate");
        return 60;
    }
};

NoFrameRate g_none;
constinit ServiceSlot<FrameRateService> g_service{"FrameRates", g_none};
const ServiceListing g_serviceListed{g_service};

}  // namespace

FrameRateService& FrameRates() { return g_service.Get(); }

void FrameRates_Install(FrameRateService* service) { g_service.Install(service); }
