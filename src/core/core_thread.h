#pragma once
// The core's state of each thread, in one place: whether the thread is the runner's, and the
// counted-array records waiting to be freed by the outermost free running on it.
#include <vector>

struct CountedArray;

struct CoreThread {
    bool runnerThread = false;
    // Records freed while a free runs on this thread; that outermost free frees them in turn.
    std::vector<CountedArray*> waitingFrees;
    bool freeing = false;
};

// The calling thread's state.
CoreThread& CoreThread_Get();
