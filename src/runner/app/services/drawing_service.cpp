#include "runner/app/services/drawing_service.h"

namespace {

class NoDrawing final : public DrawingService {
public:
    void InitBackgroundTextures() override {}
    void InitSpriteTextures() override {}
    void InitFontTextures() override {}
    void CreateParticleTextures() override {}
    void StepParticles() override {}
    void DrawRoom() override {}
};

NoDrawing g_noDrawing;
DrawingService* g_drawing = &g_noDrawing;

}  // namespace

DrawingService& Drawing() { return *g_drawing; }

void Drawing_Install(DrawingService* service) { g_drawing = service != nullptr ? service : &g_noDrawing; }
