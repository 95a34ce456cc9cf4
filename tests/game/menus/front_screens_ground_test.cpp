// The front screens as a person sees them, every frame drawn: the title, the new-game menu, the
// chapter hub with each chapter highlighted, chapter 1's select, the hard-game select and its
// new-game-plus mode, and the options. The title lays its background picture over the room on each
// of them; on each the window shows the palette's ground as its commonest colour, and the screen's
// lines and words in the palette's wall colours, as that palette's blend draws them on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace front_screens {
namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Var;
using namespace chapter_test;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// The window is looked at in a grid of every fourth pixel each way.
constexpr int kGrid = 4;
// A colour stands out from the ground when one channel differs from it by this much.
constexpr int kStandsOut = 80;
// The least number of grid points a screen's lines and words cover (the fewest in the palette's
// colours are the options' rows, some 300).
constexpr int kLeastInk = 150;
// How long a fade or a palette's change may take, in frames (the hard-game select fades in over
// ten seconds).
constexpr int kMostFrames = 660;
// A fade that adds its steps up reaches 1 only within rounding.
constexpr double kFadedIn = 0.999;
// The title's menu text is drawn whole from this fade offset on (it is drawn at 1.25 above it).
constexpr double kTitleTextShown = -0.25;

uint32_t Rgb(int red, int green, int blue) { return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16; }

bool StandsOut(uint32_t colour, uint32_t ground)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(int((colour >> shift) & 255u) - int((ground >> shift) & 255u)) >= kStandsOut) return true;
    return false;
}

// Runs frames until `shown` holds, `kMostFrames` at the most; whether it holds.
bool Until(GameChild& game, const std::function<bool()>& shown, const std::string& what)
{
    for (int frame = 0; frame < kMostFrames && !shown(); ++frame) game.RunFrames(1);
    if (!shown()) game.Check(false, what + " is shown within " + std::to_string(kMostFrames) + " frames");
    return shown();
}

// The window drawn now, against the palette of `roomType` whose ground is `ground` (the palette's
// bgColor, as its table gives it).
void Look(GameChild& game, const std::string& screen, double roomType, uint32_t ground)
{
    if (!Until(game, [&] { return menu_test::PaletteColour(palette::bgColor) == ground; }, screen + ": the palette's ground")) return;
    game.CheckEqual(Global_Real(global::room_type), roomType, screen + ": the room type");

    const menu_test::DrawnWindow window = menu_test::DrawWindow();
    if (window.pixels.empty()) return game.Check(false, screen + ": the window is read");
    std::map<uint32_t, int> counts;
    for (int y = 0; y < window.height; y += kGrid)
        for (int x = 0; x < window.width; x += kGrid) ++counts[window.Colour(x, y)];
    uint32_t commonest = 0;
    int commonestCount = 0;
    for (const auto& [colour, count] : counts)
        if (count > commonestCount) commonest = colour, commonestCount = count;
    game.CheckEqual(commonest, ground, screen + ": the commonest colour of the window");

    const uint32_t wall = menu_test::PaletteInk(palette::wallColor);
    const uint32_t painted = menu_test::PaletteInk(palette::wallPaintedColor);
    int standingOut = 0, inPalette = 0;
    for (const auto& [colour, count] : counts) {
        standingOut += StandsOut(colour, ground) ? count : 0;
        inPalette += colour == wall || colour == painted ? count : 0;
    }
    std::fprintf(stderr, "%s: %d points stand out, %d in the wall colours\n", screen.c_str(), standingOut, inPalette);
    game.Check(standingOut >= kLeastInk, screen + ": the screen's lines and words stand out from the ground (" +
                                             std::to_string(standingOut) + " points)");
    game.Check(inPalette >= kLeastInk, screen + ": the lines and words in the palette's wall colours (" +
                                           std::to_string(inPalette) + " points)");
}

// One tap of the key, then the frames a person takes before the next (past every screen's repeat
// delay).
void TapAndLook(GameChild& game, CInstance* any, int32_t key)
{
    menu_test::Tap(game, any, key);
    game.RunFrames(20);
}

CInstance* HeldBy(CInstance* holder, int32_t variable) { return Instance_FindById(int32_t(Var(holder, variable))); }

