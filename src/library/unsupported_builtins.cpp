#include "library/unsupported_builtins.h"

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/value.h"

namespace {

// Every tile, app-bar, share, charm and search built-in: a notice and the real 0.
void Win8_NotSupported(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    DebugConsole.Output("Windows8 functionality not supported\n");
    result.SetReal(0.0);
}

void Push_NotSupported(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    DebugConsole.Output("Push notification functionality not supported on this platform\n");
    result.SetReal(0.0);
}

// No local notification is ever scheduled here.
void Push_NoNotification(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    result.SetReal(-1.0);
}

struct UnsupportedRow {
    const char* name;
    int32_t argumentCount;
};

constexpr UnsupportedRow kWin8Rows[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};

}  // namespace

void Win8_RegisterBuiltins()
{
    for (const UnsupportedRow& row : kWin8Rows)
        Code_Function_Register(row.name, Win8_NotSupported, row.argumentCount);
}

void Push_RegisterBuiltins()
{
    DebugConsole.Output("InitPushFunctions...");
    static constexpr BuiltinRow kRows[] = {
        {"push_local_notification", Push_NotSupported, 4},
        {"push_get_first_local_notification", Push_NoNotification, 1},
        {"push_get_next_local_notification", Push_NoNotification, 1},
        {"push_cancel_local_notification", Push_NoNotification, 1},
    };
    Code_Function_RegisterRows(kRows);
}

void Push_Poll() {}
