// obj_tracker_turret_parent: a stationary turret that turns towards the gel body for three seconds
// once it comes within range, then fires a head that lays a trail of dots and bursts into two rings
// of dots 600 pixels out. The dots stay: they kill the gel body on touch, and the hard body erases
// those it comes near.
#include <algorithm>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

// `list` is the instance slot that holds the list's id, not the id itself.
double ListSize(GameCode& code, int32_t list) { return code.Call(fn::ds_list_size, code.Var(list)).Real(); }
double ListAt(GameCode& code, int32_t list, double n) { return code.Call(fn::ds_list_find_value, code.Var(list), n).Real(); }

// `xx` and `qm` are parallel lists: one position in both is one dot. An add or delete must reach
// both, or the later dots would pair the x of one with the y of another.
void AddDot(GameCode& code, double x, double y)
{
    code.Call(fn::ds_list_add, code.Var(slot::xx), x);
    code.Call(fn::ds_list_add, code.Var(slot::qm), y);
}

// The new circle takes its size and colour from the turret at this moment: with `size` 3 it starts
// at 12. The depth of -200 puts it in front of instances with a higher depth.
void Flash(GameCode& code, double x, double y)
{
    code.Set(slot::circ, code.Call(fn::instance_create, x, y, obj::obj_flashCircle).value);
    const double flash = code.Real(slot::circ);
    Target_SetReal(flash, slot::size, 4.0 * code.Real(slot::size));
    enemy_code::Target_SetBuiltinReal(flash, var::depth, -200.0);
    Target_Set(flash, slot::color, code.Var(slot::color));
    Target_SetReal(flash, slot::growRate, 0.6);
    Target_SetReal(flash, slot::grow2Rate, 0.6);
}

void Chirp(GameCode& code)
{
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 5, false).value);
    // The pitch goes on the handle of this one playback, so other plays of the same sound keep
    // theirs.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 2, 3));
}

// Radius, count and starting angle are drawn once per ring, so its dots share one circle and are
// evenly spaced. The values live in instance variables, `i` among them, so this must not be called
// from inside another loop that counts with `i`.
void DotRing(GameCode& code, double lowRadius, double highRadius, double lowCount, double highCount)
{
    code.Set(slot::lenn, code.Call(fn::round, code.Call(fn::random_range, lowRadius, highRadius)).value);
    code.Set(slot::numm, code.Call(fn::round, code.Call(fn::random_range, lowCount, highCount)).value);
    code.Set(slot::dirr, code.Call(fn::random, 360).value);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::numm)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // With `numm` 8 the dots are 45 degrees apart. The last one, at 7/8 of the turn, stops
        // short of the first, so no dot is doubled.
        const double angle = code.Real(slot::dirr) + code.Real(slot::i) / code.Real(slot::numm) * 360.0;
        AddDot(code, code.Real(slot::proj_x) + code.Call(fn::lengthdir_x, code.Var(slot::lenn), angle).Real(),
               code.Real(slot::proj_y) + code.Call(fn::lengthdir_y, code.Var(slot::lenn), angle).Real());
    }
}

// Adds between 23 and 45 dots: 8 to 15 on the inner ring and 15 to 30 on the outer. The rings,
// flash and particles all read `proj_x` and `proj_y`, so these may be put back to the turret only
// after them.
void Burst(GameCode& code)
{
    code.Line(30);
    DotRing(code, 25, 40, 8, 15);
    code.Line(34);
    DotRing(code, 44, 64, 15, 30);
    code.Line(38);
    Flash(code, code.Real(slot::proj_x), code.Real(slot::proj_y));
    code.Line(40);
    code.Run(ksl_Script_particle_burst, code.Var(slot::proj_x), code.Var(slot::proj_y), 32, 12, Colour(palette::player3Color));
    code.Line(41);
    Chirp(code);
    // Two copies of the chord, one pitched from 0.3 to 0.55 and one from 0.55 to 1, sound together
    // as a low and a higher voice. `audio` can be reused because the handle from the chirp has
    // already had its pitch set.
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_synthChord, 5, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.3, 0.55));
    code.Set(slot::audio2, code.Call(fn::audio_play_sound, game_sound::snd_synthChord, 5, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio2), code.Call(fn::random_range, 0.55, 1));
    code.Line(47);
    code.Set(slot::proj_x, code.Builtin(var::x).value);
    code.Set(slot::proj_y, code.Builtin(var::y).value);
    // Back to waiting: the range test of the next step can start a new warm-up at once if the gel
    // body is still near.
    code.Set(slot::state, "active");
}

