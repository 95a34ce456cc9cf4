#pragma once
// The rings whose centres orbit the room centre. A gel ring holds the current wall group, counts a
// lap each time its centre passes within 2 pixels of the orbit's leftmost point outside its
// cool-down, leaves a check mark per lap and completes the level after its last lap; a hard ring
// only turns. Both test the bodies by distance from the first step, moving or not.
#include <cstdint>
#include <vector>

#include "game/foundation/game_calls.h"

namespace orbit_rings {

struct CheckMark {
    double x;
    double y;
    int32_t object;
};

// Create of a ring that accelerates to 0.01 radians a step over rampSeconds × room_speed steps.
void AcceleratingCreate(GameCode& code, double rad, double rot, double rampSeconds);
// Create of a hard ring: the accelerating start at rot 90, alpha 1 and alarm 0 at room_speed.
void HardRingCreate(GameCode& code, double rad, double rampSeconds);
// What a gel ring adds to it: the lap count, the check marks and the cool-downs.
void LapCounterCreate(GameCode& code, const std::vector<CheckMark>& marks, double blackTrigger);
// The gel rings' step 1 (acceleration, orbit, lap count and completion); `skippedRoom` is the room
// in which no lap counts (-1 for none).
void AcceleratingGelStep(GameCode& code, int32_t skippedRoom);
// A hard ring's step 1: acceleration and orbit.
void AcceleratingHardStep(GameCode& code);

// Create of a ring of constant speed: rad, dist_from_center, rot_increment, rot 180 and the orbit.
void ConstantSpeedStart(GameCode& code, double distance, double rotIncrement);
// The large rings' step 1: turn, orbit, laps counted without touching the walls, completion
// (gameState first, then the level controller's state).
void LargeRingMove(GameCode& code);
// Its lap count and completion alone, for a ring already moved while active.
void LargeRingLaps(GameCode& code);

// Alarm 0 (active = 1), Alarm 1 (cool_down = 0) and Alarm 2 (the wall hold, not taken in
// `skippedRoom`, where no lap would release it; -1 for none).
void StartMoving(GameCode& code);
void EndCoolDown(GameCode& code);
void HoldWallGroup(GameCode& code, int32_t skippedRoom);

// The usual ring drawing: alpha, bulletColor, the ring of width 3 in 120 pieces, then the fade. The
// small rings add their inner circle (when they have one) and the fixed circle of radius 270.
void DrawRing(GameCode& code);
void DrawSmallRing(GameCode& code, bool innerCircle);

}  // namespace orbit_rings
