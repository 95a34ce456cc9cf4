#pragma once
// The service callback queue: platform services that finish on their own threads queue script
// calls as records in a ds_queue (script index, argument count, the arguments), and the frame's
// asynchronous stage runs them. A producer creates the queue, stores its index here and enqueues
// each record whole while holding the lock. No service on this platform queues callbacks, so the
// queue is never created and each delivery finds it empty.
#include <cstdint>
#include <mutex>

#include "core/pass_slot.h"

struct ServiceCallbackState {
    int32_t queue = -1;   // ds_queue index; below 0 there is no queue
};
extern constinit PassSlot<ServiceCallbackState> ServiceCallbacksPass;   // services/services_pass.cpp
inline ServiceCallbackState& ServiceCallbacks_State() { return ServiceCallbacksPass.Get(); }
// Held over a whole delivery, scripts included; taken again freely by the thread that holds it.
std::recursive_mutex& ServiceCallbacks_Lock();

// Runs every record in the queue; a value that cannot be a script index is dropped alone.
void Services_DispatchCallbacks();