// Swings `grow` between about 0 and `grow_max`, with `grow_trigger` 1 while shrinking. It is
// called from the flight alone, so between shots `grow` keeps its value and the next head resumes
// from there.
void Pulse(GameCode& code)
{
    const double grow = code.Real(slot::grow);
    const double increment = code.Real(slot::grow_increment);
    if (code.True(slot::grow_trigger)) {
        if (!Real_Above(grow, 0.0)) {
            code.Set(slot::grow_trigger, 0.0);
            code.Set(slot::grow, grow + increment);
        } else {
            code.Set(slot::grow, grow - increment);
        }
    } else if (Real_Less(grow, code.Real(slot::grow_max))) {
        code.Set(slot::grow, grow + increment);
    } else {
        code.Set(slot::grow_trigger, 1.0);
        code.Set(slot::grow, grow - increment);
    }
}

// One step of the head's flight: move, drop a dot, test the distance, pulse. `direction` is turned
// during warm-up and not here, so the head flies straight along the barrel.
void Fly(GameCode& code)
{
    code.Line(20);
    const double direction = code.BuiltinReal(var::direction);
    const double speed = code.Real(slot::move_speed);
    code.Set(slot::proj_x, code.Real(slot::proj_x) + code.Call(fn::dcos, direction).Real() * speed);
    // The sine is negated because y grows downward on the screen: direction 90 must lower
    // `proj_y`.
    code.Set(slot::proj_y, code.Real(slot::proj_y) + code.Call(fn::dsin, direction).Real() * speed * -1.0);
    code.Line(22);
    // With `frame_num` 1 each whole count is a multiple, so a dot falls in each step of the
    // flight, 15 pixels apart. A larger `frame_num` would thin the trail.
    if (enemy_code::ModZero(code.Real(slot::counter), code.Real(slot::frame_num))) {
        code.Set(slot::counter, 0.0);
        AddDot(code, code.Real(slot::proj_x), code.Real(slot::proj_y));
        code.Line(25);
        // Position 0 holds the oldest dot. When a trail dot brings the count to exactly
        // `max_length`, that dot is removed from both lists.
        if (Real_Equal(ListSize(code, slot::xx), code.Real(slot::max_length))) {
            code.Call(fn::ds_list_delete, code.Var(slot::xx), 0);
            code.Call(fn::ds_list_delete, code.Var(slot::qm), 0);
        }
    }
    code.Line(29);
    // Tested after the move and the dot. Starting 32 pixels out at 15 a step, the head is at 587
    // after 37 steps and at 602 after 38, where it bursts; the last trail dot therefore marks the
    // centre of the rings.
    if (Real_Above(code.Call(fn::point_distance, code.Var(slot::proj_x), code.Var(slot::proj_y), code.Builtin(var::x),
                             code.Builtin(var::y))
                       .Real(),
                   code.Real(slot::max_length)))
        Burst(code);
    code.Line(50);
    Pulse(code);
}

