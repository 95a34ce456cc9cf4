#pragma once
// The saved game: the game-save record, written to a file in the save area or into a buffer, and
// queued to be read back at the start of the next frame. The save module installs itself here;
// without it no buffer exists and no record can be written or read, and each request says so on the
// console.
#include <cstdint>

#include "platform/service_slot.h"

class GameSaveService {
public:
    virtual ~GameSaveService() = default;
    // Writes the record into a new buffer and that to the named file in the save area.
    virtual void SaveToFile(const char* name) = 0;
    // Writes the record into the buffer at its position; false for a missing buffer.
    virtual bool SaveToBuffer(int32_t buffer) = 0;
    // Reads the named file (null: no name given) and queues it for loading at the next frame.
    virtual void QueueLoadFile(const char* name) = 0;
    // Queues the buffer for loading at the next frame; false when refused.
    virtual bool QueueLoadBuffer(int32_t buffer) = 0;
    // At the start of the frame: loads the queued record, if any.
    virtual void ApplyQueuedLoad() = 0;
};

// The installed save module, or the one that refuses every request.
// Installing null puts back the refusing one.
extern constinit ServiceSlot<GameSaveService> GameSave;
