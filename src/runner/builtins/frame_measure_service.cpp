/*
 * Supplies the frame-timing slot with a fallback that answers zero to every reading, so callers
 * get a value before a real measurement is installed.
 */
#include "runner/builtins/frame_measure_service.h"
#include "platform/service_slot.h"

namespace {

class NoFrameMeasures final : public FrameMeasureService {
public:
    int32_t Fps() override { return 0; }
    float FpsReal() override { return 0.0f; }
    int64_t DeltaMicroseconds() override { return 0; }
};

NoFrameMeasures g_noMeasures;

}  // namespace

constinit ServiceSlot<FrameMeasureService> FrameMeasures{"FrameMeasures", g_noMeasures};
const ServiceListing g_measuresListed{FrameMeasures};
