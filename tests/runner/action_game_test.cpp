// The particle and effect actions with their slot tables, and the sound, CD, caption, cursor,
// window and browser actions.
#include <gtest/gtest.h>

#include <string>

#include "action_test_support.h"
#include "audio/audio_system.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "core/runner_options.h"
#include "draw/draw_pass.h"
#include "draw/effects.h"
#include "draw/particle_state.h"
#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "graphics/device_setup.h"
#include "graphics/window_ops.h"
#include "runner/load/game_options.h"
#include "runner/builtins/action_builtins.h"

using action_test::ActionBuiltinsTest;

namespace {

// Adds a begun draw pass and reset slot tables to the action fixture, so the tests can compare a
// slot's content with the particle state it points into.
class ActionParticlesTest : public ActionBuiltinsTest {
protected:
    void SetUp() override
    {
        ActionBuiltinsTest::SetUp();
        DrawPass_Begin();
    }
    void TearDown() override
    {
        DrawPass_Begin();
        // The slots hold indices into the particle state, so they are reset here while the base
        // fixture has yet to empty the registry.
        ActionParticles_Reset();
        ActionBuiltinsTest::TearDown();
    }
    // Looks for a part of the last report, so the text around the message does not matter. It
    // clears nothing: a test that later expects no error must call ErrorVariables_Clear itself.
    static bool Reported(const char* text) { return Error_LastText().find(text) != std::string::npos; }
    // A reference to the live tables, not a copy, so it shows what each action has just changed.
    const ActionParticleState& state = ActionParticles_State();
};

TEST_F(ActionParticlesTest, RegistrationLeavesNoSystemAndEverySlotAtZero)
{
    // SetUp has already registered once, so the tables are dirtied first; otherwise the checks
    // would pass even if the second registration reset nothing.
    ActionParticles_State().system = 5;
    ActionParticles_State().types[3] = 9;
    Action_RegisterBuiltins();
    EXPECT_EQ(state.system, -1);
    for (int32_t slot = 0; slot < kActionParticleSlots; ++slot) {
        // After registration a slot holds 0, whereas creating the system fills the slots with -1;
        // the next test checks that second state.
        EXPECT_EQ(state.types[slot], 0);
        EXPECT_EQ(state.emitters[slot], 0);
    }
}

TEST_F(ActionParticlesTest, SlotsHoldTheTypesAndEmittersMadeForThem)
{
    Call("action_partsyst_create", {R(-50)});
    ASSERT_GE(state.system, 0);
    EXPECT_EQ(ParticleSystem_Get(state.system)->depth, -50.0f);
    for (int32_t slot = 0; slot < kActionParticleSlots; ++slot) {
        EXPECT_EQ(state.types[slot], -1);
        EXPECT_EQ(state.emitters[slot], -1);
    }

    // Slot 0 still holds -1 although the system exists, so the burst has no emitter to use and
    // reports it.
    Call("action_partemit_burst", {R(0), R(3), R(5)});
    EXPECT_TRUE(Reported("The particle emitter must first be created."));
    // Cleared here because the check for an empty last text further down covers the calls from
    // this point on.
    ErrorVariables_Clear();

    // Slot 3 holds -1, so the action first makes a type and stores its index in the slot, then
    // sets the life range 4 to 9 on it.
    Call("action_parttype_life", {R(3), R(4), R(9)});
    const int32_t type = state.types[3];
    ASSERT_TRUE(ParticleType_Exists(type));
    EXPECT_EQ(ParticleType_Get(type)->lifeMin, 4);
    EXPECT_EQ(ParticleType_Get(type)->lifeMax, 9);
    Call("action_parttype_gravity", {R(3), R(0.5), R(270)});
    EXPECT_EQ(state.types[3], type) << "a slot holding a type keeps it";

    // The last four numbers are the region: x from 10 to 20 and y from 30 to 40. The particles of
    // the burst are checked against these bounds, edges included.
    Call("action_partemit_create", {R(2), R(0), R(10), R(20), R(30), R(40)});
    const int32_t emitter = state.emitters[2];
    ASSERT_TRUE(ParticleEmitter_Exists(state.system, emitter));
    // Emitter slot 2 and type slot 3 are both turned into the indices they hold before five
    // particles are made.
    Call("action_partemit_burst", {R(2), R(3), R(5)});
    EXPECT_EQ(ParticleSystem_Count(state.system), 5);
    for (int32_t i = 0; i < 5; ++i) {
        const Particle& p = ParticleSystem_Get(state.system)->particles[size_t(i)];
        EXPECT_GE(p.x, 10.0f);
        EXPECT_LE(p.x, 20.0f);
        EXPECT_GE(p.y, 30.0f);
        EXPECT_LE(p.y, 40.0f);
        EXPECT_EQ(p.type, type);
    }
    Call("action_partemit_stream", {R(2), R(3), R(7)});
    // The slot's value is an index into the system's own emitters, which is why it is looked up
    // there and not in the slot table.
    EXPECT_EQ(ParticleSystem_Get(state.system)->emitters[size_t(emitter)].streamNumber, 7);

    // The slot keeps the destroyed emitter, so creating again reuses its index.
    Call("action_partemit_destroy", {R(2)});
    EXPECT_EQ(state.emitters[2], emitter);
    Call("action_partemit_create", {R(2), R(0), R(0), R(1), R(0), R(1)});
    EXPECT_EQ(state.emitters[2], emitter);
    EXPECT_EQ(Error_LastText(), "");

    Call("action_partsyst_clear", {});
    EXPECT_EQ(ParticleSystem_Count(state.system), 0);
    // Destroying sets state.system to -1, so the old index is copied first; without it there would
    // be nothing left to ask ParticleSystem_Exists about.
    const int32_t system = state.system;
    Call("action_partsyst_destroy", {});
    EXPECT_EQ(state.system, -1);
    EXPECT_FALSE(ParticleSystem_Exists(system));
    EXPECT_EQ(state.types[3], type) << "the slots keep their values";
}

TEST_F(ActionParticlesTest, SecondarySpawningPassesTheTypesTheSlotsHold)
{
    Call("action_partsyst_create", {R(0)});
    Call("action_parttype_create", {R(1), R(2), R(-1), R(0.5), R(1.5), R(0.1)});
    Call("action_parttype_create", {R(4), R(0), R(-1), R(1), R(1), R(0)});
    // The arguments pair a slot with a number: slot 4 with 2 for the step, slot 6 with 3 for the
    // death. The type receives what the slots hold, so the death type becomes -1 while its number
    // 3 is still stored.
    Call("action_parttype_secondary", {R(1), R(4), R(2), R(6), R(3)});   // slot 6 holds -1
    // Fetched after both types are made. The speed action below finds slot 1 filled, so the same
    // type can be read again through this pointer.
    const ParticleType* type = ParticleType_Get(state.types[1]);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->shape, 2);
    EXPECT_EQ(type->sizeMin, 0.5f);
    EXPECT_EQ(type->sizeMax, 1.5f);
    EXPECT_EQ(type->sizeIncrement, 0.1f);
    // Compared with the content of slot 4, not with 4 itself: slot numbers and type indices are
    // separate numberings.
    EXPECT_EQ(type->stepType, state.types[4]);
    EXPECT_EQ(type->stepNumber, 2);
    EXPECT_EQ(type->deathType, -1);
    EXPECT_EQ(type->deathNumber, 3);

