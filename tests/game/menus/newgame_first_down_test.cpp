// The new-game menu's highlight as a person sees it, every frame drawn and keys held through the
// window's input path: on the first visit of a session the first Down, 0.4 s after the menu is
// drawn, shows the highlight on Level select; with a save whose last chapter was the hard game's
// new game plus the menu opens on Hard game, and the first Down, 2.6 s after it is drawn, goes
// round to Normal game; a second Down at once after it is not taken, one a quarter of a second
// later shows Level select.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace newgame_first_down {
namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkDown = 40;
constexpr int kStepsPerSecond = 60;
// The menu's items, top to bottom, each a title with a subtitle under it: the rows the menu draws
// them in (the room's middle, 540, plus 20, 175 and 330), each band holding both lines.
constexpr int kItemTop[] = {560, 715, 870};
constexpr int kItemBand = 140;
constexpr int kItems = 3;
// A menu is legible from this alpha on.
constexpr double kLegible = 0.5;
// The fewest pixels of the highlight's colour that show an item highlighted.
constexpr int kHighlightPixels = 500;
constexpr int kNone = -1;

void SetGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }


// The item the drawn window shows in the palette's highlight colour, kNone when none or more than
// one is.
int DrawnHighlight(GameChild& game)
{
    const menu_test::DrawnWindow window = menu_test::DrawWindow();
    if (window.pixels.empty()) return game.Check(false, "the window is read"), kNone;
    const uint32_t highlight = menu_test::PaletteInk(palette::wallPaintedColor);
    int shown = kNone;
    for (int item = 0; item < kItems; ++item) {
        int pixels = 0;
        for (int y = kItemTop[item]; y < kItemTop[item] + kItemBand; ++y)
            for (int x = 0; x < window.width; ++x) pixels += window.Colour(x, y) == highlight ? 1 : 0;
        if (pixels < kHighlightPixels) continue;
        if (shown != kNone) return kNone;
        shown = item;
    }
    return shown;
}

// Enter on the title's "new game" once the title takes it, then frames until the menu is drawn
// legibly; the menu, or null.
CInstance* OpenTheMenu(GameChild& game)
{
    CInstance* title = game.Find(obj::obj_title);
    CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
    if (!menu) return game.Check(false, "the title and its new-game menu"), nullptr;
    for (int frame = 0; frame < 2 * kStepsPerSecond && menu_test::Text(title, slot::currentScreen) != menu_test::Quoted("title");
         ++frame)
        game.RunFrames(1);
    game.RunFrames(kStepsPerSecond);
    menu_test::TapThroughWindow(game, kVkEnter);
    const auto drawn = [menu] { return Var(menu, slot::active) == 1 && Var(menu, slot::alpha) >= kLegible; };
    for (int frame = 0; frame < 2 * kStepsPerSecond && !drawn(); ++frame) game.RunFrames(1);
    if (!drawn()) return game.Check(false, "the new-game menu is drawn"), nullptr;
    return menu;
}

TEST(NewGameMenu, TheFirstDownMovesTheDrawnHighlightFromWhereTheMenuOpens)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!menu_test::EnterIntroLoaded(game)) return;
            SetGlobal(global::chapter1_unlocked, 1);
            SetGlobal(global::chapter2_unlocked, 1);
            SetGlobal(global::chapter3_unlocked, 1);
            for (const int32_t notice : {global::unlock_1_notice, global::unlock_2_notice, global::unlock_3_notice}) SetGlobal(notice, 1);
            // Nothing played, the menu opens on Normal game; with the hard game's new game plus played
            // last it opens on Hard game, and Down from the last item goes round to the first.
            const struct {
                double lastChapter;
                int opensOn, framesBeforeDown, afterDown;
                const char* what;
            } visits[] = {{-1, 0, kStepsPerSecond * 2 / 5, 1, "nothing played, the first Down 0.4 s after the menu is drawn"},
                          {5, 2, kStepsPerSecond * 13 / 5, 0, "new game plus played last, the first Down 2.6 s after it is drawn"}};
            for (const auto& visit : visits) {
                SetGlobal(global::last_chapter, visit.lastChapter);
                if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, std::string(visit.what) + ": the title room");
                if (!OpenTheMenu(game)) return;
                game.CheckEqual(DrawnHighlight(game), visit.opensOn, std::string(visit.what) + ": the item the menu opens on");
                game.RunFrames(visit.framesBeforeDown);
                menu_test::TapThroughWindow(game, kVkDown);
                game.CheckEqual(DrawnHighlight(game), visit.afterDown, std::string(visit.what) + ": the item highlighted after it");
            }
            // Keys move the highlight only once a sixth of a second has passed since its last move.
            menu_test::TapThroughWindow(game, kVkDown);
            game.CheckEqual(DrawnHighlight(game), 0, "a second Down a tap after the first: still Normal game");
            game.RunFrames(kStepsPerSecond / 4);
            menu_test::TapThroughWindow(game, kVkDown);
            game.CheckEqual(DrawnHighlight(game), 1, "a Down a quarter of a second later shows Level select");
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});   // the title's draw fades the menu in; the highlight is read from the window
}

}  // namespace
}  // namespace newgame_first_down
