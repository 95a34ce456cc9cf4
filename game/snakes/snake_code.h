#pragma once
// What the five snakes share: the segment set-up of their create events, the follow of their begin
// steps (with its rail and queue variants), the stun recovery, the destination choice, the aiming
// cycle, the hit, the volley, the head ring and the death burst. Every loop over the chain counts
// with the instance variable `i`, so a loop run inside another ends the outer one too.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace snake_code {

enum class Chain { Snake, Rail, Queue };

// The segment loop of a create event: every segment at the creation position, its flags cleared
// and its two history queues made (the rail body also adds its path point).
void BuildSegments(GameCode& code, Chain chain);

// The begin step's follow: the head's position into the first queues, each segment taking the
// oldest entry of its queues once they hold more than `stepdelay`, then the stun jitter.
void Follow(GameCode& code, Chain chain);

// The create events' shared values: speeds 3 and 6, the target object obj_player, mode, aiming,
// charge and stun cleared, `hp` as given.
void SetFightState(GameCode& code, double hp);
// The create events' random destination in the room, the aiming and warning times in seconds, the
// head ring's four seconds, and alarm 4 armed with them.
void StartTimers(GameCode& code, double aimSeconds, double warningSeconds);

// Alarm 0 of every snake.
void StunRecovery(GameCode& code);

// A coin toss between the nearest turret's position (a random point when there is none) and a
// random point of the room, into `x_dest`, `y_dest`.
void ChooseDestination(GameCode& code);
// Alarm 1: a new destination, chase, and the alarm again in two seconds.
void DestinationAlarm(GameCode& code);
// Alarm 3: one of the five growls.
void WarningAlarm(GameCode& code);

// The step's choice between chase and travel by the distance to `player`.
void ChaseOrTravel(GameCode& code);
// The aiming start when `player` is nearer than `range`: mode 3, and a new cycle unless one runs.
void AimingStart(GameCode& code, double range);
// The three steering tests of the step; chase and aim turn at `rate`.
void Steer(GameCode& code, double rate);
// The charge of a running cycle.
void Charge(GameCode& code);

// The scan for a hit at the weak point; `onHit` runs after the common part of a hit (the chain's
// flags cleared, the snake stunned and sent away), with `i` then at `bodylength`, which ends the
// scan. True when a hit was taken.
bool ScanForHit(GameCode& code, void (*onHit)(GameCode& code));

// Alarm 2: shots from every gun segment at the target (with a flash each when `flashes`), the weak
// point cleared, the cycle over.
void Volley(GameCode& code, bool flashes);
// The ring of ten slow shots and a flash from segment 0.
void HeadRing(GameCode& code);

// The destroy event's burst: flashes on about half of the segments, the death sound; then every
// history queue the create event made is freed.
void DeathBurst(GameCode& code);
void FreeQueues(GameCode& code);

// A white flash circle of `factor` times the snake's size at a point; its id.
double Flash(GameCode& code, double x, double y, double factor);
// The draw of the chain's outlines and links, then the gun fills.
void DrawBody(GameCode& code);

// Element n of one of the chain's arrays.
double Segment(GameCode& code, int32_t slot, double n);

}  // namespace snake_code
