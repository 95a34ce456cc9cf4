// The new-game menu: which items the progress opens, where the highlight starts, how it moves
// (keys, the stick and the d-pad of pad 0),
// what choosing each item does (the tutorial, the chapter select, the hard game), and the locks of
// the items not yet open.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "draw/text_drawing.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Tap;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkDown = 40;

void SetProgress(double chapter1, double chapter3, double lastChapter)
{
    Cell_Set(Global_Cell(global::chapter1_unlocked), chapter1);
    Cell_Set(Global_Cell(global::chapter3_unlocked), chapter3);
    Cell_Set(Global_Cell(global::last_chapter), lastChapter);
}

CInstance* MakeMenu(CInstance* creator)
{
    const HeldValue id = Game_Call(creator, creator, game_function::instance_create, 760, 540, obj::obj_newgame_select);
    return Instance_FindById(int32_t(id.Real()));
}

// The title screen with its own new-game menu made active and its notices over; then the
// progress is set (the save file's load gave its own) and the menu works its items out again.
CInstance* OpenMenu(GameChild& game, double chapter1, double chapter3)
{
    if (!game_test::EnterIntro(game)) return nullptr;
    CInstance* title = game.Find(obj::obj_title);
    if (!title) return game.Check(false, "the title exists"), nullptr;
    CInstance* menu = Instance_FindById(int32_t(Var(title, slot::newgame_select)));
    if (!menu) return game.Check(false, "the menu exists"), nullptr;
    game.RunFrames(25);
    Tap(game, title, kVkEnter);
    game.RunFrames(35);
    game.Check(Var(menu, slot::active) == 1.0 && Var(menu, slot::controls) == 1.0, "the menu is open and takes input");
    SetProgress(chapter1, chapter3, Global_Real(global::last_chapter));
    Cell_Set(Self_Cell(menu, slot::check_unlocks), 1.0);
    game.RunFrames(1);
    return menu;
}

// What each language's new-game items must say, by the screen they open: item 1 the chapter hub
// with its level selects, item 2 the hard-game select (title, then subtitle).
struct ItemLabels {
    const char* language;
    const char* levelSelect[2];
    const char* hardGame[2];
};
constexpr ItemLabels kItemLabels[] = {
    {"english", {"Level select", "Play any level you have opened"}, {"Hard game", "One life per level"}},
    {"spanish", {"Elegir nivel", "Juega cualquier nivel que hayas abierto"}, {"Partida difícil", "Una vida por nivel"}},
    {"italian", {"Scegli livello", "Gioca qualsiasi livello che hai aperto"}, {"Partita difficile", "Una vita per livello"}},
    {"french", {"Choix du niveau", "Jouez tout niveau déjà ouvert"}, {"Partie difficile", "Une vie par niveau"}},
    {"german", {"Levelauswahl", "Spiele jedes Level, das du geöffnet hast"}, {"Schweres Spiel", "Ein Leben pro Level"}},
    {"dutch", {"Level kiezen", "Speel elk level dat je hebt geopend"}, {"Moeilijk spel", "Eén leven per level"}},
    {"brazport", {"Escolher fase", "Jogue qualquer fase que você abriu"}, {"Jogo difícil", "Uma vida por fase"}},
    {"polish", {"Wybór poziomu", "Zagraj w dowolny otwarty poziom"}, {"Gra trudna", "Jedno życie na poziom"}},
    {"russian", {"Выбор уровня", "Играйте в любой открытый уровень"}, {"Сложная игра", "Одна жизнь на уровень"}},
};

// The title and subtitle that the item that has just opened `screen` shows in every language,
// read through the language holder as the menu's drawing reads them. The chapter hub's item must
// also say what the pause menu's entry into the same level selects says. English is read last.
void CheckItemLabels(GameChild& game, int32_t item, int32_t screen)
{
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, "the language holder exists");
    const bool hub = screen == obj::obj_softmode_chapter_controller;
    for (size_t n = std::size(kItemLabels); n-- > 0;) {
        const ItemLabels& row = kItemLabels[n];
        Cell_Set(Global_Cell(global::language), row.language);
        Game_RunScript(ksl_Script_language_refresh, languages, languages);
        const char* const* expected = hub ? row.levelSelect : row.hardGame;
        const std::string what = std::string(row.language) + ", item " + std::to_string(item) + ": ";
        game.CheckEqual(Text(languages, slot::newgame_text_0 + item), Quoted(expected[0]), what + "title");
        game.CheckEqual(Text(languages, slot::newgame_text_0 + item + 3), Quoted(expected[1]), what + "subtitle");
        if (hub)
            game.CheckEqual(Text(languages, slot::newgame_text_0 + item), Text(languages, slot::pause_text_0 + 2),
                            what + "the pause menu's level select says the same");
    }
}

