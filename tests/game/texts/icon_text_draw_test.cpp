// draw_im_text read back from a surface: icons as high as the letter M, centred on y, with no gap
// between pieces, in their own colours at the caller's image_alpha whatever the draw colour and
// alpha.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../tools/font_sheet_reader.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "game/manifest_fonts.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/texts_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Picture;
using namespace texts_test;
namespace var = game_variable;

constexpr double kRed = 255;
constexpr int kWidth = 900;
constexpr int kHeight = 200;
constexpr double kX = 20;
constexpr double kY = 100;

struct Span {
    int first = -1;
    int last = -1;
    int Length() const { return first < 0 ? 0 : last - first + 1; }
};

// An icon's pixel: the key icons are a dark cap with a white rim and white words, all with blue
// in them; the text is drawn red on black, so its pixels have none.
bool IconPixel(double pixel) { return menu_test::Blue(uint32_t(pixel)) >= 50; }

// The icon pixels of one row (or column), from the first to the last.
Span IconRow(const Picture& picture, int y)
{
    Span run;
    for (int x = 0; x < kWidth; ++x)
        if (IconPixel(picture.Pixel(x, y))) {
            if (run.first < 0) run.first = x;
            run.last = x;
        }
    return run;
}
Span IconColumn(const Picture& picture, int x)
{
    Span run;
    for (int y = 0; y < kHeight; ++y)
        if (IconPixel(picture.Pixel(x, y))) {
            if (run.first < 0) run.first = y;
            run.last = y;
        }
    return run;
}
// Text pixels: lit but not an icon's.
Span TextRow(const Picture& picture, int fromX, int toX)
{
    Span run;
    for (int y = int(kY) - 20; y < int(kY) + 20; y += 2)
        for (int x = fromX; x < toX; ++x) {
            const double pixel = picture.Pixel(x, y);
            if (pixel == 0 || IconPixel(pixel)) continue;
            if (run.first < 0 || x < run.first) run.first = x;
            if (x > run.last) run.last = x;
        }
    return run;
}

TEST(IconText, IconsAreAsHighAsTheLetterMCentredOnTheLineAndFollowEachOtherWithoutGaps)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = StartInIntro(game);
        if (!self) return;
        Picture picture(self, kWidth, kHeight);
        double drawAlpha = 1;
        double imageAlpha = 1;
        const auto draw = [&](const char* text) {
            picture.Draw([&] {
                Blank(self, kWidth, kHeight);
                CallNamed(self, "draw_set_font", game_font::font_patua36);
                CallNamed(self, "draw_set_halign", 0);
                CallNamed(self, "draw_set_valign", 1);
                CallNamed(self, "draw_set_colour", kRed);
                CallNamed(self, "draw_set_alpha", drawAlpha);
                Builtin_SetReal(self, var::image_alpha, imageAlpha);
                Game_RunScript(ksl_Script_draw_im_text, self, self, kX, kY, text);
            });
        };
        CallNamed(self, "draw_set_font", game_font::font_patua36);
        const double h = CallNamed(self, "string_height", "M").Real();
        const double hold = CallNamed(self, "string_width", "Hold ").Real();
        const double after = CallNamed(self, "string_width", " to move slower").Real();
        game.Check(h > 20, "the font has a height: " + std::to_string(h));

        draw("Hold [[PS4_R2]] to move slower");
        const Span row = IconRow(picture, int(kY));
        game.CheckNear(row.first, kX + hold, 1.5, "the icon starts where the first piece ends");
        game.CheckNear(row.Length(), h, 2, "the icon is H wide");
        const Span column = IconColumn(picture, (row.first + row.last) / 2);
        game.CheckNear(column.Length(), h, 2, "the icon is H high");
        game.CheckNear((column.first + column.last + 1) / 2.0, kY, 1.5, "its middle lies on y");
        const Span text = TextRow(picture, row.last + 1, kWidth);
        const double space = CallNamed(self, "string_width", " ").Real();
        game.Check(text.first >= row.last && text.first <= row.last + space + 6,
                   "the rest follows the icon at once: " + std::to_string(text.first - row.last));
        game.Check(text.last <= row.last + 2 + after, "and takes its own width");
        game.Check(TextRow(picture, 0, int(kX) - 1).Length() == 0, "nothing before x");

        draw("[[VK_W]][[VK_A]][[VK_S]][[VK_D]]");
        const Span keys = IconRow(picture, int(kY));
        game.CheckNear(keys.first, kX, 1.5, "the first key starts at x");
        game.CheckNear(keys.Length(), 4 * h, 3, "four keys side by side");
        int gaps = 0;
        for (int x = keys.first; x <= keys.last; ++x) gaps += IconPixel(picture.Pixel(x, int(kY))) ? 0 : 1;
        game.Check(gaps <= 4, "no gap between the keys: " + std::to_string(gaps));

        draw("[[VK_A]][[GEST_SWIPE_BTM_LEFT]][[VK_B]]");
        game.CheckNear(IconRow(picture, int(kY)).Length(), 2 * h, 3, "the empty gesture icon takes no width");

        // Icons take image_alpha, text the draw alpha.
        drawAlpha = 0;
        draw("Hold [[PS4_R2]] to move slower");
        game.Check(IconRow(picture, int(kY)).Length() > 0, "draw alpha 0: the icon shows");
        game.CheckEqual(TextRow(picture, 0, kWidth).Length(), 0, "draw alpha 0: no text");
        drawAlpha = 1;
        imageAlpha = 0;
        draw("Hold [[PS4_R2]] to move slower");
        game.CheckEqual(IconRow(picture, int(kY)).Length(), 0, "image_alpha 0: no icon");
        game.Check(TextRow(picture, 0, kWidth).Length() > 0, "image_alpha 0: the text shows");
        imageAlpha = 1;

        // Plain texts and markers that are no tokens are drawn as text.
        // Drawn as text: as wide as the words' ink in the font's own rendering (their advance less
        // the margins of the first and last letters).
        const std::string face = manifest_fonts::FontFiles()["font_patua36"];
        const int32_t points = Font_Get(game_font::font_patua36)->size;
        const auto inkWidth = [&](const std::u16string& text) { return font_sheet::RenderLine(face, points, text).width; };
        draw("Press jump");
        game.CheckNear(TextRow(picture, 0, kWidth).Length(), inkWidth(u"Press jump"), 4, "a text without tokens is drawn as text");
        draw("[[NOPE]] x");
        game.CheckEqual(IconRow(picture, int(kY)).Length(), 0, "a marker that is no token draws no icon");
        game.CheckNear(TextRow(picture, 0, kWidth).Length(), inkWidth(u"[[NOPE]] x"), 4, "but its text");
    });
}

}  // namespace