    Call("action_parttype_speed", {R(1), R(2), R(4), R(10), R(20), R(0.25)});
    EXPECT_EQ(type->speedMin, 2.0f);
    EXPECT_EQ(type->speedMax, 4.0f);
    // The last argument is stored with its sign turned, so 0.25 becomes an increment of -0.25.
    EXPECT_EQ(type->speedIncrement, -0.25f);
    EXPECT_EQ(type->directionMin, 10.0f);
    EXPECT_EQ(type->directionMax, 20.0f);
}

// Numbers outside 0..15 touch nothing outside the tables.
TEST_F(ActionParticlesTest, SlotNumbersOutsideTheTablesChangeNothing)
{
    Call("action_partsyst_create", {R(0)});
    // Counted before the calls, so a type made for a refused slot would show as growth.
    const size_t types = ParticleState_Get().types.size();
    // 16 is the first number past the tables and -1 the last one before them, so both edges are
    // tried.
    Call("action_parttype_life", {R(16), R(1), R(2)});
    Call("action_parttype_life", {R(-1), R(1), R(2)});
    Call("action_partemit_create", {R(16), R(0), R(0), R(1), R(0), R(1)});
    EXPECT_EQ(ParticleState_Get().types.size(), types);
    EXPECT_EQ(ParticleSystem_Get(state.system)->emitters.size(), 0u);
    // A burst from a slot outside the table gives the same message as one from an empty slot.
    Call("action_partemit_burst", {R(40), R(0), R(1)});
    EXPECT_TRUE(Reported("The particle emitter must first be created."));
}

