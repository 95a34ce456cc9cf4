#pragma once
// The script-object runtime's built-in objects (the constructors, the prototypes and the global
// side object with a function object per built-in function), made once and kept across the
// container harness's runs instead of being made for every object-model container and deleted
// after it: making and deleting them was most of a run's time.
//
// A few sets are kept (games register different rows), each made by the first run that no kept
// set fits. A kept set stands in for a new one only where a new one would come out the same:
//   - the built-in registry (functions, constants, built-in variables) is the one they were made
//     from, row for row;
//   - new objects would get the same number of slots (the instance variable count), and no name
//     of a kept property, nor of a global property they set, is a variable with a slot of the
//     objects or of the global object, so every property lives in the objects' named lists;
//   - it is the run's first making of the built-in objects and the global object's named list is
//     still empty.
// A set is only made by a run in which no variable is named below those slot counts, so that
// every property it holds is in a named list, where the check above can see its name.
// Otherwise the objects are made as the runner makes them, and deleted after the run. The global
// object is the container's own in every run: the kept set's global properties are written into
// it in the order they were first written, through the same property writes.
//
// The kept objects are never changed while a container is loaded (no game code runs there); the
// harness test compares the world loaded with a kept set against the world of a fresh one.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/constants.h"
#include "core/gc_object_table.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/object_runtime.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "runner/load/object_model_service.h"
#include "script/code.h"
#include "script/object/lib/global_object.h"
#include "script/object/runtime_state.h"

class KeptBuiltinObjects {
public:
    // Puts the harness's object model and object runtime in place of those the wiring installed
    // (call after Runner_Wire); both pass every other request on to them.
    void InstallOver(ObjectModelService& model, ObjectRuntimeService& runtime)
    {
        if (&model != &m_model) m_model.inner = &model;
        if (&runtime != &m_runtime) m_runtime.inner = &runtime;
        m_model.keeper = this;
        m_runtime.keeper = this;
        m_madeThisRun = false;
        m_runStart = GCObjectTable::Hint();
        ObjectModel.Install(&m_model);
        ObjectRuntime.Install(&m_runtime);
    }
    // Puts back the two the wiring installed.
    void Uninstall()
    {
        ObjectModel.Install(m_model.inner);
        ObjectRuntime.Install(m_runtime.inner);
    }

    // Drops the kept set without deleting its objects: for a run whose own deletion of every
    // remaining object takes the kept ones too.
    void Forget()
    {
        for (Set& set : m_sets) {
            for (Property& property : set.globals) property.value.Release();
            for (ScriptValue& constant : set.constants) constant.Release();
        }
        m_sets.clear();
        m_kept.clear();
        m_keptCount = 0;
        m_madeThisRun = false;
        m_inUse = -1;
    }

    bool Holding() const { return !m_sets.empty(); }
    // Kept objects that are not this run's built-in objects: they wait in the collector's table.
    int32_t Waiting() const { return m_keptCount - (m_inUse >= 0 ? m_sets[size_t(m_inUse)].objects : 0); }
    // Runs in which the kept set stood in for new objects, for the harness test.
    int Reuses() const { return m_reuses; }

private:
    struct Property {
        std::string name;
        ScriptValue value = ScriptValue::MakeUndefined();
        bool isGlobalItself = false;
    };
    // A registry row as the side object reads it (rows are copied into the registry's own table,
    // so they are compared by their contents).
    struct FunctionRow {
        bool present = false;
        char name[sizeof(BuiltinFunction::name)] = {};
        BuiltinHandler handler = nullptr;
        int32_t argumentCount = 0;

        static FunctionRow At(int32_t index)
        {
            FunctionRow out;
            const BuiltinFunction* row = nullptr;
            Code_Function_GetInfo(index, row, out.handler, out.argumentCount);
            if (row) {
                out.present = true;
                std::memcpy(out.name, row->name, sizeof out.name);
            }
            return out;
        }
        bool operator==(const FunctionRow& other) const
        {
            return present == other.present && handler == other.handler && argumentCount == other.argumentCount &&
                   std::strncmp(name, other.name, sizeof name) == 0;
        }
    };

