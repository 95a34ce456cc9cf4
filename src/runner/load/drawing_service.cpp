/*
 * Defines the Drawing slot with a fallback whose methods are all empty, so callers can ask for
 * drawing without first testing whether a layer is installed.
 */
#include "runner/load/drawing_service.h"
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

}  // namespace

constinit ServiceSlot<DrawingService> Drawing{"Drawing", g_noDrawing};
const ServiceListing g_drawingListed{Drawing};
