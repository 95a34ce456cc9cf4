// The texts from the game's start: a language file of the test's own in the save area shadows the
// game's file from the languages object's create event on, in English and, through the save file,
// in Polish; then the two tutorial rooms with fixture levels show the paint prompt's key icons and
// the move-slower sentence with its R2 icon, and the prompts end as their rooms make them end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/error_report.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/texts_test_kit.h"

namespace {

namespace fs = std::filesystem;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
using menu_test::Picture;
using namespace texts_test;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
namespace font = game_font;
namespace var = game_variable;


constexpr const char* kFixture =
    "[english obj_title]\n"
    "text_0=Fixture play\n"
    "[english tutorial_text]\n"
    "text_0=Fixture paint\n"
    "text_4=Fixture slower\n"
    "[polish obj_title]\n"
    "text_0=Fixture graj\n";

// The game's save area, as the child's start-up maps it.
fs::path SaveArea()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home ? home : ::testing::TempDir()) / "gelshape";
}

// Puts files into the save area before the game starts and takes them away afterwards, with the
// save file the game may have written.
class SaveAreaFiles {
public:
    SaveAreaFiles(std::initializer_list<std::pair<const char*, std::string>> files)
    {
        Clear();
        for (const auto& [name, text] : files) {
            const fs::path path = SaveArea() / name;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            m_names.push_back(name);
        }
    }
    ~SaveAreaFiles() { Clear(); }
    SaveAreaFiles(const SaveAreaFiles&) = delete;
    SaveAreaFiles& operator=(const SaveAreaFiles&) = delete;

private:
    void Clear()
    {
        std::error_code ignored;
        for (const std::string& name : m_names) fs::remove(SaveArea() / name, ignored);
        for (const char* name : {"gs_languages.ini", kSaveFile, "room_paint_walls_tut.ini", "room_turtles_tut.ini"})
            fs::remove(SaveArea() / name, ignored);
    }
    static constexpr const char* kSaveFile = "asyncsavegroup/gelshapesave.sav";
    std::vector<std::string> m_names;
};

std::string Text(CInstance* self, int32_t variable) { return ValueText(Self_Cell(self, variable)); }

// The level controller of the current room holding `file`. A room whose creation code does not
// spawn it yet gets what that code does: the spawn, then the controller's room start.
CInstance* LevelController(GameChild& game, CInstance* any, const char* file)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    if (level && Text(level, slot::file) == std::string("\"") + file + "\"") return level;
    level_road::RunScript(ksl_Script_level_controller_spawn, any);
    level = game.Find(obj::obj_level_controller);
    if (!level) return game.Check(false, std::string("a level controller for ") + file), nullptr;
    Perform(level, 7, 4);
    return level;
}

// Runs frames until the level is in play (the level controller's alarm 2), at most 30, then
// deactivates the level controller: its step would move on at once from a layer whose walls it no
// longer counts as active, and the prompts are to be seen on a level that stays where it is.
void HoldTheLevelInPlay(GameChild& game, CInstance* any)
{
    for (int frame = 0; frame < 30 && !Cell_TextIs(Global_Cell(global_slot::gameState), "active"); ++frame)
        game.RunFrames(1);
    game.Check(Cell_TextIs(Global_Cell(global_slot::gameState), "active"), "the level is in play");
    CallNamed(any, "instance_deactivate_object", obj::obj_level_controller);
}

// The white pixels of a row: first, last.
double LetterHeight(CInstance* any, int32_t fontSlot)
{
    CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, fontSlot));
    return CallNamed(any, "string_height", "M").Real();
}

// Frames until the prompt's fade-in is done (alarm 0, then steps of alpha_grow, whose sum ends a
// hair below 1), at most `limit`; the frames it took.
int FadeIn(GameChild& game, CInstance* prompt, int limit)
{
    int frames = 0;
    while (frames < limit && Var(prompt, slot::alpha) < 1.0 - 1e-9) {
        game.RunFrames(1);
        ++frames;
    }
    return frames;
}

