// The creation code of the first ten levels of chapter 2.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/level_flow/room_code.h"

namespace global = global_slot;
namespace obj = game_object;
using room_code::RoomCode;

namespace {

// Track number handed to room.Music by four rooms here: three ask for it at volume 1, and
// snakedate asks for it at volume 0.
constexpr int32_t kClimbingTrack = 6;

// A level room: spawn, its room type, its music.
void Level(RoomCode& room, double roomType, int32_t track, double fadeOut, double fadeIn, double volume)
{
    // The order is fixed as spawn, room type, music. A room that needs a step in between, or
    // leaves one out, calls RoomCode itself, as the 8layer_easier room does to show the circles
    // between its type and its music.
    room.Spawn();
    room.RoomType(roomType);
    room.Music(track, fadeOut, fadeIn, volume);
}

}  // namespace

void ksl_Room_room_8layer_easier_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_8layer_easier_Create");
    // Chapter and level are written before Spawn, so everything the spawn runs already sees
    // chapter 2, level 0. The other rooms of this chapter here write neither global and keep what
    // is there on entry.
    room.Global(global::current_chapter, 2);
    room.Global(global::current_level, 0);
    room.Spawn();
    room.RoomType(8);
    room.VisibleOnEvery(obj::obj_bgCircles, 1);
    room.Music(kClimbingTrack, 5000, 2500, 1);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_thinkingaboutmoneyproblems_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_thinkingaboutmoneyproblems_Create");
    Level(room, 8, kClimbingTrack, 5000, 2500, 1);
}

void ksl_Room_room_trianglegoons_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_trianglegoons_Create");
    Level(room, 8, kClimbingTrack, 5000, 2500, 1);
}

void ksl_Room_room_thinkingofyou_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_thinkingofyou_Create");
    room.Spawn();
    // Negative coordinates put the control object outside the room, left of and above its origin.
    room.Create(-500, -500, obj::obj_ding_control);
    // A thousandth of the music volume: the level's own dings carry the room.
    room.Music(0, 5000, 2500, 0.001);
}

void ksl_Room_room_longg_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_longg_Create");
    room.Spawn();
    room.Music(0, 5000, 2500, 1);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_snakedate_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_snakedate_Create");
    // Volume 0 with no fade-in: the climbing track is asked for silently, after a fade-out of 1000
    // instead of the 5000 used by the other climbing rooms.
    Level(room, 1, kClimbingTrack, 1000, 0, 0);
}

void ksl_Room_room_meditation_multi_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_meditation_multi_Create");
    Level(room, 3, 1, 1000, 1000, 1);
}

void ksl_Room_room_badmemory_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_badmemory_Create");
    Level(room, 6, 19, 5000, 15000, 1);
    room.Global(global::ghost_spawn_swap, 1);
    // The pass-over comes last, so in a hard game the spawn, room type, music and ghost_spawn_swap
    // have all been handled before it runs.
    room.PassOverInHardGame();
}

void ksl_Room_room_youretrapped_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_youretrapped_Create");
    Level(room, 2, 19, 5000, 2500, 1);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_middlespirit_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_middlespirit_Create");
    Level(room, 2, 20, 30000, 10500, 1);
    room.Global(global::ghost_spawn_swap, 1);
}
