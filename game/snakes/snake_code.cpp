/*
 * Runs a snake as one instance whose body lives in arrays, one element per segment, fed by two
 * history queues each. `BuildSegments` must run first, since `Follow` reads the arrays and queues
 * it makes and the other steps read the positions `Follow` writes. Control passes through `mode`:
 * 0 chases the target, 1 travels to `x_dest`, `y_dest`, 3 aims, and 4 marks a finished volley
 * until `ChaseOrTravel` picks again. `AimingStart` flags the guns and a weak point, and either
 * `Volley` or a hit in `ScanForHit` ends the cycle. After a hit, `stun` holds these choices back
 * until `StunRecovery`.
 */
#include "game/snakes/snake_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_assets.h"

namespace snake_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kWhite = 16777215;

double I(GameCode& code) { return code.Real(slot::i); }
void SetI(GameCode& code, double value) { code.Set(slot::i, value); }
bool ChainLoop(GameCode& code) { return Real_Less(I(code), code.Real(slot::bodylength)); }

const ScriptValue& Queue(GameCode& code, int32_t slot, double n) { return Cell_Element(code.Var(slot), Element(n)); }

void SetSegment(GameCode& code, int32_t slot, double n, const ScriptValue& value)
{
    Cell_SetElement(code.Var(slot), Element(n), value);
}

// The target's position, when an instance of it exists.
bool TargetPosition(GameCode& code, double& x, double& y)
{
    // `SetFightState` stores an object index here, so the test passes for any instance of it. On
    // false, `x` and `y` stay as the caller set them.
    const double target = code.Real(slot::player);
    if (!code.Call(fn::instance_exists, target).True()) return false;
    x = Target_GetBuiltin(target, var::x).Real();
    y = Target_GetBuiltin(target, var::y).Real();
    return true;
}

double Growl(GameCode& code)
{
    return code
        .Call(fn::choose, snake_asset::snd_growl_0, snake_asset::snd_growl_1, snake_asset::snd_growl_2,
              snake_asset::snd_growl_3, snake_asset::snd_growl_4)
        .Real();
}

}  // namespace

double Segment(GameCode& code, int32_t slot, double n) { return Cell_ElementReal(code.Var(slot), Element(n)); }

// `bodylength` must be set before this runs: it fixes how many queues exist. All segments start
// stacked on one point and spread out only as their queues fill.
void BuildSegments(GameCode& code, Chain chain)
{
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        Cell_SetElement(code.Var(slot::body_x), Element(i), code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::body_y), Element(i), code.BuiltinReal(var::y));
        // One point per segment in ascending order, so on a path that starts empty point n belongs
        // to segment n, the index by which `Follow` moves the points.
        if (chain == Chain::Rail)
            code.Call(fn::path_add_point, code.Var(slot::path), code.BuiltinReal(var::x), code.BuiltinReal(var::y), 5);
        Cell_SetElement(code.Var(slot::aim), Element(i), 0.0);
        Cell_SetElement(code.Var(slot::vulnerable), Element(i), 0.0);
        SetSegment(code, slot::prev_x, i, code.Call(fn::ds_queue_create).value);
        SetSegment(code, slot::prev_y, i, code.Call(fn::ds_queue_create).value);
    }
}

