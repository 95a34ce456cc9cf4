#pragma once
// The legacy sound rows (sound_play ... sound_3d_set_sound_cone), then the CD rows (cd_init ...
// MCI_command), each in its registration order. They come first in the audio family.
void LegacySound_RegisterBuiltins();
void CDAudio_RegisterBuiltins();
