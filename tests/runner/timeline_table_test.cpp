/*
 * Builds small binary containers in memory and checks how timelines are loaded from them, looked
 * up, added, deleted and edited. One fixture works through the global timeline table, which is set
 * up before a test and freed after it; the other loads a single timeline object directly and edits
 * its moments. A shared helper writes the records that both read. The damaged containers further
 * down rely on the exact word layout of that helper, so a change to one needs a change to the
 * other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "container_bytes_test_support.h"
#include "core/error_report.h"
#include "runner/objects/game_object.h"
#include "runner/objects/timeline_table.h"
#include "script/code.h"

using container_test::CompiledGameScope;
using container_test::ContainerBytes;

namespace {

struct Moment {
    int32_t step;
    int32_t codeId;
};

// A TMLN record: name, moment count, {step, action list} pairs.
uint32_t TimelineRecord(ContainerBytes& data, const std::string& name, const std::vector<Moment>& moments)
{
    const uint32_t nameOffset = data.Text(name);
    // The action lists are written before the record, because the record stores their offsets and
    // its own words must lie next to each other; a list written between two pairs would split
    // them.
    std::vector<uint32_t> lists;
    for (const Moment& moment : moments)
        lists.push_back(data.ActionList(moment.codeId));
    // Offsets within the record: the name at +0, the moment count at +4, then 8 bytes a moment, so
    // the first step is at +8 and the first action list at +12.
    const uint32_t record = data.Word(nameOffset);
    data.Word(static_cast<uint32_t>(moments.size()));
    for (size_t i = 0; i < moments.size(); ++i) {
        data.Int(moments[i].step);
        data.Word(lists[i]);
    }
    return record;
}

class TimeLineTableTest : public ::testing::Test {
protected:
    void SetUp() override { TimeLine_Init(); }
    void TearDown() override { TimeLine_FreeAll(); }

    // Timelines "tl_intro" (steps 0, 4, 8 with code 3, 5, 7), an empty slot, and "tl_outro".
    void LoadThree()
    {
        const uint32_t intro = TimelineRecord(data, "tl_intro", {{0, 3}, {4, 5}, {8, 7}});
        const uint32_t outro = TimelineRecord(data, "tl_outro", {{30, 9}});
        // The zero in the list of record offsets is what makes slot 1 empty. It still takes an
        // index, so \"tl_outro\" is timeline 2 and the count is 3.
        ASSERT_TRUE(data.Chunk({intro, 0, outro}).LoadWith(TimeLine_Load));
    }

    CompiledGameScope game;
    ContainerBytes data;
};

TEST_F(TimeLineTableTest, LoadsTimelinesNamesAndMomentsWithEmptySlots)
{
    LoadThree();
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_TRUE(TimeLine_Exists(0));
    EXPECT_FALSE(TimeLine_Exists(1));
    EXPECT_TRUE(TimeLine_Exists(2));
    EXPECT_EQ(TimeLine_Get(1), nullptr);
    EXPECT_STREQ(TimeLine_GetName(0), "tl_intro");
    EXPECT_STREQ(TimeLine_GetName(2), "tl_outro");

    CTimeLine* intro = TimeLine_Get(0);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->self, intro);
    ASSERT_EQ(intro->GetMomentCount(), 3);
    const int32_t codes[] = {3, 5, 7};
    for (int32_t i = 0; i < 3; ++i) {
        // The steps 0, 4 and 8 are four times their index.
        EXPECT_EQ(intro->GetMomentTime(i), 4 * i);
        const uint32_t entry = intro->GetMomentEntry(i);
        EXPECT_NE(entry, 0u);
        // An event entry is even and a script entry odd, so the entry alone tells which kind of
        // moment it is.
        EXPECT_FALSE(CTimeLine::IsScriptEntry(entry));
        CEvent* event = intro->GetMomentEvent(i);
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(event->Present());
        ASSERT_NE(event->code, nullptr);
        EXPECT_EQ(event->code->index, codes[i]);
    }
    EXPECT_EQ(intro->GetMomentEntry(3), 0u);
    EXPECT_EQ(intro->GetMomentEntry(-1), 0u);
    // An index out of range gives time 0, which is also the real step of moment 0, so a caller
    // must compare the index with the count rather than judge by the result.
    EXPECT_EQ(intro->GetMomentTime(3), 0);
}

TEST_F(TimeLineTableTest, NamesOfMissingTimelinesAreUndefined)
{
    LoadThree();
    // A negative index, an empty slot, the first index past the end and one far beyond it.
    for (int32_t index : {-1, 1, 3, 1000})
        EXPECT_STREQ(TimeLine_GetName(index), "<undefined>") << index;
}

TEST_F(TimeLineTableTest, FindTakesTheExactName)
{
    LoadThree();
    EXPECT_EQ(TimeLine_Find("tl_outro"), 2);
    EXPECT_EQ(TimeLine_Find("tl_intro"), 0);
    // Neither another case nor a prefix counts as a match, and a null name is answered with -1.
    EXPECT_EQ(TimeLine_Find("TL_INTRO"), -1);
    EXPECT_EQ(TimeLine_Find("tl_"), -1);
    EXPECT_EQ(TimeLine_Find(nullptr), -1);
}

TEST_F(TimeLineTableTest, AddNamesTheNewTimelineByTheCount)
{
    const uint32_t only = TimelineRecord(data, "tl_only", {{1, 2}});
    ASSERT_TRUE(data.Chunk({only}).LoadWith(TimeLine_Load));
    // The number in the name is the count before the add, which is also the new index: with one
    // timeline loaded, the next is 1.
    EXPECT_EQ(TimeLine_Add(), 1);
    EXPECT_STREQ(TimeLine_GetName(1), "__newtimeline1");
    ASSERT_TRUE(TimeLine_Exists(1));
    EXPECT_EQ(TimeLine_Get(1)->GetMomentCount(), 0);
    EXPECT_EQ(TimeLine_Find("__newtimeline1"), 1);
    EXPECT_EQ(TimeLine_Add(), 2);
    EXPECT_STREQ(TimeLine_GetName(2), "__newtimeline2");
}

TEST_F(TimeLineTableTest, DeleteEmptiesTheSlotAndKeepsEveryOtherIndex)
{
    LoadThree();
    CTimeLine* intro = TimeLine_Get(0);
    EXPECT_TRUE(TimeLine_Delete(2));
    EXPECT_FALSE(TimeLine_Exists(2));
    EXPECT_STREQ(TimeLine_GetName(2), "<undefined>");
    EXPECT_EQ(TimeLine_Find("tl_outro"), -1);
    // The slot stays as a hole. Closing it would move later timelines down and make indices held
    // by instances name the wrong one.
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_EQ(TimeLine_Get(0), intro);
    EXPECT_STREQ(TimeLine_GetName(0), "tl_intro");

    // Already deleted, empty since loading, negative, and one past the end: there is nothing to
    // delete, so the answer is false.
    EXPECT_FALSE(TimeLine_Delete(2));
    EXPECT_FALSE(TimeLine_Delete(1));
    EXPECT_FALSE(TimeLine_Delete(-1));
    EXPECT_FALSE(TimeLine_Delete(3));

    EXPECT_TRUE(TimeLine_Delete(0));
    EXPECT_EQ(TimeLine_Count(), 3);
    // All three slots are empty by now, yet the new timeline goes to the end: holes are not filled
    // again.
    EXPECT_EQ(TimeLine_Add(), 3);
}

TEST_F(TimeLineTableTest, PrepareNamesEachTimelineInTheErrorContext)
{
    LoadThree();
    // The context is cleared first, so the values read below can only have been set by the prepare
    // call. It gets past the empty slot 1 and leaves the last timeline's values behind.
    ErrorState_Get().context = ErrorContext{};
    EXPECT_TRUE(TimeLine_Prepare());
    EXPECT_EQ(ErrorState_Get().context.eventType, kErrorEventTimelineMoment);
    EXPECT_EQ(ErrorState_Get().context.objectIndex, 2);   // the last timeline
    EXPECT_EQ(ErrorState_Get().context.eventNumber, 30);  // its last moment's step
}

TEST_F(TimeLineTableTest, WithoutCodeObjectsMomentsHaveEmptyEvents)
{
    // The code objects are dropped before loading, since moments get theirs while they load. The
    // load still succeeds, so a non-null event does not prove that there is code to run.
    Code_Build() = CodeBuild{};
    LoadThree();
    CTimeLine* intro = TimeLine_Get(0);
    ASSERT_EQ(intro->GetMomentCount(), 3);
    ASSERT_NE(intro->GetMomentEvent(0), nullptr);
    EXPECT_FALSE(intro->GetMomentEvent(0)->Present());
    EXPECT_EQ(intro->GetMomentEvent(0)->code, nullptr);
}

TEST_F(TimeLineTableTest, FreeAllEmptiesTheTable)
{
    LoadThree();
    TimeLine_FreeAll();
    EXPECT_EQ(TimeLine_Count(), 0);
    EXPECT_FALSE(TimeLine_Exists(0));
    // Freeing the table also restarts the numbering, unlike deleting its timelines one by one.
    EXPECT_EQ(TimeLine_Add(), 0);
    EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline0");
}

// Each case damages one field of a valid one-timeline container: the list count, the record
// offset, the name (offset, missing zero), the moment count, the action list and its record.
TEST_F(TimeLineTableTest, DamagedPayloadsAreRefusedWithoutReadingPastTheEnd)
{
    for (int damage = 0; damage < 7; ++damage) {
        // The container is built afresh for each case, so one patch cannot hide the effect of the
        // next.
        ContainerBytes bad;
        const uint32_t record = TimelineRecord(bad, "tl", {{0, 1}});
        const uint32_t actionList = bad.WordAt(record + 12);
        container_test::Chunk chunk = bad.Chunk({record});
        // The payload begins with the number of records, and the offset of the first record
        // follows at +4.
        const uint32_t list = static_cast<uint32_t>(chunk.payloadOffset);
        switch (damage) {
        case 0: bad.Patch(list, 1000); break;
        // Two bytes before the end, not even the record's first word fits.
        case 1: bad.Patch(list + 4, static_cast<uint32_t>(bad.bytes.size()) - 2); break;
        case 2: bad.Patch(record, 0x7FFFFFF0u); break;
        case 3: {
            // A name that runs to the container's end without its zero.
            const uint32_t tail = bad.Here();
            bad.bytes.insert(bad.bytes.end(), {'a', 'b', 'c'});
            bad.Patch(record, tail);
            // The insert can move the vector's storage and makes it longer, so the span taken
            // earlier must be replaced.
            chunk.data = bad.Span();
            break;
        }
        // 0x10000000 pairs of 8 bytes would need 0x80000000 bytes, far more than the container
        // holds.
        case 4: bad.Patch(record + 4, 0x10000000u); break;
        // Adding 16 to this offset wraps to 0 in 32 bits, so a bounds check that adds before
        // comparing would let it through.
        case 5: bad.Patch(record + 12, 0xFFFFFFF0u); break;
        case 6: bad.Patch(actionList + 4, 0xFFFFFFF0u); break;
        }
        EXPECT_FALSE(chunk.LoadWith(TimeLine_Load)) << damage;
        EXPECT_FALSE(TimeLine_Exists(0)) << damage;
        // The table is emptied so that the next case does not start from what this one left.
        TimeLine_FreeAll();
    }
}

TEST_F(TimeLineTableTest, PayloadOutsideTheContainerIsRefused)
{
    const uint32_t record = TimelineRecord(data, "tl", {{0, 1}});
    container_test::Chunk chunk = data.Chunk({record});
    // The payload starts after the record, so a size equal to the whole container runs past its
    // end.
    chunk.payloadSize = chunk.data.size;
    EXPECT_FALSE(chunk.LoadWith(TimeLine_Load));
    chunk.payloadSize = 2;   // the count does not fit in the payload
    EXPECT_FALSE(chunk.LoadWith(TimeLine_Load));
    // Even an empty payload must start inside the container.
    chunk.payloadOffset = chunk.data.size + 4;
    chunk.payloadSize = 0;
    EXPECT_FALSE(chunk.LoadWith(TimeLine_Load));
}

// ---- Moments ----

class TimeLineMomentTest : public ::testing::Test {
protected:
    std::vector<int32_t> Steps() const
    {
        std::vector<int32_t> steps;
        for (int32_t i = 0; i < timeline.GetMomentCount(); ++i)
            steps.push_back(timeline.GetMomentTime(i));
        return steps;
    }
    // A timeline with events at steps 0, 4 and 8 (code ids 1, 2, 3).
    void LoadEvents()
    {
        const uint32_t record = TimelineRecord(data, "tl", {{0, 1}, {4, 2}, {8, 3}});
        // The span is taken after the record is written, because further writes could move the
        // bytes it points to.
        ASSERT_TRUE(timeline.Load(ByteSpan{data.bytes.data(), data.bytes.size()}, record));
    }

    CompiledGameScope game;
    ContainerBytes data;
    CTimeLine timeline;
};

TEST_F(TimeLineMomentTest, ScriptsAreInsertedInStepOrder)
{
    timeline.AddMomentScript(10, 1);
    timeline.AddMomentScript(5, 2);
    timeline.AddMomentScript(20, 3);
    EXPECT_EQ(Steps(), (std::vector<int32_t>{5, 10, 20}));
    // A script entry is the script's index doubled plus one: script 2 gives 5 and script 1 gives
    // 3.
    EXPECT_EQ(timeline.GetMomentEntry(0), 2u * 2u + 1u);
    EXPECT_EQ(timeline.GetMomentEntry(1), 1u * 2u + 1u);
    EXPECT_TRUE(CTimeLine::IsScriptEntry(timeline.GetMomentEntry(2)));
    EXPECT_EQ(CTimeLine::ScriptOfEntry(timeline.GetMomentEntry(2)), 3);
    // A script moment has no event, so null here does not mean that the moment is missing.
    EXPECT_EQ(timeline.GetMomentEvent(0), nullptr);

    timeline.AddMomentScript(10, 7);   // a moment at 10 exists: nothing changes
    EXPECT_EQ(Steps(), (std::vector<int32_t>{5, 10, 20}));
    EXPECT_EQ(CTimeLine::ScriptOfEntry(timeline.GetMomentEntry(1)), 1);
}

TEST_F(TimeLineMomentTest, SettingAScriptReplacesAnEventInPlace)
{
    LoadEvents();
    timeline.SetMomentScript(4, 9);
    EXPECT_EQ(Steps(), (std::vector<int32_t>{0, 4, 8}));
    EXPECT_EQ(timeline.GetMomentEntry(1), 9u * 2u + 1u);
    EXPECT_EQ(timeline.GetMomentEvent(1), nullptr);
    ASSERT_NE(timeline.GetMomentEvent(2), nullptr);
    // The event behind the replaced moment keeps its own code, so a replacement must not shift the
    // others.
    EXPECT_EQ(timeline.GetMomentEvent(2)->code->index, 3);

    timeline.SetMomentScript(5, 9);   // no moment at 5
    EXPECT_EQ(Steps(), (std::vector<int32_t>{0, 4, 8}));
}

TEST_F(TimeLineMomentTest, ClearingRemovesOnlyAnExactStep)
{
    LoadEvents();
    timeline.ClearMoment(6);
    EXPECT_EQ(Steps(), (std::vector<int32_t>{0, 4, 8}));
    timeline.ClearMoment(4);
    EXPECT_EQ(Steps(), (std::vector<int32_t>{0, 8}));
    // Step 8 has moved from index 2 to 1 and taken its event with it; steps and entries must be
    // removed together.
    EXPECT_EQ(timeline.GetMomentEvent(1)->code->index, 3);
    timeline.ClearMoment(0);
    timeline.ClearMoment(8);
    EXPECT_EQ(timeline.GetMomentCount(), 0);
    timeline.ClearMoment(8);   // empty: nothing to find
    EXPECT_EQ(timeline.GetMomentCount(), 0);
}

TEST_F(TimeLineMomentTest, SearchesAroundAPosition)
{
    LoadEvents();
    struct Case {
        double x;
        int32_t firstAtOrAfter;
        int32_t lastAtOrBefore;
    };
    // With moments at 0, 4 and 8, position 2.5 lies between indices 0 and 1, and an exact hit such
    // as 4.0 gives the same index both ways. When nothing is found the results are 3, the count,
    // and -1, so a loop from either result towards its end runs zero times.
    const Case cases[] = {{2.5, 1, 0}, {-1.0, 0, -1}, {0.0, 0, 0}, {4.0, 1, 1}, {8.0, 2, 2}, {8.5, 3, 2}, {100.0, 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(timeline.FirstAtOrAfter(c.x), c.firstAtOrAfter) << c.x;
        EXPECT_EQ(timeline.LastAtOrBefore(c.x), c.lastAtOrBefore) << c.x;
    }
    EXPECT_EQ(timeline.FindMoment(8), 2);
    EXPECT_EQ(timeline.FindMoment(7), -1);

    CTimeLine empty;
    EXPECT_EQ(empty.FirstAtOrAfter(3.0), 0);
    EXPECT_EQ(empty.LastAtOrBefore(3.0), -1);
}

TEST_F(TimeLineMomentTest, ClearDropsEveryMoment)
{
    LoadEvents();
    // A script is added among the events, so that clearing has both kinds to drop.
    timeline.AddMomentScript(6, 1);
    timeline.Clear();
    EXPECT_EQ(timeline.GetMomentCount(), 0);
    EXPECT_EQ(timeline.GetMomentEvent(0), nullptr);
}

}  // namespace
