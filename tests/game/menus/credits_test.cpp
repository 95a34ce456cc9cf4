// The screens outside the title room: the unfinished-game message (its fade by room speed, its
// chime, any key back to the title), the credits roll (its scroll, the picture's fade once the
// text's end passes the middle, one zoom camera, the logo's scale by the window) and the menus'
// credits screen (its exits, the chosen credits music, the shortened run after the hard game's end,
// and the history page's scroll, stop and fade).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_assets.h"
#include "game/menus/credits_text.h"
#include "game/menus/menu_test_kit.h"
#include "source_dir.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace snd = game_sound;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkA = 65;

double Alarm(CInstance* self, int alarm) { return Builtin_Real(self, var::alarm, Element(alarm)); }
void SetAlarm(CInstance* self, int alarm, double steps) { Builtin_SetReal(self, var::alarm, steps, Element(alarm)); }
double Builtin(CInstance* self, const GameLinkName& variable) { return Builtin_Real(self, variable); }
bool Playing(CInstance* any, int32_t sound) { return CallNamed(any, "audio_is_playing", sound).True(); }

CInstance* Make(CInstance* creator, int32_t object, double x = 0, double y = 0)
{
    return Instance_FindById(int32_t(CallNamed(creator, "instance_create", x, y, object).Real()));
}

// The message's picture fades in its draw event: by room speed, invisible for one second, half
// opaque after two and opaque after three; its chime rings once after a second.
void UnfinishedGameMessage(GameChild& game)
{
    const struct {
        int32_t room;
        double speed;
    } rooms[] = {{menu_asset::room_incomplete_game_hardmode, 60}, {menu_asset::room_incomplete_game_hardmodeplus, 30}};
    for (const auto& room : rooms) {
        const std::string what = "at " + std::to_string(int(room.speed)) + " steps a second: ";
        if (!game.EnterRoom(room.room)) return game.Check(false, what + "the room is entered");
        CInstance* message = game.Find(obj::obj_incomplete_game_message);
        if (!message) return game.Check(false, what + "the message is placed");
        CallNamed(message, "audio_stop_all");
        // The set-up object's room start runs every room at 60; the room's own speed holds while
        // the instances are created (the chime's alarm), and is put back here for the fade.
        game.CheckEqual(Builtin(message, var::room_speed), 60.0, what + "room speed after the set-up object's room start");
        Builtin_SetReal(message, var::room_speed, room.speed);
        menu_test::Picture picture(message);
        const auto draws = [&](int count) {
            picture.Draw([&] {
                for (int draw = 0; draw < count; ++draw) ksl_Object_obj_incomplete_game_message_Draw_0(message, message);
            });
        };
        const int second = int(room.speed);
        draws(second);
        game.CheckNear(Builtin(message, var::image_alpha), 0.0, 1e-9, what + "invisible after a second of frames");
        game.CheckEqual(picture.Lit({880, 500, 1040, 580}), 0, what + "nothing shows");
        draws(second);
        game.CheckNear(Builtin(message, var::image_alpha), 0.5, 1e-9, what + "half after two seconds");
        draws(second);
        game.CheckNear(Builtin(message, var::image_alpha), 1.0, 1e-9, what + "opaque after three");
        game.Check(picture.Lit({880, 500, 1040, 580}) > 0, what + "the picture shows");
        // A dark full-screen picture with its words: no white block.
        int darkPixels = 0, samples = 0, white = 0;
        for (int y = 20; y < 1080; y += 80)
            for (int x = 20; x < 1920; x += 80) {
                const uint32_t c = uint32_t(picture.Pixel(x, y));
                darkPixels += menu_test::Red(c) < 80 && menu_test::Green(c) < 80 && menu_test::Blue(c) < 80 ? 1 : 0;
                white += c == 0xFFFFFFu ? 1 : 0;
                ++samples;
            }
        game.Check(darkPixels * 10 >= samples * 9, what + "the picture is dark: " + std::to_string(darkPixels) + " of " +
                                                        std::to_string(samples) + " samples");
        game.CheckEqual(white, 0, what + "white samples");

        // The chime: not yet one step before a second, then once.
        const double untilChime = Alarm(message, 0);
        game.Check(untilChime == second || untilChime + 1 == second, what + "the chime's alarm at a second");
        game.RunFrames(int(untilChime) - 1);
        game.Check(!Playing(message, snd::snd_chimechord), what + "no chime before a second");
        game.RunFrames(1);
        game.Check(Playing(message, snd::snd_chimechord), what + "the chime after a second");
        CallNamed(message, "audio_stop_sound", snd::snd_chimechord);
        game.RunFrames(2 * second);
        game.Check(!Playing(message, snd::snd_chimechord), what + "the chime rings once");
    }
    // Any key leaves, also before the picture shows.
    if (!game.EnterRoom(menu_asset::room_incomplete_game_hardmode)) return game.Check(false, "the room again");
    CInstance* message = game.Find(obj::obj_incomplete_game_message);
    if (!message) return game.Check(false, "the message again");
    CallNamed(message, "keyboard_key_press", kVkA);
    game.RunFrames(2);
    CallNamed(message, "keyboard_key_release", kVkA);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "a key leaves for the title room at once");
}

