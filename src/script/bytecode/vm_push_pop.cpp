// Pushes, pops and the resolution of variable references.
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/object_instances.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/variable_access.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_object_ops.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/object/exceptions.h"
#include "script/object/lib/scope_variables.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

// The reference of a push or pop of a variable, with what it took off the stack.
struct VariableReference {
    int32_t code;
    int32_t id;
    int32_t index;
    uint32_t bits;   // the operand word (0 without one)
    // The object value (-9, -10) and the key value (-10) taken off the stack; owned.
    ScriptValue objectValue = ScriptValue::MakeUndefined();
    ScriptValue keyValue = ScriptValue::MakeUndefined();

    VariableReference() = default;
    VariableReference(const VariableReference&) = delete;
    VariableReference& operator=(const VariableReference&) = delete;
    ~VariableReference()
    {
        objectValue.Release();
        keyValue.Release();
    }
};

// Reads the reference, popping the array index and the instance code as the operand says, and
// then the object operands of the object-model scopes.
uint8_t* ReadReference(uint32_t word, uint8_t* sp, const uint32_t* operand, VariableReference& ref)
{
    ref.code = VM_Immediate(word);
    ref.id = -1;
    ref.index = NoArrayIndex;
    ref.bits = 0;
    bool codeInWord = true;
    if (VM_HasOperand(word)) {
        ref.bits = *operand;
        if (!(ref.bits & kVMVarNoArrayIndex)) {
            ref.index = VM_Load<int32_t>(sp);
            sp += 4;
        }
        if (!(ref.bits & kVMVarInstanceInWord)) {
            ref.code = VM_Load<int32_t>(sp);
            sp += 4;
            codeInWord = false;
        }
        // A code popped from the stack may be any int: the bias wraps as 32-bit arithmetic does,
        // and a code wrapped past the largest int names no instance.
        if (ref.bits & kVMVarInstanceIdBias)
            ref.code = static_cast<int32_t>(static_cast<uint32_t>(ref.code) + uint32_t(kFirstInstanceId));
        ref.id = static_cast<int32_t>(ref.bits & kVMVarIdMask);
    }
    // The object values of the object-model scopes lie on the stack only when the scope is named in
    // the code itself: what the stack takes never depends on a value read from it, since the
    // load-time check of each entry's stack use could not hold otherwise and a run would read past
    // the stack.
    if (codeInWord && (ref.code == VMInstance::ObjectProperty || ref.code == VMInstance::ObjectKeyed)) {
        ref.objectValue = VM_Load<ScriptValue>(sp);
        sp += 16;
        if (ref.code == VMInstance::ObjectKeyed) {
            ref.keyValue = VM_Load<ScriptValue>(sp);
            sp += 16;
        }
    }
    return sp;
}

// The instance code as the program gave it, for messages: a code the id bias wrapped past the
// largest int (the only way a biased code falls below INT32_MIN + kFirstInstanceId) is the sum it
// stands for.
long long CodeAsGiven(const VariableReference& ref)
{
    constexpr long long kIntRange = 1LL << 32;
    if ((ref.bits & kVMVarInstanceIdBias) && ref.code < INT32_MIN + kFirstInstanceId)
        return static_cast<long long>(ref.code) + kIntRange;
    return ref.code;
}

const char* VariableName(VMContext* context, int32_t code, int32_t id)
{
    return Code_Variable_NameOf(VM_CodeName(context), code, id);
}

// Properties of the object model are named by their instance-variable ids (no code's locals).
HashedName PropertyName(int32_t id)
{
    return Code_Variable_HashedNameOf(nullptr, VMInstance::Self, id);
}

// The instance code as messages show it: self's instance id for self when self is an instance
// (a struct that a with-block or a method call made self has no id).
int32_t ShownCode(VMContext* context, int32_t code)
{
    const QMObjectBase* self = context->self;
    if (code != VMInstance::Self || !self || self->ObjectKind != ObjectKindCode::Instance)
        return code;
    return static_cast<const CInstance*>(self)->id;
}

ScriptValue* LocalSlot(VMContext* context, int32_t slot)
{
    if (!VM_FrameLocals(context) || slot < 0)
        return nullptr;
    return VM_FrameLocals(context)->GetSlot(slot);
}

bool LocalsUseNamedList(const QMObjectBase* locals)
{
    return locals->SlotCount() == 0 && locals->m_variables != nullptr;
}