// While `stepdelay` is constant, each segment trails the one ahead by that many calls. With 14,
// the fifteenth entry brings a queue to 15, the oldest is used and dropped, and 14 remain: segment
// 0 then shows the head's place of 14 calls ago, and segment 1 settles at 28 calls. A call takes
// out at most the one entry it adds, so no queue gets shorter here.
void Follow(GameCode& code, Chain chain)
{
    double headX = 0;
    double headY = 0;
    code.Line(1);
    if (chain == Chain::Queue) {
        if (!code.Call(fn::instance_exists, obj::obj_player).True()) return;
        headX = Target_GetBuiltin(obj::obj_player, var::x).Real();
        headY = Target_GetBuiltin(obj::obj_player, var::y).Real();
    } else {
        headX = code.BuiltinReal(var::x);
        headY = code.BuiltinReal(var::y);
    }
    code.Call(fn::ds_queue_enqueue, Queue(code, slot::prev_x, 0), headX);
    code.Call(fn::ds_queue_enqueue, Queue(code, slot::prev_y, 0), headY);
    code.Line(2);
    SetSegment(code, slot::body_x, 0, code.Call(fn::ds_queue_head, Queue(code, slot::prev_x, 0)).value);
    SetSegment(code, slot::body_y, 0, code.Call(fn::ds_queue_head, Queue(code, slot::prev_y, 0)).value);
    if (chain == Chain::Rail)
        code.Call(fn::path_change_point, code.Var(slot::path), 0, Segment(code, slot::body_x, 0),
                  Segment(code, slot::body_y, 0), 5);
    code.Line(3);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        // Segment i is fed from the segment ahead after that one has moved in this same pass, so
        // the loop must run upwards. Segment 0 got its entry before the loop.
        if (Real_Above(i, 0)) {
            code.Call(fn::ds_queue_enqueue, Queue(code, slot::prev_x, i), Segment(code, slot::body_x, i - 1));
            code.Call(fn::ds_queue_enqueue, Queue(code, slot::prev_y, i), Segment(code, slot::body_y, i - 1));
        }
        const double held = code.Call(fn::ds_queue_size, Queue(code, slot::prev_x, i)).Real();
        if (!Real_Above(held, code.Real(slot::stepdelay))) continue;
        SetSegment(code, slot::body_x, i, code.Call(fn::ds_queue_head, Queue(code, slot::prev_x, i)).value);
        SetSegment(code, slot::body_y, i, code.Call(fn::ds_queue_head, Queue(code, slot::prev_y, i)).value);
        if (chain == Chain::Rail)
            code.Call(fn::path_change_point, code.Var(slot::path), i, Segment(code, slot::body_x, i),
                      Segment(code, slot::body_y, i), 5);
        code.Call(fn::ds_queue_dequeue, Queue(code, slot::prev_x, i));
        code.Call(fn::ds_queue_dequeue, Queue(code, slot::prev_y, i));
    }
    code.Line(4);
    // The jitter is added after the queues were fed. The next call overwrites it for each segment
    // whose queue is long enough, so there it neither builds up nor passes down the chain.
    if (chain == Chain::Queue || !code.True(slot::stun)) return;
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        Cell_SetElement(code.Var(slot::body_x), Element(i),
                        Segment(code, slot::body_x, i) + code.Call(fn::random_range, -6, 6).Real());
        Cell_SetElement(code.Var(slot::body_y), Element(i),
                        Segment(code, slot::body_y, i) + code.Call(fn::random_range, -6, 6).Real());
    }
}

// Undoes what `ScanForHit` set: the speed, the stun, the travel mode and the `stepdelay` of 7.
// `regular_speed` is read only now, so the raise made by `CutTail` shows here: 3 becomes 4 after
// one cut.
void StunRecovery(GameCode& code)
{
    code.Line(1);
    code.SetBuiltin(var::speed, code.Real(slot::regular_speed));
    code.Set(slot::stun, 0.0);
    code.Set(slot::mode, 0.0);
    code.Set(slot::stepdelay, 14.0);
}

// The target is an object index, not an instance id, so it does not depend on one particular
// player instance. The built-in speed, `bodylength` and `stepdelay` are not set here.
void SetFightState(GameCode& code, double hp)
{
    code.Set(slot::regular_speed, 3.0);
    code.Set(slot::danger_speed, 6.0);
    code.Set(slot::player, double(game_object::obj_player));
    code.Set(slot::mode, 0.0);
    code.Set(slot::aiming, 0.0);
    code.Set(slot::charge_alpha, 0.0);
    code.Set(slot::hp, hp);
    code.Set(slot::stun, 0.0);
}

// Times are kept in steps: at a `room_speed` of 60, 2 seconds give an `aim_time` of 120.
// `aimSeconds` must be above zero because `Charge` divides by `aim_time`.
void StartTimers(GameCode& code, double aimSeconds, double warningSeconds)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Set(slot::x_dest, code.Call(fn::random, code.BuiltinReal(var::room_width)).value);
    code.Set(slot::y_dest, code.Call(fn::random, code.BuiltinReal(var::room_height)).value);
    code.Set(slot::aim_time, roomSpeed * aimSeconds);
    code.Set(slot::warning_time, roomSpeed * warningSeconds);
    code.Set(slot::projectile_circle_time, roomSpeed * 4);
    code.SetBuiltin(var::alarm, code.Real(slot::projectile_circle_time), Element(4));
}

