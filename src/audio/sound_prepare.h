#pragma once
// The audio steps of the game's preparation.

// Starts the sound hardware and the audio systems, then prepares the legacy sounds flagged for
// preloading; false when any of it fails. With "-noaudio" nothing is started and the answer is true.
bool Sound_Prepare();
// Assigns the new audio system's sounds to their groups and prepares group 0.
void Audio_Prepare();
// Stops the sound hardware at the end of a run.
void SoundHardware_Stop();