TEST(NewGameSelect, TheProgressOpensItemsAndTheLastChapterPlacesTheHighlight)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        const struct {
            double chapter1, chapter3, lastChapter;
            double maxPos, currentPos;
        } rows[] = {{0, 0, 0, 1, 0}, {1, 0, 0, 2, 0}, {1, 1, 0, 3, 0}, {0, 1, 0, 1, 0},
                    {0, 0, 2, 1, 1}, {1, 1, 3, 3, 1}, {1, 1, 4, 3, 2}, {1, 0, 7, 2, 2}};
        for (const auto& row : rows) {
            SetProgress(row.chapter1, row.chapter3, row.lastChapter);
            CInstance* menu = MakeMenu(globals);
            if (!menu) return game.Check(false, "a menu is made");
            const std::string what = "chapter 1 " + std::to_string(int(row.chapter1)) + ", chapter 3 " +
                                     std::to_string(int(row.chapter3)) + ", last chapter " + std::to_string(int(row.lastChapter));
            game.CheckEqual(Var(menu, slot::max_pos), row.maxPos, what + ": max_pos");
            game.CheckEqual(Var(menu, slot::current_pos), row.currentPos, what + ": current_pos");
            game.CheckEqual(Var(menu, slot::counter_time), 60 * 0.166666666666667, what + ": counter_time");
            Game_Call(menu, menu, game_function::instance_destroy);
        }

        // The first active step makes the notification controller and still reads the keys in
        // that step; the controller is made once per menu.
        SetProgress(1, 0, 0);
        CInstance* menu = MakeMenu(globals);
        if (!menu) return game.Check(false, "a menu is made");
        game.RunFrames(11);
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 0, "no controller while the menu is inactive");
        Cell_Set(Self_Cell(menu, slot::active), 1.0);
        CallNamed(menu, "keyboard_key_press", kVkDown);
        game.RunFrames(1);
        CallNamed(menu, "keyboard_key_release", kVkDown);
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 1, "the notification controller is made");
        game.CheckEqual(Var(menu, slot::notice_spawn), 1.0, "notice_spawn");
        game.CheckEqual(Var(menu, slot::current_pos), 1.0, "the key read in the controller's step");
        // With no notice pending the controller ends itself a step later and gives the input back.
        game.RunFrames(3);
        game.CheckEqual(Var(menu, slot::controls), 1.0, "the controller's end gives the input back");
        game.CheckEqual(game.CountOf(obj::obj_notification_controller), 0, "no second controller");
    });
}

