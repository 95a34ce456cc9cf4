/*
 * Defines one global room-change word that starts as none (-1).
 */
#include "runner/rooms/pending_room.h"

int32_t PendingRoomChange = kRoomChangeNone;
