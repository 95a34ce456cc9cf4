#include "runner/builtins/system_builtins.h"

#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value_string.h"
#include "graphics/graphics_device.h"
#include "platform/clipboard.h"
#include "platform/main_window.h"
#include "platform/process_priority.h"

namespace {

using Args = ScriptValue*;

struct PriorityStep {
    int32_t level;
    int nice;
};
// idle/idle, normal/lowest, normal/below normal, normal/above normal, high/highest,
// real time/time critical.
constexpr PriorityStep kPrioritySteps[] = {{-3, 19}, {-2, 2}, {-1, 1}, {1, -1}, {2, -10}, {3, -20}};

void window_handle(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetPointer(MainWindow_Sdl());
}

void window_device(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetPointer(&Graphics_Device());
}

// A priority the process may not take (raising it needs privileges) leaves it where it is.
void set_program_priority(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    Platform_SetThreadNice(System_PriorityNice(argc >= 1 ? Arg_GetInt32(args, 0) : 0));
}

// The bytes go to the title bar as they are, which takes UTF-8: read as single bytes in a code
// page, a script's UTF-8 text would show garbled beyond ASCII. The stored window caption is not
// changed.
void set_application_title(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    if (const char* title = Arg_GetString(args, 0)) MainWindow_SetCaption(title);
}

void clipboard_has_text(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Platform_ClipboardHasText() ? 1.0 : 0.0);
}

void clipboard_get_text(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    std::string text;
    Platform_ClipboardGetText(text);
    ScriptValue_SetString(result, text.c_str());
}

void clipboard_set_text(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* text = argc >= 1 ? Arg_GetString(args, 0) : nullptr;
    if (text == nullptr) {
        result.SetReal(0.0);
        return;
    }
    Platform_ClipboardSetText(text);
}

constexpr BuiltinRow kHandleRows[] = {
    {"window_handle", window_handle, 0},
    {"window_device", window_device, 0},
};

constexpr BuiltinRow kPriorityRows[] = {
    {"set_program_priority", set_program_priority, 1},
    {"set_application_title", set_application_title, 1},
};

constexpr BuiltinRow kClipboardRows[] = {
    {"clipboard_has_text", clipboard_has_text, 0},
    {"clipboard_set_text", clipboard_set_text, 1},
    {"clipboard_get_text", clipboard_get_text, 0},
};

}  // namespace

void System_RegisterHandleRows() { Code_Function_RegisterRows(kHandleRows); }
void System_RegisterPriorityRows() { Code_Function_RegisterRows(kPriorityRows); }
void System_RegisterClipboardRows() { Code_Function_RegisterRows(kClipboardRows); }

int System_PriorityNice(int32_t level)
{
    for (const PriorityStep& step : kPrioritySteps)
        if (step.level == level) return step.nice;
    return 0;
}
