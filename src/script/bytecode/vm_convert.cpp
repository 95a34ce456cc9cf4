// The unary instructions: conversion of the top element to another type, negation and not.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/argument_getters.h"
#include "core/counted_string.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_number_text.h"
#include "core/value_text.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_object_arithmetic.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_operands.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"

namespace {

// "%g" in the C locale; infinities and NaN read "inf", "-inf" and "nan".
CountedString* FormatReal(double value)
{
    // %g keeps six significant digits, so 1234567.0 reads "1.23457e+06"; even the longest result,
    // such as "-1.79769e+308", is far shorter than the buffer.
    char text[64];
    // NaN is answered before the sign is looked at, so one with its sign bit set still reads
    // "nan", whatever the C library would print for it.
    if (std::isnan(value))
        std::snprintf(text, sizeof text, "nan");
    else if (std::isinf(value))
        std::snprintf(text, sizeof text, value < 0 ? "-inf" : "inf");
    else
        std::snprintf(text, sizeof text, "%g", value);
    return new CountedString(text);
}

// Serves both integer widths and keeps all digits: 1234567 stays "1234567", where FormatReal would
// shorten it.
CountedString* FormatInt64(int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return new CountedString(text);
}

// An exact, case-sensitive match: "True", "1", an empty text and a null record all count as false.
bool TextIsTrue(const CountedString* text) { return text && text->text && std::strcmp(text->text, "true") == 0; }

// One converted value on its way to the target type.
struct Converted {
    // The zero defaults matter: paths that report an error may fill one form or none, and a
    // numeric target then reads 0.
    double real = 0;
    float f = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    int32_t boolean = 0;
    ScriptValue variable{};
    CountedString* str = nullptr;   // owns one count
};

// Writes the target element where the source began.
uint8_t* PushTarget(uint8_t* end, uint32_t target, Converted& c)
{
    // The stack grows down, so `end` is the address just past the source and the target is pushed
    // below it. A 4-byte int at sp turned into a 16-byte variable has end = sp + 4 and a new top
    // at sp - 12. Only the member the target names is read.
    switch (target) {
    case VMType::Double: return VM_PushRaw(end, c.real);
    case VMType::Float: return VM_PushRaw(end, c.f);
    case VMType::Int: return VM_PushRaw(end, c.i32);
    case VMType::Long: return VM_PushRaw(end, c.i64);
    case VMType::Bool: return VM_PushRaw(end, c.boolean);
    case VMType::Variable: return VM_PushValue(end, c.variable);
    // The stack holds strings as handles; the count that c.str owns passes to the handle here, so
    // the caller must not release it.
    case VMType::String: return VM_PushRaw(end, VMString_Adopt(c.str));
    default: return end;
    }
}

// Fills every target form from a number (the string form only when it is the target).
void FromReal(Converted& c, double v, uint32_t target)
{
    c.real = v;
    c.f = static_cast<float>(v);
    c.i32 = Real_TruncateToInt32(v);
    c.i64 = Real_TruncateToInt64(v);
    // 0.5 itself, negative numbers and NaN all give false.
    c.boolean = v > 0.5;
    c.variable = ScriptValue::MakeReal(v);
    // Made only on demand, because a text no target takes would never be released.
    if (target == VMType::String)
        c.str = FormatReal(v);
}

}  // namespace

