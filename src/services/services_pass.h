#pragma once
// The service layer's state for one game pass (the achievement cache, the callback queue, the
// debug overlay's bars and counts, the pause state), owned by one object made when the pass begins
// and destroyed when it ends. The profiler and the Steam link are the run's own: a pass's end
// stops them.

// Ends the living pass, if any, and makes a fresh one.
void ServicesPass_Begin();
// Frees the profiler's recording and shuts the Steam link down, then destroys the pass's state.
void ServicesPass_End();
