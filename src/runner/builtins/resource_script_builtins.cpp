// script_*: scripts by index, and running one with arguments given at run time.
#include <array>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/resource_rows.h"
#include "script/object/conversions.h"
#include "script/object/functions.h"
#include "script/script_table.h"

namespace {

// A script gets at most this many arguments from script_execute (16 with the script itself).
constexpr int32_t kMaxExecuteArguments = 15;

GS_BUILTIN_HANDLER(script_exists) { result.SetReal(Script_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(script_get_name) { ScriptValue_SetString(result, Script_GetName(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(script_get_text)
{
    const CScript* script = Script_Get(Arg_GetInt32(args, 0));
    if (script == nullptr) {
        ScriptValue_SetString(result, nullptr);
        return;
    }
    char* text = script->GetText();
    ScriptValue_SetString(result, text);
    MemoryManager::FreeBlock(text);
}

// The arguments after the script are copied (strings and arrays by reference) and handed to the
// script, which sees them as its own argument frame; the caller's frame comes back afterwards.
GS_BUILTIN_HANDLER(script_execute)
{
    // In the object model a function value is called with the other arguments, this being self.
    if (CoreSettings_Get().objectModelMode && argc > 0 && args[0].Is(ValueKind::Object) && args[0].object != nullptr &&
        JS_ObjectIsCallable(args[0].object)) {
        JS_CallValue(reinterpret_cast<QMObjectBase*>(self), result, args[0], argc - 1, args + 1);
        return;
    }
    const int32_t script = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    if (!Script_Exists(script)) {
        Error_ReportRuntime("Trying to execute non-existing script.", false);
        result.SetUndefined();   // the interpreter's call would otherwise answer its 0
        return;
    }
    std::array<ScriptValue, kMaxExecuteArguments> copies{};
    int32_t count = 0;
    for (int32_t i = 1; i < argc && count < kMaxExecuteArguments; ++i)
        copies[static_cast<size_t>(count++)] = args[i].RetainedCopy();
    ScriptValue outcome = ScriptValue::MakeUndefined();
    Script_Run(script, self, other, count, &outcome, copies.data());
    result.Assign(outcome);
    outcome.Release();
}

constexpr BuiltinRow kScriptRows[] = {
    {"script_exists", Builtin_script_exists, 1},
    {"script_get_name", Builtin_script_get_name, 1},
    {"script_name", Builtin_script_get_name, 1},
    {"script_get_text", Builtin_script_get_text, 1},
    {"script_execute", Builtin_script_execute, -1},
};

}  // namespace

void ResourceScript_RegisterBuiltins() { Code_Function_RegisterRows(kScriptRows); }
