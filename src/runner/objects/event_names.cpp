#include "runner/objects/event_names.h"

#include <string>

#include "runner/objects/object_table.h"
#include "runner/objects/key_names.h"

namespace {

constexpr const char* kUnknown = "<unknown>";

std::string Numbered(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

// Joystick numbers of one stick: directions at base .. base+3, buttons 1-8 at base+5 .. base+12.
bool JoystickName(int32_t number, int32_t base, const char* stick, std::string& out)
{
    static const char* const kDirections[] = {" Left", " Right", " Up", " Down"};
    if (number >= base && number <= base + 3) {
        out = std::string(stick) + kDirections[number - base];
        return true;
    }
    if (number >= base + 5 && number <= base + 12) {
        out = std::string(stick) + " Button " + std::to_string(number - base - 4);
        return true;
    }
    return false;
}

}  // namespace

std::string Event_MouseName(int32_t number)
{
    static const char* const kButtons[] = {
        "Left Button",   "Right Button",   "Middle Button",   "No Button",   "Left Pressed",
        "Right Pressed", "Middle Pressed", "Left Released",   "Right Released", "Middle Released",
        "Mouse Enter",   "Mouse Leave"};
    static const char* const kGlobal[] = {
        "Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
        "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
        "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
    if (number >= 0 && number <= 11) return kButtons[number];
    std::string joystick;
    if (JoystickName(number, 16, "Joystick 1", joystick)) return joystick;
    if (JoystickName(number, 31, "Joystick 2", joystick)) return joystick;
    if (number >= 50 && number <= 58) return kGlobal[number - 50];
    if (number == 60) return "Mouse Wheel Up";
    if (number == 61) return "Mouse Wheel Down";
    return kUnknown;
}

std::string Event_OtherName(int32_t number)
{
    static const char* const kFirst[] = {
        "Outside Room", "Intersect Boundary", "Game Start",  "Game End",    "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End Of Path", "No More Health"};
    if (number >= 0 && number <= 9) return kFirst[number];
    if (number >= 10 && number <= 25) return Numbered("User Defined ", number - 10);
    if (number == 30) return "Close Button";
    if (number >= 40 && number <= 47) return Numbered("Outside View ", number - 40);
    if (number >= 50 && number <= 57) return Numbered("Boundary View ", number - 50);
    if (number == 58) return "Animation Update";
    return kUnknown;
}

std::string Event_AsyncName(int32_t number)
{
    switch (number) {
    case 60: return "Image Loaded";
    case 61: return "Sound Loaded";
    case 62: return "HTTP";
    case 63: return "Dialog";
    case 66: return "IAP";
    case 67: return "Cloud";
    case 68: return "Networking";
    case 69: return "Steam";
    case 70: return "Social";
    case 71: return "Push";
    case 72: return "Save-Load";
    case 73: return "Audio Recording";
    case 74: return "Audio Playback";
    case 75: return "System Event";
    default: return kUnknown;
    }
}

std::string Event_Describe(int32_t type, int32_t number)
{
    switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: return Numbered("Alarm Event for alarm ", number);
    case 3: return Numbered(" Step Event", number);
    case 4: return "Collision Event with " + std::string(Object_GetName(number));
    case 5: return "Keyboard Event for " + Event_KeyName(number) + " Key";
    case 6: return "Mouse Event for " + Event_MouseName(number);
    case 7:
        if (number >= 60) return "Async Event: " + Event_AsyncName(number);
        return "Other Event: " + Event_OtherName(number);
    case 8: return "Draw Event";
    case 9: return "Key Press Event for " + Event_KeyName(number) + " Key";
    case 10: return "Key Release Event for " + Event_KeyName(number) + " Key";
    default: return "<Unknown Event>";
    }
}
