// The scenes in the game itself: from chapter 3's select in the title room, five seconds
// off-screen lead to room_thunder and its worm, about 67 seconds later, back to the title with
// the flag cleared; a thunder room left another way clears the flag too. The hard-game ending
// carries its emitter through room_brain_exploration_3 and room_hardgame_touch into the credits,
// where it fades out and goes; with audio switched off the same timing and self-destruction run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/game_state.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_assets.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
namespace var = game_variable;

constexpr int32_t kEmitter = 116;
constexpr int32_t kTouching = 117;
constexpr int32_t kRoomThunder = 124;
constexpr int32_t kRoomHardgameEnding = 125;

void ThunderFromTheTitle(GameChild& game, CInstance* title)
{
    SetGlobal(global::softgame_chapter3_levels_complete, 7);
    SetGlobal(global::dmg, -1);
    SetGlobal(global::unlock_hardgame, 1);
    CInstance* screen = Make(title, obj::obj_softgame_chapter3_select);
    if (!screen) return game.Check(false, "chapter 3's select");
    SetVar(screen, slot::active, 1);
    SetVar(screen, slot::chapter, 1);
    int steps = 0;
    while (game.CurrentRoom() == room::room_intro && steps < 400) {
        Builtin_SetReal(screen, var::x, -1);
        Builtin_SetReal(screen, var::y, 300);
        game.RunFrames(1);
        ++steps;
    }
    game.CheckEqual(game.CurrentRoom(), kRoomThunder, "room_thunder after five seconds off-screen");
    CInstance* globals = game.Find(obj::obj_globalvars);
    if (!globals) return game.Check(false, "the set-up object");
    game.CheckEqual(Var(globals, slot::from_title_to_rain_room), 1.0, "entered from the title");
    CInstance* scene = game.Find(obj::obj_room_thunder);
    if (!scene) return game.Check(false, "the thunder room's controller");
    game.Check(CallNamed(scene, "audio_is_playing", story_asset::snd_rain).True(), "the rain plays");
    int frames = 0;
    while (game.CurrentRoom() == kRoomThunder && frames < 4200) {
        game.RunFrames(1);
        ++frames;
    }
    game.CheckEqual(game.CurrentRoom(), room::room_intro, "back in the title room");
    game.Check(frames >= 4020 && frames <= 4022, "about 67 seconds: " + std::to_string(frames) + " frames");
    game.CheckEqual(Var(globals, slot::from_title_to_rain_room), 0.0, "the flag cleared");
}

void ThunderLeftAnotherWay(GameChild& game)
{
    CInstance* globals = game.Find(obj::obj_globalvars);
    if (!globals || !game.EnterRoom(kRoomThunder)) return game.Check(false, "room_thunder again");
    SetVar(globals, slot::from_title_to_rain_room, 1);
    game.RunFrames(5);
    // The room end asks for the title room, but a room end's request gives way to the change in
    // hand: the game goes where it was sent.
    game.Check(game.EnterRoom(room::room_menu_credits), "left for the credits");
    game.CheckEqual(Var(globals, slot::from_title_to_rain_room), 0.0, "the flag cleared by the room end");
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), room::room_menu_credits, "still the credits");
}

