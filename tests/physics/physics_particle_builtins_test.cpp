// The particle built-ins as scripts call them: messages without a world, records in byte buffers,
// polygons from lists, settings in room units, and particles drawn with a sprite.
#include <cstring>
#include <string>

#include "../graphics/pixel_test_kit.h"
#include "../runner/builtin_call_test_support.h"
#include "core/error_variables.h"
#include "draw/sprite_table.h"
#include "graphics/draw_state.h"
#include "graphics/texture_table.h"
#include "io/buffer_table.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "physics_test_support.h"
#include "runner/app/builtin_registrars.h"

namespace {

using namespace physics_test;
using builtin_test::CallByName;
using builtin_test::Reals;

// Shared by both fixtures below: it runs a built-in through the same lookup by name that scripts
// use and searches the error text it leaves behind.
class ParticleCalls {
public:
    // Returns the built-in's number, or a marker: -12345 if the result was left exactly as it was
    // set here, -99999 if it came back as something other than a real.
    double Call(const char* name, std::initializer_list<double> values)
    {
        // Clears the error variables first, so that a message from an earlier call is not taken
        // for one from this call.
        ErrorVariables_Clear();
        std::vector<ScriptValue> args = Reals(values);
        ScriptValue result;
        result.SetReal(-12345.0);
        CallByName(result, name, nullptr, nullptr, args);
        const double value = result.Is(ValueKind::Real) ? result.real : -99999.0;
        // The number is read out before this, because the result must not be used once it is
        // released.
        result.Release();
        return value;
    }
    static std::string Reported() { return Error_LastText(); }
    static bool Says(const std::string& message) { return Reported().find(message) != std::string::npos; }
    // The report holds the message as a line of its own.
    static bool SaysLine(const std::string& message) { return Says("\n" + message + "\n"); }
};

// Tests may create buffers and lists inline as arguments, since their ids are remembered here and
// given back in TearDown. The world is left to each test, as the first one needs a room without
// it.
class PhysicsParticleBuiltinsTest : public ::testing::Test, protected ParticleCalls {
protected:
    void SetUp() override
    {
        InitKSLFunctions();
        ASSERT_TRUE(room.world.Load({Object("thing")}));
    }
    // GoogleTest runs this even when an ASSERT ends the test early, so the ids are given back then
    // too. The room is a member and outlives this step.
    void TearDown() override
    {
        for (int32_t buffer : buffers) Buffer_Free(buffer);
        for (int32_t list : lists) DataStructures_Get().listPool.Destroy(list);
    }
    int32_t Buffer(int32_t size, int32_t type = BufferType::Fixed)
    {
        buffers.push_back(Buffer_Create(size, type, 1));
        return buffers.back();
    }
    // The list is handed to the pool, and from then on it is known by its pool index, which is
    // what the built-ins take. TearDown destroys it through that same index.
    int32_t List(std::initializer_list<double> values)
    {
        auto* list = new CDS_List();
        for (double value : values) list->Add(ScriptValue::MakeReal(value));
        lists.push_back(DataStructures_Get().listPool.Add(list));
        return lists.back();
    }
    // Reads at an absolute offset and leaves the buffer's position alone. Integer codes also
    // arrive in the real field, so a U32 compares as a plain double.
    static double Peek(int32_t buffer, int32_t offset, int32_t code)
    {
        ScriptValue value;
        Buffer_Get(buffer)->Peek(offset, code, value);
        return value.real;
    }

