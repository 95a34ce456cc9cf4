// Index pools and the conventions the list and map built-ins share.
#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>

#include "core/argument_getters.h"
#include "ds_list_map_support.h"
#include "library/ds_grid.h"
#include "library/ds_pool.h"

namespace {

class DsPoolTest : public DsListMapTest {};

TEST_F(DsPoolTest, LowestFreeIndexComesBackFirst)
{
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 2));
    Call("ds_list_destroy", {Real(1)});
    EXPECT_FALSE(DataStructures_Get().listPool.IsLive(1));
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 3));
    // Kinds have index spaces of their own.
    EXPECT_TRUE(IsReal(*Call("ds_map_create", {}), 0));
    EXPECT_FALSE(Reported());
}

TEST_F(DsPoolTest, SlotTableGrowsBySixteenAndIndicesStayPut)
{
    DsPool<CDS_List> pool;
    CDS_List* first = new CDS_List();
    EXPECT_EQ(pool.Add(first), 0);
    EXPECT_EQ(pool.Capacity(), 16);
    for (int32_t i = 1; i < 16; ++i)
        pool.Add(new CDS_List());
    EXPECT_EQ(pool.Capacity(), 16);
    EXPECT_EQ(pool.Add(new CDS_List()), 16);
    EXPECT_EQ(pool.Capacity(), 32);
    EXPECT_EQ(pool.Get(0), first);

    EXPECT_TRUE(pool.Destroy(5));
    EXPECT_FALSE(pool.Destroy(5));
    EXPECT_EQ(pool.Count(), 17);  // the used count never falls
    EXPECT_EQ(pool.NewIndex(), 5);
    pool.DestroyAll();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Capacity(), 0);
}

// A pool of 200,000 structures fills without a walk over what it holds per new one, and holes
// made anywhere still come back lowest first. (Lists: a map holds 4096 buckets.)
TEST_F(DsPoolTest, ALargePoolFillsAndReusesItsLowestHolesFirst)
{
    constexpr int32_t kCount = 200000;
    DsPool<CDS_List> pool;
    for (int32_t i = 0; i < kCount; ++i)
        ASSERT_EQ(pool.Add(new CDS_List()), i);
    EXPECT_GE(pool.Capacity(), kCount);
    EXPECT_LT(pool.Capacity(), kCount * 2);
    for (const int32_t hole : {150000, 7, 99999, 0, 199999})
        EXPECT_TRUE(pool.Destroy(hole));
    for (const int32_t expected : {0, 7, 99999})
        EXPECT_EQ(pool.Add(new CDS_List()), expected);
    EXPECT_TRUE(pool.Destroy(3));
    for (const int32_t expected : {3, 150000, 199999, kCount, kCount + 1})
        EXPECT_EQ(pool.Add(new CDS_List()), expected);
    const int32_t stored = pool.NewIndex();
    EXPECT_EQ(stored, kCount + 2);
    pool.Store(stored, new CDS_List());
    CDS_List* twelve = pool.Get(12);
    pool.Store(12, nullptr);
    delete twelve;
    EXPECT_EQ(pool.NewIndex(), 12) << "a slot emptied through Store is found again";
    pool.DestroyAll();
}

