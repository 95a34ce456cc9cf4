/*
 * Advances instances along timelines and checks which moments run, in what order, and where the
 * position ends up. The fixture binds one piece of code to the moments it loads; that code appends
 * its step to a shared list, then calls a hook if the test has set one. A test loads timelines,
 * places a runner, advances it directly or through the pass over instances, and compares the list
 * and the position fields. The list keeps growing across advances, so tests clear it before a
 * second comparison. Binding must come before loading, because the moments store the code's
 * handle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/error_report.h"
#include "room_test_support.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/timeline_run.h"
#include "runner/rooms/rooms_state.h"

using event_test::Object;
using room_test::RoomWorld;
using room_test::TimelineMoment;
using room_test::TimelineRecord;

namespace {

// Timelines whose moments record their step (read from the error context while they run) and,
// when asked, do something more.
class TimelineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Load({Object("runner")}));
        momentCode = world.Bind([this](CInstance* self, CInstance*) {
            // The step is recorded before the hook runs, so a moment whose hook deletes the
            // timeline or moves the position still appears in the list.
            ran.push_back(ErrorState_Get().context.eventNumber);
            if (during)
                during(*self);
        });
    }

    // Timeline `index` of a table loaded with one timeline per list of steps.
    void LoadTimelines(const std::vector<std::vector<int32_t>>& stepLists)
    {
        std::vector<TimelineRecord> records;
        for (const std::vector<int32_t>& steps : stepLists) {
            TimelineRecord record;
            for (int32_t step : steps)
                record.moments.push_back(TimelineMoment{step, {momentCode}});
            records.push_back(record);
        }
        ASSERT_TRUE(world.LoadTimelines(records));
    }

    CInstance* Runner(int32_t timeline, float position, float speed, bool loop = false)
    {
        // The previous position starts equal to the position, so a new runner has no gap that
        // would count as a jump made by a script.
        CInstance* instance = world.room.CreateInstance(0.0f, 0.0f, 0);
        instance->timelineIndex = timeline;
        instance->timelinePosition = position;
        instance->timelinePositionPrevious = position;
        instance->timelineSpeed = speed;
        instance->timelineRunning = true;
        instance->timelineLoop = loop;
        return instance;
    }

    RoomWorld world;
    int32_t momentCode = -1;
    std::vector<int32_t> ran;
    std::function<void(CInstance&)> during;
};

TEST_F(TimelineRun, MomentsAreHandlesInTheTimelinesEntryWords)
{
    LoadTimelines({{0, 5, 8}});
    const CTimeLine* timeline = TimeLine_Get(0);
    for (int32_t i = 0; i < 3; ++i) {
        // Event entries come out as 2, 4 and 6: even, and not 0, which is what an index without a
        // moment gives.
        EXPECT_EQ(timeline->GetMomentEntry(i), static_cast<uint32_t>(2 * (i + 1)));
        EXPECT_NE(timeline->GetMomentEvent(i), nullptr);
    }
}

TEST_F(TimelineRun, ForwardsRunsTheMomentsPassedInAscendingOrder)
{
    struct Case {
        float position, speed;
        std::vector<int32_t> ran;
        float after;
    };
    // Going forwards, the start counts and the end does not. From 4 at speed 1 the moment at 5
    // waits; the next advance starts at 5 and runs it, so consecutive advances neither skip nor
    // repeat a moment.
    for (const Case& c : {Case{0, 1, {0}, 1}, Case{1, 1, {}, 2}, Case{4, 1, {}, 5}, Case{5, 1, {5}, 6},
                          Case{0, 10, {0, 5, 8}, 10}, Case{4.5f, 0.5f, {}, 5}, Case{5, 0.5f, {5}, 5.5f},
                          Case{9, 2, {}, 11}}) {
        LoadTimelines({{0, 5, 8}});
        ran.clear();
        CInstance* instance = Runner(0, c.position, c.speed);
        Timeline_Advance(*instance);
        EXPECT_EQ(ran, c.ran) << c.position << " + " << c.speed;
        EXPECT_EQ(instance->timelinePosition, c.after) << c.position << " + " << c.speed;
        EXPECT_EQ(instance->timelinePositionPrevious, c.position);
    }
}

TEST_F(TimelineRun, BackwardsRunsTheMomentsAfterTheNewPositionInDescendingOrder)
{
    LoadTimelines({{0, 5, 8}});
    CInstance* instance = Runner(0, 8, -4);
    Timeline_Advance(*instance);
    // Going backwards, the start still counts and the end does not: from 8 to 4 the moments at 8
    // and 5 run.
    EXPECT_EQ(ran, (std::vector<int32_t>{8, 5}));
    EXPECT_EQ(instance->timelinePosition, 4.0f);

    ran.clear();
    Timeline_Advance(*instance);   // from 4 to 0: 0 is not after 0
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(instance->timelinePosition, 0.0f);

    Timeline_Advance(*instance);   // from 0 to -4 runs the moment at 0
    EXPECT_EQ(ran, (std::vector<int32_t>{0}));
    EXPECT_EQ(instance->timelinePosition, -4.0f);
}

TEST_F(TimelineRun, AtSpeedZeroOnlyTheMomentsAScriptJumpedOverRun)
{
    LoadTimelines({{0, 5, 8, 12}});
    CInstance* instance = Runner(0, 2, 0);
    Timeline_Advance(*instance);
    EXPECT_TRUE(ran.empty());

    instance->timelinePosition = 10;   // a script moves the position on
    // The previous position is still 2, so this advance covers 2 up to 10 although the speed is 0:
    // 5 and 8 run, 12 does not.
    Timeline_Advance(*instance);
    EXPECT_EQ(ran, (std::vector<int32_t>{5, 8}));
    EXPECT_EQ(instance->timelinePosition, 10.0f);
    // Catching the previous position up closes the gap; left at 2, it would make the next advance
    // run 5 and 8 again.
    EXPECT_EQ(instance->timelinePositionPrevious, 10.0f);
    ran.clear();
    Timeline_Advance(*instance);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TimelineRun, LoopingWrapsPastEitherEnd)
{
    std::vector<int32_t> steps;
    for (int32_t step = 0; step <= 48; ++step)
        steps.push_back(step);
    LoadTimelines({steps});
    CInstance* forwards = Runner(0, 48, 1, true);
    Timeline_Advance(*forwards);
    EXPECT_EQ(ran, (std::vector<int32_t>{48}));
    // 48 + 1 = 49 lies past the last moment, so the position becomes 0. The moment at 0 waits for
    // the next advance.
    EXPECT_EQ(forwards->timelinePosition, 0.0f);
    ran.clear();
    Timeline_Advance(*forwards);
    EXPECT_EQ(ran, (std::vector<int32_t>{0}));
    EXPECT_EQ(forwards->timelinePosition, 1.0f);

    ran.clear();
    CInstance* backwards = Runner(0, 1, -2, true);
    Timeline_Advance(*backwards);
    EXPECT_EQ(ran, (std::vector<int32_t>{1, 0}));
    // 1 - 2 = -1 lies before the first moment, so the position becomes 48, the last moment's step,
    // which does not run in this advance.
    EXPECT_EQ(backwards->timelinePosition, 48.0f);

    CInstance* once = Runner(0, 48, 1, false);
    Timeline_Advance(*once);
    EXPECT_EQ(once->timelinePosition, 49.0f);
}

TEST_F(TimelineRun, AMomentThatSetsThePositionWins)
{
    LoadTimelines({{0, 5, 8}});
    CInstance* instance = Runner(0, 4, 2);
    during = [](CInstance& self) { self.timelinePosition = 0; };
    Timeline_Advance(*instance);
    EXPECT_EQ(ran, (std::vector<int32_t>{5}));
    // Unaided, the advance would end at 4 + 2 = 6, but it must not overwrite what the moment has
    // set. The previous position keeps 4, where the advance began.
    EXPECT_EQ(instance->timelinePosition, 0.0f);
    EXPECT_EQ(instance->timelinePositionPrevious, 4.0f);
}

TEST_F(TimelineRun, AMomentThatDeletesItsTimelineEndsTheRun)
{
    LoadTimelines({{0, 1, 2}});
    CInstance* instance = Runner(0, 0, 5);
    // The timeline disappears while its moments are being walked, so the run has to notice that
    // after the callback and leave out the moments at 1 and 2, which were in range.
    during = [](CInstance&) { TimeLine_Delete(0); };
    Timeline_Advance(*instance);
    EXPECT_EQ(ran, (std::vector<int32_t>{0}));

    // Slot 0 is empty after the first half, so the table is loaded again; the hook stays set for
    // the backwards run.
    LoadTimelines({{0, 1, 2}});
    ran.clear();
    CInstance* backwards = Runner(0, 2, -5);
    Timeline_Advance(*backwards);
    EXPECT_EQ(ran, (std::vector<int32_t>{2}));
}

TEST_F(TimelineRun, InstancesNotRunningATimelineAreLeftAlone)
{
    // Timeline 1 exists but has no moments, and index 7 lies beyond the two timelines. The
    // position stays at 0 in these cases too, although the runners are marked as running at speed
    // 1.
    LoadTimelines({{0}, {}});
    CInstance* stopped = Runner(0, 0, 1);
    stopped->timelineRunning = false;
    CInstance* none = Runner(-1, 0, 1);
    CInstance* missing = Runner(7, 0, 1);
    CInstance* empty = Runner(1, 0, 1);
    for (CInstance* instance : {stopped, none, missing, empty}) {
        Timeline_Advance(*instance);
        EXPECT_EQ(instance->timelinePosition, 0.0f);
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(TimelineRun, ThePassSkipsDestroyedInstancesAndThoseMadeDuringIt)
{
    LoadTimelines({{0, 1, 2, 3}});
    // The runners share their steps, so instance ids tell them apart.
    std::vector<int32_t> ranOn;
    CInstance* first = Runner(0, 0, 1);
    CInstance* destroyed = Runner(0, 0, 1);
    Command_DestroyInstance(destroyed);
    CInstance* last = Runner(0, 0, 1);
    CInstance* made = nullptr;
    during = [&](CInstance& self) {
        ranOn.push_back(self.id);
        if (made == nullptr)
            made = Runner(0, 0, 1);   // joins the list at the end, after the pass began
    };
    HandleTimelines();
    EXPECT_EQ(ranOn, (std::vector<int32_t>{first->id, last->id}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->timelinePosition, 0.0f);
    // The destroyed instance can still be read here, and its position shows that the pass did not
    // advance it.
    EXPECT_EQ(destroyed->timelinePosition, 0.0f);

    ranOn.clear();
    HandleTimelines();
    EXPECT_EQ(ranOn, (std::vector<int32_t>{first->id, last->id, made->id}));
}

TEST_F(TimelineRun, NoMomentRunsWhileARoomChangeIsPending)
{
    LoadTimelines({{0, 1}});
    CInstance* instance = Runner(0, 0, 2);
    GameState_Get().pendingRoomChange = 3;
    Timeline_Advance(*instance);
    EXPECT_TRUE(ran.empty());
    // The pending change holds back the moments at 0 and 1 but not the position, which still moves
    // from 0 to 2.
    EXPECT_EQ(instance->timelinePosition, 2.0f);
}

}  // namespace
