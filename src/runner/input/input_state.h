#pragma once
// The keyboard and mouse input state. The window layer writes the message side as events arrive;
// once per frame IO_Update turns it into the frame state, which stays fixed while the frame's
// events run and is what the accessors, built-in variables and event passes read.
#include <cstdint>
#include <string>

constexpr int32_t kInputKeyCount = 256;
constexpr int32_t kInputMouseDevices = 10;
constexpr int32_t kInputMouseButtons = 3;   // 1 left, 2 right, 3 middle
constexpr int32_t kInputMouseEntries = kInputMouseDevices * kInputMouseButtons;
constexpr int32_t kKeyboardStringMax = 1024;

struct InputState {
    uint16_t lastChar = 0;
    uint16_t keyboardString[kKeyboardStringMax + 1] = {};   // zero-terminated
    int32_t keyboardStringLength = 0;                        // kept beside it, not recorded
    int32_t lastKey = 0;
    int32_t currentKey = 0;
    uint8_t keyHeld[kInputKeyCount] = {};
    uint8_t keyReleased[kInputKeyCount] = {};
    uint8_t keyPressed[kInputKeyCount] = {};
    int32_t lastMouseButton[kInputMouseDevices] = {};
    int32_t mouseButton[kInputMouseDevices] = {};
    // Entry device * 3 + button - 1.
    uint8_t mouseHeld[kInputMouseEntries] = {};
    uint8_t mouseReleased[kInputMouseEntries] = {};
    uint8_t mousePressed[kInputMouseEntries] = {};
    uint8_t wheelUp[kInputMouseDevices] = {};
    uint8_t wheelDown[kInputMouseDevices] = {};
    int32_t cursorX = 0, cursorY = 0;   // screen coordinates
    int32_t mouseX = 0, mouseY = 0;     // window client area
};

// The frame side (what scripts read), the message side (what the window's messages write) and the
// key map; kept in the input layer's state.
struct InputSides {
    InputState frame;
    InputState message;
    int32_t keyMap[kInputKeyCount] = {};
    bool keyMapReady = false;
    // Set by the input's set-up until the first copy, which first drops what the messages brought
    // before it (the frame side's state overwrites the message side's).
    bool restorePending = false;
};

// The frame state and the message side. The window layer writes only the message side.
InputState& IO_FrameInput();
InputState& IO_MessageInput();

// Copies the message side into the frame state and clears the message side's edges. At the first
// copy only, the frame state is first copied back over the message side (all but the cursor's
// positions, which the window keeps), so that what the messages brought before it is dropped. A
// script's write of the frame state lasts until the next copy.
void IO_CopyMessageInput();

uint16_t IO_GetLastChar();
void IO_SetLastChar(int32_t c);
// The keyboard string as UTF-8.
std::string IO_GetKeyboardString();
// At most 1,024 characters of the UTF-8 text are kept; null gives the empty string.
void IO_SetKeyboardString(const char* text);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetKey();
void IO_SetKey(int32_t key);   // values above 255 are ignored
bool IO_IsKeyDown(int32_t key);
bool IO_IsKeyPressed(int32_t key);
bool IO_IsKeyReleased(int32_t key);
void IO_ClearKey(int32_t key);
void IO_ClearKeys();
int32_t IO_GetLastMouseButton(int32_t device);
int32_t IO_GetMouseButton(int32_t device);
void IO_SetLastMouseButton(int32_t button, int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device);
bool IO_IsMouseButtonDown(int32_t button, int32_t device);
bool IO_IsMouseButtonPressed(int32_t button, int32_t device);
bool IO_IsMouseButtonReleased(int32_t button, int32_t device);
bool IO_IsWheelUp(int32_t device);
bool IO_IsWheelDown(int32_t device);
void IO_ClearMouseButton(int32_t button, int32_t device);
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
// Keyboard string, all key state and device 0's mouse state, frame and message side.
void IO_ClearAll();
// Clears the per-frame edges: key pressed and released, wheels, mouse pressed and released.
void IO_ClearFrameEdges();
