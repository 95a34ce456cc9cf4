/*
 * Keeps two copies of the input state and moves input between them. Window recorders write the
 * message side at any time; IO_CopyMessageInput brings it into the frame side once per frame, and
 * the queries read only the frame side, so answers do not shift when messages arrive mid-frame.
 * IO_ClearFrameEdges must run before that copy, or it would wipe the new edges. Setters and clears
 * whose effect must outlast the next copy write both sides. The key map is kept here too, but is
 * applied by the recorders.
 */
#include "runner/input/input_state.h"

#include <cstring>

#include "runner/input/input_layer_state.h"

namespace {

InputSides& Sides() { return InputLayer_Get().sides; }

bool ValidKey(int32_t key) { return key >= 0 && key < kInputKeyCount; }
bool ValidDevice(int32_t device) { return device >= 0 && device < kInputMouseDevices; }
bool ValidButton(int32_t button) { return button >= 1 && button <= kInputMouseButtons; }
// Entries are grouped by device, with buttons counted from 1: button 3 on device 2 is 2 * 3 + 3 -
// 1 = 8. Callers check both arguments first.
int32_t MouseEntry(int32_t button, int32_t device) { return device * kInputMouseButtons + button - 1; }

// Leaves the keyboard string alone; IO_ClearAll empties that itself.
void ClearKeyState(InputState& s)
{
    s.lastKey = 0;
    s.currentKey = 0;
    s.lastChar = 0;
    std::memset(s.keyHeld, 0, sizeof s.keyHeld);
    std::memset(s.keyPressed, 0, sizeof s.keyPressed);
    std::memset(s.keyReleased, 0, sizeof s.keyReleased);
}

// The mouse position and the entries of other devices keep their values.
void ClearDevice0Mouse(InputState& s)
{
    s.mouseButton[0] = 0;
    s.lastMouseButton[0] = 0;
    s.wheelUp[0] = 0;
    s.wheelDown[0] = 0;
    for (int32_t b = 1; b <= kInputMouseButtons; ++b) {
        const int32_t e = MouseEntry(b, 0);
        s.mouseHeld[e] = s.mousePressed[e] = s.mouseReleased[e] = 0;
    }
}

// Encodes one code point in one to four bytes: 0xE9 gives C3 A9. The value must not exceed
// 0x10FFFF, the most the four-byte form is used for.
void Utf8Append(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool HighSurrogate(uint32_t u) { return u >= 0xD800 && u < 0xDC00; }
bool LowSurrogate(uint32_t u) { return u >= 0xDC00 && u < 0xE000; }
constexpr uint32_t kReplacement = 0xFFFD;

// One character of UTF-8 at `p`. A malformed or truncated sequence gives its first byte as the
// character, so decoding never reads past the end.
uint32_t Utf8Next(const unsigned char*& p)
{
    // The caller has to stop at the terminator itself, since a zero here would be returned and
    // stepped over.
    const unsigned c = *p;
    auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    // The && order matters in these tests: the closing zero is no continuation byte, so the bytes
    // after it are not looked at.
    if (c >= 0xC0 && c < 0xE0 && cont(p[1])) {
        const uint32_t v = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
        return v;
    }
    if (c >= 0xE0 && c < 0xF0 && cont(p[1]) && cont(p[2])) {
        const uint32_t v = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 3;
        return v;
    }
    if (c >= 0xF0 && c < 0xF5 && cont(p[1]) && cont(p[2]) && cont(p[3])) {
        const uint32_t v = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        p += 4;
        // A lead byte of F4 can still go past the Unicode range: F4 90 80 80 decodes to 0x110000.
        // The replacement keeps the surrogate arithmetic in IO_SetKeyboardString within 16 bits.
        return v <= 0x10FFFF ? v : kReplacement;
    }
    // Plain ASCII also ends here. A stray byte such as E9 comes back as character 0xE9, and
    // decoding resumes at the next byte.
    ++p;
    return c;
}

}  // namespace

InputState& IO_FrameInput() { return Sides().frame; }
InputState& IO_MessageInput() { return Sides().message; }

void IO_CopyMessageInput()
{
    // The message side is first overwritten with the frame side, so keys, buttons, text and edges
    // received before this copy vanish. The positions are carried across, because the pointer is
    // still where the window last reported it.
    if (Sides().restorePending) {
        InputState& m = Sides().message;
        const int32_t cursorX = m.cursorX, cursorY = m.cursorY, mouseX = m.mouseX, mouseY = m.mouseY;
        m = Sides().frame;
        m.cursorX = cursorX;
        m.cursorY = cursorY;
        m.mouseX = mouseX;
        m.mouseY = mouseY;
        Sides().restorePending = false;
    }
    InputState& f = Sides().frame;
    const InputState& m = Sides().message;
    f.cursorX = m.cursorX;
    f.cursorY = m.cursorY;
    f.mouseX = m.mouseX;
    f.mouseY = m.mouseY;
    f.lastChar = m.lastChar;
    std::memcpy(f.keyboardString, m.keyboardString, sizeof f.keyboardString);
    f.keyboardStringLength = m.keyboardStringLength;
    f.currentKey = m.currentKey;
    f.lastKey = m.lastKey;
    std::memcpy(f.keyHeld, m.keyHeld, sizeof f.keyHeld);
    // Key edges are added to the frame's, so a second copy in the same frame would not lose the
    // first one's. The mouse edges below are overwritten instead.
    for (int32_t k = 0; k < kInputKeyCount; ++k) {
        if (m.keyPressed[k]) f.keyPressed[k] = 1;
        if (m.keyReleased[k]) f.keyReleased[k] = 1;
    }
    // Only device 0 is fed from the message side; the other devices' frame entries are not touched
    // here.
    f.mouseButton[0] = m.mouseButton[0];
    f.lastMouseButton[0] = m.lastMouseButton[0];
    for (int32_t b = 1; b <= kInputMouseButtons; ++b) {
        const int32_t e = MouseEntry(b, 0);
        f.mouseHeld[e] = m.mouseHeld[e];
        f.mousePressed[e] = m.mousePressed[e];
        f.mouseReleased[e] = m.mouseReleased[e];
    }
    f.wheelUp[0] = m.wheelUp[0];
    f.wheelDown[0] = m.wheelDown[0];

    // Edges are cleared once taken, so each one shows up in a single frame. Held flags stay, as
    // they last until the matching release.
    std::memset(Sides().message.keyPressed, 0, sizeof Sides().message.keyPressed);
    std::memset(Sides().message.keyReleased, 0, sizeof Sides().message.keyReleased);
    std::memset(Sides().message.mousePressed, 0, sizeof Sides().message.mousePressed);
    std::memset(Sides().message.mouseReleased, 0, sizeof Sides().message.mouseReleased);
    Sides().message.wheelUp[0] = Sides().message.wheelDown[0] = 0;
}

uint16_t IO_GetLastChar() { return Sides().frame.lastChar; }

void IO_SetLastChar(int32_t c)
{
    // The low 8 bits read as a signed byte, widened into the 16-bit field (200 becomes -56).
    const uint16_t stored = uint16_t(int16_t(int8_t(uint8_t(c))));
    // 200 is stored as 0xFFC8. Both sides get it, or the next copy would bring the old character
    // back.
    Sides().frame.lastChar = stored;
    Sides().message.lastChar = stored;
}

std::string IO_GetKeyboardString()
{
    // UTF-16 units: a surrogate pair is one character; a lone half has no UTF-8 form and reads as
    // the replacement character.
    std::string out;
    const uint16_t* text = Sides().frame.keyboardString;
    // Stops at the recorded length or at a zero unit, whichever comes first.
    for (int32_t i = 0; i < Sides().frame.keyboardStringLength && text[i]; ++i) {
        const uint32_t unit = text[i];
        if (HighSurrogate(unit) && i + 1 < Sides().frame.keyboardStringLength && LowSurrogate(text[i + 1])) {
            // Joins the two halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i skips the second half.
            Utf8Append(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            Utf8Append(out, HighSurrogate(unit) || LowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

// Replaces the text on both sides, so that typing continues from it. Null or empty text clears it,
// and text beyond kKeyboardStringMax units is cut.
void IO_SetKeyboardString(const char* text)
{
    int32_t length = 0;
    if (text) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p && length < kKeyboardStringMax) {
            const uint32_t c = Utf8Next(p);
            if (c < 0x10000) {
                Sides().frame.keyboardString[length++] = uint16_t(c);
            } else {
                if (length + 2 > kKeyboardStringMax) break;   // the pair does not fit: the text ends
                // Splits a character above 0xFFFF into two units: 0x1F600 less 0x10000 is 0xF600,
                // giving D800 + 3D = D83D and DC00 + 200 = DE00.
                Sides().frame.keyboardString[length++] = uint16_t(0xD800 + ((c - 0x10000) >> 10));
                Sides().frame.keyboardString[length++] = uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
    }
    // The length may equal kKeyboardStringMax, so the array needs one element more for this
    // terminator.
    Sides().frame.keyboardString[length] = 0;
    Sides().frame.keyboardStringLength = length;
    std::memcpy(Sides().message.keyboardString, Sides().frame.keyboardString, sizeof Sides().frame.keyboardString);
    Sides().message.keyboardStringLength = length;
}

int32_t IO_GetLastKey() { return Sides().frame.lastKey; }

void IO_SetLastKey(int32_t key)
{
    Sides().frame.lastKey = key;
    Sides().message.lastKey = key;
}

int32_t IO_GetKey() { return Sides().frame.currentKey; }

void IO_SetKey(int32_t key)
{
    if (key >= kInputKeyCount) return;
    // Set on the frame side only: the next IO_CopyMessageInput replaces it with the window's
    // current key, unless restorePending makes that copy start from the frame.
    Sides().frame.currentKey = key;
}

// In these three queries the range test guards the index, so an unknown key reads as not down,
// pressed or released.
bool IO_IsKeyDown(int32_t key) { return ValidKey(key) && Sides().frame.keyHeld[key]; }
bool IO_IsKeyPressed(int32_t key) { return ValidKey(key) && Sides().frame.keyPressed[key]; }
bool IO_IsKeyReleased(int32_t key) { return ValidKey(key) && Sides().frame.keyReleased[key]; }

void IO_ClearKey(int32_t key)
{
    if (!ValidKey(key)) return;
    // Clearing the frame alone would not last: the next copy would restore the held flag and any
    // waiting edge. The key then reads as up until another key-down message arrives.
    for (InputState* s : {&Sides().frame, &Sides().message}) s->keyHeld[key] = s->keyPressed[key] = s->keyReleased[key] = 0;
}

// Also resets the last key, current key and last character, but not the keyboard string.
void IO_ClearKeys()
{
    ClearKeyState(Sides().frame);
    ClearKeyState(Sides().message);
}

int32_t IO_GetLastMouseButton(int32_t device) { return ValidDevice(device) ? Sides().frame.lastMouseButton[device] : 0; }
int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? Sides().frame.mouseButton[device] : 0; }

void IO_SetLastMouseButton(int32_t button, int32_t device)
{
    // Button 0 is refused, so this cannot reset the value. For device 0 it lasts only until the
    // next copy from the message side.
    if (ValidDevice(device) && ValidButton(button)) Sides().frame.lastMouseButton[device] = button;
}

void IO_SetMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button)) Sides().frame.mouseButton[device] = button;
}

bool IO_IsMouseButtonDown(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && Sides().frame.mouseHeld[MouseEntry(button, device)];
}

bool IO_IsMouseButtonPressed(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && Sides().frame.mousePressed[MouseEntry(button, device)];
}

bool IO_IsMouseButtonReleased(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && Sides().frame.mouseReleased[MouseEntry(button, device)];
}

bool IO_IsWheelUp(int32_t device) { return ValidDevice(device) && Sides().frame.wheelUp[device]; }
bool IO_IsWheelDown(int32_t device) { return ValidDevice(device) && Sides().frame.wheelDown[device]; }

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidDevice(device) || !ValidButton(button)) return;
    const int32_t e = MouseEntry(button, device);
    Sides().frame.mouseHeld[e] = Sides().frame.mousePressed[e] = Sides().frame.mouseReleased[e] = 0;
    // Other devices have no message data that a copy would bring back.
    if (device == 0) Sides().message.mouseHeld[e] = Sides().message.mousePressed[e] = Sides().message.mouseReleased[e] = 0;
}

