// The global built-in variables: rows that ignore the instance they are applied to. Registered in
// their fixed order (ids 84 to 201); the argument, room and input rows live in their own files.
#include <cstdint>
#include <ctime>

#include "core/builtin_variables.h"
#include "core/console.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/clock.h"
#include "core/value.h"
#include "core/value_string.h"
#include "library/date_calendar.h"
#include "platform/environment.h"
#include "runner/load/game_header.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/builtins/global_variable_rows.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/builtins/game_directory_service.h"
#include "runner/builtins/variable_conversions.h"
#include "runner/load/working_directory.h"
#include "runner/objects/event_dispatch.h"
#include "runner/load/load_state.h"

namespace {

// Shared tail of the text getters: null is turned into empty text, and the result is true in every
// case, so a getter can return this call directly.
bool SetText(ScriptValue* out, const char* text)
{
    ScriptValue_SetString(*out, text != nullptr ? text : "");
    return true;
}

// --- Fixed values ---

bool GetDebugMode(CInstance*, int32_t, ScriptValue* out)
{
    // Only bit 0 of the build flag counts, and it is inverted: a flag of 2 reads as 1.0, a flag of
    // 3 as 0.0.
    out->SetReal((LoadState_Get().header.buildFlag & 1u) == 0 ? 1.0 : 0.0);
    return true;
}

bool GetPointerInvalid(CInstance*, int32_t, ScriptValue* out)
{
    // The invalid pointer is the address with all bits set, which keeps it distinct from the null
    // pointer of the next getter.
    out->SetPointer(reinterpret_cast<void*>(intptr_t{-1}));
    return true;
}

bool GetPointerNull(CInstance*, int32_t, ScriptValue* out)
{
    out->SetPointer(nullptr);
    return true;
}

bool GetUndefined(CInstance*, int32_t, ScriptValue* out)
{
    out->SetUndefined();
    return true;
}

bool GetNull(CInstance*, int32_t, ScriptValue* out)
{
    out->SetNull();
    return true;
}

// Reads as 0 without looking at any state. It serves rows that have no stored value behind them,
// such as transition_steps and secure_mode.
bool GetZero(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(0.0);
    return true;
}

bool GetEmptyText(CInstance*, int32_t, ScriptValue* out) { return SetText(out, ""); }

// --- Game state ---

bool GetTransitionKind(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().transitionKind);
    return true;
}

// The assigned value is not looked at. Assigning 3 writes the console line and stores 0, so the
// next read gives 0, and the write still counts as handled.
bool SetTransitionKind(CInstance*, int32_t, const ScriptValue*)
{
    DebugConsole.Output("BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    GameState_Get().transitionKind = 0;
    return true;
}

// Accepts the assignment and drops it. The row reads through GetZero, so a script sees 0 whatever
// it wrote.
bool SetTransitionSteps(CInstance*, int32_t, const ScriptValue*) { return true; }

bool GetScore(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().score);
    return true;
}

bool SetScore(CInstance*, int32_t, const ScriptValue* value)
{
    // The value is converted to a real first and then to an integer, so a script cannot store a
    // fraction in the score.
    GameState_Get().score = Real_ToInt32Nearest(SetterValue_ToReal(value));
    return true;
}

bool GetLives(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().lives);
    return true;
}

bool SetLives(CInstance*, int32_t, const ScriptValue* value)
{
    const int32_t lives = Real_ToInt32Nearest(SetterValue_ToReal(value));
    // The old count has to be read before the store below, because the event depends on the change
    // and not on the new value alone.
    const int32_t previous = GameState_Get().lives;
    GameState_Get().lives = lives;
    // Fires only on the step from above zero to zero or less: 1 to 0 and 3 to -2 run the event, 0
    // to -1 does not. The new count is already stored, so an event handler reads it, and a handler
    // that sets lives to 0 again does not start the event a second time.
    if (previous > 0 && lives <= 0)
        Event_PerformAll(EventType::Other, OtherEvent::NoMoreLives);
    return true;
}

bool GetHealth(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().health);
    return true;
}

