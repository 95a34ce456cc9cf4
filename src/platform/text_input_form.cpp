/*
 * Computes where the box's controls lie and keeps the state that typing, keys and clicks change.
 * The layout functions convert dialog units to pixels, wrap the prompt with the caller's measure
 * and shift what lies below it; the form then uses those rectangles to tell what a click hit. Text
 * is UTF-8 and is walked by CharacterLength, so edits fall between characters, while the length
 * limit is counted in UTF-16 units. Handle takes one event at a time and sends it to KeyDown, Type
 * or Click, which change the fields, focus or pressed button, or answer the box.
 */
#include "platform/text_input_form.h"

#include <utility>

namespace {

// The controls are placed in dialog units of the 8-point dialog font: 4 units across and 8 down are
// one average character, 6 by 13 pixels.
int DluX(int units) { return units * 3 / 2; }
// Division drops the fraction: 14 units are 182 / 8 = 22 pixels.
int DluY(int units) { return units * 13 / 8; }

// Each number is rounded by itself, so an edge can differ from its converted sum: y 27 and height
// 14 end at 43 + 22 = 65, while 41 units convert to 66.
TextInputRect DluRect(int x, int y, int width, int height) { return {DluX(x), DluY(y), DluX(width), DluY(height)}; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the UTF-8 character starting at `at` (1 for a byte that starts none).
size_t CharacterLength(const std::string& text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // A stray continuation byte is below 0xC0 and counts as a character of length 1.
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The end starts one past the lead, so the result is at least 1 and loops stepping by it
    // always advance. A sequence cut short stops early: E2 97 followed by 'A' has length 2.
    size_t end = at + 1;
    while (end < text.size() && end < at + length && IsContinuation(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
}

size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CharacterLength(text, at)) ++count;
    return count;
}

// UTF-16 units of a character starting with this byte: two for one beyond the basic plane.
size_t Utf16Units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

size_t Utf16Length(const std::string& text)
{
    // The bytes F0 9F 98 80 are one character but two units, so with an 'a' before them the length
    // is 3.
    size_t units = 0;
    for (size_t at = 0; at < text.size(); at += CharacterLength(text, at)) units += Utf16Units(static_cast<unsigned char>(text[at]));
    return units;
}

void WrapPiece(const std::string& piece, int width, const std::function<int(const std::string&)>& measure,
               std::vector<std::string>& lines)
{
    std::string line;
    // Tells a line not yet begun from one holding an empty word, which is how leading and doubled
    // spaces survive within a line.
    bool lineStarted = false;
    size_t start = 0;
    // The comparison includes the end, so an empty piece still makes one pass and yields one empty
    // line; blank lines of the prompt keep their height.
    while (start <= piece.size()) {
        size_t space = piece.find(' ', start);
        if (space == std::string::npos) space = piece.size();
        const std::string word = piece.substr(start, space - start);
        start = space + 1;
        std::string joined = lineStarted ? line + " " + word : word;
        if (measure(joined) <= width) {
            line = std::move(joined);
            lineStarted = true;
            continue;
        }
        // The space at which the line breaks is dropped, being neither in the pushed line nor in
        // the next.
        if (lineStarted) lines.push_back(line);
        line.clear();
        lineStarted = true;
        // A word wider than the line is cut between characters.
        for (size_t at = 0; at < word.size();) {
            const size_t length = CharacterLength(word, at);
            const std::string longer = line + word.substr(at, length);
            // A line takes its first character even when that alone is too wide, which avoids
            // pushing empty lines. With 10-pixel characters and width 30, "abcdefg" pushes "abc"
            // and "def" and leaves "g" open for the next word to join.
            if (!line.empty() && measure(longer) > width) {
                lines.push_back(line);
                line = word.substr(at, length);
            } else {
                line = longer;
            }
            at += length;
        }
    }
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> TextInputForm_WrapLines(const std::string& text, int width,
                                                 const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of("\r\n", start);
        WrapPiece(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width, measure, lines);
        if (end == std::string::npos) break;
        start = end + 1;
        // CR LF counts as one break; otherwise the LF would add an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

TextInputLayout TextInputForm_Layout(const std::string& prompt, const std::vector<TextInputField>& fields,
                                     const TextInputMeasure& measure)
{
    TextInputLayout layout;
    // A single field without a prompt also lands here and gets one empty prompt line.
    if (!prompt.empty() || fields.size() == 1) {
        layout.width = DluX(319);
        layout.height = DluY(74);
        layout.prompt = DluRect(17, 16, 248, 8);
        layout.ok = DluRect(205, 53, 50, 14);
        layout.cancel = DluRect(262, 53, 50, 14);
        TextInputRect field = DluRect(17, 27, 282, 14);
        // The box grows by the lines the prompt takes beyond its one line, and what lies below
        // the prompt moves down with it.
        layout.promptLines = TextInputForm_WrapLines(prompt, layout.prompt.width, measure.width);
        const int promptHeight = static_cast<int>(layout.promptLines.size()) * measure.lineHeight;
        // Three lines of 13 pixels against the 13 reserved give 26, so the box grows from 120 to
        // 146. A font with lower lines can make this negative.
        const int delta = promptHeight - layout.prompt.height;
        layout.prompt.height = promptHeight;
        layout.height += delta;
        field.y += delta;
        layout.ok.y += delta;
        layout.cancel.y += delta;
        for (size_t i = 0; i < fields.size(); ++i) {
            layout.fields.push_back(field);
            // The zero width keeps labels paired with fields while telling the drawing to leave
            // the label out.
            layout.labels.push_back(TextInputRect{field.x, field.y, 0, field.height});
            field.y += DluY(18);
        }
        return layout;
    }
    // Each field one row below the other, its label on its left; the buttons under the last row.
    const int extraRows = fields.size() > 2 ? static_cast<int>(fields.size()) - 2 : 0;
    layout.width = DluX(197);
    layout.height = DluY(82 + 18 * extraRows);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Rows are added in units before conversion, so rounding does not pile up: the third row
        // lies at 56 units, 91 pixels, not at 32 + 2 * 29 = 90.
        const int row = 18 * static_cast<int>(i);
        layout.labels.push_back(DluRect(14, 20 + row, 38, 12));
        layout.fields.push_back(DluRect(55, 20 + row, 124, 14));
    }
    layout.ok = DluRect(7, 61 + 18 * extraRows, 50, 14);
    layout.cancel = DluRect(140, 61 + 18 * extraRows, 50, 14);
    return layout;
}

TextInputLayout TextInputForm_ChoiceLayout(TextChoiceKind kind, const std::string& text, const TextInputMeasure& measure)
{
    TextInputLayout layout;
    // With this off, Handle also answers Open to SDL_QUIT; Return still answers Ok.
    layout.escapeCloses = false;
    // A message leaves the cancel rectangle at zero width, so it is not drawn and no click can hit
    // it.
    if (kind == TextChoiceKind::Message) {
        layout.width = DluX(316);
        layout.height = DluY(92);
        layout.prompt = DluRect(17, 14, 279, 51);
        layout.ok = DluRect(259, 71, 50, 14);
    } else {
        layout.width = DluX(319);
        layout.height = DluY(74);
        layout.prompt = DluRect(17, 16, 286, 30);
        layout.ok = DluRect(60, 53, 50, 14);
        layout.cancel = DluRect(211, 53, 50, 14);
        layout.okLabel = "Yes";
        layout.cancelLabel = "No";
        layout.promptCentred = true;
    }
    layout.promptLines = TextInputForm_WrapLines(text, layout.prompt.width, measure.width);
    // Often negative for short texts: one 13-pixel line in a message's 82 gives -69, and the box
    // shrinks from 149 to 80 pixels.
    const int delta = static_cast<int>(layout.promptLines.size()) * measure.lineHeight - layout.prompt.height;
    layout.prompt.height += delta;
    layout.height += delta;
    layout.ok.y += delta;
    layout.cancel.y += delta;
    return layout;
}

std::string TextInputForm_ShownText(const TextInputField& field)
{
    if (!field.hidden) return field.text;
    std::string shown;
    // Counts characters, not bytes, so a two-byte letter shows one bullet.
    for (size_t i = CharacterCount(field.text); i > 0; --i) shown += "\xE2\x97\x8F";
    return shown;
}

void TextInputForm_RemoveLastCharacter(std::string& text)
{
    if (text.empty()) return;
    size_t at = text.size() - 1;
    // Back over up to three continuation bytes to the lead byte of the last character.
    while (at > 0 && text.size() - at < 4 && IsContinuation(static_cast<unsigned char>(text[at]))) --at;
    // If the character found does not reach the end, the last byte is a stray. For 'a' followed by
    // 8F the walk stops at 'a', whose length 1 falls short of 2, so only 8F goes.
    if (at + CharacterLength(text, at) != text.size()) at = text.size() - 1;
    text.erase(at);
}

TextInputForm::TextInputForm(std::vector<TextInputField> fields, TextInputLayout layout)
    : m_fields(std::move(fields)), m_layout(std::move(layout))
{
}

TextInputOutcome TextInputForm::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: return m_layout.escapeCloses ? TextInputOutcome::Cancel : TextInputOutcome::Open;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_CLOSE && m_layout.escapeCloses ? TextInputOutcome::Cancel
                                                                                     : TextInputOutcome::Open;
    case SDL_KEYDOWN: return KeyDown(event.key.keysym);
    case SDL_TEXTINPUT: Type(event.text.text); return TextInputOutcome::Open;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) return TextInputOutcome::Open;
        return Click(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
    default: return TextInputOutcome::Open;
    }
}

TextInputOutcome TextInputForm::KeyDown(const SDL_Keysym& key)
{
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TextInputOutcome::Ok;
    case SDLK_ESCAPE: return m_layout.escapeCloses ? TextInputOutcome::Cancel : TextInputOutcome::Open;
    case SDLK_BACKSPACE:
        // The check matters for boxes without fields, where the focus index 0 points at nothing.
        if (m_focus < m_fields.size()) TextInputForm_RemoveLastCharacter(m_fields[m_focus].text);
        return TextInputOutcome::Open;
    case SDLK_TAB:
        if (!m_fields.empty()) {
            const size_t count = m_fields.size();
            // Going back adds count - 1 because the index is unsigned and 0 - 1 would wrap; with
            // three fields, focus 0 goes to 2.
            m_focus = (key.mod & KMOD_SHIFT) ? (m_focus + count - 1) % count : (m_focus + 1) % count;
        }
        return TextInputOutcome::Open;
    default: return TextInputOutcome::Open;
    }
}

