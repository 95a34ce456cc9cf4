#pragma once
// The rows each family of the maths library (strings, maths, random numbers, type tests, arrays)
// offers to Math_RegisterBuiltins, which enters them in its own fixed order.
#include <cstddef>
#include <cstdint>

#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/value.h"

// argumentCount as registered (-1 for any); not enforced by the dispatcher.
using MathLibraryRow = BuiltinRow;

struct MathLibraryRows {
    const MathLibraryRow* rows;
    size_t count;
};

template <size_t N>
constexpr MathLibraryRows MathLibrary_RowsOf(const MathLibraryRow (&rows)[N])
{
    return {rows, N};
}

// The dispatcher does not enforce argument counts: a handler that reads `needed` arguments is
// registered through this guard, so that a call with fewer does nothing (result undefined) rather
// than read past the argument array.
template <BuiltinHandler handler, int32_t needed>
void MathLibrary_WithArguments(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                               ScriptValue* arguments)
{
    if (argumentCount >= needed)
        handler(result, self, other, argumentCount, arguments);
}

// A handler's parameter list, for the families' tables of small handlers.
#define MATH_LIBRARY_HANDLER(name)                                                                   \
    void name([[maybe_unused]] ScriptValue& result, CInstance*, CInstance*,                          \
              [[maybe_unused]] int32_t argumentCount, [[maybe_unused]] ScriptValue* arguments)

MathLibraryRows StringText_Rows();
MathLibraryRows StringConvert_Rows();
MathLibraryRows StringEdit_Rows();
MathLibraryRows MathBuiltins_Rows();
MathLibraryRows MathAggregate_Rows();
MathLibraryRows RandomBuiltins_Rows();
MathLibraryRows TypeBuiltins_Rows();
MathLibraryRows ArrayBuiltins_Rows();
