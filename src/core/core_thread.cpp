/*
 * Keeps one thread_local record per thread, so CountedArray_Free's waiting list needs no lock.
 */
#include "core/core_thread.h"

namespace {
thread_local CoreThread t_coreThread;
}  // namespace

CoreThread& CoreThread_Get() { return t_coreThread; }
