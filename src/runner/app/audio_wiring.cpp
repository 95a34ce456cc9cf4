#include "runner/app/audio_wiring.h"

#include "audio/audio_device.h"
#include "audio/audio_frame_rate.h"
#include "audio/audio_streams.h"
#include "audio/audio_system.h"
#include "audio/ogg_streams.h"
#include "audio/openal/openal_device.h"
#include "runner/app/frame_timer.h"
#include "runner/app/services/audio_tick_service.h"
#include "runner/load/load_state.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/room.h"

namespace {

class AudioSystemTick final : public AudioTickService {
public:
    void Tick() override { Audio_Tick(); }
};

// Games with room layers count in the game-speed clock's rate; others in the current room's speed.
class RunnerFrameRate final : public AudioFrameRateService {
public:
    int32_t FramesPerSecond() override
    {
        if (LoadState_Get().layerModelActive) return int32_t(Runner_FrameTimer().CurrentFps());
        const CGameRoom* room = Room_Current();
        return room ? room->speed : 30;
    }
};

AudioSystemTick g_tick;
RunnerFrameRate g_frameRate;

}  // namespace

void Audio_Wire()
{
    // A device the program installed before its wiring (a test's) is kept.
    if (!Audio_DeviceInstalled()) Audio_SetDevice(&OpenAl_Device());
    AudioTick_Install(&g_tick);
    AudioFrameRate_Install(&g_frameRate);
    AudioStreams_Install(&Ogg_Streams());
}
