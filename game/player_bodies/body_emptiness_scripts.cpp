// The scripts of the emptiness body's ring of segments: a segment restarted where the ring has
// come to, every live segment aged, sized, jittered, scattered and retired, the shrink deadline,
// and the one-off shake of the second player's bodies. Each loop keeps its counter in the body's
// instance variable i, which it leaves at body_max.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using player_bodies::AddAt;
using player_bodies::At;
using player_bodies::SetAt;

constexpr double kStartCharge = 4.0;
constexpr double kRetiredAt = -200.0;
constexpr double kRetireCharge = 0.1;
// irandom includes its upper bound, so this draw has 51 outcomes, 0 to 50, and a segment hits
// kJitterDraw once in 51 tries on average. The vibrate pair below works the same way with 11
// outcomes.
constexpr double kJitterChance = 50.0;
constexpr double kJitterDraw = 45.0;
constexpr double kVibrateChance = 10.0;
constexpr double kVibrateDraw = 5.0;
constexpr double kJitter = 0.5;
constexpr int32_t kLeftStickH = 32785;
constexpr int32_t kLeftStickV = 32786;

// for (i = 0; i < body_max; i += 1), the counter an instance variable.
template <typename Body>
void ForEachSegment(GameCode& code, Body body)
{
    // Both i and body_max are read again on each pass, so the body must leave i alone. A return
    // inside the body only skips to the next segment.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::body_max));
         code.Set(slot::i, code.Real(slot::i) + 1.0))
        body(code.Real(slot::i));
}

// Moves segment k along its dir by speed × m (y grows downwards).
void Drift(GameCode& code, double k, int32_t speedArray, double m)
{
    // dir is in degrees. With dir 90, speed 2 and m 1, the cosine is 0 and the sine 1, so the
    // segment moves 0 across and -2 down, which is straight up on screen.
    const double dir = At(code, slot::dir, k);
    const double speed = At(code, speedArray, k);
    AddAt(code, slot::body_x, k, code.Call(fn::dcos, dir).Real() * speed * m);
    AddAt(code, slot::body_y, k, -code.Call(fn::dsin, dir).Real() * speed * m);
}

}  // namespace

// Restarts the segment at index num and aims it along the left stick. body_x and body_y are not
// touched, so the segment's position has to be written separately.
void ksl_Script_body_emptiness_respawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_emptiness_respawn");
    const double num = code.Real(slot::num);
    code.Line(1);
    SetAt(code, slot::charge, num, kStartCharge);
    code.Line(2);
    // Clearing shrinkTrigger matters beyond the restart itself: it makes the next control pass
    // work out a new alarm0 for this segment.
    for (const int32_t flag : {slot::shrink, slot::shrinkTrigger, slot::randomDir, slot::dying}) SetAt(code, flag, num, 0.0);
    code.Line(3);
    SetAt(code, slot::active, num, 1.0);
    code.Line(4);
    SetAt(code, slot::count, num, 0.0);
    // With count 0 and alarm0 -1 the deadline already counts as passed, so control must run on
    // this segment before the alarms script does; otherwise it would start shrinking at once.
    SetAt(code, slot::alarm0, num, -1.0);
    code.Line(5);
    // New segments join the end of draw_list and control removes entries from the front, so the
    // list works as a queue of live segments, oldest first.
    code.Call(fn::ds_list_add, code.Var(slot::draw_list), num);
    code.Line(6);
    const HeldValue v = code.Call(fn::gamepad_axis_value, 0, kLeftStickV);
    const HeldValue h = code.Call(fn::gamepad_axis_value, 0, kLeftStickH);
    // The stick's position is read as a point seen from the origin. Pushed fully up, h is 0 and v
    // is -1, which gives 90 degrees, the same convention Drift uses.
    SetAt(code, slot::dir, num, code.Call(fn::point_direction, 0, 0, h, v).Real());
}

