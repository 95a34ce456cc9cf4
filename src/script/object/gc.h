#pragma once
// The collector of script objects: mark and sweep over the table of live objects. Roots are the
// global object (with the runtime's prototypes) and, while a room is current, what the runner
// holds: the room's active and deactivated instances, the layer and camera script instances and
// the values in data structures. Marking walks a work list, not the native stack.
#include <cstdint>

// What the runner marks while a room is current.
class GCRoomRoots {
public:
    virtual ~GCRoomRoots() = default;
    virtual bool RoomCurrent() = 0;
    // Marks, in this order: the active instances, the deactivated ones, the layer-script and the
    // camera-script instances, then every data structure's values.
    virtual void MarkRoomRoots(uint8_t* mark, int32_t length) = 0;
};

// The roots without a runner: no room is ever current.
class GCNoRoomRoots final : public GCRoomRoots {
public:
    bool RoomCurrent() override { return false; }
    void MarkRoomRoots(uint8_t*, int32_t) override {}
};

// Outside object-model mode nothing happens. Otherwise every registered object that no root
// reaches is released (QMObjectBase_Free). Answers the number of objects freed.
int32_t GC_Collect(GCRoomRoots& roots);
