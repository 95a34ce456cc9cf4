#include "runner/app/services/grid_drawing_runner.h"

#include "graphics/primitive_shapes.h"

namespace {

class RunnerGridDrawing final : public GridDrawingService {
public:
    void FillRectangle(float x1, float y1, float x2, float y2, uint32_t colour) override
    {
        Draw_RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    }
};

RunnerGridDrawing g_drawing;

}  // namespace

GridDrawingService& GridDrawing_Runner() { return g_drawing; }
