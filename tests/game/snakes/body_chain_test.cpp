// The body chain every snake shares: the delayed replay of the head's track through the history
// queues, the first snake's shorter chain, changes of the delay, the stun jitter and the queue
// body's chain that trails the first player body.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using snake_asset::obj_shmupsnake;

using Point = std::pair<double, double>;

// Points are compared exactly throughout, not within a tolerance, so a segment matches only if it
// holds the very coordinates the head had at some earlier follow.
Point Head(CInstance* snake) { return {BuiltinOf(snake, var::x), BuiltinOf(snake, var::y)}; }
Point SegmentAt(CInstance* snake, int n) { return {At(snake, slot::body_x, n), At(snake, slot::body_y, n)}; }

// Runs frames, keeping the head's position at each follow: track[n] is the head at follow n.
struct Recorder {
    // Kept by reference, so the world must outlive the recorder.
    SnakeWorld& world;
    CInstance* snake;
    // The entry at index 0 is a filler that makes track[1] the first follow. It is never a
    // position of the head.
    std::vector<Point> track{{0, 0}};
    // The head is stored before the frame runs, because the follow inside that frame reads the
    // head before it moves on. Stored afterwards, each expected index would be off by one.
    void Follow()
    {
        track.push_back(Head(snake));
        world.Frame();
    }
    int n() const { return int(track.size()) - 1; }
};

// Each of the 34 segments lags the one ahead by 14 follows, so segment i shows track[n - 14(i +
// 1)] once that index reaches 1. Before that it stands at the start for its first 14i follows and
// then on track[1]. For segment 33 these borders are 462 (33 x 14) and 478, where 478 - 476 gives
// track[2].
TEST(SnakeBodyChain, ANewSnakeUnrollsAlongTheHeadsTrack)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    const Point start = Head(snake);
    // Without this move track[1] would equal the start, and a segment still waiting could not be
    // told from one that has taken its first entry.
    world.Move(snake, 2003, 2001);   // moving before its first follow
    Recorder rec{world, snake};
    for (int n = 1; n <= 478; ++n) {
        rec.Follow();
        SCOPED_TRACE(n);
        if (n <= 15) { ASSERT_EQ(SegmentAt(snake, 0), rec.track[1]); }
        if (n == 16) { ASSERT_EQ(SegmentAt(snake, 0), rec.track[2]); }
        if (n > 16) { ASSERT_EQ(SegmentAt(snake, 0), rec.track[n - 14]); }
        if (n <= 462) { ASSERT_EQ(SegmentAt(snake, 33), start); }
        if (n >= 463 && n <= 477) { ASSERT_EQ(SegmentAt(snake, 33), rec.track[1]); }
        if (n == 478) { ASSERT_EQ(SegmentAt(snake, 33), rec.track[2]); }
        if (n == 300) {
            for (int i = 0; i < 34; ++i) {
                SCOPED_TRACE(i);
                const int from = n - (i + 1) * 14;
                // At n = 300 all three cases occur: segment 20 shows track[6] (300 - 294), segment
                // 21 is past its 294 waiting follows but has only track[1], and segment 22 would
                // need more than 308 follows, so it is still at the start.
                ASSERT_EQ(SegmentAt(snake, i), from >= 1 ? rec.track[from] : (n <= i * 14 ? start : rec.track[1]));
            }
        }
    }
    EXPECT_NE(rec.track[1], rec.track[2]);
    EXPECT_NE(rec.track[1], start);
    // The array element is the handle of the segment's queue. A filled queue holds as many entries
    // as the delay, one per follow of lag.
    EXPECT_EQ(QueueSize(snake, At(snake, slot::prev_x, 33)), 14);
    EXPECT_EQ(QueueSize(snake, At(snake, slot::prev_y, 0)), 14);
}

TEST(SnakeBodyChain, AHeadThatStopsGathersTheWholeChainOnItsPlace)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    for (int n = 0; n < 60; ++n) world.Frame();
    SetBuiltin(snake, var::speed, 0);
    const Point stop = Head(snake);
    // The first follow that sees the stopped head counts, then 34 x 14 more.
    for (int n = 0; n <= 34 * 14; ++n) {
        // The loop makes 477 follows. Before the last of them segment 33 still shows the head's
        // position from one follow before the stop, which pins the arrival to the exact follow.
        if (n == 34 * 14) { EXPECT_NE(SegmentAt(snake, 33), stop) << "one follow early"; }
        world.Frame();
    }
    for (int i = 0; i < 34; ++i) EXPECT_EQ(SegmentAt(snake, i), stop) << i;
}

TEST(SnakeBodyChain, TheControllersFirstSnakeUsesThirtyOfItsSegments)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    // These three values are set before the first follow, so no queue has yet been filled with the
    // longer body or the delay of 14.
    SetVar(snake, slot::bodylength, 30);
    SetVar(snake, slot::line_width, 1);
    SetVar(snake, slot::stepdelay, 10);
    const Point start = Head(snake);
    // Segment 29 lags by 30 x 10 = 300 follows, so 400 are enough for it to have left the start.
    for (int n = 0; n < 400; ++n) world.Frame();
    for (int i = 0; i < 34; ++i) {
        SCOPED_TRACE(i);
        // Segments 30 to 33 still own queues that can be asked for their size, but nothing is ever
        // put in them.
        EXPECT_EQ(QueueSize(snake, At(snake, slot::prev_x, i)), i < 30 ? 10 : 0);
        EXPECT_EQ(QueueSize(snake, At(snake, slot::prev_y, i)), i < 30 ? 10 : 0);
        if (i >= 30) { EXPECT_EQ(SegmentAt(snake, i), start); }
    }
    EXPECT_NE(SegmentAt(snake, 29), start);
}