// Goes through the dots in whatever state the turret is, so old trails stay dangerous between
// shots. Dots are not deleted here, since that would shift the later ones down under the running
// index; their positions are noted in `delete_list` instead.
void DotContacts(GameCode& code)
{
    code.Line(60);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), ListSize(code, slot::xx)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double x = ListAt(code, slot::xx, code.Real(slot::i));
        const double y = ListAt(code, slot::qm, code.Real(slot::i));
        code.Line(61);
        // The deadly radius is `size`, 3 pixels, while the hard body erases within
        // `collision_circ_size`, 34 pixels. A dot near both bodies can still kill in the step that
        // marks it for removal.
        if (code.Call(fn::collision_circle, x, y, code.Var(slot::size), obj::obj_player, false, true).True()) {
            code.Set(slot::player, double(obj::obj_player));
            code.Run(ksl_Script_player_death);
        }
        code.Line(65);
        if (code.Call(fn::collision_circle, x, y, code.Var(slot::collision_circ_size), obj::obj_player2, false, true).True()) {
            Flash(code, x, y);
            code.Run(ksl_Script_particle_burst, x, y, 32, 5, Colour(palette::player3Color));
            // Stores the position, not the coordinates. The loop visits a position once, so
            // `delete_list` holds no duplicates, which would make the removal take an extra dot.
            code.Call(fn::ds_list_add, code.Var(slot::delete_list), code.Var(slot::i));
            Chirp(code);
        }
    }
}

// The recorded dots go from the highest position down, so no removal moves another onto a
// different dot.
void EraseTouchedDots(GameCode& code)
{
    code.Line(75);
    const int32_t count = Real_TruncateToInt32(ListSize(code, slot::delete_list));
    if (count > 0) {
        std::vector<double> positions;
        for (int32_t n = 0; n < count; ++n) positions.push_back(ListAt(code, slot::delete_list, n));
        // With 2 and 5 recorded, 5 goes first and 2 is still right. The other way round, the dot
        // at 5 would have slid to 4 and its neighbour would be lost.
        std::sort(positions.begin(), positions.end(), [](double a, double b) { return a > b; });
        for (double position : positions) {
            code.Call(fn::ds_list_delete, code.Var(slot::xx), position);
            code.Call(fn::ds_list_delete, code.Var(slot::qm), position);
        }
    }
    code.Line(80);
    // The positions fit the lists of this step alone; kept for the next one, they would name other
    // dots.
    code.Call(fn::ds_list_clear, code.Var(slot::delete_list));
}

}  // namespace

void ksl_Object_obj_tracker_turret_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_turret_parent_Create_0");
    code.Line(1);
    code.Set(slot::state, "active");
    code.Set(slot::player, double(obj::obj_player));
    code.Line(3);
    // The lists belong to this turret and are freed in its Destroy event.
    code.Set(slot::xx, code.Call(fn::ds_list_create).value);
    code.Set(slot::qm, code.Call(fn::ds_list_create).value);
    code.Set(slot::delete_list, code.Call(fn::ds_list_create).value);
    code.Line(6);
    code.Set(slot::size, 3.0);
    code.Set(slot::rad, 32.0);
    code.Set(slot::move_speed, 15.0);
    code.Set(slot::head_size, 9.0);
    code.Set(slot::collision_circ_size, 34.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow_max, 3.0);
    code.Set(slot::grow_trigger, 0.0);
    code.Set(slot::grow_increment, 0.15);
    code.Set(slot::frame_num, 1.0);
    code.Set(slot::counter, 0.0);
    // One value with three uses: the range at which the gel body is noticed, the distance at which
    // the head bursts and the dot count at which the trail drops its oldest dot. A change moves
    // all three.
    code.Set(slot::max_length, 600.0);
    code.Set(slot::color, Colour(palette::player3Color));
    // Alarms count steps, so three seconds are `room_speed` times 3: 180 steps at 60.
    code.Set(slot::warmup_time, code.BuiltinReal(var::room_speed) * 3.0);
    code.Set(slot::proj_x, code.Builtin(var::x).value);
    code.Set(slot::proj_y, code.Builtin(var::y).value);
}

void ksl_Object_obj_tracker_turret_parent_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_turret_parent_Destroy_0");
    code.Line(1);
    // Data structure lists are not freed with the instance that made them, so they are destroyed
    // by hand.
    for (int32_t list : {slot::xx, slot::qm, slot::delete_list}) code.Call(fn::ds_list_destroy, code.Var(list));
}

