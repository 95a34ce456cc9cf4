/*
 * Adapts script calls to the CD functions: each table row pairs a script name with a handler and
 * an argument count. Calls without arguments go through three small templates that take the target
 * function as a template parameter, while calls with arguments have handlers of their own. The
 * handlers keep no state, and the script names exist only once CDAudio_RegisterBuiltins has handed
 * the table over.
 */
#include "audio/legacy/cd_audio.h"
#include "audio/legacy/legacy_sound_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"

namespace {

using Args = ScriptValue*;

// Rows with no result that call an action with no arguments.
template <void (*Action)()>
void act(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    Action();
}

template <bool (*Query)()>
void ask_flag(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Query() ? 1.0 : 0.0);
}

template <int32_t (*Query)()>
void ask_number(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Query());
}

void cd_track_length(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result.SetReal(CDAudio_TrackLength(Arg_GetInt32(args, 0)));
}

void cd_play(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Read into a local so that argument 0 is fetched before argument 1; inside one call the order
    // of the two reads would be unspecified.
    const int32_t first = Arg_GetInt32(args, 0);
    CDAudio_Play(first, Arg_GetInt32(args, 1));
}

void cd_set_position(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CDAudio_SetPosition(Arg_GetInt32(args, 0));
}

void cd_set_track_position(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    CDAudio_SetTrackPosition(Arg_GetInt32(args, 0));
}

void MCI_command(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // The temporary string lives until the end of this statement, so the pointer is good only
    // while ScriptValue_SetString runs.
    ScriptValue_SetString(result, MCI_Command(Arg_GetString(args, 0)).c_str());
}

// The last number is the argument count; a handler reading argument n needs at least n + 1, as
// cd_play reads 0 and 1 and has 2.
constexpr BuiltinRow kCdRows[] = {
    {"cd_init", act<CDAudio_Init>, 0},
    {"cd_present", ask_flag<CDAudio_IsPresent>, 0},
    {"cd_number", ask_number<CDAudio_TrackCount>, 0},
    {"cd_playing", ask_flag<CDAudio_IsPlaying>, 0},
    {"cd_paused", ask_flag<CDAudio_IsPaused>, 0},
    {"cd_track", ask_number<CDAudio_CurrentTrack>, 0},
    {"cd_length", ask_number<CDAudio_Length>, 0},
    {"cd_track_length", cd_track_length, 1},
    {"cd_position", ask_number<CDAudio_Position>, 0},
    {"cd_track_position", ask_number<CDAudio_TrackPosition>, 0},
    {"cd_play", cd_play, 2},
    {"cd_stop", act<CDAudio_Stop>, 0},
    {"cd_pause", act<CDAudio_Pause>, 0},
    {"cd_resume", act<CDAudio_Resume>, 0},
    {"cd_set_position", cd_set_position, 1},
    {"cd_set_track_position", cd_set_track_position, 1},
    {"cd_open_door", act<CDAudio_OpenDoor>, 0},
    {"cd_close_door", act<CDAudio_CloseDoor>, 0},
    {"MCI_command", MCI_command, 1},
};

}  // namespace

void CDAudio_RegisterBuiltins() { Code_Function_RegisterRows(kCdRows); }
