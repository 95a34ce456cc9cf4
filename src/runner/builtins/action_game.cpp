// The sound, room, sleep, message, game, resource, window, browser, screen and CD actions. Most do
// what an ordinary built-in does and call the operation behind it.
#include <cmath>
#include <string>

#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/legacy/cd_audio.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/window_ops.h"
#include "io/program_builtins.h"
#include "io/save_area.h"
#include "runner/load/game_options.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/action_support.h"
#include "runner/builtins/display_builtins.h"
#include "runner/builtins/room_game_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_state.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"

namespace {

constexpr float kSoundPriority = 1.0f;
constexpr double kMicrosecondsPerMillisecond = 1000.0;
constexpr int32_t kWindowed = 1, kFullScreen = 2;
constexpr const char* kNoResource = "Trying to replace non-existing resource.";
constexpr const char* kNoFile = "File does not exist.";

bool NewAudio() { return Audio_SystemIsNew() != 0; }

int32_t CurrentRoom() { return RoomsState_Get().currentRoomIndex; }

// A file the game may read: in the save area or among the game's own files (the one resolver's
// roots), never a name taken as it stands, which could reach any file on the machine.
bool FileFound(const char* name)
{
    if (name == nullptr) return false;
    if (LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name)) return true;
    Error_ReportRuntime(kNoFile, false);
    return false;
}

const char* Title()
{
    const char* caption = Window_GetCaption();
    return caption != nullptr ? caption : "";
}

}  // namespace

