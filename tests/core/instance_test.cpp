/*
 * Checks one instance record by itself: the values it is constructed with, its place in the
 * collector's table, its range-limited setters and what a copy takes over. Each test builds its
 * records directly, with no room or instance list around them. Values go in through fields,
 * setters and variable slots and are read back from the same record, or from the copy and its
 * source side by side.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/core_pass.h"
#include "core/instance_record_state.h"
#include "core/gc_object_table.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/slot_map.h"
#include "core/fake_skeleton.h"
#include "core/instance_test_fakes.h"

namespace {

using instance_test::FakeSkeleton;
using instance_test::MakeInstance;

// Starts a new pass around each test, so the collector's table begins empty and instances made by
// one test are not counted in the next.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override { CorePass_Begin(); }
    void TearDown() override { CorePass_Begin(); }
};

TEST_F(InstanceTest, NewInstanceWithoutObjectHasTheDefaults)
{
    auto instance = MakeInstance(12.5f, -3.0f, 100007);
    const CInstance& i = *instance;
    EXPECT_EQ(i.id, 100007);
    EXPECT_EQ(i.ObjectKind, ObjectKindCode::Instance);
    EXPECT_EQ(i.object, nullptr);
    EXPECT_EQ(i.objectIndex, 0);   // -1 becomes 0
    EXPECT_EQ(i.spriteIndex, -1);
    EXPECT_EQ(i.maskIndex, -1);
    EXPECT_TRUE(i.bboxDirty);
    // The flags are joined into one check, so a single flag that starts true fails it without
    // saying which.
    EXPECT_FALSE(i.markedForDestruction || i.deactivated || i.destroyEventPerformed || i.noCreateAtRoomStart ||
                 i.createEventPerformed || i.timelineRunning || i.timelineLoop || i.outsideRoomEventSent || i.onLayer);
    EXPECT_EQ(i.physicsBody, nullptr);
    EXPECT_EQ(i.skeleton, nullptr);
    EXPECT_EQ(i.imageIndex, 0.0f);
    EXPECT_EQ(i.imageSpeed, 1.0f);
    EXPECT_EQ(i.imageXScale, 1.0f);
    EXPECT_EQ(i.imageYScale, 1.0f);
    EXPECT_EQ(i.imageAngle, 0.0f);
    EXPECT_EQ(i.imageAlpha, 1.0f);
    EXPECT_EQ(i.imageBlend, 0xFFFFFFu);
    // The one x given to the constructor fills the current, start and previous positions alike; y
    // does the same below.
    for (float v : {i.x, i.xStart, i.xPrevious})
        EXPECT_EQ(v, 12.5f);
    for (float v : {i.y, i.yStart, i.yPrevious})
        EXPECT_EQ(v, -3.0f);
    EXPECT_EQ(i.gravityDirection, 270.0f);
    for (float v : {i.direction, i.speed, i.friction, i.gravity, i.hspeed, i.vspeed})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(i.bbox, (InstanceBox{0, 0, 0, 0}));
    for (int32_t a : i.alarm)
        EXPECT_EQ(a, -1);
    EXPECT_EQ(i.pathIndex, -1);
    EXPECT_EQ(i.pathScale, 1.0f);
    EXPECT_EQ(i.pathSpeed, 0.0f);
    EXPECT_EQ(i.pathEndAction, 0);
    EXPECT_EQ(i.timelineIndex, -1);
    EXPECT_EQ(i.timelineSpeed, 1.0f);
    EXPECT_EQ(i.mouseOverState, 2);
    EXPECT_EQ(i.layerId, -1);
    EXPECT_EQ(i.collisionStamp, -1);
    // An unlinked link is a ring of one, pointing at itself rather than at null. The loop must
    // take references, since a copied link would have another address.
    for (const InstanceListLink& link : i.collisionLinks) {
        EXPECT_EQ(link.next, &link);
        EXPECT_EQ(link.previous, &link);
        EXPECT_EQ(link.owner, nullptr);
    }
    EXPECT_EQ(i.next, nullptr);
    EXPECT_EQ(i.previous, nullptr);
}

TEST_F(InstanceTest, FieldsAreSinglePrecision)
{
    auto instance = MakeInstance(0.1f, 0.0f);
    static_assert(sizeof(instance->x) == 4 && sizeof(instance->direction) == 4 && sizeof(instance->imageAngle) == 4 &&
                  sizeof(instance->pathPosition) == 4 && sizeof(instance->depth) == 4);
    // 0.1f widened to double is about 0.1000000015, so it differs from the double 0.1.
    EXPECT_NE(static_cast<double>(instance->x), 0.1);
}

TEST_F(InstanceTest, RegistersForTheCollectorAndUnregistersWhenDeleted)
{
    const int32_t before = GCObjectTable::Count();
    // Made with plain new so that the test chooses the moment of deletion.
    auto* instance = new CInstance(0, 0, 100001, -1);
    ASSERT_GE(instance->m_gcIndex, 0);
    EXPECT_EQ(GCObjectTable::At(instance->m_gcIndex), instance);
    EXPECT_EQ(GCObjectTable::Count(), before + 1);
    // Saved now, because the field cannot be read once the instance is deleted.
    const int32_t index = instance->m_gcIndex;
    delete instance;
    EXPECT_EQ(GCObjectTable::Count(), before);
    EXPECT_EQ(GCObjectTable::At(index), nullptr);
}

TEST_F(InstanceTest, AlarmsOutsideTheRangeReadMinusOneAndAreNotWritten)
{
    auto instance = MakeInstance(0, 0);
    instance->SetAlarm(0, 30);
    instance->SetAlarm(11, 7);
    // 0 and 11 are the ends of the valid range; 12 and -1 lie just outside it, and writing them
    // must be ignored.
    instance->SetAlarm(12, 99);
    instance->SetAlarm(-1, 99);
    EXPECT_EQ(instance->GetAlarm(0), 30);
    EXPECT_EQ(instance->GetAlarm(11), 7);
    EXPECT_EQ(instance->GetAlarm(12), -1);
    EXPECT_EQ(instance->GetAlarm(-1), -1);
    EXPECT_EQ(instance->GetAlarm(INT32_MIN), -1);
    // Alarms 1 to 10 still hold their default, so no ignored write landed in a neighbour.
    for (int32_t i = 1; i < 11; ++i)
        EXPECT_EQ(instance->GetAlarm(i), -1);
}

TEST_F(InstanceTest, PathPositionsAreClamped)
{
    auto instance = MakeInstance(0, 0);
    // Positions are held to 0..1: 1.5 becomes 1, -0.25 becomes 0, and 0.25 stays as it is.
    instance->SetPathPosition(1.5f);
    instance->SetPathPositionPrevious(-0.25f);
    EXPECT_EQ(instance->pathPosition, 1.0f);
    EXPECT_EQ(instance->pathPositionPrevious, 0.0f);
    instance->SetPathPosition(0.25f);
    EXPECT_EQ(instance->pathPosition, 0.25f);
    // The speed has no such limit and keeps its negative value.
    instance->SetPathSpeed(-3.0f);
    EXPECT_EQ(instance->pathSpeed, -3.0f);
}

TEST_F(InstanceTest, CopyTakesTheSourceStateAndExactlyItsVariables)
{
    InstanceRecordState_Get().variableCount = 16;
    // Object definitions live above the core: a unique address stands for one.
    char objectTag = 0;
    // The test only compares this pointer and never reads through it.
    auto* object = reinterpret_cast<CGameObject*>(&objectTag);
    auto source = MakeInstance(10, 20, 100001, 2);
    source->object = object;
    source->spriteIndex = 3;
    source->skeleton = new FakeSkeleton(7);
    source->SetAlarm(3, 9);
    source->hspeed = 1.5f;
    source->pathIndex = 4;
    source->pathScale = 2.0f;
    source->timelineRunning = true;
    source->layerId = 77;
    source->imageBlend = 0x123456;
    source->bbox = {1, 2, 3, 4};
    source->GetSlot(2)->SetReal(2.5);
    source->GetSlot(9)->SetReal(-1.0);

    auto copy = MakeInstance(0, 0, 100002, 1);
    // The slots cover three cases: 2 is set only in the source, 5 only in the copy, 9 in both.
    // After copying they read 2.5, unset and -1.
    copy->GetSlot(5)->SetReal(55.0);
    copy->GetSlot(9)->SetReal(99.0);
    copy->noCreateAtRoomStart = true;
    copy->CopyFrom(*source);

    // The id is copied too, so both records now answer to 100001.
    EXPECT_EQ(copy->id, 100001);
    EXPECT_FALSE(copy->noCreateAtRoomStart);
    EXPECT_EQ(copy->x, 10.0f);
    EXPECT_EQ(copy->y, 20.0f);
    EXPECT_EQ(copy->hspeed, 1.5f);
    EXPECT_EQ(copy->GetAlarm(3), 9);
    EXPECT_EQ(copy->pathIndex, 4);
    EXPECT_EQ(copy->pathScale, 2.0f);
    EXPECT_TRUE(copy->timelineRunning);
    EXPECT_EQ(copy->layerId, 77);
    EXPECT_EQ(copy->imageBlend, 0x123456u);
    EXPECT_EQ(copy->bbox, (InstanceBox{1, 2, 3, 4}));
    EXPECT_EQ(copy->object, object);
    EXPECT_EQ(copy->objectIndex, 2);
    EXPECT_EQ(copy->spriteIndex, 3);

    EXPECT_EQ(copy->GetSlot(2)->real, 2.5);
    EXPECT_EQ(copy->GetSlot(9)->real, -1.0);
    EXPECT_EQ(copy->PeekSlot(5)->Kind(), ValueKind::Unset);
    // The copy's variables are its own.
    copy->GetSlot(2)->SetReal(3.0);
    EXPECT_EQ(source->GetSlot(2)->real, 2.5);

    // Asserted because the lines below read through the copy's skeleton. It must be a separate
    // object: the source's was made with 7, and the duplicate reports 1007 frames.
    ASSERT_NE(source->skeleton, nullptr);
    ASSERT_NE(copy->skeleton, nullptr);
    EXPECT_NE(copy->skeleton, source->skeleton);
    EXPECT_EQ(copy->skeleton->FrameCount(), 1007);
}

}  // namespace