// Scopes are linked by the runtime alone; the bound only keeps a damaged chain from looping.
constexpr int32_t kLongestScopeChain = 100000;

// The cell of an enclosing function's argument (-13): the packed id's bits 8-15 count the
// outer-scope links from the frame's locals, bits 0-7 give the argument, an element of the
// arguments object that the scope keeps in slot 0. Null when a link or an object is missing.
ScriptValue* OuterArgumentCell(VMContext* context, int32_t packedId)
{
    QMObjectBase* scope = VM_FrameLocals(context);
    for (int32_t depth = (packedId >> 8) & 0xFF; scope && depth > 0; --depth) scope = scope->m_nextScope;
    const ScriptValue* argumentsValue = scope ? scope->PeekSlot(0) : nullptr;
    if (!argumentsValue || !argumentsValue->Is(ValueKind::Object) || !argumentsValue->object)
        return nullptr;
    const ScriptValue* store = argumentsValue->object->PeekSlot(1);
    if (!store || !store->Is(ValueKind::Object) || !store->object)
        return nullptr;
    const int32_t argument = packedId & 0xFF;
    if (static_cast<uint32_t>(argument) >= store->object->SlotCount())
        return nullptr;
    return store->object->GetSlot(argument);
}

void ReportMissingArgumentScope(VMContext* context, int32_t packedId)
{
    VM_ErrorInContext(context, "Unable to find any instance for argument scope '%d / %d'", packedId & 0xFF,
                      (packedId >> 8) & 0xFF);
}

// A variable of self read after the frame's local slot could not be: its answer, except that a
// plain refusal keeps the local slot's index fault.
AccessResult FallBackToSelf(AccessResult local, QMObjectBase* self, const VariableReference& ref, ScriptValue& result)
{
    const AccessResult read = self ? Variable_GetById(self, ref.id, ref.index, &result) : AccessResult::Failed();
    if (read.Is(AccessFault::Failed) && local.Is(AccessFault::IndexOutOfRange))
        return local;
    return read;
}

AccessResult ReadVariable(VMContext* context, const VariableReference& ref, ScriptValue& result)
{
    const int32_t slot = ref.id - kVMScriptVariableBase;
    QMObjectBase* const self = context->self;
    switch (ref.code) {
    case VMInstance::Unset:
        return AccessResult::Done();
    case VMInstance::ScopeWalk: {
        // The frame's locals, then the scopes of the functions it was made in.
        QMObjectBase* scope = VM_FrameLocals(context);
        if (!scope)
            return AccessResult::Failed();
        AccessResult read = AccessResult::Failed();
        for (int32_t depth = 0; scope && result.Is(ValueKind::Unset) && depth < kLongestScopeChain;
             ++depth, scope = scope->m_nextScope) {
            if (slot >= 0 && static_cast<uint32_t>(slot) < scope->SlotCount())
                read = ScriptValue_ReadIndexed(result, *scope->GetSlot(slot), ref.index);
            if (result.Is(ValueKind::Unset) && scope->m_variables && scope->m_variables->ContainsId(ref.id))
                read = scope->m_variables->GetValueById(ref.id, ref.index, result);
        }
        return read;
    }
    case VMInstance::LocalOrSelf: {
        // A slot of the frame's locals answers whenever it can be read, unset or not; self only
        // when the frame has no such slot or its read fails.
        AccessResult local = AccessResult::Failed();
        const QMObjectBase* locals = slot >= 0 ? VM_FrameLocals(context) : nullptr;
        if (const ScriptValue* cell = locals != nullptr ? locals->PeekSlot(slot) : nullptr) {
            local = ScriptValue_ReadIndexed(result, *cell, ref.index);
            if (local)
                return local;
        }
        return FallBackToSelf(local, self, ref, result);
    }
    case VMInstance::Local: {
        QMObjectBase* locals = VM_FrameLocals(context);
        if (!locals)
            return AccessResult::Failed();
        if (!LocalsUseNamedList(locals)) {
            ScriptValue* cell = LocalSlot(context, slot);
            return cell ? ScriptValue_ReadIndexed(result, *cell, ref.index) : AccessResult::Failed();
        }
        return locals->m_variables->GetValueById(ref.id, ref.index, result);
    }
    case VMInstance::GlobalOrSelf:
        if (GlobalVar_IsDeclared(ref.id))
            return GlobalVar_Get(ref.id, ref.index, &result);
        return self ? Variable_GetById(self, ref.id, ref.index, &result) : AccessResult::Failed();
    case VMInstance::Global:
        return GlobalVar_Get(ref.id, ref.index, &result);
    case VMInstance::Self:
        return self ? Variable_GetById(self, ref.id, ref.index, &result) : AccessResult::Failed();
    case VMInstance::Other:
        return context->other ? Variable_GetById(context->other, ref.id, ref.index, &result) : AccessResult::Failed();
    case VMInstance::Noone:
        return AccessResult::MissingTarget();
    case VMInstance::ObjectProperty:
        if (!CoreSettings_Get().objectModelMode)
            return AccessResult::Failed();
        // Properties are named by their instance-variable ids.
        VM_ReadObjectProperty({ref.code, ref.id, ref.index}, ref.objectValue, PropertyName(ref.id), slot, result);
        return AccessResult::Done();
    case VMInstance::ObjectKeyed:
        if (!CoreSettings_Get().objectModelMode)
            return AccessResult::Failed();
        VM_ReadObjectKeyed({ref.code, ref.id, ref.index}, ref.objectValue, ref.keyValue, result);
        return AccessResult::Done();
    case VMInstance::ScopeChain:
        return ScopeVar_Get(ref.id, ref.index, &result);
    case VMInstance::OuterArgument: {
        const ScriptValue* cell = OuterArgumentCell(context, ref.id);
        if (!cell) {
            ReportMissingArgumentScope(context, ref.id);
            return AccessResult::Done();
        }
        result.Assign(*cell);
        return AccessResult::Done();
    }
    default: {
        const AccessResult read = Variable_GetOnTarget(ref.code, ref.id, ref.index, &result);
        if (read.Is(AccessFault::MissingTarget))
            VM_ErrorInContext(context, "Unable to find any instance for object index '%lld' name '%s'", CodeAsGiven(ref),
                              ObjectInstances().ObjectName(ref.code));
        return read;
    }
    }
}

