// show_debug_message, show_debug_overlay and debug_event.
#include <cstring>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/value_memory.h"
#include "core/value_string.h"
#include "core/value_text.h"
#include "runner/builtins/debug_output.h"
#include "runner/builtins/misc_groups.h"

namespace {

// The starting size; the printing function hands this capacity to ScriptValue_AppendText together
// with the buffer.
constexpr size_t kDebugTextStartCapacity = 256;
// debug_event dumps the memory total for any text that begins like this word (six characters).
constexpr char kDumpMemoryEvent[] = "DumpMemory";
// Six characters means "DumpMe" already matches, and so does "DumpMeNow"; "dumpmemory" does not,
// since strncmp minds the case.
constexpr size_t kDumpMemoryPrefix = 6;

void ShowDebugMessage(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    // Without an argument nothing is printed, not even an empty line.
    if (argumentCount < 1) return;
    show_debug_message_typed(arguments[0]);
}

void ShowDebugOverlay(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 1) return;
    // The flag word is shared with other options, so the one bit is set or cleared and the rest
    // keep their values.
    if (Arg_GetBool(arguments, 0))
        g_RunnerOptions.debugOverlayFlags |= kDebugOverlayBit;
    else
        g_RunnerOptions.debugOverlayFlags &= ~kDebugOverlayBit;
}

void DebugEvent(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 1) return;
    const char* text = Arg_GetString(arguments, 0);
    // Both the %s of the log and strncmp need a real string.
    if (text == nullptr) return;
    // The text is a plain text, never a format.
    MemoryManager::LogEvent("%s", text);
    // A shorter text such as "Dump" fails at its terminating null, so strncmp never reads past its
    // end.
    if (std::strncmp(text, kDumpMemoryEvent, kDumpMemoryPrefix) == 0)
        MemoryManager::DumpMemory();
}

}  // namespace

void show_debug_message_typed(const ScriptValue& value)
{
    if (value.kindWord == ValueKind::String) {
        const char* text = ScriptValue_GetText(value);
        // A string value without text prints as an empty line.
        ReleaseConsole.Output("%s\n", text != nullptr ? text : "");
        return;
    }
    size_t capacity = kDebugTextStartCapacity;
    char* buffer = static_cast<char*>(Code_Main_Alloc(capacity));
    // Makes the buffer a valid empty text before the value's text is appended.
    buffer[0] = '\0';
    char* cursor = buffer;
    ScriptValue_AppendText(cursor, buffer, capacity, value);
    ReleaseConsole.Output("%s\n", buffer);
    // Pairs with Code_Main_Alloc; the string branch returned earlier and allocated nothing.
    Code_Main_Free(buffer);
}

void Misc_RegisterDebugBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"show_debug_message", ShowDebugMessage, 1},
        {"show_debug_overlay", ShowDebugOverlay, 1},
        {"debug_event", DebugEvent, 1},
    };
    Code_Function_RegisterRows(kRows);
}
