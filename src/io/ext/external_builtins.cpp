/*
 * Checks and unpacks script arguments, then leaves the work to DLL_Define, DLL_Call and DLL_Free.
 * A script defines a function, keeps the id it gets back and passes that id as the first argument
 * of later calls. The numbered variants are templates over the argument count K, which therefore
 * comes from the row and not from the script.
 */
#include "io/ext/external_builtins.h"


#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/ext/external_functions.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kDllCdecl = 0;
constexpr int32_t kTypeString = 1;

// The fixed arguments of external_define before its argument types.
constexpr int32_t kDefineLeadingArguments = 5;

bool IsString(int32_t type) { return type == kTypeString; }

// Stores the id even when it is -1, so a script sees the failure in the result as well as in the
// reported error.
void StoreDefinition(ScriptValue& result, int32_t id)
{
    if (id == -1) Error_ReportRuntime("Error defining an external function.", false);
    result.SetReal(id);
}

// external_define(file, name, convention, result type, n, n argument types)
void external_define(ScriptValue& result, CInstance*, CInstance*, int32_t count, Args args)
{
    // Set first, so that each early return below answers -1.
    result.SetReal(-1.0);
    // The count is read only when argument 4 exists. Seven arguments must state n = 2, since five
    // come before the types; the match also guarantees that n is not negative.
    const int32_t n = count >= kDefineLeadingArguments ? Arg_GetInt32(args, 4) : -1;
    if (count < kDefineLeadingArguments || n != count - kDefineLeadingArguments) {
        Error_ReportRuntime("Wrong number of arguments to external_define()", false);
        return;
    }
    // Has to precede the loop, which writes one element of `strings` per argument.
    if (n > kExternalMaxArguments) {
        Error_ReportRuntime("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool strings[kExternalMaxArguments] = {};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t type = Arg_GetInt32(args, kDefineLeadingArguments + i);
        // Above four arguments type 0 is the one accepted, so a 2 is refused here although
        // IsString would not count it as a string.
        if (n > kExternalMaxMixedArguments && type != 0) {
            Error_ReportRuntime("DLL functions with more than 4 arguments cannot have string arguments", false);
            return;
        }
        strings[i] = IsString(type);
    }
    StoreDefinition(result, DLL_Define(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetInt32(args, 2), n,
                                       strings, IsString(Arg_GetInt32(args, 3))));
}

// external_defineK(file, name, K argument types, result type) for K up to 4.
template <int K>
void external_define_typed(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    bool strings[kExternalMaxArguments] = {};
    // The types start at argument 2 and the result type follows them: for K = 3 they are arguments
    // 2 to 4 and the result type is 5, six in all, as the row says.
    for (int32_t i = 0; i < K; ++i) strings[i] = IsString(Arg_GetInt32(args, 2 + i));
    StoreDefinition(result, DLL_Define(Arg_GetString(args, 0), Arg_GetString(args, 1), kDllCdecl, K, strings,
                                       IsString(Arg_GetInt32(args, 2 + K))));
}

// external_defineK(file, name, result type) for K from 5 to 8: every argument a real.
template <int K>
void external_define_reals(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // With a null string list DLL_Define takes every argument as a real, and the result type stays
    // at argument 2 for each K.
    StoreDefinition(result, DLL_Define(Arg_GetString(args, 0), Arg_GetString(args, 1), kDllCdecl, K, nullptr,
                                       IsString(Arg_GetInt32(args, 2))));
}

// external_call(id, arguments...)
void external_call(ScriptValue& result, CInstance*, CInstance*, int32_t count, Args args)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // A failed definition's -1 comes back as -1 here, while the external_callK forms pass it to
    // DLL_Call and answer 0.
    if (id < 0) {
        result.SetReal(-1.0);
        return;
    }
    const int32_t argumentCount = count - 1;
    if (argumentCount > kExternalMaxArguments) {
        result.SetReal(0.0);
        return;
    }
    DLL_Call(id, argumentCount, args + 1, result);
}

// external_callK(id, K arguments)
template <int K>
void external_call_fixed(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    DLL_Call(Arg_GetInt32(args, 0), K, args + 1, result);
}

void external_free(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // A value that is not a string is ignored without an error. Definitions from the freed library
    // keep their ids, and calling them gives real 0.
    if (args[0].Is(ValueKind::String)) DLL_Free(ScriptValue_GetText(args[0]));
}

// The last number is the argument count a row takes: external_call3 has 4, the id and three
// arguments. With -1 the function checks the count itself.
constexpr BuiltinRow kRows[] = {
    {"external_define", external_define, -1},
    {"external_call", external_call, -1},
    {"external_free", external_free, 1},
    {"external_define0", external_define_typed<0>, 3},
    {"external_call0", external_call_fixed<0>, 1},
    {"external_define1", external_define_typed<1>, 4},
    {"external_call1", external_call_fixed<1>, 2},
    {"external_define2", external_define_typed<2>, 5},
    {"external_call2", external_call_fixed<2>, 3},
    {"external_define3", external_define_typed<3>, 6},
    {"external_call3", external_call_fixed<3>, 4},
    {"external_define4", external_define_typed<4>, 7},
    {"external_call4", external_call_fixed<4>, 5},
    {"external_define5", external_define_reals<5>, 3},
    {"external_call5", external_call_fixed<5>, 6},
    {"external_define6", external_define_reals<6>, 3},
    {"external_call6", external_call_fixed<6>, 7},
    {"external_define7", external_define_reals<7>, 3},
    {"external_call7", external_call_fixed<7>, 8},
    {"external_define8", external_define_reals<8>, 3},
    {"external_call8", external_call_fixed<8>, 9},
};

}  // namespace

void External_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
