#pragma once
// The one road by which errors reach the user: the runtime error report with the script call
// stack (Error_ReportRuntime), the step that shows, records and prints an error (Error_Show),
// and the "Code Error" dialog's text layout (Error_ShowBox).
//
// What the report needs from layers above the core (event, object and timeline names, the
// running code object's source position, the room change) comes through the error host; the
// debugger and the window's full-screen mode through their own services.
#include <cstdint>
#include <string>

#include "core/error_host_service.h"
#include "core/pass_slot.h"
// The pending room changes the error path asks for (kRoomChangeEndGame, kRoomChangeAbort).
#include "core/pending_room_change.h"

// Event types of the error context that are not object events.
constexpr int32_t kErrorEventShaderCompile = -1;
constexpr int32_t kErrorEventTimelineMoment = 100000;

// What is running, kept up to date by the event dispatch and the shader compiler.
struct ErrorContext {
    int32_t eventType = 0;      // or kErrorEventTimelineMoment, or kErrorEventShaderCompile
    int32_t eventNumber = 0;    // or the timeline step
    int32_t objectIndex = 0;    // or the timeline index
    int32_t actionNumber = 0;   // 0-based
    const char* shaderName = nullptr;
    bool fragmentShader = false;   // else vertex shader
};

// The text and button choice of the error dialog being shown; the text is valid only while
// the dialog is up.
struct ErrorFormData {
    const char* text = nullptr;
    bool canIgnore = false;
};
ErrorFormData& Error_FormData();

// The error report's state for one pass.
struct ErrorState {
    ErrorContext context;
    // Set when an error aborted the game; while set, errors are neither shown nor recorded.
    bool endedByError = false;
    std::string lastErrorText;   // error_last
    bool errorOccurred = false;  // error_occurred
    ErrorFormData errorForm;
};
extern constinit PassSlot<ErrorState> ErrorPass;
inline ErrorState& ErrorState_Get() { return ErrorPass.Get(); }

// The last error shown (error_last) and whether one was shown (error_occurred).
const std::string& Error_LastText();
void Error_SetLastText(std::string text);
bool Error_Occurred();
void Error_SetOccurred(bool occurred);

// Builds the report of a runtime error (headline naming the event and object or timeline,
// the running code's position, the script call stack innermost first) and shows it with
// Error_Show, aborting when `fatal`. After an aborting error, when Error_Show would neither show
// nor record it, nothing is built.
void Error_ReportRuntime(const char* message, bool fatal);

// Shows (unless "-noerrors"; a headless run prints the text on standard error instead of showing
// it), records and prints an error; with `abort`, or when
// the user chooses Abort, ends the game: the ended-by-error flag, room change -400, quit posted.
void Error_Show(const char* text, bool abort);

// Lays the text out for the dialog and shows it (or hands it to the remote debugger); answers
// true when the game is to be aborted.
bool Error_ShowBox(const char* text, bool canIgnore);

// The dialog's layout of a text: a separator line of 43 '_', then the text with every CR or LF
// (together with one CR or LF right after it) as one "\r\n" break and tabs as seven blanks;
// cut at twice the text's length plus 255 characters.
std::string Error_FormatDialogText(const char* text);
