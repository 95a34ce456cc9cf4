// Deactivating and activating instances: the flag switches at once and every query follows it;
// the switched instances are recorded once each, and the room moves them between its lists after
// the stage, after which they get no events until they are activated again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/instance_id_map.h"
#include "game_builtins_test_support.h"
#include "runner/objects/event_dispatch.h"
#include "runner/builtins/deactivation_builtins.h"

using event_test::Object;
using event_test::On;
using game_builtins_test::GameWorld;
using game_builtins_test::Real;

namespace {

// Object 0 "wall" with a 16 x 16 box sprite (origin top-left), 1 "brick" (a child of wall),
// 2 "marker" without sprite or mask. Every step event is recorded.
class Deactivation : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto wall = Object("wall");
        wall.spriteIndex = 0;
        auto brick = Object("brick", 0);
        brick.spriteIndex = 0;
        auto marker = Object("marker");
        for (auto* record : {&wall, &brick, &marker})
            On(*record, EventType::Step, 0,
               world.Bind([this](CInstance* self, CInstance*) { stepped.push_back(self->id); }));
        ASSERT_TRUE(world.Load({wall, brick, marker}));
    }

    CInstance* Make(int32_t object, float x, float y) { return world.room.CreateInstance(x, y, object); }
    void Call(const char* name,
              CInstance* self,
              std::initializer_list<ScriptValue> arguments,
              CInstance* other = nullptr)
    {
        GameWorld::Call(name, self, other, arguments);
    }
    double Exists(double obj) { return GameWorld::CallReal("instance_exists", nullptr, nullptr, {Real(obj)}); }
    std::vector<bool> Flags(const std::vector<CInstance*>& instances)
    {
        std::vector<bool> flags;
        for (const CInstance* instance : instances)
            flags.push_back(instance->deactivated);
        return flags;
    }

    GameWorld world;
    std::vector<int32_t> stepped;
};