// The roll: picture first, the text from alarm 0 at 0.75 pixels a frame, the picture's fade once
// the text's end has passed the middle of the view, and then exactly one zoom camera.
void CreditsRoll(GameChild& game)
{
    if (!game.EnterRoom(menu_asset::room_credits)) return game.Check(false, "room_credits is entered");
    CInstance* roll = game.Find(obj::obj_credits_control);
    if (!roll) return game.Check(false, "the roll is placed");
    game.CheckEqual(Builtin(roll, var::x), 512.0, "x at the middle of the stored 1024-wide view");
    game.CheckNear(Builtin(roll, var::y), 768 * 0.6, 1e-4, "y at 0.6 of the stored view");
    const double textHeight = Var(roll, slot::text_height);
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, "the languages object");
    CallNamed(roll, "draw_set_font", Self_Cell(languages, slot::font_60));
    game.CheckNear(textHeight, CallNamed(roll, "string_height", Self_Cell(roll, slot::text)).Real() * 0.42, 1e-9,
                   "the text's height in font_60, times 0.42");
    const double untilScroll = Alarm(roll, 0);
    game.Check(untilScroll == 240 || untilScroll == 239, "alarm 0 at 8 s of 30 frames: " + std::to_string(untilScroll));

    game.RunFrames(int(untilScroll) - 1);
    game.CheckEqual(Builtin(roll, var::speed), 0.0, "still before alarm 0");
    game.RunFrames(1);
    game.CheckEqual(Builtin(roll, var::speed), 0.75, "scrolling from alarm 0");
    const double start = Builtin(roll, var::y);
    game.RunFrames(40);
    game.CheckNear(Builtin(roll, var::y), start - 30, 1e-9, "0.75 pixels a frame");
    const double alpha2 = Var(roll, slot::alpha2);
    game.RunFrames(1);
    game.CheckNear(Var(roll, slot::alpha2) - alpha2, 1 / Builtin(roll, var::room_speed), 1e-12, "the text fades in over a second");

    // Ahead to a few frames before the text's end reaches the middle of the view, the picture
    // faded in. The end starts off the 0.75-pixel steps' grid about 384: a step that lands it on
    // 384 exactly is not yet past it, and the fade would wait a step more.
    Builtin_SetReal(roll, var::y, 384 - textHeight + 3.3);
    Cell_Set(Self_Cell(roll, slot::alpha), 1.0);
    int frames = 0;
    const auto inRoom = [&] { return game.CurrentRoom() == menu_asset::room_credits; };
    while (inRoom() && Var(roll, slot::alpha_fade) == 0 && frames < 10000) {
        game.RunFrames(1);
        ++frames;
    }
    if (!inRoom()) return game.Check(false, "left room_credits for room " + std::to_string(game.CurrentRoom()) + " after " + std::to_string(frames));
    const double end = Builtin(roll, var::y) + textHeight;
    game.Check(end < 384 && end > 384 - 2 * 0.75, "the fade starts as the text's end passes 384: " + std::to_string(end));
    game.CheckEqual(game.CountOf(obj::obj_camera_zoom), 0, "no camera while the picture fades");
    frames = 0;
    // Gone once it is within the runtime's 1e-10 of 0.
    while (inRoom() && Var(roll, slot::alpha) > 1e-10 && frames < 2000) {
        game.RunFrames(1);
        ++frames;
    }
    game.Check(frames > 355 && frames < 365, "the picture fades over 6 s: " + std::to_string(frames));
    game.CheckEqual(game.CountOf(obj::obj_camera_zoom), 1, "the camera once the picture is gone");
    game.RunFrames(1);
    game.CheckEqual(game.CountOf(obj::obj_camera_zoom), 1, "and no second one");
    game.CheckEqual(CallNamed(roll, "audio_sound_get_gain", snd::snd_morerooster).Real(), 0.0,
                    "the old music's gain is not set back while it does not play");

    // The logo at the window's scale, the picture and the text not scaled.
    const struct {
        double width, height;
    } windows[] = {{1920, 1080}, {1280, 720}};
    for (const auto& window : windows) {
        Cell_Set(Global_Cell(global::game_window_width), window.width);
        Cell_Set(Global_Cell(global::game_window_height), window.height);
        Builtin_SetReal(roll, var::y, 100);
        Cell_Set(Self_Cell(roll, slot::text_height), 1400.0);
        Cell_Set(Self_Cell(roll, slot::alpha), 1.0);
        Cell_Set(Self_Cell(roll, slot::alpha2), 0.0);
        menu_test::Picture picture(roll, 1920, 1800);
        picture.Draw([&] { ksl_Object_obj_credits_control_Draw_0(roll, roll); });
        int left = 2000, right = -1, top = 2000, bottom = -1;
        for (int x = 0; x < 1920; ++x)
            if (picture.Pixel(x, 1500) != 0) left = std::min(left, x), right = std::max(right, x);
        for (int y = 1000; y < 1800; ++y)
            if (picture.Pixel(512, y) != 0) top = std::min(top, y), bottom = std::max(bottom, y);
        const double scale = window.width / 1920;
        const std::string what = "in a " + std::to_string(int(window.width)) + " window: ";
        game.CheckNear(right - left + 1, 449 * scale, 2, what + "the logo's width");
        game.CheckNear(bottom - top + 1, 532 * scale, 2, what + "the logo's height");
        game.CheckNear((left + right) / 2.0, 512, 2, what + "centred on x");
        // The title picture's words lie in its rows 200 to 460: with the text 210 rows lower they
        // reach the view's top edge from its corner.
        Builtin_SetReal(roll, var::y, 100 + 210);
        picture.Draw([&] { ksl_Object_obj_credits_control_Draw_0(roll, roll); });
        game.Check(picture.Lit({0, 0, 200, 100}) > 0, what + "the title picture from the view's corner");
    }
    Cell_Set(Global_Cell(global::game_window_width), 1920.0);
    Cell_Set(Global_Cell(global::game_window_height), 1080.0);
}

