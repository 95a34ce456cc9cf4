#pragma once
// The running code's call stack as the memory event log writes it with each allocation record.
// The null service (a program without the interpreter) answers no frames.
#include <cstddef>
#include <cstdint>

#include "platform/service_slot.h"

// One frame of the running code's call stack, written with each ALLC record of the event log.
struct MemoryLogFrame {
    const char* codeName;   // name of the code object (null: none)
    int32_t line;           // its current source line, -1 when the code has no line table
};

class MemoryLogFrameService {
public:
    virtual ~MemoryLogFrameService() = default;
    // Fills at most `capacity` frames, the running code object first and then each interpreter
    // frame outwards; answers the total number of frames (0 when no code object is running).
    virtual size_t CallStack(MemoryLogFrame* frames, size_t capacity) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<MemoryLogFrameService> MemoryLogFrames;
