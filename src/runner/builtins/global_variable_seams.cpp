/*
 * Supplies one table of function pointers whose defaults let the runner answer before the owning
 * parts exist. DefaultSeams fills a fresh table, GlobalVariable_Seams hands out the single shared
 * copy by reference, and GlobalVariable_ResetSeams overwrites that copy in place. A reference
 * taken earlier therefore sees both installed answers and a later reset.
 */
#include "runner/builtins/global_variable_seams.h"

#include "library/date_calendar.h"
#include "runner/app/frame_timer.h"
#include "runner/load/game_header.h"

namespace {

GlobalVariableSeams DefaultSeams()
{
    // The struct gives its pointers no initial value, so a field added there needs a default here
    // too, or calling it is undefined.
    GlobalVariableSeams s;
    s.performEventForAll = [](int32_t, int32_t) {};
    s.currentEvent = []() { return CurrentEventInfo{}; };
    s.argumentRelative = []() { return false; };

    s.currentRoomIndex = []() { return int32_t{-1}; };
    s.gotoRoom = [](int32_t) {};

    s.layerModelActive = []() { return LayerModelActive; };
    s.gameSpeed = []() { return Runner_FrameTimer().CurrentFps(); };
    s.setTargetFps = [](double fps) { Runner_FrameTimer().SetTargetFps(fps); };
    s.fps = []() { return int32_t{0}; };
    s.fpsReal = []() { return 0.0f; };

    // A string literal lives as long as the program, so the returned pointer stays valid after the
    // lambda ends.
    s.tempDirectory = []() { return ""; };
    s.saveIdPrefix = []() { return ""; };

    s.mouseX = []() { return 0.0; };
    s.mouseY = []() { return 0.0; };
    s.mouseButton = []() { return int32_t{0}; };
    s.setMouseButton = [](int32_t) {};
    s.lastMouseButton = []() { return int32_t{0}; };
    s.setLastMouseButton = [](int32_t) {};
    s.key = []() { return int32_t{0}; };
    s.setKey = [](int32_t) {};
    s.lastKey = []() { return int32_t{0}; };
    s.setLastKey = [](int32_t) {};
    s.lastChar = []() { return uint16_t{0}; };
    s.setLastChar = [](uint8_t) {};
    s.keyboardString = []() { return ""; };
    s.setKeyboardString = [](const char*) {};

    s.backBufferWidth = []() { return int32_t{0}; };
    s.backBufferHeight = []() { return int32_t{0}; };

    // current_year .. current_second follow the date family's local-time/UTC switch.
    s.currentDate = [](std::tm& out) { Date_GetCurrentTm(out); };
    return s;
}

}  // namespace

GlobalVariableSeams& GlobalVariable_Seams()
{
    // Built on the first call, so start-up code in another file can install its answers whatever
    // the order of static initialisation.
    static GlobalVariableSeams seams = DefaultSeams();
    return seams;
}

void GlobalVariable_ResetSeams() { GlobalVariable_Seams() = DefaultSeams(); }