// A real index is answered from what the pool remembers of the last real that named a live
// structure. Before each change of the pool that memory is set on the slot the change touches;
// after it, every real must name what Get names for its index (nothing for NaN, the infinities
// and reals outside the int32 range).
TEST_F(DsPoolTest, ARealIndexNamesWhatGetNamesAfterEveryChangeOfThePool)
{
    DsPool<CDS_List> pool;
    CDS_List* const a = new CDS_List();
    CDS_List* const b = new CDS_List();
    CDS_List* const c = new CDS_List();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double probes[] = {0.0, -0.0, 0.9, -0.9, 1.0, 1.5, 2.0, -1.0, 3e9, -3e9, nan, -nan,
                             std::bit_cast<double>(uint64_t{0x7FF0000000000001}),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto byReal = [&](double real) { return pool.GetByReal(ScriptValue::MakeReal(real)); };
    const struct {
        const char* change;
        double remembered;   // looked up just before the change
        std::function<void()> run;
    } steps[] = {
        {"nothing yet", 0.0, [] {}},
        {"a added", 0.0, [&] { pool.Add(a); }},
        {"b added", 1.0, [&] { pool.Add(b); }},
        {"c stored over b", 1.2, [&] { pool.Store(1, c); }},
        {"a detached", 0.0, [&] { pool.Detach(0); }},
        {"b stored where a was", -0.0, [&] { pool.Store(0, b); }},
        {"c destroyed", 1.9, [&] { pool.Destroy(1); }},
        {"a new list added where c was", 1.0, [&] { pool.Add(new CDS_List()); }},
        {"b emptied through Store", 0.5, [&] { pool.Store(0, nullptr); }},
        {"b stored again", 0.0, [&] { pool.Store(0, b); }},
        {"everything destroyed", 0.0, [&] { pool.DestroyAll(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        EXPECT_EQ(byReal(step.remembered), pool.Get(DS_RealToIndex(step.remembered)));
        step.run();
        EXPECT_EQ(byReal(step.remembered), pool.Get(DS_RealToIndex(step.remembered))) << "just after the change";
        for (const double first : probes) {
            for (const double then : probes) {
                byReal(first);
                const int32_t index = DS_RealToIndexOrMin(then);
                EXPECT_EQ(byReal(then), pool.Get(index)) << then << " after " << first;
            }
        }
    }
    delete a;
}

// The grid pool remembers its empty stand-in grid where other pools remember nothing: through every
// change of the pool, GetByReal still names exactly what Get names (null for nothing, also for
// the bits of the NaN that marks "nothing remembered"), and GetByRealOrStandIn names the same or,
// where that is null, the stand-in, which has no cell at any coordinate.
TEST_F(DsPoolTest, TheGridPoolAnswersItsStandInWhereOtherPoolsAnswerNothing)
{
    DsPool<CDS_Grid> pool;
    CDS_Grid* const standIn = DsPoolStandIn<CDS_Grid>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(DsPoolStandIn<CDS_List>(), nullptr);
    const double forgottenNaN = std::bit_cast<double>(uint64_t{0x7FF8000000000000});
    const double probes[] = {0.0, -0.0, 0.7, 1.0, 1.9, 2.0, -1.0, 3e9, forgottenNaN, -forgottenNaN,
                             std::bit_cast<double>(uint64_t{0x7FF0000000000001}),
                             std::numeric_limits<double>::infinity()};
    const auto byReal = [&](double real) { return pool.GetByReal(ScriptValue::MakeReal(real)); };
    const auto orStandIn = [&](double real) { return pool.GetByRealOrStandIn(ScriptValue::MakeReal(real)); };
    const struct {
        const char* change;
        std::function<void()> run;
    } steps[] = {
        {"nothing yet", [] {}},
        {"a 3 x 2 grid added", [&] { pool.Add(new CDS_Grid(3, 2)); }},
        {"a 1 x 1 grid added", [&] { pool.Add(new CDS_Grid(1, 1)); }},
        {"the first destroyed", [&] { pool.Destroy(0); }},
        {"a 4 x 4 grid made again in its index", [&] { pool.Add(new CDS_Grid(4, 4)); }},
        {"the second detached", [&] { delete pool.Detach(1); }},
        {"everything destroyed", [&] { pool.DestroyAll(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.run();
        for (const double first : probes) {
            for (const double then : probes) {
                orStandIn(first);   // what the pool remembers before the probe
                CDS_Grid* const live = pool.Get(DS_RealToIndexOrMin(then));
                EXPECT_EQ(byReal(then), live) << then << " after " << first;
                EXPECT_EQ(orStandIn(then), live != nullptr ? live : standIn) << then << " after " << first;
            }
        }
    }
    EXPECT_EQ(standIn->Width(), 0);
    EXPECT_EQ(standIn->Height(), 0);
    EXPECT_EQ(standIn->CellCount(), 0);
    for (const int64_t coordinate : {int64_t{0}, int64_t{1}, int64_t{-1}, INT64_MIN})
        EXPECT_FALSE(standIn->InsideWide(coordinate, 0)) << coordinate;
    EXPECT_EQ(standIn->Cell(0, 0), nullptr);
    EXPECT_EQ(standIn->CellAtPosition(0, 0), nullptr);
}

// The built-ins read a real index through what the pool remembers: a structure destroyed after
// its index was used is not reached again (AddressSanitizer would see it), the message comes as
// for any missing index, and the structure made next in that index is the one named.
TEST_F(DsPoolTest, ADestroyedStructureIsNotReachedThroughItsRememberedIndex)
{
    const struct {
        const char* create;
        std::vector<Held> createArguments;
        const char* destroy;
        const char* store;   // store 5 (at 0 / under "k" / by adding)
        std::vector<Held> storeArguments;
        const char* read;   // gives 5 back once stored
        std::vector<Held> readArguments;
    } families[] = {
        {"ds_grid_create", {Real(2), Real(2)}, "ds_grid_destroy", "ds_grid_set", {Real(0), Real(1), Real(1), Real(5)},
         "ds_grid_get", {Real(0), Real(1), Real(1)}},
        {"ds_list_create", {}, "ds_list_destroy", "ds_list_add", {Real(0), Real(5)}, "ds_list_find_value",
         {Real(0), Real(0)}},
        {"ds_map_create", {}, "ds_map_destroy", "ds_map_set", {Real(0), Text("k"), Real(5)}, "ds_map_find_value",
         {Real(0), Text("k")}},
        {"ds_stack_create", {}, "ds_stack_destroy", "ds_stack_push", {Real(0), Real(5)}, "ds_stack_top", {Real(0)}},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.create);
        ASSERT_TRUE(IsReal(*Call(family.create, family.createArguments), 0));
        Call(family.store, family.storeArguments);
        EXPECT_TRUE(IsReal(*Call(family.read, family.readArguments), 5));
        Call(family.destroy, {Real(0)});
        ForgetErrors();
        const Held gone = Call(family.read, family.readArguments);
        EXPECT_EQ(gone->kindWord, ValueKind::Undefined);
        EXPECT_TRUE(Reported());
        ForgetErrors();
        // A new structure, of another size where there is one, takes the same index.
        ASSERT_TRUE(IsReal(*Call(family.create, {Real(3), Real(3)}), 0));
        const Held fresh = Call(family.read, family.readArguments);
        EXPECT_FALSE(IsReal(*fresh, 5)) << "the destroyed one's value";
        Call(family.store, family.storeArguments);
        EXPECT_TRUE(IsReal(*Call(family.read, family.readArguments), 5));
        EXPECT_FALSE(Reported());
        Call(family.destroy, {Real(0)});
    }
}

TEST_F(DsPoolTest, ExistsAnswersPerKindAndNeverReports)
{
    for (int i = 0; i < 4; ++i)
        Call("ds_list_create", {});
    Call("ds_map_create", {});
    struct Case {
        double index;
        double kind;
        double expected;
    };
    const Case cases[] = {
        {3, DsKind::List, 1}, {3, DsKind::Map, 0}, {0, DsKind::Map, 1}, {3, 7, 0},
        {-1, DsKind::List, 0}, {4, DsKind::List, 0}, {0, DsKind::Stack, 0}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(c.index), Real(c.kind)}), c.expected))
            << c.index << " of kind " << c.kind;
    Call("ds_list_destroy", {Real(3)});
    EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(3), Real(DsKind::List)}), 0));
    EXPECT_FALSE(Reported());
}

