// The particle built-ins called by name as compiled code calls them, and particle systems and
// effects drawn by the room pass among the instances, read back from the GL device.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/random.h"
#include "core/value.h"
#include "draw/draw_pass.h"
#include "draw/effects.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_shapes.h"
#include "room_test_support.h"
#include "runner/load/drawing_service.h"
#include "draw/particle_builtins.h"
#include "runner/rooms/layer_elements.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_camera_service.h"
#include "runner/rooms/view_cameras.h"

namespace {

// Calls the built-ins through the registry and reads the particle state they leave, with no
// graphics device opened. The registry and the random seed are shared with other tests, so both
// are reset before and after.
class ParticleBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied first, so that the total of 61 checked below covers the particle built-ins
        // alone.
        Code_Function_FreeAll();
        Particle_RegisterBuiltins();
        DrawPass_Begin();
        // A fixed seed keeps random choices the same from run to run.
        Random_SetSeed(11);
    }
    void TearDown() override
    {
        DrawPass_Begin();
        Random_SetSeed(0);
        Code_Function_FreeAll();
    }
    ScriptValue Call(const char* name, std::initializer_list<double> arguments)
    {
        // Starts undefined, so a built-in that writes no result can be told from one that returns
        // a number.
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return result;
    }
    double Real(const char* name, std::initializer_list<double> arguments)
    {
        return builtin_test::RealResult(Call(name, arguments), name);
    }
};