TEST(NewGameSelect, TheHighlightCyclesOverTheOpenItems)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* menu = OpenMenu(game, 1, 0);
        if (!menu) return;
        const struct {
            int32_t key;
            double expected;
        } moves[] = {{kVkDown, 1}, {kVkDown, 0}, {kVkUp, 1}, {kVkUp, 0}};
        for (const auto& move : moves) {
            game.RunFrames(11);
            Tap(game, menu, move.key);
            game.CheckEqual(Var(menu, slot::current_pos), move.expected, std::string(move.key == kVkDown ? "down" : "up"));
        }
        Tap(game, menu, kVkDown);
        game.CheckEqual(Var(menu, slot::current_pos), 0.0, "a key within ten steps of a move");
        game.Check(CallNamed(menu, "audio_is_playing", game_sound::snd_blipBlop2).True(), "the move sound");
        // A flag opened while a sub-screen was away shows when the menu is active again.
        Cell_Set(Global_Cell(global::chapter3_unlocked), 1.0);
        Cell_Set(Self_Cell(menu, slot::active), 0.0);
        game.RunFrames(1);
        Cell_Set(Self_Cell(menu, slot::active), 1.0);
        game.RunFrames(1);
        game.CheckEqual(Var(menu, slot::max_pos), 3.0, "max_pos after returning");

        // Pad 0: a held stick moves every 11 steps after a move; a d-pad press moves at once, and
        // in the step of a stick move it adds a second move.
        SDL_Joystick* pad = menu_test::AttachPad(game, menu);
        if (!pad) return;
        const auto dpadDown = [&] {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
            game.RunFrames(1);
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
        };
        game.RunFrames(11);
        Tap(game, menu, kVkDown);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
        std::string stickMoves;
        for (int step = 2; step <= 34; ++step) {
            const double before = Var(menu, slot::current_pos);
            game.RunFrames(1);
            if (Var(menu, slot::current_pos) != before) stickMoves += std::to_string(step) + " ";
        }
        game.CheckEqual(stickMoves, std::string("11 22 33 "), "the steps after a key move in which the held stick moved");
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        game.RunFrames(1);
        double before = Var(menu, slot::current_pos);
        dpadDown();
        game.CheckEqual(Var(menu, slot::current_pos), before == 2 ? 0.0 : before + 1, "the d-pad three steps after a move");
        game.RunFrames(12);
        before = Var(menu, slot::current_pos);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
        dpadDown();
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        game.CheckEqual(Var(menu, slot::current_pos), std::fmod(before + 2, 3), "stick and d-pad in one step: two moves");
        game.RunFrames(1);
        SDL_JoystickClose(pad);

        // Item 2 with the hard-game opening: the select is made 12 steps after the choice.
        Cell_Set(Global_Cell(global::hard_game_opening), 1.0);
        Cell_Set(Self_Cell(menu, slot::current_pos), 2.0);
        game.RunFrames(11);
        Tap(game, menu, kVkEnter);
        CInstance* title = game.Find(obj::obj_title);
        game.CheckEqual(Var(menu, slot::active), 0.0, "the menu hides behind the hard-game select");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing2"), "the title's screen");
        game.CheckEqual(Var(game.Find(obj::obj_gelshape_title), slot::fade_out), 1.0, "the title picture fades");
        game.Check(CallNamed(menu, "audio_is_playing", game_sound::snd_elecRattle).True(), "the opening sound");
        game.RunFrames(10);
        game.CheckEqual(game.CountOf(obj::obj_hardgame_select), 0, "no select 11 steps after the choice");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_hardgame_select), 1, "the select 12 steps after the choice");
        game.CheckEqual(Var(menu, slot::chapter_active), 1.0, "chapter_active");
        CheckItemLabels(game, 2, obj::obj_hardgame_select);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Item 0 starts the tutorial 90 steps later with the globals of a new game; item 2 without the
// hard-game opening starts the hard game in room_vibrating_square.
TEST(NewGameSelect, ChoosingAGameStartsItAfterADelay)
{
    const struct {
        double item;
        int32_t room;
        double hardMode, chapter;
    } rows[] = {{0, game_room::room_paint_walls_tut, 0, 0}, {2, game_room::room_vibrating_square, 1, 4}};
    for (const auto& row : rows) {
        ExpectInGameChild([&row](GameChild& game) {
            CInstance* menu = OpenMenu(game, 1, 1);
            if (!menu) return;
            Cell_Set(Global_Cell(global::hard_game_opening), 0.0);
            Cell_Set(Self_Cell(menu, slot::current_pos), row.item);
            Tap(game, menu, kVkEnter);
            const std::string what = "item " + std::to_string(int(row.item)) + ": ";
            game.CheckEqual(Builtin_Real(menu, var::alarm, Element(row.item == 0 ? 0 : 3)), 90.0 - 1.0, what + "the start's alarm");
            game.CheckEqual(Builtin_Real(menu, var::alarm, Element(5)), 48.0 - 1.0, what + "the blackout alarm");
            game.CheckEqual(game.CountOf(obj::obj_radial_blur_completion), 1, what + "the completion blur");
            if (CInstance* blur = game.Find(obj::obj_radial_blur_completion)) {
                game.CheckEqual(Builtin_Real(blur, var::x), 0.0, what + "the blur's x");
                game.CheckEqual(Builtin_Real(blur, var::y), 0.0, what + "the blur's y");
            }
            game.CheckEqual(Var(menu, slot::controls), 0.0, what + "the menu's input is off");
            game.CheckEqual(Var(game.Find(obj::obj_title), slot::controls), 0.0, what + "the title's input is off");
            game.Check(CallNamed(menu, "audio_is_playing", game_sound::snd_ender).True(), what + "the start sound");
            game.RunFrames(87);
            game.CheckEqual(game.CurrentRoom(), game_room::room_intro, what + "still in the title room");
            game.RunFrames(3);
            game.CheckEqual(game.CurrentRoom(), row.room, what + "the game's first room");
            game.CheckEqual(Global_Real(global::hard_mode), row.hardMode, what + "hard_mode");
            game.CheckEqual(Global_Real(global::current_chapter), row.chapter, what + "current_chapter");
            game.CheckEqual(Global_Real(global::current_level), 0.0, what + "current_level");
        });
    }
}

