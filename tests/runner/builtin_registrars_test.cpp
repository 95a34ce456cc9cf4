#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/builtin_registry.h"
#include "runner/app/builtin_registrars.h"
#include "runner_test_support.h"

namespace {

int32_t IdOf(const char* name)
{
    int32_t id = kFunctionIdNone;
    Code_Function_IdFromName(name, id);
    return id;
}

// Every family written so far enters its rows, and the families keep the start-up's order, so a
// built-in's id stays the same from pass to pass.
TEST(BuiltinRegistrarsTest, FamiliesRegisterTheirRowsInTheStartUpOrder)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    InitKSLFunctions();
    const char* inOrder[] = {
        "move_random",                      // game library: motion block first
        "instance_create_depth",            // game library: instances
        "point_in_rectangle",               // game library: containment block last
        "is_bool",                          // maths library
        "string_upper",
        "display_get_width",                // graphics: the display, window and screen rows
        "screen_save_part",
        "tile_add",                         // graphics: the tile rows
        "path_exists",                      // resources
        "keyboard_check_direct",            // interaction: input rows
        "event_inherited",                  // miscellaneous
        "date_current_datetime",            // miscellaneous: date block
        "game_set_speed",                   // miscellaneous: last rows
        "ds_set_precision",                 // data structures
        "gamepad_is_supported",             // gamepads
        "push_local_notification",          // push notifications
        "@@NewKSLArray@@",                  // services: the compiler-called rows
        "win8_livetile_tile_notification",  // unsupported tiles
    };
    int32_t previous = -1;
    for (const char* name : inOrder) {
        const int32_t id = IdOf(name);
        EXPECT_GT(id, previous) << name;
        previous = id;
    }
    Code_Function_FreeAll();
}

}  // namespace
