// What effects read of the playing room: its speed (the frame timer's target in the layer model),
// the measured frame rate and its size.
#include "draw/effects.h"
#include "runner/load/frame_timer.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/builtins/particle_builtins_room.h"
#include "runner/load/load_state.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

class RunnerEffectRoom final : public EffectRoomService {
public:
    double Speed() override
    {
        if (LoadState_Get().layerModelActive) return Runner_FrameTimer().TargetFps();
        const CGameRoom* room = Room_Current();
        return room != nullptr ? room->speed : 30.0;
    }
    double MeasuredFps() override { return FrameMeasures().Fps(); }
    int32_t Width() override
    {
        const CGameRoom* room = Room_Current();
        return room != nullptr ? room->width : 0;
    }
    int32_t Height() override
    {
        const CGameRoom* room = Room_Current();
        return room != nullptr ? room->height : 0;
    }
};

RunnerEffectRoom g_effectRoom;

}  // namespace

EffectRoomService& EffectRoom_Runner() { return g_effectRoom; }
