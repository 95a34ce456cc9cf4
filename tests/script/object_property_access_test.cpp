// Property reads and writes of object-model code by variable id (push.v / pop.v.v on an object
// value): the writes that answer [[CanPut]] from the property they already hold, and the reads and
// writes that find names through the hashes kept with the name tables.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/crc_hash.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "object_runtime_test_support.h"
#include "script/code.h"
#include "script/object/functions.h"
#include "script/object/internal_names.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

using namespace vm_test;
using namespace object_test;

namespace {

// Variable ids are the base plus a slot number, so this is global slot 5, where each test keeps
// the object its code works on.
constexpr int32_t kObjectGlobal = kVMScriptVariableBase + 5;

// Fixture for tests that run small bytecode programs against an object. The object is built in
// C++, placed in a global with Hold, then written and read by variable id. Its properties can live
// in numbered slots or in its named list, and most cases turn on which of the two answers first.
class PropertyAccess : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        // Created after the base fixture's setup and before the name tables are filled; TearDown
        // goes back in the opposite order.
        m_scope = std::make_unique<ObjectModelScope>();
        Code_Variable_SetFormatVersion(15);
        Code_Variable_InitNames(0, kGlobalSlots);
        // Slots 0 and 1 are the runtime's own; enough names that slots are found through the index.
        for (int32_t slot = 2; slot < 16; ++slot)
            Code_Variable_SetName(("filler" + std::to_string(slot)).c_str(), -1, slot);
    }
    void TearDown() override
    {
        m_scope.reset();
        Code_Variable_FreeNameTables();
        Code_Variable_SetFormatVersion(0);
        VMFixture::TearDown();
    }

    // The id returned belongs to the slot, not the name: naming slot 20 again gives the same id
    // under a new name.
    static int32_t Name(const char* name, int32_t slot) { return Code_Variable_SetName(name, -1, slot); }
    // Must run before any code built with Object, which pushes whatever this global holds at that
    // moment.
    static void Hold(QMObjectBase* object) { GlobalVar_Object()->GetSlot(kObjectGlobal - kVMScriptVariableBase)->SetObject(object); }
    static Asm& Object(Asm& a) { return a.PushV(VMInstance::Global, kObjectGlobal); }
    static ScriptValue Data(double value, uint32_t flags)
    {
        ScriptValue v = ScriptValue::MakeReal(value);
        v.flags = flags;
        return v;
    }
    // Writes the cell directly, with no [[CanPut]] or define, so a test can set up any state. The
    // flags are copied separately, so the cell has the wanted attributes whatever Assign does with
    // them.
    static void PutSlot(QMObjectBase* object, int32_t id, const ScriptValue& value)
    {
        ScriptValue* cell = object->GetSlot(id - kVMScriptVariableBase);
        cell->Assign(value);
        cell->flags = value.flags;
    }
    // Adds to the named list without looking at the slots, so one name can exist in both places at
    // once.
    static void PutNamed(QMObjectBase* object, const char* name, const ScriptValue& value)
    {
        VariableListNode* node = VariableListNode_CreateByName(name);
        node->value = value;
        object->m_variables->Add(node);
    }

    // object.<id> = 7, then the value read back through the same id; the object pushed from the
    // global that holds it, or from a local it was copied to first (the groups of a local's push
    // and the property's).
    ScriptValue WriteSevenAndRead(int32_t id, bool throughLocal = false)
    {
        // Local slot 0 has the same id as global slot 0; the push or pop decides which of them is
        // meant.
        constexpr int32_t kObjectLocal = kVMScriptVariableBase;   // local slot 0
        Asm code;
        if (throughLocal) {
            Object(code);
            code.PopV(-7, kObjectLocal);
        }
        // Both pushes of the object take the same route, so the write and the read are each tested
        // from a local or from a global.
        const auto pushObject = [&] { return throughLocal ? code.PushLocal(kObjectLocal) : Object(code); };
        // The value goes on the stack first and the object on top of it, as the property pop
        // expects.
        code.PushD(7).Conv(VMType::Double, VMType::Variable);
        pushObject();
        code.PopV(VMInstance::ObjectProperty, id);
        // The pop used up the first push, so the read needs the object again.
        pushObject();
        code.PushV(VMInstance::ObjectProperty, id).Ret();
        return Run(code);
    }

    // object.<id> = value, then the value read back through the same id.
    ScriptValue WriteAndRead(int32_t id, double value)
    {
        // Same shape as above with a chosen value, and with the object coming from the global
        // only.
        Asm code;
        code.PushD(value).Conv(VMType::Double, VMType::Variable);
        Object(code);
        code.PopV(VMInstance::ObjectProperty, id);
        Object(code);
        code.PushV(VMInstance::ObjectProperty, id).Ret();
        return Run(code);
    }

    // Held by pointer because a plain member would be built in the constructor, before the base
    // fixture's SetUp has run.
    std::unique_ptr<ObjectModelScope> m_scope;
};

