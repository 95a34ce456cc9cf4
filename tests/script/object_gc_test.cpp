// The collector of script objects: roots, reachability through slots and named properties,
// cycles, long chains, the locals of finished runs, and the scopes that functions keep.
#include <gtest/gtest.h>

#include <vector>

#include "core/global_variables.h"
#include "object_runtime_test_support.h"
#include "script/object/functions.h"
#include "script/object/gc.h"
#include "script/object/object_model.h"

using namespace vm_test;
using namespace object_test;

namespace {

// Marks the objects it is given, as the runner marks its room's instances and data structures.
class ListedRoots final : public GCRoomRoots {
public:
    std::vector<QMObjectBase*> objects;
    bool current = true;
    int32_t asked = 0;
    bool RoomCurrent() override { return current; }
    void MarkRoomRoots(uint8_t* mark, int32_t length) override
    {
        ++asked;
        for (QMObjectBase* object : objects) object->Mark(mark, length);
    }
};

class ObjectCollector : public VMFixture {
protected:
    void SetUp() override
    {
        VMFixture::SetUp();
        m_scope = std::make_unique<ObjectModelScope>();
        // The fixture made the global object before the mode was on; the built-in objects' set-up
        // gave it the named list of the mode.
        ASSERT_NE(GlobalVar_Object()->m_variables, nullptr);
        // The fixture's instances stand in the room.
        room.objects = {self, other};
        // What the set-up (or an earlier test) left unreachable goes first, so each test counts
        // only what it makes.
        GC_Collect(room);
        room.asked = 0;
    }
    void TearDown() override
    {
        delete GlobalVar_Object()->m_variables;
        GlobalVar_Object()->m_variables = nullptr;
        m_scope.reset();
        VMFixture::TearDown();
    }

    static bool Registered(const QMObjectBase* object) { return object->m_gcIndex >= 0; }
    static void Link(QMObjectBase* from, const char* name, QMObjectBase* to) { from->SetPropertyObject(name, to, 7); }

    std::unique_ptr<ObjectModelScope> m_scope;
    ListedRoots room;
};

TEST_F(ObjectCollector, ReachableObjectsSurviveAndTheRestAreFreed)
{
    QMObjectBase* kept = JS_NewOrdinaryObject();
    QMObjectBase* nested = JS_NewOrdinaryObject();
    QMObjectBase* lost = JS_NewOrdinaryObject();
    Link(GlobalVar_Object(), "kept", kept);
    Link(kept, "nested", nested);
    // A slot holds the element store of an arguments-like object: reached through slots too.
    QMObjectBase* inSlot = JS_NewBareObject();
    kept->GetSlot(1)->SetObject(inSlot);
    GC_Collect(room);
    EXPECT_TRUE(Registered(kept));
    EXPECT_TRUE(Registered(nested));
    EXPECT_TRUE(Registered(inSlot));
    EXPECT_TRUE(Registered(JSRuntime_Get().objectPrototype));
    EXPECT_FALSE(Registered(lost));
}

TEST_F(ObjectCollector, CyclesAreFreedTogether)
{
    QMObjectBase* a = JS_NewOrdinaryObject();
    QMObjectBase* b = JS_NewOrdinaryObject();
    Link(a, "other", b);
    Link(b, "other", a);
    EXPECT_GE(GC_Collect(room), 2);
    EXPECT_FALSE(Registered(a));
    EXPECT_FALSE(Registered(b));
}

TEST_F(ObjectCollector, LongChainMarksWithoutRecursion)
{
    QMObjectBase* head = JS_NewBareObject();
    Link(GlobalVar_Object(), "head", head);
    QMObjectBase* last = head;
    for (int32_t i = 0; i < 200000; ++i) {
        QMObjectBase* next = JS_NewBareObject();
        Link(last, "next", next);
        last = next;
    }
    EXPECT_EQ(GC_Collect(room), 0);
    EXPECT_TRUE(Registered(last));
}

TEST_F(ObjectCollector, RoomRootsCountOnlyWhileARoomIsCurrent)
{
    QMObjectBase* held = JS_NewOrdinaryObject();
    room.objects.push_back(held);
    GC_Collect(room);
    EXPECT_EQ(room.asked, 1);
    EXPECT_TRUE(Registered(held));
    // At the end of the game no room is current: what only the room held goes. (The fixture's
    // instances are kept by the global object here: they are the fixture's to delete.)
    Link(GlobalVar_Object(), "self", self);
    Link(GlobalVar_Object(), "other", other);
    room.current = false;
    GC_Collect(room);
    EXPECT_EQ(room.asked, 1);
    EXPECT_FALSE(Registered(held));
    EXPECT_TRUE(Registered(self));
}

TEST_F(ObjectCollector, NothingIsFreedOutsideTheObjectModel)
{
    QMObjectBase* lost = JS_NewOrdinaryObject();
    CoreSettings_Get().objectModelMode = false;
    EXPECT_EQ(GC_Collect(room), 0);
    CoreSettings_Get().objectModelMode = true;
    EXPECT_TRUE(Registered(lost));
}

TEST_F(ObjectCollector, ObjectOfAFinishedScriptsLocalIsFreed)
{
    // local.1 := {}, then the run ends.
    Asm code;
    code.Call([] {
        int32_t id = -1;
        Code_Function_IdFromName("@@NewObject@@", id);
        return id;
    }(), 0);
    code.PopV(VMInstance::Local, kVMScriptVariableBase + 1);
    code.Exit();
    const int32_t before = GCObjectTable::Count();
    Run(Add(code));
    EXPECT_TRUE(errors.Texts().empty());
    // The literal is still registered (the run's locals are gone, the object is not yet).
    EXPECT_EQ(GCObjectTable::Count(), before + 1);
    EXPECT_EQ(GC_Collect(room), 1);
    EXPECT_EQ(GCObjectTable::Count(), before);
}

TEST_F(ObjectCollector, AFunctionKeepsTheScopeItWasMadeInUntilItIsUnreachable)
{
    const auto functionId = [](const char* name) {
        int32_t id = -1;
        Code_Function_IdFromName(name, id);
        return id;
    };
    // script 0: the function; script 1: local.1 := {}; return a function made here.
    Asm function;
    function.PushI(1).Conv(VMType::Int, VMType::Variable).Ret();
    Add(function);
    Asm maker;
    maker.Call(functionId("@@NewObject@@"), 0);
    maker.PopV(VMInstance::Local, kVMScriptVariableBase + 1);
    maker.PushI(kFunctionIdScriptBase + 0).Conv(VMType::Int, VMType::Variable);
    maker.Call(functionId("@@script_ref@@"), 1).Ret();
    Add(maker);
    MakeScripts();

    const ScriptValue made = Run(1);
    EXPECT_TRUE(errors.Texts().empty());
    ASSERT_TRUE(made.Is(ValueKind::Object));
    QMObjectBase* scope = JS_FunctionScope(made.object);
    ASSERT_NE(scope, nullptr);
    ASSERT_TRUE(scope->GetSlot(1)->Is(ValueKind::Object));
    QMObjectBase* local = scope->GetSlot(1)->object;

    Link(GlobalVar_Object(), "f", made.object);
    GC_Collect(room);
    EXPECT_TRUE(Registered(made.object));
    EXPECT_TRUE(Registered(scope)) << "the finished run's locals live on as the function's scope";
    EXPECT_TRUE(Registered(local));

    GlobalVar_Object()->SetPropertyNull("f", 7);
    // The function, its prototype object, the scope and the object in its local.
    EXPECT_EQ(GC_Collect(room), 4);
    EXPECT_FALSE(Registered(scope));
}

}  // namespace