    // One kept set and what it was made from.
    struct Set {
        int32_t objects = 0;
        int32_t bareSlots = 0;
        std::vector<std::string> names;
        std::vector<Property> globals;   // in the order of their first writes, per bucket
        JSRuntimeState runtime;
        std::vector<FunctionRow> functions;
        std::vector<ScriptValue> constants;
        std::vector<const BuiltinVariable*> variables;
    };
    struct Model final : ObjectModelService {
        ObjectModelService* inner = nullptr;
        KeptBuiltinObjects* keeper = nullptr;
        void CreateBuiltinObjects() override { keeper->Create(*inner); }
        void BuildResourceObject() override { inner->BuildResourceObject(); }
        void AddBuiltinAccessors(CInstance& instance) override { inner->AddBuiltinAccessors(instance); }
        void CollectGarbage() override { inner->CollectGarbage(); }
    };

    struct Runtime final : ObjectRuntimeService {
        ObjectRuntimeService* inner = nullptr;
        KeptBuiltinObjects* keeper = nullptr;
        double ToNumber(const ScriptValue& object) override { return inner->ToNumber(object); }
        void AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& object) override
        {
            inner->AppendText(cursor, buffer, capacity, object);
        }
        bool IsWhiteSpace(uint32_t codePoint) override { return inner->IsWhiteSpace(codePoint); }
        bool IsExtensible(const QMObjectBase& object) override { return inner->IsExtensible(object); }
        bool MakeFunctionObject(BuiltinHandler handler, ScriptValue* out) override
        {
            return inner->MakeFunctionObject(handler, out);
        }
        void DeleteRemainingObjects() override { keeper->DeleteRemaining(*inner); }
    };

    static int32_t BareSlotCount()
    {
        const int32_t count = InstanceRecordState_Get().variableCount;
        return count > 2 ? count : 2;
    }

    void Create(ObjectModelService& inner)
    {
        const bool first = !m_madeThisRun;
        m_madeThisRun = true;
        QMObjectBase* global = GlobalVar_Object();
        const bool emptyGlobal = global && (!global->m_variables || global->m_variables->Count() == 0);
        if (!first || !emptyGlobal) {
            inner.CreateBuiltinObjects();
            return;
        }
        for (size_t i = 0; i < m_sets.size(); ++i) {
            if (Fits(m_sets[i], *global)) {
                Reuse(m_sets[i], *global);
                m_inUse = int32_t(i);
                return;
            }
        }
        if (m_sets.size() >= kMostSets) {
            inner.CreateBuiltinObjects();
            return;
        }
        std::unordered_set<QMObjectBase*> before;
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i)
            if (QMObjectBase* object = GCObjectTable::At(i)) before.insert(object);
        inner.CreateBuiltinObjects();
        Capture(*global, before);
    }

    // Keeps what this making made, when every property landed in a named list.
    void Capture(QMObjectBase& global, const std::unordered_set<QMObjectBase*>& before)
    {
        std::vector<QMObjectBase*> made;
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i) {
            QMObjectBase* object = GCObjectTable::At(i);
            if (object && !before.count(object)) made.push_back(object);
        }
        // A property the making put in a slot would have no name in a list to check later: a set
        // is only made while no variable has a name below the slot counts.
        if (!NoNamedSlots(global)) return;
        Set set;
        set.objects = int32_t(made.size());
        for (QMObjectBase* object : made) AddNames(*object, set.names);
        AddNames(global, set.names);
        set.bareSlots = BareSlotCount();
        if (!NamesStayInLists(set, global)) return;
        ReadRegistry(set);
        set.runtime = JSRuntime_Get();
        set.runtime.pendingException = ScriptValue::MakeUndefined();
        if (global.m_variables) {
            for (int32_t bucket = 0; bucket < kVariableListBuckets; ++bucket) {
                // A bucket's head is its newest node: its first writes come last.
                std::vector<const VariableListNode*> nodes;
                for (const VariableListNode* node = global.m_variables->Bucket(bucket); node; node = node->bucketNext)
                    nodes.push_back(node);
                for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
                    Property property;
                    const char* name = ScriptValue_GetText((*node)->key);
                    property.name = name ? name : "";
                    property.isGlobalItself = (*node)->value.Is(ValueKind::Object) && (*node)->value.object == &global;
                    if (!property.isGlobalItself) property.value.Assign((*node)->value);
                    property.value.flags = (*node)->value.flags;
                    set.globals.push_back(std::move(property));
                }
            }
        }
        if (m_kept.size() < size_t(GCObjectTable::Capacity())) m_kept.resize(size_t(GCObjectTable::Capacity()), nullptr);
        for (QMObjectBase* object : made) {
            m_kept[size_t(object->m_gcIndex)] = object;
            ++m_keptCount;
        }
        m_sets.push_back(std::move(set));
        m_inUse = int32_t(m_sets.size()) - 1;
    }

    // Slots are named per scope from format 15 on. Before it only the format-15 variable chunk
    // fills those tables and every run frees them at its end, so no name finds a slot.
    static bool NoNamedSlots(const QMObjectBase& global)
    {
        if (!Code_Build().bytecodeFormat15) return true;
        const int32_t globalSlots = int32_t(global.SlotCount());
        const int32_t instanceSlots = globalSlots > BareSlotCount() ? globalSlots : BareSlotCount();
        for (int32_t slot = 0; slot < instanceSlots; ++slot)
            if (!Unnamed(kScopeSelf, slot) || (slot < globalSlots && !Unnamed(kScopeGlobal, slot))) return false;
        return true;
    }

    static bool Unnamed(int32_t scope, int32_t slot)
    {
        const char* name = Code_Variable_NameOfId(nullptr, scope, kGameVariableIdBase + slot);
        return !name || std::strcmp(name, "<unknown variable>") == 0;
    }

    static void AddNames(const QMObjectBase& object, std::vector<std::string>& names)
    {
        if (!object.m_variables) return;
        for (int32_t bucket = 0; bucket < kVariableListBuckets; ++bucket)
            for (const VariableListNode* node = object.m_variables->Bucket(bucket); node; node = node->bucketNext)
                if (const char* name = node->key.Is(ValueKind::String) ? ScriptValue_GetText(node->key) : nullptr)
                    names.emplace_back(name);
    }

    // No kept name is a variable with a slot of a bare object or of the global object.
    static bool NamesStayInLists(const Set& set, const QMObjectBase& global)
    {
        const int32_t globalSlots = int32_t(global.SlotCount());
        const int32_t instanceSlots = globalSlots > set.bareSlots ? globalSlots : set.bareSlots;
        for (const std::string& name : set.names) {
            const int32_t globalSlot = Code_Variable_GlobalSlotOf(name.c_str());
            const int32_t instanceSlot = Code_Variable_InstanceSlotOf(name.c_str());
            if ((globalSlot >= 0 && globalSlot < globalSlots) || (instanceSlot >= 0 && instanceSlot < instanceSlots))
                return false;
        }
        return true;
    }

    static void ReadRegistry(Set& set)
    {
        for (int32_t i = 0; i < Code_Function_Count(); ++i) set.functions.push_back(FunctionRow::At(i));
        for (int32_t i = 0; i < Code_Constant_Count(); ++i) {
            ScriptValue& value = set.constants.emplace_back(ScriptValue::MakeUndefined());
            if (const ScriptValue* constant = Code_Constant_ValueAt(i)) value.Assign(*constant);
        }
        for (int32_t i = 0; i < BuiltinVariable_Count(); ++i) set.variables.push_back(BuiltinVariable_Row(i));
    }

    static bool SameRegistry(const Set& set)
    {
        if (Code_Function_Count() != int32_t(set.functions.size()) || Code_Constant_Count() != int32_t(set.constants.size()) ||
            BuiltinVariable_Count() != int32_t(set.variables.size()))
            return false;
        for (int32_t i = 0; i < int32_t(set.functions.size()); ++i)
            if (!(FunctionRow::At(i) == set.functions[size_t(i)])) return false;
        for (int32_t i = 0; i < int32_t(set.constants.size()); ++i) {
            const ScriptValue* constant = Code_Constant_ValueAt(i);
            const ScriptValue& kept = set.constants[size_t(i)];
            if (!constant || constant->Kind() != kept.Kind()) return false;
            if (kept.Is(ValueKind::String)) {
                const char* a = ScriptValue_GetText(*constant);
                const char* b = ScriptValue_GetText(kept);
                if (std::string(a ? a : "") != (b ? b : "")) return false;
            } else if (constant->i64 != kept.i64) {
                return false;
            }
        }
        for (int32_t i = 0; i < int32_t(set.variables.size()); ++i)
            if (BuiltinVariable_Row(i) != set.variables[size_t(i)]) return false;
        return true;
    }

    static bool Fits(const Set& set, const QMObjectBase& global)
    {
        return BareSlotCount() == set.bareSlots && SameRegistry(set) && NamesStayInLists(set, global);
    }

    void Reuse(const Set& set, QMObjectBase& global)
    {
        const ScriptValue pending = JSRuntime_Get().pendingException;
        const bool thrown = JSRuntime_Get().thrown, unwinding = JSRuntime_Get().unwinding;
        VMContext* catchingRun = JSRuntime_Get().catchingRun;
        VMContext* unwindStop = JSRuntime_Get().unwindStop;
        JSRuntime_Get() = set.runtime;
        JSRuntime_Get().pendingException = pending;
        JSRuntime_Get().thrown = thrown;
        JSRuntime_Get().unwinding = unwinding;
        JSRuntime_Get().catchingRun = catchingRun;
        JSRuntime_Get().unwindStop = unwindStop;
        if (!global.m_variables) global.m_variables = new CVariableList();
        for (const Property& property : set.globals) {
            if (property.isGlobalItself) {
                ScriptValue self = ScriptValue::MakeUndefined();
                self.SetObject(&global);
                global.SetPropertyValue(property.name.c_str(), self, property.value.flags);
            } else {
                global.SetPropertyValue(property.name.c_str(), property.value, property.value.flags);
            }
        }
        global.m_nextScope = JSRuntime_Get().globalSideObject;
        if (JSRuntime_Get().globalSideObject) JSRuntime_Get().globalSideObject->m_nextScope = nullptr;
        ++m_reuses;
    }

    bool Kept(const QMObjectBase* object) const
    {
        const int32_t index = object->m_gcIndex;
        return index >= 0 && index < int32_t(m_kept.size()) && m_kept[size_t(index)] == object;
    }

    // As the runtime deletes the objects left at the end of a pass, the kept ones aside.
    void DeleteRemaining(ObjectRuntimeService& inner)
    {
        m_madeThisRun = false;
        m_inUse = -1;
        if (!Holding()) {
            inner.DeleteRemainingObjects();
            return;
        }
        JSRuntime_Reset();
        // Nothing is freed while the kept set is loaded, so every object beyond the kept ones is
        // the run's own. The table put them in free entries from where the run began on, so the
        // walk starts there and ends once it has met them all (at worst after the whole table).
        int32_t others = GCObjectTable::Count() - m_keptCount;
        const int32_t capacity = GCObjectTable::Capacity();
        int32_t index = capacity > 0 ? m_runStart % capacity : 0;
        for (int32_t step = 0; others > 0 && step < capacity; ++step, index = index + 1 < capacity ? index + 1 : 0) {
            QMObjectBase* object = GCObjectTable::At(index);
            if (!object || Kept(object)) continue;
            --others;
            if (object->ObjectKind != ObjectKindCode::Instance) QMObjectBase_Free(object);
        }
        QMObjectBase_DeletePooled();
        VariableListNode_DeletePooled();
    }

    // Games differ in the rows they register (and fuzzed ones in their variables): a few sets are
    // kept, each made by the first run that fits none of the others.
    static constexpr size_t kMostSets = 4;

    Model m_model;
    Runtime m_runtime;
    std::vector<Set> m_sets;
    bool m_madeThisRun = false;
    int32_t m_inUse = -1;   // the set that is this run's built-in objects
    int m_reuses = 0;
    std::vector<QMObjectBase*> m_kept;   // the objects of every set, by collector index
    int32_t m_keptCount = 0;
    int32_t m_runStart = 0;   // the collector table's search hint when the run began
};
