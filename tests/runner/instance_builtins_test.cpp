// instance_create and its typed entry, instance_copy, instance_change, instance_destroy and
// instance_create_layer as scripts and compiled code call them; the registrar's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/instance_record_state.h"
#include "core/error_report.h"
#include "core/instance_id_map.h"
#include "core/core_settings.h"
#include "game_builtins_test_support.h"
#include "runner/instances/instance_layer_service.h"
#include "runner/load/game_header.h"
#include "runner/builtins/instance_builtins.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/rooms_state.h"
#include "runner_test_support.h"
#include "runner/load/load_state.h"

using event_test::Object;
using event_test::On;
using game_builtins_test::GameWorld;
using game_builtins_test::Real;
using runner_test::ConsoleCapture;

namespace {

struct Ran {
    int32_t type;
    int32_t object;
    int32_t id;
    bool operator==(const Ran&) const = default;
};

// Object 0 "plain"; 1 "spawner", whose create event creates a plain instance and records what the
// queries see of itself; 2 "ghost" (persistent). Every create and destroy event is recorded.
class InstanceBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto plain = Object("plain");
        auto spawner = Object("spawner");
        auto ghost = Object("ghost");
        ghost.persistent = true;
        int32_t index = 0;
        for (auto* record : {&plain, &spawner, &ghost}) {
            On(*record, EventType::Create, 0, Recorder(EventType::Create, index));
            On(*record, EventType::Destroy, 0, Recorder(EventType::Destroy, index));
            ++index;
        }
        ASSERT_TRUE(world.Load({plain, spawner, ghost}));
        InstanceRecordState_Get().variableCount = 8;
    }

    int32_t Recorder(int32_t type, int32_t object)
    {
        return world.Bind([this, type, object](CInstance* self, CInstance* other) {
            ran.push_back({type, object, self->id});
            if (type == EventType::Create && object == 1) {
                seenExists = GameWorld::CallReal("instance_exists", self, other, {Real(1)});
                seenNumber = GameWorld::CallReal("instance_number", self, other, {Real(1)});
                innerId = instance_create_typed(0.0f, 0.0f, 0);
            }
        });
    }

    GameWorld world;
    std::vector<Ran> ran;
    double seenExists = -1;
    double seenNumber = -1;
    int32_t innerId = 0;
};

TEST_F(InstanceBuiltins, CreationRunsTheCreateEventInsideTheCallNestedCreationsIncluded)
{
    const int32_t last = LoadState_Get().header.lastInstanceId;
    const int32_t id = instance_create_typed(10.0f, 20.0f, 1);
    EXPECT_EQ(id, last + 1);
    EXPECT_EQ(innerId, last + 2);
    // The outer create event ran first; the inner one finished before the outer call returned.
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, 1, id}, {EventType::Create, 0, last + 2}}));
    EXPECT_EQ(seenExists, 1.0);
    EXPECT_EQ(seenNumber, 1.0);
    CInstance* made = Instance_FindById(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 10.0f);
    EXPECT_EQ(made->y, 20.0f);

    // Through the dispatcher: the id as a real; x and y are read as floats.
    const double viaScript = GameWorld::CallReal("instance_create", nullptr, nullptr, {Real(1.25), Real(0.1), Real(0)});
    ASSERT_EQ(viaScript, last + 3);
    EXPECT_EQ(Instance_FindById(last + 3)->y, 0.1f);
}

TEST_F(InstanceBuiltins, AMissingObjectIsReportedAndTheIdCounterDoesNotMove)
{
    ConsoleCapture console;
    const int32_t last = LoadState_Get().header.lastInstanceId;
    EXPECT_EQ(GameWorld::CallReal("instance_create", nullptr, nullptr, {Real(0), Real(0), Real(99)}), -1.0);
    EXPECT_EQ(instance_create_typed(0.0f, 0.0f, 99), -1);
    EXPECT_EQ(GameWorld::CallReal("instance_create_depth", nullptr, nullptr, {Real(0), Real(0), Real(5), Real(99)}),
              -1.0);
    EXPECT_TRUE(console.Contains("Creating instance for non-existing object: 99"));
    EXPECT_FALSE(ErrorState_Get().endedByError);
    EXPECT_EQ(instance_create_typed(0.0f, 0.0f, 0), last + 1);
}