// Works as SetLives does, but health stays a real and is not rounded. Going from 0.5 to 0.4 runs
// no event, while going from 0.4 to 0 does. A NaN fails both comparisons, so storing one runs no
// event either.
bool SetHealth(CInstance*, int32_t, const ScriptValue* value)
{
    const double health = SetterValue_ToReal(value);
    const double previous = GameState_Get().health;
    GameState_Get().health = health;
    if (previous > 0.0 && health <= 0.0)
        Event_PerformAll(EventType::Other, OtherEvent::NoMoreHealth);
    return true;
}

bool GetGameId(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().gameId);
    return true;
}

bool GetDisplayName(CInstance*, int32_t, ScriptValue* out) { return SetText(out, LoadState_Get().header.displayName.c_str()); }
bool GetProjectName(CInstance*, int32_t, ScriptValue* out) { return SetText(out, LoadState_Get().header.gameName.c_str()); }
// The c_str() call stays inside the SetText call here and in the directory getters. A string
// returned by value lives until the whole expression ends; a pointer kept in a local variable
// would outlive it.
bool GetSaveId(CInstance*, int32_t, ScriptValue* out) { return SetText(out, GameDirectories().SaveIdPrefix().c_str()); }

// --- Directories ---

bool GetWorkingDirectory(CInstance*, int32_t, ScriptValue* out) { return SetText(out, Variable_WorkingDirectory()); }
bool GetTempDirectory(CInstance*, int32_t, ScriptValue* out) { return SetText(out, GameDirectories().TempDirectory().c_str()); }

bool GetProgramDirectory(CInstance*, int32_t, ScriptValue* out)
{
    // The directory is worked out from the executable's path at each read, and nothing is cached
    // here.
    return SetText(out, Variable_ProgramDirectoryOf(Platform_ExecutablePath()).c_str());
}

// --- Cursor and window caption ---

bool GetCursorSprite(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().cursorSprite);
    return true;
}

bool SetCursorSprite(CInstance*, int32_t, const ScriptValue* value)
{
    GameState_Get().cursorSprite = Real_ToInt32Nearest(SetterValue_ToReal(value));
    return true;
}

// A row takes a plain function pointer, which cannot carry data. The field is therefore a template
// argument, and each flag gets a getter of its own.
template <uint8_t GameState::*Flag>
bool GetShowFlag(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().*Flag);
    return true;
}

template <uint8_t GameState::*Flag>
bool SetShowFlag(CInstance*, int32_t, const ScriptValue* value)
{
    // The conversion to a flag happens before the store, so the field holds the converted flag and
    // not the script's number.
    GameState_Get().*Flag = Real_ToFlag(SetterValue_ToReal(value));
    // Decided at compile time: the setter for showScore also marks the caption as changed, and the
    // setters for the other flags contain no such store.
    if constexpr (Flag == &GameState::showScore)
        GameState_Get().captionChanged = 1;
    return true;
}

template <CountedString* GameState::*Caption>
bool GetCaption(CInstance*, int32_t, ScriptValue* out)
{
    // Hands over the state's counted string record itself, not its characters, in keeping with the
    // sharing done by SetCaption.
    ScriptValue_SetFromCountedString(*out, GameState_Get().*Caption);
    return true;
}

// The prefix shares the value's string. A string without a record gives an empty prefix; a value
// that is not a string has no string to share and leaves the prefix as it is.
template <CountedString* GameState::*Caption>
bool SetCaption(CInstance*, int32_t, const ScriptValue* value)
{
    if (!value->Is(ValueKind::String))
        return true;
    // From here the state needs a reference of its own: an existing record is counted once more,
    // and a missing one is replaced by a new empty string, so the field is not set to null by this
    // setter.
    CountedString* record = value->str;
    if (record != nullptr)
        record->AddRef();
    else
        record = new CountedString("");
    // The new record is counted before the old one is released. When a script assigns the string
    // that is already held, the count goes up and then down again; in the other order it could
    // reach zero while the record is still needed.
    CountedString_SafeRelease(GameState_Get().*Caption);
    GameState_Get().*Caption = record;
    return true;
}

