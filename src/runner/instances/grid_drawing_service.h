#pragma once
// What mp_grid_draw needs of the drawing layer: a filled rectangle, all four corners of one
// blue-green-red colour. The drawing layer installs itself here; without it grids draw nothing.
#include <cstdint>

#include "platform/service_slot.h"

class GridDrawingService {
public:
    virtual ~GridDrawingService() = default;
    virtual void FillRectangle(float x1, float y1, float x2, float y2, uint32_t colour) = 0;
};

// The installed drawer, or the one that draws nothing.
// Installing null puts back the one that draws nothing.
extern constinit ServiceSlot<GridDrawingService> GridDrawing;
