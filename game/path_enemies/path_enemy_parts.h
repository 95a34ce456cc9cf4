#pragma once
// What the two spiral path enemies share: the push by the gel body's segments with its shots,
// sounds and jitter, the release, the retraction of a dead enemy's rail, the death sound and the
// effects of their Destroy events.
#include "game/foundation/game_calls.h"

namespace path_enemy {

// How one kind takes a push: the drop of `path_speed` per run, the rise per run after a release,
// and how it chooses the body a shot aims at.
// A null aim leaves `player` as the step chose it; `vibrate` makes the gel body tremble at a push.
struct PushRule {
    double push;
    double release;
    void (*aim)(GameCode& code);
    bool vibrate;
};

// Sets `player` to the hard body's variant when one exists, else to the hard body.
void AimAtHardBody(GameCode& code);

// Push (with shot, blip, chord and jitter), the clearing of `hit` and the release, in that order.
void PushAndRelease(GameCode& code, const PushRule& rule);
// One run of the dead rail's retraction: a point every 4 runs, alarm 0 held while two are left,
// and the clone started at `finalSpeed` once only the centre is left.
void Retract(GameCode& code, double finalSpeed);
// The jitter of a dead enemy in runs whose counter is a multiple of 3.
void DeadJitter(GameCode& code);
// The low gunshot at pitch 2, the asset set back to pitch 1 at once.
void DeathSound(GameCode& code);
// The blast, rumble and shake at the enemy, and its mask taken away.
void DeathEffects(GameCode& code, double shakeFrames);
// The enemy's own copy of its rail, once the ride has made one.
void ReleaseClone(GameCode& code);
// The counter of Step runs, wrapped back to 4 seconds' worth once it reaches 15 seconds' worth.
void CountRun(GameCode& code);
// Whether the integer part of the variable is above 0.
bool WholeTrue(GameCode& code, int32_t slot);
// The four white flash rings of a burst rail or paint path at the instance, kept in a, b, c and d.
void WhiteFlashRings(GameCode& code);

}  // namespace path_enemy
