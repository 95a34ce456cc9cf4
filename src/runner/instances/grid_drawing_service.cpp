#include "runner/instances/grid_drawing_service.h"
#include "platform/service_slot.h"

namespace {

class NoGridDrawing final : public GridDrawingService {
public:
    void FillRectangle(float, float, float, float, uint32_t) override {}
};

NoGridDrawing g_none;
constinit ServiceSlot<GridDrawingService> g_installed{"GridDrawing", g_none};
const ServiceListing g_installedListed{g_installed};

}  // namespace

GridDrawingService& GridDrawing() { return g_installed.Get(); }

void GridDrawing_Install(GridDrawingService* service) { g_installed.Install(service); }
