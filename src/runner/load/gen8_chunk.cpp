#include "core/game_state.h"
#include "core/core_settings.h"
#include "core/runner_options.h"
#include "core/variable_names.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/frame_timer.h"
#include "runner/load/object_model_service.h"
#include "runner/load/game_header.h"
#include "script/code.h"
#include "runner/load/load_state.h"


namespace {

// Payload offsets of the GEN8 fields.
constexpr size_t kVersionWord = 0;
constexpr size_t kNameOffset = 4;
constexpr size_t kConfigNameOffset = 8;
constexpr size_t kLastInstanceId = 12;
constexpr size_t kLastTileId = 16;
constexpr size_t kGameId = 20;
constexpr size_t kKeptBytes = 24;
constexpr size_t kGameNameOffset = 40;
constexpr size_t kMajorVersion = 44;
constexpr size_t kWindowWidth = 60;
constexpr size_t kWindowHeight = 64;
constexpr size_t kFlags = 68;
constexpr size_t kDisplayNameOffset = 100;
constexpr size_t kValue104 = 104;
constexpr size_t kFeatureSet = 112;
constexpr size_t kSteamAppId = 120;
constexpr size_t kWord124 = 124;
// After the room order, with layers: ten unused words, then the game speed.
constexpr size_t kGameSpeedAfterRoomOrder = 40;

void ReadWindow(ChunkFields& fields, GameHeader& header)
{
    if (header.formatVersion < 8) return;
    header.windowWidth = fields.I32(kWindowWidth);
    header.windowHeight = fields.I32(kWindowHeight);
    header.flags = fields.U32(kFlags);
    if (g_RunnerOptions.inAWindow) header.flags &= ~kHeaderFlagFullScreen;
}

bool Finish(const ChunkFields& fields)
{
    if (!fields.Failed()) return true;
    Chunk_ReportDamage("GEN8", fields.What());
    return false;
}

}  // namespace

void GameHeader_Reset()
{
    LoadState_Get().header = GameHeader{};
    LoadState_Get().layerModelActive = false;
}

size_t GEN8_RoomOrderOffset(uint8_t formatVersion)
{
    if (formatVersion < 8) return 36;
    if (formatVersion < 10) return 100;
    switch (formatVersion) {
    case 10: return 104;
    case 11: return 112;
    case 12: return 120;
    case 13: return 124;
    default: return 128;
    }
}

bool GEN8_ScanHeader(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    GameHeader& header = LoadState_Get().header;
    header.present = true;
    header.payloadOffset = payloadOffset;
    header.payloadSize = payloadSize;
    header.buildFlag = fields.U8(kVersionWord);
    header.formatVersion = fields.U8(kVersionWord + 1);
    const uint8_t version = header.formatVersion;

    header.name = fields.Text(kNameOffset);
    header.configName = fields.Text(kConfigNameOffset);
    header.gameId = fields.I32(kGameId);
    GameState_Get().gameId = header.gameId;
    // Before format 8 the room order lies from offset 36 on, where later formats keep the game
    // name and the major version.
    if (version >= 8) {
        header.gameName = fields.Text(kGameNameOffset);
        header.majorVersion = fields.U32(kMajorVersion);
    }

    ReadWindow(fields, header);
    if (version >= 10) header.displayName = fields.Text(kDisplayNameOffset);
    if (version >= 11) header.value104 = fields.U64(kValue104);
    header.featureSet = version >= 12 ? fields.U64(kFeatureSet) : ~uint64_t(0);
    if (version >= 13) header.steamAppId = fields.U32(kSteamAppId);
    if (version >= 14) header.word124 = fields.U32(kWord124);

    if ((header.flags & kHeaderFlagSteam) || g_RunnerOptions.launchedByPlayer) g_RunnerOptions.steam = true;
    if (version >= 8) {
        GameState_Get().applicationSurfaceWidth = header.windowWidth;
        GameState_Get().applicationSurfaceHeight = header.windowHeight;
    }
    header.objectModel = (header.flags & kHeaderFlagObjectModel) != 0;
    CoreSettings_Get().objectModelMode = header.objectModel;
    header.version15OrLater = version >= 15;
    Code_Build().bytecodeFormat15 = header.version15OrLater;
    Code_Variable_SetFormatVersion(version);
    header.formatMarker = kHeaderFormatGen8;
    LoadState_Get().layerModelActive = header.majorVersion >= 2;
    return Finish(fields);
}

bool GEN8_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    GameHeader& header = LoadState_Get().header;
    header.present = true;
    header.payloadOffset = payloadOffset;
    header.payloadSize = payloadSize;
    header.formatVersion = fields.U8(kVersionWord + 1);
    header.gameId = fields.I32(kGameId);
    GameState_Get().gameId = header.gameId;
    fields.Bytes(kKeptBytes, GameState_Get().gen8HeaderBytes, sizeof GameState_Get().gen8HeaderBytes);
    header.lastInstanceId = fields.I32(kLastInstanceId);
    header.lastTileId = fields.I32(kLastTileId);
    ReadWindow(fields, header);

    const size_t orderAt = GEN8_RoomOrderOffset(header.formatVersion);
    const ContainerList order = fields.List(orderAt);
    header.roomOrder.assign(fields.Failed() ? 0 : order.count, 0);
    for (uint32_t i = 0; i < header.roomOrder.size(); ++i) header.roomOrder[i] = fields.I32(orderAt + 4 + 4 * size_t(i));
    if (!fields.Failed() && header.formatVersion >= 14 && LoadState_Get().layerModelActive) {
        header.gameSpeed = fields.F32(orderAt + 4 + 4 * size_t(order.count) + kGameSpeedAfterRoomOrder);
        header.hasGameSpeed = !fields.Failed();
    }
    if (!Finish(fields)) return false;
    if (header.hasGameSpeed) Runner_FrameTimer().SetTargetFps(header.gameSpeed);

    if (header.objectModel) ObjectModel().CreateBuiltinObjects();
    return true;
}
