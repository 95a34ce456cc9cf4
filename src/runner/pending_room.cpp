/*
 * Defines the pending room change, which starts as kRoomChangeNone.
 */
#include "runner/pending_room.h"

int32_t PendingRoomChange = kRoomChangeNone;
