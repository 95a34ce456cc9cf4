#pragma once
// A modal box of our own that takes typing: a window with the title, a prompt, one edit field or
// more (a login has two: the user name, and the password drawn hidden), and OK and Cancel. Text is
// typed through SDL's text input; Backspace removes the last character, Tab (Shift+Tab) moves
// between the fields, Return answers OK, Escape or closing the window Cancel; clicks focus a field
// or press a button.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_font.h"
#include "platform/text_input_form.h"

struct TextInputBoxRequest {
    std::string title;
    std::string prompt;                       // empty for a login
    std::vector<TextInputField> fields;       // the texts they start with; on OK, the texts typed
    std::optional<TextChoiceKind> choice;     // a message or question: the prompt is its text, no fields
    std::string fontFile = DialogFont_SystemFile();
};

enum class TextInputBoxResult {
    Ok,
    Cancel,
    NoFont,     // the font file is missing or unreadable: no box was shown
    NotShown,   // SDL could not open the box's window: no box was shown
};

// The pixel size of the box's font: the 8-point dialog font on a 96-dot-per-inch screen, rounded.
constexpr int kTextInputBoxFontPixels = 11;

// Shows the box and waits for the player. Events of other windows that arrive meanwhile, and a
// request to quit (which also cancels the box), are put back on SDL's queue after it closes. When
// no box can be shown, `whyNotShown` tells why. The display itself is not checked: callers that
// must not open a window nobody sees look first (Platform_HasDisplay).
TextInputBoxResult Platform_ShowTextInputBox(TextInputBoxRequest& request, std::string& whyNotShown);

// Where the box's controls lie, measured in its font.
TextInputLayout TextInputBox_Layout(const TextInputBoxRequest& request, DialogFont& font);

// Draws the box as the form stands into a canvas of the layout's size.
void TextInputBox_Draw(const TextInputForm& form, DialogFont& font, PixelCanvas& canvas);
