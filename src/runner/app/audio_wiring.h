#pragma once
// The audio system in the runner: the OpenAL device (a machine without sound hardware runs silent,
// and "-noaudio" never opens it), the per-frame audio tick, and the frame rate fades count in.
void Audio_Wire();
// Installs the device as the wiring does and starts opening it on a thread of its own, ahead of the
// sounds' step (which waits for it).
void Audio_OpenDeviceAhead();