// A property of an object value by variable id, the instance code in the word and no array index:
// the object model's quick forms take the common cases.
bool PlainPropertyOperand(uint32_t word, const uint32_t* operand)
{
    constexpr uint32_t kFormBits = kVMVarNoArrayIndex | kVMVarInstanceInWord | kVMVarInstanceIdBias;
    return VM_Immediate(word) == VMInstance::ObjectProperty && VM_HasOperand(word) &&
           (*operand & kFormBits) == (kVMVarNoArrayIndex | kVMVarInstanceInWord);
}

uint8_t* ReportReadAndPush(VMContext* context, const VariableReference& ref, AccessResult read, const ScriptValue& result,
                           uint8_t* sp);

[[gnu::noinline]] uint8_t* PushVariableGeneral(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context)
{
    VariableReference ref;
    sp = ReadReference(word, sp, operand, ref);

    ScriptValue result = ScriptValue::MakeUnset();
    const AccessResult read = ReadVariable(context, ref, result);
    return ReportReadAndPush(context, ref, read, result, sp);
}

// The push's messages for what its read answered, then the result pushed.
uint8_t* ReportReadAndPush(VMContext* context, const VariableReference& ref, AccessResult read, const ScriptValue& result,
                           uint8_t* sp)
{
    if (result.Is(ValueKind::Unset) && !CoreSettings_Get().objectModelMode)
        VM_ErrorInContext(context, "Variable %s.%s(%d, %d) not set before reading it.",
                          Variable_TargetObjectName(ShownCode(context, ref.code)), VariableName(context, ref.code, ref.id),
                          ref.id, ref.index);
    switch (read.fault) {
    case AccessFault::None:
        break;
    case AccessFault::IndexOutOfRange:
        VM_ErrorInContext(context, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                          read.index.row, read.index.column, read.index.rowCount, read.index.rowLength, ref.code,
                          VariableName(context, ref.code, ref.id), ref.id, ref.index);
        break;
    case AccessFault::MissingTarget:
        VM_ErrorInContext(context, "Unable to find any instance for object index '%lld' name '%s'", CodeAsGiven(ref),
                          ObjectInstances().ObjectName(ref.code));
        break;
    case AccessFault::Failed:
        VM_ErrorInContext(context, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", ShownCode(context, ref.code),
                          VariableName(context, ref.code, ref.id), ref.id, ref.index);
        break;
    }
    return VM_PushValue(sp, result);
}