// Every own property of these is answered read-only.
void ReadOnlyOwnProperties(QMObjectBase* object, ScriptValue& out, const char* name)
{
    // Takes the default answer and clears only the writable bit: a property with flags 7 is
    // reported with 3, while the stored cell keeps 7.
    JS_DefaultGetOwnProperty(object, out, name);
    out.flags &= ~ValueFlag::Writable;
}

// An accessor property over one stored number, through native functions.
double g_stored = 0;
// Adds 100 so a value that came through the getter cannot be mistaken for the stored one: writing
// 7 reads back as 107.
void GetStored(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(g_stored + 100); }
void SetStored(ScriptValue&, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count > 0 && arguments[0].Is(ValueKind::Real))
        g_stored = arguments[0].real;
}
// Builds the accessor pair by hand: slot 0 holds the getter and slot 1 the setter.
ScriptValue StoredAccessor()
{
    QMObjectBase* pair = JS_NewAccessorPair();
    const BuiltinHandler handlers[] = {GetStored, SetStored};
    for (int32_t slot = 0; slot < 2; ++slot) {
        ScriptValue* cell = pair->GetSlot(slot);
        // The slot number doubles as the argument count: 0 for the getter, 1 for the setter.
        cell->SetObject(JS_NewCppFunction(handlers[slot], slot, false));
        // Set after SetObject, so Accessor is the kind that stays in the cell.
        cell->kindWord = ValueKind::Accessor;
    }
    ScriptValue value = ScriptValue::MakeUndefined();
    value.SetObject(pair);
    value.flags = 7;
    return value;
}

// Each case writes 7 to one kind of object and checks what reads back. A refused write is silent:
// the old value stays and no error is logged.
TEST_F(PropertyAccess, WritesStoreExactlyWhenCanPutAllowsThem)
{
    const int32_t p = Name("p", 20);
    const int32_t dupFirst = Name("dup", 21);
    const int32_t dupSecond = Name("dup", 22);
    ASSERT_EQ(dupFirst, kVMScriptVariableBase + 21);
    struct Case {
        const char* what;
        int32_t id;
        std::function<QMObjectBase*()> make;
        // What the read after the write gives, which is not always what the slot holds.
        std::optional<double> read;        // none: undefined
        // Left empty where the property is not in the slot, or where the slot holds something
        // other than a number.
        std::optional<double> slotAfter = {};   // what the id's slot holds after the write, where it matters
    };
    const Case cases[] = {
        {"a writable own property in its slot", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             PutSlot(o, p, Data(1, 7));
             return o;
         },
         7.0, 7.0},
        {"a read-only own property in its slot", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             // Flags 3: everything but writable, so the 1 survives the write.
             PutSlot(o, p, Data(1, ValueFlag::Enumerable | ValueFlag::Configurable));
             return o;
         },
         1.0, 1.0},
        {"a writable own property in the named list", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             // The slot is left empty, so both the write and the read must find the property by
             // name.
             PutNamed(o, "p", Data(1, 7));
             return o;
         },
         7.0},
        {"a read-only named property over a writable slot", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             PutSlot(o, p, Data(1, 7));
             // The named property wins over the slot: it refuses the write and answers the read
             // with 2, while the writable slot keeps its 1.
             PutNamed(o, "p", Data(2, ValueFlag::Enumerable));
             return o;
         },
         2.0, 1.0},
        {"an own undefined on an object that takes no new properties", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             // An own undefined counts as missing, so the write would have to add a property, and
             // the flag below forbids that.
             PutSlot(o, p, ScriptValue::MakeUndefined());
             o->GetSlot(p - kVMScriptVariableBase)->flags = 7;
             o->SetPropertyBool("[[Extensible]]", false, 0);
             return o;
         },
         std::nullopt},
        {"an own [[GetOwnProperty]] that answers read-only", p,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             PutSlot(o, p, Data(1, 7));
             // The cell itself is writable, but the object's own method is what decides, and it
             // says read-only.
             o->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&ReadOnlyOwnProperties), 0);
             return o;
         },
         1.0, 1.0},
        {"the default [[GetOwnProperty]] found on the prototype", p,
         [&] {
             QMObjectBase* o = JS_NewBareObject();
             // The bare object has no lookup method itself and finds the default one through this
             // prototype, so the write goes ahead as usual.
             o->SetPropertyObject("[[Prototype]]", JS_NewOrdinaryObject(), 0);
             PutSlot(o, p, Data(1, 7));
             return o;
         },
         7.0, 7.0},
        {"an accessor property in the slot", p,
         [&] {
             // Reset inside the maker, which runs once for the global pass and once for the local
             // pass.
             g_stored = 0;
             QMObjectBase* o = JS_NewOrdinaryObject();
             PutSlot(o, p, StoredAccessor());
             return o;
         },
         107.0},
        {"a second slot of a name whose first slot is read-only", dupSecond,
         [&] {
             QMObjectBase* o = JS_NewOrdinaryObject();
             // Permission is asked by name and meets slot 21 first, which is read-only. The write
             // to slot 22 is therefore refused although that slot is writable, and reading by its
             // own id still gives 2.
             PutSlot(o, dupFirst, Data(1, ValueFlag::Enumerable));
             PutSlot(o, dupSecond, Data(2, 7));
             return o;
         },
         2.0, 2.0},
    };
    for (const bool throughLocal : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(throughLocal ? "the object in a local" : "the object in a global");
            // A new object for every run, so no write carries over into the next case or pass.
            QMObjectBase* object = c.make();
            Hold(object);
            const ScriptValue result = WriteSevenAndRead(c.id, throughLocal);
            if (c.slotAfter) {
                // Looks at the cell itself, because the read above may have been answered by a
                // named property or a getter.
                const ScriptValue* cell = object->PeekSlot(c.id - kVMScriptVariableBase);
                ASSERT_TRUE(cell && cell->Is(ValueKind::Real)) << c.what;
                EXPECT_EQ(cell->real, *c.slotAfter) << c.what;
            }
            EXPECT_TRUE(errors.Texts().empty()) << c.what;
            if (c.read) {
                ASSERT_TRUE(result.Is(ValueKind::Real)) << c.what;
                EXPECT_EQ(result.real, *c.read) << c.what;
            } else {
                EXPECT_TRUE(result.Is(ValueKind::Undefined)) << c.what;
            }
        }
    }
}

