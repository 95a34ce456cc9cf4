#include "runner/load/game_options.h"

#include <cstring>
#include <vector>

#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/value_number_text.h"
#include "core/core_settings.h"
#include "graphics/window_ops.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/game_header.h"
#include "runner/load/load_state.h"

namespace {

constexpr uint32_t kNewLayoutMark = 0x80000000u;
constexpr uint32_t kNewLayoutFormat = 2;
constexpr size_t kNewConstantsAt = 60;
constexpr size_t kOldConstantsAt = 140;

// Old layout: one word per option; a flag is on when its word is not zero.
enum class OldWord { Flag, Value, Unread };
struct OldOption {
    OldWord kind;
    uint32_t flag;
    int32_t GameOptions::*value;
};
constexpr OldOption kOldLayout[] = {
    {OldWord::Flag, kOptionFullScreen, nullptr},          // 0
    {OldWord::Flag, 0x2, nullptr},                        // 4
    {OldWord::Flag, kOptionNewAudio, nullptr},            // 8
    {OldWord::Flag, 0x8, nullptr},                        // 12
    {OldWord::Flag, kOptionShowCursor, nullptr},          // 16
    {OldWord::Value, 0, &GameOptions::scale},             // 20
    {OldWord::Flag, 0x20, nullptr},                       // 24
    {OldWord::Flag, 0x40, nullptr},                       // 28
    {OldWord::Value, 0, nullptr},                         // 32 window colour (unsigned, read apart)
    {OldWord::Flag, kOptionChangeDisplayMode, nullptr},   // 36
    {OldWord::Value, 0, &GameOptions::colourDepthCode},   // 40
    {OldWord::Value, 0, &GameOptions::resolutionCode},    // 44
    {OldWord::Value, 0, &GameOptions::frequencyCode},     // 48
    {OldWord::Flag, 0x100, nullptr},                      // 52
    {OldWord::Value, 0, &GameOptions::vertexSync},        // 56
    {OldWord::Flag, kOptionAltEnterFullScreen, nullptr},  // 60
    {OldWord::Flag, 0x400, nullptr},                      // 64
    {OldWord::Flag, 0x800, nullptr},                      // 68
    {OldWord::Flag, 0x1000, nullptr},                     // 72
    {OldWord::Flag, 0x2000, nullptr},                     // 76
    {OldWord::Flag, 0x4000, nullptr},                     // 80
    {OldWord::Value, 0, &GameOptions::priority},          // 84
    {OldWord::Flag, kOptionPauseWhileInactive, nullptr},  // 88
    {OldWord::Flag, 0x10000, nullptr},                    // 92
    {OldWord::Unread, 0, nullptr},                        // 96
    {OldWord::Unread, 0, nullptr},                        // 100
    {OldWord::Value, 0, nullptr},                         // 104 loading image (read apart)
    {OldWord::Flag, 0x20000, nullptr},                    // 108
    {OldWord::Value, 0, &GameOptions::loadingBarAlpha},   // 112
    {OldWord::Flag, 0x40000, nullptr},                    // 116
    {OldWord::Unread, 0, nullptr},                        // 120
    {OldWord::Flag, 0x100000, nullptr},                   // 124
    {OldWord::Flag, kOptionEveryErrorAborts, nullptr},    // 128
    {OldWord::Flag, kOptionUnsetVariablesAreErrors, nullptr},   // 132
    {OldWord::Flag, 0x800000, nullptr},                   // 136, only after GEN8 format 4
};
static_assert(sizeof kOldLayout / sizeof kOldLayout[0] * 4 == kOldConstantsAt);
// The old layout has no word for these; it turns them off.
constexpr uint32_t kOptionsOldLayoutClears = 0x1000000 | 0x2000000;

char* CopyText(const char* text)
{
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void FreeConstants(GameOptions& options)
{
    for (int32_t i = 0; i < options.constantCount; ++i) {
        MemFree(const_cast<char*>(options.constants[i].name));
        MemFree(const_cast<char*>(options.constants[i].value));
    }
    MemFree(options.constants);
    options.constants = nullptr;
    options.constantCount = 0;
}

// The options that other layers read from their own switches.
void ApplyOptions(const GameOptions& options)
{
    CoreSettings_Get().unsetVariablesAreErrors = options.Has(kOptionUnsetVariablesAreErrors);
}

void SetFlag(uint32_t& flags, uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

void ReadNewLayout(ChunkFields& fields, GameOptions& options)
{
    options.flags = static_cast<uint32_t>(fields.U64(8));
    options.scale = fields.I32(16);
    options.windowColour = fields.U32(20);
    options.colourDepthCode = fields.I32(24);
    options.resolutionCode = fields.I32(28);
    options.frequencyCode = fields.I32(32);
    options.vertexSync = fields.I32(36);
    options.priority = fields.I32(40);
    options.loadingImage = fields.U32(52);
    options.loadingBarAlpha = fields.U32(56) != 0;
}

void ReadOldLayout(ChunkFields& fields, GameOptions& options)
{
    for (size_t i = 0; i < sizeof kOldLayout / sizeof kOldLayout[0]; ++i) {
        const OldOption& option = kOldLayout[i];
        const size_t at = 4 * i;
        if (option.kind == OldWord::Flag) {
            if (option.flag == 0x800000 && LoadState_Get().header.formatVersion <= 4) continue;
            SetFlag(options.flags, option.flag, fields.U32(at) != 0);
        } else if (option.kind == OldWord::Value && option.value) {
            options.*option.value = fields.I32(at);
        }
    }
    options.windowColour = fields.U32(32);
    options.loadingImage = fields.U32(104);
    options.loadingBarAlpha = options.loadingBarAlpha != 0;
    options.flags &= ~kOptionsOldLayoutClears;
}

void ReadConstants(ChunkFields& fields, size_t at, GameOptions& options)
{
    const uint32_t count = fields.U32(at);
    if (fields.Failed()) return;
    if (!fields.Reader().Contains(at + 4, size_t(count) * 8)) {
        fields.Fail("more constants than the chunk holds");
        return;
    }
    std::vector<const char*> texts(size_t(count) * 2);
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = fields.TextPointer(at + 4 + 4 * i);
    if (fields.Failed()) return;

    if (count == 0) return;
    options.constants = static_cast<GameConstantText*>(MemAllocClear(sizeof(GameConstantText) * count));
    options.constantCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = texts[2 * i];
        const char* value = texts[2 * i + 1];
        options.constants[i] = GameConstantText{CopyText(name), CopyText(value)};
        if (name && std::strcmp(name, "VersionMajor") == 0) options.versionMajor = Number_ParseInt32Prefix(value);
        if (name && std::strcmp(name, "VersionMinor") == 0) options.versionMinor = Number_ParseInt32Prefix(value);
    }
}

}  // namespace

void Option_SetDefaults()
{
    FreeConstants(GameOptions_Get());
    GameOptions_Get() = GameOptions{};
    ApplyOptions(GameOptions_Get());
}

void Option_Free() { FreeConstants(GameOptions_Get()); }

OptionLoadResult Option_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ChunkFields fields(data, payloadOffset, payloadSize);
    const uint32_t mark = fields.U32(0);
    const bool newLayout = (mark & kNewLayoutMark) != 0;
    if (newLayout && fields.U32(4) != kNewLayoutFormat && !fields.Failed()) return OptionLoadResult::OtherFormat;

    // Read into a copy so that a damaged chunk changes nothing.
    GameOptions options = GameOptions_Get();
    options.constants = nullptr;
    options.constantCount = 0;
    if (newLayout) {
        ReadNewLayout(fields, options);
    } else {
        ReadOldLayout(fields, options);
    }
    if (g_RunnerOptions.inAWindow) options.flags &= ~kOptionFullScreen;
    if (!fields.Failed()) ReadConstants(fields, newLayout ? kNewConstantsAt : kOldConstantsAt, options);
    if (fields.Failed()) {
        FreeConstants(options);
        Chunk_ReportDamage("OPTN", fields.What());
        return OptionLoadResult::Damaged;
    }

    FreeConstants(GameOptions_Get());
    GameOptions_Get() = options;
    ApplyOptions(GameOptions_Get());
    Window_SetColour(GameOptions_Get().windowColour);
    return OptionLoadResult::Loaded;
}
