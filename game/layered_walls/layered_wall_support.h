#pragma once
// What the layered walls share: their layer and group records named by instance id, and the cue
// sounds of the delayed appearance (a wall's alarms and obj_delay_sound's).
#include "game/foundation/game_calls.h"
#include "script/with_iterator.h"

class CInstance;

// The live instance an id names; null for 0, an object index, or an instance that is gone.
CInstance* LayeredRecord_Named(double id);

// totalObjects of the record an id names, raised by delta; a record that is not there keeps no
// count and reports nothing.
void LayeredRecord_AddToCount(double id, double delta);

// `target.totalObjects--`: the count read from what the target names (undefined when nothing
// lives there), lowered by the runtime's post-decrement and written back. A count that holds no
// number raises the operator error for "--", which ends the game.
void LayeredRecord_LowerCount(double target);

// A point of a wall: its centre, or where a burst is thrown.
struct WallPoint {
    double x;
    double y;
};

// (x + sprite_width / 2, y + sprite_height / 2) of self.
WallPoint Wall_Centre(GameCode& code);

// A burst: numParticlePaint obj_wallParticles at the point (the count truncated; none at 0 or
// below).
void Wall_Particles(GameCode& code, WallPoint at);

// Plays sound asset `sound` at priority 0 unless a voice of it is playing. An index that names no
// sound plays nothing.
void CueSound_PlayOnce(GameCode& code, double sound);

// Plays entry `number` of the global table delay_sound the same way. 0 plays nothing, and so does
// a number outside the table.
void CueSound_PlayDelaySound(GameCode& code, double number);

// with (target) { body }: the body runs with each instance the target names as self.
template <typename Body>
void With(GameCode& code, double target, Body body)
{
    for (WithBlock with(int32_t(target), code.self, code.other); with.Active(); with.Next()) body();
}

// The comparison of the layered walls' drag-and-drop tests: action_if_variable(value, wanted, 0),
// which reports "Cannot compare arguments." for values of different kinds and answers false.
bool Wall_IfEqual(GameCode& code, const ScriptValue& value, const CallArgument& wanted);

// state of the wall's layer is "active" (through Wall_IfEqual).
bool Wall_LayerIsActive(GameCode& code);

// The first-draw blip: one of snd_blipBlop1 to snd_blipBlop8 (kept in the array sound, chosen in
// j) at a pitch from random_range(low, high), set on the sound asset before it plays at priority 5.
void Wall_FirstDrawBlip(GameCode& code, double low, double high);