// Renames a slot between runs and then deletes the property, checking that nothing learned under
// the old name or before the delete is still used.
TEST_F(PropertyAccess, ANewNameIsFoundAfterTheSlotIsRenamedAndAPropertyComesAndGoes)
{
    const int32_t p = Name("p", 20);
    QMObjectBase* prototype = JS_NewOrdinaryObject();
    prototype->SetPropertyReal("q", 3, 7);
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyObject("[[Prototype]]", prototype, 0);
    Hold(object);
    // Uses the slot once under its first name before the rename.
    EXPECT_EQ(WriteSevenAndRead(p).real, 7.0);

    // The slot now names "q": the prototype's q shows through until the object has its own.
    const int32_t q = Name("q", 20);
    ASSERT_EQ(q, p);
    // The first object already holds 7 in slot 20, which now counts as q and would hide the
    // prototype's 3.
    QMObjectBase* fresh = JS_NewOrdinaryObject();
    fresh->SetPropertyObject("[[Prototype]]", prototype, 0);
    Hold(fresh);
    Asm read;
    Object(read);
    read.PushV(VMInstance::ObjectProperty, q).Ret();
    // Added once and run twice by its entry, so the very same instruction reads before the
    // property exists and after it is gone.
    const int32_t readEntry = Add(read);
    EXPECT_EQ(Run(readEntry).real, 3.0);
    EXPECT_EQ(WriteSevenAndRead(q).real, 7.0);
    // The name index follows the rename: q leads to slot 20, and p no longer leads anywhere.
    EXPECT_EQ(Code_Variable_InstanceSlotOf("q"), 20);
    EXPECT_EQ(Code_Variable_InstanceSlotOf("p"), -1);

    Asm remove;
    Object(remove);
    // A pop with the Delete type removes the property instead of storing a value.
    remove.PopV(VMInstance::ObjectProperty, q, VMType::Delete).Ret();
    Run(remove);
    // With the own q deleted, the prototype's 3 shows through again.
    EXPECT_EQ(Run(readEntry).real, 3.0);
    EXPECT_TRUE(errors.Texts().empty());
}