TEST(FrontScreens, EachShowsItsPalettesGroundWithItsWordsOnIt)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!menu_test::EnterIntroLoaded(game)) return;
            CInstance* title = game.Find(obj::obj_title);
            CInstance* menu = title ? HeldBy(title, slot::newgame_select) : nullptr;
            CInstance* options = title ? HeldBy(title, slot::options_select) : nullptr;
            CInstance* words = game.Find(obj::obj_gelshape_title);
            if (!menu || !options || !words) return game.Check(false, "the title, its menus and its words");
            Unlock(1, 1, 1);
            SetGlobal(global::hard_game_opening, 1);
            SetGlobal(global::last_chapter, -1);
            ClearNotices(game, menu);
            // The palettes' grounds (bgColor) as their tables give them.
            const uint32_t dark = Rgb(28, 1, 53), pale = Rgb(227, 254, 202), red = Rgb(255, 0, 0);
            const uint32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);

            const auto onTheTitle = [&] {
                return menu_test::Text(title, slot::currentScreen) == menu_test::Quoted("title") && Var(title, slot::alpha) >= kTitleTextShown &&
                       Var(words, slot::alpha) >= kFadedIn && Var(words, slot::fade_from_black) == 0;
            };
            if (!Until(game, onTheTitle, "the title")) return;
            Look(game, "the title", 0, dark);

            TapAndLook(game, title, kVkEnter);
            if (!Until(game, [&] { return Var(menu, slot::active) == 1 && Var(menu, slot::alpha) >= kFadedIn; }, "the new-game menu")) return;
            Look(game, "the new-game menu", 0, dark);

            TapAndLook(game, title, kVkDown);
            TapAndLook(game, title, kVkEnter);
            const auto hub = [&] { return game.Find(obj::obj_softmode_chapter_controller); };
            if (!Until(game, [&] { return hub() && Var(hub(), slot::active) == 1 && Var(hub(), slot::grow) == 0; }, "the hub")) return;
            for (int press = 0; press < 3 && Var(hub(), slot::current_pos) > 0; ++press) TapAndLook(game, title, kVkLeft);
            const struct {
                const char* screen;
                double roomType;
                uint32_t ground;
            } chapters[] = {{"the hub on chapter 1", 0, dark}, {"the hub on chapter 2", 1, pale}, {"the hub on chapter 3", 40, red}};
            for (const auto& chapter : chapters) {
                Look(game, chapter.screen, chapter.roomType, chapter.ground);
                TapAndLook(game, title, kVkRight);
            }
            for (int press = 0; press < 3 && Var(hub(), slot::current_pos) > 0; ++press) TapAndLook(game, title, kVkLeft);
            TapAndLook(game, title, kVkEnter);
            CInstance* select = SelectOf(hub(), 0);
            if (!select || !Until(game, [&] { return Var(select, slot::active) == 1 && Var(select, slot::alpha) >= kFadedIn; }, "chapter 1's select"))
                return;
            Look(game, "chapter 1's select", 0, dark);

            TapAndLook(game, title, kVkEscape);
            TapAndLook(game, title, kVkEscape);
            if (!Until(game, [&] { return Var(menu, slot::active) == 1 && Var(menu, slot::chapter_active) == 0; }, "the new-game menu again"))
                return;
            TapAndLook(game, title, kVkDown);
            TapAndLook(game, title, kVkEnter);
            const auto hard = [&] { return game.Find(obj::obj_hardgame_select); };
            if (!Until(game, [&] { return hard() && Var(hard(), slot::active) == 1 && Var(hard(), slot::alpha) >= kFadedIn; }, "the hard-game select"))
                return;
            Look(game, "the hard-game select", 8, black);
            TapAndLook(game, title, kVkSpace);
            Look(game, "the hard-game select in new game plus", 9, white);

            TapAndLook(game, title, kVkEscape);
            TapAndLook(game, title, kVkEscape);
            if (!Until(game, onTheTitle, "the title again")) return;
            TapAndLook(game, title, kVkDown);
            TapAndLook(game, title, kVkEnter);
            if (!Until(game, [&] { return Var(options, slot::active) == 1 && Var(options, slot::alpha) >= kFadedIn; }, "the options")) return;
            Look(game, "the options", 0, dark);
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});   // what the title draws, its fades and its picture, is what is looked at
}

}  // namespace
}  // namespace front_screens
