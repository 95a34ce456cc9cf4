#include "io/program_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "core/value_string.h"
#include "platform/environment.h"
#include "platform/open_url.h"
#include "platform/programs.h"

namespace {

using Args = ScriptValue*;

constexpr int64_t kWaitPollMs = 50;
constexpr const char* kDesktopOpener = "xdg-open";

void execute_program(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* program = Arg_GetString(args, 0);
    const char* arguments = Arg_GetString(args, 1);
    const bool wait = Arg_GetBool(args, 2);
    result = ScriptValue::MakeReal(Process_Execute(program, arguments, wait));
}

void execute_shell(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* file = Arg_GetString(args, 0);
    const char* arguments = Arg_GetString(args, 1);
    if (file) result = ScriptValue::MakeReal(Shell_Execute(file, arguments));
}

void environment_get_variable(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    const std::optional<std::string> value = name ? Platform_GetEnv(name) : std::nullopt;
    ScriptValue_SetString(result, value ? value->c_str() : "");
}

void parameter_count(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result = ScriptValue::MakeReal(double(g_RunnerOptions.parameterList.size()));
}

void parameter_string(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const std::vector<std::string>& parameters = g_RunnerOptions.parameterList;
    ScriptValue_SetString(result, index >= 0 && size_t(index) < parameters.size() ? parameters[size_t(index)].c_str() : "");
}

}  // namespace

int32_t Process_Execute(const char* program, const char* arguments, bool wait)
{
    int pid = -1;
    if (!program || !Platform_StartProgram(program, Platform_SplitArguments(arguments ? arguments : ""), pid)) {
        DebugConsole.Output("Cannot execute %s\n", program ? program : "");
        return -1;
    }
    while (wait && !Platform_ProgramEnded(pid)) {
        Sleepers().Pump();
        Sleepers().CoarseWait(kWaitPollMs);
    }
    return 0;
}

int32_t Shell_ExecuteWith(const std::string& opener, const char* file, const char* arguments)
{
    // A name beginning with '-' is refused: the opener (and a program found for it) would take it
    // as one of its options, letting a script's text choose what the opener does.
    if (file && file[0] != '-') {
        std::string program;
        int pid = -1;
        // A program file starts with the arguments as words (never through a shell); anything else
        // goes to the opener, which takes the file alone.
        if (Platform_FindProgramFile(file, program)) {
            if (Platform_StartProgram(program, Platform_SplitArguments(arguments ? arguments : ""), pid)) return 0;
        } else if (Platform_RunProgram(opener, {file})) {
            return 0;
        }
    }
    DebugConsole.Output("Cannot execute %s\n", file ? file : "");
    return -1;
}

int32_t Shell_Execute(const char* file, const char* arguments)
{
    return Shell_ExecuteWith(kDesktopOpener, file, arguments);
}

void Program_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"execute_program", execute_program, 3},
        {"execute_shell", execute_shell, 2},
        {"environment_get_variable", environment_get_variable, 1},
        {"parameter_count", parameter_count, 0},
        {"parameter_string", parameter_string, 1},
    };
    Code_Function_RegisterRows(kRows);
}