namespace action {

// The audio system when the game uses it, else the legacy sound table; nothing with audio off.
GS_ACTION_HANDLER(sound)
{
    if (argc < 2 || g_RunnerOptions.noAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const bool loop = Arg_GetBool(args, 1);
    if (NewAudio()) {
        Audio_PlaySound(index, kSoundPriority, loop);
        return;
    }
    CLegacySound* sound = Sound_Get(index);
    if (sound == nullptr) {
        Error_ReportRuntime("Trying to play non-existing sound.", false);
        return;
    }
    const int32_t handle = sound->GetHandle();
    LegacySound_Loop(sound->fileName, handle, loop);
    LegacySound_SetVolume(handle, sound->volume, 1);
}

GS_ACTION_HANDLER(end_sound)
{
    if (argc < 1 || g_RunnerOptions.noAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    if (NewAudio()) {
        Audio_StopSound(index);
        return;
    }
    CLegacySound* sound = Sound_Get(index);
    if (sound == nullptr) {
        Error_ReportRuntime("Trying to stop non-existing sound.", false);
        return;
    }
    LegacySound_Stop(sound->fileName, sound->GetHandle());
}

GS_ACTION_HANDLER(if_sound)
{
    Action_SetTruth(result, false);
    if (argc < 1 || g_RunnerOptions.noAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    if (NewAudio()) {
        Action_SetTruth(result, Audio_IsPlaying(index));
        return;
    }
    CLegacySound* sound = Sound_Get(index);
    Action_SetTruth(result, sound != nullptr && LegacySound_IsPlaying(sound->fileName, sound->GetHandle()));
}

GS_ACTION_HANDLER(another_room) { Builtin_room_goto(result, self, other, argc, args); }
GS_ACTION_HANDLER(current_room) { Builtin_room_restart(result, self, other, argc, args); }
GS_ACTION_HANDLER(previous_room) { Builtin_room_goto_previous(result, self, other, argc, args); }
GS_ACTION_HANDLER(next_room) { action_next_room_typed(); }
GS_ACTION_HANDLER(if_previous_room) { Action_SetTruth(result, CurrentRoom() != Room_First()); }
GS_ACTION_HANDLER(if_next_room) { Action_SetTruth(result, CurrentRoom() != Room_Last()); }

// With redraw the room is drawn and shown before the wait, and a new frame begun.
GS_ACTION_HANDLER(sleep)
{
    if (argc < 2) return;
    const double milliseconds = Arg_GetReal(args, 0);
    if (Arg_GetBool(args, 1)) {
        Room_Draw();
        End_Frame(true);
        Start_Frame();
    }
    Timing_Sleep(static_cast<int64_t>(std::llround(milliseconds * kMicrosecondsPerMillisecond)));
}

GS_ACTION_HANDLER(message)
{
    const std::string text = argc >= 1 ? Dialog_ValueText(args[0]) : std::string();
    Dialog_Message(Title(), text.c_str());
    IO_ClearAll();
}

// There is no game information window; the input that would have closed it is cleared.
GS_ACTION_HANDLER(show_info) { IO_ClearAll(); }

// No video is played: the arguments are read (reporting wrong kinds) and the input is cleared.
GS_ACTION_HANDLER(show_video)
{
    if (argc >= 3) {
        Arg_GetString(args, 0);
        Arg_GetBool(args, 1);
        Arg_GetBool(args, 2);
    }
    IO_ClearAll();
}

GS_ACTION_HANDLER(end_game) { Builtin_game_end(result, self, other, argc, args); }
GS_ACTION_HANDLER(restart_game) { Builtin_game_restart(result, self, other, argc, args); }
GS_ACTION_HANDLER(save_game)
{
    if (argc >= 1) Builtin_game_save(result, self, other, argc, args);
}
GS_ACTION_HANDLER(load_game)
{
    if (argc >= 1) Builtin_game_load(result, self, other, argc, args);
}

// The sprite keeps its own precise, transparent and smooth flags and its origin.
GS_ACTION_HANDLER(replace_sprite)
{
    if (argc < 3) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const char* file = Arg_GetString(args, 1);
    const int32_t images = Arg_GetInt32(args, 2);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Error_ReportRuntime(kNoResource, false);
        return;
    }
    if (!FileFound(file)) return;
    SpriteImageSettings settings;
    settings.imageCount = images;
    settings.precise = sprite->precise;
    settings.removeBackground = sprite->transparent;
    settings.smooth = sprite->smooth;
    settings.keepAlpha = !sprite->transparent;
    settings.originX = sprite->originX;
    settings.originY = sprite->originY;
    Sprite_Replace(index, file, settings);
}

GS_ACTION_HANDLER(replace_sound)
{
    if (argc < 2) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const char* file = Arg_GetString(args, 1);
    CLegacySound* sound = Sound_Get(index);
    if (sound == nullptr) {
        Error_ReportRuntime(kNoResource, false);
        return;
    }
    if (FileFound(file)) Sound_Replace(index, file, sound->kind, sound->preload);
}

GS_ACTION_HANDLER(replace_background)
{
    if (argc < 2) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const char* file = Arg_GetString(args, 1);
    CBackgroundImage* background = Background_Get(index);
    if (background == nullptr) {
        Error_ReportRuntime(kNoResource, false);
        return;
    }
    if (FileFound(file))
        Background_Replace(index, file, background->transparent, background->smooth, background->preload);
}

// The show flag is the game's show-cursor option, so that it holds in the next room too.
GS_ACTION_HANDLER(set_cursor)
{
    if (argc < 2) return;
    GameState_Get().cursorSprite = Arg_GetInt32(args, 0);
    const bool show = Arg_GetInt32(args, 1) > 0;
    if (show) GameOptions_Get().flags |= kOptionShowCursor;
    else GameOptions_Get().flags &= ~kOptionShowCursor;
    Window_SetCursor(show ? kCursorDefault : kCursorNone);
}

// The shell's open of the address, as execute_shell opens a file: the desktop's opener gets it as
// its one argument (no shell); the action's own message is its only error.
GS_ACTION_HANDLER(webpage)
{
    const char* address = argc >= 1 ? Arg_GetString(args, 0) : nullptr;
    if (address == nullptr || Shell_Execute(address) != 0)
        Error_ReportRuntime("Failed to open the webpage.", false);
}

GS_ACTION_HANDLER(fullscreen)
{
    if (argc < 1) return;
    const int32_t mode = Arg_GetInt32(args, 0);
    Window_SetFullScreen(mode == kWindowed ? false : (mode == kFullScreen ? true : !Window_GetFullScreen()));
}

GS_ACTION_HANDLER(snapshot)
{
    if (argc < 1) return;
    Screen_SaveSnapshot(Arg_GetString(args, 0));
}

GS_ACTION_HANDLER(cd_play)
{
    if (argc < 2) return;
    const int32_t first = Arg_GetInt32(args, 0);
    CDAudio_Play(first, Arg_GetInt32(args, 1));
}
GS_ACTION_HANDLER(cd_stop) { CDAudio_Stop(); }
GS_ACTION_HANDLER(cd_pause) { CDAudio_Pause(); }
GS_ACTION_HANDLER(cd_resume) { CDAudio_Resume(); }
GS_ACTION_HANDLER(cd_present) { Action_SetTruth(result, CDAudio_IsPresent()); }
GS_ACTION_HANDLER(cd_playing) { Action_SetTruth(result, CDAudio_IsPlaying()); }

}  // namespace action

void action_next_room_typed() { room_goto_next_typed(); }
