#pragma once
// What the cameras that size view 0 share: view 0's variables, the step counter that cycles from
// room_speed x 15 back to room_speed x 4, the zoom step that grows (or shrinks) the view by
// 0.08 and 0.045 times zoom_multiplier while raising the factor at a fixed period, and the wall
// group the level controller is running.
//
// The zoom step puts wv x hv (and, about the centre, xv, yv) on the view before it grows them, so
// the view always shows what the step before worked out. The view variables hold single
// precision: a test of the view's width reads back the float the step stored.
#include <cstdint>
#include <optional>

#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace zoom_camera {

enum class Anchor {
    Centre,   // the view's left and top move by half the growth, so its centre stays
    Corner,   // the view's left and top are left alone
};

struct Zoom {
    double raise;    // added to zoom_multiplier when the counter is a whole multiple of the period
    double period;   // in steps
    Anchor anchor;
    double direction = 1.0;   // 1 widens the view, -1 narrows it
    bool fades = false;       // alpha of the trapped room's overlay falls over room_speed x 30 steps
    int32_t counter = instance_slot::count;
};

double View(GameCode& code, const GameLinkName& variable);
void SetView(GameCode& code, const GameLinkName& variable, double value);
double RoomSpeed(GameCode& code);

// width_growth and height_growth from zoom_multiplier.
void SetGrowths(GameCode& code);
// The counter set back from room_speed x 15 to room_speed x 4 once it reaches the former.
void CycleCount(GameCode& code, int32_t counter = instance_slot::count);
// counter += 1, then the cycle.
void CountStep(GameCode& code, int32_t counter = instance_slot::count);
void ZoomStep(GameCode& code, const Zoom& zoom);

// The common shape of the members that end at a width: while view 0 is narrower than `goal` an
// active camera zooms; once it is not, `end` runs in place of the zoom step.
template <typename End>
void ZoomUntilWidth(GameCode& code, const Zoom& zoom, double goal, End end)
{
    if (Real_Less(View(code, game_variable::view_wview), goal)) {
        if (code.True(instance_slot::active)) ZoomStep(code, zoom);
    } else {
        end();
    }
}

// The wall controller of the layer the first obj_level_controller runs, when there is a
// controller, a running layer and a wall controller for it.
std::optional<double> CurrentWallGroup(GameCode& code);

}  // namespace zoom_camera