    PhysicsRoom room;
    std::vector<int32_t> buffers;
    std::vector<int32_t> lists;
};

TEST_F(PhysicsParticleBuiltinsTest, EveryRowWithoutAWorldReportsItsPrefixAndItsFailureResult)
{
    struct Case {
        const char* name;
        // Kept apart from the name because some reports use another one:
        // physics_particle_get_radius reports as physics_particle_radius, and both draw calls as
        // physics_particles_draw.
        const char* prefix;
        bool minusOne;   // the result is -1; otherwise the dispatcher's own value stays
    } cases[] = {
        {"physics_particle_create", "physics_particle_create", true},
        {"physics_particle_delete", "physics_particle_delete", false},
        {"physics_particle_delete_region_circle", "physics_particle_delete_region_circle", false},
        {"physics_particle_delete_region_box", "physics_particle_delete_region_box", false},
        {"physics_particle_delete_region_poly", "physics_particle_delete_region_poly", false},
        {"physics_particle_set_flags", "physics_particle_set_flags", false},
        {"physics_particle_set_category_flags", "physics_particle_set_category_flags", false},
        {"physics_particle_draw", "physics_particles_draw", false},
        {"physics_particle_draw_ext", "physics_particles_draw", false},
        {"physics_particle_count", "physics_particle_count", true},
        {"physics_particle_get_data", "physics_particle_data", true},
        {"physics_particle_get_data_particle", "physics_particle_get_data_particle", true},
        {"physics_particle_group_begin", "physics_particle_group_begin", false},
        {"physics_particle_group_circle", "physics_particle_group_circle", false},
        {"physics_particle_group_box", "physics_particle_group_box", false},
        {"physics_particle_group_polygon", "physics_particle_group_polygon", false},
        {"physics_particle_group_add_point", "physics_particle_group_add_point", false},
        {"physics_particle_group_end", "physics_particle_group_end", true},
        {"physics_particle_group_join", "physics_particle_group_join", false},
        {"physics_particle_group_delete", "physics_particle_group_delete", false},
        {"physics_particle_group_count", "physics_particle_group_count", true},
        {"physics_particle_group_get_data", "physics_particle_group_get_data", true},
        {"physics_particle_group_get_mass", "physics_particle_group_get_mass", true},
        {"physics_particle_group_get_inertia", "physics_particle_group_get_inertia", true},
        {"physics_particle_group_get_centre_x", "physics_particle_group_get_centre_x", true},
        {"physics_particle_group_get_centre_y", "physics_particle_group_get_centre_y", true},
        {"physics_particle_group_get_vel_x", "physics_particle_group_get_vel_x", true},
        {"physics_particle_group_get_vel_y", "physics_particle_group_get_vel_y", true},
        {"physics_particle_group_get_ang_vel", "physics_particle_group_get_ang_vel", true},
        {"physics_particle_group_get_x", "physics_particle_group_get_x", true},
        {"physics_particle_group_get_y", "physics_particle_group_get_y", true},
        {"physics_particle_group_get_angle", "physics_particle_group_get_angle", true},
        {"physics_particle_set_group_flags", "physics_particle_set_group_flags", false},
        {"physics_particle_get_group_flags", "physics_particle_get_group_flags", true},
        {"physics_particle_get_max_count", "physics_particle_max_count", true},
        {"physics_particle_get_radius", "physics_particle_radius", true},
        {"physics_particle_get_density", "physics_particle_density", true},
        {"physics_particle_get_damping", "physics_particle_damping", true},
        {"physics_particle_get_gravity_scale", "physics_particle_gravity_scale", true},
        {"physics_particle_set_max_count", "physics_particle_set_max_count", false},
        {"physics_particle_set_radius", "physics_particle_set_radius", false},
        {"physics_particle_set_density", "physics_particle_set_density", false},
        {"physics_particle_set_damping", "physics_particle_set_damping", false},
        {"physics_particle_set_gravity_scale", "physics_particle_set_gravity_scale", false},
    };
    // A real buffer and a real list go in, so that the rows taking them in the second or third
    // place are not stopped by a bad id before the missing world is noticed.
    const int32_t buffer = Buffer(16);
    const int32_t list = List({0, 0, 10, 0, 0, 10});
    for (const Case& c : cases) {
        // One set of twelve arguments serves all rows; twelve is what physics_particle_group_begin
        // takes in the group test below.
        const double result = Call(c.name, {0, static_cast<double>(buffer), static_cast<double>(list), 0, 0, 0, 0,
                                            0, 0, 0, 0, 0});
        EXPECT_TRUE(SaysLine(std::string(c.prefix) + "() The current room does not have a physics world representation"))
            << c.name << ": " << Reported();
        // The dispatcher leaves an undefined result where the row sets none.
        EXPECT_EQ(result, c.minusOne ? -1.0 : -99999.0) << c.name;
    }
    // The buffer was passed to the data calls as well, and its first four bytes must still be
    // zero: without a world nothing is written.
    EXPECT_EQ(Peek(buffer, 0, BufferCode::U32), 0.0);
}

TEST_F(PhysicsParticleBuiltinsTest, DataGoesIntoTheBufferWithoutMovingItsPosition)
{
    // One pixel is 0.1 metres here. The positions and velocities below must still read back in
    // pixels, so the scale has to be undone on the way out.
    room.MakeWorld(0.1f);
    // The three particles differ in flags (0, 1, 2), x (0, 10, 20) and category (5, 6, 7), so a
    // record that lands in the wrong place shows up. No frame is run, so they stay where they were
    // made.
    for (int32_t i = 0; i < 3; ++i)
        Call("physics_particle_create", {static_cast<double>(i), 10.0 * i, 20, 30, -40, 255, 1, 5.0 + i});
    EXPECT_EQ(Call("physics_particle_count", {}), 3.0);
    const int32_t buffer = Buffer(256, BufferType::Grow);
    // Writing has to begin at the current position, 8, and not at the start of the buffer.
    Buffer_Get(buffer)->Seek(0, 8);
    // Mask 0x02 selects the position and 0x04 the velocity, 8 bytes each. The result is -1
    // although the call succeeds, so success can be judged by the bytes alone.
    EXPECT_EQ(Call("physics_particle_get_data", {static_cast<double>(buffer), 0x02 | 0x04}), -1.0);
    EXPECT_EQ(Buffer_Get(buffer)->Position(), 8);
    for (int32_t i = 0; i < 3; ++i) {
        // Records are 16 bytes apart, starting at 8: the last particle's x is at 8 + 32 = 40 and
        // its vertical velocity at 52.
        EXPECT_NEAR(Peek(buffer, 8 + 16 * i, BufferCode::F32), 10.0 * i, 1e-4) << i;
        EXPECT_NEAR(Peek(buffer, 12 + 16 * i, BufferCode::F32), 20.0, 1e-4) << i;
        EXPECT_NEAR(Peek(buffer, 16 + 16 * i, BufferCode::F32), 30.0, 1e-4) << i;
        EXPECT_NEAR(Peek(buffer, 20 + 16 * i, BufferCode::F32), -40.0, 1e-4) << i;
    }
    // Three records of 16 bytes from offset 8 end at 56, and nothing may be written from there on.
    EXPECT_EQ(Peek(buffer, 56, BufferCode::U32), 0.0);
    // A second call writes over the same 48 bytes.
    Call("physics_particle_get_data", {static_cast<double>(buffer), 0x02});
    EXPECT_NEAR(Peek(buffer, 8, BufferCode::F32), 0.0, 1e-4);
    EXPECT_NEAR(Peek(buffer, 12, BufferCode::F32), 20.0, 1e-4);
    // With the position alone a record is 8 bytes, so offset 16 now holds the second particle's x,
    // 10, where the first particle's velocity, 30, stood before.
    EXPECT_NEAR(Peek(buffer, 16, BufferCode::F32), 10.0, 1e-4);

    // Every field: 28 bytes per particle, red and alpha 255 read back as 0xFFFF0000.
    const int32_t all = Buffer(3 * 28);
    Call("physics_particle_get_data", {static_cast<double>(all), 0x1F});
    EXPECT_EQ(Peek(all, 28 + 0, BufferCode::U32), 1.0);
    EXPECT_NEAR(Peek(all, 28 + 4, BufferCode::F32), 10.0, 1e-4);
    // The script's colour has red in the low byte (255), while the stored value has alpha on top
    // and red next: 0xFFFF0000 is 4294901760.
    EXPECT_EQ(Peek(all, 28 + 20, BufferCode::U32), 4294901760.0);
    EXPECT_EQ(Peek(all, 28 + 24, BufferCode::S32), 6.0);
    EXPECT_EQ(Peek(all, 2 * 28 + 24, BufferCode::S32), 7.0);

    // One particle; an index at the count writes nothing.
    const int32_t one = Buffer(8);
    // Valid indices are 0 to 2. Index 3 gives the same -1 as a good call, so the untouched buffer
    // is what tells them apart.
    EXPECT_EQ(Call("physics_particle_get_data_particle", {3, static_cast<double>(one), 0x10}), -1.0);
    EXPECT_EQ(Peek(one, 0, BufferCode::S32), 0.0);
    // Mask 0x10 alone makes a record of one category value, written at offset 0.
    Call("physics_particle_get_data_particle", {2, static_cast<double>(one), 0x10});
    EXPECT_EQ(Peek(one, 0, BufferCode::S32), 7.0);

    EXPECT_EQ(Call("physics_particle_get_data", {999, 0x1F}), -1.0);
    EXPECT_TRUE(SaysLine("Illegal Buffer Index"));
    // There is no group 0 in this test either, yet it is the buffer that gets reported.
    Call("physics_particle_group_get_data", {0, 999, 0x1F});
    EXPECT_TRUE(SaysLine("Illegal Buffer Index"));
}

TEST_F(PhysicsParticleBuiltinsTest, GroupsAreBuiltStepByStepAndReadBySlot)
{
    room.MakeWorld(0.1f);
    // A slot without a group reads as 0 and raises no error, so scripts may ask about a group that
    // is gone.
    EXPECT_EQ(Call("physics_particle_group_count", {0}), 0.0);
    EXPECT_FALSE(Error_Occurred());
    // Sets up the group: group flags 2, position (100, 50), angle 90 and, last, category 4.
    // Particles exist once a shape has been given and the end call has run.
    Call("physics_particle_group_begin", {0, 2, 100, 50, 90, 0, 0, 0, 0xFF00, 0.5, 1, 4});
    Call("physics_particle_group_box", {10, 10, 99});
    // The end call returns the slot of the new group, the number by which the other group calls
    // find it.
    EXPECT_EQ(Call("physics_particle_group_end", {}), 0.0);
    const double count = Call("physics_particle_group_count", {0});
    EXPECT_EQ(count, 9.0);
    EXPECT_EQ(Call("physics_particle_get_group_flags", {0}), 2.0);
    // The angle was given as 90 and reads back as -90: the reading keeps the physics side's sign,
    // while the position below returns as it was given.
    EXPECT_NEAR(Call("physics_particle_group_get_angle", {0}), -90.0, 1e-4);
    EXPECT_NEAR(Call("physics_particle_group_get_x", {0}), 100.0, 1e-3);
    // The centre comes from where the particles ended up and not from the given position, hence a
    // whole pixel of tolerance.
    EXPECT_NEAR(Call("physics_particle_group_get_centre_y", {0}), 50.0, 1.0);

    // A second shape is started without another begin call. The category 4 read from its data
    // below shows that the earlier settings still hold.
    Call("physics_particle_group_polygon", {0});
    for (const auto& p : {std::pair{200.0, 0.0}, std::pair{240.0, 0.0}, std::pair{240.0, 40.0}})
        Call("physics_particle_group_add_point", {p.first, p.second, 0});
    EXPECT_EQ(Call("physics_particle_group_end", {}), 1.0);
    EXPECT_GT(Call("physics_particle_group_count", {1}), 0.0);
    // Room for a single category value, so the check reads the first particle of the group.
    const int32_t buffer = Buffer(4);
    Call("physics_particle_group_get_data", {1, static_cast<double>(buffer), 0x10});
    EXPECT_EQ(Peek(buffer, 0, BufferCode::S32), 4.0);

    // The second group goes into the first: slot 1 then counts nothing and slot 0 holds more than
    // its own nine.
    Call("physics_particle_group_join", {0, 1});
    EXPECT_EQ(Call("physics_particle_group_count", {1}), 0.0);
    EXPECT_GT(Call("physics_particle_group_count", {0}), count);
    // Setting replaces the flags and does not add to them: the earlier 2 gives way to 1, where
    // adding would have given 3.
    Call("physics_particle_set_group_flags", {0, 1});
    EXPECT_EQ(Call("physics_particle_get_group_flags", {0}), 1.0);
    Call("physics_particle_group_delete", {0});
    // The slot reads as empty at once, with no frame in between, and asking for its mass stays
    // silent as well.
    EXPECT_EQ(Call("physics_particle_group_count", {0}), 0.0);
    EXPECT_EQ(Call("physics_particle_group_get_mass", {0}), 0.0);
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(PhysicsParticleBuiltinsTest, PolygonRegionsComeFromListsOfCoordinates)
{
    room.MakeWorld(0.1f);
    // Ten particles in a row at y = 5: particle i stands at x = 5 + 10 * i, so the regions below
    // can pick them out by x.
    for (int32_t i = 0; i < 10; ++i) Call("physics_particle_create", {0, 5.0 + 10.0 * i, 5, 0, 0, 0, 1, 0});
    // A deletion first marks a particle with the zombie flag, and the next world step removes it.
    // The marks are read here directly, because the indices hold until that step.
    CPhysicsWorld& world = room.World();
    // Seven values make three points (the seventh is dropped): a triangle over the first particle.
    Call("physics_particle_delete_region_poly", {static_cast<double>(List({0, 0, 12, 0, 0, 12, 99}))});
    // Particle 0 at (5, 5) lies inside the slanted side, as 5 + 5 is less than 12; particle 1 at
    // (15, 5) gives 20 and lies outside.
    EXPECT_EQ(world.Particles().Flags(0) & ParticleFlag::Zombie, ParticleFlag::Zombie);
    EXPECT_EQ(world.Particles().Flags(1) & ParticleFlag::Zombie, 0u);
    // Ten points: only the first eight make the polygon; the ninth would have reached x = 95.
    Call("physics_particle_delete_region_poly",
         {static_cast<double>(List({30, 0, 50, 0, 50, 10, 50, 10, 50, 10, 50, 10, 50, 10, 30, 10, 100, 0, 100, 10}))});
    // The first eight points span x from 30 to 50 and so cover particles 3 (x = 35) and 4 (x =
    // 45), but not particle 5 at 55.
    EXPECT_NE(world.Particles().Flags(3) & ParticleFlag::Zombie, 0u);
    EXPECT_NE(world.Particles().Flags(4) & ParticleFlag::Zombie, 0u);
    EXPECT_EQ(world.Particles().Flags(5) & ParticleFlag::Zombie, 0u);
    EXPECT_EQ(world.Particles().Flags(9) & ParticleFlag::Zombie, 0u);
    // An empty list does nothing and says nothing; a list that does not exist is reported.
    Call("physics_particle_delete_region_poly", {static_cast<double>(List({}))});
    EXPECT_FALSE(Error_Occurred());
    Call("physics_particle_delete_region_poly", {777});
    EXPECT_TRUE(SaysLine("Data structure with index does not exist."));
    // The other regions and single deletions.
    Call("physics_particle_delete_region_circle", {65, 5, 2});
    // The circle before this takes particle 6 at x = 65; this box takes particle 7 at x = 75.
    Call("physics_particle_delete_region_box", {75, 5, 2, 2});
    // Index 8 still means the particle at x = 85, because no frame has yet removed the marked ones
    // and moved the others up.
    Call("physics_particle_delete", {8});
    room.Frame();
    // Particles 0, 3, 4, 6, 7 and 8 are gone, which leaves 1, 2, 5 and 9.
    EXPECT_EQ(Call("physics_particle_count", {}), 4.0);
}

TEST_F(PhysicsParticleBuiltinsTest, SettingsAreReadAndWrittenInRoomUnits)
{
    room.MakeWorld(0.1f);
    Call("physics_particle_set_radius", {8});
    EXPECT_NEAR(Call("physics_particle_get_radius", {}), 8.0, 1e-5);
    // Scripts work in pixels and the particle system in metres: 8 pixels at 0.1 metres each are
    // 0.8.
    EXPECT_FLOAT_EQ(room.World().Particles().Radius(), 0.8f);
    // This limit is what makes the third creation below fail with -1, after the first two have
    // returned the indices 0 and 1.
    Call("physics_particle_set_max_count", {2});
    Call("physics_particle_set_density", {3});
    Call("physics_particle_set_damping", {0.5});
    Call("physics_particle_set_gravity_scale", {-1});
    EXPECT_EQ(Call("physics_particle_get_max_count", {}), 2.0);
    EXPECT_EQ(Call("physics_particle_get_density", {}), 3.0);
    EXPECT_EQ(Call("physics_particle_get_damping", {}), 0.5);
    EXPECT_EQ(Call("physics_particle_get_gravity_scale", {}), -1.0);
    EXPECT_EQ(Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}), 0.0);
    EXPECT_EQ(Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}), 1.0);
    EXPECT_EQ(Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}), -1.0);
    // A radius of 0 would make groups endless: it is not taken.
    Call("physics_particle_set_radius", {0});
    EXPECT_NEAR(Call("physics_particle_get_radius", {}), 8.0, 1e-5);
    Call("physics_particle_set_flags", {1, 32});
    // Both particles were created with category 0, so this reaches particle 1 too and overwrites
    // the 32 just set there: the flags read 64, not 96.
    Call("physics_particle_set_category_flags", {0, 64});
    EXPECT_EQ(room.World().Particles().Flags(1), 64u);
}

