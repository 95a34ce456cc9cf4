#include "runner/app/services/frame_rate_tick.h"

#include "core/game_state.h"
#include "core/value_convert.h"
#include "graphics/frame_rate_service.h"
#include "runner/app/frame_tick.h"
#include "runner/load/frame_timer.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room.h"

namespace {

constexpr int32_t kFpsWithoutRoom = 30;

class TickFrameRate final : public FrameRateService {
public:
    int32_t FrameRate() override { return FrameTick_PacingNow(GameState_Get().currentRoom).rate; }
    int32_t AnimationFps() override
    {
        if (LoadState_Get().layerModelActive) return Real_TruncateToInt32(Runner_FrameTimer().CurrentFps());
        const CGameRoom* room = GameState_Get().currentRoom;
        return room ? room->speed : kFpsWithoutRoom;
    }
};

TickFrameRate g_rate;

}  // namespace

FrameRateService& FrameRates_Tick() { return g_rate; }
