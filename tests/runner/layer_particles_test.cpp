// Particle systems on the room's layers while cameras are on: each system's element lies on the
// dynamic layer at its depth, follows a depth change, goes with clearing and destroying, leaves at
// room end and comes back at room start; without cameras no element is made. Read back from the GL
// device, the room's layer pass draws each system from its element, deepest layer first.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "draw/draw_pass.h"
#include "draw/particle_layer_service.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_shapes.h"
#include "draw/particle_types.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_room_pass.h"
#include "runner/rooms/layer_services.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"

namespace {

class LayerParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = GameState_Get().currentRoom;
        GameState_SetCurrentRoom(&room);
        LoadState_Get().layerModelActive = true;
        CameraState_Get().cameraMode = true;
        ParticleLayers.Install(&LayerModel_ParticleService());
    }
    void TearDown() override
    {
        ParticleSystem_DestroyAll();
        DrawPass_Begin();
        ParticleLayers.Install(nullptr);
        CameraState_Get().cameraMode = false;
        Layer_DestroyAll(&room);
        GameState_SetCurrentRoom(saved);
        LayerModel_ResetState();
        LoadState_Get().layerModelActive = false;
    }

    // The system of each particle element, layer by layer in depth order: {depth, dynamic, systems}.
    struct LayerSystems {
        int32_t depth;
        bool dynamic;
        std::vector<int32_t> systems;
        bool operator==(const LayerSystems&) const = default;
    };
    std::vector<LayerSystems> Layers()
    {
        std::vector<LayerSystems> layers;
        for (CRoomLayer* layer = room.layers.first; layer != nullptr; layer = layer->next) {
            LayerSystems entry{layer->depth, layer->dynamic, {}};
            for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
                if (auto* particles = LayerElement_As<CLayerParticleElement>(element))
                    entry.systems.push_back(particles->drawn.systemIndex);
            layers.push_back(entry);
        }
        return layers;
    }
    int32_t ElementOf(int32_t s) { return ParticleSystem_Get(s)->layerElement; }

    CGameRoom room;
    CGameRoom* saved = nullptr;
};

TEST_F(LayerParticlesTest, ASystemLiesOnTheDynamicLayerOfItsDepthAndFollowsItsDepth)
{
    const int32_t named = Layer_Create(&room, 0, "Effects")->id;
    const int32_t a = ParticleSystem_Create();
    const int32_t b = ParticleSystem_Create();
    // Both at depth 0: one dynamic layer, made after the named layer of that depth.
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{0, false, {}}, {0, true, {a, b}}}));
    const int32_t elementA = ElementOf(a);
    CRoomLayer* holder = nullptr;
    ASSERT_NE(LayerElement_FindById(&room, elementA, &holder), nullptr);
    EXPECT_NE(holder->id, named);

    // A new depth (truncated to whole units) moves the element to a new dynamic layer under a new id.
    ParticleSystem_SetDepth(a, 150.7f);
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{0, false, {}}, {0, true, {b}}, {150, true, {a}}}));
    EXPECT_NE(ElementOf(a), elementA);
    EXPECT_EQ(LayerElement_FindById(&room, elementA, nullptr), nullptr);

    // Destroying the last system of a dynamic layer takes the layer with it; the named one stays.
    ParticleSystem_Destroy(b);
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{0, false, {}}, {150, true, {a}}}));
    ParticleSystem_SetDepth(a, -20.0f);
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{-20, true, {a}}, {0, false, {}}}));
}

TEST_F(LayerParticlesTest, ClearingTakesTheElementOffAndRoomEndAndStartTakeThemOffAndBack)
{
    const int32_t a = ParticleSystem_Create();
    const int32_t b = ParticleSystem_Create();
    ParticleSystem_SetDepth(b, 40.0f);
    ParticleSystem_Clear(a);
    EXPECT_EQ(ElementOf(a), -1);
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{40, true, {b}}}));

    RoomLayers.Install(&LayerModel_RoomService());
    LayerModel_RoomService().RoomEnd();
    EXPECT_EQ(ElementOf(a), -1);
    EXPECT_EQ(ElementOf(b), -1);
    EXPECT_TRUE(Layers().empty());
    // Room start puts every system back at its depth (the cleared one at 0).
    LayerModel_RoomService().RoomStart();
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{0, true, {a}}, {40, true, {b}}}));
    EXPECT_NE(ElementOf(a), -1);
    EXPECT_NE(ElementOf(b), -1);
    RoomLayers.Install(nullptr);

    // Destroying every system leaves no element behind.
    ParticleSystem_DestroyAll();
    EXPECT_TRUE(Layers().empty());
}

