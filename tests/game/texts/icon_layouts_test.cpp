// Button icons in each button layout, read from the line draw_im_text draws: a multi-frame icon
// shows the button of the layout its frame belongs to (the PlayStation pad's, the Xbox pad's, the
// keyboard's, then those three in inverted colours), the very picture of the one-frame icon of that
// button; and every token of the game's texts, drawn in the keyboard layout and in the gamepad
// layout, shows its layout's button.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/story/story_assets.h"
#include "game/texts/languages_world.h"
#include "game/texts/texts_test_kit.h"

namespace icon_layouts {

using namespace game_test;
using namespace texts_test;

constexpr int kGamepadLayout = 0;    // what obj_globalvars sets while gamepad 0 is connected
constexpr int kKeyboardLayout = 2;   // and otherwise
constexpr int kLooks = 3;            // PlayStation, Xbox, keyboard; the frames after them are inverted

// The multi-frame icons and the one-frame icons whose pictures their frames show.
const struct {
    const char* token;
    int frames;
    const char* looks[kLooks];
} kMultiFrame[] = {
    {"[[PS4_R2]]", 3, {"[[PS3_R2]]", "[[XBOXONE_RT]]", "[[VK_SHIFT]]"}},
    {"[[PS4_TRIANGLE]]", 6, {"[[PS3_TRIANGLE]]", "[[XBOXONE_Y]]", "[[VK_SPACE]]"}},
    {"[[PS4_X]]", 6, {"[[PS3_X]]", "[[XBOXONE_A]]", "[[VK_ENTER]]"}},
    {"[[PS4_DPAD_LEFT]]", 6, {"[[PS3_DPAD_LEFT]]", "[[XBOXONE_DPAD_LEFT]]", "[[VK_LEFT]]"}},
    {"[[PS4_DPAD_RIGHT]]", 6, {"[[PS3_DPAD_RIGHT]]", "[[XBOXONE_DPAD_RIGHT]]", "[[VK_RIGHT]]"}},
};

// The texts the game's code hands the icon drawer; the others come from the language file.
const char* const kCodeTexts[] = {
    "Hold [[PS4_R2]] to move slower",                    // the move-slower prompt
    "[[VK_W]][[VK_A]][[VK_S]][[VK_D]]",                  // the paint prompt
    "[[VK_Z]][[VK_Q]][[VK_S]][[VK_D]]",                  // the paint prompt in French
    "[[VK_UP]] [[VK_DOWN]] [[VK_LEFT]] [[VK_RIGHT]]",    // the detach prompt
    "[[PS4_SQUARE]] ",                                   // the level's continue line
};

// The frame of the icons that draw_im_text draws from now on, as obj_globalvars' step sets it.
void UseLayout(int layout) { Cell_Set(Global_Cell(global_slot::button_layout), double(layout)); }

// Every "[[...]]" of the texts.
std::set<std::string> TokensOf(const std::vector<std::string>& texts)
{
    std::set<std::string> tokens;
    for (const std::string& text : texts)
        for (size_t at = text.find("[["); at != std::string::npos; at = text.find("[[", at + 2)) {
            const size_t end = text.find("]]", at);
            if (end == std::string::npos) break;
            tokens.insert(text.substr(at, end + 2 - at));
        }
    return tokens;
}

// The icon's pixels as draw_im_text draws the token alone in the layout.
class IconReader {
    static constexpr int kPictureWidth = 200;
    static constexpr int kPictureHeight = 120;
    static constexpr double kIconX = 20;
    static constexpr double kIconY = 60;
    static constexpr double kBmNormal = 0;

public:
    explicit IconReader(CInstance* self) : m_self(self), m_picture(self, kPictureWidth, kPictureHeight)
    {
        CallNamed(self, "draw_set_font", game_font::font_patua60);
        m_size = int(CallNamed(self, "string_height", "M").Real());
    }
    int Size() const { return m_size; }
    std::vector<uint32_t> Read(const std::string& token, int layout)
    {
        UseLayout(layout);
        m_picture.Draw([&] {
            Blank(m_self, kPictureWidth, kPictureHeight);
            DrawIconText(m_self, game_font::font_patua60, kWhite, kBmNormal, kIconX, kIconY, token);
        });
        return IconPixels(m_picture, int(kIconX), int(kIconY) - m_size / 2, m_size);
    }

private:
    CInstance* m_self;
    menu_test::Picture m_picture;
    int m_size = 0;
};

// An icon shows a picture: more than one colour, most of its square lit.
bool ShowsAPicture(const std::vector<uint32_t>& pixels)
{
    std::set<uint32_t> colours;
    size_t lit = 0;
    for (uint32_t pixel : pixels) {
        lit += pixel != 0 ? 1 : 0;
        colours.insert(pixel);
    }
    return lit >= pixels.size() / 2 && colours.size() >= 2;
}

TEST(IconLayouts, EachFrameOfAMultiFrameIconShowsTheButtonOfItsLayout)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = StartInIntro(game);
        if (!self) return;
        IconReader icons(self);
        game.Check(icons.Size() > 30, "the icons are large enough to compare: " + std::to_string(icons.Size()));
        for (const auto& row : kMultiFrame) {
            const HeldValue sprite = Game_RunScript(ksl_Script_get_im_sprite, self, self, row.token);
            game.CheckEqual(CallNamed(self, "sprite_get_number", sprite).Real(), double(row.frames),
                            std::string(row.token) + "'s frames");
            std::vector<std::vector<uint32_t>> shown;
            for (int frame = 0; frame < row.frames; ++frame) {
                const char* look = row.looks[frame % kLooks];
                const std::string what = std::string(row.token) + " in layout " + std::to_string(frame);
                shown.push_back(icons.Read(row.token, frame));
                game.Check(ShowsAPicture(shown.back()), what + " shows a picture");
                game.CheckEqual(DifferingPixels(shown.back(), icons.Read(look, kGamepadLayout), frame >= kLooks), 0,
                                what + " shows " + look + (frame >= kLooks ? " inverted" : ""));
            }
            // The keyboard's key looks apart from the pads' buttons (the two pads' d-pads are alike).
            for (int pad = 0; pad < kKeyboardLayout; ++pad)
                game.Check(DifferingPixels(shown[kKeyboardLayout], shown[size_t(pad)]) > icons.Size() * icons.Size() / 20,
                           std::string(row.token) + ": the key looks apart from layout " + std::to_string(pad));
        }
    });
}

