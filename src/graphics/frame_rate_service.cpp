#include "graphics/frame_rate_service.h"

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
FrameRateService* g_service = &g_none;

}  // namespace

FrameRateService& FrameRates() { return *g_service; }

void FrameRates_Install(FrameRateService* service) { g_service = service ? service : &g_none; }