TextInputOutcome TextInputForm::Click(int x, int y, bool down)
{
    if (down) {
        // A press outside both buttons records 0, so dragging onto a button and letting go there
        // does nothing.
        m_pressed = m_layout.ok.Contains(x, y) ? 1 : m_layout.cancel.Contains(x, y) ? 2 : 0;
        for (size_t i = 0; i < m_layout.fields.size() && i < m_fields.size(); ++i)
            if (m_layout.fields[i].Contains(x, y)) m_focus = i;
        return TextInputOutcome::Open;
    }
    // A button answers when the press that began on it ends on it too.
    const int pressed = std::exchange(m_pressed, 0);
    if (pressed == 1 && m_layout.ok.Contains(x, y)) return TextInputOutcome::Ok;
    if (pressed == 2 && m_layout.cancel.Contains(x, y)) return TextInputOutcome::Cancel;
    return TextInputOutcome::Open;
}

std::string TextInputForm_ReadField(const std::string& text)
{
    size_t units = 0;
    size_t at = 0;
    while (at < text.size()) {
        units += Utf16Units(static_cast<unsigned char>(text[at]));
        // The test comes before the step, so the cut falls ahead of the character that would pass
        // the limit. After 4096 units a two-unit character makes 4098, and the result keeps 4096.
        if (units > kTextInputFieldUnits) break;
        at += CharacterLength(text, at);
    }
    return text.substr(0, at);
}

void TextInputForm::Type(const char* utf8)
{
    if (m_focus >= m_fields.size()) return;
    std::string& text = m_fields[m_focus].text;
    const std::string typed(utf8);
    // Counted from the whole text, so a field opened with more than the limit refuses typing until
    // enough is removed.
    size_t units = Utf16Length(text);
    for (size_t at = 0; at < typed.size();) {
        const size_t length = CharacterLength(typed, at);
        const size_t more = Utf16Units(static_cast<unsigned char>(typed[at]));
        // Ends the whole input, not just this character: a one-unit character after a refused
        // two-unit one is dropped too, which keeps the typed order without gaps.
        if (units + more > kTextInputFieldUnits) break;
        // Control characters are skipped without using up units, and the rest of the input goes
        // on.
        if (static_cast<unsigned char>(typed[at]) >= 0x20) {
            text.append(typed, at, length);
            units += more;
        }
        at += length;
    }
}
