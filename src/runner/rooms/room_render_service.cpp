#include "runner/rooms/room_render_service.h"

#include "draw/font_table.h"
#include "draw/particle_system.h"
#include "runner/app/services/drawing_service.h"
#include "runner/load/game_data.h"
#include "runner/rooms/room_render.h"

namespace {

// The device comes up before the game data loads: sprites and backgrounds ready their frames once
// it has loaded (PrepareGame), which also asks for the fonts' textures here. Start-up makes the
// particle shapes' textures, and each frame steps the particle systems.
class RoomDrawingService final : public DrawingService {
public:
    void InitBackgroundTextures() override {}
    void InitSpriteTextures() override {}
    void InitFontTextures() override { Font_InitTextures(GameData_Span()); }
    void CreateParticleTextures() override { Particle_CreateTextures(); }
    void StepParticles() override { ParticleSystem_UpdateAll(); }
    void DrawRoom() override { Room_Draw(); }
};

RoomDrawingService g_roomDrawing;

}  // namespace

DrawingService& RoomDrawing() { return g_roomDrawing; }
