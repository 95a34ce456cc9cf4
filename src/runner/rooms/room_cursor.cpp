#include "runner/rooms/room_cursor.h"

#include "core/game_state.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/transform_stack.h"
#include "runner/rooms/window_ops_views.h"

namespace {

// Nothing moves the cursor through its frames: it shows its sprite's first.
constexpr int32_t kCursorFrame = 0;
// The cursor lies in front of everything the frame drew.
constexpr float kCursorDepth = 16000.0f;

}  // namespace

void Room_DrawCursor()
{
    CSprite* sprite = Sprite_Get(GameState_Get().cursorSprite);
    if (sprite == nullptr) return;
    const DeviceSetupState& setup = DeviceSetup_State();
    Matrix view = Matrix_Identity();
    view.At(3, 0) = -float(setup.backBufferWidth) * 0.5f;
    view.At(3, 1) = -float(setup.backBufferHeight) * 0.5f;
    view.At(3, 2) = kCursorDepth;
    GR_D3D_SetMatrix(kMatrixView, view);
    TransformState& transform = Transform_State();
    const bool orthographic = transform.spriteOrthographic;
    transform.spriteOrthographic = true;
    sprite->Draw(kCursorFrame, float(Window_MouseGetX()), float(Window_MouseGetY()), 1.0f, 1.0f, 0.0f, 0xFFFFFF,
                 1.0f);
    transform.spriteOrthographic = orthographic;
}
