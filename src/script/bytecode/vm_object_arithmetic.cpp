/*
 * Carries out arithmetic, logic and conversion instructions on operands that are first converted
 * by the object model's rules. VM_ObjectBinary and VM_ObjectUnary read their operands from the
 * stack, refuse unset ones with a ReferenceError, compute, release the stack elements and push the
 * result. Binary work goes through Compute, which picks a conversion for each side and hands the
 * string-or-number add to AddPrimitives. All conversions with a result code pass through Convert,
 * which turns a failure into a TypeError and also notices an exception left pending. When an
 * exception is unwinding, the operands are gone and no result is pushed; when it was reported as
 * uncaught, a zero is pushed instead.
 */
#include "script/bytecode/vm_object_arithmetic.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/counted_string.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/runtime_state.h"

namespace {

// The selector sits in bits 8-11 of the word and chooses between forms of one opcode; 0 is not an
// object-mode form for any of them.
uint32_t Selector(uint32_t word) { return (word >> 8) & 0xFu; }

// The messages of one binary member: unset left and right operands, failed conversions of either side.
struct BinaryTexts {
    const char* unsetLeft;
    const char* unsetRight;
    const char* convertLeft;
    const char* convertRight;
};

// Serves add with selector 1 while its operands are made primitive, and again if they are then
// turned into strings.
const BinaryTexts kAddPrimitive{"could not find variable before '+' operator", "could not find variable after '+' operator",
                                "Could not convert left-hand-side of add operator to a primitive",
                                "Could not convert right-hand-side of add operator to a primitive"};
// AddPrimitives uses the conversion texts of this set once neither primitive is a string and both
// sides must become numbers.
const BinaryTexts kAddNumber{"could not find variable before '+' operator", "could not find variable after '+' operator",
                             "Could not convert left-hand-side of add operator to a number",
                             "Could not convert right-hand-side of add operator to a number"};
// For add with a selector other than 1, which goes straight to ToNumber and never joins strings.
const BinaryTexts kAddNumbers{"could not find variable before '+'", "could not find variable after '+'",
                              "Could not convert left-hand-side of add operator to a number # 2",
                              "Could not convert right-hand-side of add operator to a number # 2"};
const BinaryTexts kSub{"could not find variable before '-'", "could not find variable after '-'",
                       "Could not convert left-hand-side of subtraction operator to a number",
                       "Could not convert right-hand-side of subtraction operator to a number"};
const BinaryTexts kMul{"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                       "Could not convert left-hand-side of '*' operator to a number",
                       "Could not convert right-hand-side of '*' operator to a number"};
const BinaryTexts kDiv{"could not find lhs variable on div", "could not find lhs variable on div",
                       "Could not convert left-hand-side of '*' operator to a number",
                       "Could not convert right-hand-side of '*' operator to a number"};
const BinaryTexts kMod{"could not find lhs variable on mod", "could not find lhs variable on mod",
                       "Could not convert left-hand-side of '%' operator to a number",
                       "Could not convert right-hand-side of '%' operator to a number"};
const BinaryTexts kAnd{"could not find variable before '&'", "could not find variable after '&'",
                       "DoAdd - could not convert lhs expr to a number", "DoAdd - could not convert rhs expr to a number"};
const BinaryTexts kOr{"could not find variable before '|'", "could not find variable after '|'",
                      "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
const BinaryTexts kXor{"could not find variable before '^'", "could not find variable after '^'",
                       "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
const BinaryTexts kShl{"could not find variable before '<<'", "could not find variable after '<<'",
                       "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
const BinaryTexts kShrLogical{"could not find variable before '>>'", "could not find variable after '>>'",
                              "DoOr - could not convert lhs expr to a number #1",
                              "DoOr - could not convert rhs expr to a number #1"};
const BinaryTexts kShrArithmetic{"could not find variable before '>>'", "could not find variable after '>>'",
                                 "DoOr - could not convert lhs expr to a number #2",
                                 "DoOr - could not convert rhs expr to a number #2"};

using Conversion = int32_t (*)(ScriptValue& result, const ScriptValue& value);

int32_t ToPrimitiveNumberHint(ScriptValue& result, const ScriptValue& value)
{
    // Fixes the hint to a number, so that F_JS_ToPrimitive fits the two-argument Conversion
    // signature that Convert calls through.
    return F_JS_ToPrimitive(result, value, ValueKind::Real);
}

// Converts one operand into out (released by the caller). False when the instruction ends: the
// conversion failed (the side's TypeError raised) or left an exception pending.
bool Convert(Conversion conversion, ScriptValue& out, const ScriptValue& value, const char* failure)
{
    out = ScriptValue::MakeReal(0.0);
    const int32_t code = conversion(out, value);
    // Only JSResult::Failed raises the TypeError here. Any other code except Done still ends the
    // instruction, but without an exception from this function.
    if (code == JSResult::Failed)
        JS_ThrowTypeError(failure);
    return code == JSResult::Done && !JS_Unwinding();
}

// A value that is not a real counts as NaN, so arithmetic on it gives NaN instead of reading
// another kind's payload as a double.
double RealOf(const ScriptValue& value) { return value.Is(ValueKind::Real) ? value.real : JS_NaN(); }

int32_t Int32Of(const ScriptValue& value) { return static_cast<int32_t>(static_cast<int64_t>(RealOf(value))); }

// The step through int64_t matters for negative numbers, whose direct conversion from double to an
// unsigned type is undefined in C++: -1.0 gives 4294967295.
uint32_t Uint32Of(const ScriptValue& value) { return static_cast<uint32_t>(static_cast<int64_t>(RealOf(value))); }

const BinaryTexts& TextsOf(uint32_t word)
{
    // The opcode alone decides except for add, which looks at the selector, and the right shift,
    // where bit 15 separates the logical from the arithmetic form. Compute reads the same bit, so
    // texts and operation agree.
    switch (VM_Opcode(word)) {
    case VMOp::Add: return Selector(word) == 1 ? kAddPrimitive : kAddNumbers;
    case VMOp::Sub: return kSub;
    case VMOp::Mul: return kMul;
    case VMOp::Div: return kDiv;
    case VMOp::Mod: return kMod;
    case VMOp::And: return kAnd;
    case VMOp::Or: return kOr;
    case VMOp::Xor: return kXor;
    case VMOp::Shl: return kShl;
    default: return (word & 0x8000u) ? kShrLogical : kShrArithmetic;
    }
}

// Add with selector 1: a string on either side after ToPrimitive joins the texts, else the sum.
bool AddPrimitives(const ScriptValue& left, const ScriptValue& right, ScriptValue& result)
{
    // Both values start as undefined because the right side is not converted when the left one
    // fails, yet both are released at the end.
    ScriptValue l = ScriptValue::MakeUndefined(), r = ScriptValue::MakeUndefined();
    bool ok = Convert(ToPrimitiveNumberHint, l, left, kAddPrimitive.convertLeft) &&
              Convert(ToPrimitiveNumberHint, r, right, kAddPrimitive.convertRight);
    // The test is made on the primitives and not on the original operands, so an object whose
    // primitive is a string also joins: 1 and "2" give "12", while 1 and 2 give 3.
    if (ok && (l.Is(ValueKind::String) || r.Is(ValueKind::String))) {
        ScriptValue lt = ScriptValue::MakeUndefined(), rt = ScriptValue::MakeUndefined();
        ok = Convert(JS_ToString, lt, l, kAddPrimitive.convertLeft) && Convert(JS_ToString, rt, r, kAddPrimitive.convertRight);
        if (ok) {
            // The two texts belong to lt and rt, which therefore must not be released before the
            // joined string is built. A null text counts as empty.
            const char* a = ScriptValue_GetText(lt);
            const char* b = ScriptValue_GetText(rt);
            const size_t la = a ? std::strlen(a) : 0, lb = b ? std::strlen(b) : 0;
            std::string joined;
            joined.reserve(la + lb);
            joined.append(a ? a : "", la).append(b ? b : "", lb);
            ScriptValue_SetString(result, joined.c_str());
        }
        lt.Release();
        rt.Release();
    } else if (ok) {
        // The primitives are converted here, not the original operands, so an object is not asked
        // for its primitive a second time.
        ScriptValue ln = ScriptValue::MakeUndefined(), rn = ScriptValue::MakeUndefined();
        ok = Convert(JS_ToNumber, ln, l, kAddNumber.convertLeft) && Convert(JS_ToNumber, rn, r, kAddNumber.convertRight);
        if (ok)
            result = ScriptValue::MakeReal(RealOf(ln) + RealOf(rn));
        ln.Release();
        rn.Release();
    }
    l.Release();
    r.Release();
    return ok;
}

bool Compute(uint32_t word, const ScriptValue& left, const ScriptValue& right, ScriptValue& result)
{
    const uint32_t opcode = VM_Opcode(word);
    // Add with selector 1 leaves early because its conversions depend on what the operands turn
    // out to be; for the others the word alone fixes them.
    if (opcode == VMOp::Add && Selector(word) == 1)
        return AddPrimitives(left, right, result);
    const BinaryTexts& texts = TextsOf(word);
    const bool logical = (word & 0x8000u) != 0;
    // ToNumber is the default and serves add, sub, mul, div and mod; the switch replaces it only
    // for the bitwise operators and shifts.
    Conversion leftConversion = JS_ToNumber, rightConversion = JS_ToNumber;
    switch (opcode) {
    case VMOp::And:
    case VMOp::Or:
    case VMOp::Xor:
    case VMOp::Shl: leftConversion = rightConversion = JS_ToInt32; break;
    case VMOp::Shr:
        // The left side of a logical shift must be unsigned so that zeros come in from the top,
        // while the shift count is unsigned in both forms.
        leftConversion = logical ? JS_ToUint32 : JS_ToInt32;
        rightConversion = JS_ToUint32;
        break;
    default: break;
    }
    ScriptValue l = ScriptValue::MakeUndefined(), r = ScriptValue::MakeUndefined();
    // The left side is converted first, and the right side only if that worked. Conversions can
    // have visible effects, so this order is part of the behaviour.
    const bool ok = Convert(leftConversion, l, left, texts.convertLeft) && Convert(rightConversion, r, right, texts.convertRight);
    if (ok) {
        const double a = RealOf(l), b = RealOf(r);
        double value = 0.0;
        switch (opcode) {
        case VMOp::Add: value = a + b; break;
        case VMOp::Sub: value = a - b; break;
        case VMOp::Mul: value = a * b; break;
        // Division is done on doubles, so a zero divisor raises nothing here: 1 / 0 gives infinity
        // and 0 / 0 gives NaN.
        case VMOp::Div: value = a / b; break;
        // fmod keeps the sign of the dividend, so -5 and 3 give -2 and not 1.
        case VMOp::Mod: value = std::fmod(a, b); break;
        case VMOp::And: value = static_cast<int32_t>(static_cast<uint32_t>(Int32Of(l)) & static_cast<uint32_t>(Int32Of(r))); break;
        case VMOp::Or: value = static_cast<int32_t>(static_cast<uint32_t>(Int32Of(l)) | static_cast<uint32_t>(Int32Of(r))); break;
        case VMOp::Xor: value = static_cast<int32_t>(static_cast<uint32_t>(Int32Of(l)) ^ static_cast<uint32_t>(Int32Of(r))); break;
        // The shift is done on unsigned bits and only then read as signed, so 1 shifted by 31
        // gives -2147483648. The count is masked to five bits: a shift by 33 is a shift by 1.
        case VMOp::Shl: value = static_cast<int32_t>(static_cast<uint32_t>(Int32Of(l)) << (Int32Of(r) & 31)); break;
        // This is the right shift. For a left side of -1 and a count of 28, the logical form gives
        // 15, from 4294967295, and the arithmetic form gives -1.
        default:
            value = logical ? static_cast<double>(Uint32Of(l) >> (Uint32Of(r) & 31))
                            : static_cast<double>(Int32Of(l) >> (Uint32Of(r) & 31));
            break;
        }
        result = ScriptValue::MakeReal(value);
    }
    l.Release();
    r.Release();
    return ok;
}

}  // namespace

bool VM_IsObjectModeWord(uint32_t word)
{
    // The accepted selectors differ by opcode: add, neg and not know 1 and 2, the other arithmetic
    // only 1, the bitwise operators and shifts take anything but 0, and conv looks at its two low
    // bits.
    const uint32_t selector = Selector(word);
    switch (VM_Opcode(word)) {
    case VMOp::Add:
    case VMOp::Neg:
    case VMOp::Not: return selector == 1 || selector == 2;
    case VMOp::Sub:
    case VMOp::Mul:
    case VMOp::Div:
    case VMOp::Mod: return selector == 1;
    case VMOp::And:
    case VMOp::Or:
    case VMOp::Xor:
    case VMOp::Shl:
    case VMOp::Shr: return selector != 0;
    case VMOp::Conv: return (selector & 3u) != 0;
    default: return false;
    }
}

uint32_t VM_ObjectModeResultType(uint32_t word)
{
    // Must agree with the flag named boolean in VM_ObjectUnary: an Int here means that 4 bytes are
    // pushed there, a Variable means 16. If the two drift apart, the checked stack layout no
    // longer matches the real one.
    const uint32_t selector = Selector(word);
    switch (VM_Opcode(word)) {
    case VMOp::Not: return selector == 1 ? VMType::Int : VMType::Variable;
    case VMOp::Conv: return (selector & 1u) ? VMType::Int : VMType::Variable;
    default: return VMType::Variable;
    }
}

uint8_t* VM_ObjectBinary(uint32_t word, uint8_t* sp, VMContext* context)
{
    (void)context;
    ScriptValue right = ScriptValue::MakeUndefined(), left = ScriptValue::MakeUndefined();
    // The right operand was pushed last and lies on top, described by the word's first type; the
    // left one lies behind it. Each read returns the address after its element, so end is the
    // stack with both operands popped.
    uint8_t* const leftAt = const_cast<uint8_t*>(VM_ElementToValue(right, VM_FirstType(word), sp));
    uint8_t* const end = const_cast<uint8_t*>(VM_ElementToValue(left, VM_SecondType(word), leftAt));
    const BinaryTexts& texts = TextsOf(word);
    ScriptValue result = ScriptValue::MakeUndefined();
    bool ok = false;
    // The left side is tested first, so when both are unset the message names the left one.
    if (left.Is(ValueKind::Unset))
        JS_ThrowReferenceError(texts.unsetLeft);
    else if (right.Is(ValueKind::Unset))
        JS_ThrowReferenceError(texts.unsetRight);
    else
        ok = Compute(word, left, right, result);
    // The elements are released only now because Compute works on values read from them, and they
    // are released whether or not it succeeded.
    VM_ReleaseElement(VM_FirstType(word), sp);
    VM_ReleaseElement(VM_SecondType(word), leftAt);
    if (!ok) {
        result.Release();
        // A handler takes the run and drops this stack; an uncaught throw is reported as an error
        // and the code goes on, so a zero stands in for the result to keep the stack's shape.
        if (JS_Unwinding())
            return end;
        result = ScriptValue::MakeReal(0.0);
    }
    return VM_PushValue(end, result);
}

uint8_t* VM_ObjectUnary(uint32_t word, uint8_t* sp, VMContext* context)
{
    (void)context;
    const uint32_t opcode = VM_Opcode(word);
    const uint32_t selector = Selector(word);
    ScriptValue value = ScriptValue::MakeUndefined();
    uint8_t* const end = const_cast<uint8_t*>(VM_ElementToValue(value, VM_FirstType(word), sp));
    const char* unset = nullptr;
    const char* failure = nullptr;
    Conversion conversion = JS_ToNumber;
    bool boolean = false;   // ToBoolean, answered as a 4-byte int
    switch (opcode) {
    case VMOp::Neg:
        unset = selector == 1 ? "could not find lhs variable in unary-" : "could not find lhs variable in unary - #2";
        failure = "Unary - could not convert expr to a number";
        break;
    case VMOp::Not:
        // Selector 1 is the logical not, which answers with an int; selector 2 is the bitwise one,
        // which answers with a real.
        boolean = selector == 1;
        unset = selector == 1 ? "could not find lhs variable in logical not" : "could not find lhs variable in binary not";
        failure = "Unary ~ could not convert expr to a number";
        conversion = JS_ToInt32;
        break;
    default:
        boolean = (selector & 1u) != 0;
        unset = "could not find lhs variable on conv";
        failure = "DoConv - could not convert expr to a number";
        break;
    }
    bool ok = false;
    ScriptValue result = ScriptValue::MakeUndefined();
    int32_t truth = 0;
    if (value.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError(unset);
    } else if (boolean) {
        // JS_ToBoolean returns no result code, so a pending exception is the only sign of failure.
        const bool b = JS_ToBoolean(value);
        truth = opcode == VMOp::Not ? !b : b;
        ok = !JS_Unwinding();
    } else {
        ScriptValue converted = ScriptValue::MakeUndefined();
        ok = Convert(conversion, converted, value, failure);
        if (ok) {
            double number = RealOf(converted);
            // Neg flips the sign only with selector 1; with selector 2 the converted number passes
            // unchanged, as it does for conv. A NaN is replaced by JS_NaN() so that its sign bit
            // is not flipped. The bitwise not of 5 gives -6.
            if (opcode == VMOp::Neg && selector == 1)
                number = std::isnan(number) ? JS_NaN() : -number;
            else if (opcode == VMOp::Not)
                number = static_cast<double>(~Int32Of(converted));
            result = ScriptValue::MakeReal(number);
        }
        converted.Release();
    }
    VM_ReleaseElement(VM_FirstType(word), sp);
    if (!ok) {
        result.Release();
        // As for the binary operators: after an uncaught throw a zero keeps the stack's shape.
        if (JS_Unwinding())
            return end;
        result = ScriptValue::MakeReal(0.0);
        truth = 0;
    }
    // One of the two results is pushed, with the width that VM_ObjectModeResultType announces.
    if (boolean)
        return VM_PushRaw<int32_t>(end, truth);
    return VM_PushValue(end, result);
}
