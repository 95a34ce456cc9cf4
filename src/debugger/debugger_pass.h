#pragma once
// The debugger's state for one pass of the restart loop: the link, its buffers and keep-alive
// thread, the references sent, the watch strings and the heap figure, one struct each, owned by one
// object. The command line's link settings are not in it: each pass reads them again.

// Ends the pass that lives, if any, and begins a fresh one.
void DebuggerPass_Begin();
// Stops the link (its sockets closed, the references' array counts given back), then destroys the
// pass. The next read of any part's state begins a new one.
void DebuggerPass_End();
