#pragma once
// Asynchronous buffer saves and loads: each call records its work and answers a request id at
// once; the files are written or read in the next asynchronous stage of the frame, and every
// instance then gets the Save-Load event (other event 72) with a map of "id", "status" (1 when
// every file was written or found, else 0) and "error" (0).
//
// Files travel in groups: between buffer_async_group_begin and buffer_async_group_end the calls
// gather into one request whose files all live in the folder named after the group in the save
// area; a call outside a group is a request of its own in the folder "default". A save copies its
// bytes when it is asked for; a load names its buffer by index and finds it again when the stage
// runs, so a buffer deleted in between makes that file fail (status 0) and nothing else.
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"

// One file of a group.
struct BufferGroupEntry {
    std::string fileName;
    int32_t buffer = -1;          // the target of a load (buffer table index)
    std::vector<uint8_t> data;    // the bytes of a save, copied when it was asked for
    int32_t size = -1;            // a load's byte count (-1 the whole file)
    int32_t offset = 0;           // where a load puts the bytes in its buffer
};

// What the group calls keep between calls. Options are kept across groups; this runner records
// them and shows no dialog.
struct AsyncSaveGroupState {
    bool groupOpen = false;
    std::string groupName;
    // Newest first; at most one of them holds entries.
    std::vector<BufferGroupEntry> pendingSaves;
    std::vector<BufferGroupEntry> pendingLoads;
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = true;
    int32_t savePadIndex = -1;
    int32_t saveSlotSize = -1;
};

extern constinit PassSlot<AsyncSaveGroupState> AsyncSaveGroupsPass;   // io/io_pass.cpp
inline AsyncSaveGroupState& AsyncSaveGroups_Get() { return AsyncSaveGroupsPass.Get(); }

// Hands the entries (newest first) to a new request worked in the next asynchronous stage; answers
// its id, or -1 when a load group mixes files of the game with files of the save area (a fatal
// error). Both pending lists are emptied.
int32_t Buffer_SubmitAsyncGroup(bool isSave, std::vector<BufferGroupEntry> entries, const std::string& groupName);

// buffer_save_async, buffer_load_async, buffer_async_group_begin, buffer_async_group_option and
// buffer_async_group_end, appended to the buffer family's rows.
void AsyncSaveGroup_RegisterBuiltins();
