#include "runner/builtins/frame_measure_service.h"
#include "platform/service_slot.h"

namespace {

class NoFrameMeasures final : public FrameMeasureService {
public:
    float FpsReal() override { return 0.0f; }
    int64_t DeltaMicroseconds() override { return 0; }
};

NoFrameMeasures g_noMeasures;
constinit ServiceSlot<FrameMeasureService> g_measures{"FrameMeasures", g_noMeasures};
const ServiceListing g_measuresListed{g_measures};

}  // namespace

FrameMeasureService& FrameMeasures() { return g_measures.Get(); }

void FrameMeasures_Install(FrameMeasureService* service) { g_measures.Install(service); }
