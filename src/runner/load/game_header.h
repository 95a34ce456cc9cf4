#pragma once
// The game's header (GEN8 chunk): identity, window size, flags, counters and room order. It is
// read twice: the header scan takes what is needed before the window exists, GEN8_Load the rest
// when the chunks are loaded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"

// GEN8 info flags.
constexpr uint32_t kHeaderFlagFullScreen = 0x1;
constexpr uint32_t kHeaderFlagSteam = 0x1000;
constexpr uint32_t kHeaderFlagRoamingSaveArea = 0x2000;   // save area under %appdata%
constexpr uint32_t kHeaderFlagObjectModel = 0x8000;

// Header format markers: GEN8, or the older GEN7 and GENL tags.
constexpr int32_t kHeaderFormatGen8 = 800;
constexpr int32_t kHeaderFormatGen7 = 700;

struct GameHeader {
    bool present = false;
    size_t payloadOffset = 0;   // the GEN8 payload within the container
    size_t payloadSize = 0;
    uint8_t buildFlag = 0;      // bit 0 read by debug_mode
    uint8_t formatVersion = 0;
    int32_t formatMarker = 0;

    std::string name;            // offset 4: shown by the debug overlay
    std::string configName;
    std::string gameName;        // save-area folder, game_project_name
    std::string displayName;     // window caption, game_display_name (format 10 and later)
    int32_t gameId = 0;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    uint32_t majorVersion = 0;

    int32_t windowWidth = 0;     // format 8 and later
    int32_t windowHeight = 0;
    uint32_t flags = 0;

    uint64_t value104 = 0;                  // format 11 and later; kept, not used
    uint64_t featureSet = ~uint64_t(0);     // format 12 and later; bit 2: gamepads scan devices
    uint32_t steamAppId = 0;                // format 13 and later
    uint32_t word124 = 0;                   // format 14 and later; kept, not used
    std::vector<int32_t> roomOrder;

    // Target frames per second, given by format 14 and later when rooms use layers.
    bool hasGameSpeed = false;
    float gameSpeed = 0.0f;

    bool objectModel = false;
    bool version15OrLater = false;
};

// The header scan's reading of GEN8 (also for GEN7 and GENL): identity, names, window size and
// flags, Steam, object model and layer model. Damage (a field of the format outside the payload,
// a text outside the container) is reported on DebugConsole and answers false.
bool GEN8_ScanHeader(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
// The chunk loader: game id, kept header bytes, id counters, window size and flags, room order
// and, with layers, the game speed. False for a damaged chunk.
bool GEN8_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);

// Clears every header value (before a container is read).
void GameHeader_Reset();

// Where the room order lies in a GEN8 payload of format version v.
size_t GEN8_RoomOrderOffset(uint8_t formatVersion);
