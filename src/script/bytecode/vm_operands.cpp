/*
 * Decodes one element of the VM stack into a class plus a payload, converts that payload to a
 * double or an integer on request, and gives back what it owned. The element's bytes are copied
 * without touching sp, so the caller advances by the operand's size. A decoded operand stands in
 * for its stack element: release it once, and not the element as well.
 */
#include "script/bytecode/vm_operands.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/value_convert.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"

void VM_ReadOperand(uint32_t type, const uint8_t* at, VMOperand& operand)
{
    operand.cls = VMClass::Invalid;
    operand.isVariable = false;
    operand.kind = 0;
    operand.size = VM_StackElementSize(type);
    operand.str = nullptr;
    switch (type) {
    case VMType::Double:
        operand.cls = VMClass::Real;
        operand.real = VM_Load<double>(at);
        return;
    case VMType::Float:
        operand.cls = VMClass::Float;
        operand.f = VM_Load<float>(at);
        // The widened copy lets the converters' default branch serve Float and Real alike.
        operand.real = operand.f;
        return;
    case VMType::Int:
        operand.cls = VMClass::Int32;
        operand.i32 = VM_Load<int32_t>(at);
        return;
    case VMType::Long:
        operand.cls = VMClass::Int64;
        operand.i64 = VM_Load<int64_t>(at);
        return;
    case VMType::Bool:
        operand.cls = VMClass::Bool;
        operand.i32 = VM_Load<int32_t>(at);
        return;
    case VMType::String:
        operand.cls = VMClass::String;
        operand.handle = VM_Load<uint32_t>(at);
        operand.str = VMString_Get(operand.handle);
        return;
    case VMType::Variable:
        break;
    default:
        return;
    }
    operand.isVariable = true;
    // A bitwise copy takes no new count, so the content still has a single owner.
    std::memcpy(&operand.value, at, sizeof operand.value);
    operand.kind = operand.value.Kind();
    switch (operand.kind) {
    case ValueKind::Real:
    case ValueKind::Bool:
        operand.cls = VMClass::Real;
        operand.real = operand.value.real;
        break;
    case ValueKind::Int32:
        operand.cls = VMClass::Int32;
        operand.i32 = operand.value.i32;
        break;
    case ValueKind::Int64:
        operand.cls = VMClass::Int64;
        operand.i64 = operand.value.i64;
        break;
    case ValueKind::String:
        operand.cls = VMClass::String;
        // Borrowed from the copied variable; handle stays unwritten here, which is why release
        // tests isVariable before the class.
        operand.str = operand.value.str;
        break;
    default:
        break;
    }
}

void VM_ReleaseOperand(VMOperand& operand)
{
    if (operand.isVariable) {
        operand.value.Release();
        // Marks the copy as empty, so a later look at its kind finds no content.
        operand.value.kindWord = ValueKind::Undefined;
    } else if (operand.cls == VMClass::String) {
        VMString_Release(operand.handle);
        operand.handle = 0;
    }
    operand.str = nullptr;
}

double VM_OperandReal(const VMOperand& operand)
{
    switch (operand.cls) {
    case VMClass::Int32:
    case VMClass::Bool:
        return operand.i32;
    case VMClass::Int64:
        return static_cast<double>(operand.i64);
    // Expects Real or Float: for String and Invalid operands the real field was never filled, so
    // check cls first.
    default:
        return operand.real;
    }
}

int64_t VM_OperandInt64(const VMOperand& operand)
{
    switch (operand.cls) {
    case VMClass::Int32:
    case VMClass::Bool:
        return operand.i32;
    case VMClass::Int64:
        return operand.i64;
    default:
        return Real_TruncateToInt64(operand.real);
    }
}

int32_t VM_OperandInt32(const VMOperand& operand)
{
    switch (operand.cls) {
    case VMClass::Int32:
    case VMClass::Bool:
        return operand.i32;
    case VMClass::Int64:
        // Keeps the low 32 bits: 4294967301 (2^32 + 5) gives 5.
        return static_cast<int32_t>(operand.i64);
    default:
        return Real_TruncateToInt32(operand.real);
    }
}