TEST_F(ActionParticlesTest, EffectsArePlacedWhereTheFlagSays)
{
    // Different x and y, so a swapped or missing offset would show in the positions checked below.
    self->x = 10.0f;
    self->y = 20.0f;
    // The last argument picks the system: 1 puts the effect in the one below, 0 in the one above.
    // The relative flag is still clear, so 100 and 50 are used as they stand.
    Call("action_effect", {R(kEffectRing), R(100), R(50), R(0), R(255), R(1)});
    const int32_t below = EffectState_Get().belowSystem;
    ASSERT_EQ(ParticleSystem_Count(below), 1);
    EXPECT_EQ(ParticleSystem_Get(below)->particles[0].x, 100.0f);
    EXPECT_EQ(ParticleSystem_Get(below)->particles[0].y, 50.0f);
    SetRelative(true);
    // The caller's position is now added: 100 + 10 = 110 and 50 + 20 = 70. This ring goes to the
    // other system, so it is particle 0 there too.
    Call("action_effect", {R(kEffectRing), R(100), R(50), R(0), R(255), R(0)});
    const int32_t above = EffectState_Get().aboveSystem;
    ASSERT_EQ(ParticleSystem_Count(above), 1);
    EXPECT_EQ(ParticleSystem_Get(above)->particles[0].x, 110.0f);
    EXPECT_EQ(ParticleSystem_Get(above)->particles[0].y, 70.0f);
}

