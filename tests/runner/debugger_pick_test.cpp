// The debugger's pick of the instance under the mouse reads the window's side of the input, which
// the paused loop keeps pumping while the frames (and their input step) stand still.
#include <gtest/gtest.h>

#include "debugger/debug_game_view.h"
#include "event_test_support.h"
#include "input_start.h"
#include "runner/app/wiring.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"

namespace {

using event_test::EventWorld;
using event_test::Object;

// Sprite 0: a 20 x 20 square, origin (0, 0), no masks.
bool FindPickSquare(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 0)
        return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 20;
    out.height = 20;
    out.box = {0, 0, 19, 19};
    return true;
}

TEST(DebuggerPick, AClickWhileTheFramesStandStillPicksTheFirstInstanceUnderIt)
{
    Runner_Wire();
    EventWorld world;
    world.sprites.find = FindPickSquare;
    auto record = Object("obj_block");
    record.spriteIndex = 0;
    ASSERT_TRUE(world.Load({record}));
    runner_test::StartInput();
    const CInstance* first = world.Make(0, 100, 100);
    world.Make(0, 110, 110);   // also under (115, 115), later in the active list

    // No frame runs between the messages and the questions, as while the game is held.
    IO_OnMouseMove(115, 115);
    IO_OnMouseDown(1, 115, 115);
    EXPECT_TRUE(DebugGame().LeftButtonDown());
    EXPECT_EQ(DebugGame().InstanceUnderMouse(), first->id);
    IO_OnMouseUp(1, 115, 115);
    EXPECT_FALSE(DebugGame().LeftButtonDown());
    IO_OnMouseMove(300, 300);
    EXPECT_EQ(DebugGame().InstanceUnderMouse(), -1);
    IO_Shutdown();
}

}  // namespace
