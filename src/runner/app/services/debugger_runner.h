#pragma once
// The runner's side of the remote debugger: its view of the runner (window, pacing, restart,
// mouse pick, objects, rooms, timelines), the frame's debugger turn, the error report's and the
// consoles' link, and the debugging loop's link (the runner's interpreter host sends every run
// through that loop while a debugger is connected). Runner_Wire installs them; the link itself
// starts only when the command line asks for it.
void Debugger_Wire();
// The start-up step: opens the link when "-debugger PORT" was given; while it is open the error
// report and the consoles reach the debugger.
void Debugger_StartFromOptions();
// The end of a pass: closes the link and gives the error report and the consoles their link back.
void Debugger_Stop();