TEST_F(DsPoolTest, BadIndexReportsAndLeavesTheResultUndefined)
{
    Call("ds_list_create", {});
    const Held result = Call("ds_list_size", {Real(5)});
    EXPECT_TRUE(Reported());
    EXPECT_EQ(result->kindWord, ValueKind::Undefined);

    ForgetErrors();
    Call("ds_map_size", {Real(0)});  // map 0 does not exist, list 0 does
    EXPECT_TRUE(Reported());
}

TEST_F(DsPoolTest, IndexArgumentsAreTruncatedTowardZero)
{
    for (int i = 0; i < 3; ++i)
        Call("ds_list_create", {});
    Call("ds_list_add", {Real(2), Real(22)});
    Call("ds_list_add", {Real(0), Real(0), Real(0)});
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {Real(2.9)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {Real(-0.5)}), 2));
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {Real(std::numeric_limits<double>::quiet_NaN())}), 2));
    EXPECT_FALSE(Reported());
}

// Index and cell arguments that are reals are read without the int32 getter: every real must
// give the getter's answer, at the range's edges, beyond them and for NaN and the infinities.
TEST_F(DsPoolTest, RealIndicesReadInlineGiveTheInt32GettersAnswer)
{
    const double reals[] = {0.0, -0.0, 2.9, -2.9, -0.5, 2147483647.0, 2147483647.9, 2147483648.0, 2147483648.5,
                            -2147483648.0, -2147483648.5, -2147483648.9999, -2147483649.0, -2147483649.5, 1e300, -1e300,
                            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double real : reals) {
        const ScriptValue argument = ScriptValue::MakeReal(real);
        EXPECT_EQ(DS_ArgIndex(&argument, 0), Arg_GetInt32(&argument, 0)) << real;
        EXPECT_EQ(DS_RealToIndex(real), Arg_GetInt32(&argument, 0)) << real;
    }
}