TEST(SnakeBodyChain, LoweringTheDelayFromFourteenToSevenKeepsTheLag)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    world.Move(snake, 2003, 2001);
    Recorder rec{world, snake};
    // The last segment needs 34 x 14 = 476 follows before its lag is complete, so the delay
    // changes on a chain whose queues are all full.
    for (int n = 0; n < 500; ++n) rec.Follow();
    SetVar(snake, slot::stepdelay, 7);
    for (int n = 0; n < 30; ++n) {
        rec.Follow();
        // The lag comes from the entries already queued, not from the new setting: it stays 14 per
        // segment for all 30 follows, so segment 5 is still 84 behind.
        for (int i : {0, 5, 33}) ASSERT_EQ(SegmentAt(snake, i), rec.track[rec.n() - 14 * (i + 1)]) << i;
    }
}

TEST(SnakeBodyChain, RaisingTheDelayFromTenToFourteenHoldsTheChainForFourFollows)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    SetVar(snake, slot::stepdelay, 10);
    Recorder rec{world, snake};
    // At a delay of 10 the whole chain is filled after 340 follows.
    for (int n = 0; n < 400; ++n) rec.Follow();
    SetVar(snake, slot::stepdelay, 14);
    // Taken before the first follow under the new delay, because segment 5 already stands still in
    // that one, while segment 0 moves once more.
    const Point held5 = SegmentAt(snake, 5);
    rec.Follow();
    // Segment 0 takes its oldest entry once more, then stands while its queue fills.
    EXPECT_EQ(SegmentAt(snake, 0), rec.track[rec.n() - 10]);
    const Point held0 = SegmentAt(snake, 0);
    EXPECT_EQ(SegmentAt(snake, 5), held5);
    for (int n = 2; n <= 6; ++n) {
        rec.Follow();
        SCOPED_TRACE(n);
        if (n <= 5) {
            ASSERT_EQ(SegmentAt(snake, 0), held0);
        } else {
            EXPECT_NE(SegmentAt(snake, 0), held0);
            // The track resumes without a gap: the hold began on track[391] (401 - 10) and ends on
            // track[392] (406 - 14).
            EXPECT_EQ(SegmentAt(snake, 0), rec.track[rec.n() - 14]);
        }
        // Segment 5 also stands for four follows, but for the first to the fourth, where segment 0
        // stands for the second to the fifth.
        if (n <= 4) {
            ASSERT_EQ(SegmentAt(snake, 5), held5);
        } else {
            EXPECT_NE(SegmentAt(snake, 5), held5);
        }
    }
}

TEST(SnakeBodyChain, AStunnedChainJittersEverySegmentThatMovesButNeverTheHead)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 4000);
    CInstance* snake = world.Make(obj_shmupsnake, 2000, 2000);
    world.Move(snake, 2003, 2001);
    Recorder rec{world, snake};
    for (int n = 0; n < 500; ++n) rec.Follow();
    SetVar(snake, slot::stun, 1);
    // A chain with no jitter at all would pass the range checks below, so at least one segment
    // must be seen off its track.
    bool offset = false;
    for (int k = 0; k < 3; ++k) {
        const Point head = Head(snake);
        rec.Follow();
        EXPECT_NE(Head(snake), head) << "the head moved by its speed only";
        for (int i = 0; i < 34; ++i) {
            // The jitter is measured from the head's recorded track, and even segment 33 stays
            // within 6 of it. The offsets therefore do not add up from segment to segment.
            const Point expected = rec.track[rec.n() - 14 * (i + 1)];
            const Point got = SegmentAt(snake, i);
            ASSERT_GE(got.first - expected.first, -6) << i;
            ASSERT_LT(got.first - expected.first, 6) << i;
            ASSERT_GE(got.second - expected.second, -6) << i;
            ASSERT_LT(got.second - expected.second, 6) << i;
            if (got != expected) offset = true;
        }
    }
    EXPECT_TRUE(offset);
    SetVar(snake, slot::stun, 0);
    rec.Follow();
    // One follow after the stun ends every segment is exactly on the track again, so no jittered
    // position was left in the queues.
    for (int i = 0; i < 34; ++i) ASSERT_EQ(SegmentAt(snake, i), rec.track[rec.n() - 14 * (i + 1)]) << i;
}

TEST(SnakeBodyChain, TheStunRecoveryRestoresSpeedModeAndDelay)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = world.Make(obj_shmupsnake, 600, 300);
    // Each value starts away from the one expected after the alarm, so a field the alarm left
    // alone would show. The speed must go from 6 to the 4 held in regular_speed.
    SetVar(snake, slot::stun, 1);
    SetVar(snake, slot::mode, 1);
    SetVar(snake, slot::stepdelay, 7);
    SetVar(snake, slot::regular_speed, 4);
    SetBuiltin(snake, var::speed, 6);
    ksl_Object_obj_shmupsnake_Alarm_0(snake, snake);
    EXPECT_EQ(BuiltinOf(snake, var::speed), 4);
    EXPECT_EQ(VarOf(snake, slot::stun), 0);
    EXPECT_EQ(VarOf(snake, slot::mode), 0);
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 14);
}

}  // namespace
}  // namespace snake_test
