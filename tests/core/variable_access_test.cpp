/*
 * Checks reads and writes of script variables by variable id, by slot and by target number, using
 * small built-in rows made for the tests. An id inside the built-in table calls that row's getter
 * or setter; an id from 100000 up is a game variable, kept in a slot of the instance or, for an
 * object without slots, in its named list. The fixture sets up an error recorder, a room world and
 * the rows, and a test then adds instances, aims a call at them and compares the value, the
 * AccessResult and the recorded errors. What the getters saw is kept in static vectors that are
 * emptied whenever the rows are built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "core/value_elements.h"
#include "core/variable_access.h"
#include "core/variable_list.h"
#include "variable_test_support.h"

namespace {

using ::testing::HasSubstr;
using variable_test::ErrorRecorder;
using variable_test::World;

// Slot ids of game variables.
constexpr int32_t kScore = 3;
// The slot calls take kScore and the calls by variable id take this number, 100003. Instance ids
// in these tests lie in the same range, so only the argument's position tells whether 100003 means
// a variable or an instance.
constexpr int32_t kScoreId = 100000 + kScore;

// Three rows like the runner's: a writable real, a read-only one and an indexed one. Each getter
// records the instance and index it was given.
struct Rows {
    // Static because the getters are lambdas without captures, passed as plain functions, and so
    // have no Rows object to reach.
    static inline std::vector<CInstance*> seenInstances;
    static inline std::vector<int32_t> seenIndices;

    int32_t x = -1, id = -1, alarm = -1;

    Rows()
    {
        // The table is shared by the whole test program. It is emptied first so that rows
        // registered by another test can't shift the ids or the row count used here.
        BuiltinVariable_FreeAll();
        seenInstances.clear();
        seenIndices.clear();
        x = Register("x",
                     [](CInstance* self, int32_t index, ScriptValue* out) {
                         Seen(self, index);
                         // -999 shows that the getter did run, but was given no instance.
                         out->SetReal(self != nullptr ? self->x : -999.0);
                         return true;
                     },
                     [](CInstance* self, int32_t, const ScriptValue* value) {
                         if (self == nullptr)
                             return false;
                         self->x = static_cast<float>(value->real);
                         return true;
                     });
        // The null setter is what makes this row read-only.
        id = Register("id",
                      [](CInstance* self, int32_t index, ScriptValue* out) {
                          Seen(self, index);
                          out->SetReal(self->id);
                          return true;
                      },
                      nullptr);
        alarm = Register("alarm",
                         [](CInstance* self, int32_t index, ScriptValue* out) {
                             Seen(self, index);
                             // The alarm number travels in the column part of the packed index, so
                             // alarm[4] arrives as row 0, column 4.
                             out->SetReal(self->GetAlarm(ArrayIndex_Column(index)));
                             return true;
                         },
                         [](CInstance* self, int32_t index, const ScriptValue* value) {
                             self->SetAlarm(ArrayIndex_Column(index), static_cast<int32_t>(value->real));
                             return true;
                         });
    }
    ~Rows() { BuiltinVariable_FreeAll(); }

    static int32_t Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter)
    {
        BuiltinVariable_Register(name, getter, setter);
        // A row's id is its position in the table, and the row just registered is the last one.
        return BuiltinVariable_Count() - 1;
    }
    static void Seen(CInstance* self, int32_t index)
    {
        seenInstances.push_back(self);
        seenIndices.push_back(index);
    }
};

ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

class VariableAccessTest : public ::testing::Test {
protected:
    // Puts a real into a game-variable slot of the instance directly.
    static void Put(CInstance* instance, int32_t slot, double value) { instance->GetSlot(slot)->SetReal(value); }
    // Reads the real without looking at the kind, so it is meant for slots that already hold a
    // real. Tests check the kind themselves where a slot may be unset.
    static double Slot(CInstance* instance, int32_t slot) { return instance->GetSlot(slot)->real; }

    // Members are destroyed in reverse order: the rows go first, then the world, and the recorder
    // last, so it is still there while the others are taken down.
    ErrorRecorder errors;
    World world;
    Rows rows;
    ScriptValue out = ScriptValue::MakeUndefined();
};

TEST_F(VariableAccessTest, BuiltinRowsGetTheInstanceAndThePackedIndex)
{
    CInstance* a = world.AddInstance(100001, 0, 12.5f);
    a->SetAlarm(4, 77);
    EXPECT_TRUE(Variable_GetById(a, rows.alarm, ArrayIndex_Pack(0, 4), &out));
    EXPECT_EQ(out.real, 77.0);
    EXPECT_EQ(Rows::seenInstances.back(), a);
    EXPECT_EQ(Rows::seenIndices.back(), ArrayIndex_Pack(0, 4));

    // The setters take the address of the value, so it needs a named object.
    const ScriptValue nine = Real(9);
    EXPECT_TRUE(Variable_SetById(a, rows.alarm, ArrayIndex_Pack(0, 2), &nine));
    EXPECT_EQ(a->GetAlarm(2), 9);
}

TEST_F(VariableAccessTest, ObjectsThatAreNotInstancesReachGettersAsNoInstance)
{
    // This object is not an instance, so the getter must receive null and not a pointer cast to
    // the wrong type. The x row is used because its getter accepts null.
    QMObjectBase* plain = QMObjectBase_Alloc(4, ValueKind::Unset, true);
    EXPECT_TRUE(Variable_GetById(plain, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(Rows::seenInstances.back(), nullptr);
    EXPECT_EQ(out.real, -999.0);
    QMObjectBase_Free(plain);
}

TEST_F(VariableAccessTest, ReadOnlyRowRefusesTheWriteAndKeepsTheValue)
{
    CInstance* a = world.AddInstance(100001, 0);
    const ScriptValue value = Real(5);
    // The refusal shows only in the false result; no error is raised for it.
    EXPECT_FALSE(Variable_SetById(a, rows.id, NoArrayIndex, &value));
    EXPECT_EQ(a->id, 100001);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, GameVariablesAreSlotsWithElementAccess)
{
    CInstance* a = world.AddInstance(100001, 0);
    const ScriptValue seven = Real(7);
    // The write by id lands in slot 100003 - 100000 = 3 of the instance, which Slot then reads
    // directly.
    EXPECT_TRUE(Variable_SetById(a, kScoreId, NoArrayIndex, &seven));
    EXPECT_EQ(Slot(a, kScore), 7.0);
    EXPECT_TRUE(Variable_GetById(a, kScoreId, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 7.0);

    // a[1, 2] = 7 makes the slot an array; the element reads back, a missing one does not.
    constexpr int32_t kList = 4;
    EXPECT_TRUE(Variable_SetById(a, 100000 + kList, ArrayIndex_Pack(1, 2), &seven));
    EXPECT_TRUE(a->GetSlot(kList)->Is(ValueKind::Array));
    EXPECT_TRUE(Variable_GetById(a, 100000 + kList, ArrayIndex_Pack(1, 2), &out));
    EXPECT_EQ(out.real, 7.0);
    EXPECT_FALSE(Variable_GetById(a, 100000 + kList, ArrayIndex_Pack(5, 0), &out));
    out.SetUndefined();
}

TEST_F(VariableAccessTest, ObjectsWithoutSlotsKeepVariablesInTheirNamedList)
{
    const bool savedMode = CoreSettings_Get().objectModelMode;
    CoreSettings_Get().objectModelMode = true;  // gives new objects a named list
    auto* object = new QMObjectBase(0, ValueKind::Unset);
    // The setting is global and matters only while the object is constructed. It is put back
    // before the ASSERT below, which leaves the test when it fails and would otherwise keep the
    // mode switched on for later tests.
    CoreSettings_Get().objectModelMode = savedMode;
    ASSERT_NE(object->m_variables, nullptr);

    const ScriptValue value = Real(42);
    EXPECT_TRUE(Variable_SetById(object, kScoreId, NoArrayIndex, &value));
    // The list keys the variable by its full id, 100003, and not by the slot number 3.
    ASSERT_NE(object->m_variables->FindById(kScoreId), nullptr);
    EXPECT_EQ(object->m_variables->FindById(kScoreId)->value.real, 42.0);
    EXPECT_TRUE(Variable_GetById(object, kScoreId, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 42.0);
    delete object;
}

// Ids between the table's end and 100000, and negative ids, name nothing: refused with an error and
// never taken as table rows.
// An id that names no variable: counted from the number of built-in rows, or as it is. Each runs
// in a fixture (a pass) of its own: the refusal is a fatal error, which ends the game.
struct OutsideId {
    // When true, id is an offset from the end of the table, which is known only at run time. With
    // the three rows of the fixture, {true, 0} is id 3 and {true, 1} is id 4.
    bool pastTheRows;
    int32_t id;
};

class VariableIdOutsideBothRanges : public VariableAccessTest, public ::testing::WithParamInterface<OutsideId> {};

TEST_P(VariableIdOutsideBothRanges, IsRefused)
{
    CInstance* a = world.AddInstance(100001, 0);
    const int32_t id = GetParam().pastTheRows ? BuiltinVariable_Count() + GetParam().id : GetParam().id;
    const ScriptValue value = Real(1);
    SCOPED_TRACE(id);
    // Emptied so that the last check proves that no getter ran for the refused id.
    Rows::seenInstances.clear();
    EXPECT_FALSE(Variable_GetById(a, id, NoArrayIndex, &out));
    EXPECT_FALSE(Variable_SetById(a, id, NoArrayIndex, &value));
    // The read and the write each report once, hence two texts. The recorder keeps them and lets
    // the test go on after an error that would end a game.
    ASSERT_EQ(errors.Texts().size(), 2u);
    EXPECT_THAT(errors.Texts()[0], HasSubstr("Variable id " + std::to_string(id) + " names no variable"));
    EXPECT_TRUE(Rows::seenInstances.empty());
}

// The list takes the first two ids after the rows, several in the gap, the last id before the game
// variables (99999) and negative ones. INT_MIN is there because subtracting 100000 from it before
// checking the range would overflow.
INSTANTIATE_TEST_SUITE_P(VariableAccessTest, VariableIdOutsideBothRanges,
                         ::testing::Values(OutsideId{true, 0}, OutsideId{true, 1}, OutsideId{false, 499},
                                           OutsideId{false, 500}, OutsideId{false, 9999}, OutsideId{false, 10000},
                                           OutsideId{false, 99999}, OutsideId{false, -1}, OutsideId{false, -100000},
                                           OutsideId{false, INT_MIN}));

TEST_F(VariableAccessTest, AllReadsTheFirstLiveInstanceInRoomOrder)
{
    CInstance* dying = world.AddInstance(100001, 0, 1.0f);
    CInstance* asleep = world.AddInstance(100002, 0, 2.0f);
    world.AddInstance(100003, 0, 3.0f);
    world.AddInstance(100004, 0, 4.0f);
    // The first two instances of the room are ruled out, so the answer must come from the third.
    // The fourth shows that the read stops at the first match instead of keeping the last.
    dying->markedForDestruction = true;
    asleep->deactivated = true;

    EXPECT_TRUE(Variable_GetOnTarget(kTargetAll, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 3.0);
}

TEST_F(VariableAccessTest, ReadsThatReachNoInstanceAnswerMissingTarget)
{
    // The room is empty and no objects exist, so the object indices 3 and 9 and the two instance
    // ids lead nowhere, and the remaining negative numbers are no targets for a read either.
    for (int32_t target : {kTargetAll, -1, -2, -4, -7, 3, 9, 100050, 100077}) {
        SCOPED_TRACE(target);
        out.SetReal(55);
        EXPECT_TRUE(Variable_GetOnTarget(target, rows.x, NoArrayIndex, &out).Is(AccessFault::MissingTarget));
        EXPECT_TRUE(Variable_GetSlotOnTarget(target, kScore, NoArrayIndex, &out).Is(AccessFault::MissingTarget));
        EXPECT_EQ(out.real, 55.0);  // left as it was
    }
    // A read that finds nobody only returns the fault. The write by variable id differs: it raises
    // an error for such an object index, instance id or the all target.
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, ObjectIndexReachesDescendantsAndSkipsDeadAndDeactivated)
{
    world.AddObject(5, "obj_enemy");
    // The last argument is the parent, so object 6 descends from object 5.
    world.AddObject(6, "obj_turtle", 5);
    CInstance* dead = world.AddInstance(100001, 5, 1.0f);
    CInstance* asleep = world.AddInstance(100002, 5, 2.0f);
    CInstance* child = world.AddInstance(100003, 6, 3.0f);
    // Both direct instances of object 5 are now out of reach, which leaves the instance of its
    // child as the only one that can answer 3 and 30.
    dead->markedForDestruction = true;
    asleep->deactivated = true;
    Put(child, kScore, 30);

    EXPECT_TRUE(Variable_GetOnTarget(5, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 3.0);
    EXPECT_TRUE(Variable_GetSlotOnTarget(5, kScore, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 30.0);
    // The child's own index reaches it; the parent's instances are not reached through the child.
    EXPECT_TRUE(Variable_GetOnObject(6, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 3.0);
}

TEST_F(VariableAccessTest, InstanceIdReadsADeactivatedInstanceButNotOneMarkedForDestruction)
{
    CInstance* asleep = world.AddInstance(100002, 0, 2.0f);
    CInstance* dying = world.AddInstance(100003, 0, 3.0f);
    // Deactivation hides an instance from searches by object index or through the all target, but
    // its own id still finds it for reads and writes. Being marked for destruction hides it from
    // its id as well.
    asleep->deactivated = true;
    dying->markedForDestruction = true;
    Put(asleep, kScore, 12);

    EXPECT_TRUE(Variable_GetOnTarget(100002, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 2.0);
    EXPECT_TRUE(Variable_GetSlotOnTarget(100002, kScore, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 12.0);
    EXPECT_TRUE(Variable_GetOnTarget(100003, rows.x, NoArrayIndex, &out).Is(AccessFault::MissingTarget));

    const ScriptValue value = Real(8);
    EXPECT_TRUE(Variable_SetOnTarget(100002, rows.x, NoArrayIndex, &value));
    EXPECT_EQ(asleep->x, 8.0f);
    EXPECT_TRUE(Variable_SetSlotOnTarget(100002, kScore, NoArrayIndex, &value));
    EXPECT_EQ(Slot(asleep, kScore), 8.0);
}

// An instance activated (or re-filed) during the current stage is reached through its object index
// (or an ancestor's) by the reads and writes by id; the slot read takes only pending instances of
// exactly that object, and the slot write never searches the activation list.
TEST_F(VariableAccessTest, PendingListsAreSearchedAfterTheObjectList)
{
    world.AddObject(5, "obj_enemy");
    world.AddObject(6, "obj_turtle", 5);
    // The last argument keeps the instance out of the ordinary lists, so only the pending list it
    // is pushed onto can lead to it.
    CInstance* activated = world.AddInstance(100001, 6, 1.0f, false);
    world.activated.push_back(activated);

    EXPECT_TRUE(Variable_GetOnTarget(5, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 1.0);
    Put(activated, kScore, 21);
    // The instance is of object 6. The read by variable id above reached it through the parent's
    // index 5, but the slot read wants the exact object, so 5 fails and 6 succeeds.
    EXPECT_FALSE(Variable_GetSlotOnTarget(5, kScore, NoArrayIndex, &out));
    EXPECT_TRUE(Variable_GetSlotOnTarget(6, kScore, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 21.0);

    const ScriptValue value = Real(4);
    EXPECT_TRUE(Variable_SetOnTarget(5, rows.x, NoArrayIndex, &value));
    EXPECT_EQ(activated->x, 4.0f);
    // The result is true although nothing was written: the slot write does not look in the
    // activation list, and the slot keeps its 21.
    EXPECT_TRUE(Variable_SetSlotOnTarget(6, kScore, NoArrayIndex, &value));
    EXPECT_EQ(Slot(activated, kScore), 21.0);

    CInstance* refiled = world.AddInstance(100002, 6, 2.0f, false);
    world.refiled.push_back(refiled);
    EXPECT_TRUE(Variable_GetOnTarget(5, rows.x, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 2.0);  // the re-file list comes before the activation list
    EXPECT_FALSE(Variable_GetSlotOnTarget(5, kScore, NoArrayIndex, &out));  // not its own object
    // The slot write does look in the re-file list, so 4 lands in the re-filed instance.
    EXPECT_TRUE(Variable_SetSlotOnTarget(6, kScore, NoArrayIndex, &value));
    EXPECT_EQ(Slot(refiled, kScore), 4.0);
    // The activated instance holds 21 and the re-filed one 4. Reading 4 shows that the slot read
    // also takes the re-file list first.
    EXPECT_TRUE(Variable_GetSlotOnTarget(6, kScore, NoArrayIndex, &out));
    EXPECT_EQ(out.real, 4.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, WritesReachEveryLiveInstanceOfTheTarget)
{
    world.AddObject(5, "obj_enemy");
    world.AddObject(6, "obj_turtle", 5);
    world.AddObject(7, "obj_wall");
    CInstance* a = world.AddInstance(100001, 5);
    CInstance* b = world.AddInstance(100002, 6);
    CInstance* c = world.AddInstance(100003, 7);
    CInstance* asleep = world.AddInstance(100004, 6);
    // The deactivated instance belongs to the child object, so it would take the value if the walk
    // looked only at the object tree.
    asleep->deactivated = true;

    const ScriptValue value = Real(11);
    EXPECT_TRUE(Variable_SetOnTarget(5, rows.x, NoArrayIndex, &value));
    EXPECT_EQ(a->x, 11.0f);
    EXPECT_EQ(b->x, 11.0f);
    // Object 7 does not descend from 5, so its instance is left alone until the write to the all
    // target.
    EXPECT_EQ(c->x, 0.0f);
    EXPECT_EQ(asleep->x, 0.0f);

    const ScriptValue twelve = Real(12);
    EXPECT_TRUE(Variable_SetOnTarget(kTargetAll, rows.x, NoArrayIndex, &twelve));
    EXPECT_EQ(a->x, 12.0f);
    EXPECT_EQ(c->x, 12.0f);
    EXPECT_EQ(asleep->x, 0.0f);

    EXPECT_TRUE(Variable_SetSlotOnTarget(5, kScore, NoArrayIndex, &value));
    EXPECT_EQ(Slot(a, kScore), 11.0);
    EXPECT_EQ(Slot(b, kScore), 11.0);
    // Still unset, not zero: the write to object 5 never touched this slot.
    EXPECT_TRUE(c->GetSlot(kScore)->Is(ValueKind::Unset));
    EXPECT_TRUE(Variable_SetSlotOnTarget(kTargetAll, kScore, NoArrayIndex, &twelve));
    EXPECT_EQ(Slot(c, kScore), 12.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, WriteToAReadOnlyRowOnATargetAnswersTheLastWrite)
{
    world.AddObject(5, "obj_enemy");
    world.AddInstance(100001, 5);
    world.AddInstance(100002, 5);
    const ScriptValue value = Real(3);
    // Both instances are reached and both refuse, so the answer is false. No error is raised,
    // because that report is for a target where no instance was found.
    EXPECT_FALSE(Variable_SetOnTarget(5, rows.id, NoArrayIndex, &value));
    EXPECT_TRUE(errors.Texts().empty());
}

// A write may take the instance out of the room list; the walk has read the next link already.
TEST_F(VariableAccessTest, AllWriteSurvivesAnInstanceLeavingTheRoomList)
{
    CInstance* a = world.AddInstance(100001, 0);
    CInstance* b = world.AddInstance(100002, 0);
    // The setter is a plain function: it reaches this test's room list through a static that
    // each run points at its own fixture.
    static InstanceList* room = nullptr;
    // A static is initialised only once, so the pointer must be set again in every run; the world
    // it pointed at before is gone with its fixture.
    room = &world.room;
    const int32_t leave = Rows::Register("leave_room", [](CInstance*, int32_t, ScriptValue*) { return true; },
                                         [](CInstance* self, int32_t, const ScriptValue*) {
                                             room->Remove(self);
                                             // Clearing the link makes the test strict. A walk
                                             // that read next only after the setter returned would
                                             // stop at the first instance and leave the second
                                             // with x at 0.
                                             self->next = nullptr;
                                             self->x = 1.0f;
                                             return true;
                                         });
    const ScriptValue value = Real(1);
    EXPECT_TRUE(Variable_SetOnTarget(kTargetAll, leave, NoArrayIndex, &value));
    EXPECT_EQ(a->x, 1.0f);
    EXPECT_EQ(b->x, 1.0f);
    EXPECT_EQ(world.room.count, 0);
}

// A write that reaches no instance, and the report naming its target. Each runs in a fixture (a
// pass) of its own: the report is a fatal error, which ends the game.
struct UnreachedWrite {
    int32_t target;
    // A part of the expected error text, not the whole of it.
    const char* text;
};

class WriteThatReachesNoInstance : public VariableAccessTest, public ::testing::WithParamInterface<UnreachedWrite> {};

TEST_P(WriteThatReachesNoInstance, IsARuntimeError)
{
    world.AddObject(5, "obj_enemy");
    const ScriptValue value = Real(1);
    const UnreachedWrite& c = GetParam();
    EXPECT_FALSE(Variable_SetOnTarget(c.target, rows.x, NoArrayIndex, &value));
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_THAT(errors.Texts()[0], HasSubstr(c.text));
    // Object 9 was never added, so there is no name to print and the message must leave that part
    // out.
    if (c.target == 9) {
        EXPECT_THAT(errors.Texts()[0], ::testing::Not(HasSubstr("name")));
    }
    // Slot writes to the same target do nothing and report nothing.
    errors.Clear();
    // Unlike the write by variable id, the slot write answers true here even though it reached no
    // instance.
    EXPECT_TRUE(Variable_SetSlotOnTarget(c.target, kScore, NoArrayIndex, &value));
    EXPECT_TRUE(errors.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    VariableAccessTest, WriteThatReachesNoInstance,
    ::testing::Values(UnreachedWrite{5, "Unable to find any instance for object index '5' name 'obj_enemy'"},
                      UnreachedWrite{9, "Unable to find any instance for object index '9'"},
                      UnreachedWrite{kTargetAll, "Unable to find any instance for object index '-3'"},
                      UnreachedWrite{100099, "Unable to find any instance for object index '100099'"}));

TEST_F(VariableAccessTest, WritesToOtherNegativeTargetsAreRefusedQuietly)
{
    world.AddObject(5, "obj_enemy");
    const ScriptValue value = Real(1);
    // The all target, -3, is reported when the room is empty, but other negative targets are
    // turned down by the false result alone. The slot write answers false for them too, in
    // contrast to its true for an object without instances.
    EXPECT_FALSE(Variable_SetOnTarget(-1, rows.x, NoArrayIndex, &value));
    EXPECT_FALSE(Variable_SetSlotOnTarget(-4, kScore, NoArrayIndex, &value));
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, ElementIndicesOutOfRangeComeBackWithTheFault)
{
    world.AddObject(5, "obj_enemy");
    CInstance* a = world.AddInstance(100001, 5);
    world.AddInstance(100002, 5);
    const ScriptValue value = Real(6);
    // Column -2 lies before the start of the row, so the write must fail whichever way the
    // instance is found.
    const int32_t outside = ArrayIndex_Pack(0, -2);
    // An object index, the all target and an instance id, since each must pass the fault of the
    // element write back to the caller.
    for (int32_t target : {5, kTargetAll, 100001}) {
        SCOPED_TRACE(target);
        for (const AccessResult& written : {Variable_SetOnTarget(target, kScoreId, outside, &value),
                                            Variable_SetSlotOnTarget(target, kScore, outside, &value)}) {
            // The fault brings the index back unpacked, so the caller can name the column in its
            // own message. Nothing is raised here.
            EXPECT_TRUE(written.Is(AccessFault::IndexOutOfRange));
            EXPECT_EQ(written.index.column, -2);
        }
    }
    ASSERT_TRUE(Variable_SetById(a, kScoreId, ArrayIndex_Pack(0, 1), &value));  // a[0] unset, a[1] = 6
    // Writing column 1 made a row of length 2, so column 4 is outside. The result carries both
    // numbers.
    const AccessResult read = Variable_GetOnTarget(100001, kScoreId, ArrayIndex_Pack(0, 4), &out);
    EXPECT_TRUE(read.Is(AccessFault::IndexOutOfRange));
    EXPECT_EQ(read.index.column, 4);
    EXPECT_EQ(read.index.rowLength, 2);
    // Two instances of object 5 exist and only the first holds an array. The 6 shows that the slot
    // read answers from that first one.
    EXPECT_TRUE(Variable_GetSlotOnTarget(5, kScore, ArrayIndex_Pack(0, 1), &out));
    EXPECT_EQ(out.real, 6.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VariableAccessTest, TargetObjectNames)
{
    world.AddObject(5, "obj_enemy");
    world.AddObject(6, "obj_turtle", 5);
    CInstance* dying = world.AddInstance(100001, 5);
    world.AddInstance(100002, 6);
    dying->markedForDestruction = true;

    // The instance of object 5 comes first in the room but is marked for destruction, so the name
    // is taken from the next one, which is of object 6.
    EXPECT_STREQ(Variable_TargetObjectName(kTargetAll), "obj_turtle");
    EXPECT_STREQ(Variable_TargetObjectName(5), "obj_enemy");
    // An object index without an object and a target without a usable instance get different
    // texts, so the two cases can be told apart.
    EXPECT_STREQ(Variable_TargetObjectName(40), "<undefined>");
    EXPECT_STREQ(Variable_TargetObjectName(100002), "obj_turtle");
    EXPECT_STREQ(Variable_TargetObjectName(100001), "<unknown_object>");
    EXPECT_STREQ(Variable_TargetObjectName(-1), "<unknown_object>");
}

TEST_F(VariableAccessTest, TargetObjectNameOfAnEmptyRoomIsUnknown)
{
    EXPECT_STREQ(Variable_TargetObjectName(kTargetAll), "<unknown_object>");
}

}  // namespace
