// The room pass of a room built in layers on a recording device: each visible layer's elements are
// drawn from the deepest layer at that layer's depth, or all at the forced depth while it is on.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/vertex_recording_device.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/layer_room_pass.h"
#include "runner/rooms/room.h"

namespace {

class LayerRoomPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 64, .height = 48});
        SpriteTable_Reset();
        const std::vector<uint32_t> pixels(16, 0xFFFF0000u);
        SpriteImageSettings settings;
        settings.imageCount = 1;
        settings.keepAlpha = true;
        Sprite_Get(Sprite_CreateEmpty())->LoadFromPixels(pixels.data(), 4, 4, settings);
        LoadState_Get().layerModelActive = true;
        CameraState_Get().cameraMode = true;
        ASSERT_TRUE(device.BeginFrame());
        GR_D3D_SetView(0, 0, 64.0f, 48.0f, 0);   // the sprites are culled against the view
    }
    void TearDown() override
    {
        Layer_DestroyAll(&room);
        LayerModel_ResetState();
        CameraState_Get().cameraMode = false;
        LoadState_Get().layerModelActive = false;
        SpriteTable_Reset();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }

    // A layer at the depth holding the sprite at (x, 0).
    CRoomLayer* LayerWithSprite(int32_t depth, float x)
    {
        CRoomLayer* layer = Layer_Create(&room, depth, nullptr);
        auto* sprite = LayerPool_Take<CLayerSpriteElement>();
        sprite->drawn.spriteIndex = 0;
        sprite->drawn.x = x;
        Layer_AddNewElement(&room, layer, sprite, true);
        return layer;
    }
    // {left edge, depth} of each quad drawn (six vertices each), in drawing order.
    std::vector<std::pair<float, float>> Quads()
    {
        Room_DrawLayers(room, IntRect{0, 0, 64, 48});
        std::vector<std::pair<float, float>> quads;
        for (size_t i = 0; i + 5 < device.vertices.size(); i += 6)
            quads.emplace_back(device.vertices[i].x, device.vertices[i].z);
        device.vertices.clear();
        return quads;
    }

    pixel_test::VertexRecordingDevice device;
    CGameRoom room;
};

using Quad = std::pair<float, float>;

TEST_F(LayerRoomPass, LayersAreDrawnFromTheDeepestEachAtItsDepthOrAllAtTheForcedDepth)
{
    LayerWithSprite(-5, 10.0f);
    LayerWithSprite(100, 0.0f);
    LayerWithSprite(40, 20.0f)->visible = false;
    EXPECT_EQ(Quads(), (std::vector<Quad>{{0.0f, 100.0f}, {10.0f, -5.0f}}));

    LayerModelState& state = LayerModel_State();
    state.forceDepth = true;
    state.forcedDepth = 7;
    EXPECT_EQ(Quads(), (std::vector<Quad>{{0.0f, 7.0f}, {10.0f, 7.0f}}));
    state.forceDepth = false;
    EXPECT_EQ(Quads(), (std::vector<Quad>{{0.0f, 100.0f}, {10.0f, -5.0f}}));
}

}  // namespace