// Item 1 opens the chapter select: the title picture fades, the title shows "nothing" and the
// menu hides; 12 steps later the chapter controller is made. A locked item does nothing.
TEST(NewGameSelect, TheChapterSelectOpensOnlyWhenChapterOneIsOpen)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* menu = OpenMenu(game, 0, 0);
        if (!menu) return;
        CInstance* title = game.Find(obj::obj_title);
        CInstance* picture = game.Find(obj::obj_gelshape_title);
        // A locked item does nothing, without a sound.
        CallNamed(menu, "audio_stop_all");
        for (const double item : {1.0, 2.0}) {
            const std::string what = "locked item " + std::to_string(int(item)) + ": ";
            Cell_Set(Self_Cell(menu, slot::current_pos), item);
            Tap(game, menu, kVkEnter);
            game.CheckEqual(Var(menu, slot::active), 1.0, what + "not opened");
            for (const int alarm : {1, 2, 3, 5})
                game.CheckEqual(Builtin_Real(menu, var::alarm, Element(alarm)), -1.0, what + "alarm " + std::to_string(alarm));
            for (const int32_t sound : {game_sound::snd_elecRattle, game_sound::snd_ender, game_sound::snd_blipBlop2})
                game.Check(!CallNamed(menu, "audio_is_playing", sound).True(), what + "no sound " + std::to_string(sound));
        }
        Cell_Set(Self_Cell(menu, slot::current_pos), 1.0);
        Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
        Tap(game, menu, kVkEnter);
        game.CheckEqual(Var(menu, slot::active), 0.0, "the menu hides");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing"), "the title's screen");
        game.CheckEqual(Var(picture, slot::fade_out), 1.0, "the title picture fades");
        game.RunFrames(11);
        game.CheckEqual(game.CountOf(obj::obj_softmode_chapter_controller), 1, "the chapter controller is made");
        game.CheckEqual(Var(menu, slot::chapter_active), 1.0, "chapter_active");
        CheckItemLabels(game, 1, obj::obj_softmode_chapter_controller);
        // The controller hands back: the title ignores its cancel until alarm 4 clears the flag.
        Cell_Set(Self_Cell(menu, slot::active), 1.0);
        Builtin_SetReal(menu, var::alarm, 1, Element(4));
        game.RunFrames(1);
        game.CheckEqual(Var(menu, slot::chapter_active), 0.0, "chapter_active after alarm 4");
    });
}

// A channel-wise check of a drawn colour against the palette colour at an opacity, over black.
void ExpectColourAt(GameChild& game, uint32_t drawn, double colour, double alpha, const std::string& what)
{
    const uint32_t c = uint32_t(colour);
    const bool near = std::abs(menu_test::Red(drawn) - menu_test::Red(c) * alpha) <= 2 &&
                      std::abs(menu_test::Green(drawn) - menu_test::Green(c) * alpha) <= 2 &&
                      std::abs(menu_test::Blue(drawn) - menu_test::Blue(c) * alpha) <= 2;
    game.Check(near, what + ": drawn " + std::to_string(drawn) + " for " + std::to_string(c) + " at " + std::to_string(alpha));
}

