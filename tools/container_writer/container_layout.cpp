/*
 * Answers, for a given version, where the GEN8 room order begins and how large the fixed parts of
 * object and room records are, and ties each word of the old OPTN layout to a flag bit or member
 * of GameOptions. The functions hold no state and the table is constant, so code that writes and
 * code that reads by them agree on these offsets.
 */
#include "container_writer/container_layout.h"

namespace container_writer {

size_t Gen8RoomOrderOffset(int formatVersion)
{
    if (formatVersion < 8)
        return 36;
    if (formatVersion < 10)
        return 100;
    // Each step adds the fields new in that version: 4 bytes for the display name at 10, 8 for
    // value104 at 11, 8 for the feature set at 12, 4 for the Steam app id at 13, 4 for word124
    // from 14, so 100 + 4 + 8 + 8 + 4 + 4 = 128.
    switch (formatVersion) {
    case 10: return 104;
    case 11: return 112;
    case 12: return 120;
    case 13: return 124;
    default: return 128;
    }
}

size_t ObjectFixedWords(int dataVersion)
{
    if (!ObjectHasPhysics(dataVersion))
        return 8;
    return ObjectHasPhysicsExtras(dataVersion) ? 20 : 17;
}

// The layer-list offset is the last word, so the newer record ends 4 bytes after it: 88 + 4 = 92.
size_t RoomRecordBytes(int dataVersion) { return dataVersion >= 6 ? kRoomLayerListOffset + 4 : 56; }

namespace {
constexpr OldOptionWord Flag(uint32_t bit) { return {OldOptionWord::Kind::Flag, bit, nullptr}; }
constexpr OldOptionWord Value(uint32_t GameOptions::*field) { return {OldOptionWord::Kind::Value, 0, field}; }
constexpr OldOptionWord Unused() { return {OldOptionWord::Kind::Unused, 0, nullptr}; }
} // namespace

// Position is meaning: entry i describes the word at offset 4 x i, so colour depth, entry 10, lies
// at 40. A dropped entry would still compile, shifting those after it and leaving a zeroed Flag
// entry at the end. No word carries bit 0x80000.
const OldOptionWord kOldOptionWords[kOldOptionWordCount] = {
    Flag(0x1),                          // 0 full screen
    Flag(0x2),                          // 4
    Flag(0x4),                          // 8 new audio
    Flag(0x8),                          // 12
    Flag(0x10),                         // 16 show cursor
    Value(&GameOptions::scale),         // 20
    Flag(0x20),                         // 24
    Flag(0x40),                         // 28
    Value(&GameOptions::windowColour),  // 32
    Flag(0x80),                         // 36 change display mode
    Value(&GameOptions::colourDepth),   // 40
    Value(&GameOptions::resolution),    // 44
    Value(&GameOptions::frequency),     // 48
    Flag(0x100),                        // 52
    Value(&GameOptions::vertexSync),    // 56
    Flag(0x200),                        // 60 Alt+Enter
    Flag(0x400),                        // 64
    Flag(0x800),                        // 68
    Flag(0x1000),                       // 72
    Flag(0x2000),                       // 76
    Flag(0x4000),                       // 80
    Value(&GameOptions::priority),      // 84
    Flag(0x8000),                       // 88 pause while inactive
    Flag(0x10000),                      // 92
    Unused(),                           // 96
    Unused(),                           // 100
    Unused(),                           // 104 loading image (none)
    Flag(0x20000),                      // 108
    Value(&GameOptions::loadingBarAlpha), // 112
    Flag(0x40000),                      // 116
    Unused(),                           // 120
    Flag(0x100000),                     // 124
    Flag(0x200000),                     // 128 every error aborts
    Flag(0x400000),                     // 132 unset variables are errors
    Flag(0x800000),                     // 136
};

} // namespace container_writer
