/*
 * Turns a key code into display text: letters, digits, keypad digits and function keys are worked
 * out from the code, and other codes go through a fixed table with a fallback.
 */
#include "runner/objects/key_names.h"

#include <string>

namespace {

const char* TableKeyName(int32_t code)
{
    switch (code) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: return "<unknown>";
    }
}

}  // namespace

std::string Event_KeyName(int32_t code)
{
    // The character codes equal the key codes here, so 65 gives "A-key".
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        return std::string(1, static_cast<char>(code)) + "-key";
    }
    // Code 101 gives "Keypad-5".
    if (code >= 96 && code <= 105) return "Keypad-" + std::to_string(code - 96);
    // Code 115 gives "F4", as 115 - 111 = 4.
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    return TableKeyName(code);
}
