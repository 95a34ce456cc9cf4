#include "runner/app/services/frame_rate_tick.h"

#include "core/game_state.h"
#include "graphics/frame_rate_service.h"
#include "runner/app/frame_tick.h"

namespace {

class TickFrameRate final : public FrameRateService {
public:
    int32_t FrameRate() override { return FrameTick_Pacing(GameState_Get().currentRoom).rate; }
};

TickFrameRate g_rate;

}  // namespace

FrameRateService& FrameRates_Tick() { return g_rate; }
