// The who-am-I level controller: its countdown on pause, the death effects and the two ways back,
// the completion effects, and the draw state it leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_newage_assets.h"
#include "runner/input/input_state.h"
#include "core/pending_room_change.h"
#include "newage_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = newage_asset;
namespace var = game_variable;
using namespace newage_test;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkR = 82;

// The retry test looks this room name up again, since it recognises a restart by the pending room
// being the one already played.
Place LevelRoom() { return {.room = "room_shmupsnake", .width = 1280, .height = 720, .speed = 60, .viewWidth = 1280, .viewHeight = 720}; }

CInstance* Instance(double id) { return Instance_FindById(int32_t(id)); }

TEST(WhoAmI, CountsDownOnPauseAndSetsActiveTwiceTheSecondTimeOverADeath)
{
    NewAgeWorld world(LevelRoom());
    CInstance* who = world.Make(asset::obj_whoami, 400, 300);
    EXPECT_TRUE(StateIs("pause"));
    EXPECT_EQ(BuiltinOf(who, var::background_color), 255);
    const std::vector<double> strings = {25, 26, 27, 28, 29, 31, 32};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Element(who, slot::sound_str, i), strings[i]) << i;
    struct Check {
        int frame;
        double counter;
        const char* state;
    };
    int frame = 0;
    // Frames are counted from the controller's creation: the first firing leaves 17 on frame 1 and
    // the later ones follow every 60 frames, so 0 comes at 1 + 17 * 60 = 1021.
    for (const Check c : {Check{1, 17, "pause"}, Check{61, 16, "pause"}, Check{1020, 1, "pause"}, Check{1021, 0, "active"}}) {
        world.Frames(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(Var(who, slot::counter), c.counter);
        EXPECT_TRUE(StateIs(c.state));
    }
    SetState("dead");
    SetVar(who, slot::dead, 1);   // its effects already shown
    // The alarm fires once more 60 frames after the count reached 0, and that firing writes
    // "active" over the dead state.
    world.Frames(59);
    EXPECT_TRUE(StateIs("dead"));
    world.Frame();
    EXPECT_TRUE(StateIs("active")) << "the last firing, a second after the count reached 0";
    SetState("complete");
    // Five more periods of 60 frames pass without a firing, and the alarm then reads -1, which
    // means that it is not set.
    world.Frames(300);
    EXPECT_TRUE(StateIs("complete")) << "the countdown is over";
    EXPECT_EQ(Alarm(who, 2), -1);
    EXPECT_EQ(TakeError(), "");
}

