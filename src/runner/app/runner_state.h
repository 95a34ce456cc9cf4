#pragma once
// Every runner folder's state back to its state at process start: the loop, input, loading and
// options, instances, rooms and their drawing, objects, dialogs and the window's views.
void Runner_ResetState();
