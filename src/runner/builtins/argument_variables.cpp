// The arguments of the running script as built-in variables: argument[i], argument0 to
// argument15, argument_count and argument_relative.
#include <utility>

#include "core/builtin_variables.h"
#include "core/current_arguments.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "runner/builtins/global_variable_rows.h"
#include "runner/builtins/variable_conversions.h"
#include "runner/objects/game_object.h"
#include "runner/objects/objects_state.h"

namespace {

// Used both as the limit passed when a write's packed index is decoded and as the number of
// argumentN variables registered.
constexpr int32_t kNamedArgumentCount = 16;
constexpr const char* kArgumentNotProvided = "illegal access of argument, argument is not provided to script";

// The argument the running script got at `index`, or null when it got fewer arguments.
ScriptValue* ProvidedArgument(int32_t index)
{
    const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
    if (arguments.values == nullptr || index < 0 || index >= arguments.count)
        return nullptr;
    // Points into the running call's own array, so an assignment through it changes what later
    // reads of that argument see.
    return &arguments.values[index];
}

// The argument a write goes to. The script's argument array holds only the arguments it got, so a
// write to one it did not get is reported and refused rather than stored past the array's end.
ScriptValue* ArgumentForWrite(int32_t index)
{
    ScriptValue* argument = ProvidedArgument(index);
    if (argument == nullptr)
        Error_ReportRuntime(kArgumentNotProvided, false);
    return argument;
}

bool GetArgumentRelative(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(ObjectsState_Get().actionRelative != 0 ? 1.0 : 0.0);
    return true;
}

bool GetArgument(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    const ScriptValue* argument = ProvidedArgument(packedIndex);
    if (argument == nullptr) {
        // Set before the error is reported, so the output already holds a value whatever the
        // report does.
        out->SetUndefined();
        Error_ReportRuntime(kArgumentNotProvided, true);
        return true;
    }
    out->Assign(*argument);
    return true;
}

bool SetArgument(CInstance*, int32_t packedIndex, const ScriptValue* value)
{
    // The limit of 16 does not replace the check on the real count: in a script given 3 arguments,
    // writing argument[5] is still refused.
    ScriptValue* argument = ArgumentForWrite(BuiltinIndex_Element(packedIndex, kNamedArgumentCount));
    if (argument == nullptr)
        return false;
    argument->Assign(*value);
    return true;
}

// The argument's number is fixed at compile time, one instance per variable, because the getter's
// parameters don't say which variable was read. Here packedIndex applies inside the argument's
// value instead of choosing the argument.
template <int32_t N>
bool GetArgumentN(CInstance*, int32_t packedIndex, ScriptValue* out)
{
    const ScriptValue* argument = ProvidedArgument(N);
    // Unlike argument[i], a missing argument read by its numbered name gives undefined with no
    // error.
    if (argument == nullptr)
        out->SetUndefined();
    else
        ScriptValue_ReadIndexed(*out, *argument, packedIndex);
    return true;
}

template <int32_t N>
bool SetArgumentN(CInstance*, int32_t packedIndex, const ScriptValue* value)
{
    // Writing is stricter than reading: a missing argument is reported and the write fails.
    ScriptValue* argument = ArgumentForWrite(N);
    if (argument == nullptr)
        return false;
    ScriptValue_WriteIndexed(*argument, *value, packedIndex);
    return true;
}

bool GetArgumentCount(CInstance*, int32_t, ScriptValue* out)
{
    // A null array counts as 0 whatever the stored count says, in step with ProvidedArgument.
    out->SetReal(RunningCall_Get().arguments.values != nullptr ? RunningCall_Get().arguments.count : 0);
    return true;
}

// The comma fold registers the names from left to right, so argument0 comes first and argument15
// last.
template <int32_t... N>
void RegisterNumberedArguments(std::integer_sequence<int32_t, N...>)
{
    static const char* const names[] = {"argument0",  "argument1",  "argument2",  "argument3",
                                        "argument4",  "argument5",  "argument6",  "argument7",
                                        "argument8",  "argument9",  "argument10", "argument11",
                                        "argument12", "argument13", "argument14", "argument15"};
    // Each N indexes this table, so a larger kNamedArgumentCount without matching names would read
    // past its end.
    static_assert(sizeof(names) / sizeof(names[0]) == kNamedArgumentCount);
    (BuiltinVariable_Register(names[N], &GetArgumentN<N>, &SetArgumentN<N>), ...);
}

}  // namespace

void GlobalVariables_RegisterArgumentRows()
{
    // Registered with no setter, as argument_count is below.
    BuiltinVariable_Register("argument_relative", &GetArgumentRelative, nullptr);
    BuiltinVariable_Register("argument", &GetArgument, &SetArgument);
    // Expands to 0 through 15, making one getter and setter pair for each number.
    RegisterNumberedArguments(std::make_integer_sequence<int32_t, kNamedArgumentCount>{});
    BuiltinVariable_Register("argument_count", &GetArgumentCount, nullptr);
}
