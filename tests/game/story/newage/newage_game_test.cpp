// In the game: the hidden code typed on the title leads to the new-age opening, whose sounds
// start and hand over, and about 66.5 s later to the first new-age level; on the way, the
// completion screen's lines and the countdown's words are drawn where they belong.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"
#include "game/story/story_newage_assets.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
using menu_test::Band;
using menu_test::Var;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = newage_asset;
namespace room = game_room;

bool Playing(CInstance* any, int32_t sound) { return CallNamed(any, "audio_is_playing", sound).True(); }

CInstance* Make(CInstance* any, int32_t object)
{
    return Instance_FindById(int32_t(CallNamed(any, "instance_create", 0, 0, object).Real()));
}

// Lit pixels in a band the height of a line of text around y, across the middle of the window.
int LitAround(const menu_test::Picture& picture, int y) { return picture.Lit(Band{760, y - 16, 1160, y + 16}); }

// The completion screen's three lines at a quarter, a half and three quarters of the window.
void CompletionLines(GameChild& game, CInstance* any)
{
    CInstance* closing = Make(any, asset::obj_newage_complete);
    if (!closing) return game.Check(false, "a completion screen is made");
    for (const int32_t line : {slot::alpha1, slot::alpha2, slot::alpha3}) Cell_Set(Self_Cell(closing, line), 1.0);
    menu_test::Picture picture(any, 1920, 1080);
    picture.Draw([&] { ksl_Object_obj_newage_complete_Draw_64(closing, closing); });
    for (const int y : {270, 540, 810}) game.Check(LitAround(picture, y) > 20, "a line at y " + std::to_string(y));
    for (const int y : {140, 405, 675, 960}) game.CheckEqual(LitAround(picture, y), 0, "nothing at y " + std::to_string(y));
    CallNamed(closing, "instance_destroy");
}

// The countdown's words keep their rows: "4" alone is drawn in the second row.
void CountdownRows(GameChild& game, CInstance* any)
{
    CInstance* blackout = Make(any, asset::obj_spooky_control_2);
    if (!blackout) return game.Check(false, "a blackout controller is made");
    Cell_Set(Self_Cell(blackout, slot::alpha), 0.0);
    Cell_Set(Self_Cell(blackout, slot::alpha2), -1.0);
    Cell_SetElement(Self_Cell(blackout, slot::text_active), Element(1), 1.0);
    Cell_SetElement(Self_Cell(blackout, slot::text_alpha), Element(1), 1.0);
    menu_test::Picture picture(any, 1920, 1080);
    picture.Draw([&] { ksl_Object_obj_spooky_control_2_Draw_0(blackout, blackout); });
    game.Check(LitAround(picture, 351) > 5, "\"4\" in the second row, 0.325 of the height");
    game.CheckEqual(LitAround(picture, 216), 0, "nothing in the first row");
    CallNamed(blackout, "instance_destroy");
}

// The opening's story lines at a quarter, a half and three quarters of the view's height, and its
// frame 100 units in from the sides; the skip notice low on the right while it shows.
void OpeningPicture(GameChild& game, CInstance* any, CInstance* opening)
{
    const double start[] = {0, -0.2, -0.4, -0.6};
    const int32_t fades[] = {slot::alpha2, slot::alpha3, slot::alpha4, slot::alpha5};
    for (const int32_t fade : fades) Cell_Set(Self_Cell(opening, fade), 1.0);
    Cell_Set(Self_Cell(opening, slot::warning), 1.0);
    menu_test::Picture picture(any, 1920, 1080);
    picture.Draw([&] { ksl_Object_obj_spooky_control_Draw_0(opening, opening); });
    for (const int y : {270, 540, 810}) game.Check(LitAround(picture, y) > 20, "a story line at y " + std::to_string(y));
    game.CheckEqual(LitAround(picture, 405), 0, "nothing between the lines");
    game.Check(picture.Pixel(101, 300) != 0 && picture.Pixel(1818, 300) != 0, "the frame's sides");
    game.CheckEqual(picture.Pixel(95, 300), 0.0, "nothing outside the frame");
    game.Check(picture.Lit(Band{1344, 950, 1900, 995}) > 5, "the skip notice");
    for (int k = 0; k < 4; ++k) Cell_Set(Self_Cell(opening, fades[k]), start[k]);
    Cell_Set(Self_Cell(opening, slot::warning), 0.0);
}

TEST(NewAgeInGame, TheHiddenCodeLeadsThroughTheOpeningToTheFirstLevel)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        CInstance* globals = menu_test::EnterIntroLoaded(game);
        if (!globals) return;
        CInstance* title = game.Find(obj::obj_title);
        if (!title) return game.Check(false, "the title controller");
        game.RunFrames(25);
        for (const int32_t key : {'9', '3', '7'}) menu_test::Tap(game, title, key);
        for (int frame = 0; frame < 400 && game.CurrentRoom() != room::room_newage; ++frame) game.RunFrames(1);
        if (game.CurrentRoom() != room::room_newage) return game.Check(false, "room_newage after the code");
        CInstance* opening = game.Find(obj::obj_spooky_control);
        if (!opening) return game.Check(false, "the opening's controller");
        game.Check(!Playing(globals, asset::snd_bg_1), "the background sound starts afresh");
        OpeningPicture(game, globals, opening);
        CompletionLines(game, globals);
        CountdownRows(game, globals);

        game.RunFrames(10);
        game.Check(!Playing(globals, asset::snd_bg_1), "no background sound before 0.2 s");
        game.RunFrames(4);
        game.Check(Playing(globals, asset::snd_bg_1), "the background sound at 0.2 s");
        int frame = 14;
        while (game.CountOf(asset::obj_spooky_control_2) == 0 && frame < 3800) {
            game.RunFrames(1);
            ++frame;
        }
        game.Check(frame >= 3688 && frame <= 3692, "the blackout begins at 61.5 s, frame " + std::to_string(frame));
        while (game.CurrentRoom() == room::room_newage && frame < 4200) {
            game.RunFrames(1);
            ++frame;
        }
        game.CheckEqual(game.CurrentRoom(), asset::room_newage_level4, "the first new-age level");
        game.Check(frame >= 3985 && frame <= 3997, "about 66.5 s after room_newage starts, frame " + std::to_string(frame));
        game.Check(Playing(globals, game_sound::snd_smooth_2), "the second sound, started after the blackout, fades out");
        // The two room ends fade both sounds out over 5 s (the blackout's own fade of the
        // background sound takes 10 s).
        game.RunFrames(310);
        game.Check(CallNamed(globals, "audio_sound_get_gain", asset::snd_bg_1).Real() < 0.05, "the background sound faded out");
        game.Check(CallNamed(globals, "audio_sound_get_gain", game_sound::snd_smooth_2).Real() < 0.05, "the second sound faded out");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