TEST_F(PhysicsParticleBuiltinsTest, RefusedPolygonsAreReportedAsTheLibrarysAssertionInDebugMode)
{
    room.MakeWorld(0.1f);
    // Two points cannot form a polygon. With the assert hook off, the call is dropped in silence.
    Call("physics_particle_delete_region_poly", {static_cast<double>(List({0, 0, 10, 10}))});
    EXPECT_FALSE(Error_Occurred());
    // A global option, so it is switched back at the end of the test. The checks in between are
    // EXPECTs, which do not leave the test early and skip that.
    g_RunnerOptions.physicsAssertHook = true;
    Call("physics_particle_delete_region_poly", {static_cast<double>(List({0, 0, 10, 10}))});
    EXPECT_TRUE(Says("3 <= count && count <= b2_maxPolygonVertices "));
    Call("physics_particle_group_polygon", {0});
    Call("physics_particle_group_add_point", {0, 0, 0});
    // The end call still returns slot 0 for the refused one-point polygon, but the count below
    // shows that no particles came of it.
    EXPECT_EQ(Call("physics_particle_group_end", {}), 0.0);
    EXPECT_TRUE(Says("3 <= count && count <= b2_maxPolygonVertices "));
    EXPECT_EQ(Call("physics_particle_group_count", {0}), 0.0);
    g_RunnerOptions.physicsAssertHook = false;
}

