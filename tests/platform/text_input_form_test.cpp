// The text-input box's form without a window: typing, Backspace over whole characters, Tab between
// fields, the keys and clicks that close it, the field's length limit, and the layout of a query
// (growing with its prompt) and of a login.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text_input_form.h"

namespace {

// Every character is 7 pixels wide: enough to check where lines break.
const TextInputMeasure kMeasure{[](const std::string& text) {
                                    int characters = 0;
                                    // Counts the bytes that are not UTF-8 continuations
                                    // (10xxxxxx), so a character counts once however long it is:
                                    // C3 A9 gives 7 pixels, not 14.
                                    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
                                    return characters * 7;
                                },
                                14};

SDL_Event Typed(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is never written, so the text stays terminated; a
    // longer one would be cut to fit.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

// The position is in the same pixels as the layout's rectangles, so a test can aim at a button or
// field by its coordinates.
SDL_Event Mouse(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event WindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = Uint8(id);
    return event;
}

SDL_Event Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Made afresh for each form, since the form takes its fields over and edits them. Focus starts on
// the first field, so plain typing lands after "neo".
std::vector<TextInputField> Login() { return {{"Username", "neo", false}, {"Password", "", true}}; }

TextInputForm MakeForm(std::vector<TextInputField> fields, const std::string& prompt = "")
{
    // The layout is worked out in a statement of its own, before the fields are moved from. As two
    // arguments of one call the order would be open, and the layout might see no fields.
    TextInputLayout layout = TextInputForm_Layout(prompt, fields, kMeasure);
    return TextInputForm(std::move(fields), std::move(layout));
}

// Feeds the events in turn and answers the first outcome that closes the form (Open if none).
TextInputOutcome Feed(TextInputForm& form, const std::vector<SDL_Event>& events)
{
    // Events after the closing one are never handled. In the Escape case "after" is therefore not
    // typed, and the user name ends as "neozz".
    for (const SDL_Event& event : events)
        if (const TextInputOutcome outcome = form.Handle(event); outcome != TextInputOutcome::Open) return outcome;
    return TextInputOutcome::Open;
}

TEST(TextInputForm, TypingBackspaceTabAndTheClosingKeys)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        TextInputOutcome outcome;
        std::string user, password;
    };
    // Shift+Tab from the first field wraps to the password, where "2" is typed, and a second one
    // returns to the user name, which becomes "neo3". Either Shift key counts. Letters come in
    // only through text events, so the key event for A adds nothing.
    const Case cases[] = {
        {"typed after the default", {Typed("my"), Typed("\xC3\xA9"), Key(SDLK_RETURN)}, TextInputOutcome::Ok, "neomy\xC3\xA9", ""},
        {"Backspace over a two-byte character", {Typed("a\xC3\xA9"), Key(SDLK_BACKSPACE)}, TextInputOutcome::Open, "neoa", ""},
        {"Backspace over a four-byte character", {Typed("\xF0\x9F\x98\x80"), Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE)},
         TextInputOutcome::Open, "ne", ""},
        {"Backspace on an empty field", {Key(SDLK_TAB), Key(SDLK_BACKSPACE), Typed("x")}, TextInputOutcome::Open, "neo", "x"},
        {"Tab into the password", {Key(SDLK_TAB), Typed("pw"), Key(SDLK_KP_ENTER)}, TextInputOutcome::Ok, "neo", "pw"},
        {"Tab wraps round", {Key(SDLK_TAB), Key(SDLK_TAB), Typed("1")}, TextInputOutcome::Open, "neo1", ""},
        {"Shift+Tab goes back", {Key(SDLK_TAB, KMOD_LSHIFT), Typed("2"), Key(SDLK_TAB, KMOD_RSHIFT), Typed("3")},
         TextInputOutcome::Open, "neo3", "2"},
        {"Escape", {Typed("zz"), Key(SDLK_ESCAPE), Typed("after")}, TextInputOutcome::Cancel, "neozz", ""},
        {"the window closed", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, TextInputOutcome::Cancel, "neo", ""},
        {"other window events", {WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         TextInputOutcome::Open, "neo", ""},
        {"a request to quit", {Quit()}, TextInputOutcome::Cancel, "neo", ""},
        {"other keys type nothing", {Key(SDLK_a), Key(SDLK_LEFT), Key(SDLK_DELETE)}, TextInputOutcome::Open, "neo", ""},
    };
    for (const Case& c : cases) {
        // A new form for each case, because text and focus carry over from one event to the next.
        TextInputForm form = MakeForm(Login());
        EXPECT_EQ(Feed(form, c.events), c.outcome) << c.what;
        // The texts are checked after Cancel too: the form keeps what was typed and does not
        // restore the default itself.
        EXPECT_EQ(form.Fields()[0].text, c.user) << c.what;
        EXPECT_EQ(form.Fields()[1].text, c.password) << c.what;
    }
}

