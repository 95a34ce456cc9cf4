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

// The families that act on their self as an instance mark their rows, so that the call paths hand
// them no instance for a self that is a struct or the global object; the rows that hand their
// self on to script code, or take any object, stay unmarked.
TEST(BuiltinRegistrarsTest, TheInstanceFamiliesMarkTheirRowsAndTheObjectRowsStayUnmarked)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    InitKSLFunctions();
    const std::pair<const char*, bool> rows[] = {
        {"instance_destroy", true},      {"instance_change", true},       {"instance_copy", true},
        {"place_meeting", true},         {"motion_set", true},            {"draw_self", true},
        {"event_perform", true},         {"alarm_get", true},             {"action_kill_object", true},
        {"physics_apply_force", true},   {"game_set_speed", true},        {"tilemap_draw", true},
        {"draw_tile", true},             {"tilemap_get", false},          {"layer_get_id", false},
        {"script_execute", false},       {"action_execute_script", false}, {"variable_local_get", false},
        {"@@This@@", false},             {"@@Other@@", false},            {"@@GlobalScope@@", false},
        {"@@instanceof@@", false},       {"show_debug_message", false},   {"ds_list_create", false},
    };
    for (const auto& [name, marked] : rows) {
        const BuiltinFunction* row = Code_Function_Row(IdOf(name));
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->needsInstance, marked) << name;
    }
    Code_Function_FreeAll();
}

}  // namespace