TEST_F(Deactivation, DeactivateAllWithNotMeKeepsTheCallerAndTakesEveryOtherLiveInstance)
{
    CInstance* caller = Make(2, 0, 0);
    CInstance* wall = Make(0, 0, 0);
    CInstance* woken = Make(1, 0, 0);
    CInstance* gone = Make(1, 0, 0);
    Call("instance_deactivate_object", nullptr, {Real(woken->id)});
    Call("instance_activate_object", nullptr, {Real(woken->id)});   // activated earlier in the step
    Call("instance_destroy", gone, {}, gone);
    Call("instance_deactivate_all", caller, {Real(1)});
    EXPECT_EQ(Flags({caller, wall, woken, gone}), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(ActivationChanged_Count(), 3);   // woken, caller and wall, each once
    EXPECT_TRUE(ActivationChanged_Contains(caller));

    Call("instance_activate_all", nullptr, {});
    Call("instance_deactivate_all", caller, {Real(0)});
    EXPECT_EQ(Flags({caller, wall, woken, gone}), (std::vector<bool>{true, true, true, false}));
}

TEST_F(Deactivation, TheFlagTakesEffectAtOnceAndEachInstanceIsRecordedOnce)
{
    CInstance* wall = Make(0, 0, 0);
    CInstance* brick = Make(1, 0, 0);
    EXPECT_EQ(Exists(0), 1.0);
    Call("instance_deactivate_object", nullptr, {Real(0)});   // the wall and its child
    EXPECT_EQ(Flags({wall, brick}), (std::vector<bool>{true, true}));
    EXPECT_EQ(Exists(0), 0.0);
    EXPECT_EQ(Exists(brick->id), 0.0);
    Call("instance_activate_object", nullptr, {Real(0)});
    EXPECT_EQ(Exists(0), 1.0);
    EXPECT_EQ(Flags({wall, brick}), (std::vector<bool>{false, false}));
    EXPECT_EQ(ActivationChanged_Count(), 2);

    world.room.ApplyActivation();
    EXPECT_EQ(ActivationChanged_Count(), 0);
    EXPECT_EQ(world.room.activeInstances.count, 2);
}

TEST_F(Deactivation, ObjectTargetsSelfOtherIdsAndMarkedInstances)
{
    CInstance* self = Make(2, 0, 0);
    CInstance* other = Make(2, 0, 0);
    CInstance* brick = Make(1, 0, 0);
    CInstance* gone = Make(0, 0, 0);
    Call("instance_destroy", gone, {}, gone);
    struct Step {
        const char* name;
        double obj;
        std::vector<bool> after;   // self, other, brick, gone
    };
    const std::vector<Step> steps = {
        {"instance_deactivate_object", -1, {true, false, false, false}},
        {"instance_deactivate_object", -2, {true, true, false, false}},
        {"instance_activate_object", -2, {true, false, false, false}},
        {"instance_deactivate_object", 1, {true, false, true, false}},
        {"instance_deactivate_object", 7, {true, false, true, false}},   // no such object
        {"instance_deactivate_object", -4, {true, false, true, false}},
        {"instance_deactivate_object", double(gone->id), {true, false, true, false}},
        {"instance_activate_object", double(brick->id), {true, false, false, false}},
        {"instance_activate_object", -1, {false, false, false, false}},
        {"instance_deactivate_object", -3, {true, true, true, false}},
        {"instance_activate_object", 2, {false, false, true, false}},
        {"instance_activate_object", -3, {false, false, false, false}},
    };
    for (const Step& step : steps) {
        Call(step.name, self, {Real(step.obj)}, other);
        EXPECT_EQ(Flags({self, other, brick, gone}), step.after) << step.name << " " << step.obj;
    }
    EXPECT_FALSE(ActivationChanged_Contains(gone));
}

TEST_F(Deactivation, RegionsTestBoxesEdgesIncludedAndPositionsWithoutASprite)
{
    CInstance* touching = Make(0, 85, 0);     // box 85..100: touches the edge x = 100
    CInstance* beyond = Make(0, 101, 0);      // box 101..116
    CInstance* markerIn = Make(2, 100, 50);   // no sprite: its position alone
    CInstance* markerOut = Make(2, 100.5f, 50);
    CInstance* self = Make(0, 500, 500);
    const auto flags = [&] { return Flags({touching, beyond, markerIn, markerOut, self}); };
    Call("instance_deactivate_region", self, {Real(0), Real(0), Real(100), Real(100), Real(1), Real(0)});
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, false, false}));

    Call("instance_activate_region", nullptr, {Real(0), Real(0), Real(100), Real(49), Real(1)});
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, false, false}));

    // Outside the region, the caller kept with notme.
    Call("instance_activate_all", nullptr, {});
    Call("instance_deactivate_region", self, {Real(0), Real(0), Real(100), Real(100), Real(0), Real(1)});
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, true, false}));
    Call("instance_activate_region", nullptr, {Real(200), Real(0), Real(400), Real(600), Real(1)});
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, true, false}));
    Call("instance_activate_region", nullptr, {Real(0), Real(0), Real(100), Real(100), Real(0)});
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(Deactivation, DeactivatedInstancesGetNoEventsAndComeBackInDepthOrder)
{
    CInstance* back = Make(0, 0, 0);
    CInstance* front = world.room.CreateInstanceAtDepth(0, 0, -10.0f, 2);
    Call("instance_deactivate_object", nullptr, {Real(front->id)});
    world.room.ApplyActivation();
    EXPECT_EQ(world.room.deactivatedInstances.first, front);
    Event_PerformAll(EventType::Step, 0);
    EXPECT_EQ(stepped, (std::vector<int32_t>{back->id}));

    Call("instance_activate_object", nullptr, {Real(2)});
    world.room.ApplyActivation();
    EXPECT_EQ(world.room.activeInstances.first, front);
    EXPECT_EQ(world.room.deactivatedInstances.count, 0);
    stepped.clear();
    Event_PerformAll(EventType::Step, 0);
    EXPECT_EQ(stepped, (std::vector<int32_t>{front->id, back->id}));
    EXPECT_EQ(GameWorld::CallReal("instance_number", nullptr, nullptr, {Real(2)}), 1.0);
}

TEST_F(Deactivation, ALargeRoomSwitchedBackAndForthIsRecordedOnceEachInTheOrderFirstSwitched)
{
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i)
        Make(i % 3, static_cast<float>(i), 0);
    std::vector<CInstance*> listOrder;
    for (CInstance* instance = world.room.activeInstances.first; instance != nullptr; instance = instance->next)
        listOrder.push_back(instance);
    ASSERT_EQ(listOrder.size(), static_cast<size_t>(kCount));

    Call("instance_deactivate_all", nullptr, {Real(0)});
    Call("instance_activate_all", nullptr, {});
    Call("instance_deactivate_object", nullptr, {Real(2)});   // the markers a second time
    EXPECT_EQ(ActivationChanged_Count(), kCount);
    std::vector<CInstance*> held;
    ActivationChanged_ForEach(
        [](void* context, CInstance* instance) { static_cast<std::vector<CInstance*>*>(context)->push_back(instance); },
        &held);
    EXPECT_EQ(held, listOrder);
    for (CInstance* instance : listOrder)
        EXPECT_TRUE(ActivationChanged_Contains(instance));

    world.room.ApplyActivation();
    EXPECT_EQ(ActivationChanged_Count(), 0);
    EXPECT_FALSE(ActivationChanged_Contains(listOrder.front()));
    Call("instance_activate_object", nullptr, {Real(2)});
    EXPECT_EQ(ActivationChanged_Count(), kCount / 3);
}

