// The creation code of the tutorial's finale and of the chapter 1 rooms.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/level_flow/room_code.h"

namespace global = global_slot;
using room_code::RoomCode;

void ksl_Room_room_art_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_art_Create");
    room.Global(global::current_chapter, 1);
    room.Global(global::current_level, 0);
    room.Spawn();
    room.FileAfterSpawn("room_art.ini");
    room.Music(2, 4000, 1, 1);
    room.RoomType(0);
    room.Global(global::dmg, 0);
}
