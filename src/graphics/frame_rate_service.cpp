/*
 * Defines the frame-rate slot and its null service, which signals each call through GS_UNWIRED and
 * then still returns a fixed, non-zero rate for the caller to go on with.
 */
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
    int32_t AnimationFps() override
    {
        GS_UNWIRED("FrameRates::AnimationFps");
        return 30;
    }
};

NoFrameRate g_none;

}  // namespace

constinit ServiceSlot<FrameRateService> FrameRates{"FrameRates", g_none};
const ServiceListing g_serviceListed{FrameRates};