// The first ending's pictures, drawn by its draw event into a surface with view 0 at (0, 0) and
// the shapes moved onto it: the outline and the disc, the white veil with the black disc, and the
// two black veils.
void EndingPictures(GameChild& game)
{
    if (!game.EnterRoom(story_asset::room_ending)) return game.Check(false, "room_ending");
    CInstance* ending = game.Find(story_asset::obj_ending1);
    if (!ending) return game.Check(false, "the first ending");
    Builtin_SetReal(ending, var::view_object, -4, Element(0));
    Builtin_SetReal(ending, var::view_xview, 0, Element(0));
    Builtin_SetReal(ending, var::view_yview, 0, Element(0));
    Builtin_SetReal(ending, var::x, 400);
    Builtin_SetReal(ending, var::y, 400);
    for (const auto& [variable, value] : {std::pair{slot::x2, 1000.0}, {slot::y2, 600.0}, {slot::rad_2, 100.0},
                                          {slot::heart_alpha, 0.0}, {slot::fade_in_alpha, 0.0}})
        SetVar(ending, variable, value);
    constexpr double kWhite = 16777215;
    menu_test::Picture picture(ending);
    const auto draw = [&] { ksl_Object_obj_ending1_Draw_0(ending, ending); };
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(1000, 600), kWhite, "the disc");
    game.CheckEqual(picture.Pixel(1000, 560), kWhite, "inside the disc");
    game.CheckEqual(picture.Pixel(400, 400), 0.0, "inside the outline");
    game.Check(picture.Count({514, 380, 526, 420}, kWhite) > 0, "the outline at radius 120");
    game.CheckEqual(picture.Count({514, 380, 526, 420}, kWhite) < 30, true, "the outline is a line");
    SetVar(ending, slot::growing, 1);
    SetVar(ending, slot::rad_3, 400);
    picture.Draw(draw);
    game.CheckEqual(picture.Pixel(100, 100), kWhite, "the white veil, opaque past 350");
    game.CheckEqual(picture.Pixel(1000, 600), 0.0, "the black disc");
    game.CheckEqual(picture.Pixel(1000, 600 + 340), 0.0, "the black disc at 340");
    game.CheckEqual(picture.Pixel(1000, 600 + 390), 0.0, "the black disc at 390");
    game.CheckEqual(picture.Pixel(1000, 600 + 420), kWhite, "the veil beyond the disc");
    game.CheckEqual(picture.Count({514, 380, 526, 420}, 0.0), 0, "no outline while growing");
    SetVar(ending, slot::fading_out, 1);
    SetVar(ending, slot::fading_out_alpha, 1);
    picture.Draw(draw);
    game.CheckEqual(picture.Lit({0, 0, 1920, 1080}), 0, "the closing veil");
    SetVar(ending, slot::fading_out, 0);
    SetVar(ending, slot::fade_in_alpha, 1);
    picture.Draw(draw);
    game.CheckEqual(picture.Lit({0, 0, 1920, 1080}), 0, "the opening veil");
}

// Runs frames until the room is left (at most `limit`); the frames run.
int RunWhileIn(GameChild& game, int32_t current, int limit)
{
    int frames = 0;
    while (game.CurrentRoom() == current && frames < limit) {
        game.RunFrames(1);
        ++frames;
    }
    return frames;
}

