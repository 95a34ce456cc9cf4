// The single fading notice (obj_unlock_1): shown once, fading in after half a second and out after
// three, drawn in the palette's wall colour; and the achievement grant, with Steam absent and with
// the stand-in client library.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/foundation/steam_stand_in.h"
#include "game/game_child.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace var = game_variable;

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

TEST(Notices, TheUnlockNoticeIsShownOnceAndFades)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // With the flag at 1 the notice must leave within a step. This case comes first so that
        // Find below sees only the notice that stays.
        Cell_Set(Global_Cell(global::unlock_1_notice), 1.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_unlock_1);
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_1), 0, "a notice already shown removes itself");

        Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_unlock_1);
        CInstance* notice = game.Find(game_object::obj_unlock_1);
        if (!notice) return game.Check(false, "the notice exists");
        // Set on creation, before a step has run, so a second notice would already count as shown.
        game.CheckEqual(Global_Real(global::unlock_1_notice), 1.0, "unlock_1_notice");
        game.CheckEqual(game_test::ValueText(Self_Cell(notice, slot::text)), std::string("\"New levels are open\""), "text");
        // Half of this width, 960, is the offset that the drawing test below takes off x.
        game.CheckEqual(Var(notice, slot::width), 1920.0, "width");
        // room_intro runs 60 steps a second: active from step 30, alpha up by 1/15 a step.
        game.RunFrames(29);
        game.CheckEqual(Var(notice, slot::active), 0.0, "inactive before alarm 1");
        // The thirtieth step is the one where alarm 1 fires. Checking at 29 and at 30 pins the
        // delay to the exact step.
        game.RunFrames(1);
        game.CheckEqual(Var(notice, slot::active), 1.0, "active after 30 steps");
        game.CheckNear(Var(notice, slot::alpha), 1.0 / 15.0, 1e-9, "alpha in the step alarm 1 ran (alarms run first)");
        // One increment was made at step 30 and five more follow, which gives 6/15 = 0.4. The
        // tolerance takes up the rounding of repeated additions.
        game.RunFrames(5);
        game.CheckNear(Var(notice, slot::alpha), 6.0 / 15.0, 1e-9, "alpha five steps later");
        // Alpha is full at step 44, after 15 increments. By step 55 it would stand at 26/15 if it
        // did not stop at 1.
        game.RunFrames(20);
        game.CheckNear(Var(notice, slot::alpha), 1.0, 1e-9, "alpha stops at full");
        // Alarm 0 at step 180 starts the fade: 1/30 a step, then the notice goes.
        game.RunFrames(125);
        game.CheckEqual(Var(notice, slot::fade), 1.0, "fading after three seconds");
        // Fading from 1 by 1/30 a step takes 30 steps; the other ten are slack for the removal.
        game.RunFrames(40);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_1), 0, "gone after fading out");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Drawn into a surface: the text centred on the window's middle in the wall colour, nothing at
// the corners; nothing at all before it is active.
TEST(Notices, TheUnlockNoticeDrawsItsTextInTheWallColour)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_unlock_1);
        CInstance* notice = game.Find(game_object::obj_unlock_1);
        if (!notice) return game.Check(false, "the notice exists");
        // Pure green, 255 * 256, which differs from the black the surface is cleared to.
        constexpr double kGreen = 65280;
        Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kGreen);
        // The window's middle at (200, 50) of a 400 x 100 surface.
        Builtin_SetReal(notice, var::x, 200 - 960);
        Builtin_SetReal(notice, var::y, 50 - 540);
        // At a lower alpha the green would mix with the black behind it, and the exact comparison
        // in countWall would find no pixel.
        Cell_Set(Self_Cell(notice, slot::alpha), 1.0);
        const HeldValue surface = CallNamed(notice, "surface_create", 400, 100);
        // Draws the notice once with the given active value and counts the wall-coloured samples,
        // first inside and then at the corners. Nothing else changes between the two calls, so a
        // difference in the counts comes from active alone.
        const auto countWall = [&](bool active) {
            Cell_Set(Self_Cell(notice, slot::active), active ? 1.0 : 0.0);
            CallNamed(notice, "surface_set_target", surface);
            // Clears what the call before may have drawn, so that each count stands for one
            // drawing.
            CallNamed(notice, "draw_clear", 0);
            ksl_Object_obj_unlock_1_Draw_64(notice, notice);
            CallNamed(notice, "surface_reset_target");
            int inside = 0, corners = 0;
            for (int y = 0; y < 100; y += 2)
                for (int x = 0; x < 400; x += 2) {
                    const bool wall = CallNamed(notice, "surface_getpixel", surface, x, y).Real() == kGreen;
                    // Each corner is a block of 10 x 10 pixels, which gives 5 x 5 samples at every
                    // second pixel, 100 for the four together.
                    const bool corner = (x < 10 || x >= 390) && (y < 10 || y >= 90);
                    (corner ? corners : inside) += wall ? 1 : 0;
                }
            return std::pair<int, int>(inside, corners);
        };
        const auto [before, beforeCorners] = countWall(false);
        game.CheckEqual(before + beforeCorners, 0, "nothing drawn while inactive");
        const auto [inside, corners] = countWall(true);
        game.Check(inside > 50, "the text shows in the wall colour: " + std::to_string(inside) + " pixels");
        game.CheckEqual(corners, 0, "nothing at the corners");
        // Freed only after both calls of countWall, which draw into the same surface.
        CallNamed(notice, "surface_free", surface);
    });
}

TEST(Notices, AnAchievementGrantReachesSteamOnlyWhenItIsUpAndOnlyOnce)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        for (const char* id : {"CHAPTER1", "ROOSTER100"}) {
            Game_RunScript(ksl_Script_unlock_steam_achievement, globals, globals, id);
            game.Check(!CallNamed(globals, "steam_get_achievement", id).True(), std::string("not granted without Steam: ") + id);
        }
        game.Check(!Error_Occurred(), "no runtime error without Steam: " + Error_LastText());

        std::string error;
        FakeSteamScript* steam = game_test::StartStandInSteam(error);
        if (steam == nullptr) return game.Check(false, "the stand-in Steam starts: " + error);
        // Marks one achievement as held before the script runs, so that the script finds it
        // already granted.
        steam->achievements["OPERA"] = true;
        // CHAPTER1 was also tried without Steam above. The call expected below shows that the
        // failed attempt was not remembered as a grant.
        for (const char* id : {"CHAPTER1", "OPERA"}) Game_RunScript(ksl_Script_unlock_steam_achievement, globals, globals, id);
        // Looks for the call itself with its argument; the next check reads the result back
        // through the game's own function.
        game.Check(steam->Called("SetAchievement:CHAPTER1"), "a new achievement is set");
        game.Check(CallNamed(globals, "steam_get_achievement", "CHAPTER1").True(), "and then reads as held");
        game.Check(!steam->Called("SetAchievement:OPERA"), "one the account holds is not set again");
        game.Check(!Error_Occurred(), "no runtime error with Steam: " + Error_LastText());
    });
}

}  // namespace