// Draws on a real GL device and reads pixels back. The sprite is opaque white, so the colour on
// the screen is the one the particle or the call supplies.
class PhysicsParticleDrawTest : public pixel_test::GlDeviceTest, protected ParticleCalls {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so that the sprite table is filled
        // and reset while the device exists.
        pixel_test::GlDeviceTest::SetUp();
        InitKSLFunctions();
        SpriteTable_Reset();
        Draw_Clear(0x000000);
        ASSERT_TRUE(room.world.Load({Object("thing")}));
        room.MakeWorld(0.1f);
        // A white 2 x 2 sprite with its origin at its top-left pixel.
        sprite = Sprite_CreateEmpty();
        const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        SpriteImageSettings settings;
        settings.keepAlpha = true;
        settings.precise = false;
        Sprite_Get(sprite)->LoadFromPixels(white, 2, 2, settings);
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        pixel_test::GlDeviceTest::TearDown();
    }
    // Drops the alpha byte. The remaining value has red on top, the reverse of script colours: a
    // particle made with 0x0000FF is seen here as 0xFF0000.
    static uint32_t Rgb(const pixel_test::Frame& frame, int32_t x, int32_t y) { return frame.At(x, y) & 0xFFFFFFu; }

    PhysicsRoom room;
    int32_t sprite = -1;
};

