#pragma once
// The replies through which the debugger watches the running game: the status report, instances
// by id, and the frame state (running, or paused with the code context it stopped in).
#include <cstdint>

#include "core/pass_slot.h"

// The heap is walked once per request: the status reports of one batch share its figure, as a
// walk of a large heap costs far more than a report.
struct DebugHeapFigure {
    bool measured = false;
    uint32_t value = 0;
    uint64_t walks = 0;
};
extern constinit PassSlot<DebugHeapFigure> DebugHeapPass;

class DebugReply;
class DebugRequest;

void Debug_ReadStatus(DebugRequest& request, DebugReply& reply);
void Debug_ReadInstances(DebugRequest& request, DebugReply& reply);
void Debug_ReadFrameState(DebugRequest& request, DebugReply& reply);

// The blocks the frame state is made of (the data pages use the output text block too).
void Debug_WriteOutput(DebugReply& reply);
void Debug_WriteErrorText(DebugReply& reply);
void Debug_WriteDsCounts(DebugReply& reply);
// The heap in use less the link's own buffers: walked at the first call of a request, the same
// figure for the rest of it.
uint32_t Debug_MeasureHeap(const DebugReply& reply);
// The figure sent for `heapInUse` bytes in use: less the receive block's and the reply's capacity and
// the text buffer's size once it exists, 0 when they take all of it.
uint32_t Debug_HeapFigure(uint64_t heapInUse, uint64_t receiveCapacity, uint64_t replyCapacity, bool textBufferExists);
// Called as a request begins: its first figure is measured afresh.
void Debug_ForgetHeapFigure();
// How many times the heap was walked since the program started.
uint64_t Debug_HeapWalks();
