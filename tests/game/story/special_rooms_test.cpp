// The special rooms' controllers: the paint-all-surfaces controller of the level editor's room and
// the large egg.
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_assets.h"
#include "core/game_state.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;
using namespace story_test;

// Runs two room controllers through StoryWorld: the paint-all one, which counts down, watches the
// number of unpainted objects and moves along the room order, and the large egg, whose rings react
// to the player's distance. The tests steer them from outside by writing the game state, the
// unpainted count or the player's x, then step frames and read the slots and the pending room.
// Key, draw and room-end events are called directly. The room name is a parameter so that the
// controller can also stand in the first or last room.
Place EditorRoom(const char* room = "room_level_editor")
{
    return {.room = room, .width = 1280, .height = 720, .speed = 60, .viewX = 0, .viewY = 0, .viewWidth = 1280,
            .viewHeight = 720};
}

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

TEST(PaintAll, CountsThreeWithTheGameOnPauseAndSetsActiveAgainAtTheFourthFiring)
{
    StoryWorld world(EditorRoom());
    // Any count above 0 would do; at 0 the controller would complete the room in its first step.
    SetGlobal(global::totalUnpaintedObjects, 4);
    CInstance* control = world.Make(obj::obj_control_paintAllSurfaces, -500, -500);
    EXPECT_TRUE(StateIs("pause"));
    struct Check {
        int frame;
        double counter;
        const char* state;
    };
    int frame = 0;
    // The frame numbers are absolute, and the loop runs only the difference. The alarm fires on
    // frames 1, 61 and 121, taking the counter from 3 to 2, 1 and 0, and the frames just before
    // the later firings show that it does not come early.
    for (const Check c : {Check{1, 2, "pause"}, Check{60, 2, "pause"}, Check{61, 1, "pause"}, Check{120, 1, "pause"},
                          Check{121, 0, "active"}}) {
        world.Frames(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(Var(control, slot::counter), c.counter);
        EXPECT_TRUE(StateIs(c.state));
    }
    Cell_Set(Global_Cell(global::gameState), "dead");
    // Frame 180, the last one before the fourth firing.
    world.Frames(59);
    EXPECT_TRUE(StateIs("dead"));
    world.Frame();
    EXPECT_TRUE(StateIs("active")) << "the fourth firing at step 181 overwrites a death";
    // More than three further periods of 60 steps go by with the state unchanged.
    world.Frames(200);
    EXPECT_TRUE(StateIs("active"));
    EXPECT_EQ(TakeError(), "");
}

TEST(PaintAll, SeesTheCompletionOneStepAfterTheLastWallButNeverWhileDead)
{
    StoryWorld world(EditorRoom());
    SetGlobal(global::totalUnpaintedObjects, 1);
    CInstance* control = world.Make(obj::obj_control_paintAllSurfaces, -500, -500);
    // Past frame 121, where the room becomes active, and early enough that the test ends on frame
    // 138, before the firing on frame 181 could overwrite the state.
    world.Frames(130);
    Cell_Set(Global_Cell(global::gameState), "dead");
    SetGlobal(global::totalUnpaintedObjects, 0);
    world.Frames(3);
    EXPECT_TRUE(StateIs("dead"));
    EXPECT_EQ(Var(control, slot::triggerEndSound), 0);
    // The count goes back to 1 for one step while still dead, so that the controller's copy is 1
    // again. Otherwise the 0 copied during the death could complete the room as soon as the state
    // is active.
    SetGlobal(global::totalUnpaintedObjects, 1);
    world.Frame();
    Cell_Set(Global_Cell(global::gameState), "active");
    world.Frame();
    EXPECT_TRUE(StateIs("active"));
    SetGlobal(global::totalUnpaintedObjects, 0);
    world.Frame();
    EXPECT_TRUE(StateIs("active")) << "the step tests the count copied in the step before";
    world.Frame();
    EXPECT_TRUE(StateIs("complete"));
    EXPECT_EQ(Var(control, slot::triggerEndSound), 1);
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    // The completion alone does not leave the room; the button does, for the next index in the
    // room order.
    world.Pad(0, 0, 0, 0, true);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), room_world::RoomIndex("room_level_editor") + 1);
    EXPECT_EQ(TakeError(), "");
}