TEST(WhoAmI, ShowsTheDeathOnceWithAFlashOnEveryWall)
{
    NewAgeWorld world(LevelRoom());
    CInstance* who = world.Make(asset::obj_whoami, 400, 300);
    // Runs the countdown out first. Its last firing is still 60 frames away and would set the
    // state back to "active"; the six frames run below end well before it.
    world.Frames(1021);
    const std::vector<CInstance*> walls = {world.Make(obj::obj_wall, 64, 64), world.Make(obj::obj_wall, 320, 96)};
    CInstance* small = world.Make(obj::obj_circWall64, 500, 500);
    CInstance* large = world.Make(obj::obj_circWall128, 700, 300);
    world.Make(obj::obj_projectile, 10, 10);
    SetState("dead");
    world.Frame();
    EXPECT_EQ(Var(who, slot::dead), 1);
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1);
    ASSERT_EQ(world.CountOf(obj::obj_screenShake), 1);
    CInstance* shake = world.FirstOf(obj::obj_screenShake);
    EXPECT_EQ(Var(who, slot::g), shake->id);
    EXPECT_EQ(Var(shake, slot::shakeAmt), 10);
    EXPECT_EQ(Alarm(shake, 0), 20);
    EXPECT_EQ(BuiltinOf(world.FirstOf(obj::obj_youDied), var::x), 400);
    EXPECT_EQ(world.CountOf(obj::obj_flashWall), 2);
    // Each flash is reached through the id kept on its own wall, which ties the pairs together.
    // The offsets of 16 and 8 are half of a 32 by 16 box, as these walls are placed by their
    // corner.
    for (CInstance* wall : walls) {
        CInstance* flash = Instance(Var(wall, slot::a));
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->objectIndex, obj::obj_flashWall);
        EXPECT_EQ(BuiltinOf(flash, var::x), BuiltinOf(wall, var::x) + 16) << "the wall's centre";
        EXPECT_EQ(BuiltinOf(flash, var::y), BuiltinOf(wall, var::y) + 8);
        EXPECT_EQ(Var(flash, slot::growMax), 6);
    }
    // A round wall is placed by its centre, so its flash has no offset, and the flash's size is
    // half the number in the wall's name: 32 for 64, 64 for 128.
    for (const auto& [wall, size] : {std::pair{small, 32.0}, std::pair{large, 64.0}}) {
        CInstance* flash = Instance(Var(wall, slot::a));
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->objectIndex, obj::obj_flashCircle);
        EXPECT_EQ(BuiltinOf(flash, var::x), BuiltinOf(wall, var::x));
        EXPECT_EQ(BuiltinOf(flash, var::depth), -20);
        EXPECT_EQ(Var(flash, slot::size), size);
        EXPECT_EQ(Var(flash, slot::growRate), 1);
        EXPECT_EQ(Var(flash, slot::growMax), 21);
    }
    // The state stays "dead" through these frames, so the unchanged counts show that the effects
    // belong to the first dead frame and are not made again.
    world.Frames(5);
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1) << "once";
    EXPECT_EQ(world.CountOf(obj::obj_flashWall), 2);
    EXPECT_EQ(world.CountOf(obj::obj_projectile), 1) << "no input, nothing destroyed";
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    EXPECT_EQ(TakeError(), "");
}

TEST(WhoAmI, RetryAndBackRestartTheRoomAndOnlyRetryPressesR)
{
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        std::vector<PadButton> buttons;
        bool restarts, pressesR;
    };
    const Case cases[] = {
        {"Enter", {kVkEnter}, {}, true, true},
        {"face 1 held", {}, {kFace1}, true, true},
        {"Escape", {kVkEscape}, {}, true, false},
        {"face 2 held", {}, {kFace2}, true, false},
        {"Enter and Escape", {kVkEnter, kVkEscape}, {}, true, true},
        {"face 3", {}, {kFace3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since a pending room or a held key left by one case would
        // spoil the next.
        NewAgeWorld world(LevelRoom());
        world.Make(asset::obj_whoami, 400, 300);
        world.Make(obj::obj_projectile, 10, 10);
        SetState("dead");
        // One frame without input shows that death alone restarts nothing, so a change after the
        // second frame comes from the key or button.
        world.Frame();
        ASSERT_EQ(world.PendingRoom(), kRoomChangeNone);
        for (const int32_t key : c.keys) world.Press(key);
        world.Pad(c.buttons);
        world.Frame();
        EXPECT_EQ(world.PendingRoom(), c.restarts ? room_world::RoomIndex("room_shmupsnake") : kRoomChangeNone);
        EXPECT_EQ(world.CountOf(obj::obj_projectile), c.restarts ? 0 : 1);
        // Both ways back restart the room; the R key marked as held is what tells a retry from a
        // plain return, and with Enter and Escape together the retry wins.
        EXPECT_EQ(IO_MessageInput().keyHeld[kVkR], c.pressesR ? 1 : 0);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(WhoAmI, CompletionShakesAndShowsThePromptOnce)
{
    NewAgeWorld world(LevelRoom());
    CInstance* who = world.Make(asset::obj_whoami, 400, 300);
    SetState("complete");
    // Several frames pass in the completed state, so that the counts of 1 below show effects that
    // are not repeated.
    world.Frames(4);
    EXPECT_EQ(Var(who, slot::shake), 1);
    EXPECT_EQ(world.CountOf(obj::obj_pressA), 1);
    EXPECT_EQ(world.CountOf(obj::obj_screenShake), 1);
    EXPECT_EQ(Var(world.FirstOf(obj::obj_screenShake), slot::shakeAmt), 10);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
