#include "script/object/lib/scope_variables.h"

#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"

namespace {

// A chain longer than this has a cycle in its links: the walk stops there.
constexpr int32_t kLongestChain = 10000;
constexpr uint32_t kNewVariableFlags = ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable;

// The name of the id, looked up once, when a named list is first asked.
class LazyName {
public:
    explicit LazyName(int32_t id) : m_id(id) {}
    const char* Get()
    {
        if (!m_name)
            m_name = Code_Variable_NameOf(nullptr, kScopeArgument, m_id);
        return m_name;
    }

private:
    int32_t m_id;
    const char* m_name = nullptr;
};

// Variables live in the slot array of a scope made with one (the global object, a call's locals),
// never in an array an ordinary object kept from its earlier life.
bool HasSlotArray(const QMObjectBase& scope) { return scope.HasRequestedDenseSlots() && scope.SlotCount() > 0; }

// The scope's slot cell of the id when it exists (never created here).
ScriptValue* SlotCell(const QMObjectBase& scope, int32_t id)
{
    const int64_t slot = static_cast<int64_t>(id) - kGameVariableIdBase;
    return slot >= 0 && slot < scope.SlotCount() ? scope.PeekSlot(static_cast<int32_t>(slot)) : nullptr;
}

VariableListNode* NamedEntry(const QMObjectBase& scope, LazyName& name)
{
    return scope.m_variables ? scope.m_variables->FindByName(name.Get()) : nullptr;
}

bool Holds(const ScriptValue* cell) { return cell && !cell->Is(ValueKind::Unset); }

// The cell that holds the variable in the first scope that has it, and that scope.
struct FoundCell {
    QMObjectBase* scope = nullptr;
    ScriptValue* cell = nullptr;
    VariableListNode* entry = nullptr;  // set when the cell is a named entry's value
};

FoundCell FindHolder(int32_t id, LazyName& name)
{
    QMObjectBase* scope = ScopeChain_Head();
    for (int32_t depth = 0; scope && depth < kLongestChain; ++depth, scope = scope->m_nextScope) {
        if (HasSlotArray(*scope)) {
            ScriptValue* cell = SlotCell(*scope, id);
            if (Holds(cell))
                return {scope, cell, nullptr};
        }
        if (VariableListNode* entry = NamedEntry(*scope, name); entry && Holds(&entry->value))
            return {scope, &entry->value, entry};
    }
    return {};
}

}  // namespace

AccessResult ScopeVar_Get(int32_t id, int32_t packedIndex, ScriptValue* out)
{
    out->Release();
    *out = ScriptValue::MakeUnset();
    LazyName name(id);
    AccessResult lastSlotRead = AccessResult::Failed();
    QMObjectBase* foundIn = nullptr;
    QMObjectBase* scope = ScopeChain_Head();
    for (int32_t depth = 0; scope && depth < kLongestChain; ++depth, scope = scope->m_nextScope) {
        if (HasSlotArray(*scope)) {
            const ScriptValue* cell = SlotCell(*scope, id);
            // An unset slot reads as unset whatever the index: the walk goes on outwards.
            lastSlotRead = Holds(cell) ? ScriptValue_ReadIndexed(*out, *cell, packedIndex) : AccessResult::Done();
            if (!out->Is(ValueKind::Unset)) {
                foundIn = scope;
                break;
            }
        }
        if (const VariableListNode* entry = NamedEntry(*scope, name); entry && Holds(&entry->value)) {
            ScriptValue_ReadIndexed(*out, entry->value, packedIndex);
            foundIn = scope;
            break;
        }
    }
    if (foundIn && JS_IsAccessorValue(*out)) {
        const ScriptValue accessor = *out;
        *out = ScriptValue::MakeUndefined();
        JS_CallGetter(foundIn, *out, accessor);
    }
    if (!out->Is(ValueKind::Unset))
        return AccessResult::Done();
    if (GlobalVar_FunctionObjectOfName(name.Get(), out))
        return AccessResult::Done();
    return lastSlotRead;
}

AccessResult ScopeVar_Set(int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    LazyName name(id);
    FoundCell found = FindHolder(id, name);
    if (!found.cell) {
        QMObjectBase* head = ScopeChain_Head();
        if (!head)
            return AccessResult::Failed();
        if (HasSlotArray(*head) && id >= kGameVariableIdBase && id - kGameVariableIdBase < int64_t(head->SlotCount())) {
            found = {head, head->GetSlot(id - kGameVariableIdBase), nullptr};
        } else if (head->m_variables) {
            // Created under the name, where reads look for it.
            VariableListNode* entry = VariableListNode_CreateByName(name.Get());
            head->m_variables->Add(entry);
            found = {head, &entry->value, entry};
        } else {
            return AccessResult::Failed();
        }
    }
    if (JS_IsAccessorValue(*found.cell)) {
        // The cell itself goes to the setter: a property with only a getter becomes undefined.
        ScriptValue argument = ScriptValue::MakeUndefined();
        argument.InitCopy(*value);
        JS_CallSetter(found.scope, argument, *found.cell);
        argument.Release();
        return AccessResult::Done();
    }
    ScriptValue& cell = *found.cell;
    const uint32_t flags = cell.flags;
    const bool wasUnset = cell.kindWord == ValueKind::Unset;
    const AccessResult written = ScriptValue_WriteIndexed(cell, *value, packedIndex);
    cell.flags = wasUnset ? kNewVariableFlags : flags;
    return written;
}

bool ScopeVar_Delete(int32_t id, int32_t packedIndex)
{
    LazyName name(id);
    QMObjectBase* scope = ScopeChain_Head();
    for (int32_t depth = 0; scope && depth < kLongestChain; ++depth, scope = scope->m_nextScope) {
        if (HasSlotArray(*scope)) {
            if (ScriptValue* cell = SlotCell(*scope, id); Holds(cell)) {
                ScriptValue current = ScriptValue::MakeUnset();
                const bool held = ScriptValue_ReadIndexed(current, *cell, packedIndex).Ok() && !current.Is(ValueKind::Unset);
                const bool configurable = (current.flags & ValueFlag::Configurable) != 0;
                current.Release();
                if (held) {
                    if (!configurable)
                        return false;
                    ScriptValue_WriteIndexed(*cell, ScriptValue::MakeUnset(), packedIndex);
                    return true;
                }
            }
        }
        if (VariableListNode* entry = NamedEntry(*scope, name); entry && Holds(&entry->value)) {
            if ((entry->value.flags & ValueFlag::Configurable) == 0)
                return false;
            scope->m_variables->Remove(entry);
            return true;
        }
    }
    return true;
}