// Drawn with max_pos 1 the two locked items are faint with a lock each left of their titles;
// with max_pos 3 no lock is drawn. Inactive, nothing is drawn and only the vertical alignment is
// set. A locked item that is highlighted keeps the painted colour at a fifth of the opacity; the
// languages' subtitles drop by their table; the lock follows the window's scale.
TEST(NewGameSelect, LockedItemsAreFaintWithALock)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        Cell_Set(Global_Cell(global::language), "english");
        CInstance* menu = MakeMenu(globals);
        if (!menu) return game.Check(false, "a menu is made");
        Cell_Set(Self_Cell(menu, slot::alpha), 1.0);
        menu_test::Picture picture(menu);
        const auto draw = [&] { ksl_Object_obj_newgame_select_Draw_0(menu, menu); };
        // The locks stand left of the titles: item 2's from y 540 + 420 - 30 - 60 on.
        const menu_test::Band lockColumn{500, 715, 900, 961};
        const menu_test::Band firstTitle{700, 530, 1220, 600};

        picture.Draw(draw);
        game.CheckEqual(picture.Lit(firstTitle) + picture.Lit(lockColumn), 0, "inactive: nothing drawn");
        // Inactive, the event sets the vertical alignment and leaves the rest of the draw state.
        CallNamed(menu, "draw_set_valign", 2);
        CallNamed(menu, "draw_set_halign", 2);
        CallNamed(menu, "draw_set_alpha", 0.5);
        CallNamed(menu, "draw_set_colour", 255);
        draw();
        game.CheckEqual(TextState_Get().vertical, 0, "inactive: the vertical alignment is top");
        game.CheckEqual(TextState_Get().horizontal, 2, "inactive: the horizontal alignment is left alone");
        game.CheckNear(CallNamed(menu, "draw_get_alpha").Real(), 0.5, 0.01, "inactive: the alpha is left alone");
        game.CheckEqual(CallNamed(menu, "draw_get_colour").Real(), 255.0, "inactive: the colour is left alone");
        CallNamed(menu, "draw_set_alpha", 1);
        CallNamed(menu, "draw_set_halign", 0);

        Cell_Set(Self_Cell(menu, slot::active), 1.0);
        Cell_Set(Self_Cell(menu, slot::max_pos), 1.0);
        picture.Draw(draw);
        game.Check(picture.Lit(firstTitle) > 40, "item 0's title");
        // t_width is left by the last locked item, item 2.
        const double tWidth = Var(menu, slot::t_width);
        game.Check(tWidth > 20, "t_width holds half the locked title's width");
        const int lockX = int(960 - tWidth - 60);
        const menu_test::Band lock{lockX - 30, 875, lockX + 30, 945};
        const int lockPixels = picture.Lit(lock);
        game.Check(lockPixels > 200, "item 2's lock: " + std::to_string(lockPixels));
        const double faint = picture.Pixel(lockX, 915);
        game.Check(faint > 0 && faint < 0x808080, "the lock is faint");

        // The right halves of the titles, clear of the locks: item 0 open, item 1 locked and
        // highlighted, item 2 locked.
        const double wall = Global_Real(global::first_colour + palette::wallColor);
        const double painted = Global_Real(global::first_colour + palette::wallPaintedColor);
        const menu_test::Band titles[] = {{960, 560, 1240, 635}, {960, 715, 1240, 790}, {960, 870, 1240, 945}};
        Cell_Set(Self_Cell(menu, slot::current_pos), 1.0);
        picture.Draw(draw);
        ExpectColourAt(game, picture.Read(titles[0]).Brightest(), wall, 1.0, "item 0, open");
        ExpectColourAt(game, picture.Read(titles[1]).Brightest(), painted, 0.2, "item 1, locked and highlighted");
        ExpectColourAt(game, picture.Read(titles[2]).Brightest(), wall, 0.2, "item 2, locked");

        // Drawn into a surface of its own: each picture starts from a fresh surface.
        Cell_Set(Self_Cell(menu, slot::max_pos), 3.0);
        menu_test::Picture open(menu);
        open.Draw(draw);
        game.CheckEqual(open.Lit(lock), 0, "no lock with every item open");
        game.Check(open.Lit(firstTitle) > 40, "item 0's title again");

        // With the titles empty only the subtitles are drawn: their tops move down by the
        // language's rows.
        CInstance* languages = game.Find(obj::obj_languages);
        if (!languages) return game.Check(false, "the language holder exists");
        for (int i = 0; i < 3; ++i) {
            Cell_Set(Self_Cell(languages, slot::newgame_text_0 + i), "");
            Cell_Set(Self_Cell(languages, slot::newgame_text_0 + 3 + i), "SUBTITLE");
        }
        const menu_test::Band subtitles[] = {{560, 620, 1360, 700}, {560, 775, 1360, 860}, {560, 930, 1360, 1010}};
        int englishTops[3] = {};  // the first row's
        const struct {
            const char* language;
            int drops[3];
        } languageRows[] = {{"english", {0, 0, 0}}, {"brazport", {0, 0, 0}}, {"french", {0, 8, 8}},
                            {"german", {0, 8, 8}},  {"dutch", {7, 8, 8}},    {"russian", {7, 8, 8}}};
        for (const auto& row : languageRows) {
            Cell_Set(Global_Cell(global::language), row.language);
            open.Draw(draw);
            for (int item = 0; item < 3; ++item) {
                const int top = open.Read(subtitles[item]).LitBounds().top;
                if (&row == &languageRows[0]) englishTops[item] = top;
                game.Check(top > 0, std::string(row.language) + ": subtitle " + std::to_string(item) + " drawn");
                game.CheckEqual(top - englishTops[item], row.drops[item],
                                std::string(row.language) + ": subtitle " + std::to_string(item) + " lowered by");
            }
        }

        // The lock alone (every text empty): at scale 1 in a 1920 x 1080 window, at 2/3 in 1280 x 720.
        Cell_Set(Global_Cell(global::language), "english");
        for (int i = 3; i < 6; ++i) Cell_Set(Self_Cell(languages, slot::newgame_text_0 + i), "");
        Cell_Set(Self_Cell(menu, slot::max_pos), 1.0);
        const menu_test::Band emptyTitleLock{860, 850, 960, 975};
        // Which items carry a lock: both with max_pos 1, item 2 alone with 2, none with 3.
        const menu_test::Band itemOneLock{860, 700, 960, 820};
        const struct {
            double maxPos;
            bool first, second;
        } locks[] = {{1, true, true}, {2, false, true}, {3, false, false}};
        for (const auto& lock : locks) {
            Cell_Set(Self_Cell(menu, slot::max_pos), lock.maxPos);
            picture.Draw(draw);
            const std::string what = "max_pos " + std::to_string(int(lock.maxPos)) + ": ";
            game.CheckEqual(picture.Read(itemOneLock).LitBounds().top >= 0, lock.first, what + "item 1's lock");
            game.CheckEqual(picture.Read(emptyTitleLock).LitBounds().top >= 0, lock.second, what + "item 2's lock");
        }
        Cell_Set(Self_Cell(menu, slot::max_pos), 1.0);
        picture.Draw(draw);
        const menu_test::Band full = picture.Read(emptyTitleLock).LitBounds();
        Cell_Set(Global_Cell(global::game_window_width), 1280.0);
        Cell_Set(Global_Cell(global::game_window_height), 720.0);
        picture.Draw(draw);
        const menu_test::Band small = picture.Read(emptyTitleLock).LitBounds();
        game.Check(full.top >= 870 && full.bottom <= 961 && full.bottom - full.top > 30, "the lock at scale 1 spans rows " +
                   std::to_string(full.top) + " to " + std::to_string(full.bottom));
        game.CheckNear(small.top - 930, (full.top - 930) * 2.0 / 3.0, 1.5, "the lock's top at 2/3");
        game.CheckNear(small.bottom - 930, (full.bottom - 930) * 2.0 / 3.0, 1.5, "the lock's bottom at 2/3");
        game.CheckNear(small.left - 900, (full.left - 900) * 2.0 / 3.0, 1.5, "the lock's left at 2/3");
        game.CheckNear(small.right - 900, (full.right - 900) * 2.0 / 3.0, 1.5, "the lock's right at 2/3");
    });
}

}  // namespace
