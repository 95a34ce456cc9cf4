#pragma once
// The interpreter's call stack as the memory event log writes it with each allocation record.
#include <cstddef>

#include "core/memory_log_frames_service.h"

// The innermost run's code and then each of its frames outwards, with their source lines; none
// while no bytecode runs.
size_t VM_MemoryLogCallStack(MemoryLogFrame* frames, size_t capacity);

// The log's service, answered by VM_MemoryLogCallStack.
MemoryLogFrameService& VM_MemoryLogFrameService();
