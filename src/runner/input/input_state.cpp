#include "runner/input/input_state.h"

#include <cstring>

namespace {

// The frame side (what scripts read), the message side (what the window's messages write) and the
// key map.
struct InputStates {
    InputState frame;
    InputState message;
    int32_t keyMap[kInputKeyCount] = {};
    bool keyMapReady = false;
    // Set by the setters: the script changed the frame state, so the message side must take it
    // over before the next copy or the change would be lost.
    bool frameChangedByScript = false;
};
InputStates g_input;

bool ValidKey(int32_t key) { return key >= 0 && key < kInputKeyCount; }
bool ValidDevice(int32_t device) { return device >= 0 && device < kInputMouseDevices; }
bool ValidButton(int32_t button) { return button >= 1 && button <= kInputMouseButtons; }
int32_t MouseEntry(int32_t button, int32_t device) { return device * kInputMouseButtons + button - 1; }

void ClearKeyState(InputState& s)
{
    s.lastKey = 0;
    s.currentKey = 0;
    s.lastChar = 0;
    std::memset(s.keyHeld, 0, sizeof s.keyHeld);
    std::memset(s.keyPressed, 0, sizeof s.keyPressed);
    std::memset(s.keyReleased, 0, sizeof s.keyReleased);
}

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
    const unsigned c = *p;
    auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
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
        return v <= 0x10FFFF ? v : kReplacement;
    }
    ++p;
    return c;
}

}  // namespace

InputState& IO_FrameInput() { return g_input.frame; }
InputState& IO_MessageInput() { return g_input.message; }

void IO_CopyMessageInput()
{
    if (g_input.frameChangedByScript) {
        g_input.message = g_input.frame;
        g_input.frameChangedByScript = false;
    }
    InputState& f = g_input.frame;
    const InputState& m = g_input.message;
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
    for (int32_t k = 0; k < kInputKeyCount; ++k) {
        if (m.keyPressed[k]) f.keyPressed[k] = 1;
        if (m.keyReleased[k]) f.keyReleased[k] = 1;
    }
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

    std::memset(g_input.message.keyPressed, 0, sizeof g_input.message.keyPressed);
    std::memset(g_input.message.keyReleased, 0, sizeof g_input.message.keyReleased);
    std::memset(g_input.message.mousePressed, 0, sizeof g_input.message.mousePressed);
    std::memset(g_input.message.mouseReleased, 0, sizeof g_input.message.mouseReleased);
    g_input.message.wheelUp[0] = g_input.message.wheelDown[0] = 0;
}

uint16_t IO_GetLastChar() { return g_input.frame.lastChar; }

void IO_SetLastChar(int32_t c)
{
    // The low 8 bits read as a signed byte, widened into the 16-bit field (200 becomes -56).
    const uint16_t stored = uint16_t(int16_t(int8_t(uint8_t(c))));
    g_input.frame.lastChar = stored;
    g_input.message.lastChar = stored;
}