TEST(TextsFromStartUp, TheFixtureFileShadowsTheGamesAndTheTutorialRoomsShowTheirIcons)
{
    const SaveAreaFiles files{{"gs_languages.ini", kFixture}};
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        CInstance* languages = game.Find(obj::obj_languages);
        if (!any || !languages) return game.Check(false, "the languages object exists in room_intro");
        game.CheckEqual(Text(languages, slot::current_language), std::string("\"english\""), "current_language");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"Fixture play\""), "the fixture's title");
        game.CheckEqual(Text(languages, slot::tutorial_text_0 + 4), std::string("\"Fixture slower\""), "the fixture's prompt");
        game.CheckEqual(Text(languages, slot::pause_text_0), std::string("\"ERROR\""),
                        "a text the fixture lacks, though the game's own file has it");
        game.CheckEqual(Var(languages, slot::font_42), double(font::font_patua42), "English fonts");
        game.Check(!CallNamed(any, "gamepad_is_connected", 0).True(), "no gamepad");
        const double h36 = LetterHeight(any, slot::font_36);
        const double h22 = LetterHeight(any, slot::font_22);

        // The paint room: a level of two layers, each with one wall nobody paints.
        const std::string twoLayers = level_road::FixtureLevel({0, 0});
        level_road::WriteSaveFile("room_paint_walls_tut.ini", &twoLayers);
        game.Check(game.EnterRoom(room::room_paint_walls_tut), "room_paint_walls_tut is entered");
        CInstance* paints = game.Find(obj::obj_tut_paints);
        CInstance* level = LevelController(game, any, "room_paint_walls_tut.ini");
        if (!paints || !level) return game.Check(false, "the paint prompt and the level controller");
        const double paintsId = paints->id, paintsRipple = Var(paints, slot::con);
        game.CheckEqual(Builtin(any, var::room_speed), 60.0, "the paint room runs at 60");
        game.CheckEqual(Var(paints, slot::text_active), 0.0, "English: the picture");
        HoldTheLevelInPlay(game, any);
        const int paintFadeIn = FadeIn(game, paints, 400);
        game.CheckNear(paintFadeIn, 30 + 180 - 15, 3, "alarm 0 and the fade-in, in frames after the level's start");
        game.CheckEqual(Var(level, slot::wall_controller), 0.0, "layer 0 is in play");
        {
            Picture picture(any, 1280, 720);
            picture.Draw([&] { Perform(paints, kDraw, 0); });
            const auto keys = LitSpan(picture, 543 + 75, 0, 1280, true);
            game.CheckNear(keys.first, 1280 * 0.5 - 130, 1.5, "the key icons start 130 left of the room's middle");
            game.CheckNear(keys.second - keys.first + 1, 4 * h36, 3, "four keys as high as M, no gaps");
            game.CheckEqual(LitSpan(picture, 543 + 75 + int(h36), 0, 1280, true).first, -1, "nothing below the keys");
        }
        game.Check(!Error_Occurred(), "no runtime error in the paint room: " + Error_LastText());

        // Layer 0 done, as painting its wall would do: layer 1 comes into play and the prompt goes.
        CallNamed(any, "instance_activate_object", obj::obj_level_controller);
        CInstance* layer0 = level_road::LayerController(level, 0);
        if (!layer0) return game.Check(false, "layer 0's wall controller");
        SetVar(layer0, slot::active_walls, 0.0);
        SetVar(layer0, slot::spawn_cycle_complete, 1.0);
        int ended = 0;
        while (ended < 60 && Exists(any, paintsId)) {
            game.RunFrames(1);
            ++ended;
        }
        game.CheckEqual(Var(level, slot::wall_controller), 1.0, "layer 1 is in play");
        // One step to see the new layer, then from just below 1 a fall of 1 / 30 less the fade-in's
        // 1 / 180 a step (the fade-in still runs below alpha_goal), then the end.
        game.CheckNear(ended, 1 + 36 + 1, 1, "frames from the layer's end to the prompt's");
        game.Check(!Exists(any, paintsRipple), "its ripple controller ends with it");
        game.Check(!Error_Occurred(), "no runtime error while it fades: " + Error_LastText());

        // The turtles room: its prompt draws the sentence with the R2 icon and stays.
        const std::string oneLayer = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_turtles_tut.ini", &oneLayer);
        game.Check(game.EnterRoom(room::room_turtles_tut), "room_turtles_tut is entered");
        CInstance* slower = game.Find(obj::obj_tut_moveSlower);
        level = LevelController(game, any, "room_turtles_tut.ini");
        if (!slower || !level) return game.Check(false, "the move-slower prompt and the level controller");
        game.CheckEqual(Builtin(any, var::room_speed), 60.0, "the turtles room runs at 60 in play");
        game.CheckEqual(Var(slower, slot::text_active), 1.0, "English without a gamepad: the sentence");
        game.CheckEqual(Builtin(slower, var::alarm, 1), -1.0, "no fade-out timer");
        HoldTheLevelInPlay(game, any);
        // The prompt is made before the set-up object's room start sets 60 steps a second, so it
        // counts its times at the room's own 120: alarm 0 after 60 steps, a fade-in of 360.
        game.CheckNear(Var(slower, slot::alpha_grow), 1.0 / 360, 1e-12, "the fade-in step at the room's own speed");
        game.CheckNear(FadeIn(game, slower, 500), 60 + 360 - 15, 3, "the sentence fades in");
        {
            Picture picture(any, 1280, 720);
            picture.Draw([&] { Perform(slower, kDraw, 0); });
            game.CheckEqual(Text(slower, slot::text), std::string("\"Hold [[PS4_R2]] to move slower\""),
                            "the fixed sentence, not the file's");
            CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, slot::font_22));
            const double start = 640 - CallNamed(any, "string_width", "Hold [[PS4_R2]] to move slower").Real() * 0.5 + 50;
            const auto icon = LitSpan(picture, 368, 0, 1280, true);
            game.CheckNear(icon.first, start + CallNamed(any, "string_width", "Hold ").Real(), 1.5, "the R2 icon after Hold");
            game.CheckNear(icon.second - icon.first + 1, h22, 2, "as high as M");
            game.Check(picture.Lit(menu_test::Band{int(start), 360, int(start) + 40, 376}) > 0, "Hold is drawn before it");
        }
        game.RunFrames(300);
        game.Check(game.Find(obj::obj_tut_moveSlower) == slower, "the sentence stays past a fading text's end");
        game.CheckNear(Var(slower, slot::alpha), 1.0, 1e-9, "and stays shown");
        game.Check(!Error_Occurred(), "no runtime error in the turtles room: " + Error_LastText());
        game.Check(game.EnterRoom(room::room_intro), "back to room_intro");
        game.CheckEqual(game.CountOf(obj::obj_tut_moveSlower), 0, "the prompt ends with its room");
    });
}

