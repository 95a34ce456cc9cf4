#pragma once
// The audio steps of the game's preparation.

// Starts the sound hardware and the audio systems on it; false when the device fails to start. With
// "-noaudio" nothing is started and the answer is true.
bool Sound_Prepare();
// Makes the sounds of group 0 ready to play (their sound buffers).
void Audio_Prepare();
// Stops the music, frees the legacy sounds and stops the sound hardware at the end of a run.
void SoundHardware_Stop();
