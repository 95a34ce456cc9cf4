#pragma once
// The service layer's state for one game pass (the achievement cache, the callback queue, the
// debug overlay's bars and counts, the pause state, the Steam link), owned by one object made when
// the pass begins and destroyed when it ends. The profiler is the run's own (the wiring installs
// it): a pass's end frees its recording.

// Ends the living pass, if any, and makes a fresh one.
void ServicesPass_Begin();
// Frees the profiler's recording and closes the Steam link, then destroys the pass's state.
void ServicesPass_End();