// The end of the warm-up: whatever `direction` the turret has reached by now is the line of the
// shot.
void ksl_Object_obj_tracker_turret_parent_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_turret_parent_Alarm_0");
    code.Line(1);
    code.Set(slot::state, "firing");
    code.Line(2);
    const double direction = code.BuiltinReal(var::direction);
    // The head starts on the rim of the base, `rad` out along `direction`, which is also where the
    // drawn barrel ends.
    code.Set(slot::proj_x, code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, code.Var(slot::rad), direction).Real());
    code.Set(slot::proj_y, code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, code.Var(slot::rad), direction).Real());
    code.Line(4);
    code.Set(slot::counter, 0.0);
    code.Line(5);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_gunshotLow, 10, false).value);
}

// Moves the turret round its states: "active" waits for range, "warmup" aims until alarm 0 sets
// "firing", and the burst returns it to "active". The dots are handled after that in each state,
// so the ones a burst has just added are already tested in the same step.
void ksl_Object_obj_tracker_turret_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_turret_parent_Step_0");
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(3);
    if (Cell_TextIs(code.Var(slot::state), "active")) {
        if (Real_Less(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(), code.Real(slot::max_length))) {
            code.Set(slot::state, "warmup");
            // Leaving "active" in the same branch means the alarm is set once; were it set in each
            // step, it would never run out. Warm-up has no range test, so a gel body that moves
            // away is still shot at.
            code.SetBuiltin(var::alarm, code.Real(slot::warmup_time), Element(0));
        }
    } else if (Cell_TextIs(code.Var(slot::state), "warmup")) {
        code.Line(9);
        code.Set(slot::dir, code.Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y),
                                      Target_GetBuiltin(obj::obj_player, var::x), Target_GetBuiltin(obj::obj_player, var::y))
                                .value);
        code.Line(10);
        code.Run(ksl_Script_turn_towards_direction, code.Var(slot::dir), 5);
    } else if (Cell_TextIs(code.Var(slot::state), "firing")) {
        Fly(code);
    }
    code.Line(55);
    const bool variant = code.Call(fn::instance_exists, obj::obj_gelShape_2).True();
    code.Set(slot::color, Colour(variant ? palette::player3Color : palette::player2Color));
    // The contacts must come before the erasing, with no change to the dot lists in between,
    // because the noted positions refer to the lists as they were during the test.
    DotContacts(code);
    EraseTouchedDots(code);
}

void ksl_Object_obj_tracker_turret_parent_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_turret_parent_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // The radius is drawn anew for each dot in each frame, from 2 to 4 with `size` 3, so the dots
    // shimmer. The collision test keeps to the plain `size`.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), ListSize(code, slot::xx)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        code.Call(fn::draw_circle, ListAt(code, slot::xx, code.Real(slot::i)), ListAt(code, slot::qm, code.Real(slot::i)),
                  code.Real(slot::size) + code.Call(fn::random_range, -1, 1).Real(), false);
    code.Line(5);
    if (Cell_TextIs(code.Var(slot::state), "firing")) {
        // The outer ring pulses with `grow`, from about 9 to 12, round an inner ring fixed at 6.
        code.Call(fn::draw_circle, code.Var(slot::proj_x), code.Var(slot::proj_y), code.Real(slot::head_size) + code.Real(slot::grow),
                  true);
        code.Call(fn::draw_circle, code.Var(slot::proj_x), code.Var(slot::proj_y), code.Real(slot::head_size) - 3.0, true);
    }
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(9);
    // The draw colour stays set until it is changed, so base and barrel each choose their own
    // after the dots. Drawn last, they cover the dots beneath the turret.
    code.Call(fn::draw_set_colour, Colour(palette::turretBaseColor));
    code.Call(fn::draw_circle, x, y, code.Var(slot::rad), false);
    code.Line(11);
    code.Call(fn::draw_set_colour, Colour(palette::turretColor));
    const double direction = code.BuiltinReal(var::direction);
    code.Call(fn::draw_line_width, x, y, x.Real() + code.Call(fn::lengthdir_x, code.Var(slot::rad), direction).Real(),
              y.Real() + code.Call(fn::lengthdir_y, code.Var(slot::rad), direction).Real(), 10);
}
