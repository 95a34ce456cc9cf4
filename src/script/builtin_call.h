#pragma once
// How compiled code calls a built-in: by its function id (its row in the built-in table), with
// pointers to its argument values. The handler gets a private contiguous copy of the values, the
// result cleared to undefined, and RunningCall_Get().builtin naming its row for the argument messages.
#include <cstdint>
#include <cstring>
// Sanitized builds keep the plain copy: an asm operand's read of the caller's value is not checked.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define GS_COPY_VALUE_ONE_STORE 1
#include <xmmintrin.h>
#endif

#include "core/builtin_registry.h"
#include "core/builtin_self.h"
#include "core/current_builtin.h"
#include "core/value.h"

class CInstance;

// One entry of the compiled game's list of called built-ins: the name, and the id that the
// loader resolved for it (-1 when nothing has that name).
struct BuiltinFunctionRef {
    const char* name;
    int32_t id;
};

// A built-in's in-place form (BuiltinInPlaceForm): it takes the calls of the row's handler and
// answers the commonest ones from the values where the caller holds them (no copy, RunningCall_Get().builtin
// left alone), doing exactly what the handler would, result included. Any call it does not finish
// it hands on unchanged to Builtin_HandOn, which reports what the handler reports. result may be
// one of the arguments: a form reads every argument it needs before it writes. A form is given
// neither self nor other, nor the result back (the caller holds both): a call takes four registers
// to make, and the form's hand-on its own four as they came.
//
// Gives the built-in of row id an in-place form while the row's handler is `handler`, which must
// read neither self nor other (the calls the form hands on reach it with neither): nothing when
// it holds another, for an id outside the table, or a null handler or form. A handler replaced
// later (Code_Function_ReplaceHandler, as the release-mode switch does) takes every call again
// until the form is given anew; the form goes with the table when it is freed.
void Builtin_SetInPlaceForm(int32_t id, BuiltinHandler handler, BuiltinInPlaceForm form);

// Gives the built-in of row id a quick form (BuiltinQuickForm) while the row's handler is
// `handler`, under the same terms as Builtin_SetInPlaceForm. A form may be given only where it
// reports nothing, allocates nothing, runs no script code and reads neither self nor other in the
// calls it answers: the loop names no running built-in, no trace frame and no position for them.
void Builtin_SetQuickForm(int32_t id, BuiltinHandler handler, BuiltinQuickForm form);
// The same for a quick real form (BuiltinQuickRealForm), asked before the quick form where the
// loop takes the call's result into a sum.
void Builtin_SetQuickRealForm(int32_t id, BuiltinHandler handler, BuiltinQuickRealForm form);

// Runs the row's handler the ordinary way (what Builtin_CallById does for a row without a form),
// with null self and other: the road an in-place form hands its other calls to, its parameters in
// the form's own order.
void Builtin_HandOn(ScriptValue* result, int32_t argumentCount, ScriptValue** arguments, const BuiltinFunction& row);

