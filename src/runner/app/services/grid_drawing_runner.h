#pragma once
// mp_grid_draw's cells drawn as filled rectangles through the primitive drawing of the graphics
// layer.
#include "runner/instances/grid_drawing_service.h"

GridDrawingService& GridDrawing_Runner();
