#pragma once
// Modal boxes a termination can end. SDL shows its message boxes from a process of their own (it
// forks one for an X11 box, and one that runs a helper program for a Wayland box) and waits for it,
// taking no signal as an answer: the SIGTERM or SIGINT that asks the run to end (Platform_CatchTermination)
// would wait for the player to close the box, and the box would outlive a process killed outright.
// A box shown through Platform_RunEndableBox closes when a termination is asked for, before or
// while it is open, and its process ends with the thread that waits on it.

// Runs `show`, which shows a box through SDL and waits for its answer. False when a termination was
// asked for before the box was shown (then `show` is not run) or while it was open (then the box
// was closed and the answer `show` got means nothing); the termination stays asked for.
template <class Show>
bool Platform_RunEndableBox(Show&& show);

// The parts of Platform_RunEndableBox. Begin is false when a termination is already asked for.
bool EndableBox_Begin();
// False when a termination was asked for while the box was open.
bool EndableBox_End();
// From the termination handler (async-signal-safe): ends the process of a box that is open, or makes the
// one opening end as it starts.
void EndableBox_EndOnTermination();

template <class Show>
bool Platform_RunEndableBox(Show&& show)
{
    if (!EndableBox_Begin()) return false;
    show();
    return EndableBox_End();
}