// The hard-game ending's picture, drawn by its draw event into a surface of the room's size with
// every square turned to 0 (diamonds about (640, 360), square i reaching 1 + 3i from the centre):
// along row 300 square i crosses at columns 580 + s and 699 - s, a pair of squares at the picture's
// alpha less i / 350 of the even one; the bright outline, opened to half-diagonal 100 with the
// outermost square at 45 degrees, is an upright square of side 141 at the picture's alpha over them.
void HardGameEndingPictures(GameChild& game, CInstance* scene)
{
    for (int i = 0; i < 350; ++i) Cell_SetElement(Self_Cell(scene, slot::rot), Element(i), 0.0);
    SetVar(scene, slot::blackout, 0);
    SetVar(scene, slot::grow_square_size, 1050);
    menu_test::Picture picture(scene, 1280, 720);
    const auto draw = [scene] { ksl_Object_obj_hardgame_ending_Draw_0(scene, scene); };
    // The brightest pixel of row 300 within a pixel of a column, from the row read back once.
    const auto brightest = [](const menu_test::Block& row, int column) {
        int most = 0;
        for (int x = column - 1; x <= column + 1; ++x) most = std::max(most, menu_test::Red(row.At(x, 300)));
        return most;
    };
    for (const double alpha : {1.0, 0.5}) {
        SetVar(scene, slot::alpha, alpha);
        picture.Draw(draw);
        const menu_test::Block row = picture.Read({0, 300, 1280, 301});
        // An odd square is drawn at the alpha of the even one before it: the two show alike.
        for (const int i : {20, 50, 90, 130, 150, 170, 200, 230})
            game.CheckEqual(brightest(row, 580 + 3 * (i + 1) + 1), brightest(row, 580 + 3 * i + 1),
                            "squares " + std::to_string(i) + " and " + std::to_string(i + 1) + " alike at alpha " +
                                std::to_string(alpha));
        for (const int i : {20, 21, 50, 51, 100, 101, 174, 175, 176, 177, 200, 232}) {
            const int s = 1 + 3 * i;
            const double shown = std::clamp(alpha - (i - i % 2) / 350.0, 0.0, 1.0);
            const std::string what = "square " + std::to_string(i) + " at alpha " + std::to_string(alpha);
            game.CheckNear(brightest(row, 580 + s), 255 * shown, 2, what + ", right of the centre");
            game.CheckNear(brightest(row, 699 - s), 255 * shown, 2, what + ", left of the centre");
        }
    }
    SetVar(scene, slot::grow_square_size, -100);
    Cell_SetElement(Self_Cell(scene, slot::rot), Element(349), 45.0);
    // The outline's top side runs along y 289.3 from x 569.3 to 710.7, its left side down x 569.3:
    // the brightest pixel within a pixel of it, along 130 pixels of each.
    const auto along = [&picture](bool top) {
        const menu_test::Band band = top ? menu_test::Band{575, 288, 705, 292} : menu_test::Band{568, 295, 572, 425};
        const menu_test::Block block = picture.Read(band);
        std::vector<int> brightest;
        for (int n = 0; n < 130; ++n) {
            int most = 0;
            for (int across = 0; across < 4; ++across)
                most = std::max(most, menu_test::Red(top ? block.At(575 + n, 288 + across) : block.At(568 + across, 295 + n)));
            brightest.push_back(most);
        }
        return brightest;
    };
    for (const double alpha : {1.0, 0.5}) {
        SetVar(scene, slot::alpha, alpha);
        picture.Draw(draw);
        const std::string at = " at alpha " + std::to_string(alpha);
        for (const bool top : {true, false}) {
            const std::vector<int> side = along(top);
            const auto [least, most] = std::minmax_element(side.begin(), side.end());
            const std::string which = top ? "the outline's top side" : "the outline's left side";
            if (alpha == 1.0) {
                game.CheckEqual(*least, 255, which + " white" + at);
            } else {
                // Half white over black or over a faint square, never white.
                game.Check(*least >= 125 && *most <= 200, which + " half white" + at + ": " + std::to_string(*least) +
                                                              " to " + std::to_string(*most));
            }
        }
        // Inside it, away from the innermost pair, no square is drawn white.
        const menu_test::Band inside{575, 295, 625, 425};
        game.CheckEqual(picture.Count(inside, 0xFFFFFF), 0, "nothing white inside it" + at);
        game.Check(picture.Lit(inside) > 0, "the squares inside it" + at);
    }
    SetVar(scene, slot::alpha, -0.05);
    picture.Draw(draw);
    game.CheckEqual(picture.Lit({0, 0, 1280, 720}), 0, "black below alpha 0");
    SetVar(scene, slot::alpha, 0);
    SetVar(scene, slot::grow_square_size, 1050);
}

