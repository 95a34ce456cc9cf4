/*
 * Advances a zoom of view 0 by one step per call, with the whole state in the running instance's
 * own variables and none kept here. A camera must therefore set zoom_multiplier, wv and hv before
 * its first ZoomStep, and xv and yv too when it zooms about the centre. The counter is advanced
 * apart from the zoom, so a camera decides for itself which steps count towards the next raise.
 */
#include "game/cameras/zoom_step.h"

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/level_layers.h"
#include "script/with_iterator.h"

namespace zoom_camera {

namespace slot = instance_slot;
namespace var = game_variable;

constexpr int32_t kView = 0;

double View(GameCode& code, const GameLinkName& variable) { return code.BuiltinReal(variable, Element(kView)); }
void SetView(GameCode& code, const GameLinkName& variable, double value) { code.SetBuiltin(variable, value, Element(kView)); }
double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void SetGrowths(GameCode& code)
{
    code.Set(slot::width_growth, 0.08 * code.Real(slot::zoom_multiplier));
    code.Set(slot::height_growth, 0.045 * code.Real(slot::zoom_multiplier));
}

// At a room_speed of 60 the counter falls from 900 to 240. Both are multiples of a quarter-second
// period of 15, so the raises keep their rhythm across the jump.
void CycleCount(GameCode& code, int32_t counter)
{
    if (!Real_Less(code.Real(counter), RoomSpeed(code) * 15.0)) code.Set(counter, RoomSpeed(code) * 4.0);
}

void CountStep(GameCode& code, int32_t counter)
{
    code.Set(counter, code.Real(counter) + 1.0);
    CycleCount(code, counter);
}

void ZoomStep(GameCode& code, const Zoom& zoom)
{
    SetGrowths(code);
    if (zoom.fades) code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (RoomSpeed(code) * 30.0));
    // This step's growth is already worked out: the raise shows from the next step on.
    if (Real_IsZero(std::fmod(code.Real(zoom.counter), zoom.period)))
        code.Set(slot::zoom_multiplier, code.Real(slot::zoom_multiplier) + zoom.raise);
    SetView(code, var::view_wview, code.Real(slot::wv));
    SetView(code, var::view_hview, code.Real(slot::hv));
    const bool centred = zoom.anchor == Anchor::Centre;
    if (centred) {
        SetView(code, var::view_xview, code.Real(slot::xv));
        SetView(code, var::view_yview, code.Real(slot::yv));
    }
    // The sign goes into the growth itself, so when narrowing the same subtraction below moves
    // left and top inwards.
    const double width = zoom.direction * code.Real(slot::width_growth);
    const double height = zoom.direction * code.Real(slot::height_growth);
    code.Set(slot::wv, code.Real(slot::wv) + width);
    code.Set(slot::hv, code.Real(slot::hv) + height);
    if (centred) {
        // Taking half the growth off keeps xv + wv / 2 constant: from 64 wide at 608, a growth of
        // 0.08 gives 64.08 at 607.96, still centred on 640.
        code.Set(slot::xv, code.Real(slot::xv) - width / 2.0);
        code.Set(slot::yv, code.Real(slot::yv) - height / 2.0);
    }
}

std::optional<double> CurrentWallGroup(GameCode& code)
{
    WithBlock with(game_object::obj_level_controller, code.self, code.other);
    // No level controller means there is no layer to ask about.
    if (!with.Active()) return std::nullopt;
    return level_layers::RunningLayerController(code);
}

}  // namespace zoom_camera
