// Progress a damaged save can hold: completion counts past the chapters' level counts and rows of
// beaten flags that are short or missing. The selects take them without a runtime error, draw
// them, and chapter 3's screen reads a missing flag as not beaten.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

TEST(ChapterSelectDamagedSave, CountsPastTheLevelsAndShortFlagRows)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        Unlock(1, 1, 1);
        SetGlobal(global::last_chapter, 0);
        SetGlobal(global::softgame_chapter1_levels_complete, 40);
        SetGlobal(global::softgame_chapter2_levels_complete, 1e9);
        SetGlobal(global::softgame_chapter3_levels_complete, 12);
        ScriptValue& rooms = Global_Cell(global::chap_room);
        Cell_Set(rooms, 0.0);
        Cell_SetElement(rooms, Element2(3, 2), 1.0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        if (!hub) return game.Check(false, "the hub is made");
        CInstance* chapter1 = SelectOf(hub, 0);
        CInstance* chapter2 = SelectOf(hub, 1);
        CInstance* chapter3 = SelectOf(hub, 2);
        game.Check(Self_Cell(chapter1, slot::completion_trail).Kind() == ValueKind::Undefined, "chapter 1's trail point past its list");
        game.Check(Self_Cell(chapter2, slot::completion_trail).Kind() == ValueKind::Undefined, "chapter 2's trail point past its list");
        const double flags[] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        for (int level = 0; level < 10; ++level)
            game.CheckEqual(ElementOf(chapter3, slot::level_complete, level), flags[level], "chapter 3's flag " + std::to_string(level));
        // Each select takes the input and is drawn; the marker runs to the chapter's last level.
        menu_test::Picture picture(hub);
        for (CInstance* select : {chapter1, chapter2}) {
            SetVar(select, slot::active, 1);
            SetVar(select, slot::chapter, 1);
            SetVar(select, slot::alpha, 1);
            SetVar(select, slot::current_marker_pos, 8);
            Press(select, kVkRight);
            game.RunFrames(80);
            Release(select, kVkRight);
            game.CheckEqual(Var(select, slot::current_marker_pos), Var(select, slot::max_marker) - 1, "the marker stops on the last level");
            picture.Draw([&] {
                ksl_Object_obj_softgame_chapter1_select_Draw_0(chapter1, chapter1);
                ksl_Object_obj_softgame_chapter2_select_Draw_0(chapter2, chapter2);
            });
            SetVar(select, slot::active, 0);
        }
        SetVar(chapter3, slot::active, 1);
        SetVar(chapter3, slot::alpha, 1);
        game.RunFrames(2);
        picture.Draw([&] { ksl_Object_obj_softgame_chapter3_select_Draw_0(chapter3, chapter3); });
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Chapter 3's cursor is pushed back out of its barrier one pixel a side, and back hands the input
// to the hub two frames later.
TEST(ChapterSelectDamagedSave, ChapterThreesBarrierPushAndBack)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SetGlobal(global::softgame_chapter3_levels_complete, 6);
        SetGlobal(global::unlock_hardgame, 1);
        SetGlobal(global::hard_mode, 0);
        SetGlobal(global::last_chapter, 0);
        CInstance* hub = Make(title, obj::obj_softmode_chapter_controller);
        CInstance* screen = hub ? SelectOf(hub, 2) : nullptr;
        if (!screen) return game.Check(false, "the hub and its chapter 3 screen");
        SetVar(hub, slot::active, 0);
        SetVar(screen, slot::active, 1);
        // A cursor on a path stays; one on the first barrier pixel beside a path goes back onto
        // it, one pixel, whichever side the barrier lies: the stem past marker 0 (x 836 to 851)
        // from its left and right walls, the path from the start (y 272 to 287) from its upper and
        // lower walls, and the path to the centre (y 490 to 505) from the centre block's right edge
        // (the block covers x 944 to 975).
        const struct {
            double x, y, toX, toY;
        } pushes[] = {{900, 280, 900, 280}, {835, 420, 836, 420}, {852, 420, 851, 420},
                      {760, 271, 760, 272}, {760, 288, 760, 287}, {975, 495, 976, 495}};
        for (const auto& push : pushes) {
            Builtin_SetReal(screen, game_variable::x, push.x);
            Builtin_SetReal(screen, game_variable::y, push.y);
            game.RunFrames(1);
            const std::string what = "from " + std::to_string(int(push.x)) + "," + std::to_string(int(push.y));
            game.CheckEqual(Builtin_Real(screen, game_variable::x), push.toX, what + ": x");
            game.CheckEqual(Builtin_Real(screen, game_variable::y), push.toY, what + ": y");
        }
        Press(screen, kVkEscape);
        game.RunFrames(1);
        Release(screen, kVkEscape);
        game.CheckEqual(Var(screen, slot::active), 0.0, "back leaves at once");
        game.CheckEqual(Var(hub, slot::active), 0.0, "the hub waits");
        game.RunFrames(2);
        game.CheckEqual(Var(hub, slot::active), 1.0, "the hub has the input two frames later");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