// The quick forms keep what an object's named lists answered for a property; a change to the
// object, its [[GetOwnProperty]] or the name tables made after a read and a write must give the
// same results as on an object the quick forms never saw.
TEST_F(PropertyAccess, WhatTheQuickFormsKeptGivesWayWhenTheObjectOrTheNamesChange)
{
    const int32_t p = Name("p", 20);
    struct Case {
        const char* what;
        // Applied after one write and one read have gone through, so anything kept from those is
        // out of date by then.
        std::function<void(QMObjectBase*)> change;
        double read;        // after writing 9
        // Can differ from the read: with a writable named p of 2, the read gives 2 while the slot
        // takes the 9.
        double slotAfter;   // what the slot holds then
        // Sets up what must already be there before the first write; by default it does nothing.
        std::function<void(QMObjectBase*)> prepare = [](QMObjectBase*) {};   // before the first write
    };
    // A prototype whose [[GetOwnProperty]] answers read-only: it shows once an object has none of its own.
    const auto readOnlyPrototype = [](QMObjectBase* o) {
        // Has no effect while the object has its own [[GetOwnProperty]]; it takes over once that
        // is removed.
        QMObjectBase* prototype = JS_NewOrdinaryObject();
        prototype->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&ReadOnlyOwnProperties), 0);
        o->SetPropertyObject("[[Prototype]]", prototype, 0);
    };
    const Case cases[] = {
        {"a read-only named property of the name comes first",
         [](QMObjectBase* o) { PutNamed(o, "p", Data(2, ValueFlag::Enumerable)); }, 2, 1},
        {"a writable named property of the name, read first, lets the slot take the write",
         [](QMObjectBase* o) { PutNamed(o, "p", Data(2, 7)); }, 2, 9},
        {"the named property comes and goes again",
         [](QMObjectBase* o) {
             PutNamed(o, "p", Data(2, ValueFlag::Enumerable));
             // The list ends as it began, so writing has to work again: neither the added property
             // nor its read-only answer may linger.
             o->m_variables->Remove(o->m_variables->FindByName("p"));
         },
         9, 9},
        {"its [[GetOwnProperty]] now answers read-only",
         [](QMObjectBase* o) { o->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&ReadOnlyOwnProperties), 0); },
         1, 1},
        {"its own [[GetOwnProperty]] goes and its prototype's answers read-only",
         [](QMObjectBase* o) { o->m_variables->Remove(o->m_variables->FindByName("[[GetOwnProperty]]")); }, 1, 1,
         readOnlyPrototype},
        {"an earlier read-only slot takes the name",
         [](QMObjectBase* o) {
             // Slot 19 comes before 20, so a lookup of p now meets the read-only 3 first. The
             // write to slot 20 is refused and its 1 remains.
             Name("p", 19);
             PutSlot(o, kVMScriptVariableBase + 19, Data(3, ValueFlag::Enumerable));
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the renaming done by the last case's change, so every case starts with p naming
        // slot 20 alone.
        Code_Variable_SetName("filler19", -1, 19);
        QMObjectBase* seen = JS_NewOrdinaryObject();
        // Starts at 0 and becomes 1 through the write below, which matches the 1 that the unseen
        // object is given directly.
        PutSlot(seen, p, Data(0, 7));
        c.prepare(seen);
        Hold(seen);
        // A write and a read by the quick forms before the change.
        EXPECT_EQ(WriteAndRead(p, 1).real, 1.0);
        c.change(seen);
        const ScriptValue seenRead = WriteAndRead(p, 9);
        // The same change on an object the quick forms meet only after it.
        QMObjectBase* unseen = JS_NewOrdinaryObject();
        PutSlot(unseen, p, Data(1, 7));
        c.prepare(unseen);
        c.change(unseen);
        Hold(unseen);
        const ScriptValue unseenRead = WriteAndRead(p, 9);
        // Both objects are held to the same expected numbers, so a stale answer shows up as a
        // failure of the seen one alone.
        for (const auto& [object, read] : {std::pair{seen, seenRead}, std::pair{unseen, unseenRead}}) {
            ASSERT_TRUE(read.Is(ValueKind::Real));
            EXPECT_EQ(read.real, c.read) << (object == seen ? "seen before the change" : "not seen before");
            const ScriptValue* cell = object->PeekSlot(p - kVMScriptVariableBase);
            ASSERT_TRUE(cell && cell->Is(ValueKind::Real));
            EXPECT_EQ(cell->real, c.slotAfter) << (object == seen ? "seen before the change" : "not seen before");
        }
        EXPECT_TRUE(errors.Texts().empty());
    }
}

TEST_F(PropertyAccess, InternalNamesHashAsTheirTextDoes)
{
    // These hashes are kept beside the names rather than computed at each lookup. One that
    // differed from its text's hash would make lookups miss properties stored under that text.
    for (const HashedName& name : {InternalName::Prototype, InternalName::Class, InternalName::Extensible,
                                   InternalName::GetOwnProperty, InternalName::DefineOwnProperty, InternalName::Delete,
                                   InternalName::CallScript, InternalName::CallCpp, InternalName::CallCppBuiltin,
                                   InternalName::Scope})
        EXPECT_EQ(name.hash, static_cast<int32_t>(CRC_HashString(name.text))) << name.text;
}

}  // namespace
