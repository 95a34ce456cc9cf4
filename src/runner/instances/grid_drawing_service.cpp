/*
 * Gives grid drawing a valid target before a drawing layer is installed: the default accepts each
 * rectangle and ignores it.
 */
#include "runner/instances/grid_drawing_service.h"
#include "platform/service_slot.h"

namespace {

class NoGridDrawing final : public GridDrawingService {
public:
    void FillRectangle(float, float, float, float, uint32_t) override {}
};

NoGridDrawing g_none;

}  // namespace

constinit ServiceSlot<GridDrawingService> GridDrawing{"GridDrawing", g_none};
const ServiceListing g_installedListed{GridDrawing};