TEST_F(PhysicsParticleDrawTest, EachPassingParticleIsAQuadInItsOwnColour)
{
    // Flags 0 (water), flags 8 (spring) and flags 16 (elastic) in three colours.
    Call("physics_particle_create", {0, 10, 10, 0, 0, 0x0000FF, 1, 1});
    Call("physics_particle_create", {8, 20, 10, 0, 0, 0x00FF00, 1, 2});
    Call("physics_particle_create", {16, 30, 10, 0, 0, 0xFF0000, 1, 2});
    // A particle passes when its flags have no bit outside the mask, so water with flags 0 fits
    // every mask. Category 0 lets all through; in the last case category 2 shuts out the water
    // particle, whose category is 1.
    struct Case {
        uint32_t typeMask;
        int32_t category;
        uint32_t expected[3];
    } cases[] = {
        {0, 0, {0xFF0000, 0, 0}},
        {8, 0, {0xFF0000, 0x00FF00, 0}},
        {8 | 16, 2, {0, 0x00FF00, 0x0000FF}},
    };
    for (const Case& c : cases) {
        // Wipes the quads of the case before, which would otherwise still be seen where this case
        // expects black.
        Draw_Clear(0x000000);
        Call("physics_particle_draw", {static_cast<double>(c.typeMask), static_cast<double>(c.category),
                                       static_cast<double>(sprite), 0});
        const pixel_test::Frame frame = Drawn();
        for (int32_t k = 0; k < 3; ++k) {
            // The sprite's origin is its top-left pixel, so the 2 x 2 quad covers the particle's
            // own position and one pixel further; the pixel at 12 must stay black.
            EXPECT_EQ(Rgb(frame, 10 + 10 * k, 10), c.expected[k]) << c.typeMask << " " << k;
            EXPECT_EQ(Rgb(frame, 11 + 10 * k, 11), c.expected[k]) << c.typeMask << " " << k;
            EXPECT_EQ(Rgb(frame, 12 + 10 * k, 12), 0u) << c.typeMask << " " << k;
        }
    }
    // A sprite that does not exist draws nothing and says nothing; nor does a frame it lacks.
    Draw_Clear(0x000000);
    Call("physics_particle_draw", {0, 0, 999, 0});
    // The sprite has a single image. Frame 3 is not wrapped round to it but draws nothing.
    Call("physics_particle_draw", {0, 0, static_cast<double>(sprite), 3});
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(Rgb(Drawn(), 10, 10), 0u);
}

