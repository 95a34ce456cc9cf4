#include "runner/app/services/drawing_service.h"
#include "platform/service_slot.h"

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
constinit ServiceSlot<DrawingService> g_drawing{"Drawing", g_noDrawing};
const ServiceListing g_drawingListed{g_drawing};

}  // namespace

DrawingService& Drawing() { return g_drawing.Get(); }

void Drawing_Install(DrawingService* service) { g_drawing.Install(service); }
