#include "runner/rooms/room_render_service.h"

#include "runner/app/services/drawing_service.h"
#include "runner/rooms/room_render.h"

namespace {

// The device comes up before the game data loads: sprites and backgrounds ready their frames once
// it has loaded (PrepareGame). Fonts and particle systems are not drawn yet, so start-up has nothing
// to make and no particle system steps.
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
