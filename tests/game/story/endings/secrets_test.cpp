// The opera message (its fades by steps at 60, its texts by language and by sorry, the blend mode
// touched only while the game draws subtractively) and the secret gradient controller (the veil
// by the player's depth, the way on from each room, the fade of the path spawner's emitter).
#include <gtest/gtest.h>

#include "endings_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace endings_test;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
namespace var = game_variable;

// View 0 at (100, 200), half the 1920 x 1080 screen: its centre is (580, 470), the text scale 0.5.
const Place kLevel{.room = "room_slow_tide", .width = 1920, .height = 1080, .speed = 60, .viewX = 100, .viewY = 200,
                   .viewWidth = 960, .viewHeight = 540};

// The message's whole life is counted in frames. Alpha is full after 15 steps, alarm 0 starts at
// 240 (4 s at 60 steps a second), and the fade-out then takes frames 240 to 300, which is 61 steps
// counting both ends.
TEST(OperaMessage, FadesInOverFifteenStepsHoldsAndGoesOnTheSixtyFirstStepOfItsFadeOut)
{
    EndingsWorld world(kLevel);
    CInstance* message = world.Make(obj::obj_opera_secret);
    EXPECT_EQ(Alarm(message, 0), 240);
    int fullAt = 0, fadeOutAt = 0, goneAt = 0;
    // The limit of 400 frames lies well past the expected 300, so a message that never goes ends
    // the loop with goneAt still 0 and fails the check below rather than hanging.
    for (int frame = 1; frame <= 400 && goneAt == 0; ++frame) {
        world.Frame();
        // The instance count comes before the reads of message, because the pointer must not be
        // used once the instance has been removed.
        if (world.CountOf(obj::obj_opera_secret) == 0) {
            goneAt = frame;
            break;
        }
        // Fifteen added fractions need not sum to exactly 1, so full alpha is accepted from 1 -
        // 1e-12, and the check below allows the same error above 1.
        if (fullAt == 0 && Var(message, slot::alpha) >= 1 - 1e-12) fullAt = frame;
        if (fadeOutAt == 0 && Var(message, slot::alpha_switch) == 1) fadeOutAt = frame;
        EXPECT_LE(Var(message, slot::alpha), 1 + 1e-12) << frame;
    }
    EXPECT_EQ(fullAt, 15);
    EXPECT_EQ(fadeOutAt, 240) << "alarm 0 at 4 s; its step is the fade-out's first";
    EXPECT_EQ(goneAt, 300) << "the 61st step of the fade-out";
}

TEST(OperaMessage, TextsByLanguageAndSorryAndTheBlendModeOnlyWhenSubtractive)
{
    // With the view's centre at (580, 470), the two English lines stand 40 above and below it, at
    // 430 and 510, while the single "Sorry" sits on the centre. A language other than English, or
    // a number in its place, gives one unscaled mark at 430: "?" without sorry, "!" with it.
    const struct {
        double sorry;
        const char* language;   // null: a number
        double blendMode;
        std::vector<std::string> texts;   // "function x y text [scales]"
    } rows[] = {
        {0, "english", 3, {"draw_text_transformed 580 430 If you can beat the level this time, 0.5 0.5 0",
                           "draw_text_transformed 580 510 you will receive a special surprise! 0.5 0.5 0"}},
        {0, "german", 0, {"draw_text 580 430 ?"}},
        {1, "english", 1, {"draw_text_transformed 580 470 Sorry 0.5 0.5 0"}},
        {1, nullptr, 3, {"draw_text 580 430 !"}},
    };
    for (const auto& row : rows) {
        EndingsWorld world(kLevel);
        if (row.language)
            Cell_Set(Global_Cell(global::language), row.language);
        else
            Cell_Set(Global_Cell(global::language), 0.0);
        Cell_Set(Global_Cell(global::global_blend_mode), row.blendMode);
        // The fraction is deliberate: the expected draw_set_colour argument is 16754432, so the
        // colour must lose its .75 before it is drawn. Nine printed digits are enough to show the
        // fraction if it were kept.
        Cell_Set(Global_Cell(global::first_colour + palette::player3Color), 16754432.75);
        CInstance* languages = world.Make(obj::obj_languages, -10, -10);
        SetVar(languages, slot::font_60, 7);
        CInstance* message = world.Make(obj::obj_opera_secret);
        SetVar(message, slot::sorry, row.sorry);
        // The draw event is called directly with no frame run in between, so the step code can't
        // move alpha away from 0.4 before it is drawn.
        SetVar(message, slot::alpha, 0.4);
        world.ClearCalls();
        ksl_Object_obj_opera_secret_Draw_0(message, message);
        std::vector<std::string> texts, settings;
        for (const Call& call : world.Calls()) {
            std::string line = call.function;
            for (size_t n = 0; n < call.reals.size(); ++n) {
                char number[32];
                std::snprintf(number, sizeof number, "%.9g", call.reals[n]);
                // A text argument is printed as it is and the others as numbers, so one line holds
                // a call's arguments in their order. Text draws and settings go to separate lists:
                // the order inside each list is checked, but not how the two interleave.
                line += " " + (call.texts[n].empty() ? std::string(number) : call.texts[n]);
            }
            (call.function.rfind("draw_text", 0) == 0 ? texts : settings).push_back(line);
        }
        const std::string shown = std::string(row.language ? row.language : "a number") + ", sorry " + std::to_string(int(row.sorry));
        EXPECT_EQ(texts, row.texts) << shown;
        std::vector<std::string> expected = {"draw_set_alpha 0.4", "draw_set_colour 16754432", "draw_set_halign 1",
                                             "draw_set_font 7", "draw_set_valign 1"};
        // Mode 3 must be switched to 0 before the first setting and put back after the last one.
        // For modes 0 and 1 the expected list has no blend call at all, so an extra one fails the
        // comparison.
        if (row.blendMode == 3) {
            expected.insert(expected.begin(), "draw_set_blend_mode 0");
            expected.push_back("draw_set_blend_mode 3");
        }
        EXPECT_EQ(settings, expected) << shown;
    }
}