int SeedGiving(CInstance* any, double value)
{
    for (int seed = 0; seed < 100000; ++seed) {
        CallNamed(any, "random_set_seed", seed);
        if (CallNamed(any, "irandom", 100).Real() == value) return seed;
    }
    return -1;
}

CInstance* EnterMenuCredits(GameChild& game)
{
    if (!game.EnterRoom(game_room::room_menu_credits)) return game.Check(false, "room_menu_credits is entered"), nullptr;
    CInstance* credits = game.Find(menu_asset::obj_menu_credits);
    if (!credits) game.Check(false, "the credits screen is placed");
    return credits;
}

void MenuCreditsExitsAndMusic(GameChild& game)
{
    CInstance* credits = EnterMenuCredits(game);
    if (!credits) return;
    game.CheckEqual(Builtin(credits, var::x), 960.0, "x");
    game.CheckNear(Builtin(credits, var::y), 648.0, 1e-9, "y");
    game.CheckEqual(Text(credits, slot::state), Quoted("credits"), "the first page");
    const double alarms[][2] = {{4, 240}, {0, 480}, {1, 1800}, {2, 11580}, {3, 21360}};
    for (const auto& alarm : alarms) {
        const double left = Alarm(credits, int(alarm[0]));
        game.Check(left == alarm[1] || left + 1 == alarm[1], "alarm " + std::to_string(int(alarm[0])) + " at " + std::to_string(left));
    }
    game.CheckEqual(Var(credits, slot::skip_secret), 0.0, "the full run");
    game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_optimism), "the music silenced");
    ksl_Object_obj_menu_credits_Alarm_4(credits, credits);
    game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_youdonegood), "the music at 4 s");

    // The credits music at 30 s: 70 keeps the plain track; 71 chooses another and moves the history.
    const int seed70 = SeedGiving(credits, 70);
    const int seed71 = SeedGiving(credits, 71);
    if (seed70 < 0 || seed71 < 0) return game.Check(false, "seeds for 70 and 71");
    SetAlarm(credits, 2, 11000);
    CallNamed(credits, "random_set_seed", seed70);
    ksl_Object_obj_menu_credits_Alarm_1(credits, credits);
    const double creditsLength = CallNamed(credits, "audio_sound_length", snd::snd_credits).Real();
    game.CheckEqual(Var(credits, slot::rand), 70.0, "rand 70");
    game.CheckEqual(Var(credits, slot::track), double(snd::snd_credits), "70: the plain track");
    game.CheckEqual(Var(credits, slot::fade_in_time), 20000.0, "70: faded in over 20 s");
    game.CheckEqual(Alarm(credits, 2), 11000.0, "70: the history keeps its time");
    game.CheckNear(Alarm(credits, 5), 60 * (creditsLength - 1), 1, "70: the text fades a second before the track ends");
    game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_credits), "70: the music");
    CallNamed(credits, "random_set_seed", seed71);
    ksl_Object_obj_menu_credits_Alarm_1(credits, credits);
    const double track = Var(credits, slot::track);
    game.Check(track == snd::snd_hello || track == snd::snd_fastAss, "71: one of the two other tracks");
    const double length = CallNamed(credits, "audio_sound_length", track).Real();
    game.CheckNear(Alarm(credits, 2), 60 * length, 1, "71: the history at the track's end");
    game.CheckEqual(Var(credits, slot::fade_in_time), 1.0, "71: at once");

    // Exits: Enter and face button 2 do nothing, face button 1 leaves.
    CallNamed(credits, "keyboard_key_press", kVkEnter);
    game.RunFrames(2);
    CallNamed(credits, "keyboard_key_release", kVkEnter);
    game.CheckEqual(game.CurrentRoom(), game_room::room_menu_credits, "Enter is no exit");
    SDL_Joystick* pad = menu_test::AttachPad(game, credits);
    if (!pad) return;
    for (const auto button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A}) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        game.RunFrames(2);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        game.RunFrames(1);
        const bool leaves = button == SDL_CONTROLLER_BUTTON_A;
        game.CheckEqual(game.CurrentRoom(), leaves ? game_room::room_intro : game_room::room_menu_credits,
                        leaves ? "face button 1 leaves for the title room" : "face button 2 is no exit");
    }

    // Alarm 3 ends the screen.
    credits = EnterMenuCredits(game);
    if (!credits) return;
    SetAlarm(credits, 3, 1);
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "alarm 3 leaves for the title room");
}

