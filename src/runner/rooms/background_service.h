#pragma once
// The background assets as rooms read them: a background's size, for the background slots that
// stretch it over the room and for the slot variables. The background module installs itself here;
// without it no background is known.
#include <cstdint>

#include "platform/service_slot.h"

class BackgroundService {
public:
    virtual ~BackgroundService() = default;
    // The size of a background asset; false when there is no such background.
    virtual bool Size(int32_t backgroundIndex, int32_t& width, int32_t& height) = 0;
};

// The installed background module, or the one that knows no background.
// Installing null puts back the one that knows no background.
extern constinit ServiceSlot<BackgroundService> Backgrounds;