// A cleared system is off the layers; giving it a depth (as a script does to set it up again after
// clearing it) puts it back on the dynamic layer of that depth.
TEST_F(LayerParticlesTest, ADepthGivenAfterClearingPutsTheSystemBackOnTheLayers)
{
    const int32_t a = ParticleSystem_Create();
    ParticleSystem_Clear(a);
    ASSERT_EQ(ElementOf(a), -1);
    ParticleSystem_SetDepth(a, 25.0f);
    EXPECT_NE(ElementOf(a), -1);
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{25, true, {a}}}));
}

TEST_F(LayerParticlesTest, WithoutCamerasNoElementIsMade)
{
    CameraState_Get().cameraMode = false;
    const int32_t a = ParticleSystem_Create();
    ParticleSystem_SetDepth(a, 10.0f);
    EXPECT_EQ(ElementOf(a), -1);
    EXPECT_TRUE(Layers().empty());
}

class LayerParticlesDrawn : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        DrawPass_Begin();
        Random_SetSeed(3);
        Particle_CreateTextures();
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        saved = GameState_Get().currentRoom;
        GameState_SetCurrentRoom(&room);
        LoadState_Get().layerModelActive = true;
        CameraState_Get().cameraMode = true;
        ParticleLayers.Install(&LayerModel_ParticleService());
    }
    void TearDown() override
    {
        ParticleSystem_DestroyAll();
        DrawPass_Begin();
        Random_SetSeed(0);
        ParticleLayers.Install(nullptr);
        CameraState_Get().cameraMode = false;
        Layer_DestroyAll(&room);
        GameState_SetCurrentRoom(saved);
        LayerModel_ResetState();
        LoadState_Get().layerModelActive = false;
        pixel_test::GlDeviceTest::TearDown();
    }
    // A system at `depth` holding one 16 x 16 square particle of `bgr` centred on (x, y).
    int32_t SystemWithSquare(float depth, uint32_t bgr, float x, float y)
    {
        const int32_t type = ParticleType_Create();
        ParticleType_Shape(type, kShapeSquare);
        ParticleType_Size(type, 0.25f, 0.25f, 0, 0);
        ParticleType_Colour1(type, int32_t(bgr));
        const int32_t system = ParticleSystem_Create();
        ParticleSystem_SetDepth(system, depth);
        ParticleSystem_CreateParticles(system, x, y, type, 1);
        return system;
    }
    pixel_test::Frame DrawnRoom()
    {
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Room_DrawLayers(room, IntRect{0, 0, kWidth, kHeight});
        GraphicsFlush();
        pixel_test::Frame frame = pixel_test::ReadFrame();
        pixel_test::SavePngIfFailed(frame);
        return frame;
    }
    static ::testing::AssertionResult RgbIs(const pixel_test::Frame& frame, int32_t x, int32_t y, uint32_t rgb)
    {
        return pixel_test::PixelIs(frame, x, y, (frame.At(x, y) & 0xFF000000u) | rgb);
    }

    CGameRoom room;
    CGameRoom* saved = nullptr;
};

TEST_F(LayerParticlesDrawn, TheLayerPassDrawsEachSystemFromItsElementDeepestFirst)
{
    // Red (x 12..28) at depth 10 under blue (x 20..36) at depth -10: they overlap on x 20..28.
    const int32_t red = SystemWithSquare(10.0f, 0x0000FF, 20.0f, 20.0f);
    const int32_t blue = SystemWithSquare(-10.0f, 0xFF0000, 28.0f, 20.0f);
    pixel_test::Frame frame = DrawnRoom();
    EXPECT_TRUE(RgbIs(frame, 14, 20, 0xFF0000));
    EXPECT_TRUE(RgbIs(frame, 24, 20, 0x0000FF)) << "the nearer layer is drawn last";
    EXPECT_TRUE(RgbIs(frame, 32, 20, 0x0000FF));
    EXPECT_TRUE(RgbIs(frame, 20, 40, 0x000000));

    // Moving the red system nearer moves its element to a nearer layer, and it now covers the overlap.
    ParticleSystem_SetDepth(red, -20.0f);
    frame = DrawnRoom();
    EXPECT_TRUE(RgbIs(frame, 24, 20, 0xFF0000));
    EXPECT_TRUE(RgbIs(frame, 32, 20, 0x0000FF));

    // A hidden layer hides the system it holds.
    CRoomLayer* holder = nullptr;
    ASSERT_NE(LayerElement_FindById(&room, ParticleSystem_Get(blue)->layerElement, &holder), nullptr);
    holder->visible = false;
    frame = DrawnRoom();
    EXPECT_TRUE(RgbIs(frame, 32, 20, 0x000000));
    EXPECT_TRUE(RgbIs(frame, 14, 20, 0xFF0000));
}

}  // namespace
