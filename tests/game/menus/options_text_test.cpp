// The options' rows as a person sees them, read off the drawn window: each row's words stand at
// their font's size, a point being 1/72 inch at 96 pixels per inch (font_16 is 21.3 pixels per
// em), in the full window and, once the options have made the window smaller, at the smaller
// window's share of that. Each row's words are looked for in their own row's band: words cut by the
// band, or a neighbour's running into it, come out of the wrong height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../../tools/font_sheet_reader.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value_string.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/manifest_fonts.h"
#include "game/menus/menu_input.h"
#include "game/menus/menu_test_kit.h"

namespace options_text {
namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Var;
using namespace menu_input;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int kStepsPerSecond = 60;
constexpr double kRoomWidth = 1920;
// The smaller window the options offer, chosen with the resolution row.
constexpr double kSmallerWidth = 1280;
// The title's menu lines: "new game", "options", "quit".
constexpr double kOptionsLine = 1;
// The options' rows lie 25 pixels apart in the room: a row's words keep inside that band.
constexpr double kRowPitch = 25;
// Labels end 50 pixels left of the room's centre, values start at it, command rows are centred 30
// pixels left of it.
constexpr double kLabelEnd = -50, kCommandCentre = -30;
// A pixel is the rows' ink when it lies at least this share of the way from the ground to one of
// the rows' two colours: the shapes drifting behind the menu, in a colour close to the rows' own at
// a third of its opacity, come no nearer than three quarters of the way even where they overlap.
constexpr double kInkShare = 0.8;
// How far the drawn words may differ from their own rendering, in window pixels: a row or column
// of pixels at each edge that the window's sampling, and its filtering, may add or drop.
constexpr double kSizeTolerance = 3;

enum class Align { Right, Left, Centre };

struct Row {
    const char* what;
    double dy;   // below the menu's y
    Align align;
    double x;   // from the room's centre
    std::string text;
};

std::string Words(const ScriptValue& value)
{
    const char* text = value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr;
    return text ? text : "";
}

std::string Number(double value) { return std::to_string(int(value)); }

// The rows checked, with the texts they show now.
std::vector<Row> Rows(CInstance* options, CInstance* languages)
{
    const auto text = [&](int n) { return Words(Self_Cell(languages, slot::options_text_0 + n)); };
    const std::string resolution = Number(Global_Real(global::game_window_width)) + " x " + Number(Global_Real(global::game_window_height));
    return {{"the resolution's label", 60, Align::Right, kLabelEnd, text(0)},
            {"the resolution", 60, Align::Left, 0, resolution},
            {"full screen's label", 85, Align::Right, kLabelEnd, text(1)},
            {"full screen", 85, Align::Left, 0, text(Var(options, slot::fullscreen) != 0 ? 2 : 3)},
            {"the difficulty's label", 310, Align::Right, kLabelEnd, text(7)},
            {"the difficulty", 310, Align::Left, 0, Number(Global_Real(global::difficulty))},
            {"the language's label", 360, Align::Right, kLabelEnd, text(11)},
            {"the language", 360, Align::Left, 0, text(12)},
            {"the credits", 460, Align::Centre, kCommandCentre, "Credits"}};
}

int Channel(uint32_t colour, int shift) { return int((colour >> shift) & 255u); }

// How far the colour lies from the ground towards the ink, as a share of the way.
double TowardsInk(uint32_t colour, uint32_t ground, uint32_t ink)
{
    double along = 0, length = 0;
    for (const int shift : {0, 8, 16}) {
        const double step = Channel(ink, shift) - Channel(ground, shift);
        along += (Channel(colour, shift) - Channel(ground, shift)) * step;
        length += step * step;
    }
    return length > 0 ? along / length : 0;
}

struct Palette {
    uint32_t ground, wall, painted;
    bool IsInk(uint32_t colour) const
    {
        return TowardsInk(colour, ground, wall) >= kInkShare || TowardsInk(colour, ground, painted) >= kInkShare;
    }
};

uint32_t Commonest(const menu_test::DrawnWindow& window)
{
    std::map<uint32_t, int> counts;
    for (int y = 0; y < window.height; y += 4)
        for (int x = 0; x < window.width; x += 4) ++counts[window.Colour(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

// The ink's bounds in the band, inclusive; top -1 when it holds none.
menu_test::Band InkIn(const menu_test::DrawnWindow& window, const menu_test::Band& band, const Palette& palette)
{
    menu_test::Band ink{band.right, -1, band.left - 1, -1};
    for (int y = std::max(band.top, 0); y < std::min(band.bottom, window.height); ++y)
        for (int x = std::max(band.left, 0); x < std::min(band.right, window.width); ++x)
            if (palette.IsInk(window.Colour(x, y))) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// A bilinear sample of an image at (x, y) in its pixel index space (pixel k's centre at k), 0
// outside it, as a linear texture filter reads it.
template <typename Image>
double Bilinear(const Image& image, int width, int height, double x, double y)
{
    const double left = std::floor(x), top = std::floor(y), fx = x - left, fy = y - top;
    const auto at = [&](double column, double row) {
        return column < 0 || row < 0 || column >= width || row >= height ? 0.0 : double(image(int(column), int(row)));
    };
    return (at(left, top) * (1 - fx) + at(left + 1, top) * fx) * (1 - fy) +
           (at(left, top + 1) * (1 - fx) + at(left + 1, top + 1) * fx) * fy;
}

// The words as the window shows them: the font reader's line with its ink's top-left corner at
// (left, top) in the room, the room's picture scaled onto the window by `share` with the linear
// filter it is drawn with, and the bounds of the window's pixels that come out at least kInkShare
// of the way to the ink (top -1 for none).
menu_test::Band FilteredInk(const font_sheet::Line& line, double left, double top, double share)
{
    constexpr double kFullInk = 255;
    const auto room = [&](int column, int row) {
        return Bilinear([&](int x, int y) { return line.At(x, y); }, line.width, line.height, column - left, row - top);
    };
    // The room pixels round the line, one more each side for the filter's reach.
    const int roomLeft = int(std::floor(left)) - 1, roomTop = int(std::floor(top)) - 1;
    const int roomWidth = line.width + 3, roomHeight = line.height + 3;
    const auto around = [&](int x, int y) { return room(roomLeft + x, roomTop + y); };
    menu_test::Band ink{0, -1, -1, -1};
    for (int y = int(std::floor(roomTop * share)); y <= int(std::ceil((roomTop + roomHeight) * share)); ++y)
        for (int x = int(std::floor(roomLeft * share)); x <= int(std::ceil((roomLeft + roomWidth) * share)); ++x) {
            // The window pixel's centre in room pixels, and so in the room's pixel index space.
            const double roomX = (x + 0.5) / share - 0.5 - roomLeft, roomY = (y + 0.5) / share - 0.5 - roomTop;
            if (Bilinear(around, roomWidth, roomHeight, roomX, roomY) < kInkShare * kFullInk) continue;
            if (ink.top < 0) ink = {x, y, x, y};
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
        }
    return ink;
}

// Every checked row's words in the window drawn now, against the same words rendered by the font
// reader at the font's size where the row draws them, scaled to the window as the room's picture
// is (with linear filtering: a stroke thinner than the scale's step is drawn fainter, and may not
// reach the ink's share) and read with the same ink threshold.
void CheckRows(GameChild& game, CInstance* options, const std::string& window)
{
    CInstance* languages = game.Find(obj::obj_languages);
    if (!languages) return game.Check(false, window + ": the languages object");
    const int32_t font = int32_t(Var(languages, slot::font_16));
    const std::map<std::string, std::string> files = manifest_fonts::FontFiles();
    const CFontCL* drawnIn = Font_Get(font);
    if (!drawnIn || !files.count(Font_GetName(font))) return game.Check(false, window + ": font_16 and its face's file");
    const std::string& file = files.at(Font_GetName(font));
    const menu_test::DrawnWindow drawn = menu_test::DrawWindow();
    if (drawn.pixels.empty()) return game.Check(false, window + ": the window is read");
    const double share = drawn.width / kRoomWidth;
    const Palette palette{Commonest(drawn), menu_test::PaletteInk(palette::wallColor), menu_test::PaletteInk(palette::wallPaintedColor)};
    const double centre = kRoomWidth / 2, top = Builtin_Real(options, game_variable::y);
    std::u16string characters;
    for (const FontGlyph& glyph : drawnIn->Glyphs()) characters += char16_t(glyph.character);
    const int32_t baseline = font_sheet::Baseline(file, drawnIn->size, characters);
    if (baseline < 0) return game.Check(false, window + ": font_16's face opens in the font reader");
    for (const Row& row : Rows(options, languages)) {
        const std::string what = window + ", " + row.what + " \"" + row.text + "\"";
        const font_sheet::Line wanted = font_sheet::RenderLine(file, drawnIn->size, manifest_fonts::Characters(row.text));
        if (!wanted.ok) {
            game.Check(false, what + ": rendered by the font reader");
            continue;
        }
        const double anchor = centre + row.x;
        const double reach = wanted.width + kRowPitch;   // room pixels either side the words may take
        const double left = row.align == Align::Left ? anchor - kRowPitch : anchor - reach;
        const double right = row.align == Align::Right ? anchor + kRowPitch / 2 : anchor + reach;
        const menu_test::Band band{int(std::floor(left * share)), int(std::floor((top + row.dy) * share)),
                                   int(std::ceil(right * share)), int(std::floor((top + row.dy + kRowPitch) * share))};
        const menu_test::Band ink = InkIn(drawn, band, palette);
        if (ink.top < 0) {
            game.Check(false, what + ": drawn");
            continue;
        }
        // Where the line starts: right-aligned lines end at their anchor, centred ones start half
        // their advance (in whole pixels) left of it; its glyphs' tops lie at the row's y.
        const double start = row.align == Align::Right ? anchor - wanted.advance
                             : row.align == Align::Left ? anchor
                                                        : anchor - wanted.advance / 2;
        const menu_test::Band shown = FilteredInk(wanted, start + wanted.left, top + row.dy + baseline - wanted.top, share);
        if (shown.top < 0) {
            game.Check(false, what + ": the font reader's words reach the ink's share once scaled to the window");
            continue;
        }
        const std::string drawnAt = " (ink " + std::to_string(ink.left) + "," + std::to_string(ink.top) + " to " +
                                    std::to_string(ink.right) + "," + std::to_string(ink.bottom) + "; the font reader's " +
                                    std::to_string(shown.left) + "," + std::to_string(shown.top) + " to " +
                                    std::to_string(shown.right) + "," + std::to_string(shown.bottom) + ")";
        game.CheckNear(ink.bottom - ink.top + 1, shown.bottom - shown.top + 1, kSizeTolerance, what + ": its height" + drawnAt);
        game.CheckNear(ink.right - ink.left + 1, shown.right - shown.left + 1, kSizeTolerance, what + ": its width" + drawnAt);
        game.CheckNear(ink.left, shown.left, kSizeTolerance, what + ": where it starts" + drawnAt);
        game.CheckNear(ink.top, shown.top, kSizeTolerance, what + ": its top" + drawnAt);
    }
}

// Frames until the options menu is open and fully faded in; whether it is.
bool OptionsShown(GameChild& game, CInstance* options)
{
    const auto shown = [options] { return Var(options, slot::active) == 1 && Var(options, slot::alpha) >= 1; };
    for (int frame = 0; frame < 3 * kStepsPerSecond && !shown(); ++frame) game.RunFrames(1);
    game.Check(shown(), "the options are shown");
    return shown();
}

// On the title: the cursor to "options", then Enter.
bool OpenOptions(GameChild& game, CInstance* title, CInstance* options)
{
    for (int frame = 0; frame < 3 * kStepsPerSecond && menu_test::Text(title, slot::currentScreen) != menu_test::Quoted("title");
         ++frame)
        game.RunFrames(1);
    game.RunFrames(kStepsPerSecond);
    for (int tap = 0; tap < 3 && Var(title, slot::posNum) != kOptionsLine; ++tap) {
        menu_test::TapThroughWindow(game, vk_down);
        game.RunFrames(kStepsPerSecond / 4);
    }
    menu_test::TapThroughWindow(game, vk_enter);
    return OptionsShown(game, options);
}

// With the options open: the resolution row, right until the window's width is `width`; then
// Escape leaves the options, which makes the window that size, and the options are opened again.
// Whether the window drawn then is that wide.
bool ChooseWindow(GameChild& game, const menu_test::TitleMenus& menus, double width)
{
    if (Global_Real(global::game_window_width) != width) {
        for (int tap = 0; tap < 12 && Global_Real(global::game_window_width) != width; ++tap) {
            menu_test::TapThroughWindow(game, vk_right);
            game.RunFrames(kStepsPerSecond / 4);
        }
        menu_test::TapThroughWindow(game, vk_escape);
        if (!OpenOptions(game, menus.title, menus.options)) return false;
    }
    const menu_test::DrawnWindow drawn = menu_test::DrawWindow();
    game.CheckEqual(double(drawn.width), width, "the window's width");
    return drawn.width == width;
}

TEST(OptionsText, RowsStandAtTheirFontsSizeInTheFullAndTheSmallerWindow)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!menu_test::EnterIntroLoaded(game)) return;
            const menu_test::TitleMenus menus = menu_test::FindTitleMenus(game);
            if (!menus.options || !OpenOptions(game, menus.title, menus.options)) return;
            // The save file the other tests leave may hold any window size and language.
            if (ChooseWindow(game, menus, kRoomWidth)) CheckRows(game, menus.options, "1920 x 1080");
            if (ChooseWindow(game, menus, kSmallerWidth)) CheckRows(game, menus.options, "1280 x 720");
            // The save file goes back to the full window for the tests after this one: an
            // offscreen child started on a saved smaller window keeps the full back buffer.
            ChooseWindow(game, menus, kRoomWidth);
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});   // the rows are read from the drawn window
}

}  // namespace
}  // namespace options_text