// The hard game's end brought its emitter along: no music change at 4 s, never the random
// choice, and alarm 2 leaves instead of showing the history.
void ShortenedRun(GameChild& game)
{
    CInstance* credits = EnterMenuCredits(game);
    if (!credits) return;
    CInstance* emitter = Make(credits, menu_asset::obj_hardgame_ending_emitter);
    if (!emitter) return game.Check(false, "an ending emitter");
    CInstance* shortened = Make(credits, menu_asset::obj_menu_credits);
    if (!shortened) return game.Check(false, "a second screen");
    game.CheckEqual(Var(shortened, slot::skip_secret), 1.0, "the shortened run");
    const double music = Global_Real(global::music_current_track);
    ksl_Object_obj_menu_credits_Alarm_4(shortened, shortened);
    game.CheckEqual(Global_Real(global::music_current_track), music, "no music change at 4 s");
    CallNamed(credits, "random_set_seed", SeedGiving(credits, 90));
    ksl_Object_obj_menu_credits_Alarm_1(shortened, shortened);
    game.CheckEqual(Var(shortened, slot::track), double(snd::snd_credits), "always the plain track");
    CallNamed(emitter, "instance_destroy");
    ksl_Object_obj_menu_credits_Alarm_2(shortened, shortened);
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "alarm 2 leaves for the title room");
}

