// The new-game menu: which items the progress opens, where the highlight starts, how it moves,
// what choosing each item does (the tutorial, the chapter select, the hard game), and the locks of
// the items not yet open.
#include <gtest/gtest.h>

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
        Cell_Set(Self_Cell(menu, slot::current_pos), 1.0);
        Tap(game, menu, kVkEnter);
        game.CheckEqual(Var(menu, slot::active), 1.0, "a locked item is not opened");
        game.CheckEqual(Builtin_Real(menu, var::alarm, Element(1)), -1.0, "no alarm for a locked item");
        Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
        Tap(game, menu, kVkEnter);
        game.CheckEqual(Var(menu, slot::active), 0.0, "the menu hides");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing"), "the title's screen");
        game.CheckEqual(Var(picture, slot::fade_out), 1.0, "the title picture fades");
        game.RunFrames(11);
        game.CheckEqual(game.CountOf(obj::obj_softmode_chapter_controller), 1, "the chapter controller is made");
        game.CheckEqual(Var(menu, slot::chapter_active), 1.0, "chapter_active");
        // The controller hands back: the title ignores its cancel until alarm 4 clears the flag.
        Cell_Set(Self_Cell(menu, slot::active), 1.0);
        Builtin_SetReal(menu, var::alarm, 1, Element(4));
        game.RunFrames(1);
        game.CheckEqual(Var(menu, slot::chapter_active), 0.0, "chapter_active after alarm 4");
    });
}

// Drawn with max_pos 1 the two locked items are faint with a lock each left of their titles;
// with max_pos 3 no lock is drawn. Inactive, nothing is drawn.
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

        // Drawn into a surface of its own: each picture starts from a fresh surface.
        Cell_Set(Self_Cell(menu, slot::max_pos), 3.0);
        menu_test::Picture open(menu);
        open.Draw(draw);
        game.CheckEqual(open.Lit(lock), 0, "no lock with every item open");
        game.Check(open.Lit(firstTitle) > 40, "item 0's title again");
    });
}

}  // namespace