// The lists after a stage's switches and destructions, made in an order unlike the lists': the
// deactivated instances leave in the active list's order, the activated ones come back by depth
// (each after the last of its depth, in the deactivated list's order) and the destroyed ones go,
// in a room large enough that the passes read what changed rather than walk.
TEST_F(Deactivation, SwitchesAndDestructionsOfAStageKeepTheListsOrder)
{
    constexpr int kCount = 400;
    for (int i = 0; i < kCount; ++i)
        world.room.CreateInstanceAtDepth(0, 0, static_cast<float>(i * 7 % 5), i % 3);
    auto listed = [](const InstanceList& list) {
        std::vector<CInstance*> order;
        for (CInstance* instance = list.first; instance != nullptr; instance = instance->next)
            order.push_back(instance);
        return order;
    };
    auto without = [](std::vector<CInstance*> order, const std::vector<CInstance*>& taken) {
        std::erase_if(order, [&](CInstance* i) { return std::find(taken.begin(), taken.end(), i) != taken.end(); });
        return order;
    };
    // A stage's passes with nothing to do: the game's start had them walk; from here they read
    // their queues.
    world.room.RemoveDestroyedInstances();
    world.room.ApplyActivation();
    const std::vector<CInstance*> start = listed(world.room.activeInstances);
    // Picked from the back, every 13th: not in list order.
    std::vector<CInstance*> switched;
    for (int i = kCount - 1; i >= 0; i -= 13)
        switched.push_back(start[size_t(i * 5 % kCount)]);
    for (CInstance* instance : switched)
        Call("instance_deactivate_object", nullptr, {Real(instance->id)});
    world.room.ApplyActivation();
    const std::vector<CInstance*> away = without(start, without(start, switched));
    EXPECT_EQ(listed(world.room.deactivatedInstances), away);
    std::vector<CInstance*> expected = without(start, switched);
    EXPECT_EQ(listed(world.room.activeInstances), expected);

    // Every other one back, the later half first; each goes after the last active one of its depth.
    std::vector<CInstance*> back;
    for (size_t i = away.size(); i-- > 0;)
        if (i % 2 == 0) back.push_back(away[i]);
    for (CInstance* instance : back)
        Call("instance_activate_object", nullptr, {Real(instance->id)});
    world.room.ApplyActivation();
    for (CInstance* instance : away) {
        if (std::find(back.begin(), back.end(), instance) == back.end()) continue;
        auto after = std::find_if(expected.rbegin(), expected.rend(),
                                  [&](CInstance* i) { return i->depth <= instance->depth; });
        expected.insert(after.base(), instance);
    }
    EXPECT_EQ(listed(world.room.activeInstances), expected);
    EXPECT_EQ(listed(world.room.deactivatedInstances), without(away, back));

    // Destroyed from the back, and one deactivated instance: it stays until it is active again.
    std::vector<CInstance*> destroyed;
    for (int i = static_cast<int>(expected.size()) - 1; i >= 0; i -= 9)
        destroyed.push_back(expected[static_cast<size_t>(i)]);
    CInstance* asleep = without(away, back).front();
    const int32_t asleepId = asleep->id;
    Call("instance_destroy", asleep, {}, asleep);
    for (CInstance* instance : destroyed)
        Call("instance_destroy", instance, {}, instance);
    std::vector<int32_t> ids;
    for (CInstance* instance : destroyed) ids.push_back(instance->id);
    world.room.RemoveDestroyedInstances();
    EXPECT_EQ(listed(world.room.activeInstances), without(expected, destroyed));
    for (int32_t id : ids) EXPECT_EQ(Instance_FindById(id), nullptr) << id;
    EXPECT_EQ(Instance_FindById(asleepId), asleep);
    for (int32_t object = 0; object < 3; ++object) {
        int32_t active = 0;
        for (CInstance* instance : listed(world.room.activeInstances))   // a brick is a wall too
            active += instance->objectIndex == object || (object == 0 && instance->objectIndex == 1);
        EXPECT_EQ(GameWorld::CallReal("instance_number", nullptr, nullptr, {Real(object)}), active) << object;
    }
    Instance_Activate(asleep);
    world.room.ApplyActivation();
    world.room.RemoveDestroyedInstances();
    EXPECT_EQ(Instance_FindById(asleepId), nullptr);
}

}  // namespace
