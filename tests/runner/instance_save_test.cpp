/*
 * Saves instances to a byte stream and loads them back, checking the exact layout, the restored
 * state and the handling of bad records. A record is 63 fixed items of 4 bytes, a count of
 * instance variables and then that many values of varying size. Loading resumes at the stream's
 * position and, if it fails, puts that position back. The number of variable slots is global
 * state, which an instance picks up when it is made, so the tests change it between creating
 * instances. Console output is captured to check warnings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance_record_state.h"
#include "core/core_service_fakes.h"
#include "core/byte_stream.h"
#include "core/console.h"
#include "core/counted_array.h"
#include "core/instance.h"
#include "runner/instances/instance_save.h"
#include "core/core_settings.h"
#include "core/runner_options.h"
#include "core/slot_map.h"
#include "core/value_serialise.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "instance_world.h"
#include "runner/instances/instance_motion.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

// The sink lambda captures nothing, so it needs a list that it can reach without the fixture. The
// list outlives each test and is cleared in SetUp.
std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

class InstanceSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner options are global, so they are kept here and put back in TearDown.
        savedOptions = g_RunnerOptions;
        g_RunnerOptions.headless = true;
        ConsoleLines().clear();
        TestConsoleSink_Install([](const char* text) { ConsoleLines().push_back(text); });
        // Set for each test because some tests change it. Instances made afterwards have 8
        // variable slots.
        InstanceRecordState_Get().variableCount = 8;
        world.AddSprite(1, 32, 32, {0, 0, 31, 31}, 16, 16, 4);
        world.AddObject(3, 1, 7.0f, 0b011);
    }
    void TearDown() override
    {
        TestConsoleSink_Install(nullptr);
        g_RunnerOptions = savedOptions;
    }

    // An instance with every saved field away from its default.
    instance_test::InstancePtr Filled()
    {
        auto i = MakeInstance(100, 100, 100042, 3, true);
        i->imageIndex = 2.5f;
        i->imageSpeed = 0.25f;
        i->imageXScale = -1;
        i->imageYScale = 3;
        i->imageAngle = 12.5f;
        i->imageAlpha = 0.5f;
        i->imageBlend = 0x00FF8040;
        i->maskIndex = 1;
        i->depth = -20;
        i->xStart = 1;
        i->yStart = 2;
        i->xPrevious = 3;
        i->yPrevious = 4;
        // The setters also derive direction and speed, about 53.13 and 5 for these components,
        // which the layout test expects in the record.
        Instance_SetHspeed(*i, 3);
        Instance_SetVspeed(*i, -4);
        i->friction = 0.125f;
        i->gravity = 0.5f;
        i->gravityDirection = 180;
        i->solid = false;
        i->persistent = true;
        // Alarm a holds a * 10 - 5, from -5 to 105, so a shifted or swapped alarm shows up as a
        // wrong number.
        for (int32_t a = 0; a < kInstanceAlarmCount; ++a)
            i->SetAlarm(a, a * 10 - 5);
        i->pathIndex = 6;
        i->pathPosition = 0.75f;
        i->pathPositionPrevious = 0.5f;
        i->pathSpeed = -3;
        i->pathScale = 2;
        i->pathOrientation = 45;
        i->pathEndAction = 2;
        i->pathOriginX = 11;
        i->pathOriginY = -12;
        i->timelineIndex = 9;
        i->timelinePositionPrevious = 3;
        i->timelinePosition = 4;
        i->timelineSpeed = 2;
        i->timelineRunning = true;
        i->timelineLoop = true;
        i->outsideRoomEventSent = true;
        // Slots 0, 3 and 7 are filled with three different kinds of value. The others are left
        // uncreated, so saving has to cope with gaps.
        i->GetSlot(0)->SetReal(2.5);
        ScriptValue_SetString(*i->GetSlot(3), "ab");
        i->GetSlot(7)->SetBool(true);
        return i;
    }

    // Items are 4 bytes wide, so item 20 begins at byte 80. Copying the bytes avoids reading the
    // buffer through a pointer of another type.
    int32_t Int32At(const CByteStream& stream, int item)
    {
        int32_t value = 0;
        std::memcpy(&value, stream.GetBuffer() + item * 4, 4);
        return value;
    }
    float FloatAt(const CByteStream& stream, int item)
    {
        float value = 0;
        std::memcpy(&value, stream.GetBuffer() + item * 4, 4);
        return value;
    }

    RunnerOptions savedOptions;
    FakeWorld world;
};

TEST_F(InstanceSaveTest, RecordLayout)
{
    auto i = Filled();
    i->deactivated = true;
    CByteStream stream;
    Instance_Save(*i, stream);

    EXPECT_FALSE(i->bboxDirty);   // the box is computed before it is written
    EXPECT_EQ(Int32At(stream, 0), 100042);
    EXPECT_EQ(Int32At(stream, 1), 1);
    EXPECT_EQ(Int32At(stream, 2), 3);
    EXPECT_EQ(Int32At(stream, 3), 1);
    EXPECT_EQ(FloatAt(stream, 4), 2.5f);
    EXPECT_EQ(FloatAt(stream, 9), 0.5f);
    EXPECT_EQ(static_cast<uint32_t>(Int32At(stream, 10)), 0x00FF8040u);
    EXPECT_EQ(Int32At(stream, 11), 1);
    EXPECT_EQ(FloatAt(stream, 12), -20.0f);
    EXPECT_EQ(FloatAt(stream, 14), 100.0f);
    EXPECT_NEAR(FloatAt(stream, 20), 53.1301f, 1e-4);   // direction
    EXPECT_EQ(FloatAt(stream, 21), 5.0f);                // speed
    // Box items go left, right, top, bottom.
    EXPECT_EQ(Int32At(stream, 27), i->bbox.left);
    EXPECT_EQ(Int32At(stream, 28), i->bbox.right);
    EXPECT_EQ(Int32At(stream, 29), i->bbox.top);
    EXPECT_EQ(Int32At(stream, 30), i->bbox.bottom);
    // If right and top were equal, swapping them in the record would go unnoticed, so the test
    // insists that they differ.
    EXPECT_NE(i->bbox.right, i->bbox.top);
    EXPECT_EQ(Int32At(stream, 31), 1);    // visible
    EXPECT_EQ(Int32At(stream, 32), 0);    // solid
    EXPECT_EQ(Int32At(stream, 34), -5);   // alarm 0
    EXPECT_EQ(Int32At(stream, 45), 105);  // alarm 11
    EXPECT_EQ(Int32At(stream, 53), 2);    // path_endaction
    EXPECT_EQ(Int32At(stream, 62), 1);    // outside-room flag: last fixed item
    EXPECT_EQ(Int32At(stream, 63), 8);    // instance-variable count

    // Then the 8 values; the untouched ones are unset kind words only.
    CByteStream expected;
    // PeekSlot gives null for a slot that was not created, where GetSlot would create it and
    // change the instance being checked.
    for (int32_t slot = 0; slot < 8; ++slot) {
        const ScriptValue* cell = i->PeekSlot(slot);
        ScriptValue_WriteToBuffer(cell ? *cell : ScriptValue::MakeUnset(), expected);
    }
    // A stream's size is its capacity; what was written ends at the position.
    ASSERT_EQ(stream.GetPosition() - 64 * 4, expected.GetPosition());
    EXPECT_EQ(std::memcmp(stream.GetBuffer() + 64 * 4, expected.GetBuffer(), static_cast<size_t>(expected.GetPosition())), 0);
    EXPECT_EQ(i->PeekSlot(1), nullptr);   // saving creates no slots
}

TEST_F(InstanceSaveTest, RoundTrip)
{
    auto original = Filled();
    CByteStream stream;
    Instance_Save(*original, stream);
    const int64_t size = stream.GetPosition();

    // The target starts with another id and no variables, so what it holds after loading comes
    // from the record.
    auto loaded = MakeInstance(0, 0, 100001);
    loaded->imageIndex = 0;
    stream.SetPosition(0);
    ASSERT_TRUE(Instance_Load(*loaded, stream, true));
    EXPECT_EQ(stream.GetPosition(), size);
    EXPECT_TRUE(ConsoleLines().empty());

    // Saving the loaded instance again and comparing bytes covers every item in the record,
    // including those not checked by name below.
    CByteStream again;
    Instance_Save(*loaded, again);
    ASSERT_EQ(again.GetPosition(), size);
    EXPECT_EQ(std::memcmp(again.GetBuffer(), stream.GetBuffer(), static_cast<size_t>(size)), 0);

    EXPECT_EQ(loaded->id, 100042);
    EXPECT_EQ(loaded->object, world.ObjectOf(3));
    // The original is still listed under object 3, and the loaded instance has joined it.
    EXPECT_EQ(world.Listed(3).size(), 2u);
    EXPECT_EQ(loaded->imageIndex, 2.5f);   // the sprite is stored as it was, the image kept
    EXPECT_EQ(loaded->depth, -20.0f);      // the record's depth over the object's
    EXPECT_EQ(loaded->maskIndex, 1);
    EXPECT_EQ(loaded->GetAlarm(11), 105);
    EXPECT_TRUE(loaded->timelineLoop);
    EXPECT_EQ(loaded->GetSlot(0)->real, 2.5);
    EXPECT_STREQ(ScriptValue_GetText(*loaded->GetSlot(3)), "ab");
    EXPECT_EQ(loaded->GetSlot(7)->Kind(), ValueKind::Bool);
    EXPECT_EQ(loaded->PeekSlot(1), nullptr);   // untouched slots stay uncreated
}

TEST_F(InstanceSaveTest, ADeactivatedInstanceDoesNotJoinItsObjectsLists)
{
    auto original = Filled();
    // Setting the flag directly leaves the original in its object's list, so the one entry
    // expected at the end is the original.
    original->deactivated = true;
    CByteStream stream;
    Instance_Save(*original, stream);
    auto loaded = MakeInstance(0, 0, 100001);
    stream.SetPosition(0);
    ASSERT_TRUE(Instance_Load(*loaded, stream, true));
    EXPECT_TRUE(loaded->deactivated);
    EXPECT_EQ(loaded->object, world.ObjectOf(3));
    EXPECT_EQ(world.Listed(3).size(), 1u);
}

TEST_F(InstanceSaveTest, VariableCountMismatchWarnsAndReadsTheRecordsCount)
{
    // Made while the count is 8, before it is raised to 10. The global count matches the record at
    // load time, so the warning comes from the instance's own 8 slots.
    auto original = Filled();
    InstanceRecordState_Get().variableCount = 10;
    auto wide = MakeInstance(0, 0, 100002);
    wide->GetSlot(8)->SetReal(8.0);
    wide->GetSlot(9)->SetReal(9.0);
    CByteStream stream;
    Instance_Save(*wide, stream);
    const int64_t end = stream.GetPosition();

    stream.SetPosition(0);
    ASSERT_TRUE(Instance_Load(*original, stream, false));
    // All 10 values must be consumed despite the mismatch, otherwise whatever follows in the
    // stream would be read from the wrong place.
    EXPECT_EQ(stream.GetPosition(), end);
    ASSERT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(ConsoleLines()[0], "WARNING! game_load variable mismatch - unpredictable results!\n");
    // Values past the game's 8 go into the slot map.
    SlotMap* map = original->GetSlotMap();
    ASSERT_NE(map, nullptr);
    // The index has to be checked before it is used to fetch a value.
    ASSERT_GE(map->Find(9), 0);
    EXPECT_EQ(map->ValueAt(map->Find(8))->real, 8.0);
    EXPECT_EQ(map->ValueAt(map->Find(9))->real, 9.0);
    // Slot 0 read the record's unset value.
    EXPECT_EQ(original->GetSlot(0)->Kind(), ValueKind::Unset);

    // A narrower record: warns too and leaves the rest alone.
    InstanceRecordState_Get().variableCount = 6;
    auto narrow = MakeInstance(0, 0, 100003);
    narrow->GetSlot(5)->SetReal(5.0);
    CByteStream small;
    Instance_Save(*narrow, small);
    small.SetPosition(0);
    // Clears the first warning so that the count below covers this load alone.
    ConsoleLines().clear();
    // The record holds slots 0 to 5, so slot 7 must keep this value.
    original->GetSlot(7)->SetReal(77.0);
    ASSERT_TRUE(Instance_Load(*original, small, false));
    EXPECT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(original->GetSlot(5)->real, 5.0);
    EXPECT_EQ(original->GetSlot(7)->real, 77.0);
}

TEST_F(InstanceSaveTest, DamagedRecordsAreRefusedAndThePositionRestored)
{
    auto original = Filled();
    CByteStream written;
    // With the record starting at byte 4, putting the position back to its start can be told apart
    // from resetting it to 0.
    written.WriteInt32(0x55);   // something before the record
    Instance_Save(*original, written);
    const int64_t full = written.GetPosition();

    // The first `length` bytes in a stream of exactly that size, the count item replaced.
    auto record = [&](int64_t length, int32_t count) {
        auto stream = std::make_unique<CByteStream>();
        stream->Write(written.GetBuffer(), length);
        // The count item ends at byte 260. A shorter copy does not contain it in full, and
        // patching it would write outside the copied data.
        if (length >= 4 + 64 * 4)
            std::memcpy(stream->GetBuffer() + 4 + 63 * 4, &count, 4);
        stream->SetPosition(4);
        return stream;
    };
    // The 8 values take 43 bytes: a count above 10 cannot fit.
    for (int32_t badCount : {-1, 0x7FFFFFFF, 11, 9}) {
        // A value takes at least 4 bytes, so 43 bytes hold at most 10. Counts of -1, 11 and the
        // huge one are refused up front, while 9 passes that limit and fails when the ninth value
        // finds no bytes left.
        auto stream = record(full, badCount);
        auto loaded = MakeInstance(0, 0, 100001);
        EXPECT_FALSE(Instance_Load(*loaded, *stream, false)) << badCount;
        EXPECT_EQ(stream->GetPosition(), 4);
        if (badCount > 10 || badCount < 0) {
            EXPECT_EQ(loaded->GetSlotMap(), nullptr) << badCount;   // refused before reading any value
        }
    }
    // The cuts leave nothing of the record, part of the fixed items, the fixed items without the
    // count, half of the first value's kind word, and a last value one byte short.
    for (int64_t cut : {int64_t{4}, int64_t{4 + 100}, int64_t{4 + 63 * 4}, int64_t{4 + 64 * 4 + 2}, full - 1}) {
        auto stream = record(cut, 8);
        auto loaded = MakeInstance(0, 0, 100001);
        EXPECT_FALSE(Instance_Load(*loaded, *stream, false)) << cut;
        EXPECT_EQ(stream->GetPosition(), 4) << cut;
    }
    // The same helper with the full length and the right count must load, which shows that the
    // failures above come from the damage.
    auto whole = record(full, 8);
    auto loaded = MakeInstance(0, 0, 100001);
    EXPECT_TRUE(Instance_Load(*loaded, *whole, false));
}

TEST_F(InstanceSaveTest, NamedVariablesTravelInTheObjectModel)
{
    // Emptying the name table makes ids start again from 100000, so the fourth name gets the id
    // used below.
    VariableNames_Free();
    for (const char* name : {"lives", "health", "level", "score"})
        Code_Variable_InternName(name);   // "score" is id 100003
    // The mode is on just while the two instances are made, which gives them a variable list.
    // Saving and loading run with it off, so they must go by the list itself.
    CoreSettings_Get().objectModelMode = true;
    auto original = MakeInstance(0, 0, 100001);
    auto loaded = MakeInstance(0, 0, 100002);
    CoreSettings_Get().objectModelMode = false;
    ASSERT_NE(original->m_variables, nullptr);
    original->m_variables->SetValueById(100003, NoArrayIndex, ScriptValue::MakeReal(42));
    // A numbered slot is set as well, to show that both kinds of storage travel in one record.
    original->GetSlot(2)->SetReal(-2);

    CByteStream stream;
    Instance_Save(*original, stream);
    const int64_t end = stream.GetPosition();
    stream.SetPosition(0);
    ASSERT_TRUE(Instance_Load(*loaded, stream, false));
    EXPECT_EQ(stream.GetPosition(), end);
    // The loaded instance was not given this variable, so finding it proves that it came from the
    // record.
    VariableListNode* node = loaded->m_variables->FindById(100003);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value.real, 42.0);
    EXPECT_EQ(loaded->GetSlot(2)->real, -2.0);
    // The name table is global, so the names are removed again for later tests.
    VariableNames_Free();
}

}  // namespace
