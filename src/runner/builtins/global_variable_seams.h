#pragma once
// What the global built-in variables read and change in parts of the runner that are built later:
// the event dispatch, room switching, the frame timer, the input state, the file layer's
// directories, the graphics back buffer and the date settings. Each owner installs its answers here at start-up; until then every
// query gives the answer of a game without that part (0, -1, empty text) and every request does
// nothing.
#include <cstdint>
#include <ctime>

struct CurrentEventInfo {
    int32_t type = 0;
    int32_t number = 0;
    int32_t objectIndex = 0;
    int32_t action = 0;
};

struct GlobalVariableSeams {
    // Event dispatch: runs the event for every instance of the current room.
    void (*performEventForAll)(int32_t eventType, int32_t eventNumber);
    // The event being run (event_type, event_number, event_object, event_action).
    CurrentEventInfo (*currentEvent)();
    // The relative flag of the running drag-and-drop action.
    bool (*argumentRelative)();

    // Room switching: the current room's index (-1 for none) and the room-goto command (which
    // reports a room that does not exist).
    int32_t (*currentRoomIndex)();
    void (*gotoRoom)(int32_t roomIndex);

    // Whether rooms use layers; answers the game header's LayerModelActive unless replaced.
    bool (*layerModelActive)();

    // Frame timer: the game speed in frames per second, its target, the frames counted in the last
    // second, and the measured rate of the last frame.
    double (*gameSpeed)();
    void (*setTargetFps)(double framesPerSecond);
    int32_t (*fps)();
    float (*fpsReal)();

    // Directories and the save-area prefix.
    const char* (*tempDirectory)();
    const char* (*saveIdPrefix)();

    // Input state of device 0: mouse position in room coordinates, buttons, keys, the last
    // character typed (a 16-bit code) and the text typed so far.
    double (*mouseX)();
    double (*mouseY)();
    int32_t (*mouseButton)();
    void (*setMouseButton)(int32_t button);
    int32_t (*lastMouseButton)();
    void (*setLastMouseButton)(int32_t button);
    int32_t (*key)();
    void (*setKey)(int32_t key);
    int32_t (*lastKey)();
    void (*setLastKey)(int32_t key);
    uint16_t (*lastChar)();
    void (*setLastChar)(uint8_t character);
    const char* (*keyboardString)();
    void (*setKeyboardString)(const char* text);   // null: no text

    // The graphics back buffer's size (browser_width, browser_height).
    int32_t (*backBufferWidth)();
    int32_t (*backBufferHeight)();

    // The current broken-down time, local or UTC by the date time-zone setting.
    void (*currentDate)(std::tm& out);
};

// The seams in use; owners set the fields they provide.
GlobalVariableSeams& GlobalVariable_Seams();
// Puts every field back to its default answer.
void GlobalVariable_ResetSeams();