TEST(TextInputForm, RemovingTheLastCharacter)
{
    struct Case {
        std::string text, left;
    };
    // Going back from the end, the bytes removed are those that belong to the last lead byte. In
    // C3 A9 A9 the lead byte takes only one continuation, so the second A9 is a stray and goes
    // alone, leaving the whole character before it.
    const Case cases[] = {
        {"", ""},
        {"a", ""},
        {"ab", "a"},
        {"a\xC3\xA9", "a"},
        {"\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"x\xF0\x9F\x98\x80", "x"},
        {"x\xE2\x82", "x"},    // a cut-off sequence goes as one character
        {"xy\xA9", "xy"},      // a stray continuation byte alone
        {"\xC3\xA9\xA9", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // The removal edits its argument in place, so it works on a copy and the case's own text
        // is left for the failure message.
        std::string text = c.text;
        TextInputForm_RemoveLastCharacter(text);
        EXPECT_EQ(text, c.left) << c.text;
    }
}

TEST(TextInputForm, AFieldTakesAtMost4097Utf16Units)
{
    // The limit counts UTF-16 units, not bytes or characters. The default's 4090 and the five
    // typed next make 4095, which leaves room for exactly one two-unit character.
    TextInputForm form = MakeForm({{"", std::string(4090, 'a'), false}}, "Name?");
    form.Handle(Typed("bcdef"));
    form.Handle(Typed("\xF0\x9F\x98\x80"));   // two units: 4095 + 2 = 4097 still fits
    EXPECT_EQ(form.Fields()[0].text, std::string(4090, 'a') + "bcdef\xF0\x9F\x98\x80");
    form.Handle(Typed("z"));
    // At 4097 units the "z" is refused and the text stays as it was. The size here is in bytes,
    // 4099, because the last character takes four of them but only two units.
    EXPECT_EQ(form.Fields()[0].text.size(), 4090u + 5 + 4);
    // Backspace frees both units of the last character, from 4097 back to 4095. The next event is
    // then taken character by character: its first brings the count to 4096 and is kept, its
    // second would need 4098 and is dropped whole.
    form.Handle(Key(SDLK_BACKSPACE));
    form.Handle(Typed("\xC3\xA9\xF0\x9F\x98\x80"));   // the e-acute fits (4096), the two-unit character does not
    EXPECT_EQ(form.Fields()[0].text, std::string(4090, 'a') + "bcdef\xC3\xA9");
}

TEST(TextInputForm, ClicksFocusFieldsAndPressButtonsReleasedOnThem)
{
    // Serves only to find where things lie: the forms below are made from the same fields and so
    // have the same layout. The reference l points into this form, which has to outlive it.
    const TextInputForm shape = MakeForm(Login());
    const TextInputLayout& l = shape.Layout();
    auto centre = [](const TextInputRect& r) { return std::pair<int, int>{r.x + r.width / 2, r.y + r.height / 2}; };
    const auto [okX, okY] = centre(l.ok);
    const auto [cancelX, cancelY] = centre(l.cancel);
    const auto [passX, passY] = centre(l.fields[1]);
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        TextInputOutcome outcome;
        size_t focus;
    };
    // A button acts on release, and only if the press was on that same button. The release one
    // pixel to the right of the centre shows that the two points need not be equal, just inside
    // the same rectangle.
    const Case cases[] = {
        {"OK pressed and released", {Mouse(true, okX, okY), Mouse(false, okX + 1, okY)}, TextInputOutcome::Ok, 0},
        {"Cancel pressed and released", {Mouse(true, cancelX, cancelY), Mouse(false, cancelX, cancelY)}, TextInputOutcome::Cancel, 0},
        {"OK pressed, released off it", {Mouse(true, okX, okY), Mouse(false, 1, 1)}, TextInputOutcome::Open, 0},
        {"pressed elsewhere, released on OK", {Mouse(true, 1, 1), Mouse(false, okX, okY)}, TextInputOutcome::Open, 0},
        {"OK pressed, released on Cancel", {Mouse(true, okX, okY), Mouse(false, cancelX, cancelY)}, TextInputOutcome::Open, 0},
        {"the right button", {Mouse(true, okX, okY, SDL_BUTTON_RIGHT), Mouse(false, okX, okY, SDL_BUTTON_RIGHT)},
         TextInputOutcome::Open, 0},
        {"a click on the password", {Mouse(true, passX, passY), Mouse(false, passX, passY)}, TextInputOutcome::Open, 1},
    };
    for (const Case& c : cases) {
        TextInputForm form = MakeForm(Login());
        EXPECT_EQ(Feed(form, c.events), c.outcome) << c.what;
        EXPECT_EQ(form.Focus(), c.focus) << c.what;
        // A release clears the pressed button wherever it happens, so none stays held after a
        // press that was dragged off.
        EXPECT_EQ(form.Pressed(), 0) << c.what;
    }
    TextInputForm form = MakeForm(Login());
    // The press alone moves the focus, before any release, so the text that follows goes into the
    // password.
    form.Handle(Mouse(true, passX, passY));
    form.Handle(Typed("pw"));
    EXPECT_EQ(form.Fields()[1].text, "pw");
    form.Handle(Mouse(true, okX, okY));
    // With no release yet, OK is held down: Pressed answers 1, where 0 means no button.
    EXPECT_EQ(form.Pressed(), 1);
}

// A message and a question fit their box to the lines of their text (taller or shorter than the
// text's place), their buttons moving with it; a message has one button, a question Yes and No.
TEST(TextInputForm, AMessageOrQuestionFitsItsTextsLines)
{
    struct Case {
        const char* what;
        TextChoiceKind kind;
        const char* ok;
        const char* cancel;
    };
    const Case cases[] = {
        {"message", TextChoiceKind::Message, "OK", ""},
        {"question", TextChoiceKind::Question, "Yes", "No"},
    };
    for (const Case& c : cases) {
        const TextInputLayout one = TextInputForm_ChoiceLayout(c.kind, "Quit?", kMeasure);
        const TextInputLayout three = TextInputForm_ChoiceLayout(c.kind, "Quit?\rNow?\rReally?", kMeasure);
        EXPECT_EQ(one.okLabel, c.ok) << c.what;
        // A message has no second button, which shows as a cancel rectangle of no width; its label
        // is then left out of the comparison.
        EXPECT_EQ(one.cancel.width > 0 ? one.cancelLabel : std::string(), c.cancel) << c.what;
        // Escape must not close either kind, unlike the form with fields, where it cancels.
        EXPECT_FALSE(one.escapeCloses) << c.what;
        EXPECT_EQ(one.promptCentred, c.kind == TextChoiceKind::Question) << c.what;
        EXPECT_EQ(one.prompt.height, kMeasure.lineHeight) << c.what;
        EXPECT_EQ(three.promptLines, (std::vector<std::string>{"Quit?", "Now?", "Really?"})) << c.what;
        // Three lines against one add two line heights, 28 pixels with this measure. The text's
        // place, the box and the buttons must all shift by that same amount.
        const int grown = 2 * kMeasure.lineHeight;
        EXPECT_EQ(three.prompt.height, one.prompt.height + grown) << c.what;
        EXPECT_EQ(three.height, one.height + grown) << c.what;
        EXPECT_EQ(three.ok.y, one.ok.y + grown) << c.what;
        EXPECT_LT(one.prompt.y + one.prompt.height, one.ok.y) << c.what;
        EXPECT_LE(one.ok.y + one.ok.height, one.height) << c.what;
        EXPECT_EQ(three.width, one.width) << c.what;
    }
}

TEST(TextInputForm, AQueryGrowsDownWithItsPromptsLines)
{
    // The layout is copied out, as the form it comes from is a temporary that ends with this
    // statement.
    const TextInputLayout one = MakeForm({{"", "", false}}, "Name?").Layout();
    ASSERT_EQ(one.promptLines, (std::vector<std::string>{"Name?"}));
    EXPECT_EQ(one.prompt.height, kMeasure.lineHeight);
    // Stops the test here if the count is wrong, since the lines below index the first field.
    ASSERT_EQ(one.fields.size(), 1u);
    EXPECT_LT(one.prompt.y + one.prompt.height, one.fields[0].y);
    EXPECT_LT(one.fields[0].y + one.fields[0].height, one.ok.y);
    EXPECT_EQ(one.ok.y, one.cancel.y);
    EXPECT_LT(one.ok.x + one.ok.width, one.cancel.x);
    EXPECT_LE(one.cancel.x + one.cancel.width, one.width);
    EXPECT_LE(one.ok.y + one.ok.height, one.height);

    // A line break, then a line too long for the prompt's width: three lines in all.
    const int perLine = one.prompt.width / 7;
    // The words take perLine - 2 and 3 characters, with the space perLine + 2 in all, two too
    // many. The line breaks at the space, which belongs to neither part.
    const std::string longLine = std::string(size_t(perLine - 2), 'a') + " bbb";
    const TextInputLayout three = MakeForm({{"", "", false}}, "First\r" + longLine).Layout();
    EXPECT_EQ(three.promptLines, (std::vector<std::string>{"First", std::string(size_t(perLine - 2), 'a'), "bbb"}));
    const int grown = 2 * kMeasure.lineHeight;
    EXPECT_EQ(three.prompt.height, one.prompt.height + grown);
    EXPECT_EQ(three.height, one.height + grown);
    EXPECT_EQ(three.fields[0].y, one.fields[0].y + grown);
    EXPECT_EQ(three.ok.y, one.ok.y + grown);
    EXPECT_EQ(three.cancel.y, one.cancel.y + grown);
    EXPECT_EQ(three.width, one.width);
}

TEST(TextInputForm, LinesBreakAtLineBreaksSpacesAndInsideLongWords)
{
    // Five characters fill the 35 pixels exactly, so "ab de" stays whole while "abc de", at 42,
    // breaks at its space. CR followed by LF is one break, but two CRs leave an empty line between
    // them. A word too long for a line is cut after five characters, not five bytes, so no
    // two-byte character is split.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // 35 pixels: five characters a line.
    const Case cases[] = {
        {"", {""}},
        {"abc de", {"abc", "de"}},
        {"ab de", {"ab de"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"x\r\ry", {"x", "", "y"}},
        {"abcdefghijkl", {"abcde", "fghij", "kl"}},
        {"ab \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {"ab", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextInputForm_WrapLines(c.text, 35, kMeasure.width), c.lines) << c.text;
}

TEST(TextInputForm, ALoginLaysOutTwoLabelledFieldsAndHidesThePassword)
{
    const TextInputForm form = MakeForm({{"Username", "neo", false}, {"Password", "h\xC3\xA9!", true}});
    const TextInputLayout& l = form.Layout();
    ASSERT_EQ(l.fields.size(), 2u);
    ASSERT_EQ(l.labels.size(), 2u);
    // With no prompt there are no lines at all, although wrapping an empty text by itself gives
    // one empty line.
    EXPECT_TRUE(l.promptLines.empty());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_LE(l.labels[i].x + l.labels[i].width, l.fields[i].x) << i;   // the label on the field's left
        EXPECT_LT(l.fields[i].y + l.fields[i].height, l.ok.y) << i;
    }
    // The fields stand one below the other without touching, so a click can fall in only one of
    // them.
    EXPECT_LT(l.fields[0].y + l.fields[0].height, l.fields[1].y);
    EXPECT_EQ(TextInputForm_ShownText(form.Fields()[0]), "neo");
    // The password is three characters in four bytes, and each character is shown as one bullet
    // (E2 97 8F). Counting bytes would give four bullets.
    EXPECT_EQ(TextInputForm_ShownText(form.Fields()[1]), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
}

}  // namespace
