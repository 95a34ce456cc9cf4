/*
 * Checks the built-in instance variables by calling the getter and setter of their registered rows
 * and comparing the result with the fields of a real instance. The fixture registers the rows
 * before each test and frees them afterwards; its Row, Read and Write helpers look a row up by
 * name and pass values through it as reals. Around the instance stand fakes that install
 * themselves as global services: sprites and a collision tree from FakeWorld, and room layers from
 * FakeLayers. Because those services and the runner's state objects are shared by the whole
 * process, whatever a test installs or changes has to be put back before the next one runs. The
 * last test reaches the same rows as accessor properties of the script object model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/core_settings.h"
#include "core/counted_array.h"
#include "core/instance.h"
#include "instance_world.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/instances/instances_state.h"
#include "core/game_state.h"
#include "runner/input/display_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/instances/instance_geometry.h"
#include "runner/objects/async_events.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/objects/objects_state.h"
#include "core/object_runtime.h"
#include "script/object/lib/global_object.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"
#include "script/object/runtime_service.h"
#include "script/object/runtime_state.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

// What a registered row must look like from outside: its script name and whether scripts may
// assign to it.
struct RowSpec {
    const char* name;
    // Must match both the row's own canSet and the presence of a setter, so a read-only row has a
    // null setter.
    bool canSet;
};

// The instance rows in their registration order; a row's index is its variable id.
const RowSpec kInstanceRows[] = {
    {"x", true}, {"y", true}, {"xprevious", true}, {"yprevious", true}, {"xstart", true}, {"ystart", true},
    {"hspeed", true}, {"vspeed", true}, {"direction", true}, {"speed", true}, {"friction", true},
    {"gravity", true}, {"gravity_direction", true}, {"object_index", false}, {"id", false}, {"alarm", true},
    {"solid", true}, {"visible", true}, {"persistent", true}, {"depth", true}, {"bbox_left", false},
    {"bbox_right", false}, {"bbox_top", false}, {"bbox_bottom", false}, {"sprite_index", true},
    {"image_index", true}, {"image_single", true}, {"image_number", false}, {"sprite_width", false},
    {"sprite_height", false}, {"sprite_xoffset", false}, {"sprite_yoffset", false}, {"image_xscale", true},
    {"image_yscale", true}, {"image_angle", true}, {"image_alpha", true}, {"image_blend", true},
    {"image_speed", true}, {"mask_index", true}, {"path_index", false}, {"path_position", true},
    {"path_positionprevious", true}, {"path_speed", true}, {"path_scale", true}, {"path_orientation", true},
    {"path_endaction", true}, {"timeline_index", true}, {"timeline_position", true}, {"timeline_speed", true},
    {"timeline_running", true}, {"timeline_loop", true}, {"async_load", false}, {"phy_rotation", true},
    {"phy_position_x", true}, {"phy_position_y", true}, {"phy_angular_velocity", true},
    {"phy_linear_velocity_x", true}, {"phy_linear_velocity_y", true}, {"phy_speed_x", true},
    {"phy_speed_y", true}, {"phy_angular_damping", true}, {"phy_linear_damping", true}, {"phy_bullet", true},
    {"phy_fixed_rotation", true}, {"phy_active", true}, {"phy_mass", false}, {"phy_inertia", false},
    {"phy_com_x", false}, {"phy_com_y", false}, {"phy_speed", false}, {"phy_dynamic", false},
    {"phy_kinematic", false}, {"phy_sleeping", false}, {"phy_position_xprevious", false},
    {"phy_position_yprevious", false}, {"phy_collision_points", false}, {"phy_collision_x", false},
    {"phy_collision_y", false}, {"phy_col_normal_x", false}, {"phy_col_normal_y", false}, {"display_aa", false},
    {"delta_time", false}, {"webgl_enabled", false}, {"layer", true},
};

// The rows that read the process rather than the instance.
bool IsProcessWide(const std::string& name)
{
    // These four rows answer even with a null instance, so the test that passes none has to leave
    // them out.
    return name == "async_load" || name == "display_aa" || name == "delta_time" || name == "webgl_enabled";
}

// Rows and services are global, so the fixture sets them up and takes them down around every test.
// The helpers are static since they need only the global table and the instance they are given.
class InstanceVariablesTest : public ::testing::Test {
protected:
    // Runs after the world member is constructed, so the fake sprite service and collision tree
    // are already installed when the rows are registered.
    void SetUp() override
    {
        GamePass_Begin();
        BuiltinVariables_RegisterInstance();
    }
    // Undoes the global changes a test may have left: the two measuring services, the async id and
    // the row table. It runs while the world member still exists, since members are destroyed only
    // after TearDown.
    void TearDown() override
    {
        GamePass_Begin();
        Display.Install(nullptr);
        FrameMeasures.Install(nullptr);
        // -1 is the value async_load is expected to read when nothing has set it, so a test that
        // stores 42 must not leave it behind.
        ObjectsState_Get().asyncLoad = -1;
        BuiltinVariable_FreeAll();
    }

    // The name has to be a registered one. The expectation only records a failure and does not
    // stop the test, so the row is still looked up with whatever index Find returned.
    static const BuiltinVariable& Row(const char* name)
    {
        const int32_t index = BuiltinVariable_Find(name);
        EXPECT_GE(index, 0) << name;
        return *BuiltinVariable_Row(index);
    }

    // The row's value as a real, through its getter.
    static double Read(CInstance& instance, const char* name, int32_t packedIndex = NoArrayIndex)
    {
        // Starting from undefined means that the Real kind checked below can only have come from
        // the getter.
        ScriptValue out = ScriptValue::MakeUndefined();
        EXPECT_TRUE(Row(name).getter(&instance, packedIndex, &out)) << name;
        EXPECT_TRUE(out.Is(ValueKind::Real)) << name;
        return out.real;
    }

    // Gives the setter's own answer, or false for a read-only row without touching its null
    // setter. Tests that expect a refusal rely on that early return.
    static bool Write(CInstance& instance, const char* name, double value, int32_t packedIndex = NoArrayIndex)
    {
        const BuiltinVariable& row = Row(name);
        if (!row.canSet)
            return false;
        // The value lives on this stack frame and the setter gets a pointer to it, valid for the
        // length of the call.
        const ScriptValue v = ScriptValue::MakeReal(value);
        return row.setter(&instance, packedIndex, &v);
    }

    // Built anew for each test, so sprites, objects and the dirty count start from nothing.
    // Instances are locals of the test body and are therefore deleted while this world is still
    // installed.
    FakeWorld world;
};

// A row's index is its id, so inserting, removing or moving a row shifts every id after it. This
// test makes such a change visible.
TEST_F(InstanceVariablesTest, RegistersTheRowsInOrderWithTheirSetters)
{
    constexpr int32_t kRowCount = sizeof(kInstanceRows) / sizeof(kInstanceRows[0]);
    // Fixes the size of the expected table itself, so a line dropped from it by mistake fails to
    // compile instead of merely changing the count compared below.
    static_assert(kRowCount == 84);
    ASSERT_EQ(BuiltinVariable_Count(), kRowCount);
    for (int32_t i = 0; i < kRowCount; ++i) {
        const BuiltinVariable* row = BuiltinVariable_Row(i);
        // Fatal, unlike the checks after it, because they dereference the row.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, kInstanceRows[i].name) << "row " << i;
        EXPECT_NE(row->getter, nullptr) << kInstanceRows[i].name;
        EXPECT_EQ(row->canSet, kInstanceRows[i].canSet) << kInstanceRows[i].name;
        EXPECT_EQ(row->setter != nullptr, kInstanceRows[i].canSet) << kInstanceRows[i].name;
    }
    // Looks names up in the other direction, from name to index. The samples sit at both ends and
    // on either side of the steps from async_load (51) to phy_rotation (52) and from
    // phy_col_normal_y (79) to display_aa (80).
    EXPECT_EQ(BuiltinVariable_Find("x"), 0);
    EXPECT_EQ(BuiltinVariable_Find("alarm"), 15);
    EXPECT_EQ(BuiltinVariable_Find("depth"), 19);
    EXPECT_EQ(BuiltinVariable_Find("async_load"), 51);
    EXPECT_EQ(BuiltinVariable_Find("phy_rotation"), 52);
    EXPECT_EQ(BuiltinVariable_Find("phy_col_normal_y"), 79);
    EXPECT_EQ(BuiltinVariable_Find("display_aa"), 80);
    EXPECT_EQ(BuiltinVariable_Find("layer"), 83);
}

// A null instance must be refused by getter and setter alike, with the out value left as it was.
TEST_F(InstanceVariablesTest, InstanceRowsWithoutAnInstanceAnswerFalse)
{
    for (const RowSpec& spec : kInstanceRows) {
        if (IsProcessWide(spec.name))
            continue;
        const BuiltinVariable& row = Row(spec.name);
        // 77 is a marker: if a getter wrote its result before noticing the null instance, the
        // comparison below would no longer find it.
        ScriptValue out = ScriptValue::MakeReal(77.0);
        EXPECT_FALSE(row.getter(nullptr, 0, &out)) << spec.name;
        EXPECT_EQ(out.real, 77.0) << spec.name;
        if (row.setter) {
            const ScriptValue v = ScriptValue::MakeReal(1.0);
            EXPECT_FALSE(row.setter(nullptr, 0, &v)) << spec.name;
        }
    }
}

// Pairs a row with the member it should write, so that one loop can check the stored field
// directly as well as the value read back.
struct FloatFieldCase {
    const char* name;
    float CInstance::*field;
};

// Every float field is stored as the float nearest the real and reads back as that float widened.
TEST_F(InstanceVariablesTest, FloatFieldsRoundTripAsSinglePrecision)
{
    // Covers rows whose stored value is the written one. direction is absent because it is brought
    // into the range of one turn, and the path positions because they are clamped; both have their
    // own tests.
    const FloatFieldCase cases[] = {
        {"x", &CInstance::x},
        {"y", &CInstance::y},
        {"xprevious", &CInstance::xPrevious},
        {"yprevious", &CInstance::yPrevious},
        {"xstart", &CInstance::xStart},
        {"ystart", &CInstance::yStart},
        {"friction", &CInstance::friction},
        {"gravity", &CInstance::gravity},
        {"gravity_direction", &CInstance::gravityDirection},
        {"depth", &CInstance::depth},
        {"image_index", &CInstance::imageIndex},
        {"image_xscale", &CInstance::imageXScale},
        {"image_yscale", &CInstance::imageYScale},
        {"image_angle", &CInstance::imageAngle},
        {"image_alpha", &CInstance::imageAlpha},
        {"image_speed", &CInstance::imageSpeed},
        {"path_speed", &CInstance::pathSpeed},
        {"path_scale", &CInstance::pathScale},
        {"path_orientation", &CInstance::pathOrientation},
        {"timeline_position", &CInstance::timelinePosition},
        {"timeline_speed", &CInstance::timelineSpeed},
        {"hspeed", &CInstance::hspeed},
        {"speed", &CInstance::speed},
    };
    for (const FloatFieldCase& c : cases) {
        // A fresh instance for each row, so an earlier row such as hspeed cannot influence what
        // speed stores.
        auto instance = MakeInstance(0, 0);
        // 10.1 and 0.1 have no exact float and so show the rounding; -2.75 is exact and shows that
        // the sign survives, even for image_alpha and the scales.
        for (double written : {10.1, 0.1, -2.75}) {
            ASSERT_TRUE(Write(*instance, c.name, written)) << c.name;
            EXPECT_EQ((*instance).*c.field, static_cast<float>(written)) << c.name << " = " << written;
            EXPECT_EQ(Read(*instance, c.name), static_cast<double>(static_cast<float>(written))) << c.name;
        }
    }
    auto instance = MakeInstance(0, 0);
    Write(*instance, "x", 10.1);
    // The float nearest 10.1, widened to double. Reading back 10.1 itself would mean the value was
    // kept in double precision somewhere.
    EXPECT_EQ(Read(*instance, "x"), 10.100000381469727);
    Write(*instance, "x", 1e300);   // beyond the float range: infinite, as the conversion gives it
    EXPECT_EQ(instance->x, std::numeric_limits<float>::infinity());
}

// Moving an instance invalidates its bounding box and tells the collision tree, but writing the
// position it already has must do neither.
TEST_F(InstanceVariablesTest, PositionGoesThroughTheInstanceAndMarksTheBoxOnlyOnAChange)
{
    // The box covers 0 to 9 on both axes with the origin at 0, so each edge is simply the instance
    // position plus 0 or 9.
    world.AddSprite(0, 10, 10, {0, 0, 9, 9}, 0, 0);
    auto instance = MakeInstance(5, 6);
    Instance_SetSprite(*instance, 0);
    // 5 + 9 = 14. The read also brings the box up to date, which is why the dirty flag is clear
    // afterwards and the next write can be seen to set it.
    EXPECT_EQ(Read(*instance, "bbox_right"), 14.0);
    EXPECT_FALSE(instance->bboxDirty);

    // Compared as a difference, because creating the instance and giving it a sprite may already
    // have been counted.
    const int before = world.tree.dirtyCount;
    ASSERT_TRUE(Write(*instance, "x", 20));
    EXPECT_EQ(instance->y, 6.0f);
    EXPECT_TRUE(instance->bboxDirty);
    EXPECT_EQ(world.tree.dirtyCount, before + 1);
    EXPECT_EQ(Read(*instance, "bbox_right"), 29.0);   // recomputed on read
    EXPECT_EQ(Read(*instance, "bbox_left"), 20.0);
    EXPECT_FALSE(instance->bboxDirty);

    ASSERT_TRUE(Write(*instance, "y", 30));
    EXPECT_EQ(instance->x, 20.0f);
    EXPECT_EQ(Read(*instance, "bbox_top"), 30.0);
    EXPECT_EQ(Read(*instance, "bbox_bottom"), 39.0);

    // Taken after both real moves; the count has to stay here through the equal writes and the
    // writes to the saved positions below.
    const int afterMoves = world.tree.dirtyCount;
    Write(*instance, "x", 20);
    Write(*instance, "y", 30);
    EXPECT_EQ(world.tree.dirtyCount, afterMoves);
    EXPECT_FALSE(instance->bboxDirty);

    // The saved positions change nothing else.
    Write(*instance, "xprevious", 1);
    Write(*instance, "ystart", 2);
    EXPECT_EQ(world.tree.dirtyCount, afterMoves);
    EXPECT_EQ(instance->x, 20.0f);
}

// hspeed and vspeed describe the same motion as speed and direction, so a write to either pair
// must recompute the other. The screen's y axis points down, hence the negative vspeed for an
// upward direction.
TEST_F(InstanceVariablesTest, MotionRowsKeepSpeedsAndDirectionConsistent)
{
    auto instance = MakeInstance(0, 0);
    Write(*instance, "direction", 90);
    Write(*instance, "speed", 2);
    // Compared exactly on purpose: 2 * cos(90 degrees) in floating point leaves a residue of about
    // 1e-16, which must not show up in hspeed.
    EXPECT_EQ(Read(*instance, "hspeed"), 0.0);
    EXPECT_EQ(Read(*instance, "vspeed"), -2.0);

    Write(*instance, "hspeed", 3);
    Write(*instance, "vspeed", -4);
    // The 3-4-5 triangle: sqrt(9 + 16) = 5, and atan(4 / 3) is about 53.13 degrees, positive
    // because a vspeed of -4 points up.
    EXPECT_EQ(Read(*instance, "speed"), 5.0);
    EXPECT_NEAR(Read(*instance, "direction"), 53.130, 0.001);

    // Directions are brought into one turn: -30 + 360 = 330, and further down 725 - 720 = 5. The
    // speed of 5 is kept while the components follow, giving an hspeed of about 4.33 and a vspeed
    // of 2.5.
    Write(*instance, "direction", -30);
    EXPECT_EQ(Read(*instance, "direction"), 330.0);
    EXPECT_NEAR(Read(*instance, "hspeed"), 5 * std::cos(330 * M_PI / 180), 1e-5);
    EXPECT_NEAR(Read(*instance, "vspeed"), -5 * std::sin(330 * M_PI / 180), 1e-5);
    Write(*instance, "direction", 725);
    EXPECT_EQ(Read(*instance, "direction"), 5.0);

    // friction and gravity are stored alone.
    Write(*instance, "gravity", 0.5);
    Write(*instance, "friction", 0.25);
    EXPECT_EQ(Read(*instance, "speed"), 5.0);
}

TEST_F(InstanceVariablesTest, AlarmsTakeTheirNumberFromTheIndexAndAnyOtherMeansAlarmZero)
{
    auto instance = MakeInstance(0, 0);
    // Each alarm gets a different value, 100 to 111, so reading the wrong one would show at once.
    for (int32_t i = 0; i < kInstanceAlarmCount; ++i)
        ASSERT_TRUE(Write(*instance, "alarm", 100 + i, i));
    for (int32_t i = 0; i < kInstanceAlarmCount; ++i) {
        EXPECT_EQ(instance->alarm[i], 100 + i);
        EXPECT_EQ(Read(*instance, "alarm", i), 100 + i);
    }
    // The first index past the end, a negative one, no index, and one far too large. The last
    // reads alarm 0 (100) and not alarm 3 (103), so an index outside the range is not reduced to
    // fit it.
    for (int32_t outside : {12, -1, NoArrayIndex, 32000 + 3}) {
        EXPECT_EQ(Read(*instance, "alarm", outside), 100.0) << outside;
        Write(*instance, "alarm", 7, outside);
        EXPECT_EQ(instance->alarm[0], 7) << outside;
        // Puts the 100 back, since the next round expects to read it again.
        instance->alarm[0] = 100;
    }
    // The writes with an outside index must not have spilled into the last alarm.
    EXPECT_EQ(instance->alarm[11], 111);
}

// One write and the integer the field must hold afterwards, after that row's own conversion.
struct IntegerCase {
    const char* name;
    double written;
    int32_t expected;
};

// Integer fields: through a float to the nearest integer (ties to even), or truncated for layer.
TEST_F(InstanceVariablesTest, IntegerRowsRoundOrTruncateAsEachRowSays)
{
    // The pairs of ties tell the roundings apart: 2.5 gives 2 and 3.5 gives 4 only when ties go to
    // even, while 3.5 gives 3 for layer because it truncates.
    const IntegerCase cases[] = {
        {"alarm", 2.5, 2},
        {"alarm", 3.5, 4},
        {"alarm", -2.5, -2},
        {"alarm", 16777217.0, 16777216},   // the float first: 2^24 + 1 has no float
        {"alarm", 1e10, INT32_MIN},        // outside int32: the processor's indefinite value
        {"path_endaction", 2.5, 2},
        {"path_endaction", 0.5, 0},
        {"path_endaction", 1.5, 2},
        {"timeline_index", 6.5, 6},
        {"timeline_index", 7.5, 8},
        {"timeline_index", -1.4, -1},
        {"mask_index", 4.5, 4},
        {"mask_index", 16777217.0, 16777216},
        {"sprite_index", 3.9, 3},          // ScriptValue_ToInt32 truncates
        {"sprite_index", -1.9, -1},
        {"layer", 2.7, 2},                 // truncated
        {"layer", -2.7, -2},
        {"layer", 3.5, 3},
    };
    for (const IntegerCase& c : cases) {
        auto instance = MakeInstance(0, 0);
        ASSERT_TRUE(Write(*instance, c.name, c.written)) << c.name;
        // As a std::string the comparisons below look at the text; comparing the char pointers
        // would compare addresses.
        const std::string name = c.name;
        // Taken from the field and not through the getter, so a fault in the setter cannot be
        // hidden by a matching one in the getter.
        int32_t stored = 0;
        if (name == "alarm")
            stored = instance->alarm[0];
        else if (name == "path_endaction")
            stored = instance->pathEndAction;
        else if (name == "timeline_index")
            stored = instance->timelineIndex;
        else if (name == "mask_index")
            stored = instance->maskIndex;
        else if (name == "sprite_index")
            stored = instance->spriteIndex;
        else
            stored = instance->layerId;
        EXPECT_EQ(stored, c.expected) << c.name << " = " << c.written;
        // With no room to confirm the layer, the layer row reads -1 whatever id is stored, so only
        // its field is compared.
        if (name != "layer") {
            EXPECT_EQ(Read(*instance, c.name), c.expected) << c.name;
        }
    }
}

TEST_F(InstanceVariablesTest, ImageBlendReadsAsAnUnsignedColour)
{
    auto instance = MakeInstance(0, 0);
    // The default is 0xFFFFFF.
    EXPECT_EQ(Read(*instance, "image_blend"), 16777215.0);
    Write(*instance, "image_blend", 0x123456 + 0.5);   // even: stays
    EXPECT_EQ(instance->imageBlend, 0x123456u);
    // A negative colour wraps round to 32 set bits and reads back as 4294967295, not -1. That
    // number needs more than the 24 bits of a float, so the read has to convert straight to
    // double.
    Write(*instance, "image_blend", -1);
    EXPECT_EQ(instance->imageBlend, 0xFFFFFFFFu);
    EXPECT_EQ(Read(*instance, "image_blend"), 4294967295.0);
}

// A written real and the flag it should leave, whatever the flag was before.
struct FlagCase {
    const char* name;
    double written;
    bool expected;
};

// The two kinds of flag part at -1, which sets visible but clears timeline_running. At 0.5 both
// stay clear, as the tie rounds to 0. NaN sets solid yet clears timeline_loop, which fits a
// conversion to a negative integer: not 0, but below 1.
TEST_F(InstanceVariablesTest, FlagRowsSetByTheirOwnRule)
{
    // solid, visible, persistent: set when the nearest integer is not 0; timeline flags: when it
    // is at least 1.
    const FlagCase cases[] = {
        {"visible", -1, true},    {"visible", 0.4, false},  {"visible", 0.5, false}, {"visible", 0.6, true},
        {"solid", 2, true},       {"solid", -0.5, false},   {"persistent", -0.7, true},
        {"persistent", 0, false}, {"solid", NAN, true},     {"timeline_running", -1, false},
        {"timeline_running", 0.7, true}, {"timeline_running", 0.4, false}, {"timeline_running", 0.5, false},
        {"timeline_running", 1.5, true}, {"timeline_loop", 1, true}, {"timeline_loop", 0.5, false},
        {"timeline_loop", NAN, false},
    };
    for (const FlagCase& c : cases) {
        // Starting from both states shows that the setter writes the flag either way; with one
        // start only, a setter that did nothing would pass half of the cases.
        for (bool start : {false, true}) {
            auto instance = MakeInstance(0, 0);
            instance->visible = instance->solid = instance->persistent = start;
            instance->timelineRunning = instance->timelineLoop = start;
            ASSERT_TRUE(Write(*instance, c.name, c.written));
            EXPECT_EQ(Read(*instance, c.name), c.expected ? 1.0 : 0.0) << c.name << " = " << c.written;
        }
    }
}

// A current room with layers 7 (placed in the room) and 9 (made by the runner at a depth).
class FakeLayers final : public RoomLayerService {
public:
    // Remembers the current room and the layer service before replacing them. The members are
    // initialised before the body runs, so m_wired still refers to the earlier service and not to
    // this one.
    FakeLayers() : m_saved(GameState_Get().currentRoom), m_wired(RoomLayers())
    {
        GameState_SetCurrentRoom(&m_room);
        RoomLayers.Install(this);
    }
    // Puts both back before m_room is destroyed, so the game state is not left pointing at a dead
    // room.
    ~FakeLayers() override
    {
        RoomLayers.Install(&m_wired);
        GameState_SetCurrentRoom(m_saved);
    }

    void RoomStart() override {}
    void RoomEnd() override {}
    void Update() override {}
    bool Load(CGameRoom&, const ByteSpan&, uint32_t) override { return true; }
    void Drop(CGameRoom&) override {}
    void Copy(CGameRoom&, const CGameRoom&) override {}
    int32_t InstanceLayerId(const CGameRoom&, int32_t) override { return -1; }
    void PlaceInstance(CGameRoom&, CInstance*) override {}
    // Leaves the instance on no layer with id -1. An instance that is on none keeps its id, but
    // the call is still recorded.
    void DetachInstance(CGameRoom& room, CInstance* i) override
    {
        EXPECT_EQ(&room, &m_room);
        calls.push_back("detach");
        if (i->onLayer) {
            i->onLayer = false;
            i->layerId = -1;
        }
    }
    // Records the request before judging it, so a refused id appears in calls too. On refusal the
    // instance is left as it was, and any id it holds afterwards was stored by the caller.
    bool AddInstance(CGameRoom& room, int32_t id, CInstance* i) override
    {
        EXPECT_EQ(&room, &m_room);
        calls.push_back("add " + std::to_string(id));
        if (id != 7 && id != 9)
            return false;
        i->layerId = id;
        i->onLayer = true;
        return true;
    }
    // Only layer 7 counts as a layer of the room. Layer 9 accepts instances but is not named,
    // which is what makes the layer row read -1 for it.
    bool IsNamedLayer(const CGameRoom&, int32_t id) override { return id == 7; }
    void FollowDepth(CInstance* i) override { followed.push_back(i); }

    // One text for each detach or add in the order made, so a test can check that the instance
    // leaves its old layer before joining the new one.
    std::vector<std::string> calls;
    // One entry per call, repeats included, unlike the runner's depth-changed list, which holds an
    // instance once.
    std::vector<CInstance*> followed;

private:
    CGameRoom m_room;
    CGameRoom* m_saved;
    // A reference to the service object that was installed earlier, which must outlive this fake.
    RoomLayerService& m_wired;
};

// A changed depth has two consequences: the instance joins the list for the later re-sort, and the
// layer service is told at once. An equal depth has neither.
TEST_F(InstanceVariablesTest, DepthQueuesTheInstanceOnceAndOnlyWhenItChanges)
{
    FakeLayers layers;
    auto instance = MakeInstance(0, 0);
    // A reference to the live list, so each later check sees the current contents. The test
    // expects it to start empty.
    const std::vector<CInstance*>& queued = InstancesState_Get().depthChanged;

    ASSERT_TRUE(Write(*instance, "depth", 0));   // its current depth
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(layers.followed.empty());

    ASSERT_TRUE(Write(*instance, "depth", -10.1));
    EXPECT_EQ(instance->depth, -10.1f);
    EXPECT_EQ(queued, std::vector<CInstance*>{instance.get()});
    EXPECT_EQ(layers.followed, std::vector<CInstance*>{instance.get()});
    EXPECT_EQ(instance->sortDepth, 0.0f);   // the re-sort happens at the end of the stage

    Write(*instance, "depth", -10.1);
    // The double -10.1 is not equal to the stored float, so the write can only count as unchanged
    // if it is narrowed before the comparison.
    EXPECT_EQ(layers.followed.size(), 1u);

    // A NaN never equals the depth it replaces, itself included: the layers follow each time, and
    // the depth-changed list still holds the instance once.
    Write(*instance, "depth", NAN);
    Write(*instance, "depth", NAN);
    EXPECT_EQ(queued, std::vector<CInstance*>{instance.get()});
    // One call for -10.1 and one for each NaN; the repeated -10.1 added none.
    EXPECT_EQ(layers.followed.size(), 3u);
}

TEST_F(InstanceVariablesTest, SpriteIndexGoesThroughTheInstance)
{
    // The final argument gives the sprite two frames, so the valid frames are 0 and 1.
    world.AddSprite(3, 16, 8, {0, 0, 15, 7}, 0, 0, 2);
    auto instance = MakeInstance(0, 0);
    // Set directly, beyond the last frame of the sprite chosen next, to see the frame go back to
    // 0.
    instance->imageIndex = 5.0f;
    instance->bboxDirty = false;
    ASSERT_TRUE(Write(*instance, "sprite_index", 3.7));
    EXPECT_EQ(instance->spriteIndex, 3);
    EXPECT_EQ(instance->imageIndex, 0.0f);   // past the sprite's two frames
    EXPECT_TRUE(instance->bboxDirty);
    EXPECT_EQ(Read(*instance, "image_number"), 2.0);
    // No sprite: the frame count reads 0 rather than that of the sprite shown before.
    Write(*instance, "sprite_index", -1);
    EXPECT_EQ(Read(*instance, "image_number"), 0.0);
}

// The row is a view of image_index and image_speed together: it reads the frame while the speed is
// 0, and -1 otherwise. Writing a frame stops the animation; writing -1 sets the speed to 1.
TEST_F(InstanceVariablesTest, ImageSingleShowsOneFrameOrRestartsTheAnimation)
{
    auto instance = MakeInstance(0, 0);
    instance->imageIndex = 1.0f;
    EXPECT_EQ(Read(*instance, "image_single"), -1.0);   // animating at speed 1

    Write(*instance, "image_single", 3);
    EXPECT_EQ(instance->imageIndex, 3.0f);
    EXPECT_EQ(instance->imageSpeed, 0.0f);
    EXPECT_EQ(Read(*instance, "image_single"), 3.0);

    Write(*instance, "image_single", -1);
    EXPECT_EQ(instance->imageSpeed, 1.0f);
    EXPECT_EQ(instance->imageIndex, 3.0f);   // from the current frame
    EXPECT_EQ(Read(*instance, "image_single"), -1.0);

    Write(*instance, "image_index", 7.25);   // stored as it is, no wrapping
    EXPECT_EQ(instance->imageIndex, 7.25f);
    // NaN is not equal to 0, so the instance still counts as animating.
    instance->imageSpeed = NAN;
    EXPECT_EQ(Read(*instance, "image_single"), -1.0);
}

// A sprite, a scale on each axis and the measure expected from them.
struct SpriteMeasureCase {
    const char* name;
    // -1 stands for no sprite; 9 is an index the world has no sprite for.
    int32_t sprite;
    float xscale;
    float yscale;
    double expected;
};

TEST_F(InstanceVariablesTest, SpriteMeasuresAreScaledAndZeroWithoutASprite)
{
    // Width, height and both origin coordinates all differ, so a row that read the wrong one would
    // give a wrong number. With a scale of -2 the width is 16 * -2 = -32: the sign is kept.
    world.AddSprite(2, 16, 8, {0, 0, 15, 7}, 5, 3);
    const SpriteMeasureCase cases[] = {
        {"sprite_width", 2, -2.0f, 1.0f, -32.0},  {"sprite_height", 2, -2.0f, 0.5f, 4.0},
        {"sprite_xoffset", 2, 3.0f, 1.0f, 15.0},  {"sprite_yoffset", 2, 1.0f, 0.1f, 3 * 0.1f},
        {"sprite_width", -1, 2.0f, 2.0f, 0.0},    {"sprite_height", 9, 2.0f, 2.0f, 0.0},
        {"sprite_xoffset", -1, 2.0f, 2.0f, 0.0},  {"sprite_yoffset", 9, 2.0f, 2.0f, 0.0},
    };
    for (const SpriteMeasureCase& c : cases) {
        auto instance = MakeInstance(0, 0);
        // The fields are set directly, so an index without a sprite can be tried and only the
        // getter is under test.
        instance->spriteIndex = c.sprite;
        instance->imageXScale = c.xscale;
        instance->imageYScale = c.yscale;
        EXPECT_EQ(Read(*instance, c.name), c.expected) << c.name << " of sprite " << c.sprite;
    }
}

// The setters must compare before they mark: the first write of 2 changes the field and marks the
// box once, the second is equal and leaves flag and count alone.
TEST_F(InstanceVariablesTest, ScaleAngleAndMaskMarkTheBoxOnlyOnAChange)
{
    auto instance = MakeInstance(0, 0);
    for (const char* name : {"image_xscale", "image_yscale", "image_angle", "mask_index"}) {
        const int before = world.tree.dirtyCount;
        instance->bboxDirty = false;
        ASSERT_TRUE(Write(*instance, name, 2));
        EXPECT_TRUE(instance->bboxDirty) << name;
        EXPECT_EQ(world.tree.dirtyCount, before + 1) << name;
        // Cleared by hand, as no box is read here that would clear it. Otherwise the flag from the
        // first write would hide what the second one does.
        instance->bboxDirty = false;
        Write(*instance, name, 2);
        EXPECT_FALSE(instance->bboxDirty) << name;
        EXPECT_EQ(world.tree.dirtyCount, before + 1) << name;
    }
    EXPECT_EQ(instance->maskIndex, 2);
    EXPECT_EQ(instance->imageAngle, 2.0f);
}

// Both positions are kept between 0 and 1: 1.5 becomes 1 and -0.2 becomes 0, while values inside
// pass through as floats.
TEST_F(InstanceVariablesTest, PathPositionsAreClampedAndThePathIsReadOnly)
{
    auto instance = MakeInstance(0, 0);
    const struct {
        const char* name;
        double written;
        float expected;
    } cases[] = {
        {"path_position", 1.5, 1.0f},          {"path_position", -0.2, 0.0f},
        {"path_position", 0.1, 0.1f},          {"path_positionprevious", 2.0, 1.0f},
        {"path_positionprevious", -3.0, 0.0f}, {"path_positionprevious", 0.25, 0.25f},
    };
    for (const auto& c : cases) {
        Write(*instance, c.name, c.written);
        EXPECT_EQ(Read(*instance, c.name), static_cast<double>(c.expected)) << c.name << " = " << c.written;
    }
    EXPECT_EQ(Read(*instance, "path_index"), -1.0);
    // The refusal comes from the row's canSet, since a read-only row has no setter to call.
    EXPECT_FALSE(Write(*instance, "path_index", 3));
}

// Choosing another timeline does not rewind it: position, speed and running keep values that were
// deliberately set away from zero.
TEST_F(InstanceVariablesTest, TimelineIndexLeavesItsStateAlone)
{
    auto instance = MakeInstance(0, 0);
    instance->timelinePosition = 12.0f;
    instance->timelineSpeed = 2.0f;
    instance->timelineRunning = true;
    Write(*instance, "timeline_index", 4);
    EXPECT_EQ(instance->timelineIndex, 4);
    EXPECT_EQ(instance->timelinePosition, 12.0f);
    EXPECT_EQ(instance->timelineSpeed, 2.0f);
    EXPECT_TRUE(instance->timelineRunning);
}

TEST_F(InstanceVariablesTest, IdentityRowsReadTheInstance)
{
    // The object table must contain object 6 before an instance of it is made; the world fills the
    // places below it with empty objects.
    world.AddObject(6, -1, 0, 0);
    auto instance = MakeInstance(0, 0, 100042, 6);
    EXPECT_EQ(Read(*instance, "id"), 100042.0);
    EXPECT_EQ(Read(*instance, "object_index"), 6.0);
}

// A write first detaches the instance and then adds it to the layer asked for. Reading shows the
// id only if the instance is on that layer and the room names it.
TEST_F(InstanceVariablesTest, LayerMovesTheInstanceAndReadsOnlyRoomLayers)
{
    FakeLayers layers;
    auto instance = MakeInstance(0, 0);
    EXPECT_EQ(Read(*instance, "layer"), -1.0);

    Write(*instance, "layer", 7.9);   // truncated
    EXPECT_EQ(layers.calls, (std::vector<std::string>{"detach", "add 7"}));
    EXPECT_TRUE(instance->onLayer);
    EXPECT_EQ(Read(*instance, "layer"), 7.0);

    Write(*instance, "layer", 9);     // a layer the runner made: shown as none
    EXPECT_TRUE(instance->onLayer);
    EXPECT_EQ(instance->layerId, 9);
    EXPECT_EQ(Read(*instance, "layer"), -1.0);

    // The add is refused, so the instance ends on no layer. The id 12 is stored all the same: the
    // detach had set it to -1 and the refused add does not touch it, so the setter itself must
    // write it.
    Write(*instance, "layer", 12);    // no such layer
    EXPECT_FALSE(instance->onLayer);
    EXPECT_EQ(instance->layerId, 12);
    EXPECT_EQ(Read(*instance, "layer"), -1.0);
}

// With no FakeLayers in place, a write still takes the instance off its layer and stores the id,
// but the read stays at -1 because nothing confirms a layer.
TEST_F(InstanceVariablesTest, LayerWithoutLayersLeavesTheInstanceOnNone)
{
    auto instance = MakeInstance(0, 0);
    instance->onLayer = true;
    instance->layerId = 4;
    EXPECT_EQ(Read(*instance, "layer"), -1.0);   // no room confirms the layer
    Write(*instance, "layer", 5);
    EXPECT_FALSE(instance->onLayer);
    EXPECT_EQ(instance->layerId, 5);
    EXPECT_EQ(Read(*instance, "layer"), -1.0);
}

TEST_F(InstanceVariablesTest, ProcessWideRowsReadTheirOwnersOrTheirDefaults)
{
    auto instance = MakeInstance(0, 0);
    // Nothing is installed yet, so these are the answers given without an owner: no async event,
    // no anti-aliasing and no time passed.
    EXPECT_EQ(Read(*instance, "async_load"), -1.0);
    EXPECT_EQ(Read(*instance, "display_aa"), 0.0);
    EXPECT_EQ(Read(*instance, "delta_time"), 0.0);
    EXPECT_EQ(Read(*instance, "webgl_enabled"), 1.0);

    struct FakeDisplay final : DisplayService {
        int32_t BackBufferWidth() override { return 0; }
        int32_t BackBufferHeight() override { return 0; }
        int32_t AntiAliasing() override { return 14; }
        void WindowToGame(int32_t&, int32_t&) override {}
    } display;
    struct FakeMeasures final : FrameMeasureService {
        int32_t Fps() override { return 0; }
        float FpsReal() override { return 0.0f; }
        // 2^40 + 1 needs 41 bits. A double holds it exactly but a float would drop the final 1, so
        // this shows that delta_time never goes through a float.
        int64_t DeltaMicroseconds() override { return (1LL << 40) + 1; }
    } measures;
    ObjectsState_Get().asyncLoad = 42;
    Display.Install(&display);
    FrameMeasures.Install(&measures);
    EXPECT_EQ(Read(*instance, "async_load"), 42.0);
    EXPECT_EQ(Read(*instance, "display_aa"), 14.0);
    EXPECT_EQ(Read(*instance, "delta_time"), 1099511627777.0);
    // Both fakes are locals of this test and are gone before TearDown runs, so they are taken out
    // of the services here.
    Display.Install(nullptr);
    FrameMeasures.Install(nullptr);

    // They ignore the instance.
    for (const char* name : {"async_load", "display_aa", "delta_time", "webgl_enabled"}) {
        ScriptValue out = ScriptValue::MakeUndefined();
        EXPECT_TRUE(Row(name).getter(nullptr, NoArrayIndex, &out)) << name;
        EXPECT_TRUE(out.Is(ValueKind::Real)) << name;
    }
}

TEST_F(InstanceVariablesTest, SettersTakeAnyValueAsAReal)
{
    auto instance = MakeInstance(0, 0);
    ScriptValue array = ScriptValue::MakeUndefined();
    const ScriptValue element = ScriptValue::MakeReal(7.5);
    // Writing element 0 into an undefined value turns that value into an array. As a real, the
    // array counts as its first element, 7.5.
    ScriptValue_WriteIndexed(array, element, 0);
    ASSERT_TRUE(array.Is(ValueKind::Array));
    ASSERT_TRUE(Row("x").setter(instance.get(), NoArrayIndex, &array));
    EXPECT_EQ(instance->x, 7.5f);
    // The array was made by this test and the setter only read it, so it is released here.
    array.Release();

    const ScriptValue integer = ScriptValue::MakeInt32(-3);
    ASSERT_TRUE(Row("alarm").setter(instance.get(), 4, &integer));
    EXPECT_EQ(instance->alarm[4], -3);

    // The getter replaces what the out value held.
    ScriptValue out = ScriptValue::MakeInt64(5);
    ASSERT_TRUE(Row("alarm").getter(instance.get(), 4, &out));
    EXPECT_TRUE(out.Is(ValueKind::Real));
    EXPECT_EQ(out.real, -3.0);
}

}  // namespace

namespace {

// In the object model an instance's built-in variables are accessor properties over the rows'
// getters and setters. Called with an object that is no instance (a struct), an accessor acts as
// for no instance: the read gives undefined and the write changes nothing. A struct whose
// prototype is the instance reads the instance's own value, which the write to the struct leaves.
TEST_F(InstanceVariablesTest, AnInstancesAccessorsCalledOnAStructActAsForNoInstance)
{
    // Kept for the end of the test, since the setting belongs to the whole process and other tests
    // expect their own mode.
    const bool savedMode = CoreSettings_Get().objectModelMode;
    CoreSettings_Get().objectModelMode = true;
    // The runtime goes in first and is then reset, and the built-in objects are created last,
    // because the objectPrototype used below comes from that state.
    ObjectRuntime.Install(&JS_ObjectRuntime());
    JSRuntime_Reset();
    JS_InitBuiltinObjects();
    auto instance = MakeInstance(3, 4);
    instance->depth = 7;
    instance->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    QMObjectBase* structObject = JS_NewOrdinaryObject();
    // Counted before the loop, so that any property a setter call created on the struct would show
    // as a larger count at the end.
    const int32_t structEntries = structObject->m_variables->Count();
    QMObjectBase* heir = JS_NewOrdinaryObject();
    // The heir has no x of its own, so a lookup goes on to the instance and finds the accessor
    // there.
    heir->SetPropertyObject("[[Prototype]]", instance.get(), 0);
    // 3 and 4 come from MakeInstance and 7 from the line above that sets the depth; 1 is the
    // default alpha. Each row is read before it is changed.
    const std::pair<const char*, double> rows[] = {{"x", 3}, {"y", 4}, {"depth", 7}, {"image_alpha", 1}};
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        const BuiltinVariable& row = Row(name);
        instance->SetPropertyObject(name, JS_NewNativeAccessor(row.getter, row.setter), 1);
        // A second accessor over the same row, held as a plain value, so that getter and setter
        // can be called with any object without a property lookup.
        ScriptValue accessor = ScriptValue::MakeUndefined();
        accessor.SetObject(JS_NewNativeAccessor(row.getter, row.setter));
        // Real to begin with, so the undefined found below must have been written by the call.
        ScriptValue read = ScriptValue::MakeReal(-1);
        JS_CallGetter(structObject, read, accessor);
        EXPECT_TRUE(read.Is(ValueKind::Undefined)) << "kind " << read.Kind();
        ScriptValue written = ScriptValue::MakeReal(0.5);
        JS_CallSetter(structObject, written, accessor);
        // Read after the struct's setter was called with 0.5: still finding the original value
        // proves that this call did not reach the instance.
        JS_Get(heir, read, name);
        ASSERT_TRUE(read.Is(ValueKind::Real)) << "kind " << read.Kind();
        EXPECT_EQ(read.real, value) << "the heir reads the instance's value";
        JS_Put(heir, ScriptValue::MakeReal(50), name, false);
        // The same accessor and value that did nothing on the struct now take effect, so it is the
        // object passed in that decides. 0.5 is exact as a float and can be compared with
        // equality.
        JS_CallSetter(instance.get(), written, accessor);
        JS_Get(instance.get(), read, name);
        EXPECT_EQ(read.real, 0.5) << "the instance itself is written";
    }
    EXPECT_EQ(structObject->m_variables->Count(), structEntries) << "nothing was written on the struct";
    // The heir refers to the instance as its prototype, so it goes first; the instance follows,
    // and the runtime whose objects they all use is reset only after that.
    QMObjectBase_Free(heir);
    QMObjectBase_Free(structObject);
    instance.reset();
    JSRuntime_Reset();
    ObjectRuntime.Install(nullptr);
    CoreSettings_Get().objectModelMode = savedMode;
}

}  // namespace
