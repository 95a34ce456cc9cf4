#pragma once
// What the runner asks of the drawing layer: the textures of the loaded backgrounds, sprites and
// fonts and of the particle system at start-up, the particle systems' step and the drawing of the
// room in each frame. The drawing layer installs itself here; without it nothing is made or drawn.
#include "platform/service_slot.h"
class DrawingService {
public:
    virtual ~DrawingService() = default;
    virtual void InitBackgroundTextures() = 0;
    virtual void InitSpriteTextures() = 0;
    virtual void InitFontTextures() = 0;
    virtual void CreateParticleTextures() = 0;
    // The particle systems' step of the frame.
    virtual void StepParticles() = 0;
    // Draws the current room (its views, backgrounds, tiles and instances' draw events).
    virtual void DrawRoom() = 0;
};

// The installed drawing layer, or the one that draws nothing.
// Installing null puts back the one that draws nothing.
extern constinit ServiceSlot<DrawingService> Drawing;
