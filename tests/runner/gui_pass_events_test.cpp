// The GUI events of the frame: Draw GUI Begin, Draw GUI and Draw GUI End in that order on the
// drawable instances, each seeing the GUI's space (its view and the visible GUI bounds taken at the
// pass's start), and a GUI size set during the pass changing the GUI view at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/gui_pass.h"
#include "room_test_support.h"
#include "runner/rooms/gui_pass_events.h"
#include "runner/rooms/room_render.h"

using event_test::Object;
using event_test::On;

namespace {

class GuiPassEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        DeviceSetup_State().backBufferWidth = 640;
        DeviceSetup_State().backBufferHeight = 480;
    }
    void TearDown() override { GraphicsPass_Begin(); }

    // Logs "<name>:<number> <region>" for each GUI event.
    event_test::ObjectRecord Logger(const std::string& name)
    {
        event_test::ObjectRecord record = Object(name);
        for (int32_t number : {DrawEvent::GuiBegin, DrawEvent::Gui, DrawEvent::GuiEnd}) {
            On(record, EventType::Draw, number, world.Bind([this, name, number](CInstance*, CInstance*) {
                const IntRect& r = DeviceLayer_State().viewRegion;
                log.push_back(name + ":" + std::to_string(number) + " " + std::to_string(r.left) + "," +
                              std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
                if (number == DrawEvent::Gui && name == "sizer") Gui_SetSize(64, 48);
            }));
        }
        return record;
    }

    room_test::RoomWorld world;
    std::vector<std::string> log;
};

TEST_F(GuiPassEvents, TheThreeEventsRunInTheGuiSpaceOnDrawableInstances)
{
    ASSERT_TRUE(world.Load({Logger("gui"), Object("plain")}));
    world.Make(0);
    world.Make(1);
    CInstance* hidden = world.Make(0);
    hidden->visible = false;
    Gui_SetSize(320, 240);
    // The room's view was elsewhere.
    GR_D3D_SetView(1000, 1000, 100, 100, 0);
    Room_DrawGuiPass(world.room);
    EXPECT_EQ(log, (std::vector<std::string>{"gui:74 0,0,320,240", "gui:64 0,0,320,240", "gui:75 0,0,320,240"}));
    EXPECT_EQ(Gui_State().inverse.m[0], 0.5f);   // window pixels to GUI units
    EXPECT_FALSE(Gui_State().inGuiPass);
}

TEST_F(GuiPassEvents, AGuiSizeSetDuringThePassChangesTheGuiViewAtOnce)
{
    ASSERT_TRUE(world.Load({Logger("sizer")}));
    world.Make(0);
    Room_DrawGuiPass(world.room);
    // The events keep the bounds the pass began with; the view itself follows the new size.
    EXPECT_EQ(log, (std::vector<std::string>{"sizer:74 0,0,640,480", "sizer:64 0,0,640,480", "sizer:75 0,0,640,480"}));
    EXPECT_EQ(Gui_State().inverse.m[0], 0.1f);
    // Outside the pass a change waits for the next one.
    Gui_SetSize(320, 240);
    EXPECT_EQ(Gui_State().inverse.m[0], 0.1f);
    Room_DrawGuiPass(world.room);
    EXPECT_EQ(Gui_State().inverse.m[0], 0.1f);   // the sizer set 64 x 48 again
    EXPECT_EQ(log.back(), "sizer:75 0,0,320,240");
}

}  // namespace