// Changes only the destination; the callers set `mode` and alarm 1 themselves. `rand` is 0 or 1,
// so exactly one of the two tests runs.
void ChooseDestination(GameCode& code)
{
    code.Set(slot::rand, code.Call(fn::choose, 0, 1).value);
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    if (Real_IsZero(code.Real(slot::rand))) {
        if (code.Call(fn::instance_exists, obj::obj_turret_parent).True()) {
            code.Set(slot::j, code.Call(fn::instance_nearest, code.Builtin(var::x), code.Builtin(var::y),
                                        obj::obj_turret_parent)
                                  .value);
            code.Set(slot::x_dest, Target_GetBuiltin(code.Real(slot::j), var::x).value);
            code.Set(slot::y_dest, Target_GetBuiltin(code.Real(slot::j), var::y).value);
        } else {
            code.Set(slot::x_dest, code.Call(fn::random, width).value);
            code.Set(slot::y_dest, code.Call(fn::random, height).value);
        }
    }
    if (Real_Equal(code.Real(slot::rand), 1)) {
        code.Set(slot::x_dest, code.Call(fn::random, width).value);
        code.Set(slot::y_dest, code.Call(fn::random, height).value);
    }
}

void DestinationAlarm(GameCode& code)
{
    code.Line(1);
    ChooseDestination(code);
    code.Line(2);
    code.Set(slot::mode, 0.0);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2, Element(1));
}

void WarningAlarm(GameCode& code)
{
    code.Line(1);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, Growl(code), 10, false).value);
}

// Aiming (mode 3) and stun block both branches, so a running cycle or a hit keeps its own mode.
// Mode 4 from `Volley` is resolved here: at distance 400 it becomes 0, at 1200 it becomes 1.
// Travel starts only from another mode, so the destination is not drawn anew each step.
void ChaseOrTravel(GameCode& code)
{
    code.Line(2);
    const double d = code.Call(fn::distance_to_object, code.Var(slot::player)).Real();
    const double mode = code.Real(slot::mode);
    const bool stunned = code.True(slot::stun);
    if (Real_Less(d, 1000) && !Real_Equal(mode, 3) && !stunned) {
        code.Set(slot::mode, 0.0);
        code.SetBuiltin(var::alarm, -1, Element(1));
    } else if (!Real_Equal(mode, 1) && !Real_Equal(mode, 3) && !stunned) {
        ChooseDestination(code);
        code.Set(slot::mode, 1.0);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2, Element(1));
    }
}

void AimingStart(GameCode& code, double range)
{
    code.Line(3);
    const double d = code.Call(fn::distance_to_object, code.Var(slot::player)).Real();
    if (!Real_Less(d, range) || code.True(slot::stun)) return;
    // `ChaseOrTravel` leaves mode 3 alone, so the aim goes on even if the player moves out of
    // range. `aiming` limits the set-up below to once per cycle.
    code.Set(slot::mode, 3.0);
    if (code.True(slot::aiming)) return;
    code.Line(4);
    // `irandom` includes its upper bound, hence the minus 1: with 33 segments the index falls in 0
    // to 32.
    const double weak = code.Call(fn::irandom, code.Real(slot::bodylength) - 1).Real();
    Cell_SetElement(code.Var(slot::vulnerable), Element(weak), 1.0);
    code.Set(slot::aiming, 1.0);
    code.Line(5);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        Cell_SetElement(code.Var(slot::aim), Element(i), code.Call(fn::choose, 1, 0).value);
        if (Real_IsTrue(Segment(code, slot::aim, i)))
            code.Set(slot::circ, Flash(code, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), 2));
    }
    code.Line(6);
    code.SetBuiltin(var::alarm, code.Real(slot::warning_time), Element(3));
    code.SetBuiltin(var::alarm, code.Real(slot::aim_time), Element(2));
    // The head's own place becomes the destination, so in mode 3 `Steer` keeps turning it back to
    // where the aiming began.
    code.Set(slot::x_dest, code.Builtin(var::x).value);
    code.Set(slot::y_dest, code.Builtin(var::y).value);
}