TEST_F(InstanceBuiltins, TheDepthFormPlacesTheInstanceByItsDepthAndObjectModelGivesTheInstance)
{
    const double front =
        GameWorld::CallReal("instance_create_depth", nullptr, nullptr, {Real(0), Real(0), Real(-7.9), Real(0)});
    CInstance* made = Instance_FindById(static_cast<int32_t>(front));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->depth, -7.0f);   // the depth is read as an int32

    CoreSettings_Get().objectModelMode = true;
    const ScriptValue result = GameWorld::Call("instance_create", nullptr, nullptr, {Real(0), Real(0), Real(0)});
    const ScriptValue missing = GameWorld::Call("instance_create", nullptr, nullptr, {Real(0), Real(0), Real(99)});
    CoreSettings_Get().objectModelMode = false;
    ASSERT_TRUE(result.Is(ValueKind::Object));
    EXPECT_EQ(result.object, world.room.activeInstances.last);
    ASSERT_TRUE(missing.Is(ValueKind::Object));
    EXPECT_EQ(missing.object, nullptr);
    // The typed entry never answers an object.
    EXPECT_GT(instance_create_typed(0.0f, 0.0f, 0), 100000);
}

TEST_F(InstanceBuiltins, DestroyingRunsTheDestroyEventOnceAndTheInstanceStopsExistingAtOnce)
{
    CInstance* made = Instance_FindById(instance_create_typed(0.0f, 0.0f, 0));
    ran.clear();
    GameWorld::Call("instance_destroy", made, made, {});
    instance_destroy_typed(made);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Destroy, 0, made->id}}));
    EXPECT_EQ(GameWorld::CallReal("instance_exists", nullptr, nullptr, {Real(0)}), 0.0);
    EXPECT_EQ(GameWorld::CallReal("instance_exists", nullptr, nullptr, {Real(made->id)}), 0.0);
    EXPECT_EQ(world.room.activeInstances.count, 1);   // until the removal pass
}

TEST_F(InstanceBuiltins, ChangingRunsEventsOnlyWhenAskedAndNeverASecondDestroy)
{
    CInstance* made = Instance_FindById(instance_create_typed(0.0f, 0.0f, 0));
    ran.clear();
    GameWorld::Call("instance_change", made, made, {Real(0), Real(1)});
    EXPECT_TRUE(ran.empty());   // its own object

    GameWorld::Call("instance_destroy", made, made, {});
    ran.clear();
    GameWorld::Call("instance_change", made, made, {Real(2), Real(1)});
    EXPECT_EQ(made->objectIndex, 2);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, 2, made->id}}));
}

TEST_F(InstanceBuiltins, ACopyHasANewIdSelfsStateAndRunsItsCreateEventOnlyWhenAsked)
{
    CInstance* self = Instance_FindById(instance_create_typed(30.0f, 40.0f, 0));
    self->GetSlot(3)->SetReal(77);
    self->depth = -20.0f;
    ran.clear();
    const double copyId = GameWorld::CallReal("instance_copy", self, self, {Real(0)});
    CInstance* copy = Instance_FindById(static_cast<int32_t>(copyId));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, self);
    EXPECT_EQ(copy->id, static_cast<int32_t>(copyId));
    EXPECT_EQ(copy->x, 30.0f);
    EXPECT_EQ(copy->y, 40.0f);
    EXPECT_EQ(copy->depth, -20.0f);
    EXPECT_EQ(copy->GetSlot(3)->real, 77.0);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Instance_FindById(self->id), self);

    const double second = GameWorld::CallReal("instance_copy", self, self, {Real(1)});
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, 0, static_cast<int32_t>(second)}}));
}

TEST_F(InstanceBuiltins, WhileARoomChangeIsPendingOnlyPersistentInstancesRunTheirCreateEvent)
{
    GameState_Get().pendingRoomChange = 3;
    const int32_t plain = instance_create_typed(0.0f, 0.0f, 0);
    const int32_t ghost = instance_create_typed(0.0f, 0.0f, 2);
    EXPECT_NE(Instance_FindById(plain), nullptr);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, 2, ghost}}));
}

// Layers as a stand-in layer module offers them: one layer, id 7, named "Instances", at depth 300.
struct FakeLayers final : InstanceLayerService {
    std::string askedName;
    CRoomLayer* Layer() { return reinterpret_cast<CRoomLayer*>(&askedName); }
    CRoomLayer* FindById(CGameRoom&, int32_t id) override { return id == 7 ? Layer() : nullptr; }
    CRoomLayer* FindByName(CGameRoom&, const char* name) override
    {
        askedName = name;
        return Layer();
    }
    CInstance* CreateOnLayer(CGameRoom& room, float x, float y, CRoomLayer* layer, int32_t object) override
    {
        return layer == Layer() ? room.CreateInstanceAtDepth(x, y, 300.0f, object) : nullptr;
    }
};