// Getter and setter are made from the same member pointer, so the two halves of a row cannot end
// up on different captions.
template <CountedString* GameState::*Caption>
void RegisterCaptionRow(const char* name)
{
    BuiltinVariable_Register(name, &GetCaption<Caption>, &SetCaption<Caption>);
}

// --- Frame rate and time ---

bool GetFps(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(FrameMeasures().Fps());
    return true;
}

bool GetFpsReal(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(FrameMeasures().FpsReal());
    return true;
}

bool GetCurrentTime(CInstance*, int32_t, ScriptValue* out)
{
    // The division comes before the cast, so it is done in the clock's own type. With an integer
    // count the remainder is dropped: 1999 gives 1 and not 1.999.
    out->SetReal(static_cast<double>(Clock().Now() / 1000));
    return true;
}

// A field of the current broken-down time, plus an offset (1900 for the year, 1 for the month).
template <int std::tm::*Field, int Offset>
bool GetDateField(CInstance*, int32_t, ScriptValue* out)
{
    // Zeroed first, so a field that the date call does not fill still has a defined value.
    std::tm now{};
    // Local time or UTC, by the date family's switch.
    Date_GetCurrentTm(now);
    // A tm_year of 124 plus 1900 reads as 2024, and a tm_mon of 0 plus 1 reads as January, 1. Each
    // row asks for the time again, so a script that reads current_minute and then current_second
    // may get them from either side of a minute change.
    out->SetReal(now.*Field + Offset);
    return true;
}

// --- Events and errors ---

template <int32_t CurrentEventInfo::*Field>
bool GetEventField(CInstance*, int32_t, ScriptValue* out)
{
    // The running event is asked for at each read, so the same script line can give different
    // answers when it is reached from different events.
    out->SetReal(Event_Current().*Field);
    return true;
}

bool GetErrorOccurred(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Error_Occurred() ? 1.0 : 0.0);
    return true;
}

bool SetErrorOccurred(CInstance*, int32_t, const ScriptValue* value)
{
    // The threshold is 0.5: 0.5 and 1 set the flag, while 0.49, negative numbers and NaN clear it.
    Error_SetOccurred(SetterValue_ToReal(value) >= 0.5);
    return true;
}

bool GetErrorLast(CInstance*, int32_t, ScriptValue* out) { return SetText(out, Error_LastText().c_str()); }

// As the caption prefixes: a value that is not a string leaves the text as it is.
bool SetErrorLast(CInstance*, int32_t, const ScriptValue* value)
{
    if (value->Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(*value);
        // A string value without text sets the last error to empty text, which differs from a
        // value of another kind, where nothing is stored.
        Error_SetLastText(text != nullptr ? text : "");
    }
    return true;
}

bool GetApplicationSurface(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GameState_Get().applicationSurface);
    return true;
}

}  // namespace