// Reads the source element into a VMOperand, fills the forms of Converted from its class, and lets
// PushTarget write the one wanted. Paths that refuse the conversion outright return sp with the
// element untouched.
VM_HANDLER(VM_DoConv)
{
    (void)operand;
    if (VM_IsObjectModeWord(word))
        return VM_ObjectUnary(word, VM_EnsureRoom(sp, context, 16), context);
    const uint32_t source = VM_FirstType(word);
    const uint32_t target = VM_SecondType(word);
    if (target > VMType::String || source > VMType::String) {
        VM_ErrorInContext(context, "DoConv :: Execution Error");
        return sp;
    }
    // Room comes first because sp may change with it, and both the operand and `end` are worked
    // out from sp. 16 bytes hold the largest target, a variable.
    sp = VM_EnsureRoom(sp, context, 16);
    VMOperand value;
    VM_ReadOperand(source, sp, value);
    uint8_t* const end = sp + value.size;
    Converted c;

    if (value.isVariable) {
        const uint32_t kind = value.kind;
        if (kind == ValueKind::Unset) {
            // Should the run go on, a zero of the target type stands in the converted value's place.
            VM_ErrorInContext(context, "DoConv :1: Could not find variable");
            // The unset variable already has the target's size and type, so it stays on the stack
            // as it is.
            if (target == VMType::Variable)
                return sp;
            c.variable = ScriptValue::MakeReal(0.0);
            return PushTarget(end, target, c);
        }
        if (target == VMType::Variable) {
            VM_ErrorInContext(context, "DoConv :: Execution Error");
            return sp;
        }
        // Undefined and null join the bool case below through their payload's i32: zero gives 0 or
        // "false", anything else 1 or "true".
        if (kind == ValueKind::Undefined || kind == ValueKind::Null) {
            value.cls = VMClass::Bool;
            value.i32 = value.value.i32;
        } else if (value.cls == VMClass::Invalid) {
            VM_ErrorInContext(context, "%s", kind == ValueKind::Array     ? "DoConv :1: illegal array use"
                                             : kind == ValueKind::Pointer ? "DoConv :1: illegal pointer use"
                                                                          : "DoConv :1: Malformed variable");
            // What remains when the error routine returns: the argument getters' readings.
            ScriptValue* arguments = &value.value;
            switch (target) {
            case VMType::Double: c.real = Arg_GetReal(arguments, 0); break;
            case VMType::Float: c.f = Arg_GetFloat(arguments, 0); break;
            case VMType::Int: c.i32 = Arg_GetInt32(arguments, 0); break;
            case VMType::Long: c.i64 = Arg_GetInt64(arguments, 0); break;
            case VMType::Bool: c.boolean = Arg_GetBool(arguments, 0); break;
            default: {
                TextBuilder text;
                text.AppendValue(value.value);
                c.str = new CountedString(text.Text());
                break;
            }
            }
            // Only now, since the getters and the text builder above still read the value.
            VM_ReleaseOperand(value);
            return PushTarget(end, target, c);
        }
    }

    switch (value.cls) {
    case VMClass::Real:
    case VMClass::Float:
        FromReal(c, value.real, target);
        // A float target takes the operand's own float instead of the double narrowed again.
        if (value.cls == VMClass::Float)
            c.f = value.f;
        break;
    case VMClass::Int32:
        // Double is passed in place of the real target to keep FromReal from making a %g text; the
        // integer text is made below. The variable form stays the real FromReal made, so int 3
        // becomes a variable holding 3.0.
        FromReal(c, value.i32, VMType::Double);
        c.i32 = value.i32;
        c.i64 = value.i32;
        // Only positive integers are true: -1 gives false here, while the bool case takes any
        // nonzero value as true.
        c.boolean = value.i32 > 0;
        if (target == VMType::String)
            c.str = FormatInt64(value.i32);
        break;
    case VMClass::Int64:
        FromReal(c, static_cast<double>(value.i64), VMType::Double);
        // Rounded once, straight from the integer, not first to double and then to float.
        c.f = static_cast<float>(value.i64);
        // Keeps the low 32 bits: 4294967297 gives 1.
        c.i32 = static_cast<int32_t>(value.i64);
        c.i64 = value.i64;
        c.boolean = value.i64 > 0;
        // Stays a 64-bit integer, since a real would lose digits past 2^53: 9007199254740993 would
        // become 9007199254740992.
        c.variable = ScriptValue::MakeInt64(value.i64);
        if (target == VMType::String)
            c.str = FormatInt64(value.i64);
        break;
    case VMClass::Bool: {
        const bool set = value.i32 != 0;
        c.real = set ? 1.0 : 0.0;
        c.f = set ? 1.0f : 0.0f;
        c.i32 = set;
        c.i64 = set;
        c.boolean = set;
        c.variable = ScriptValue::MakeBool(set);
        if (target == VMType::String)
            c.str = new CountedString(set ? "true" : "false");
        break;
    }
    case VMClass::String: {
        const char* text = value.str ? value.str->text : nullptr;
        if (target == VMType::String || target == VMType::Variable) {
            // The record moves into the target with the count the source held.
            CountedString* record = value.isVariable ? value.value.str : VMString_Take(value.handle);
            if (target == VMType::String) {
                c.str = record;
            } else {
                c.variable = ScriptValue::MakeUndefined();
                c.variable.str = record;
                c.variable.kindWord = ValueKind::String;
            }
            // Returns without VM_ReleaseOperand, which would give back the count that has just
            // moved.
            return PushTarget(end, target, c);
        }
        c.real = Number_ParseRealPrefix(text);
        c.f = static_cast<float>(c.real);
        c.i32 = Number_ParseInt32Prefix(text);
        c.i64 = c.i32;
        c.boolean = TextIsTrue(value.str);
        break;
    }
    default:
        VM_ErrorInContext(context, "DoConv :: Execution Error");
        VM_ReleaseOperand(value);
        return PushTarget(end, target, c);
    }
    // The source is released only after its text has been read; the forms in c no longer depend on
    // it.
    VM_ReleaseOperand(value);
    return PushTarget(end, target, c);
}

// The result is a real, never an integer kind: the 4-byte int 7 gives way to a 16-byte variable
// holding 7.0.
VM_HANDLER(VM_DoConvIntToVar)
{
    (void)word;
    (void)operand;
    sp = VM_EnsureRoom(sp, context, 16);
    const int32_t value = VM_Load<int32_t>(sp);
    return VM_PushValue(sp + 4, ScriptValue::MakeReal(value));
}

