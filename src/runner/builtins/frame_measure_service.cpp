#include "runner/builtins/frame_measure_service.h"

namespace {

class NoFrameMeasures final : public FrameMeasureService {
public:
    float FpsReal() override { return 0.0f; }
    int64_t DeltaMicroseconds() override { return 0; }
};

NoFrameMeasures g_noMeasures;
FrameMeasureService* g_measures = &g_noMeasures;

}  // namespace

FrameMeasureService& FrameMeasures() { return *g_measures; }

void FrameMeasures_Install(FrameMeasureService* service) { g_measures = service != nullptr ? service : &g_noMeasures; }