// The quick read is tried before the general path, which is kept out of line.
uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context)
{
    if (CoreSettings_Get().objectModelMode && PlainPropertyOperand(word, operand)) {
        const ScriptValue objectValue = VM_Load<ScriptValue>(sp);
        const auto id = static_cast<int32_t>(*operand & kVMVarIdMask);
        ScriptValue result = ScriptValue::MakeUnset();
        if (objectValue.Is(ValueKind::Object) && objectValue.object &&
            JS_ReadOwnSlotProperty(objectValue.object, id, result))
            return VM_PushValue(sp + 16, result);
    }
    return PushVariableGeneral(word, sp, operand, context);
}

ConstantStringCache& Constants() { return ConstantStringsPass.Get(); }

void ReleaseConstantStrings(ConstantStringCache& constants)
{
    for (int32_t i = 0; i < constants.capacity; ++i) constants.entries[i] = CountedString_SafeRelease(constants.entries[i]);
}

// The record of string constant `index` with a count for the caller; null for a constant the
// host's table does not hold. Only the constant's first push under a host asks the host for it.
CountedString* ConstantString(int32_t index)
{
    const uint64_t host = VM_Host().Stamp();
    if (CountedString* const cached = VM_CachedConstantString(index, host)) [[likely]] {
        cached->AddRef();
        return cached;
    }
    ConstantStringCache& constants = Constants();
    if (constants.hostStamp != host) {
        // Another host answers with a table of its own.
        ReleaseConstantStrings(constants);
        constants.hostStamp = host;
    }
    const char* text = index >= 0 ? VM_Host().ConstantString(uint32_t(index)) : nullptr;
    if (!text)
        return nullptr;
    if (index >= constants.capacity) {
        int32_t capacity = constants.capacity == 0 ? 256 : constants.capacity;
        while (capacity <= index) capacity *= 2;
        MemoryManager::ResizeBlockRef(constants.entries, sizeof(CountedString*) * capacity, __FILE__, __LINE__);
        for (int32_t i = constants.capacity; i < capacity; ++i) constants.entries[i] = nullptr;
        constants.capacity = capacity;
    }
    CountedString*& entry = constants.entries[index];
    entry = new CountedString(text);
    entry->AddRef();
    return entry;
}

}  // namespace

bool VM_AppendConstantInPlace(ScriptValue& variable, int32_t index)
{
    if (!variable.Is(ValueKind::String) || variable.str == nullptr || variable.str->refCount != 1)
        return false;
    CountedString* constant = ConstantString(index);
    if (!constant)   // the null string adds nothing
        return variable.str->text != nullptr;
    const bool appended = CountedString_AppendInPlace(variable.str, constant->text, constant->length);
    constant->Release();
    return appended;
}

void VM_FreeConstantStrings()
{
    ReleaseConstantStrings(Constants());
    MemFree(Constants().entries);
    Constants().entries = nullptr;
    Constants().capacity = 0;
}

VM_HANDLER(VM_Push)
{
    sp = VM_EnsureRoom(sp, context, 16);
    switch (VM_FirstType(word)) {
    case VMType::Double:
    case VMType::Long:
        return VM_PushRaw(sp, VM_Load<uint64_t>(reinterpret_cast<const uint8_t*>(operand)));
    case VMType::Float:
    case VMType::Int:
    case VMType::Bool:
        return VM_PushRaw(sp, *operand);
    case VMType::String:
        return VM_PushRaw(sp, VMString_Adopt(ConstantString(static_cast<int32_t>(*operand))));
    case VMType::DebugString: {
        const char* text = VM_Host().DebugString(*operand);
        return VM_PushRaw(sp, text ? VMString_Adopt(new CountedString(text)) : kVMNullString);
    }
    case VMType::Immediate:
        return VM_PushRaw<int32_t>(sp, VM_Immediate(word));
    case VMType::Variable:
        return PushVariable(word, sp, operand, context);
    default:
        return sp;
    }
}