TEST_F(InstanceBuiltins, TheLayerFormFindsTheLayerByIdOrNameAndPrintsWhenThereIsNone)
{
    ConsoleCapture console;
    EXPECT_EQ(GameWorld::CallReal("instance_create_layer", nullptr, nullptr, {Real(0), Real(0), Real(7), Real(0)}),
              -1.0);
    EXPECT_TRUE(console.Contains("Specified layer does not exist"));
    EXPECT_FALSE(Error_Occurred());
    EXPECT_TRUE(ran.empty());

    FakeLayers layers;
    InstanceLayerService& wired = InstanceLayers();
    InstanceLayers.Install(&layers);
    const double byId =
        GameWorld::CallReal("instance_create_layer", nullptr, nullptr, {Real(0), Real(0), Real(7), Real(0)});
    value_test::Held name("instances");
    const double byName =
        GameWorld::CallReal("instance_create_layer", nullptr, nullptr, {Real(0), Real(0), *name, Real(0)});
    const double missingObject =
        GameWorld::CallReal("instance_create_layer", nullptr, nullptr, {Real(0), Real(0), Real(7), Real(99)});
    InstanceLayers.Install(&wired);

    EXPECT_EQ(layers.askedName, "instances");
    EXPECT_EQ(Instance_FindById(static_cast<int32_t>(byId))->depth, 300.0f);
    EXPECT_EQ(ran, (std::vector<Ran>{{EventType::Create, 0, static_cast<int32_t>(byId)},
                                     {EventType::Create, 0, static_cast<int32_t>(byName)}}));
    EXPECT_EQ(missingObject, -1.0);
    EXPECT_TRUE(console.Contains("Creating instance for non-existing object: 99"));
}

// --- The registrar ---

std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    for (int32_t id = 0; id < Code_Function_Count(); ++id)
        names.emplace_back(Code_Function_Row(id)->name);
    return names;
}

// Every row of the game library, in its fixed order.
const std::vector<std::string> kGameRows = {
    "move_random", "place_free", "place_empty", "place_meeting", "place_snapped", "move_snap",
    "move_towards_point", "move_contact", "move_contact_solid", "move_contact_all", "move_outside_solid",
    "move_outside_all", "move_bounce", "move_bounce_solid", "move_bounce_all", "move_wrap", "motion_set",
    "motion_add", "distance_to_point", "distance_to_object", "path_start", "path_end", "mp_linear_step",
    "mp_linear_path", "mp_linear_step_object", "mp_linear_path_object", "mp_potential_settings",
    "mp_potential_step", "mp_potential_path", "mp_potential_step_object", "mp_potential_path_object",
    "mp_grid_create", "mp_grid_destroy", "mp_grid_clear_all", "mp_grid_clear_cell", "mp_grid_clear_rectangle",
    "mp_grid_add_cell", "mp_grid_get_cell", "mp_grid_add_rectangle", "mp_grid_add_instances", "mp_grid_path",
    "mp_grid_draw", "mp_grid_to_ds_grid", "collision_point", "collision_rectangle", "collision_circle",
    "collision_ellipse", "collision_line", "instance_find", "instance_exists", "instance_number",
    "instance_position", "instance_nearest", "instance_furthest", "instance_place", "instance_create",
    "instance_create_depth", "instance_create_layer", "instance_copy", "instance_change", "instance_destroy",
    "instance_sprite", "position_empty", "position_meeting", "position_destroy", "position_change",
    "instance_id_get", "instance_deactivate_all", "instance_deactivate_object", "instance_deactivate_region",
    "instance_activate_all", "instance_activate_object", "instance_activate_region", "room_goto",
    "room_goto_previous", "room_goto_next", "room_previous", "room_next", "room_restart", "game_end",
    "game_restart", "game_load", "game_save", "game_save_buffer", "game_load_buffer", "transition_define",
    "transition_exists", "sleep", "point_in_rectangle", "point_in_triangle", "point_in_circle",
    "rectangle_in_rectangle", "rectangle_in_triangle", "rectangle_in_circle"};

TEST(GameRegistrar, EntersTheRowsInTheirFixedOrderWithoutInstanceCreateInVersionTwoMode)
{
    ASSERT_EQ(kGameRows.size(), 94u);
    for (bool layerModel : {false, true}) {
        const bool saved = LoadState_Get().layerModelActive;
        LoadState_Get().layerModelActive = layerModel;
        Code_Function_FreeAll();
        Game_RegisterBuiltins();
        const std::vector<std::string> names = RegisteredNames();
        int32_t bounceId = -1;
        int32_t bounceSolidId = -1;
        Code_Function_IdFromName("move_bounce", bounceId);
        Code_Function_IdFromName("move_bounce_solid", bounceSolidId);
        const bool bouncesShareAHandler =
            Code_Function_Row(bounceId)->handler == Code_Function_Row(bounceSolidId)->handler;
        Code_Function_FreeAll();
        LoadState_Get().layerModelActive = saved;

        std::vector<std::string> expected = kGameRows;
        if (layerModel)
            std::erase(expected, "instance_create");
        EXPECT_EQ(names, expected) << "layer model " << layerModel;
        EXPECT_TRUE(bouncesShareAHandler);
    }
}

}  // namespace
