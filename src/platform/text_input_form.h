#pragma once
// What the text-input box holds and how it answers the player, apart from its window: its edit
// fields, the field with the focus, the layout of its controls, and the handling of SDL's events
// (typed text, keys, clicks). The box (platform/text_input_box.h) feeds it the events of its window
// and draws what it holds.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An edit field: its label (empty for none), its text, and whether its characters are hidden.
struct TextInputField {
    std::string label;
    std::string text;
    bool hidden = false;
};

struct TextInputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Where each control lies in the box, in pixels.
struct TextInputLayout {
    int width = 0;
    int height = 0;
    TextInputRect prompt;
    std::vector<std::string> promptLines;   // the prompt broken to the prompt's width
    std::vector<TextInputRect> labels;      // one per field
    std::vector<TextInputRect> fields;
    TextInputRect ok;
    TextInputRect cancel;                   // empty for a box with one button
    std::string okLabel = "OK";
    std::string cancelLabel = "Cancel";
    bool promptCentred = false;
    bool escapeCloses = true;               // Escape or closing the window answers Cancel
};

// Measures of the text the box draws: the width of a line, and the height of one.
struct TextInputMeasure {
    std::function<int(const std::string&)> width;
    int lineHeight = 13;
};

// A box with a prompt (and one field) lays out as a line-of-text query: the box grows down by as
// many lines as the prompt takes, moving the field and the buttons with it. A box without a prompt
// lays out as a login: each field with its label on its left.
TextInputLayout TextInputForm_Layout(const std::string& prompt, const std::vector<TextInputField>& fields,
                                     const TextInputMeasure& measure);

// A box of text and buttons alone: a message (one button, "OK") or a yes-or-no question ("Yes" and
// "No", the text centred). The box grows or shrinks to the lines of the text, moving the buttons
// with it. Only its buttons answer it: Escape and closing its window do nothing.
enum class TextChoiceKind { Message, Question };
TextInputLayout TextInputForm_ChoiceLayout(TextChoiceKind kind, const std::string& text, const TextInputMeasure& measure);

// The prompt cut into lines no wider than `width`: after each line break (CR, LF or CR LF), then
// at spaces, and inside a word that does not fit by itself.
std::vector<std::string> TextInputForm_WrapLines(const std::string& text, int width,
                                                 const std::function<int(const std::string&)>& measure);

// The text a field shows: its own, or a bullet for each character when hidden.
std::string TextInputForm_ShownText(const TextInputField& field);

// Removes the last whole UTF-8 character of `text`; a broken sequence at the end goes as one
// character, a stray continuation byte alone.
void TextInputForm_RemoveLastCharacter(std::string& text);

// A field takes at most this many UTF-16 units; typing past it is refused.
constexpr size_t kTextInputFieldUnits = 4097;

// What reading a field gives: its leading whole characters within kTextInputFieldUnits UTF-16 units
// (a field given a longer text at its opening shows it all but reads no more than that).
std::string TextInputForm_ReadField(const std::string& text);

enum class TextInputOutcome { Open, Ok, Cancel };

class TextInputForm {
public:
    TextInputForm(std::vector<TextInputField> fields, TextInputLayout layout);

    // Handles one event meant for the box (its window's, or one with no window). Answers Ok or
    // Cancel once the player has closed the box, Open while it stays open.
    TextInputOutcome Handle(const SDL_Event& event);

    const std::vector<TextInputField>& Fields() const { return m_fields; }
    std::vector<TextInputField>& Fields() { return m_fields; }
    const TextInputLayout& Layout() const { return m_layout; }
    size_t Focus() const { return m_focus; }
    // The button held down by the mouse: 0 none, 1 OK, 2 Cancel.
    int Pressed() const { return m_pressed; }

private:
    TextInputOutcome KeyDown(const SDL_Keysym& key);
    TextInputOutcome Click(int x, int y, bool down);
    void Type(const char* utf8);

    std::vector<TextInputField> m_fields;
    TextInputLayout m_layout;
    size_t m_focus = 0;
    int m_pressed = 0;
};
