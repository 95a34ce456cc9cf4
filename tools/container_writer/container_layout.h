#pragma once
// Layout facts shared by the writer and the inspector: where the GEN8 room order lies for each
// header format version, the size of the fixed records, and the word-per-option layout of old OPTN
// chunks.
#include <cstddef>
#include <cstdint>

#include "container_writer/container_records.h"

namespace container_writer {

// Payload offset of the room-order count in a GEN8 chunk of this format version.
size_t Gen8RoomOrderOffset(int formatVersion);
// With major version 2 or more and format 14 or later, ten unused words and the game speed follow
// the room order.
inline bool Gen8HasGameSpeed(int formatVersion, uint32_t majorVersion) { return formatVersion >= 14 && majorVersion >= 2; }
inline constexpr size_t kGen8WordsBeforeGameSpeed = 10;

inline constexpr uint32_t kOptionsNewLayoutMark = 0x80000000u;
inline constexpr size_t kOptionsNewConstantsOffset = 60;
inline constexpr size_t kOptionsOldConstantsOffset = 140;

// One word of the old OPTN layout: a flag (non-zero sets the bit), a value or an unread word.
struct OldOptionWord {
    enum class Kind { Flag, Value, Unused };
    Kind kind;
    uint32_t bit;                       // for Flag
    uint32_t GameOptions::*value;       // for Value
};
// The words at offsets 0, 4, ..., 136, in order.
inline constexpr size_t kOldOptionWordCount = kOptionsOldConstantsOffset / 4;
extern const OldOptionWord kOldOptionWords[kOldOptionWordCount];

// Fixed record sizes in bytes.
inline constexpr size_t kActionRecordWords = 14;
inline constexpr size_t kActionCodeIdWord = 8;
inline constexpr size_t kRoomBackgroundWords = 10;
inline constexpr size_t kRoomViewWords = 14;
inline constexpr size_t kRoomInstanceWords = 9;
inline constexpr size_t kRoomTileWords = 12;

// Object records: the physics block from data version 6, its last three words from version 9.
inline bool ObjectHasPhysics(int dataVersion) { return dataVersion >= 6; }
inline bool ObjectHasPhysicsExtras(int dataVersion) { return dataVersion >= 9; }
// Words of an object record before its points (or its event part).
size_t ObjectFixedWords(int dataVersion);

// Room records: 14 words before data version 6; from 6 the physics words and the layer-list offset.
size_t RoomRecordBytes(int dataVersion);
inline constexpr size_t kRoomLayerListOffset = 88;
// A room layer: name, id, type, depth, x and y offsets, speeds, visible; then by type.
inline constexpr size_t kRoomLayerHeadWords = 9;
inline constexpr size_t kRoomLayerBackgroundWords = 9;
inline constexpr size_t kRoomLayerTileWords = 12;
inline constexpr size_t kRoomLayerSpriteWords = 10;

} // namespace container_writer