namespace builtin_call {

// Arguments up to this many are copied into an array of fixed size on the caller's frame; more go
// to a block sized on the stack as the call needs it.
constexpr int32_t kArgumentsOnFrame = 8;

// Names the running built-in for the length of a handler call, also when the call is left by
// unwinding.
class CurrentBuiltinScope {
public:
    explicit CurrentBuiltinScope(const BuiltinFunction* row) : m_saved(RunningCall_Get().builtin) { RunningCall_Get().builtin = row; }
    ~CurrentBuiltinScope() { RunningCall_Get().builtin = m_saved; }
    CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
    CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

private:
    const BuiltinFunction* m_saved;
};

// One value copied bitwise, read as two 8-byte halves: callers most often have just stored the
// value that way (a real's payload, then its kind), and a 16-byte load of two 8-byte stores waits
// for both to reach the cache. The copy is written as one 16-byte store where it can be: half the
// stores, and each of the handler's reads of it lies inside the one store, which forwards it.
inline void CopyValue(ScriptValue* to, const ScriptValue* from)
{
    const auto* halves = reinterpret_cast<const uint64_t*>(from);
#if defined(GS_COPY_VALUE_ONE_STORE)
    __m128 value;
    // One statement: the compiler would otherwise join the two loads into one.
    asm("movq %1, %0\n\tmovhps %2, %0" : "=x"(value) : "m"(halves[0]), "m"(halves[1]));
    _mm_storeu_ps(reinterpret_cast<float*>(to), value);
#else
    uint64_t payload, kind;
    std::memcpy(&payload, halves, 8);
    std::memcpy(&kind, halves + 1, 8);
    // Kept in two registers: the compiler would otherwise join the halves into one 16-byte load.
    asm("" : "+r"(payload), "+r"(kind));
    std::memcpy(reinterpret_cast<uint8_t*>(to), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(to) + 8, &kind, 8);
#endif
}

// Copies the argumentCount values, at most the fixed array's size, bitwise into values: the copies
// are unrolled, so a call of a few arguments runs no copy loop.
inline void CopyArgumentsOnFrame(int32_t argumentCount, ScriptValue* values, ScriptValue** arguments)
{
    const auto copy = [&](int32_t i) { CopyValue(&values[i], arguments[i]); };
    static_assert(kArgumentsOnFrame == 8, "one case per argument of the fixed array");
    switch (argumentCount) {
    case 8: copy(7); [[fallthrough]];
    case 7: copy(6); [[fallthrough]];
    case 6: copy(5); [[fallthrough]];
    case 5: copy(4); [[fallthrough]];
    case 4: copy(3); [[fallthrough]];
    case 3: copy(2); [[fallthrough]];
    case 2: copy(1); [[fallthrough]];
    case 1: copy(0); [[fallthrough]];
    default: break;
    }
}

// Runs the row's handler on the copied arguments into the cleared result.
inline void RunHandler(const BuiltinFunction& row, CInstance* self, CInstance* other, ScriptValue* result,
                       int32_t argumentCount, ScriptValue* values)
{
    result->SetUndefined();
    CurrentBuiltinScope named(&row);
    row.handler(*result, Builtin_SelfFor(row, self), Builtin_SelfFor(row, other), argumentCount, values);
}

// The rare ends of a call, out of line: an id outside the table, and any argument count but the
// common one (a negative count, fewer arguments than the row announces, more than the fixed array
// holds).
ScriptValue* CallUnknownId(ScriptValue* result, int32_t id);
ScriptValue* CallWithOtherCount(const BuiltinFunction& row, CInstance* self, CInstance* other, ScriptValue* result,
                                int32_t argumentCount, ScriptValue** arguments);

// The ordinary road: the arguments copied, the handler run on the copy.
inline ScriptValue* CallHandler(const BuiltinFunction& row, CInstance* self, CInstance* other, ScriptValue* result,
                                int32_t argumentCount, ScriptValue** arguments)
{
    // One unsigned compare also sends a negative count away.
    if (static_cast<uint32_t>(argumentCount) > static_cast<uint32_t>(kArgumentsOnFrame) ||
        argumentCount < row.argumentCount) [[unlikely]]
        return CallWithOtherCount(row, self, other, result, argumentCount, arguments);
    ScriptValue values[kArgumentsOnFrame];
    CopyArgumentsOnFrame(argumentCount, values, arguments);
    RunHandler(row, self, other, result, argumentCount, values);
    return result;
}

}  // namespace builtin_call

// Runs the built-in of row id: the argumentCount values that arguments point to are copied bitwise
// into an array on this call's stack (no reference changes: the caller's values stay the owners and
// must live until the call returns), result is released and made undefined, and RunningCall_Get().builtin
// names the row during the handler and is put back afterwards. An id outside the table runs
// nothing: it is reported as the runtime error "Unable to find function with id %d" and result is
// left undefined. Allocates nothing. Answers result. Inline: compiled code makes a call at every
// built-in it names, and the common call is a copy of a few values and the handler's own call.
// A built-in with an in-place form (Builtin_SetInPlaceForm) answers its commonest calls without the
// copy.
inline ScriptValue* Builtin_CallById(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                                     int32_t id, ScriptValue** arguments)
{
    // The table is indexed directly rather than through Code_Function_Row: its answer would be
    // tested for null once more on every call.
    const BuiltinTable& table = BuiltinTable_Get();
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(table.count)) [[unlikely]]
        return builtin_call::CallUnknownId(result, id);
    const BuiltinFunction& row = table.rows[id];
    // Few rows have a form: most calls pass this one test of a word of the row they read anyway.
    if (row.inPlace != nullptr) [[unlikely]] {
        row.inPlace(result, argumentCount, arguments, row);
        return result;
    }
    return builtin_call::CallHandler(row, self, other, result, argumentCount, arguments);
}

// The same through a list entry, so that a built-in the loader could not resolve is named in its
// runtime error: "Unable to find function %s".
ScriptValue* Builtin_Call(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                          const BuiltinFunctionRef& function, ScriptValue** arguments);
