#pragma once
// The runner's message pump: the platform's waiting keyboard, mouse and text events reach the
// input recorders; a request to quit ends the game's run (run state 0).
void IO_ProcessMessages();
