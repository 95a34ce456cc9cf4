#pragma once
// The game's options (OPTN chunk): option flags, display settings and the game's named constants.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "core/constants.h"
#include "core/pass_slot.h"

// Option flags that the runner acts on; the other bits are stored only.
constexpr uint32_t kOptionFullScreen = 0x1;
constexpr uint32_t kOptionNewAudio = 0x4;
constexpr uint32_t kOptionShowCursor = 0x10;
constexpr uint32_t kOptionChangeDisplayMode = 0x80;
constexpr uint32_t kOptionAltEnterFullScreen = 0x200;
constexpr uint32_t kOptionPauseWhileInactive = 0x8000;
constexpr uint32_t kOptionEveryErrorAborts = 0x200000;
constexpr uint32_t kOptionUnsetVariablesAreErrors = 0x400000;
constexpr uint32_t kOptionCollisionTree = 0x4000000;

constexpr uint32_t kDefaultOptionFlags = kOptionShowCursor | kOptionAltEnterFullScreen | 0x400 | 0x800 | 0x1000 |
                                         0x2000 | 0x4000 | 0x10000 | 0x40000;

struct GameOptions {
    uint32_t flags = kDefaultOptionFlags;
    int32_t scale = 100;
    uint32_t windowColour = 0xFFFFFF;   // blue-green-red
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    int32_t vertexSync = 0;
    int32_t priority = 0;
    uint32_t loadingImage = 0;          // container offset, 0 for none
    int32_t loadingBarAlpha = 255;      // 0 or 1 once a chunk was read: stored as a not-zero flag

    // From the constants "VersionMajor" and "VersionMinor".
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;

    // The game's constants in chunk order: copies (memory manager) of each name and value text.
    GameConstantText* constants = nullptr;
    int32_t constantCount = 0;

    bool Has(uint32_t option) const { return (flags & option) != 0; }
};
// The game pass's member.
extern constinit PassSlot<GameOptions> GameOptionsPass;
inline GameOptions& GameOptions_Get() { return GameOptionsPass.Get(); }

enum class OptionLoadResult {
    Loaded,
    OtherFormat,   // a new-layout chunk whose format number is not 2: ignored, defaults kept
    Damaged,       // reported on DebugConsole
};

// Frees the constants and gives every option its default; the options that reach other layers
// (unset variables, every error aborts, collision tree) follow.
void Option_SetDefaults();
// Reads the new layout (word 0 negative) or the old one (one word per option), then the constants.
// "-inawindow" forces the full-screen option off. The window colour goes to the graphics device.
OptionLoadResult Option_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
// Frees the constants (shut-down).
void Option_Free();

