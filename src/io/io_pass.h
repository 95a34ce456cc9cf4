#pragma once
// The files, buffers, requests, network, extensions and save area of one game pass, owned by one
// object made when the pass begins and destroyed when it ends: a new pass starts with nothing
// open, no game's save area, and request ids from 0.

// Ends the living pass, if any, and makes a fresh one.
void IoPass_Begin();
// Releases what the pass holds in the order its holdings allow (requests, which may hold maps and
// buffers, then sockets, buffers and libraries), then destroys its state. Nothing is left to
// release without a pass.
void IoPass_End();
