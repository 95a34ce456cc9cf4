#pragma once
// The runner's side of the sound chunks: SOND, AGRP and AUDO go to the audio system when the game
// uses it (its options say so); a damaged chunk is reported and fails the load.

// Registers the SOND, AGRP and AUDO loaders.
void Audio_ConnectChunkLoaders();