TEST_F(ActionBuiltinsTest, ASnapshotWithAnEmptyNameIsReported)
{
    Call("action_snapshot", {Text("")});
    EXPECT_NE(Error_LastText().find("Trying to save screen to empty image file name."), std::string::npos);
    // The message is an ordinary report: it does not mark the game as ended by an error.
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

TEST_F(ActionBuiltinsTest, SoundActionsAreSilentWithAudioOffAndReportMissingLegacySounds)
{
    g_RunnerOptions.noAudio = true;
    Call("action_sound", {R(0), R(0)});
    Call("action_end_sound", {R(0)});
    EXPECT_EQ(Real("action_if_sound", {R(0)}), 0.0);
    EXPECT_EQ(Error_LastText(), "");

    g_RunnerOptions.noAudio = false;
    // The messages expected below belong to the older sound system, so the test stops here if the
    // newer one is in use.
    ASSERT_EQ(Audio_SystemIsNew(), 0);
    Call("action_sound", {R(42), R(1)});
    EXPECT_NE(Error_LastText().find("Trying to play non-existing sound."), std::string::npos);
    ErrorVariables_Clear();
    Call("action_end_sound", {R(42)});
    EXPECT_NE(Error_LastText().find("Trying to stop non-existing sound."), std::string::npos);
    ErrorVariables_Clear();
    // Asking about a missing sound answers 0 and reports nothing, unlike playing or stopping one;
    // the clear just before lets the next check prove it.
    EXPECT_EQ(Real("action_if_sound", {R(42)}), 0.0);
    EXPECT_EQ(Error_LastText(), "");
    Call("action_replace_sound", {R(42), Text("x.wav")});
    EXPECT_NE(Error_LastText().find("Trying to replace non-existing resource."), std::string::npos);
}

TEST_F(ActionBuiltinsTest, CdActionsAnswerAsAMachineWithoutADrive)
{
    Call("action_cd_play", {R(1), R(3)});
    EXPECT_EQ(Real("action_cd_present", {}), 0.0);
    EXPECT_EQ(Real("action_cd_playing", {}), 0.0);
}

TEST_F(ActionBuiltinsTest, SetCaptionRaisesTheFlagAndCopiesTheTexts)
{
    // Must outlive the call: it lets control come back from the error, so the checks below can
    // run.
    event_test::ErrorsReturn errorsReturn;   // the string getter's message is fatal
    // Lowered first, so that the 1 read afterwards can come from the action alone.
    GameState_Get().captionChanged = 0;
    // Three pairs of show flag and text, for score, lives and health. The last text is the number
    // 5, yet the flag beside it is still stored as 1.
    Call("action_set_caption", {R(0), Text("Points: "), R(1), Text("Ships: "), R(1), R(5)});
    EXPECT_EQ(GameState_Get().captionChanged, 1);
    EXPECT_EQ(GameState_Get().showScore, 0);
    EXPECT_EQ(GameState_Get().showLives, 1);
    EXPECT_EQ(GameState_Get().showHealth, 1);
    EXPECT_STREQ(GameState_Get().captionScore->text, "Points: ");
    EXPECT_STREQ(GameState_Get().captionLives->text, "Ships: ");
    EXPECT_STREQ(GameState_Get().captionHealth->text, "") << "a number reports and gives an empty caption";
    EXPECT_NE(Error_LastText(), "");
}

TEST_F(ActionBuiltinsTest, SetCursorKeepsTheSpriteAndTheShowFlag)
{
    // Copies of shared state that the base fixture does not restore; they are written back at the
    // end. The checks between are EXPECTs, so a failure does not skip that.
    const GameOptions options = GameOptions_Get();
    const WindowOpsState window = WindowOps_State();
    const int32_t sprite = GameState_Get().cursorSprite;
    // The sprite and the flag are handled apart: sprite 3 is kept although showing is off, and the
    // window's cursor goes to none.
    Call("action_set_cursor", {R(3), R(0)});
    EXPECT_EQ(GameState_Get().cursorSprite, 3);
    EXPECT_FALSE(GameOptions_Get().Has(kOptionShowCursor));
    EXPECT_EQ(Window_GetCursor(), kCursorNone);
    Call("action_set_cursor", {R(-1), R(1)});
    EXPECT_TRUE(GameOptions_Get().Has(kOptionShowCursor));
    EXPECT_EQ(Window_GetCursor(), kCursorDefault);
    GameOptions_Get() = options;
    WindowOps_State() = window;
    GameState_Get().cursorSprite = sprite;
}

TEST_F(ActionBuiltinsTest, FullscreenSwitchesOnOffOrToggles)
{
    const DeviceSetupState saved = DeviceSetup_State();
    // Starting from false, the calls give true for 2, false for 1, true for 0 and false for 7. A
    // number other than 1 and 2 turns round the state it finds.
    DeviceSetup_State().fullScreen = false;
    Call("action_fullscreen", {R(2)});
    EXPECT_TRUE(Window_GetFullScreen());
    Call("action_fullscreen", {R(1)});
    EXPECT_FALSE(Window_GetFullScreen());
    Call("action_fullscreen", {R(0)});
    EXPECT_TRUE(Window_GetFullScreen());
    Call("action_fullscreen", {R(7)});
    EXPECT_FALSE(Window_GetFullScreen());
    DeviceSetup_State() = saved;
}

TEST_F(ActionBuiltinsTest, AWebpageAddressMustBeAString)
{
    event_test::ErrorsReturn errorsReturn;   // the string getter's message is fatal
    Call("action_webpage", {R(3)});
    // The message counts arguments from 1, so the address, at index 0 of the list, is argument 1.
    EXPECT_NE(Error_LastText().find("action_webpage argument 1 incorrect type"), std::string::npos);
}

// The address goes to the shell's open, which refuses one beginning with '-' (the opener would
// take it as an option): the action's own message is the one error reported.
TEST_F(ActionBuiltinsTest, AWebpageTheShellCannotOpenReportsTheActionsMessageAlone)
{
    event_test::ErrorsReturn errorsReturn;
    Error_SetLastText("");
    // Both streams are captured because a lower layer's message could go to either one. Capturing
    // ends before the checks, so their own failure output is printed normally.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Call("action_webpage", {Text("-not-an-address")});
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(Error_LastText().find("Failed to open the webpage."), std::string::npos) << Error_LastText();
    EXPECT_EQ(printed.find("openUrl"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("OpenURL"), std::string::npos) << printed;
}

}  // namespace
