/*
 * Connects the audio system to the rest of the runner by installing small adapters into its
 * service slots. The adapters hold no state of their own: they pass calls on to the frame timer,
 * the save and bundle files, the async maps, the buffer table and the debug overlay. Audio_Wire
 * fills the slots, while Audio_OpenDeviceAhead installs just the device and starts opening it;
 * both use InstallSoundDevice, so they agree on which device is used.
 */
#include "runner/app/audio_wiring.h"

#include <cstring>

#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_device.h"
#include "audio/audio_files.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_overlay_canvas.h"
#include "audio/audio_streams.h"
#include "audio/audio_system.h"
#include "audio/legacy/game_folder.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/ogg_streams.h"
#include "audio/openal/openal_device.h"
#include "graphics/draw_state.h"
#include "io/async_request.h"
#include "io/buffer_table.h"
#include "io/save_area.h"
#include "runner/load/frame_timer.h"
#include "runner/app/services/audio_tick_service.h"
#include "runner/load/load_state.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"
#include "services/debug_overlay.h"

namespace {

class AudioSystemTick final : public AudioTickService {
public:
    void Tick() override
    {
        LegacySound_Tick();
        Audio_Tick();
    }
};

// Games with room layers count in the game-speed clock's rate; others in the current room's speed.
class RunnerFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override
    {
        // The clock's rate is cut to a whole number, so 59.9 would count as 59. Without the layer
        // model, 30 stands in while there is no current room.
        if (LoadState_Get().layerModelActive) return int32_t(Runner_FrameTimer().CurrentFps());
        const CGameRoom* room = Room_Current();
        return room ? room->speed : 30;
    }
};

class RunnerAudioFiles final : public AudioFileService {
public:
    bool ReadGameFile(const char* name, std::vector<uint8_t>& out) override { return LoadSave_ReadBundleFile(name, out); }
    bool FindFile(const char* name, std::string& path) override
    {
        // The save area is asked first, so a saved file hides a bundled one of the same name. When
        // neither has it, `path` is left untouched.
        if (LoadSave_SaveFileExists(name)) path = LoadSave_MapSavePath(name);
        else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapBundlePath(name);
        else return false;
        return true;
    }
    bool FindGameFile(const char* name, std::string& path) override
    {
        // Looks in the bundle alone, unlike FindFile. `path` is written before the file is known
        // to exist, so it means something only when the answer is true.
        path = LoadSave_MapBundlePath(name);
        return !path.empty() && LoadSave_BundleFileExists(name);
    }
};

class RunnerAudioAsync final : public AudioAsyncService {
public:
    int32_t CreateMap() override { return AsyncMaps().Create(); }
    void AddReal(int32_t map, const char* key, double value) override { AsyncMaps().AddReal(map, key, value); }
    void AddText(int32_t map, const char* key, const char* value) override { AsyncMaps().AddText(map, key, value); }
    void PostMapEvent(int32_t map, int32_t eventNumber, int32_t buffer) override
    {
        // Buffer 0 is a real index; a negative number means that the event carries no buffer.
        if (buffer >= 0) Async_CreateMapBufferEvent(map, eventNumber, buffer);
        else Async_CreateMapEvent(map, eventNumber);
    }
};

class RunnerAudioBuffers final : public AudioBufferService {
public:
    bool Bytes(int32_t index, const uint8_t*& data, int32_t& usedSize) override
    {
        const IBuffer* buffer = Buffer_Get(index);
        // For an index without a buffer, `data` and `usedSize` keep the caller's values, so the
        // result must be checked first.
        if (!buffer) return false;
        data = buffer->Data();
        usedSize = buffer->UsedSize();
        return true;
    }
    void AddUse(int32_t index) override
    {
        // Uses are counted on whatever buffer the index leads to at the time of the call; an index
        // that leads to none is ignored, here and in ReleaseUse.
        if (IBuffer* buffer = Buffer_Get(index)) buffer->AddUse();
    }
    void ReleaseUse(int32_t index) override
    {
        if (IBuffer* buffer = Buffer_Get(index)) buffer->ReleaseUse();
    }
    int32_t CreateFilled(const uint8_t* bytes, int32_t size) override
    {
        const int32_t index = Buffer_Create(size, BufferType::Fast, 0);
        IBuffer* buffer = Buffer_Get(index);
        // The caller gets -1 when no buffer stands behind the new index, and otherwise an index
        // whose buffer already holds the bytes.
        if (!buffer) return -1;
        buffer->CopyIn(bytes, size, 0, size, 0);
        return index;
    }
};

// The audio overlays draw their boxes and text through the debug overlay, inside its drawing pass.
class DebugOverlayCanvas final : public AudioOverlayCanvas {
public:
    void FillRect(float x, float y, float width, float height, uint32_t colour) override
    {
        // The colour arrives with alpha in its top byte and is split for the packer: 0x80FF0000
        // gives colour 0xFF0000 and alpha 0x80.
        DebugOverlay_FillRect(x, y, width, height, Colour_PackARGB(colour & 0xFFFFFFu, colour >> 24));
    }
    void PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* text) override
    {
        // Passing the text as an argument of "%s" keeps a percent sign in it from being read as a
        // format.
        DebugOverlay_PrintOutlined(x, y, outline, colour, "%s", text);
    }
    float TextWidth(const char* text) override { return float(DebugOverlay_TextWidth(text, -1)); }
    float LineHeight() override { return DebugOverlay_LineHeight(); }
};

class RunnerGameFolder final : public GameFolderService {
public:
    // The closing slash lets a file name be appended directly.
    std::string Path() override { return SaveArea_GameDirectory() + "/"; }
};

// The slots are given the addresses of these objects, so they live at file level and not inside
// Audio_Wire.
AudioSystemTick g_tick;
RunnerGameFolder g_gameFolder;
RunnerFrameRate g_frameRate;
RunnerAudioFiles g_files;
RunnerAudioAsync g_async;
RunnerAudioBuffers g_buffers;
DebugOverlayCanvas g_overlay;

// A device the program installed before its wiring (a test's) is kept.
void InstallSoundDevice()
{
    // The check also lets both entry points call this in either order: the later call finds a
    // device and leaves it alone.
    if (!Audio_Device.Installed()) Audio_Device.Install(&OpenAl_Device());
}

}  // namespace

void Audio_OpenDeviceAhead()
{
    InstallSoundDevice();
    Audio_Device().OpenAhead();
}

void Audio_Wire()
{
    InstallSoundDevice();
    AudioTick.Install(&g_tick);
    AudioFrameRate.Install(&g_frameRate);
    AudioStreams.Install(&Ogg_Streams());
    AudioFiles.Install(&g_files);
    AudioAsync.Install(&g_async);
    AudioBuffers.Install(&g_buffers);
    AudioOverlay.Install(&g_overlay);
    GameFolder.Install(&g_gameFolder);
}
