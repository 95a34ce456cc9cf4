#pragma once
// The general library's state for one game pass (the data structures and the date built-ins' time
// zone), owned by one object made when the pass begins and destroyed when it ends, so a new pass
// starts with empty pools and the default settings.

// Ends the living pass, if any, and makes a fresh one.
void LibraryPass_Begin();
// Destroys every data structure, then the pass's state. Nothing is left to release without a pass.
void LibraryPass_End();
