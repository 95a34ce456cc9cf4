// set: the typed comparison of the two top elements, answered as a 4-byte bool.
#include <cmath>
#include <cstring>

#include "core/counted_string.h"
#include "core/value.h"
#include "core/value_compare.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_operands.h"
#include "script/bytecode/vm_stack.h"

namespace {

// A comparison operand: its class (undefined included), and for values compared by identity
// (arrays, pointers, objects) their whole payload.
struct CompareOperand {
    VMOperand operand;
    int32_t cls;
    bool identity;
};

bool Classify(VMContext* context, uint32_t type, const uint8_t* at, CompareOperand& out, bool right)
{
    VM_ReadOperand(type, at, out.operand);
    out.cls = out.operand.cls;
    out.identity = false;
    if (!out.operand.isVariable)
        return true;
    switch (out.operand.kind) {
    case ValueKind::Array:
    case ValueKind::Pointer:
    case ValueKind::Object:
        out.cls = VMClass::Int32;
        out.identity = true;
        return true;
    case ValueKind::Undefined:
        out.cls = VMClass::Undefined;
        return true;
    default:
        if (out.cls != VMClass::Invalid)
            return true;
        VM_ErrorInContext(context, right ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
        return false;
    }
}

bool Answer(uint32_t kind, double d, double epsilon)
{
    if (std::isnan(d))
        return false;
    switch (kind) {
    case VMCompare::Less: return d < -epsilon;
    case VMCompare::LessEqual: return d <= epsilon;
    case VMCompare::Equal: return d >= -epsilon && d <= epsilon;
    case VMCompare::NotEqual: return d < -epsilon || d > epsilon;
    case VMCompare::GreaterEqual: return d >= -epsilon;
    case VMCompare::Greater: return d > epsilon;
    default: return false;
    }
}

int CompareTexts(const CountedString* left, const CountedString* right)
{
    const char* a = left && left->text ? left->text : "";
    const char* b = right && right->text ? right->text : "";
    const bool leftNull = !left || !left->text;
    const bool rightNull = !right || !right->text;
    // A null text against a non-empty one gives 1 whichever side the null is on.
    if ((leftNull && *b) || (rightNull && *a))
        return 1;
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The object-model comparisons run as their typed counterparts: this runner has no script-object
// runtime, and its games do not use the object model.
uint32_t TypedKind(uint32_t kind)
{
    switch (kind) {
    case VMCompare::ObjectLess: return VMCompare::Less;
    case VMCompare::ObjectGreater: return VMCompare::Greater;
    case VMCompare::ObjectLessEqual: return VMCompare::LessEqual;
    case VMCompare::ObjectGreaterEqual: return VMCompare::GreaterEqual;
    case VMCompare::ObjectEquals:
    case VMCompare::ObjectStrictEquals: return VMCompare::Equal;
    case VMCompare::ObjectNotEquals:
    case VMCompare::ObjectStrictNotEquals: return VMCompare::NotEqual;
    default: return kind;
    }
}

bool Compare(uint32_t kind, const CompareOperand& left, const CompareOperand& right)
{
    const int32_t pair = 16 * left.cls + right.cls;
    const VMOperand& l = left.operand;
    const VMOperand& r = right.operand;
    if (left.identity || right.identity) {
        if (left.cls != VMClass::Int32 || right.cls != VMClass::Int32)
            return kind == VMCompare::NotEqual;
        const int64_t a = left.identity ? l.value.i64 : l.i32;
        const int64_t b = right.identity ? r.value.i64 : r.i32;
        return Answer(kind, a == b ? 0.0 : a < b ? -1.0 : 1.0, 0.0);
    }
    switch (pair) {
    case 0x00:
    case 0x02:
    case 0x20:
    case 0x03:
    case 0x30:
    case 0x04:
    case 0x40:
        return Answer(kind, VM_OperandReal(l) - VM_OperandReal(r), MathEpsilon);
    case 0x22:
    case 0x24:
    case 0x42:
    case 0x44:
        return Answer(kind, static_cast<int32_t>(static_cast<uint32_t>(l.i32) - static_cast<uint32_t>(r.i32)), MathEpsilon);
    case 0x23:
    case 0x32:
    case 0x33:
        return Answer(kind,
                      static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(VM_OperandInt64(l)) -
                                                               static_cast<uint64_t>(VM_OperandInt64(r)))),
                      MathEpsilon);
    case 0x46:
        return Answer(kind, l.i32 - (r.str && r.str->text ? 1.0 : 0.0), MathEpsilon);
    case 0x64:
        return Answer(kind, (l.str && l.str->text ? 1.0 : 0.0) - r.i32, MathEpsilon);
    case 0xFF:
        return Answer(kind, static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(l.value.i32) -
                                                                      static_cast<uint32_t>(r.value.i32))),
                      MathEpsilon);
    case 0x66:
        return Answer(kind, CompareTexts(l.str, r.str), 0.0);
    default:
        return kind == VMCompare::NotEqual;
    }
}

}  // namespace

namespace {

// A comparison of a real variable with a real variable or an int element (loop conditions): the
// same answer as the general path, without classifying the operands.
bool RealFastPath(uint32_t word, uint8_t*& sp)
{
    const uint32_t rightType = VM_FirstType(word);
    if (VM_SecondType(word) != VMType::Variable)
        return false;
    double right;
    int32_t rightSize;
    if (rightType == VMType::Variable) {
        if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
            return false;
        right = VM_Load<double>(sp);
        rightSize = 16;
    } else if (rightType == VMType::Int) {
        right = VM_Load<int32_t>(sp);
        rightSize = 4;
    } else {
        return false;
    }
    uint8_t* const left = sp + rightSize;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        return false;
    const uint32_t kind = TypedKind(VM_CompareKind(word));
    const bool answer = kind != VMCompare::ObjectIn && Answer(kind, VM_Load<double>(left) - right, MathEpsilon);
    sp = VM_PushRaw<int32_t>(left + 16, answer ? 1 : 0);
    return true;
}

}  // namespace

VM_HANDLER(VM_DoSet)
{
    (void)operand;
    if (RealFastPath(word, sp))
        return sp;
    sp = VM_EnsureRoom(sp, context, 4);
    const uint32_t kind = TypedKind(VM_CompareKind(word));
    CompareOperand right, left;
    const bool rightOk = Classify(context, VM_FirstType(word), sp, right, true);
    const bool leftOk = Classify(context, VM_SecondType(word), sp + right.operand.size, left, false);
    uint8_t* const end = sp + right.operand.size + left.operand.size;
    const bool answer = rightOk && leftOk && kind != VMCompare::ObjectIn && Compare(kind, left, right);
    VM_ReleaseOperand(right.operand);
    VM_ReleaseOperand(left.operand);
    return VM_PushRaw<int32_t>(end, answer ? 1 : 0);
}
