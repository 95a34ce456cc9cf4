// set: the typed comparison of the two top elements, answered as a 4-byte bool.
#include <cmath>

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
#include "script/bytecode/vm_text_compare.h"

namespace {

// A comparison operand: its class (undefined included). Values compared by identity (arrays,
// pointers, objects) are integers of their whole payload, against a number as against each other:
// a handle holding a small number equals it, and an address, 8 bytes here, keeps its order; its
// first 4 bytes alone would make an array's order against a number depend on where it lies, and
// could make two different arrays equal.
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
        out.cls = out.operand.cls = VMClass::Int64;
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

bool Compare(uint32_t kind, const CompareOperand& left, const CompareOperand& right)
{
    const int32_t pair = 16 * left.cls + right.cls;
    const VMOperand& l = left.operand;
    const VMOperand& r = right.operand;
    // A bool beside an identity counts as the whole number it holds, as it does beside an int32.
    const auto integer = [](int32_t cls) { return cls == VMClass::Int32 || cls == VMClass::Int64 || cls == VMClass::Bool; };
    if ((left.identity || right.identity) && integer(left.cls) && integer(right.cls)) {
        // Compared, not subtracted: an address less a number could wrap around.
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
        // The differences are taken in a wider type: a wrapped one would answer the wrong order
        // (-2000000000 < 2000000000 false).
        return VM_CompareAnswer(kind, static_cast<double>(int64_t{l.i32} - int64_t{r.i32}), CoreSettings_Get().mathEpsilon);
    case 0x23:
    case 0x32:
    case 0x33:
        return VM_CompareAnswer(kind,
                      static_cast<double>(static_cast<__int128>(VM_OperandInt64(l)) - static_cast<__int128>(VM_OperandInt64(r))),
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
        return VM_CompareAnswer(kind, VM_CompareTexts(l.str, r.str), 0.0);
    default:
        return kind == VMCompare::NotEqual;
    }
}

}  // namespace

VM_HANDLER(VM_DoSet)
{
    (void)operand;
    // The word alone tells the object model's kinds, as it tells the arithmetic's object mode.
    if (VM_CompareKind(word) >= VMCompare::ObjectLess)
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
