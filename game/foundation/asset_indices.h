/*
 * Turns one table of asset rows into five namespaces of compile-time integers by including it five
 * times. In each pass one row macro emits a constant while the other four expand to nothing, so
 * the pass picks out one kind of asset. The macros are undefined at the end and do not reach the
 * including file.
 */
#pragma once
// The game's assets that its code names, as constants: game_object::obj_player,
// game_room::room_intro, game_sound::snd_gong, game_font::font_patua42, game_sprite::spr_lock. The
// rows are in
// asset_indices.inc.
#include <cstdint>

// All five need an empty definition before the first pass, or rows of the other kinds would not
// compile.
#define GAME_OBJECT(name, index)
#define GAME_ROOM(name, index)
#define GAME_SOUND(name, index)
#define GAME_FONT(name, index)
#define GAME_SPRITE(name, index)

#undef GAME_OBJECT
#define GAME_OBJECT(name, index) constexpr int32_t name = index;
namespace game_object {
#include "game/foundation/asset_indices.inc"
}
#undef GAME_OBJECT
#define GAME_OBJECT(name, index)

#undef GAME_ROOM
#define GAME_ROOM(name, index) constexpr int32_t name = index;
namespace game_room {
#include "game/foundation/asset_indices.inc"
}
#undef GAME_ROOM
#define GAME_ROOM(name, index)

#undef GAME_SOUND
#define GAME_SOUND(name, index) constexpr int32_t name = index;
namespace game_sound {
#include "game/foundation/asset_indices.inc"
}
#undef GAME_SOUND
#define GAME_SOUND(name, index)

#undef GAME_FONT
#define GAME_FONT(name, index) constexpr int32_t name = index;
namespace game_font {
#include "game/foundation/asset_indices.inc"
}
#undef GAME_FONT
#define GAME_FONT(name, index)

#undef GAME_SPRITE
#define GAME_SPRITE(name, index) constexpr int32_t name = index;
namespace game_sprite {
#include "game/foundation/asset_indices.inc"
}

#undef GAME_OBJECT
#undef GAME_ROOM
#undef GAME_SOUND
#undef GAME_FONT
#undef GAME_SPRITE