void IO_ResetKeyMap()
{
    for (int32_t k = 0; k < kInputKeyCount; ++k) Sides().keyMap[k] = k;
    Sides().keyMapReady = true;
}

int32_t IO_GetKeyMap(int32_t key)
{
    // A key outside the map is returned unchanged, leaving the caller to reject it as MappedKey
    // does.
    if (!ValidKey(key)) return key;
    // The identity map is filled in on first use, so a lookup or change before IO_Init still
    // starts from it.
    if (!Sides().keyMapReady) IO_ResetKeyMap();
    return Sides().keyMap[key];
}

void IO_SetKeyMap(int32_t key, int32_t value)
{
    if (!ValidKey(key)) return;
    if (!Sides().keyMapReady) IO_ResetKeyMap();
    // Any value is accepted: mapping 65 to 300 makes MappedKey drop key 65 altogether. The map
    // acts when a message arrives, so key states already recorded do not move.
    Sides().keyMap[key] = value;
}

void IO_ClearAll()
{
    // Both sides are emptied, as either could refill the other at the next copy. Mouse positions
    // and the buttons of devices other than 0 are kept.
    for (InputState* s : {&Sides().frame, &Sides().message}) {
        s->keyboardString[0] = 0;
        s->keyboardStringLength = 0;
        ClearDevice0Mouse(*s);
    }
    IO_ClearKeys();
}

// Clears the edges of all devices on the frame side only. Those waiting on the message side have
// not been seen by a frame yet and must survive until the copy. Held flags are left alone.
void IO_ClearFrameEdges()
{
    std::memset(Sides().frame.keyReleased, 0, sizeof Sides().frame.keyReleased);
    std::memset(Sides().frame.keyPressed, 0, sizeof Sides().frame.keyPressed);
    std::memset(Sides().frame.wheelUp, 0, sizeof Sides().frame.wheelUp);
    std::memset(Sides().frame.wheelDown, 0, sizeof Sides().frame.wheelDown);
    std::memset(Sides().frame.mousePressed, 0, sizeof Sides().frame.mousePressed);
    std::memset(Sides().frame.mouseReleased, 0, sizeof Sides().frame.mouseReleased);
}