TEST_F(PhysicsParticleDrawTest, TheExtendedFormScalesTurnsAndColoursEveryQuadAlike)
{
    Call("physics_particle_create", {0, 20, 20, 0, 0, 0x0000FF, 1, 0});
    // Twice as wide, three times as tall, in green.
    Call("physics_particle_draw_ext", {0, 0, static_cast<double>(sprite), 0, 2, 3, 0, 0x00FF00, 1});
    pixel_test::Frame frame = Drawn();
    // Scaled by 2 and 3, the 2 x 2 sprite covers x 20 to 23 and y 20 to 25. The last pixel inside
    // is green, not the particle's own red, and the next one on each side is black.
    EXPECT_EQ(Rgb(frame, 23, 25), 0x00FF00u);
    EXPECT_EQ(Rgb(frame, 24, 25), 0u);
    EXPECT_EQ(Rgb(frame, 23, 26), 0u);
    // A quarter turn anticlockwise on the screen: the quad now reaches up and to the right.
    Draw_Clear(0x000000);
    Call("physics_particle_draw_ext", {0, 0, static_cast<double>(sprite), 0, 4, 2, 90, 0xFFFFFF, 1});
    frame = Drawn();
    // The 8 x 4 quad stands upright after the turn about its top-left corner: it covers x 20 to 23
    // and y 12 to 19. The checks take two opposite corners and then a pixel below, to the right
    // and above.
    EXPECT_EQ(Rgb(frame, 20, 12), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frame, 23, 19), 0xFFFFFFu);
    EXPECT_EQ(Rgb(frame, 20, 21), 0u);
    EXPECT_EQ(Rgb(frame, 24, 17), 0u);
    EXPECT_EQ(Rgb(frame, 21, 11), 0u);
}

}  // namespace
