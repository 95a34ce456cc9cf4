// Services the runner's wiring installs for the whole game, seen through the wiring itself: the end
// of a game (game_end, game_restart) puts the GPU state cache and the text-drawing state back to
// their start, and mp_grid_draw draws its cells on the device.
#include <gtest/gtest.h>

#include "draw/draw_pass.h"
#include "draw/text_drawing.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/window_ops.h"
#include "runner/app/wiring.h"
#include "runner/instances/motion_grid.h"
#include "runner/rooms/game_session_service.h"

namespace {

using pixel_test::PixelIs;

class GameSessionWiring : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Runner_Wire();
    }
    void TearDown() override
    {
        Motion_Grid_FreeAll();
        DrawPass_Begin();
        pixel_test::GlDeviceTest::TearDown();
    }
};

TEST_F(GameSessionWiring, TheEndOfAGameResetsTheGpuStatesAndTheTextState)
{
    const GPUStateCache defaults;
    // What a game leaves behind: blending off, depth and culling on, text aligned bottom right.
    GpuStates().SetRenderState(kRsAlphaBlending, 0);
    GpuStates().SetRenderState(kRsDepthTest, 1);
    GpuStates().SetRenderState(kRsCullMode, 2);
    Text_SetHAlign(kAlignRight);
    Text_SetVAlign(kAlignBottom);
    Window_SetCursor(-1);
    GameSession().GameEnd();
    EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaBlending), 1u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), defaults.GetRenderState(kRsDepthTest));
    EXPECT_EQ(GpuStates().GetRenderState(kRsCullMode), defaults.GetRenderState(kRsCullMode));
    EXPECT_FALSE(GpuStates().AnyDirty()) << "the device holds the reset states too";
    EXPECT_EQ(TextState_Get().horizontal, kAlignLeft);
    EXPECT_EQ(TextState_Get().vertical, kAlignTop);
    EXPECT_EQ(Window_GetCursor(), 0);
}

TEST_F(GameSessionWiring, TheEndOfAGameResetsTheFogRepeatDepthAndPerspectiveSettings)
{
    // A game that turned fog and texture repeat on, hidden-surface removal and perspective off:
    // the next game (game_restart) starts with none of it.
    GR_D3D_SetFog(true, 0x0000FF, 100, 600);
    GR_D3D_SetTextureRepeat(true);
    GR_D3D_SetHidden(false);
    GR_D3D_SetPerspective(false);
    ASSERT_EQ(GpuStates().GetRenderState(kRsFog), 1u);
    GameSession().GameEnd();
    const GpuShadowSettings& shadow = GpuShadow_State();
    EXPECT_FALSE(shadow.fogEnabled);
    EXPECT_EQ(shadow.fogColour, 0u);
    EXPECT_EQ(shadow.fogStart, 0.0f);
    EXPECT_EQ(shadow.fogEnd, 1.0f);
    EXPECT_EQ(GpuStates().GetRenderState(kRsFog), 0u) << "fog is off on the device";
    EXPECT_FALSE(GR_D3D_GetTextureRepeat());
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        EXPECT_EQ(GpuStates().GetSamplerState(stage, kSamplerAddressU), 1u) << "stage " << stage << " clamps";
        EXPECT_EQ(GpuStates().GetSamplerState(stage, kSamplerAddressV), 1u) << "stage " << stage << " clamps";
    }
    EXPECT_TRUE(shadow.depthTestRequest);
    EXPECT_TRUE(shadow.perspective);
    EXPECT_FALSE(GpuStates().AnyDirty());
}

TEST_F(GameSessionWiring, AMotionGridDrawsItsCellsOnTheDevice)
{
    const int32_t grid = Motion_Grid_Create(8, 4, 3, 2, 10, 10);
    ASSERT_GE(grid, 0);
    Motion_Grid_AddCell(grid, 1, 0);
    Draw_SetAlpha(1.0f);
    Motion_Grid_Draw(grid);
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 12, 8, 0xFF008000)) << "a free cell is green";
    EXPECT_TRUE(PixelIs(frame, 23, 8, 0xFFFF0000)) << "a blocked cell is red";
    EXPECT_TRUE(PixelIs(frame, 35, 20, 0xFF008000));
    EXPECT_TRUE(PixelIs(frame, 4, 2, 0x00000000)) << "outside the grid nothing is drawn";
}

}  // namespace
