#pragma once
// The files, buffers, requests, network and extensions back to their state at process start, in
// the order their holdings allow.
void Io_ResetState();