void HardGameEndingIntoTheCredits(GameChild& game)
{
    if (!game.EnterRoom(kRoomHardgameEnding)) return game.Check(false, "room_hardgame_ending");
    CInstance* scene = game.Find(obj::obj_hardgame_ending);
    CInstance* emitter = game.Find(kEmitter);
    if (!scene || !emitter) return game.Check(false, "the scene and its emitter");
    HardGameEndingPictures(game, scene);
    const double audio = Var(emitter, slot::s_emit);
    game.RunFrames(300);
    game.CheckEqual(Var(emitter, slot::shrink), 1.0, "the emitter's alarm at 5 s");
    game.CheckEqual(Var(scene, slot::shrink), 1.0, "the scene's alarm at 5 s");
    // The outline's last shrinking step, then the reversal: snd_race_01 on the emitter.
    SetVar(scene, slot::grow_square_size, 0.5);
    SetVar(emitter, slot::grow_square_size, 0.5);
    game.RunFrames(2);
    game.CheckEqual(Var(emitter, slot::change_track), 1.0, "the reversal");
    game.RunFrames(1);
    game.CheckNear(CallNamed(emitter, "audio_emitter_get_gain", audio).Real(), 1, 1e-6, "the emitter at gain 1");
    game.CheckNear(CallNamed(emitter, "audio_emitter_get_pitch", audio).Real(), 0.001, 1e-6, "pitch from the outline");
    // The blackout, nearly done: the room changes once alpha is below -0.1, a net 1/2400 a frame
    // (the draw event takes it away; only these frames are drawn).
    SetVar(scene, slot::blackout, 1);
    SetVar(scene, slot::alpha, -0.09);
    GameState_Get().drawEnabled = 1;
    const int frames = RunWhileIn(game, kRoomHardgameEnding, 100);
    GameState_Get().drawEnabled = 0;
    game.CheckEqual(game.CurrentRoom(), room::room_brain_exploration_3, "room_brain_exploration_3");
    game.Check(frames >= 23 && frames <= 26, "the blackout's last 0.01: " + std::to_string(frames) + " frames");
    game.CheckEqual(game.CountOf(obj::obj_hardgame_ending), 0, "the scene ended with its room");
    emitter = game.Find(kEmitter);
    if (!emitter) return game.Check(false, "the emitter carried over");
    game.CheckEqual(Var(emitter, slot::destroying), 0.0, "kept in room_brain_exploration_3");
    game.Check(game.EnterRoom(room::room_hardgame_touch), "room_hardgame_touch");
    emitter = game.Find(kEmitter);
    CInstance* touching = game.Find(kTouching);
    if (!emitter || !touching) return game.Check(false, "the emitter and the touching scene");
    game.CheckEqual(Var(emitter, slot::destroying), 0.0, "kept in room_hardgame_touch");
    game.CheckNear(CallNamed(emitter, "audio_emitter_get_gain", audio).Real(), 1, 1e-6, "still at gain 1");
    // The heads a step apart: they meet on the next step, and the credits follow.
    Cell_SetElement(Self_Cell(touching, slot::worm_left_x), Element(0), 639.9);
    Cell_SetElement(Self_Cell(touching, slot::worm_right_x), Element(0), 640.1);
    RunWhileIn(game, room::room_hardgame_touch, 5);
    game.CheckEqual(game.CurrentRoom(), room::room_menu_credits, "the credits");
    emitter = game.Find(kEmitter);
    if (!emitter) return game.Check(false, "the emitter in the credits");
    game.CheckEqual(Var(emitter, slot::destroying), 1.0, "fading in the credits");
    game.CheckEqual(Alarm(emitter, 1), 1500.0, "25 seconds to live");
    game.RunFrames(150);
    game.CheckNear(Var(emitter, slot::gain_out), 0.9, 1e-9, "a tenth of the fade");
    game.CheckNear(CallNamed(emitter, "audio_emitter_get_gain", audio).Real(), 0.9, 1e-6, "the emitter's gain");
    // The rest of the 25 seconds is the emitter's test program's; here its alarm is brought on.
    Builtin_SetReal(emitter, var::alarm, 2, Element(1));
    game.RunFrames(1);
    game.CheckEqual(game.CountOf(kEmitter), 1, "still there a step before");
    game.RunFrames(1);
    game.CheckEqual(game.CountOf(kEmitter), 0, "gone after 25 seconds");
    game.Check(!CallNamed(game.Find(obj::obj_globalvars), "audio_emitter_exists", audio).True(), "its audio emitter freed");
}

void EmitterWithAudioOff(GameChild& game)
{
    g_RunnerOptions.noAudio = true;
    if (!game.EnterRoom(kRoomHardgameEnding)) return game.Check(false, "room_hardgame_ending without audio");
    game.RunFrames(301);
    CInstance* emitter = game.Find(kEmitter);
    if (!emitter) return game.Check(false, "the emitter without audio");
    game.CheckEqual(Var(emitter, slot::shrink), 1.0, "alarm 0 without audio");
    game.Check(game.EnterRoom(room::room_intro), "the title room");
    game.RunFrames(60);
    game.CheckNear(Var(emitter, slot::gain_out), 0.5 - 1.0 / 120, 0.02, "the fade without audio");
    game.RunFrames(60);
    game.CheckEqual(game.CountOf(kEmitter), 0, "gone after 2 seconds without audio");
    g_RunnerOptions.noAudio = false;
}

TEST(EndingsInGame, ThunderRoomFromTheTitleAndBackLeftAnotherWayAndTheFirstEndingsPictures)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SetGlobal(global::hard_mode, 0);
        ThunderFromTheTitle(game, title);
        ThunderLeftAnotherWay(game);
        EndingPictures(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(EndingsInGame, TheHardGameEndingsEmitterThroughTheCreditsAndWithAudioOff)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        HardGameEndingIntoTheCredits(game);
        EmitterWithAudioOff(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
