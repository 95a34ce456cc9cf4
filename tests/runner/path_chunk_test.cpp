// The PATH chunk read into the path table, and damaged records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "container_builder.h"
#include "draw/path_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using Bytes = std::vector<uint8_t>;

// The fields of one path record before they are encoded. pointCount is separate from points, so a
// test can claim more points than the record holds.
struct PathWords {
    uint32_t kind = 1, closed = 0, precision = 2;
    std::vector<PathPoint> points{{0, 0, 100}, {40, 0, 50}, {40, 40, 100}};
    uint32_t pointCount = 3;
    uint32_t recordOffset = 0;   // 0: the record placed in the chunk
    uint32_t nameOffset = 0;     // 0: the text
};

// PATH with slot 0 empty and slot 1 the record "path_corner".
Bytes PathGame(const PathWords& w)
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), Gen8Fields{});
    // The chunk starts with the count 2 and offset 0. A zero offset leaves slot 0 empty but still
    // uses its number, so the record gets index 1.
    b.Chunk("PATH").U32(2).U32(0);
    if (w.recordOffset != 0) b.U32(w.recordOffset);
    else b.PlaceRef(12);
    if (w.nameOffset != 0) b.U32(w.nameOffset);
    else b.TextRef("path_corner");
    b.U32(w.kind).U32(w.closed).U32(w.precision).U32(w.pointCount);
    // Writes the points that are there, whatever pointCount claims.
    for (const PathPoint& p : w.points) b.F32(p.x).F32(p.y).F32(p.speed);
    return b.Finish();
}

class PathChunkTest : public runner_test::ContainerLoadTest {
protected:
    // The path table is global, so paths loaded here would otherwise still be there for later
    // tests.
    void TearDown() override { PathTable_Reset(); }
};

TEST_F(PathChunkTest, RecordsGiveNameKindClosedPrecisionAndPoints)
{
    ASSERT_TRUE(Process(PathGame(PathWords{}))) << console.Text();
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_FALSE(Path_Exists(0));
    EXPECT_EQ(Path_Find("path_corner"), 1);
    const CMotionPath& path = *Path_Get(1);
    EXPECT_EQ(path.Kind(), PathKind::Smooth);
    EXPECT_FALSE(path.Closed());
    EXPECT_EQ(path.Precision(), 2);
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path.GetPoint(1).x, 40.0f);
    EXPECT_EQ(path.GetPoint(1).speed, 50.0f);
    // Smooth at precision 2: the start, three points round the corner, the end.
    EXPECT_EQ(path.ComputedPoints().size(), 5u);

    // A second load starts from an empty table.
    PathWords straight;
    // Kind 0 joins the points with straight lines. Closing the path adds the start again after the
    // three points, which makes the 4 computed points expected below.
    straight.kind = 0;
    straight.closed = 1;
    ASSERT_TRUE(Process(PathGame(straight))) << console.Text();
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_TRUE(Path_Get(1)->Closed());
    EXPECT_EQ(Path_Get(1)->ComputedPoints().size(), 4u);
}

TEST_F(PathChunkTest, DamagedRecordsFailTheLoad)
{
    struct Case {
        const char* what;
        std::function<void(PathWords&)> damage;
        const char* message;
    };
    // Each case damages one field of a valid record. 0x40000000 points of 12 bytes come to
    // 0x300000000 bytes, whose low 32 bits are 0, so a size worked out in 32 bits would seem to
    // fit.
    const Case cases[] = {
        {"record", [](PathWords& w) { w.recordOffset = 0x7FFFFFF0u; }, "a path record lies outside the game data"},
        {"name", [](PathWords& w) { w.nameOffset = 0x7FFFFFF0u; }, "a path's name lies outside the game data"},
        {"points", [](PathWords& w) { w.pointCount = 0x40000000u; }, "a path's points lie outside the game data"},
    };
    for (const Case& c : cases) {
        PathWords w;
        c.damage(w);
        // Emptied for each case, so that the text checked below comes from this load alone.
        console.Clear();
        EXPECT_FALSE(Process(PathGame(w))) << c.what;
        // The reason is checked too, since a load that failed for some other cause would satisfy
        // the line above.
        EXPECT_TRUE(console.Contains(std::string("Damaged chunk PATH: ") + c.message)) << c.what << ": " << console.Text();
    }
}

}  // namespace