namespace {

void ReportUnaryKind(VMContext* context, const char* prefix, uint32_t kind)
{
    VM_ErrorInContext(context, "%s%s", prefix,
                      kind == ValueKind::Array       ? "illegal array use"
                      : kind == ValueKind::Pointer   ? "illegal pointer use"
                      : kind == ValueKind::Undefined ? "undefined value"
                                                     : "Malformed variable");
}

}  // namespace

// The result has the operand's size, so it is written in place and sp does not move. A type or
// kind that can't be negated keeps its bits.
VM_HANDLER(VM_DoNeg)
{
    (void)operand;
    if (VM_IsObjectModeWord(word))
        return VM_ObjectUnary(word, VM_EnsureRoom(sp, context, 16), context);
    const uint32_t type = VM_FirstType(word);
    switch (type) {
    // Subtracting from -0.0 flips the sign of zero too: 0.0 gives -0.0, where 0.0 - 0.0 would stay
    // 0.0.
    case VMType::Double: VM_Store(sp, -0.0 - VM_Load<double>(sp)); break;
    case VMType::Float: VM_Store(sp, -0.0f - VM_Load<float>(sp)); break;
    case VMType::Int:
    // Unsigned arithmetic makes the overflow wrap: -2147483648 stays itself. A bool of 1 becomes
    // -1.
    case VMType::Bool: VM_Store(sp, static_cast<int32_t>(0u - VM_Load<uint32_t>(sp))); break;
    case VMType::Long: VM_Store(sp, static_cast<int64_t>(0ull - VM_Load<uint64_t>(sp))); break;
    case VMType::String: VM_ErrorInContext(context, "DoNeg :: Execution Engine - Cannot operate on string type"); break;
    case VMType::Variable: {
        // A bitwise copy that takes no count; storing it back below leaves a reference's ownership
        // as it was.
        ScriptValue value = VM_Load<ScriptValue>(sp);
        switch (value.Kind()) {
        case ValueKind::Real:
        // A bool variable keeps its payload as a real, unlike the 4-byte integer of a bool
        // element.
        case ValueKind::Bool: value.real = -0.0 - value.real; break;
        case ValueKind::Int32: value.i32 = static_cast<int32_t>(0u - static_cast<uint32_t>(value.i32)); break;
        case ValueKind::Int64: value.i64 = static_cast<int64_t>(0ull - static_cast<uint64_t>(value.i64)); break;
        case ValueKind::String:
            VM_ErrorInContext(context, "DoNeg :1: Execution Engine - Cannot operate on string type");
            break;
        default: ReportUnaryKind(context, "DoNeg :1: ", value.Kind()); break;
        }
        VM_Store(sp, value);
        break;
    }
    default: break;
    }
    return sp;
}

// Complements numbers bit by bit and negates only bool elements logically, in place as VM_DoNeg
// does.
VM_HANDLER(VM_DoNot)
{
    (void)operand;
    if (VM_IsObjectModeWord(word))
        return VM_ObjectUnary(word, VM_EnsureRoom(sp, context, 16), context);
    const uint32_t type = VM_FirstType(word);
    switch (type) {
    case VMType::Double:
        // The fraction is dropped before the complement: 5.7 becomes 5, then -6.
        VM_Store(sp, static_cast<double>(~Real_TruncateToInt64(VM_Load<double>(sp))));
        break;
    case VMType::Float:
        // Floats go through 32 bits, doubles through 64.
        VM_Store(sp, static_cast<float>(~Real_TruncateToInt32(VM_Load<float>(sp))));
        break;
    case VMType::Int: VM_Store(sp, ~VM_Load<int32_t>(sp)); break;
    case VMType::Long: VM_Store(sp, ~VM_Load<int64_t>(sp)); break;
    // Any nonzero value gives 0, so the result is exactly 0 or 1.
    case VMType::Bool: VM_Store<int32_t>(sp, VM_Load<int32_t>(sp) == 0 ? 1 : 0); break;
    case VMType::String: VM_ErrorInContext(context, "DoNot :: Execution Engine - Cannot operate on string type"); break;
    case VMType::Variable: {
        ScriptValue value = VM_Load<ScriptValue>(sp);
        switch (value.Kind()) {
        case ValueKind::Real:
        // A bool variable is complemented as a number, unlike a bool element: 1.0 gives -2.0 and
        // 0.0 gives -1.0, and the kind stays bool.
        case ValueKind::Bool: value.real = static_cast<double>(~Real_TruncateToInt64(value.real)); break;
        case ValueKind::Int32: value.i32 = ~value.i32; break;
        case ValueKind::Int64: value.i64 = ~value.i64; break;
        case ValueKind::String:
            VM_ErrorInContext(context, "DoNot :: Execution Engine - Cannot operate on string type");
            break;
        case ValueKind::Array: VM_ErrorInContext(context, "DoNot :: illegal array use"); break;
        default: VM_ErrorInContext(context, "DoNot :: Malformed variable"); break;
        }
        VM_Store(sp, value);
        break;
    }
    default: break;
    }
    return sp;
}
