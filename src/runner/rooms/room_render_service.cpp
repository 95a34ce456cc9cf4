#include "runner/rooms/room_render_service.h"

#include "draw/background_table.h"
#include "draw/sprite_table.h"
#include "runner/app/services/drawing_service.h"
#include "runner/load/game_data.h"
#include "runner/rooms/room_render.h"

namespace {

// Sprites and backgrounds read their page entries once the game data's textures are bound, and
// run-time ones make their textures; fonts and particle systems are not drawn yet, so start-up
// has nothing more to make and no particle system steps.
class RoomDrawingService final : public DrawingService {
public:
    void InitBackgroundTextures() override { Background_InitTextures(GameData_Span()); }
    void InitSpriteTextures() override { Sprite_InitTextures(GameData_Span()); }
    void InitFontTextures() override {}
    void CreateParticleTextures() override {}
    void StepParticles() override {}
    void DrawRoom() override { Room_Draw(); }
};

RoomDrawingService g_roomDrawing;

}  // namespace

DrawingService& RoomDrawing() { return g_roomDrawing; }