// Mode 4 matches none of the three tests, so no turn is made until another mode is set. Travel
// ignores `rate` and turns by 2, or by 4 while stunned.
void Steer(GameCode& code, double rate)
{
    const auto towards = [&](double x, double y, double turn) {
        const double dir = code.Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y), x, y).Real();
        code.Run(ksl_Script_turn_towards_direction, dir, turn);
    };
    code.Line(7);
    if (Real_Equal(code.Real(slot::mode), 3)) towards(code.Real(slot::x_dest), code.Real(slot::y_dest), rate);
    code.Line(8);
    double tx = 0;
    double ty = 0;
    // With no instance of the target there is no position to chase: the head keeps its heading.
    if (Real_Equal(code.Real(slot::mode), 0) && TargetPosition(code, tx, ty)) towards(tx, ty, rate);
    code.Line(9);
    if (Real_Equal(code.Real(slot::mode), 1))
        towards(code.Real(slot::x_dest), code.Real(slot::y_dest), code.True(slot::stun) ? 4 : 2);
}

// Adds 1 / `aim_time` per step: starting from 0 with an `aim_time` of 120, the charge is full
// after 120 steps, about when alarm 2 brings the volley.
void Charge(GameCode& code)
{
    code.Line(20);
    if (code.True(slot::aiming) && Real_Less(code.Real(slot::charge_alpha), 1))
        code.Set(slot::charge_alpha, code.Real(slot::charge_alpha) + 1 / code.Real(slot::aim_time));
}

// Takes at most one hit per call, because the inner loop over `aim` shares `i` and leaves it at
// `bodylength`. An `onHit` that loops with `i` must also leave it there or beyond, or the scan
// goes on. `hp` is lowered but not tested; the result lets the caller react.
bool ScanForHit(GameCode& code, void (*onHit)(GameCode& code))
{
    bool hit = false;
    code.Line(10);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        if (!Real_IsTrue(Segment(code, slot::vulnerable, i))) continue;
        // The circle reaches three times `size` around the segment and looks for `obj_player2`,
        // not for the `player` that is chased.
        const double size = code.Real(slot::size);
        if (!code.Call(fn::collision_circle, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), size * 3,
                       obj::obj_player2, false, true)
                 .True())
            continue;
        hit = true;
        code.Line(11);
        Cell_SetElement(code.Var(slot::vulnerable), Element(i), 0.0);
        code.Set(slot::hp, code.Real(slot::hp) - 1);
        code.Set(slot::aiming, 0.0);
        code.Set(slot::stun, 1.0);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2, Element(0));
        code.SetBuiltin(var::speed, code.Real(slot::danger_speed));
        code.Line(12);
        code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_descending_1, 20, false).value);
        code.Set(slot::audio2, code.Call(fn::audio_play_sound, snake_asset::snd_growl_0, 20, false).value);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 2);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio2), 1.97);
        code.Line(13);
        code.Set(slot::mode, 1.0);
        code.Set(slot::stepdelay, 7.0);
        // Switches the volley off, so the interrupted cycle fires no shots.
        code.SetBuiltin(var::alarm, -1, Element(2));
        code.Set(slot::x_dest, code.Call(fn::random, code.BuiltinReal(var::room_width)).value);
        code.Set(slot::y_dest, code.Call(fn::random, code.BuiltinReal(var::room_height)).value);
        code.Line(14);
        for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1))
            Cell_SetElement(code.Var(slot::aim), Element(I(code)), 0.0);
        if (onHit) onHit(code);
    }
    return hit;
}

// Each shot takes its direction from its own gun's position, so the lines of fire meet at the
// target. Mode 4 with `aiming` at 0 lifts the hold of mode 3, so `ChaseOrTravel` and `AimingStart`
// can act again.
void Volley(GameCode& code, bool flashes)
{
    code.Line(1);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        if (Real_IsTrue(Segment(code, slot::aim, i))) {
            code.Line(2);
            code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_projectile).value);
            const double shot = code.Real(slot::a);
            enemy_code::Target_SetBuiltinReal(shot, var::speed, 6);
            // With no instance of the target there is no position to aim at: the shot leaves
            // along the head's heading.
            double tx = 0;
            double ty = 0;
            const double dir = TargetPosition(code, tx, ty) ? code.Call(fn::point_direction, x, y, tx, ty).Real()
                                                            : code.BuiltinReal(var::direction);
            enemy_code::Target_SetBuiltinReal(shot, var::direction, dir);
            Cell_SetElement(code.Var(slot::aim), Element(i), 0.0);
            if (flashes) code.Set(slot::circ, Flash(code, x, y, 2));
        }
        code.Line(3);
        if (Real_IsTrue(Segment(code, slot::vulnerable, i))) Cell_SetElement(code.Var(slot::vulnerable), Element(i), 0.0);
    }
    code.Line(4);
    code.Set(slot::charge_alpha, 0.0);
    code.Set(slot::aiming, 0.0);
    code.Set(slot::mode, 4.0);
}

