// set: the typed comparison of the two top elements, answered as a 4-byte bool.
#include <cmath>
#include <cstring>

#include "core/counted_string.h"
#include "core/core_settings.h"
#include "core/value.h"
#include "core/value_compare.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_fast_paths.h"
#include "script/bytecode/vm_object_ops.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_operands.h"
#include "script/bytecode/vm_stack.h"

namespace {

// A comparison operand: its class (undefined included). Arrays, pointers and objects are of the
// int32 class and compared by identity: by their whole payload (held as an int64 operand), not by
// its first four bytes, since two different arrays whose addresses share their low half would
// otherwise compare equal. Beside a number the payload is that number's counterpart, so that
// pointer_null equals 0.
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
        out.operand.cls = VMClass::Int64;
        out.operand.i64 = out.operand.value.i64;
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

bool Compare(uint32_t kind, const CompareOperand& left, const CompareOperand& right)
{
    const int32_t pair = 16 * left.cls + right.cls;
    const VMOperand& l = left.operand;
    const VMOperand& r = right.operand;
    if (left.identity || right.identity) {
        const VMOperand& other = left.identity ? r : l;
        const bool both = left.identity && right.identity;
        if (!both && other.cls != VMClass::Int32 && other.cls != VMClass::Bool && other.cls != VMClass::Int64 &&
            other.cls != VMClass::Real)
            return kind == VMCompare::NotEqual;
        if (!both && other.cls == VMClass::Real)
            return VM_CompareAnswer(kind, VM_OperandReal(l) - VM_OperandReal(r), CoreSettings_Get().mathEpsilon);
        const int64_t a = VM_OperandInt64(l);
        const int64_t b = VM_OperandInt64(r);
        return VM_CompareAnswer(kind, a == b ? 0.0 : a < b ? -1.0 : 1.0, 0.0);
    }
    switch (pair) {
    case 0x00:
    case 0x02:
    case 0x20:
    case 0x03:
    case 0x30:
    case 0x04:
    case 0x40:
        return VM_CompareAnswer(kind, VM_OperandReal(l) - VM_OperandReal(r), CoreSettings_Get().mathEpsilon);
    case 0x22:
    case 0x24:
    case 0x42:
    case 0x44:
        return VM_CompareAnswer(kind, static_cast<int32_t>(static_cast<uint32_t>(l.i32) - static_cast<uint32_t>(r.i32)), CoreSettings_Get().mathEpsilon);
    case 0x23:
    case 0x32:
    case 0x33:
        return VM_CompareAnswer(kind,
                      static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(VM_OperandInt64(l)) -
                                                               static_cast<uint64_t>(VM_OperandInt64(r)))),
                      CoreSettings_Get().mathEpsilon);
    case 0x46:
        return VM_CompareAnswer(kind, l.i32 - (r.str && r.str->text ? 1.0 : 0.0), CoreSettings_Get().mathEpsilon);
    case 0x64:
        return VM_CompareAnswer(kind, (l.str && l.str->text ? 1.0 : 0.0) - r.i32, CoreSettings_Get().mathEpsilon);
    case 0xFF:
        return VM_CompareAnswer(kind, static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(l.value.i32) -
                                                                      static_cast<uint32_t>(r.value.i32))),
                      CoreSettings_Get().mathEpsilon);
    case 0x66:
        return VM_CompareAnswer(kind, CompareTexts(l.str, r.str), 0.0);
    default:
        return kind == VMCompare::NotEqual;
    }
}

}  // namespace

VM_HANDLER(VM_DoSet)
{
    (void)operand;
    if (CoreSettings_Get().objectModelMode && VM_CompareKind(word) >= VMCompare::ObjectLess)
        return VM_ObjectCompare(word, sp, context);
    if (VM_RealCompareFastPath(word, sp))
        return sp;
    sp = VM_EnsureRoom(sp, context, 4);
    const uint32_t kind = VM_TypedCompareKind(VM_CompareKind(word));
    CompareOperand right, left;
    const bool rightOk = Classify(context, VM_FirstType(word), sp, right, true);
    const bool leftOk = Classify(context, VM_SecondType(word), sp + right.operand.size, left, false);
    uint8_t* const end = sp + right.operand.size + left.operand.size;
    const bool answer = rightOk && leftOk && kind != VMCompare::ObjectIn && Compare(kind, left, right);
    VM_ReleaseOperand(right.operand);
    VM_ReleaseOperand(left.operand);
    return VM_PushRaw<int32_t>(end, answer ? 1 : 0);
}