// The history page: 25 pixels below the view, half the speed, stopped after 5,160 frames with
// its top 830 above the room, then its text fades over 40 s and the title room follows.
void HistoryPage(GameChild& game)
{
    CInstance* credits = EnterMenuCredits(game);
    if (!credits) return;
    game.CheckEqual(Var(credits, slot::skip_secret), 0.0, "the full run");
    for (int alarm : {0, 1, 3}) SetAlarm(credits, alarm, -1);
    ksl_Object_obj_menu_credits_Alarm_2(credits, credits);
    game.CheckEqual(Text(credits, slot::state), Quoted("history"), "the history page");
    game.CheckEqual(Builtin(credits, var::y), 1105.0, "25 below the view");
    game.CheckEqual(Builtin(credits, var::speed), 0.375, "half the speed");
    game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_music1), "its music");
    // Ahead to ten frames before the stop line: the page stops with its top 830 above the room,
    // 1,935 pixels and 5,160 frames from its start.
    Builtin_SetReal(credits, var::y, -830 + 0.375 * 10);
    int moved = 0;
    double last = Builtin(credits, var::y);
    for (int frame = 0; frame < 20 && Builtin(credits, var::speed) != 0; ++frame) {
        game.RunFrames(1);
        moved += Builtin(credits, var::y) != last ? 1 : 0;
        last = Builtin(credits, var::y);
    }
    game.CheckEqual(moved, 10, "frames the page still moves");
    game.CheckNear(Builtin(credits, var::y), -830.0, 1e-4, "its top 830 above the room");
    game.CheckNear(Var(credits, slot::alpha_history), 1 - 1.0 / 2400, 1e-9, "the text fades over 40 s from the stop");
    game.RunFrames(5);
    game.CheckNear(Builtin(credits, var::y), -830.0, 1e-4, "the page stays");
    // Ahead to the last three steps of the fade.
    Cell_Set(Self_Cell(credits, slot::alpha_history), 2.5 / 2400);
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), game_room::room_menu_credits, "the text still fades");
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the title room once the text is gone");
}

// The screen's own Escape. The pause control, which reads Escape before this screen, is kept out
// of it: with it, Escape pauses the credits room.
void EscapeLeaves(GameChild& game)
{
    CInstance* credits = EnterMenuCredits(game);
    if (!credits) return;
    CallNamed(credits, "instance_deactivate_object", obj::obj_pause_control);
    CallNamed(credits, "keyboard_key_press", kVkEscape);
    game.RunFrames(2);
    CallNamed(credits, "keyboard_key_release", kVkEscape);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "Escape leaves for the title room");
}

TEST(Credits, TheMessageTheRollAndTheMenusCreditsScreen)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        UnfinishedGameMessage(game);
        CreditsRoll(game);
        MenuCreditsExitsAndMusic(game);
        ShortenedRun(game);
        HistoryPage(game);
        EscapeLeaves(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The credits' localization block (its heading and the ten lines under it) names a translator for
// each language the game's language file offers besides English, and no language it lacks.
TEST(CreditsText, TheLocalizationBlockNamesTheGamesOwnLanguages)
{
    const std::map<std::string, std::string> kCreditedAs = {
        {"spanish", "Spanish"}, {"italian", "Italian"}, {"french", "French"}, {"german", "German"},
        {"dutch", "Dutch"}, {"brazport", "Brazilian Portuguese"}, {"polish", "Polish"}, {"russian", "Russian"}};
    std::set<std::string> offered;
    std::ifstream file(test_support::SourceDir() + "/game/assets/files/gs_languages.ini");
    for (std::string line; std::getline(file, line);) {
        const std::string kTitleGroup = " obj_title]";
        if (line.size() > kTitleGroup.size() + 1 && line[0] == '[' && line.ends_with(kTitleGroup))
            offered.insert(line.substr(1, line.size() - 1 - kTitleGroup.size()));
    }
    offered.erase("english");
    ASSERT_EQ(offered.size(), 8u);

    std::vector<std::string> lines;
    std::istringstream text(Credits_Text());
    for (std::string line; std::getline(text, line);) lines.push_back(line.ends_with("\r") ? line.substr(0, line.size() - 1) : line);
    const auto heading = std::find(lines.begin(), lines.end(), "LOCALIZATION");
    ASSERT_NE(heading, lines.end());
    ASSERT_EQ(heading - lines.begin(), 12) << "line 13 of the credits";
    std::set<std::string> credited;
    for (auto line = heading + 1; line != heading + 11; ++line) credited.insert(line->substr(0, line->find(':')));
    for (const std::string& language : offered) {
        ASSERT_EQ(kCreditedAs.count(language), 1u) << language;
        EXPECT_EQ(credited.count(kCreditedAs.at(language)), 1u) << language;
    }
    for (const char* absent : {"Japanese", "Chinese", "Korean"}) EXPECT_EQ(credited.count(absent), 0u) << absent;
    EXPECT_EQ(*(heading + 11), "") << "the block ends after ten lines";
}

}  // namespace
