#include "runner/instances/grid_drawing_service.h"

namespace {

class NoGridDrawing final : public GridDrawingService {
public:
    void FillRectangle(float, float, float, float, uint32_t) override {}
};

NoGridDrawing g_none;
GridDrawingService* g_installed = &g_none;

}  // namespace

GridDrawingService& GridDrawing() { return *g_installed; }

void GridDrawing_Install(GridDrawingService* service) { g_installed = service ? service : &g_none; }