namespace {

uint8_t* PushSlotCopy(uint8_t* sp, VMContext* context, QMObjectBase* object, int32_t id, int32_t scope,
                      const char* format)
{
    const int32_t slot = id - kVMScriptVariableBase;
    const ScriptValue* cell = object && slot >= 0 ? object->GetSlot(slot) : nullptr;
    if (cell && !cell->NeedsRelease() && !cell->Is(ValueKind::Unset)) {
        // Numbers and the like: a plain copy, the common case.
        sp -= 16;
        std::memcpy(sp, cell, 16);
        return sp;
    }
    ScriptValue value = ScriptValue::MakeUnset();
    if (cell)
        value.InitCopy(*cell);
    if (value.Is(ValueKind::Unset))
        VM_ErrorInContext(context, format, Code_Variable_NameOf(VM_CodeName(context), scope, id), id, INT_MIN);
    return VM_PushValue(sp, value);
}

}  // namespace

VM_HANDLER(VM_DoPushLocal)
{
    (void)word;
    sp = VM_EnsureRoom(sp, context, 16);
    return PushSlotCopy(sp, context, VM_FrameLocals(context), static_cast<int32_t>(*operand & kVMVarIdMask), VMInstance::Local,
                        "local variable %s(%d, %d) not set before reading it.");
}

VM_HANDLER(VM_DoPushGlobal)
{
    (void)word;
    sp = VM_EnsureRoom(sp, context, 16);
    return PushSlotCopy(sp, context, GlobalVar_Object(), static_cast<int32_t>(*operand & kVMVarIdMask),
                        VMInstance::Global, "global variable %s(%d, %d) not set before reading it.");
}

VM_HANDLER(VM_DoPushBuiltin)
{
    (void)word;
    sp = VM_EnsureRoom(sp, context, 16);
    const int32_t index = static_cast<int32_t>(*operand & kVMVarIdMask);
    ScriptValue value;
    std::memset(&value, 0, sizeof value);
    if (index < BuiltinVariable_Count()) {
        const BuiltinVariable* row = BuiltinVariable_Row(index);
        if (row && row->getter)
            row->getter(nullptr, NoArrayIndex, &value);
    } else {
        VM_ErrorInContext(context, "DoPushBuiltin :: variable index is out of range %d max is %d", index,
                          BuiltinVariable_Count());
    }
    return VM_PushValue(sp, value);
}

