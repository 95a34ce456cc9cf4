// Tutorial 2's words as a person reads them in its room: English shows the tutorial's picture of
// "GET THE GHOST, PUSH THE DOT", another language its own line of the language file in the
// language's font. The prompt is drawn by its own draw event, fully faded in, and its ink read from
// the pixels: the widest gaps in its ink, as many as the words have spaces, stand where they stand
// in the same words rendered by the font reader, and the ink keeps the rendering's proportions.
// Other words, or none, put those gaps elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../../tools/font_sheet_reader.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/value_string.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "game/manifest_fonts.h"
#include "game/menus/menu_test_kit.h"

namespace tutorial_words {
namespace {

using game_test::GameChild;
namespace obj = game_object;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr int kFramesToStart = 240;
// The prompt fades in over three seconds, half a second after the room starts (at 120 steps a second).
constexpr int kFramesToFadeIn = 600;
constexpr double kFadedIn = 0.999;
// A pixel is ink from half the brightness of the brightest one on.
constexpr double kInkBrightness = 0.5;
// How far a gap's middle may stand from where the rendering puts it, as a share of the words'
// width, and how far the words' height to width may be from the rendering's.
constexpr double kGapTolerance = 0.015;
constexpr double kProportionTolerance = 0.08;
// The font the tutorial's picture draws its words in.
constexpr const char* kPictureFont = "font_patua60";
constexpr const char16_t* kPictureWords = u"GET THE GHOST, PUSH THE DOT";

// Ink along a line of words: for each column whether it holds ink, and the words' height.
struct Columns {
    std::vector<bool> inked;
    int height = 0;
};

// The middles of the `count` widest inkless runs of columns, left to right, as shares of the
// columns' width: between words that many spaces apart, the gaps between them.
std::vector<double> WordGaps(const Columns& columns, size_t count)
{
    struct Run {
        int start, end;
    };
    std::vector<Run> runs;
    const int width = int(columns.inked.size());
    for (int x = 0; x < width;) {
        if (columns.inked[size_t(x)]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && !columns.inked[size_t(x)]) ++x;
        runs.push_back({start, x});
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.end - a.start > b.end - b.start; });
    runs.resize(std::min(runs.size(), count));
    std::vector<double> gaps;
    for (const Run& run : runs) gaps.push_back((run.start + run.end) / 2.0 / width);
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

std::string Shares(const std::vector<double>& shares)
{
    std::string text;
    for (const double share : shares) text += std::to_string(share).substr(0, 5) + " ";
    return text;
}

// The prompt's ink in the picture, cut to its bounds; no columns when it drew none.
Columns DrawnColumns(const menu_test::Picture& picture, const menu_test::Band& room)
{
    const menu_test::Block block = picture.Read(room);
    const auto brightness = [](uint32_t c) { return std::max({menu_test::Red(c), menu_test::Green(c), menu_test::Blue(c)}); };
    int brightest = 0;
    for (int y = room.top; y < room.bottom; ++y)
        for (int x = room.left; x < room.right; ++x) brightest = std::max(brightest, brightness(block.At(x, y)));
    if (brightest == 0) return {};
    menu_test::Band ink{room.right, -1, room.left - 1, -1};
    const auto inked = [&](int x, int y) { return brightness(block.At(x, y)) >= brightest * kInkBrightness; };
    for (int y = room.top; y < room.bottom; ++y)
        for (int x = room.left; x < room.right; ++x)
            if (inked(x, y)) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    Columns columns{std::vector<bool>(size_t(ink.right - ink.left + 1), false), ink.bottom - ink.top + 1};
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (inked(x, y)) columns.inked[size_t(x - ink.left)] = true;
    return columns;
}

Columns RenderedColumns(const font_sheet::Line& line)
{
    Columns columns{std::vector<bool>(size_t(line.width), false), line.height};
    for (int32_t y = 0; y < line.height; ++y)
        for (int32_t x = 0; x < line.width; ++x)
            if (line.At(x, y) >= 255 * kInkBrightness) columns.inked[size_t(x)] = true;
    return columns;
}

struct Case {
    const char* language;
    bool picture;   // English shows the picture; the others their line in font_42
};

TEST(TutorialWords, TutorialTwosWordsAreDrawnInItsRoomAsTheirFontRendersThem)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        const std::map<std::string, std::string> files = manifest_fonts::FontFiles();
        const Case cases[] = {{"english", true}, {"french", false}, {"russian", false}};
        for (const Case& c : cases) {
            const std::string what = std::string(c.language) + ": tutorial 2";
            // The language as the options set it: the languages object reads its texts and fonts afresh.
            Cell_Set(Global_Cell(global::language), c.language);
            CInstance* holder = game.Find(obj::obj_languages);
            if (!holder) {
                game.Check(false, what + ": the languages object");
                continue;
            }
            Game_RunScript(ksl_Script_language_refresh, holder, holder);
            if (!game.EnterRoom(game_room::room_ghost_push_tut) || !level_play::WaitForActive(game, kFramesToStart)) {
                game.Check(false, what + " comes into play");
                continue;
            }
            CInstance* prompt = game.Find(obj::obj_tut_mergeghost);
            CInstance* languages = game.Find(obj::obj_languages);
            if (!prompt || !languages) {
                game.Check(false, what + ": its prompt and the languages object");
                continue;
            }
            for (int frame = 0; frame < kFramesToFadeIn && Self_Real(prompt, slot::alpha) < kFadedIn; ++frame) game.RunFrames(1);
            game.Check(Self_Real(prompt, slot::alpha) >= kFadedIn, what + ": the prompt fades in");

            const int32_t font = c.picture ? Font_Find(kPictureFont) : int32_t(Self_Real(languages, slot::font_42));
            CFontCL* drawnIn = Font_Get(font);
            if (!drawnIn || !files.count(Font_GetName(font))) {
                game.Check(false, what + ": its font and the font's file");
                continue;
            }
            const std::string& file = files.at(Font_GetName(font));
            const std::u16string words =
                c.picture ? kPictureWords : manifest_fonts::Characters(ScriptValue_GetText(Self_Cell(languages, slot::tutorial_text_0 + 1)));
            const font_sheet::Line rendered = font_sheet::RenderLine(file, drawnIn->size, words);
            if (!rendered.ok) {
                game.Check(false, what + ": the words rendered by the font reader");
                continue;
            }

            const menu_test::Band room{0, 0, int(Builtin_Real(any, game_variable::room_width)),
                                       int(Builtin_Real(any, game_variable::room_height))};
            menu_test::Picture picture(any, room.right, room.bottom);
            picture.Draw([&] { ksl_Object_obj_drawnText_parent_Draw_0(prompt, prompt); });
            const Columns drawn = DrawnColumns(picture, room);
            if (drawn.inked.empty()) {
                game.Check(false, what + ": its words are drawn");
                continue;
            }
            const Columns wanted = RenderedColumns(rendered);
            const size_t spaces = size_t(std::count(words.begin(), words.end(), u' '));
            const std::vector<double> drawnGaps = WordGaps(drawn, spaces);
            const std::vector<double> wantedGaps = WordGaps(wanted, spaces);
            const std::string gaps = " (drawn " + Shares(drawnGaps) + "; rendered " + Shares(wantedGaps) + ")";
            game.CheckEqual(double(wantedGaps.size()), double(spaces), what + ": the rendering's gaps between its words" + gaps);
            game.CheckEqual(double(drawnGaps.size()), double(spaces), what + ": the gaps between its words" + gaps);
            for (size_t n = 0; n < std::min(drawnGaps.size(), wantedGaps.size()); ++n)
                game.CheckNear(drawnGaps[n], wantedGaps[n], kGapTolerance, what + ": gap " + std::to_string(n + 1) + gaps);
            const double drawnProportion = double(drawn.height) / double(drawn.inked.size());
            const double wantedProportion = double(wanted.height) / double(wanted.inked.size());
            game.CheckNear(drawnProportion / wantedProportion, 1.0, kProportionTolerance,
                           what + ": its height to its width (" + std::to_string(drawn.height) + " by " +
                               std::to_string(drawn.inked.size()) + ")");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
}  // namespace tutorial_words
