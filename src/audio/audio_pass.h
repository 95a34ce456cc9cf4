#pragma once
// The audio area's state for one pass of the restart loop: the audio system's state, the recorders,
// and the legacy sounds' table, music, command set and hardware list, one struct each, owned by one
// object. The sound device is not in it: the restart loop opens and closes it.

// Ends the pass that lives, if any, and begins a fresh one.
void AudioPass_Begin();
// Closes the recorders, frees the legacy sounds and, with a live context, shuts the audio system
// down (voices stopped, sources and buffers deleted), then destroys the pass. The next read of any
// part's state begins a new one.
void AudioPass_End();