TEST_F(ParticleBuiltins, AllSixtyOneNamesAreRegisteredWithTheirArgumentCounts)
{
    EXPECT_EQ(Code_Function_Count(), 61);
    struct Case {
        const char* name;
        int32_t count;
    };
    // A sample of rows from zero to eight arguments, meant to catch a name registered with the
    // wrong count.
    for (const Case c : {Case{"part_type_create", 0}, Case{"part_type_orientation", 6}, Case{"part_type_color_hsv", 7},
                         Case{"part_type_color", 4}, Case{"part_particles_create_color", 6},
                         Case{"part_emitter_region", 8}, Case{"effect_create_below", 5}, Case{"effect_clear", 0}}) {
        int32_t id = -1;
        ASSERT_TRUE(Code_Function_IdFromName(c.name, id)) << c.name;
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        // Starts at -1, so a lookup that leaves it alone cannot pass for a built-in with zero
        // arguments.
        int32_t count = -1;
        Code_Function_GetInfo(id, row, handler, count);
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST_F(ParticleBuiltins, BothSpellingsAndTheShortNamesShareTheirHandlers)
{
    const int32_t type = int32_t(Real("part_type_create", {}));
    struct Case {
        const char* name;
        int32_t mode;
    };
    // A name without a number means the three-colour form: part_type_color and part_type_colour3
    // must end in the same mode.
    for (const Case c : {Case{"part_type_color", kColourThree}, Case{"part_type_colour1", kColourOne},
                         Case{"part_type_colour3", kColourThree}, Case{"part_type_color_mix", kColourMix},
                         Case{"part_type_color2", kColourTwo}, Case{"part_type_colour_rgb", kColourRGB}}) {
        // Cleared for each name, so the mode checked below was set by this call and not left by
        // the one before.
        ParticleType_Clear(type);
        // One argument list serves all the names. part_type_color is registered with 4 arguments
        // and still gets 7 here, and in each form the first value after the type lands in
        // colours[0].
        Call(c.name, {double(type), 0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
        EXPECT_EQ(ParticleType_Get(type)->colourMode, c.mode) << c.name;
        EXPECT_EQ(ParticleType_Get(type)->colours[0], 0x10) << c.name;
    }
    Call("part_type_alpha", {double(type), 0.1, 0.2, 0.3});
    EXPECT_FLOAT_EQ(ParticleType_Get(type)->alpha3, 0.3f);
    // The two-value form stores the midpoint as the middle alpha: (1.0 + 0.0) / 2 = 0.5. The fade
    // stays even although the type keeps three alphas.
    Call("part_type_alpha2", {double(type), 1.0, 0.0});
    EXPECT_FLOAT_EQ(ParticleType_Get(type)->alpha2, 0.5f);
}

TEST_F(ParticleBuiltins, ASystemMadeByScriptsEmitsUpdatesAndCounts)
{
    const double system = Real("part_system_create", {});
    const double type = Real("part_type_create", {});
    // Minimum and maximum are both 2, so each particle lives for exactly two updates and the
    // counts below are exact.
    Call("part_type_life", {type, 2, 2});
    Call("part_type_speed", {type, 1, 1, 0, 0});
    Call("part_particles_create_colour", {system, 5, 6, type, 0x123456, 3});
    EXPECT_EQ(Real("part_particles_count", {system}), 3.0);
    // Index 2 is the last of the three particles, which shows that the colour reached the end of
    // the batch.
    EXPECT_EQ(ParticleSystem_Get(int32_t(system))->particles[2].colour, 0x123456u);
    const double emitter = Real("part_emitter_create", {system});
    EXPECT_EQ(Real("part_emitter_exists", {system, emitter}), 1.0);
    Call("part_emitter_region", {system, emitter, 0, 10, 0, 10, kEmitterDiamond, kDistributionGaussian});
    // A burst emits at once, without waiting for an update: 3 + 4 = 7.
    Call("part_emitter_burst", {system, emitter, type, 4});
    EXPECT_EQ(Real("part_particles_count", {system}), 7.0);
    // A stream emits during updates instead, here one particle in each.
    Call("part_emitter_stream", {system, emitter, type, 1});
    Call("part_system_automatic_update", {system, 0});
    // The seven particles have used one of their two updates and stay, and the stream adds one: 8.
    Call("part_system_update", {system});
    EXPECT_EQ(Real("part_particles_count", {system}), 8.0) << "updated although its automatic update is off";
    // The first seven reach the end of their life and go, the streamed one stays and the stream
    // adds another: 8 - 7 + 1 = 2.
    Call("part_system_update", {system});
    EXPECT_EQ(Real("part_particles_count", {system}), 2.0);
    Call("part_particles_clear", {system});
    EXPECT_EQ(Real("part_particles_count", {system}), 0.0);
    // Destroying the system takes its emitter along. Later calls with the old number still answer:
    // -1 for a new emitter and 0 for the count and the existence checks.
    Call("part_system_destroy", {system});
    EXPECT_EQ(Real("part_system_exists", {system}), 0.0);
    EXPECT_EQ(Real("part_emitter_create", {system}), -1.0);
    EXPECT_EQ(Real("part_particles_count", {system}), 0.0);
    EXPECT_EQ(Real("part_emitter_exists", {system, emitter}), 0.0);
    Call("part_type_destroy", {type});
    EXPECT_EQ(Real("part_type_exists", {type}), 0.0);
}

TEST_F(ParticleBuiltins, BuiltInsWithoutAResultLeaveItUndefined)
{
    const double system = Real("part_system_create", {});
    // All four names get one argument, even effect_clear, which is registered with none. The
    // system is empty, so part_system_drawit has no particles to draw.
    for (const char* name : {"part_system_clear", "part_system_drawit", "part_particles_clear", "effect_clear"})
        EXPECT_TRUE(Call(name, {system}).Is(ValueKind::Undefined)) << name;
}

TEST_F(ParticleBuiltins, EffectsGoIntoTheAboveOrBelowSystem)
{
    Call("effect_create_above", {kEffectExplosion, 40, 50, 0, 0xFF});
    Call("effect_create_below", {kEffectRing, 40, 50, 1, 0xFF});
    const EffectState& state = EffectState_Get();
    // The explosion makes 21 particles and the ring one. The counts differ, so effects that landed
    // in each other's system would be noticed.
    EXPECT_EQ(ParticleSystem_Count(state.aboveSystem), 21);
    EXPECT_EQ(ParticleSystem_Count(state.belowSystem), 1);
    // A single clear empties both systems, which is why the sum is checked.
    Call("effect_clear", {});
    EXPECT_EQ(ParticleSystem_Count(state.aboveSystem) + ParticleSystem_Count(state.belowSystem), 0);
}

TEST_F(ParticleBuiltins, TheFrameStepsSystemsWithAutomaticUpdate)
{
    const double automatic = Real("part_system_create", {}), manual = Real("part_system_create", {});
    const double type = Real("part_type_create", {});
    // With a life of one update, a single step is enough to empty a system that gets updated.
    Call("part_type_life", {type, 1, 1});
    Call("part_system_automatic_update", {manual, 0});
    Call("part_particles_create", {automatic, 0, 0, type, 2});
    Call("part_particles_create", {manual, 0, 0, type, 2});
    // The step goes through the drawing service, which leaves out the manual system. Its two
    // particles do not age and are still there afterwards.
    Drawing().StepParticles();
    EXPECT_EQ(Real("part_particles_count", {automatic}), 0.0);
    EXPECT_EQ(Real("part_particles_count", {manual}), 2.0);
}

// The room pass at 64 x 48 on the GL device: instances draw a 6 x 6 green square.
class ParticleRoomPixels : public ::testing::Test {
protected:
    // Frame pixels hold red in the third byte, while colours passed to the drawing calls hold it
    // in the lowest. 0x0000FF given to a particle type therefore reads back as kRed, and the room
    // colour 0xFF0000 as kBlue.
    static constexpr uint32_t kGreen = 0xFF00FF00;
    static constexpr uint32_t kRed = 0xFFFF0000;
    static constexpr uint32_t kBlue = 0xFF0000FF;

    void SetUp() override
    {
        GraphicsPass_Begin();
        RoomRender_State() = RoomRenderState{};
        DrawPass_Begin();
        Random_SetSeed(5);
        // Remembered so that TearDown can put back whichever camera service was installed before.
        previousCameras = &ViewCameras();
        ViewCameras.Install(&ViewCameras_Runner());
        Graphics_Device.Install(&pixel_test::Device());
        // A fatal failure here skips the test body, but googletest still runs TearDown, which has
        // to cope with a device that never opened.
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "no OpenGL device";
        ASSERT_TRUE(pixel_test::Device().BeginFrame());
        // Comes after the device is initialised, since the textures are created on it.
        Particle_CreateTextures();
        Draw_SetAlpha(1.0f);
        event_test::ObjectRecord square = event_test::Object("square");
        // The rectangle includes its far corner, so + 5 gives six pixels: an instance at x 10
        // covers 10 to 15.
        event_test::On(square, 8, DrawEvent::Draw, world.Bind([](CInstance* self, CInstance*) {
                           Draw_SetColour(0x00FF00);
                           Draw_Rectangle(self->x, self->y, self->x + 5, self->y + 5, false);
                       }));
        ASSERT_TRUE(world.Load({square}));
        world.room.colour = 0xFF0000;   // blue
        world.room.width = 64;
        world.room.height = 48;
    }
    void TearDown() override
    {
        // The frame can be read only from an open device, so the failed picture is saved before
        // Quit.
        if (pixel_test::Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(pixel_test::ReadFrame());
        pixel_test::Device().Quit();
        Graphics_Device.Install(nullptr);
        ViewCameras.Install(previousCameras);
        DrawPass_Begin();
        Random_SetSeed(0);
        RoomRender_State() = RoomRenderState{};
        ViewCameras_FreeScriptInstance();
        GraphicsPass_Begin();
    }
    // Flushes between drawing and reading, so that the frame holds what the room pass queued. A
    // test may call it again after each change.
    pixel_test::Frame Drawn()
    {
        Room_Draw();
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }

    room_test::RoomWorld world;
    ViewCameraService* previousCameras = nullptr;
};

TEST_F(ParticleRoomPixels, EffectsAboveCoverInstancesAndEffectsBelowLieUnderThem)
{
    // The squares cover x 10 to 15 and 40 to 45, both with y 20 to 25.
    world.Make(0, 10, 20);
    world.Make(0, 40, 20);
    // Small red stars, solid for 4 pixels around their centres.
    Effect_Create(false, kEffectStar, 12, 22, 0, 0x0000FF);
    // The first argument picks the system: true puts the effect below the instances, false above
    // them.
    Effect_Create(true, kEffectStar, 42, 22, 0, 0x0000FF);
    const pixel_test::Frame frame = Drawn();
    // y 22 lies inside a square and y 18 above it. The lower star must be red at 18 and hidden at
    // 22, which shows that it was drawn first and then covered.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 12, 22, kRed, 1));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 12, 18, kRed, 1));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 42, 22, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 42, 18, kRed, 1));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 30, 40, kBlue));
}

TEST_F(ParticleRoomPixels, ASystemDrawsBetweenInstancesByDepthAndNotWithoutAutomaticDraw)
{
    // Greater depth draws earlier. The deep square covers x 20 to 25 and the near one 24 to 29, so
    // they overlap in columns 24 and 25.
    CInstance* deep = world.room.CreateInstanceAtDepth(20, 20, 50.0f, 0);
    CInstance* near = world.room.CreateInstanceAtDepth(24, 20, -50.0f, 0);
    ASSERT_TRUE(deep != nullptr && near != nullptr);
    const int32_t system = ParticleSystem_Create();
    ParticleSystem_SetDepth(system, 0.0f);
    const int32_t type = ParticleType_Create();
    ParticleType_Shape(type, kShapeSquare);
    ParticleType_Size(type, 0.0625f, 0.0625f, 0, 0);   // 4 x 4
    ParticleType_Colour1(type, 0x0000FF);
    // Four pixels centred on 24 cover 22 to 25. (22, 22) therefore touches the deep square alone,
    // while (25, 23) lies in both squares.
    ParticleSystem_CreateParticles(system, 24, 24, type, 1);
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::PixelIs(frame, 22, 22, kRed)) << "over the deeper instance";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 25, 23, kGreen)) << "under the nearer instance";
    // The room pass now skips the system, so the deep square's own green shows again at (22, 22).
    ParticleSystem_SetAutoDraw(system, false);
    frame = Drawn();
    EXPECT_TRUE(pixel_test::PixelIs(frame, 22, 22, kGreen));
    ParticleSystem_SetAutoDraw(system, true);
    struct Case {
        float depth;
        uint32_t at22;
    };
    // At the deeper instance's own depth the system comes after it; deeper still, before it.
    for (const Case c : {Case{50.0f, kRed}, Case{60.0f, kGreen}, Case{-60.0f, kRed}}) {
        // (22, 22) is outside the near square, so depth -60 gives red just like 50. At 60 the
        // particle is drawn before the deep square and disappears under it.
        ParticleSystem_SetDepth(system, c.depth);
        EXPECT_TRUE(pixel_test::PixelIs(Drawn(), 22, 22, c.at22)) << "depth " << c.depth;
    }
}

TEST_F(ParticleRoomPixels, AParticleSystemElementDrawsItsSystemWhenItDrawsAutomatically)
{
    // Cleared by hand, because the element is drawn on its own here and no room pass paints a
    // background.
    Draw_Clear(0x000000);
    const int32_t system = ParticleSystem_Create();
    // The system's position is added to its particles': 8 + 10 = 18 and 4 + 10 = 14, the pixel
    // read below.
    ParticleSystem_SetPosition(system, 8, 4);
    const int32_t type = ParticleType_Create();
    ParticleType_Shape(type, kShapeSquare);
    ParticleType_Size(type, 0.0625f, 0.0625f, 0, 0);
    ParticleType_Colour1(type, 0x0000FF);
    ParticleSystem_CreateParticles(system, 10, 10, type, 1);
    ParticleSystem_SetAutoDraw(system, false);
    const ParticleSystemElement element{system};
    LayerElement_DrawParticleSystem(element);
    GraphicsFlush();
    EXPECT_EQ(pixel_test::ReadFrame().At(18, 14) & 0xFFFFFF, 0x000000u);
    ParticleSystem_SetAutoDraw(system, true);
    LayerElement_DrawParticleSystem(element);
    GraphicsFlush();
    EXPECT_EQ(pixel_test::ReadFrame().At(18, 14) & 0xFFFFFF, 0xFF0000u);
    // No system was created under this number, so the call covers an element whose system is
    // missing. Returning from it normally is the whole check.
    LayerElement_DrawParticleSystem(ParticleSystemElement{system + 1});
}

}  // namespace