void ksl_Script_body_emptiness_control(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_emptiness_control");
    code.Line(1);
    const bool dead = Cell_TextIs(Global_Cell(global_slot::gameState), "dead");
    code.Line(2);
    // m is 1, so the rates below apply in full on each call, and any value move_per_sec_delta held
    // before is replaced.
    code.Set(slot::move_per_sec_delta, 1.0);
    const double m = code.Real(slot::move_per_sec_delta);
    code.Line(3);
    // These defaults stand when no player instance exists; a stun of 0 keeps stunDrift off, and
    // the existence test keeps the reads from a missing target.
    double stun = 0.0;
    double life = 1.0;
    if (code.Call(fn::instance_exists, game_object::obj_player).True()) {
        stun = Target_Real(game_object::obj_player, slot::stun);
        life = Target_Real(game_object::obj_player, slot::life);
    }
    const bool stunDrift = Real_IsTrue(stun) && Real_Above(life, 0.0);
    code.Line(4);
    ForEachSegment(code, [&](double k) {
        if (!Real_IsTrue(At(code, slot::active, k))) return;
        code.Line(5);
        AddAt(code, slot::count, k, m);
        code.Line(6);
        // Once set, randomDir stays set until the segment is respawned, so a single lucky draw
        // makes it jitter for the rest of its life.
        if (Real_Equal(code.Call(fn::irandom, kJitterChance).Real(), kJitterDraw)) SetAt(code, slot::randomDir, k, 1.0);
        code.Line(7);
        // Growth below is still added while shrinking, so the net change is the sum of both rates.
        // With chargeAmount 1 and negCharge -2.2 the radius falls by 1.2 a step.
        if (Real_IsTrue(At(code, slot::shrink, k))) AddAt(code, slot::charge, k, code.Real(slot::negCharge) * m);
        code.Line(8);
        AddAt(code, slot::charge, k, code.Real(slot::chargeAmount) * m);
        code.Line(9);
        if (!Real_IsTrue(At(code, slot::shrinkTrigger, k))) {
            // Runs once per life, after count has moved on. With alarm0Time 8, a fresh segment has
            // count 1 here and gets a deadline of 9.
            SetAt(code, slot::alarm0, k, code.Real(slot::alarm0Time) + At(code, slot::count, k));
            SetAt(code, slot::shrinkTrigger, k, 1.0);
        }
        code.Line(10);
        if (Real_IsTrue(At(code, slot::dying, k))) AddAt(code, slot::charge, k, code.Real(slot::dyingCharge) * m);
        code.Line(11);
        if (Real_IsTrue(At(code, slot::randomDir, k))) {
            AddAt(code, slot::body_x, k, code.Call(fn::random_range, -kJitter, kJitter).Real() * m);
            AddAt(code, slot::body_y, k, code.Call(fn::random_range, -kJitter, kJitter).Real() * m);
        }
        code.Line(12);
        // One speed per segment serves both axes, whatever the array's name suggests. Being dead
        // and being stunned are separate tests, so both drifts can add up in one step.
        if (dead) Drift(code, k, slot::dead_speed_x, m);
        code.Line(13);
        if (stunDrift) Drift(code, k, slot::stun_speed_x, m);
        code.Line(14);
        // Tested last, after all changes to charge, so a segment that falls below the limit is
        // retired in the same step.
        if (Real_Less(At(code, slot::charge, k), kRetireCharge)) {
            SetAt(code, slot::body_x, k, kRetiredAt);
            SetAt(code, slot::body_y, k, kRetiredAt);
            SetAt(code, slot::active, k, 0.0);
            // Removes the front entry, not the entry holding k. The two agree as long as segments
            // retire in the order they were restarted, so lifetimes should stay equal along the
            // ring.
            code.Call(fn::ds_list_delete, code.Var(slot::draw_list), 0);
        }
    });
}

void ksl_Script_body_emptiness_alarms(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_emptiness_alarms");
    code.Line(1);
    ForEachSegment(code, [&](double k) {
        // The test is alarm0 at or below count, not equality, so a deadline that was stepped over
        // still takes effect. Later passes just write the same 1 again.
        if (Real_IsTrue(At(code, slot::active, k)) && !Real_Above(At(code, slot::alarm0, k), At(code, slot::count, k)))
            SetAt(code, slot::shrink, k, 1.0);
    });
}

void ksl_Script_body_emptiness_vibrate(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body_emptiness_vibrate");
    code.Line(1);
    for (WithBlock with(game_object::obj_body_emptiness, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        if (!Cell_TextIs(code.Var(slot::color), "player2")) continue;
        code.Line(3);
        ForEachSegment(code, [&](double k) {
            if (!Real_IsTrue(At(code, slot::active, k))) return;
            code.Line(4);
            if (!Real_Equal(code.Call(fn::irandom, kVibrateChance).Real(), kVibrateDraw)) return;
            code.Line(5);
            // The flag outlasts this call: the control script keeps jittering the segment from
            // then on, in addition to the single nudge given here.
            SetAt(code, slot::randomDir, k, 1.0);
            AddAt(code, slot::body_x, k, code.Call(fn::random_range, -kJitter, kJitter).Real());
            AddAt(code, slot::body_y, k, code.Call(fn::random_range, -kJitter, kJitter).Real());
        });
    }
}
