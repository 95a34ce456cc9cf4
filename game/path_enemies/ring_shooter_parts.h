#pragma once
// What the two circle-burst ring shooters share: the spawn flash, the square touch box that kills
// the gel body's head, the rings of small shots and the alarm handlers.
#include "game/foundation/game_calls.h"

namespace ring_shooter {

// A flash wall of size 30 (kept in a) and numParticlePaint x 4 wall particles at the position.
void SpawnFlash(GameCode& code);
// Whether the touch box (half-size 30 + grow - spawnGrow around the position) meets an instance
// of the object or the instance a target names.
bool BoxFinds(GameCode& code, double target);
// The two kill tests of the head: through `head` (the enemy's player, or the first obj_player)
// and the hard body it names or the first obj_player2.
void KillTests(GameCode& code, double head, double hardBody);
// `count` small shots at `speed` from the position, `step` degrees apart from 0, counted in i.
void Ring(GameCode& code, double count, double speed, double step);
// The second ring of eight, the clock reset and the end of the disc delay.
void SecondRing(GameCode& code);
void ClockReset(GameCode& code);
void EndWait(GameCode& code);

}  // namespace ring_shooter