namespace {

// Takes a value element of `type` off the stack for a store. Answers false for a type that cannot
// be stored; `int64AsReal` stores int64 elements as reals (the value-on-top form).
bool TakeValue(uint32_t type, uint8_t*& sp, ScriptValue& value, bool int64AsReal)
{
    value = ScriptValue::MakeUndefined();
    switch (type) {
    case VMType::Double:
        value = ScriptValue::MakeReal(VM_Load<double>(sp));
        sp += 8;
        return true;
    case VMType::Int:
        value = ScriptValue::MakeReal(VM_Load<int32_t>(sp));
        sp += 4;
        return true;
    case VMType::Long:
        value = int64AsReal ? ScriptValue::MakeReal(static_cast<double>(VM_Load<int64_t>(sp)))
                            : ScriptValue::MakeInt64(VM_Load<int64_t>(sp));
        sp += 8;
        return true;
    case VMType::Bool:
        value = ScriptValue::MakeBool(VM_Load<int32_t>(sp) != 0);
        sp += 4;
        return true;
    case VMType::Variable:
        value = VM_Load<ScriptValue>(sp);
        sp += 16;
        return true;
    case VMType::String:
        value = ScriptValue::MakeUndefined();
        value.str = VMString_Take(VM_Load<uint32_t>(sp));
        value.kindWord = ValueKind::String;
        sp += 4;
        return true;
    default:
        return false;
    }
}

uint8_t* PushDeletionResult(uint8_t* sp, bool deleted) { return VM_PushValue(sp, ScriptValue::MakeBool(deleted)); }

// Stores (or deletes) through the locals object.
AccessResult StoreLocal(VMContext* context, const VariableReference& ref, const ScriptValue& value, bool deletion,
                        uint8_t*& sp)
{
    QMObjectBase* locals = VM_FrameLocals(context);
    const int32_t slot = ref.id - kVMScriptVariableBase;
    if (!locals || slot < 0) {
        if (deletion)
            sp = PushDeletionResult(sp, false);
        return AccessResult::Done();
    }
    if (LocalsUseNamedList(locals)) {
        if (!deletion)
            return locals->m_variables->SetValueById(ref.id, ref.index, value);
        sp = PushDeletionResult(sp, false);
        return AccessResult::Done();
    }
    ScriptValue* cell = locals->GetSlot(slot);
    if (!deletion)
        return ScriptValue_WriteIndexed(*cell, value, ref.index);
    sp = PushDeletionResult(sp, cell->Is(ValueKind::Undefined));
    return AccessResult::Done();
}

// The scope walk (-12): the frame's locals, then the scopes of the functions it was made in; the
// first scope that holds the variable takes the store.
AccessResult StoreScopeWalk(VMContext* context, const VariableReference& ref, const ScriptValue& value, bool deletion,
                            uint8_t*& sp)
{
    QMObjectBase* scope = VM_FrameLocals(context);
    const int32_t slot = ref.id - kVMScriptVariableBase;
    if (!scope) {
        if (deletion)
            sp = PushDeletionResult(sp, false);
        return AccessResult::Done();
    }
    for (int32_t depth = 0; scope && depth < kLongestScopeChain; ++depth, scope = scope->m_nextScope) {
        if (slot >= 0 && static_cast<uint32_t>(slot) < scope->SlotCount()) {
            ScriptValue* cell = scope->GetSlot(slot);
            if (!cell->Is(ValueKind::Unset)) {
                if (!deletion)
                    return ScriptValue_WriteIndexed(*cell, value, ref.index);
                const bool configurable = (cell->flags & ValueFlag::Configurable) != 0;
                if (configurable)
                    cell->SetUndefined();
                sp = PushDeletionResult(sp, configurable);
                return AccessResult::Done();
            }
        }
        if (scope->m_variables && scope->m_variables->ContainsId(ref.id)) {
            if (!deletion)
                return scope->m_variables->SetValueById(ref.id, ref.index, value);
            ScriptValue current = ScriptValue::MakeUndefined();
            scope->m_variables->GetValueById(ref.id, NoArrayIndex, current);
            sp = PushDeletionResult(sp, current.Is(ValueKind::Undefined));
            current.Release();
            return AccessResult::Done();
        }
    }
    if (deletion)
        sp = PushDeletionResult(sp, false);
    return AccessResult::Failed();
}

// An enclosing function's argument (-13) takes the value with its flags; it cannot be deleted.
void StoreOuterArgument(VMContext* context, const VariableReference& ref, const ScriptValue& value, bool deletion,
                        uint8_t*& sp)
{
    if (deletion) {
        sp = PushDeletionResult(sp, false);
        return;
    }
    ScriptValue* cell = OuterArgumentCell(context, ref.id);
    if (!cell) {
        ReportMissingArgumentScope(context, ref.id);
        return;
    }
    cell->Assign(value);
}

// A write of a global: a global object that is missing has reported its own error, so only an index
// fault is left for the instruction to report.
AccessResult StoreGlobal(const VariableReference& ref, const ScriptValue& value)
{
    const AccessResult written = GlobalVar_Set(ref.id, ref.index, &value);
    return written.Is(AccessFault::IndexOutOfRange) ? written : AccessResult::Done();
}

void Declare(VMContext* context, const VariableReference& ref)
{
    QMObjectBase* locals = VM_FrameLocals(context);
    if (ref.code != VMInstance::ScopeWalk || ref.id == kVMScriptVariableBase || !locals)
        return;
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    if (LocalsUseNamedList(locals)) {
        locals->m_variables->SetValueById(ref.id, NoArrayIndex, undefined);
    } else if (ref.id >= kVMScriptVariableBase) {
        ScriptValue_WriteIndexed(*locals->GetSlot(ref.id - kVMScriptVariableBase), undefined, NoArrayIndex);
    }
}

// Moves the top element (of the second type) down below the n bytes under it.
uint8_t* MoveElementDown(uint32_t word, uint8_t* sp, VMContext* context)
{
    sp = VM_EnsureRoom(sp, context, 512);
    const int32_t size = VM_StackElementSize(VM_SecondType(word));
    const int32_t below = 4 * static_cast<int8_t>(word & 0xFF);
    uint8_t* const end = VM_EmptyStack(context);
    if (size > 0 && below > 0 && sp + size + below <= end) {
        uint8_t element[16];
        std::memcpy(element, sp, static_cast<size_t>(size));
        std::memmove(sp, sp + size, static_cast<size_t>(below));
        std::memcpy(sp + below, element, static_cast<size_t>(size));
    }
    uint8_t* moved = sp + 4 * static_cast<int8_t>((word >> 8) & 0xFF);
    return moved >= context->stackBlock && moved <= end ? moved : sp;
}

void ReportWrite(VMContext* context, const VariableReference& ref, AccessResult written);

[[gnu::noinline]] uint8_t* PopGeneral(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context)
{
    const uint32_t form = VM_FirstType(word);
    if (form == VMType::Immediate)
        return MoveElementDown(word, sp, context);
    if (form != VMType::Int && form != VMType::Variable) {
        VM_ErrorInContext(context, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint32_t valueType = VM_SecondType(word);
    sp = VM_EnsureRoom(sp, context, 16);
    ScriptValue value = ScriptValue::MakeUndefined();
    bool deletion = false;
    if (form == VMType::Int) {
        if (!TakeValue(valueType, sp, value, true)) {
            VM_ErrorInContext(context, "Pop :: Execution Engine");
            return sp;
        }
    }
    VariableReference ref;
    sp = ReadReference(word, sp, operand, ref);
    if (form == VMType::Int && (ref.bits & kVMVarNotConfigurable))
        value.flags &= ~ValueFlag::Configurable;
    if (form == VMType::Variable) {
        if (valueType == VMType::Declare) {
            Declare(context, ref);
            return sp;
        }
        deletion = valueType == VMType::Delete;
        if (!deletion && !TakeValue(valueType, sp, value, false)) {
            VM_ErrorInContext(context, "Pop :: Execution Engine");
            return sp;
        }
    }

    AccessResult written = AccessResult::Done();
    QMObjectBase* const self = context->self;
    const bool objectOperands = ref.code == VMInstance::ObjectProperty || ref.code == VMInstance::ObjectKeyed;
    if (CoreSettings_Get().objectModelMode) {
        if (deletion && objectOperands && ref.objectValue.Is(ValueKind::Unset)) {
            JS_ThrowReferenceError("Cannot find variable to delete");
            return sp;
        }
        // A value that names nothing is stored nowhere, whatever the variable's scope.
        if (!deletion && value.Is(ValueKind::Unset)) {
            char message[512];
            std::snprintf(message, sizeof message, "Attempting to set variable %s to an invalid value",
                          VariableName(context, ref.code, ref.id));
            JS_ThrowReferenceError(message);
            return sp;
        }
    }
    if (CoreSettings_Get().objectModelMode && objectOperands) {
        bool deleted = false;
        if (ref.code == VMInstance::ObjectProperty)
            VM_WriteObjectProperty(ref.objectValue, PropertyName(ref.id), ref.id - kVMScriptVariableBase, value,
                                   deletion, deleted);
        else
            VM_WriteObjectKeyed(ref.objectValue, ref.keyValue, value, deletion, deleted);
        value.Release();
        if (deletion && !JS_Unwinding())
            sp = PushDeletionResult(sp, deleted);
        return sp;
    }
    switch (ref.code) {
    case VMInstance::ScopeWalk:
        written = StoreScopeWalk(context, ref, value, deletion, sp);
        break;
    case VMInstance::ScopeChain:
        if (deletion)
            sp = PushDeletionResult(sp, ScopeVar_Delete(ref.id, ref.index));
        else
            written = ScopeVar_Set(ref.id, ref.index, &value);
        break;
    case VMInstance::OuterArgument:
        StoreOuterArgument(context, ref, value, deletion, sp);
        break;
    case VMInstance::Local:
        written = StoreLocal(context, ref, value, deletion, sp);
        break;
    case VMInstance::Global:
        if (deletion)
            sp = PushDeletionResult(sp, false);
        else
            written = StoreGlobal(ref, value);
        break;
    case VMInstance::LocalOrSelf:
    case VMInstance::GlobalOrSelf:
        if (deletion)
            sp = PushDeletionResult(sp, false);
        else if (GlobalVar_IsDeclared(ref.id))
            written = StoreGlobal(ref, value);
        else
            written = self ? Variable_SetById(self, ref.id, ref.index, &value) : AccessResult::Failed();
        break;
    case VMInstance::Self:
    case VMInstance::Other: {
        QMObjectBase* target = ref.code == VMInstance::Self ? self : context->other;
        if (deletion)
            sp = PushDeletionResult(sp, false);
        else
            written = target ? Variable_SetById(target, ref.id, ref.index, &value) : AccessResult::Failed();
        break;
    }
    default:
        if (deletion) {
            // Nothing here can be deleted: the instruction answers false.
            sp = PushDeletionResult(sp, false);
        } else if (ref.code >= 0) {
            written = Variable_SetOnTarget(ref.code, ref.id, ref.index, &value);
        } else {
            VM_ErrorInContext(context, "Pop :: Execution Error - Variable references invalid object (%lld).%s", CodeAsGiven(ref),
                              VariableName(context, ref.code, ref.id));
        }
        break;
    }

    if (!deletion)
        ReportWrite(context, ref, written);
    value.Release();
    return sp;
}

// The pop's messages for what its store answered.
void ReportWrite(VMContext* context, const VariableReference& ref, AccessResult written)
{
    if (written.Is(AccessFault::IndexOutOfRange))
        VM_ErrorInContext(context, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                          written.index.row, written.index.column, written.index.rowCount,
                          written.index.rowLength, ref.code, VariableName(context, ref.code, ref.id), ref.id,
                          ref.index);
    else if (!written)
        VM_ErrorInContext(context, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                          VariableName(context, ref.code, ref.id));
}

}  // namespace

uint8_t* VM_FinishSelfVariableRead(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context, bool read,
                                   const ScriptValue& result)
{
    VariableReference ref;
    sp = ReadReference(word, sp, operand, ref);
    return ReportReadAndPush(context, ref, AccessResult::Of(read), result, sp);
}

void VM_ReportSelfVariableWriteRefused(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context)
{
    VariableReference ref;
    ReadReference(word, sp, operand, ref);
    ReportWrite(context, ref, AccessResult::Failed());
}

// The quick write is tried before the general path, which is kept out of line.
VM_HANDLER(VM_Pop)
{
    if (VM_FirstType(word) == VMType::Variable && VM_SecondType(word) == VMType::Variable && CoreSettings_Get().objectModelMode &&
        PlainPropertyOperand(word, operand)) {
        // pop.v.v: the object value on top, the value below it.
        const ScriptValue objectValue = VM_Load<ScriptValue>(sp);
        ScriptValue stored = VM_Load<ScriptValue>(sp + 16);
        const auto id = static_cast<int32_t>(*operand & kVMVarIdMask);
        if (objectValue.Is(ValueKind::Object) && objectValue.object && !stored.Is(ValueKind::Unset) &&
            JS_WriteOwnSlotProperty(objectValue.object, id, stored)) {
            stored.Release();
            return sp + 32;
        }
    }
    return PopGeneral(word, sp, operand, context);
}

VM_HANDLER(VM_DoPopLocal)
{
    (void)word;
    const uint32_t bits = *operand;
    int32_t index = NoArrayIndex;
    if (!(bits & kVMVarNoArrayIndex)) {
        index = VM_Load<int32_t>(sp);
        sp += 4;
    }
    if (!(bits & kVMVarInstanceInWord))
        sp += 4;
    ScriptValue value = VM_Load<ScriptValue>(sp);
    sp += 16;
    const int32_t id = static_cast<int32_t>(bits & kVMVarIdMask);
    const int32_t slot = id - kVMScriptVariableBase;
    if (QMObjectBase* locals = VM_FrameLocals(context)) {
        if (LocalsUseNamedList(locals))
            locals->m_variables->SetValueById(id, index, value);
        else if (slot >= 0)
            ScriptValue_WriteIndexed(*locals->GetSlot(slot), value, index);
    }
    value.Release();
    return sp;
}

VM_HANDLER(VM_DoPopNull)
{
    (void)operand;
    (void)context;
    if (word >= kVMBreakWord) {
        if ((word & 0xFFFFu) == kVMBreakArrayIndexCheck) {
            const int32_t index = VM_Load<int32_t>(sp);
            if (index < 0)
                VM_ErrorInContext(context, "Array index must be +'ve");
            else if (index >= kVMArrayIndexLimit)
                VM_ErrorInContext(context, "Array index must be < %d", kVMArrayIndexLimit);
        }
        return sp;   // other breaks are the debugger's: nothing to do while no debugger steps the code
    }
    const uint32_t type = VM_FirstType(word);
    // Discarding a value that names nothing is an exception of the object model.
    if (type == VMType::Variable && CoreSettings_Get().objectModelMode && VM_Load<ScriptValue>(sp).Is(ValueKind::Unset))
        JS_ThrowReferenceError("DoPopNull : Could not find variable");
    return sp + VM_ReleaseElement(type, sp);
}