TEST(PaintAll, TheButtonAfterTheLastRoomLeadsToTheFirst)
{
    StoryWorld world(EditorRoom(room_world::kRoomNames.back().c_str()));
    SetGlobal(global::totalUnpaintedObjects, 0);
    world.Make(obj::obj_control_paintAllSurfaces, -500, -500);
    world.Pad(0, 0, 0, 0, true);
    world.Frame();
    EXPECT_TRUE(StateIs("complete")) << "complete in its first step, during the count";
    // The button wraps from the last room to index 0, whereas the N key in the last room asks for
    // no change.
    EXPECT_EQ(world.PendingRoom(), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST(PaintAll, RNAndBActOnTheRoomOrder)
{
    struct Case {
        const char* room;
        void (*key)(CInstance*, CInstance*);
        int32_t want;
    };
    const int32_t editor = room_world::RoomIndex("room_level_editor");
    const int32_t last = int32_t(room_world::kRoomNames.size()) - 1;
    // The numbers in the handler names are key codes: 82 is R, 78 is N and 66 is B. R asks for the
    // same room, N for the next and B for the one before; N in the last room and B in the first
    // ask for nothing.
    const Case cases[] = {
        {"room_level_editor", ksl_Object_obj_control_paintAllSurfaces_Keyboard_82, editor},
        {"room_level_editor", ksl_Object_obj_control_paintAllSurfaces_Keyboard_78, editor + 1},
        {"room_level_editor", ksl_Object_obj_control_paintAllSurfaces_Keyboard_66, editor - 1},
        {room_world::kRoomNames.back().c_str(), ksl_Object_obj_control_paintAllSurfaces_Keyboard_78, kRoomChangeNone},
        {room_world::kRoomNames.front().c_str(), ksl_Object_obj_control_paintAllSurfaces_Keyboard_66, kRoomChangeNone},
    };
    (void)last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        StoryWorld world(EditorRoom(c.room));
        CInstance* control = world.Make(obj::obj_control_paintAllSurfaces, -500, -500);
        c.key(control, control);
        const int32_t pending = world.PendingRoom();
        EXPECT_EQ(pending, c.want);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(PaintAll, KeepsOnePromptAndOneNoticePerStateHoweverLongItLasts)
{
    StoryWorld world(EditorRoom());
    CInstance* control = world.Make(obj::obj_control_paintAllSurfaces, -500, -500);
    for (const char* state : {"complete", "dead"}) {
        Cell_Set(Global_Cell(global::gameState), state);
        // The draw event is called thirty times with no frame between, so no step can change the
        // state that was set. It makes the prompt or the notice itself and must not make another
        // on a later call.
        for (int frame = 0; frame < 30; ++frame) ksl_Object_obj_control_paintAllSurfaces_Draw_0(control, control);
    }
    EXPECT_EQ(world.CountOf(obj::obj_pressA), 1);
    EXPECT_EQ(world.CountOf(obj::obj_youDied), 1);
    // The notice is placed at the controller's own x.
    EXPECT_EQ(BuiltinOf(world.FirstOf(obj::obj_youDied), var::x), -500);
    EXPECT_EQ(TakeError(), "");
}

Place EggRoom()
{
    return {.room = "room_egg_large", .width = 5120, .height = 2880, .speed = 120, .viewX = 1920, .viewY = 1080,
            .viewWidth = 1280, .viewHeight = 720};
}

TEST(Egg, TheFirstRingWaitsItsTimerAndSeveralRingsTriggerOutermostFirst)
{
    StoryWorld world(EggRoom());
    // The middle of the view: 1920 + 640 across and 1080 + 360 down.
    CInstance* player = world.Make(obj::obj_player, 2560, 1440);
    CInstance* egg = world.Make(asset::obj_egg_large, -400, 480);
    // The egg was made at x = -400 and moves itself to the middle as it is created.
    EXPECT_EQ(BuiltinOf(egg, var::x), 2560);
    EXPECT_EQ(Var(egg, slot::size_3), 9600);
    EXPECT_EQ(Alarm(egg, 0), 60) << "the room's own speed of 120 at creation";
    // The alarm was set at creation and counts steps, so after this change it still takes 60
    // frames. The order matters: the speed has to be 120 when the egg is made.
    world.SetRoomSpeed(60);
    Builtin_SetReal(player, var::x, 2560 + 300);
    world.Frames(59);
    EXPECT_EQ(Var(egg, slot::init_que), 1) << "not passed during its first steps";
    EXPECT_LT(Var(egg, slot::alpha), 1);
    world.Frame();
    EXPECT_EQ(Var(egg, slot::init_que), 0);
    EXPECT_EQ(world.CountOf(obj::obj_camera_zoomout_egg), 1);
    EXPECT_EQ(Var(egg, slot::alpha), 1);
    // The flash circles already present are noted, so that only those made by the next step are
    // compared.
    std::vector<CInstance*> before;
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
        if (i->objectIndex == obj::obj_flashCircle) before.push_back(i);
    // 5000 lies beyond the rings of 1600 and 4800 but inside the third of 9600, so the first two
    // go in the same step and que_3 stays 1.
    Builtin_SetReal(player, var::x, 2560 + 5000);
    world.Frame();
    EXPECT_EQ(Var(egg, slot::que_1), 0);
    EXPECT_EQ(Var(egg, slot::que_2), 0);
    EXPECT_EQ(Var(egg, slot::que_3), 1);
    std::vector<double> sizes;
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
        if (i->objectIndex == obj::obj_flashCircle && std::find(before.begin(), before.end(), i) == before.end())
            sizes.push_back(Var(i, slot::size));
    // The list is read from its first instance on, so 4800 before 1600 shows the outer ring's
    // flash made first.
    EXPECT_EQ(sizes, (std::vector<double>{4800, 1600}));
    EXPECT_EQ(Global(global::first_colour + palette::player2Color), 0x808080);
    EXPECT_EQ(TakeError(), "");
}

TEST(Egg, AfterTheOuterRingTheFadeTakes2036StepsAndTheRoomEndRestoresThePalette)
{
    StoryWorld world(EggRoom());
    CInstance* player = world.Make(obj::obj_player, 2560, 1440);
    CInstance* egg = world.Make(asset::obj_egg_large, -400, 480);
    world.SetRoomSpeed(60);
    // 9700 is beyond the outermost ring's 9600, and the first frame already triggers all three,
    // without waiting for the first ring's timer.
    Builtin_SetReal(player, var::x, 2560 + 9700);
    world.Frame();
    EXPECT_EQ(Var(egg, slot::que_3), 0);
    EXPECT_EQ(Var(egg, slot::que_1), 0) << "all three rings in one step";
    EXPECT_EQ(Global(global::first_colour + palette::player2Color), 0x808080) << "ring 1 comes last and sets grey";
    // Starts at 1 because the frame that triggered the rings belongs to the count: 509 * 4 = 2036.
    int steps = 1;
    while (world.PendingRoom() == kRoomChangeNone && steps < 5000) {
        world.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 2036) << "509 ticks, one at every count that is a multiple of 4";
    EXPECT_EQ(world.PendingRoom(), game_room::room_art2);
    EXPECT_EQ(Var(egg, slot::switch_to_black), 1);
    EXPECT_EQ(Var(egg, slot::p_r), 0);
    CInstance* circles = world.Make(obj::obj_bgCircles);
    Builtin_SetReal(circles, var::visible, 0);
    // The room end is called by hand, as the pending change is only read here. It has to undo both
    // the hidden circles and the palette that the rings and the fade changed.
    ksl_Object_obj_egg_large_Other_5(egg, egg);
    EXPECT_EQ(BuiltinOf(circles, var::visible), 1);
    // Colours hold red in the lowest byte, then green, then blue: this is red 28, green 1, blue
    // 53, and the next is red 255, green 0, blue 100.
    EXPECT_EQ(Global(global::first_colour + palette::bgColor), 28 + 1 * 256 + 53 * 65536);
    EXPECT_EQ(Global(global::first_colour + palette::player2Color), 255 + 100 * 65536);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
