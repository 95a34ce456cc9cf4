// sound_*: sound assets. With the audio system the legacy-only rows return at once and leave
// their result undefined; names and existence then come from the audio system. The kind and
// preload rows always read the legacy table.
#include <cstdint>
#include <string>

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/load/game_options.h"
#include "runner/builtins/resource_rows.h"

namespace {

bool NewAudio() { return GameOptions_Get().Has(kOptionNewAudio); }

CLegacySound* SoundArg(const ScriptValue* args) { return Sound_Get(Arg_GetInt32(args, 0)); }

GS_BUILTIN_HANDLER(sound_exists)
{
    const int32_t index = Arg_GetInt32(args, 0);
    result.SetReal((NewAudio() ? Audio_Exists(index) : Sound_Exists(index)) ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(sound_get_name)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (NewAudio())
        ScriptValue_SetString(result, Audio_GetName(index).c_str());
    else
        ScriptValue_SetString(result, Sound_GetName(index));
}

GS_BUILTIN_HANDLER(sound_get_kind)
{
    const CLegacySound* sound = SoundArg(args);
    result.SetReal(sound != nullptr ? sound->kind : -1.0);
}

GS_BUILTIN_HANDLER(sound_get_preload)
{
    const CLegacySound* sound = SoundArg(args);
    result.SetReal(sound != nullptr && sound->preload ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(sound_discard)
{
    if (CLegacySound* sound = NewAudio() ? nullptr : SoundArg(args))
        sound->Discard();
}

// Loads the sound into the hardware again, whether or not it holds a hardware sound: one it held
// stays in the sound list (playing on), as after sound_discard.
GS_BUILTIN_HANDLER(sound_restore)
{
    if (CLegacySound* sound = NewAudio() ? nullptr : SoundArg(args))
        sound->Load();
}

GS_BUILTIN_HANDLER(sound_add)
{
    if (NewAudio())
        return;
    result.SetReal(Sound_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetBool(args, 2)));
}

GS_BUILTIN_HANDLER(sound_replace)
{
    if (NewAudio())
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    const bool replaced =
        Sound_Exists(index) && Sound_Replace(index, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3));
    result.SetReal(replaced ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(sound_delete)
{
    if (NewAudio())
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Sound_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing sound.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(Sound_Delete(index) ? 1.0 : 0.0);
}

constexpr BuiltinRow kSoundRows[] = {
    {"sound_exists", Builtin_sound_exists, 1},
    {"sound_get_name", Builtin_sound_get_name, 1},
    {"sound_name", Builtin_sound_get_name, 1},
    {"sound_get_kind", Builtin_sound_get_kind, 1},
    {"sound_get_preload", Builtin_sound_get_preload, 1},
    {"sound_discard", Builtin_sound_discard, 1},
    {"sound_restore", Builtin_sound_restore, 1},
    {"sound_add", Builtin_sound_add, 3},
    {"sound_replace", Builtin_sound_replace, 4},
    {"sound_delete", Builtin_sound_delete, 1},
    {"audio_delete", Builtin_sound_delete, 1},
};

}  // namespace

void ResourceSound_RegisterBuiltins() { Code_Function_RegisterRows(kSoundRows); }