// The order of the calls is part of the contract, since ids follow it. A row inserted, removed or
// moved here shifts the ids of the rows after it, and the grouped calls for argument, room and
// input rows stand exactly where their rows belong. A null third argument means that the row has
// no setter.
void BuiltinVariables_RegisterGlobal()
{
    GlobalVariables_RegisterArgumentRows();
    BuiltinVariable_Register("debug_mode", &GetDebugMode, nullptr);
    BuiltinVariable_Register("pointer_invalid", &GetPointerInvalid, nullptr);
    BuiltinVariable_Register("pointer_null", &GetPointerNull, nullptr);
    BuiltinVariable_Register("undefined", &GetUndefined, nullptr);
    BuiltinVariable_Register("null", &GetNull, nullptr);
    GlobalVariables_RegisterRoomIndexRows();
    BuiltinVariable_Register("transition_kind", &GetTransitionKind, &SetTransitionKind);
    // The setter exists so that assignments are accepted, although the getter has no value to give
    // back but 0.
    BuiltinVariable_Register("transition_steps", &GetZero, &SetTransitionSteps);
    BuiltinVariable_Register("score", &GetScore, &SetScore);
    BuiltinVariable_Register("lives", &GetLives, &SetLives);
    BuiltinVariable_Register("health", &GetHealth, &SetHealth);
    BuiltinVariable_Register("game_id", &GetGameId, nullptr);
    // This row has no source in the game header or state; it reads as empty text.
    BuiltinVariable_Register("game_guid", &GetEmptyText, nullptr);
    BuiltinVariable_Register("game_display_name", &GetDisplayName, nullptr);
    BuiltinVariable_Register("game_project_name", &GetProjectName, nullptr);
    BuiltinVariable_Register("game_save_id", &GetSaveId, nullptr);
    BuiltinVariable_Register("working_directory", &GetWorkingDirectory, nullptr);
    BuiltinVariable_Register("temp_directory", &GetTempDirectory, nullptr);
    BuiltinVariable_Register("program_directory", &GetProgramDirectory, nullptr);
    GlobalVariables_RegisterRoomInstanceRows();
    GlobalVariables_RegisterRoomSettingRows();
    GlobalVariables_RegisterInputRows();
    BuiltinVariable_Register("cursor_sprite", &GetCursorSprite, &SetCursorSprite);
    BuiltinVariable_Register("show_score", &GetShowFlag<&GameState::showScore>, &SetShowFlag<&GameState::showScore>);
    BuiltinVariable_Register("show_lives", &GetShowFlag<&GameState::showLives>, &SetShowFlag<&GameState::showLives>);
    BuiltinVariable_Register("show_health", &GetShowFlag<&GameState::showHealth>, &SetShowFlag<&GameState::showHealth>);
    RegisterCaptionRow<&GameState::captionScore>("caption_score");
    RegisterCaptionRow<&GameState::captionLives>("caption_lives");
    RegisterCaptionRow<&GameState::captionHealth>("caption_health");
    BuiltinVariable_Register("fps", &GetFps, nullptr);
    BuiltinVariable_Register("fps_real", &GetFpsReal, nullptr);
    BuiltinVariable_Register("current_time", &GetCurrentTime, nullptr);
    // The C library counts years from 1900 and months from 0, so these two rows need an offset;
    // the rows after them are read unchanged.
    BuiltinVariable_Register("current_year", &GetDateField<&std::tm::tm_year, 1900>, nullptr);
    BuiltinVariable_Register("current_month", &GetDateField<&std::tm::tm_mon, 1>, nullptr);
    BuiltinVariable_Register("current_day", &GetDateField<&std::tm::tm_mday, 0>, nullptr);
    // Weekdays run from 0 for Sunday to 6 for Saturday, as in the C library.
    BuiltinVariable_Register("current_weekday", &GetDateField<&std::tm::tm_wday, 0>, nullptr);
    BuiltinVariable_Register("current_hour", &GetDateField<&std::tm::tm_hour, 0>, nullptr);
    BuiltinVariable_Register("current_minute", &GetDateField<&std::tm::tm_min, 0>, nullptr);
    BuiltinVariable_Register("current_second", &GetDateField<&std::tm::tm_sec, 0>, nullptr);
    // The four event rows read different fields of the same current-event record and have no
    // setters, so a script cannot alter the event it is running in.
    BuiltinVariable_Register("event_type", &GetEventField<&CurrentEventInfo::type>, nullptr);
    BuiltinVariable_Register("event_number", &GetEventField<&CurrentEventInfo::number>, nullptr);
    BuiltinVariable_Register("event_object", &GetEventField<&CurrentEventInfo::objectIndex>, nullptr);
    BuiltinVariable_Register("event_action", &GetEventField<&CurrentEventInfo::action>, nullptr);
    BuiltinVariable_Register("secure_mode", &GetZero, nullptr);
    BuiltinVariable_Register("error_occurred", &GetErrorOccurred, &SetErrorOccurred);
    BuiltinVariable_Register("error_last", &GetErrorLast, &SetErrorLast);
    BuiltinVariable_Register("application_surface", &GetApplicationSurface, nullptr);
}