// The height of 9000 sets the numbers below: alpha is the player's y over half of it, 4500, so y
// 2250 gives 0.5, y -90 gives -0.02 and y 4499 stays just under 1.
const Place kArt2{.room = "room_art2", .width = 1280, .height = 9000, .speed = 120, .viewX = 0, .viewY = 2000,
                  .viewWidth = 1280, .viewHeight = 720};

TEST(SecretGradient, TheVeilFollowsThePlayersDepthAndLeadsOnAtFullDarkness)
{
    EndingsWorld world(kArt2);
    Cell_Set(Global_Cell(global::global_blend_mode), 3.0);
    CInstance* gradient = world.Make(obj::obj_secret_gradient_controller, -32, -32);
    CInstance* player = world.Make(obj::obj_player, 640, 2250);
    world.Frame();
    EXPECT_EQ(Var(gradient, slot::alpha), 0.5);
    SetBuiltin(player, var::y, -90);
    world.Frame();
    EXPECT_EQ(Var(gradient, slot::alpha), -0.02) << "above the room: drawn clear";
    world.ClearCalls();
    ksl_Object_obj_secret_gradient_controller_Draw_0(gradient, gradient);
    std::vector<std::vector<double>> drawn;
    for (const Call& call : world.Calls()) drawn.push_back(call.reals);
    // These are the arguments alone, in call order. The rectangle is view 0, from (0, 2000) to
    // (1280, 2000 + 720), and the 3 after it is the blend mode set at the start of the test being
    // restored.
    EXPECT_EQ(drawn, (std::vector<std::vector<double>>{{0}, {0}, {-0.02}, {0, 2000, 1280, 2720, 0}, {3}, {1}}));
    SetBuiltin(player, var::y, 4499);
    world.Frame();
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    Command_DestroyInstance(player);
    world.Frame();
    EXPECT_NEAR(Var(gradient, slot::alpha), 4499.0 / 4500, 1e-15) << "no player: the last value kept";
    EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
    const struct {
        const char* room;
        int32_t next;
    } ways[] = {{"room_art2", room::room_brain_exploration_1}, {"room_art3", room::room_brain_exploration_2},
                {"room_intro", kRoomChangeNone}};
    for (const auto& way : ways) {
        world.SetRoom(way.room);
        world.ClearPendingRoom();
        // The player is gone by now, so nothing recomputes alpha and the 1 written here survives
        // into the step that decides the room. The request is cleared for each row, or room_intro
        // would still show the one made in room_art3.
        SetVar(gradient, slot::alpha, 1);
        world.Frame();
        EXPECT_EQ(world.PendingRoom(), way.next) << way.room;
    }
    EXPECT_EQ(TakeError(), "");
}

TEST(SecretGradient, InRoomArt2OnlyTheSpawnersEmitterFadesByOneSeven20thAStepUntilZero)
{
    for (const char* room : {"room_art2", "room_art3"}) {
        Place place = kArt2;
        place.room = room;
        EndingsWorld world(place);
        CInstance* gradient = world.Make(obj::obj_secret_gradient_controller, -32, -32);
        CInstance* spawner = world.Make(obj::obj_path_multi, 0, 0);
        SetVar(spawner, slot::s_emit, 5);
        world.Frames(3);
        EXPECT_TRUE(world.CallsTo("audio_emitter_gain").empty()) << room << ": not before the spawner starts it";
        // Until this flag is set the gradient leaves the emitter alone, even though the spawner
        // already holds one in s_emit. That 5 is the emitter number expected as the first argument
        // of the gain calls.
        SetVar(gradient, slot::emitter_spawned, 1);
        world.ClearCalls();
        world.Frames(730);
        const std::vector<Call> gains = world.CallsTo("audio_emitter_gain");
        if (std::string(room) == "room_art3") {
            EXPECT_TRUE(gains.empty()) << "never in room_art3";
            continue;
        }
        ASSERT_GE(gains.size(), 720u);
        // Taking 1/720 away 720 times may leave a tiny positive rest instead of 0, which costs one
        // more step, so both 720 and 721 calls are right. The 730 frames leave room to see that
        // the calls then stop.
        ASSERT_LE(gains.size(), 721u);
        // The gain starts from 1 and the first call already carries the lowered value, 719/720, so
        // the difference is checked from the first call on.
        double previous = 1;
        for (const Call& gain : gains) {
            ASSERT_EQ(gain.reals[0], 5);
            ASSERT_NEAR(previous - gain.reals[1], 1.0 / 720, 1e-12);
            previous = gain.reals[1];
        }
        EXPECT_LE(Var(gradient, slot::gain), 1e-10) << "stopped at 0 or less";
        EXPECT_GT(Var(gradient, slot::gain), -1.0 / 720);
    }
}

}  // namespace
