#include "runner/app/services/game_session_runner.h"

#include "draw/text_drawing.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/window_ops.h"

namespace {

class RunnerGameSession final : public GameSessionService {
public:
    void GameStart() override { GR_D3D_SetTextureInterpolation(GpuShadow_State().interpolateOption); }
    void GameEnd() override
    {
        Window_SetCursor(0);
        Text_Reset();
        // A restarted game begins with the states of a new one, on the device as in the cache.
        GpuStates().SetDefaults();
        GpuShadow_SetDefaults();
        GR_D3D_RestoreStates();
    }
};

RunnerGameSession g_session;

}  // namespace

GameSessionService& GameSession_Runner() { return g_session; }
