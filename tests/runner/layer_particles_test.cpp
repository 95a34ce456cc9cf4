// Particle systems on the room's layers while cameras are on: each system's element lies on the
// dynamic layer at its depth, follows a depth change, goes with clearing and destroying, leaves at
// room end and comes back at room start; without cameras no element is made.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "draw/particle_layer_service.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "graphics/camera_manager.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_services.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"

namespace {

class LayerParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_GameState.currentRoom;
        GameState_SetCurrentRoom(&room);
        LoadState_Get().layerModelActive = true;
        CameraState_Get().cameraMode = true;
        ParticleLayers_Install(&LayerModel_ParticleService());
    }
    void TearDown() override
    {
        ParticleSystem_DestroyAll();
        ParticleState_Reset();
        ParticleLayers_Install(nullptr);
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

    RoomLayers_Install(&LayerModel_RoomService());
    LayerModel_RoomService().RoomEnd();
    EXPECT_EQ(ElementOf(a), -1);
    EXPECT_EQ(ElementOf(b), -1);
    EXPECT_TRUE(Layers().empty());
    // Room start puts every system back at its depth (the cleared one at 0).
    LayerModel_RoomService().RoomStart();
    EXPECT_EQ(Layers(), (std::vector<LayerSystems>{{0, true, {a}}, {40, true, {b}}}));
    EXPECT_NE(ElementOf(a), -1);
    EXPECT_NE(ElementOf(b), -1);
    RoomLayers_Install(nullptr);

    // Destroying every system leaves no element behind.
    ParticleSystem_DestroyAll();
    EXPECT_TRUE(Layers().empty());
}

TEST_F(LayerParticlesTest, WithoutCamerasNoElementIsMade)
{
    CameraState_Get().cameraMode = false;
    const int32_t a = ParticleSystem_Create();
    ParticleSystem_SetDepth(a, 10.0f);
    EXPECT_EQ(ElementOf(a), -1);
    EXPECT_TRUE(Layers().empty());
}

}  // namespace