TEST(IconLayouts, EveryTokenOfTheGamesTextsShowsTheButtonOfTheKeyboardAndOfTheGamepadLayout)
{
    std::vector<std::string> texts(std::begin(kCodeTexts), std::end(kCodeTexts));
    texts.push_back(texts_kit::ShippedLanguageFile());
    const std::set<std::string> tokens = TokensOf(texts);
    ASSERT_GE(tokens.size(), 15u) << "the texts hold the game's tokens";
    ExpectInGameChild([&](GameChild& game) {
        CInstance* self = StartInIntro(game);
        if (!self) return;
        IconReader icons(self);
        for (const std::string& token : tokens) {
            game.CheckEqual(Game_RunScript(ksl_Script_is_im_string, self, self, token.c_str()).Real(), 1.0,
                            token + " is a token");
            const char* const* looks = nullptr;
            for (const auto& row : kMultiFrame)
                if (token == row.token) looks = row.looks;
            for (int layout : {kKeyboardLayout, kGamepadLayout}) {
                const std::string what = token + " in layout " + std::to_string(layout);
                const std::vector<uint32_t> shown = icons.Read(token, layout);
                game.Check(ShowsAPicture(shown), what + " shows a picture");
                // A one-frame icon is its own button in every layout.
                const std::string look = looks ? looks[layout] : token;
                game.CheckEqual(DifferingPixels(shown, icons.Read(look, kGamepadLayout)), 0, what + " shows " + look);
            }
        }
    });
}

// The text with every "[[...]]" replaced by `with`.
std::string TokensReplaced(std::string text, const std::string& with)
{
    for (size_t at = text.find("[["); at != std::string::npos; at = text.find("[[", at + with.size())) {
        const size_t end = text.find("]]", at);
        if (end == std::string::npos) break;
        text.replace(at, end + 2 - at, with);
    }
    return text;
}

constexpr int kNoticeReach = 400;   // the skip notice's line lies within this square from its start

// The hard game's opening is skipped with the pad's bottom face button only (a first press shows
// the notice, a second one skips), so its notice shows that button.
TEST(IconLayouts, TheSkipNoticeShowsThePadButtonThatSkips)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = StartInIntro(game);
        if (!self) return;
        CInstance* languages = game.Find(game_object::obj_languages);
        CInstance* square = Create(self, story_asset::obj_drawn_vibrating_square);
        if (!languages || !square) return game.Check(false, "the languages object and the opening's square");
        namespace slot = instance_slot;
        ScriptValue& noticeText = Self_Cell(languages, slot::notification_text_0 + 6);
        const std::string notice = ScriptValue_GetText(noticeText) ? ScriptValue_GetText(noticeText) : "";
        Cell_Set(Self_Cell(square, slot::warning), 1.0);
        Cell_Set(Self_Cell(square, slot::warning_alpha), 1.0);
        Cell_Set(Self_Cell(square, slot::alpha), 0.0);   // no white overlay over the notice
        UseLayout(kGamepadLayout);
        const int width = int(Builtin(square, game_variable::room_width));
        const int height = int(Builtin(square, game_variable::room_height));
        menu_test::Picture picture(self, width, height);
        const auto noticeAs = [&](const std::string& text) {
            Cell_Set(noticeText, text.c_str());
            picture.Draw([&] {
                Blank(self, width, height);
                Perform(square, kDraw, 0);
            });
            return IconPixels(picture, int(width * 0.7) - 1, int(height * 0.9) - kNoticeReach / 2, kNoticeReach);
        };
        const std::vector<uint32_t> shown = noticeAs(notice);
        game.Check(DifferingPixels(shown, noticeAs(TokensReplaced(notice, ""))) > 100,
                   "the notice \"" + notice + "\" shows a button");
        game.CheckEqual(DifferingPixels(shown, noticeAs(TokensReplaced(notice, "[[PS3_X]]"))), 0,
                        "the button is the pad's bottom face button");
        Cell_Set(noticeText, notice.c_str());
    });
}

}  // namespace icon_layouts
