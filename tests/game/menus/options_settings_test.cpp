// The options menu's settings found at creation: the window width's resolution (whatever the
// height), the anti-aliasing level and the language, each by its table; a width, level or word
// the tables lack (a damaged or hand-edited save file) gives the first entry. Alarm 0, 40 steps
// later, closes an open menu and puts the cursor on the first item.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

TEST(OptionsSettings, TheTablesGiveTheIndicesAndUnknownValuesTheFirst)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        const HeldValue language(Global_Cell(global::language));
        const struct {
            double width, height, antiAliasing;
            const char* language;
            double resolution, level, languageIndex;
        } rows[] = {
            {2560, 1440, 8, "brazport", 10, 3, 6}, {1280, 1024, 6, "russian", 4, 0, 8},
            {1920, 1080, 4, "french", 9, 2, 3},    {1280, 720, 2, "english", 4, 1, 0},
            {1234, 700, 0, "klingon", 0, 0, 0},    {-5, 0, 99, "", 0, 0, 0},
        };
        for (const auto& row : rows) {
            Cell_Set(Global_Cell(global::game_window_width), row.width);
            Cell_Set(Global_Cell(global::game_window_height), row.height);
            Cell_Set(Global_Cell(global::anti_aliasing), row.antiAliasing);
            Cell_Set(Global_Cell(global::language), row.language);
            CInstance* options =
                Instance_FindById(int32_t(CallNamed(globals, "instance_create", 0, 0, obj::obj_options_select).Real()));
            const std::string what = std::to_string(int(row.width)) + " x " + std::to_string(int(row.height)) + ", " +
                                     std::to_string(int(row.antiAliasing)) + "x, \"" + row.language + "\": ";
            if (!options) return game.Check(false, what + "made");
            game.CheckEqual(Var(options, slot::current_res), row.resolution, what + "current_res");
            game.CheckEqual(Var(options, slot::aa_current), row.level, what + "aa_current");
            game.CheckEqual(Var(options, slot::current_language), row.languageIndex, what + "current_language");
            if (&row != &rows[0]) {
                CallNamed(options, "instance_destroy");
                continue;
            }
            // Alarm 0 at step 40 closes the menu and puts the cursor on the first item.
            Cell_Set(Self_Cell(options, slot::active), 1.0);
            Cell_Set(Self_Cell(options, slot::current_pos), 5.0);
            Cell_Set(Self_Cell(options, slot::controls), 0.0);
            game.RunFrames(39);
            game.CheckEqual(Var(options, slot::current_pos), 5.0, "the cursor before step 40");
            game.RunFrames(1);
            game.CheckEqual(Var(options, slot::active), 0.0, "alarm 0 closes the menu");
            game.CheckEqual(Var(options, slot::current_pos), 0.0, "and puts the cursor on the first item");
            CallNamed(options, "instance_destroy");
        }
        Cell_Set(Global_Cell(global::language), language.value);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
