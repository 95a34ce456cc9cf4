// The rooms' creation code on the consoles the game still answers to: with os_type 14 the rooms
// that have a console layout load their "_ps4.ini" file and take their console size (and, in
// room_parallels, a drawn boundary), the brain rooms scatter more lights in a larger room; the
// other console (12) is laid out as the desktop is.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/device_setup.h"
#include "room_code_world.h"
#include "runner/rooms/rooms_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using level_road::PlatformAs;
using room_world::RoomCodeWorld;
using room_world::SlotText;

constexpr double kPs4 = 14;
constexpr double kPsVita = 12;

struct Layout {
    const char* file;   // "none" where the room holds no level
    int width, height;
    float viewWidth, viewHeight;
    int lights;
};

struct Case {
    const char* room;
    room_world::Entry entry;
    int width, height;   // the room's own size
    double os;
    Layout expected;
};

TEST(RoomCodeConsole, EachPlatformGetsItsLevelFileRoomSizeAndLights)
{
    const Case cases[] = {
        {"room_parallels", ksl_Room_room_parallels_Create, 1280, 720, kPs4, {"room_parallels_ps4.ini", 1920, 1080, 1920, 1080, 0}},
        {"room_parallels", ksl_Room_room_parallels_Create, 1280, 720, kPsVita, {"room_parallels.ini", 1280, 720, 1280, 720, 0}},
        {"room_cross_sadness", ksl_Room_room_cross_sadness_Create, 1920, 1080, kPs4,
         {"room_cross_sadness_ps4.ini", 2240, 1260, 2240, 1260, 0}},
        {"room_cross_sadness", ksl_Room_room_cross_sadness_Create, 1920, 1080, kPsVita,
         {"room_cross_sadness.ini", 1920, 1080, 1280, 720, 0}},
        // room_trapped1 has no console file
        {"room_trapped1", ksl_Room_room_trapped1_Create, 1280, 720, kPs4, {"room_trapped1.ini", 1280, 720, 1280, 720, 0}},
        // The brain rooms: 25 lights in 1920 x 1920; the worm's light and 20 more in 1984 x 1984
        {"room_brain_exploration_1", ksl_Room_room_brain_exploration_1_Create, 1680, 1680, kPs4, {"none", 1920, 1920, 1280, 720, 25}},
        {"room_brain_exploration_1", ksl_Room_room_brain_exploration_1_Create, 1680, 1680, kPsVita, {"none", 1680, 1680, 1280, 720, 10}},
        {"room_brain_exploration_2", ksl_Room_room_brain_exploration_2_Create, 1600, 1600, kPs4, {"none", 1984, 1984, 1280, 720, 21}},
        {"room_brain_exploration_2", ksl_Room_room_brain_exploration_2_Create, 1600, 1600, kPsVita, {"none", 1600, 1600, 1280, 720, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " on os_type " + std::to_string(int(c.os)));
        RoomCodeWorld world({.room = c.room, .width = c.width, .height = c.height});
        const PlatformAs platform(c.os);
        world.RunRoomCode(c.entry);
        const Layout& want = c.expected;
        EXPECT_EQ(world.File(), want.file == std::string("none") ? "none" : std::string("\"") + want.file + "\"");
        if (want.file != std::string("none")) {
            EXPECT_TRUE(world.HoldsText());
        }
        EXPECT_EQ(Room_Current()->width, want.width);
        EXPECT_EQ(Room_Current()->height, want.height);
        EXPECT_EQ(Room_Current()->views[0].viewWidth, want.viewWidth);
        EXPECT_EQ(Room_Current()->views[0].viewHeight, want.viewHeight);
        EXPECT_EQ(world.CountOf(obj::obj_light), want.lights);
        for (CInstance* light = world.FirstOf(obj::obj_light); light; light = light->next) {
            if (light->objectIndex != obj::obj_light) continue;
            EXPECT_TRUE(light->x >= 0 && light->x < want.width && light->y >= 0 && light->y < want.height)
                << light->x << ", " << light->y;
        }
        if (c.room != std::string("room_parallels")) {
            EXPECT_EQ(world.CountOf(obj::obj_draw_boundary), 0);
        }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// room_parallels on os_type 14: a boundary at (0, 0) inset 320 at the sides, 160 at
// the top and 200 at the bottom, whose edges become the bound globals.
TEST(RoomCodeConsole, TheParallelsRoomDrawsItsBoundaryOnTheConsoleOnly)
{
    for (double os : {0.0, kPsVita, kPs4}) {
        SCOPED_TRACE("os_type " + std::to_string(int(os)));
        RoomCodeWorld world({.room = "room_parallels"});
        for (int32_t bound : {global::x1_bound, global::x2_bound, global::y1_bound, global::y2_bound})
            Cell_Set(Global_Cell(bound), -7.0);
        const PlatformAs platform(os);
        world.RunRoomCode(ksl_Room_room_parallels_Create);
        if (os != kPs4) {
            EXPECT_EQ(world.CountOf(obj::obj_draw_boundary), 0);
            EXPECT_EQ(Global_Real(global::x1_bound), -7);
            continue;
        }
        ASSERT_EQ(world.CountOf(obj::obj_draw_boundary), 1);
        CInstance* boundary = world.FirstOf(obj::obj_draw_boundary);
        EXPECT_EQ(boundary->x, 0);
        EXPECT_EQ(boundary->y, 0);
        const double edges[] = {320, 1600, 160, 880};
        const int32_t own[] = {slot::x1, slot::x2, slot::y1, slot::y2};
        const int32_t globals[] = {global::x1_bound, global::x2_bound, global::y1_bound, global::y2_bound};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Cell_Real(Self_Cell(boundary, own[k])), edges[k]) << k;
            EXPECT_EQ(Global_Real(globals[k]), edges[k]) << k;
        }
        EXPECT_EQ(SlotText(world.loadSave, slot::game_saving), "1");
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace

// room_intro on the console with os_type 14 asks for a display reset with no multisampling and
// vertical sync taken from the anti-aliasing setting (as written); elsewhere it leaves the display.
TEST(RoomCodeConsole, TheTitleRoomResetsTheDisplayOnlyOnTheConsole)
{
    for (const double os : {kPs4, kPsVita, 0.0}) {
        SCOPED_TRACE("os_type " + std::to_string(int(os)));
        RoomCodeWorld world({.room = "room_intro", .width = 1920, .height = 1080});
        const PlatformAs platform(os);
        DeviceSetupState& setup = DeviceSetup_State();
        const DeviceSetupState saved = setup;
        setup.multisample = 8;
        setup.verticalSync = false;
        setup.displayChangeCountdown = 0;
        Cell_Set(Global_Cell(global::anti_aliasing), 4.0);
        world.RunRoomCode(ksl_Room_room_intro_Create);
        const bool console = os == kPs4;
        EXPECT_EQ(setup.multisample, console ? 0 : 8);
        EXPECT_EQ(setup.verticalSync, console);
        EXPECT_EQ(setup.displayChangeCountdown, console ? 1 : 0);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        setup = saved;
    }
}
