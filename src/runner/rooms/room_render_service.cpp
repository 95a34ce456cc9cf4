#include "runner/rooms/room_render_service.h"

#include "runner/app/services/drawing_service.h"
#include "runner/rooms/room_render.h"

namespace {

// The textures of the loaded sprites and backgrounds are made with the texture pages that hold
// their frames, as the pages load; fonts and particle systems are not drawn yet, so start-up has
// nothing left to make and no particle system steps.
class RoomDrawingService final : public DrawingService {
public:
    void InitBackgroundTextures() override {}
    void InitSpriteTextures() override {}
    void InitFontTextures() override {}
    void CreateParticleTextures() override {}
    void StepParticles() override {}
    void DrawRoom() override { Room_Draw(); }
};

RoomDrawingService g_roomDrawing;

}  // namespace

DrawingService& RoomDrawing() { return g_roomDrawing; }