// Runs frames until room_intro, which follows the save file's load; its languages object.
CInstance* LanguagesAfterTheSaveFilesLoad(GameChild& game)
{
    for (int frame = 0; frame < 450 && game.CurrentRoom() != room::room_intro; ++frame) game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), room::room_intro, "room_intro follows the save file's load");
    return game.Find(obj::obj_languages);
}

// The save file names a language the language file has no texts for: the game reads English, and
// the title's labels are English ones, not the missing-text mark.
TEST(TextsFromStartUp, AnUnknownLanguageInTheSaveFileFallsBackToEnglish)
{
    const SaveAreaFiles files{{"gs_languages.ini", kFixture},
                              {"asyncsavegroup/gelshapesave.sav", std::string("[options]\nlanguage=\"klingon\"\n") + '\0'}};
    ExpectInGameChild([](GameChild& game) {
        CInstance* languages = LanguagesAfterTheSaveFilesLoad(game);
        if (!languages) return game.Check(false, "the languages object exists in room_intro's first step");
        game.CheckEqual(ValueText(Global_Cell(global_slot::language)), std::string("\"english\""), "the language global");
        game.CheckEqual(Text(languages, slot::current_language), std::string("\"english\""), "current_language");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"Fixture play\""), "the fixture's English title");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The save file names Polish: the languages object, made when room_intro starts, reads the
// fixture's Polish texts and takes the Polish fonts at once.
TEST(TextsFromStartUp, ThePolishOfTheSaveFileIsReadAtTheLanguagesObjectsCreation)
{
    const SaveAreaFiles files{{"gs_languages.ini", kFixture},
                              {"asyncsavegroup/gelshapesave.sav", std::string("[options]\nlanguage=\"polish\"\n") + '\0'}};
    ExpectInGameChild([](GameChild& game) {
        CInstance* languages = LanguagesAfterTheSaveFilesLoad(game);
        if (!languages) return game.Check(false, "the languages object exists in room_intro's first step");
        game.CheckEqual(Text(languages, slot::current_language), std::string("\"polish\""), "current_language");
        game.CheckEqual(Text(languages, slot::title_text_0), std::string("\"Fixture graj\""), "the fixture's Polish title");
        game.CheckEqual(Text(languages, slot::title_text_0 + 1), std::string("\"ERROR\""), "a Polish text the fixture lacks");
        const struct {
            int32_t variable;
            int32_t font;
        } fonts[] = {{slot::font_16, font::font_crete16},       {slot::font_22, font::font_crete22},
                     {slot::font_36, font::font_crete36},       {slot::font_42, font::font_crete42},
                     {slot::font_60, font::font_crete60},       {slot::font_108, font::font_crete108},
                     {slot::font2_26, font::font_archivo_26},  {slot::font2_60, font::font_archivo_60},
                     {slot::font2_108, font::font_archivo_108}};
        for (const auto& row : fonts)
            game.CheckEqual(Var(languages, row.variable), double(row.font), "font slot " + std::to_string(row.variable));
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