TEST_F(DsPoolTest, DestroyingListsAndMapsTwiceIsSilentButOutsideThePoolReports)
{
    struct Case {
        const char* create;
        const char* destroy;
    };
    for (const Case& c : {Case{"ds_list_create", "ds_list_destroy"}, Case{"ds_map_create", "ds_map_destroy"}}) {
        Call(c.create, {});
        Call(c.destroy, {Real(0)});
        Call(c.destroy, {Real(0)});
        EXPECT_FALSE(Reported()) << c.destroy;
        Call(c.destroy, {Real(1)});
        EXPECT_TRUE(Reported()) << c.destroy;
        ForgetErrors();
    }
}

TEST_F(DsPoolTest, PrecisionIsTheAbsoluteValueAndRulesEveryFind)
{
    Call("ds_list_create", {});
    Call("ds_list_add", {Real(0), Real(1)});
    EXPECT_TRUE(IsReal(*Call("ds_list_find_index", {Real(0), Real(1.4)}), -1));
    Call("ds_set_precision", {Real(-0.5)});
    EXPECT_EQ(DataStructures_Get().precision, 0.5);
    EXPECT_TRUE(IsReal(*Call("ds_list_find_index", {Real(0), Real(1.4)}), 0));
    Call("ds_set_precision", {Real(-0.01)});
    EXPECT_EQ(DataStructures_Get().precision, 0.01);
}

TEST_F(DsPoolTest, MissingArgumentsAreNotReadPastTheArray)
{
    Call("ds_list_create", {});
    Call("ds_map_create", {});
    // Each of these would read an argument that was not passed.
    for (const char* name : {"ds_list_size", "ds_list_find_value", "ds_list_insert", "ds_list_read",
                             "ds_map_find_value", "ds_map_add", "ds_map_add_list", "ds_exists"}) {
        const Held result = Call(name, {});
        EXPECT_EQ(result->kindWord, ValueKind::Undefined) << name;
    }
    // ds_list_add with the index alone reports even for a live list.
    Call("ds_list_add", {Real(0)});
    EXPECT_TRUE(Reported());
}

}  // namespace
