#pragma once
// Memory the process holds only because something ran once: what a room's start gives back.

// The heap's free pages return to the system, and so do the resident pages of the program's and
// libraries' code and constants and of the game data that nothing wrote to (the GL driver's
// compiler library alone maps back some 20 MB while a screen's first frames compile its states, and
// every page decode reads its image from the game data again). A page used again is mapped back
// from its file at its next use; what any page reads never changes.
void Runner_GiveBackIdlePages();