std::string IO_GetKeyboardString()
{
    // UTF-16 units: a surrogate pair is one character; a lone half has no UTF-8 form and reads as
    // the replacement character.
    std::string out;
    const uint16_t* text = g_input.frame.keyboardString;
    for (int32_t i = 0; i < g_input.frame.keyboardStringLength && text[i]; ++i) {
        const uint32_t unit = text[i];
        if (HighSurrogate(unit) && i + 1 < g_input.frame.keyboardStringLength && LowSurrogate(text[i + 1])) {
            Utf8Append(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            Utf8Append(out, HighSurrogate(unit) || LowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

void IO_SetKeyboardString(const char* text)
{
    int32_t length = 0;
    if (text) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p && length < kKeyboardStringMax) {
            const uint32_t c = Utf8Next(p);
            if (c < 0x10000) {
                g_input.frame.keyboardString[length++] = uint16_t(c);
            } else {
                if (length + 2 > kKeyboardStringMax) break;   // the pair does not fit: the text ends
                g_input.frame.keyboardString[length++] = uint16_t(0xD800 + ((c - 0x10000) >> 10));
                g_input.frame.keyboardString[length++] = uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
    }
    g_input.frame.keyboardString[length] = 0;
    g_input.frame.keyboardStringLength = length;
    std::memcpy(g_input.message.keyboardString, g_input.frame.keyboardString, sizeof g_input.frame.keyboardString);
    g_input.message.keyboardStringLength = length;
}

int32_t IO_GetLastKey() { return g_input.frame.lastKey; }

void IO_SetLastKey(int32_t key)
{
    g_input.frame.lastKey = key;
    g_input.message.lastKey = key;
}

int32_t IO_GetKey() { return g_input.frame.currentKey; }

void IO_SetKey(int32_t key)
{
    if (!ValidKey(key)) return;
    g_input.frame.currentKey = key;
    g_input.frameChangedByScript = true;
}

bool IO_IsKeyDown(int32_t key) { return ValidKey(key) && g_input.frame.keyHeld[key]; }
bool IO_IsKeyPressed(int32_t key) { return ValidKey(key) && g_input.frame.keyPressed[key]; }
bool IO_IsKeyReleased(int32_t key) { return ValidKey(key) && g_input.frame.keyReleased[key]; }

void IO_ClearKey(int32_t key)
{
    if (!ValidKey(key)) return;
    for (InputState* s : {&g_input.frame, &g_input.message}) s->keyHeld[key] = s->keyPressed[key] = s->keyReleased[key] = 0;
}

void IO_ClearKeys()
{
    ClearKeyState(g_input.frame);
    ClearKeyState(g_input.message);
}

int32_t IO_GetLastMouseButton(int32_t device) { return ValidDevice(device) ? g_input.frame.lastMouseButton[device] : 0; }
int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? g_input.frame.mouseButton[device] : 0; }

void IO_SetLastMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button)) g_input.frame.lastMouseButton[device] = button;
}

void IO_SetMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button)) g_input.frame.mouseButton[device] = button;
}

bool IO_IsMouseButtonDown(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_input.frame.mouseHeld[MouseEntry(button, device)];
}

bool IO_IsMouseButtonPressed(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_input.frame.mousePressed[MouseEntry(button, device)];
}

bool IO_IsMouseButtonReleased(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_input.frame.mouseReleased[MouseEntry(button, device)];
}

bool IO_IsWheelUp(int32_t device) { return ValidDevice(device) && g_input.frame.wheelUp[device]; }
bool IO_IsWheelDown(int32_t device) { return ValidDevice(device) && g_input.frame.wheelDown[device]; }

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidDevice(device) || !ValidButton(button)) return;
    const int32_t e = MouseEntry(button, device);
    g_input.frame.mouseHeld[e] = g_input.frame.mousePressed[e] = g_input.frame.mouseReleased[e] = 0;
    if (device == 0) g_input.message.mouseHeld[e] = g_input.message.mousePressed[e] = g_input.message.mouseReleased[e] = 0;
}

void IO_ResetKeyMap()
{
    for (int32_t k = 0; k < kInputKeyCount; ++k) g_input.keyMap[k] = k;
    g_input.keyMapReady = true;
}

int32_t IO_GetKeyMap(int32_t key)
{
    if (!ValidKey(key)) return key;
    if (!g_input.keyMapReady) IO_ResetKeyMap();
    return g_input.keyMap[key];
}

void IO_SetKeyMap(int32_t key, int32_t value)
{
    if (!ValidKey(key)) return;
    if (!g_input.keyMapReady) IO_ResetKeyMap();
    g_input.keyMap[key] = value;
}

void IO_ClearAll()
{
    for (InputState* s : {&g_input.frame, &g_input.message}) {
        s->keyboardString[0] = 0;
        s->keyboardStringLength = 0;
        ClearDevice0Mouse(*s);
    }
    IO_ClearKeys();
    g_input.frameChangedByScript = false;
}

void IO_ClearFrameEdges()
{
    std::memset(g_input.frame.keyReleased, 0, sizeof g_input.frame.keyReleased);
    std::memset(g_input.frame.keyPressed, 0, sizeof g_input.frame.keyPressed);
    std::memset(g_input.frame.wheelUp, 0, sizeof g_input.frame.wheelUp);
    std::memset(g_input.frame.wheelDown, 0, sizeof g_input.frame.wheelDown);
    std::memset(g_input.frame.mousePressed, 0, sizeof g_input.frame.mousePressed);
    std::memset(g_input.frame.mouseReleased, 0, sizeof g_input.frame.mouseReleased);
}

void IO_ResetStates() { g_input = InputStates{}; }