// Segment 0 trails the instance, so the ring opens at the drawn segment rather than at `x`, `y`.
// Alarm 4 is not armed again here.
void HeadRing(GameCode& code)
{
    const double x = Segment(code, slot::body_x, 0);
    const double y = Segment(code, slot::body_y, 0);
    code.Line(1);
    for (SetI(code, 0); Real_Less(I(code), 10); SetI(code, I(code) + 1)) {
        code.Set(slot::j, code.Call(fn::instance_create, x, y, obj::obj_projectile).value);
        const double shot = code.Real(slot::j);
        // Even steps of 36 degrees: shot 3 leaves at 3 / 10 * 360 = 108 and shot 9 at 324, so none
        // doubles shot 0.
        enemy_code::Target_SetBuiltinReal(shot, var::direction, I(code) / 10 * 360);
        enemy_code::Target_SetBuiltinReal(shot, var::speed, 0.25);
        Target_SetReal(shot, slot::partMax, 3.0);
    }
    code.Line(2);
    code.Set(slot::circ, Flash(code, x, y, 2));
}

// Reuses `aim` to pick the flashing segments. The queues go last, and `Follow` must not run
// afterwards, since its queue ids are no longer valid.
void DeathBurst(GameCode& code)
{
    code.Line(1);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        Cell_SetElement(code.Var(slot::aim), Element(i), code.Call(fn::choose, 1, 0).value);
        if (Real_IsTrue(Segment(code, slot::aim, i)))
            code.Set(slot::circ, Flash(code, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), 4));
    }
    code.Line(2);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, snake_asset::snd_dead, 10, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.5, 1));
    FreeQueues(code);
}

// The length of `prev_x` serves `prev_y` too, because `BuildSegments` fills both in pairs. Call it
// once per instance: the ids stay in the arrays after the queues are gone.
void FreeQueues(GameCode& code)
{
    code.Line(3);
    // Every queue the create event made, also those of segments a hit cut off or that a creator's
    // shorter `bodylength` leaves unused.
    const double built = code.Call(fn::array_length_1d, code.Var(slot::prev_x)).Real();
    for (SetI(code, 0); Real_Less(I(code), built); SetI(code, I(code) + 1)) {
        code.Call(fn::ds_queue_destroy, Queue(code, slot::prev_x, I(code)));
        code.Call(fn::ds_queue_destroy, Queue(code, slot::prev_y, I(code)));
    }
}

// The values are written after `instance_create` returns, so they replace those the circle's
// create event may have set.
double Flash(GameCode& code, double x, double y, double factor)
{
    const double flash = code.Call(fn::instance_create, x, y, obj::obj_flashCircle).Real();
    Target_SetReal(flash, slot::size, code.Real(slot::size) * factor);
    Target_SetReal(flash, slot::color, kWhite);
    Target_SetReal(flash, slot::growRate, 0.6);
    Target_SetReal(flash, slot::grow2Rate, 0.6);
    return flash;
}

// Two passes, so the fills lie over all outlines and links. The first draws in the colour and
// alpha the caller set; the second changes both for each gun and does not restore them.
void DrawBody(GameCode& code)
{
    const double size = code.Real(slot::size);
    code.Line(2);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        code.Call(fn::draw_circle, x, y, Real_IsTrue(Segment(code, slot::aim, i)) ? size : size / 2, true);
        if (!Real_Above(i, 0)) continue;
        const double px = Segment(code, slot::body_x, i - 1);
        const double py = Segment(code, slot::body_y, i - 1);
        if (code.True(slot::line_width))
            code.Call(fn::draw_line_width, px, py, x, y, 3);
        else
            code.Call(fn::draw_line, px, py, x, y);
    }
    code.Line(3);
    for (SetI(code, 0); ChainLoop(code); SetI(code, I(code) + 1)) {
        const double i = I(code);
        if (!Real_IsTrue(Segment(code, slot::aim, i))) continue;
        code.Call(fn::draw_set_colour, code.Var(slot::color));
        code.Call(fn::draw_set_alpha, code.Var(slot::charge_alpha));
        code.Call(fn::draw_circle, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), size, false);
    }
}

}  // namespace snake_code
