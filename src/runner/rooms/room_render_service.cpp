#include "runner/rooms/room_render_service.h"

#include "draw/particle_system.h"
#include "runner/load/drawing_service.h"
#include "runner/rooms/room_render.h"

namespace {

// The device comes up before the game data loads: sprites and backgrounds ready their frames once
// it has loaded (PrepareGame), and so do fonts. Start-up makes the particle shapes' textures, and
// each frame steps the particle systems.
class RoomDrawingService final : public DrawingService {
public:
    void InitBackgroundTextures() override {}
    void InitSpriteTextures() override {}
    void InitFontTextures() override {}
    void CreateParticleTextures() override { Particle_CreateTextures(); }
    void StepParticles() override { ParticleSystem_UpdateAll(); }
    void DrawRoom() override { Room_Draw(); }
};

RoomDrawingService g_roomDrawing;

}  // namespace

DrawingService& RoomDrawing() { return g_roomDrawing; }
