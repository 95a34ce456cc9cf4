// Chapter 3's select screen, each step: the cursor moved by keys and stick and kept out of the
// grid's barrier, its trail, the hidden hard-game discovery in the diamond, the exit to the thunder
// room after five seconds outside the room, the marker under the cursor with its cue, confirm and
// back, the falling squares, the heartbeat and the fades.
#include <cmath>

#include "game/chapter_select/chapter3_levels.h"
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/level_select_input.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;
using chapter_code::Whole;

// The reach in pixels within which the cursor counts as being on a marker. The comparison is
// strict, so a distance of exactly 9 is outside.
constexpr double kMarkerReach = 9.0;

double X(GameCode& code) { return code.BuiltinReal(var::x); }
double Y(GameCode& code) { return code.BuiltinReal(var::y); }
double At(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }

// Five seconds outside the room darken the screen and lead to the thunder room; coming back
// lightens it again. Leaving from the title room tells the thunder room to come back to the title.
void SecretExit(GameCode& code)
{
    code.Line(4);
    const double x = X(code), y = Y(code);
    // The comparisons are strict, so a cursor exactly on the room's edge is still inside. Leaving
    // on one axis is enough.
    const bool outside = Real_Less(x, 0.0) || Real_Above(x, code.BuiltinReal(var::room_width)) || Real_Less(y, 0.0) ||
                         Real_Above(y, code.BuiltinReal(var::room_height));
    if (outside) {
        if (Real_Less(code.Real(slot::secret_alpha), 1.0)) {
            // At a room speed of 60 this adds 1/300 per step, which takes 300 steps from clear to
            // black. Time spent outside is not counted separately: secret_alpha is both the timer
            // and the darkness on the screen.
            code.Set(slot::secret_alpha, code.Real(slot::secret_alpha) + 1.0 / (RoomSpeed(code) * 5.0));
        } else {
            // The hub's new game plus choice is put into a global before the room changes. The
            // hub's Create event reads the same global when it restores its own flag.
            Cell_Set(Global_Cell(global::ngp_active), Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value);
            if (Real_Equal(code.BuiltinReal(var::room), game_room::room_intro)) {
                // Inside the block, code stands for the obj_globalvars instance, so the flag is
                // written there and not on this select.
                for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
                    code.Set(slot::from_title_to_rain_room, 1.0);
            }
            // room_goto does not end the running code: the rest of this step, with steering and
            // marker search, is still carried out.
            code.Call(fn::room_goto, chapter_asset::room_thunder);
        }
    } else if (Real_Above(code.Real(slot::secret_alpha), 0.0)) {
        // Lightening is five times as fast as darkening: at 60 steps a second, a darkness of 0.5
        // is gone in about 30 steps. A short return therefore undoes much of the wait.
        code.Set(slot::secret_alpha, code.Real(slot::secret_alpha) - 1.0 / RoomSpeed(code));
    }
}

// Moves the cursor by keys and then by stick, so both can act in one step. No room limit is
// applied here, which is what lets SecretExit find the cursor outside.
void Steer(GameCode& code)
{
    code.Line(5);
    code.Run(ksl_Script_keyboard_controls_movement, X(code), Y(code), code.Var(slot::move_speed), 1, 1);
    code.Line(6);
    // The dead zone is tested on both axes together. Once either passes 0.2 both are applied, so a
    // stick at 0.5 and 0.1 also drifts by a tenth of move_speed on the second axis.
    if (Real_Above(std::fabs(StickHorizontal(code)), 0.2) || Real_Above(std::fabs(StickVertical(code)), 0.2)) {
        code.SetBuiltin(var::x, X(code) + StickHorizontal(code) * code.Real(slot::move_speed));
        code.SetBuiltin(var::y, Y(code) + StickVertical(code) * code.Real(slot::move_speed));
    }
    code.Line(7);
    // Element 0 of the two arrays is the head of the trail. It must be written before Trail runs,
    // because the other points are drawn towards it.
    Cell_SetElement(code.Var(slot::xx), Element(0), X(code));
    Cell_SetElement(code.Var(slot::qm), Element(0), Y(code));
}

// The diamond the grid spans, as two triangles about the grid's centre.
bool InDiamond(GameCode& code)
{
    const double cx = chapter3::CentreX(code), cy = chapter3::CentreY(code);
    const double length = code.Real(slot::lengthh);
    double dx[3], dy[3];
    // These corners are the top, the bottom and the left, so the first triangle is the left half.
    // Negating the offsets mirrors it into the right half: with length 100, the left corner (-100,
    // 0) becomes (100, 0).
    const double angles[] = {90, 270, 180};
    for (int corner = 0; corner < 3; ++corner) {
        dx[corner] = code.Call(fn::lengthdir_x, length, angles[corner]).Real();
        dy[corner] = code.Call(fn::lengthdir_y, length, angles[corner]).Real();
    }
    const double x = X(code), y = Y(code);
    return code.Call(fn::point_in_triangle, x, y, cx + dx[0], cy + dy[0], cx + dx[1], cy + dy[1], cx + dx[2], cy + dy[2]).True() ||
           code.Call(fn::point_in_triangle, x, y, cx - dx[0], cy - dy[0], cx - dx[1], cy - dy[1], cx - dx[2], cy - dy[2]).True();
}

// Runs when the cursor enters the diamond and hardgame_event is not yet set. It sets that flag at
// once, so the sounds and instances below are not started again on the next step. Step_0 also sets
// it when the global unlock is already 1.
void HardGameDiscovery(GameCode& code)
{
    code.Line(8);
    if (code.True(slot::hardgame_event) || !InDiamond(code)) return;
    code.Set(slot::hardgame_event, 1.0);
    // While this flag is set FindMarker looks at no marker and clears collision, so no level can
    // be confirmed.
    code.Set(slot::hardgame_text, 1.0);
    Cell_Set(Global_Cell(global::unlock_hardgame), 1.0);
    // Alarms count in steps, so seconds are multiplied by the room speed: at 60 this is 990 steps.
    SetAlarm(code, 5, RoomSpeed(code) * 16.5);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hardgame_hum, 30, false).value);
    // The music sinks to a tenth of full gain over 1000 milliseconds, which leaves room for the
    // hum started above.
    code.Call(fn::audio_sound_gain, Global_Cell(global::music_current_track), 0.1, 1000);
    code.Call(fn::instance_create, X(code), Y(code), obj::obj_radial_blur_moving);
    code.Call(fn::instance_create, 0, 0, obj::obj_screenShake);
    // The returned id is kept so that size is set on this very instance and not on the object in
    // general.
    code.Set(slot::f_diamond, code.Call(fn::instance_create, chapter3::CentreX(code), chapter3::CentreY(code), obj::obj_flash_diamond).value);
    Target_SetReal(code.Real(slot::f_diamond), slot::size, 264.0);
}

// Each point moves towards the one before it, and lerp_amt is the share of its own place that it
// keeps: 0 puts it on its neighbour, 1 freezes it. Going upwards, each uses its neighbour's new
// place. With 0.5 and points 100, 50, 40, the second becomes 75 and the third 57.5.
void Trail(GameCode& code)
{
    code.Line(9);
    const double amount = code.Real(slot::lerp_amt);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        Cell_SetElement(code.Var(slot::xx), Element(i), code.Call(fn::lerp, At(code, slot::xx, i - 1), At(code, slot::xx, i), amount).Real());
        Cell_SetElement(code.Var(slot::qm), Element(i), code.Call(fn::lerp, At(code, slot::qm, i - 1), At(code, slot::qm, i), amount).Real());
    }
}

// The two flags ask for the precise collision mask and leave the calling instance out of the test.
bool Barrier(GameCode& code, double x, double y)
{
    return code.Call(fn::collision_point, x, y, chapter_asset::obj_softgame_chapter3_gridcollision, true, true).True();
}

// Out of the barrier by move_speed, one side after another, each test from the place the one before left.
void PushOutOfBarrier(GameCode& code)
{
    code.Line(10);
    const double step = code.Real(slot::move_speed);
    // The test looks one step ahead and the push goes the opposite way. With step 4 at x 100, a
    // hit at 96 moves the cursor to 104, and the next test looks at 108. If that hits as well, the
    // cursor returns to 100, so a narrow gap leaves it in place.
    if (Barrier(code, X(code) - step, Y(code))) code.SetBuiltin(var::x, X(code) + step);
    if (Barrier(code, X(code) + step, Y(code))) code.SetBuiltin(var::x, X(code) - step);
    if (Barrier(code, X(code), Y(code) - step)) code.SetBuiltin(var::y, Y(code) + step);
    if (Barrier(code, X(code), Y(code) + step)) code.SetBuiltin(var::y, Y(code) - step);
}

// distance_to_point measures from the calling instance's bounding box and not from its origin, so
// a larger collision mask would widen the reach.
bool Near(GameCode& code, double x, double y) { return Real_Less(code.Call(fn::distance_to_point, x, y).Real(), kMarkerReach); }

// Plays the same sound twice at once, at two pitches, to make a random interval. The second pitch
// is relative to the first: 1.25 with 0.8 gives 1.0. Each sound's own handle is needed, since the
// pitch is set per playing sound.
void ArrivalCue(GameCode& code)
{
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 0, false).value);
    code.Set(slot::range, code.Call(fn::choose, 0.667, 0.8, 0.875, 1, 1.125, 1.25, 1.333, 1.5).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Var(slot::range));
    code.Set(slot::audio2, code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 0, false).value);
    code.Set(slot::pitch_rel, code.Call(fn::choose, 0.8, 0.66).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio2), code.Real(slot::range) * code.Real(slot::pitch_rel));
}

// The marker under the cursor; while the centre level is locked marker 9 is not looked at.
void FindMarker(GameCode& code)
{
    code.Line(11);
    bool onMarker = false;
    const double count = code.Real(slot::max_marker) - (Real_Equal(code.Real(slot::rooster_locked), 1.0) ? 1.0 : 0.0);
    // The event's text blocks the search altogether. onMarker then stays false, and the end of
    // this method takes the cursor off its marker.
    if (!code.True(slot::hardgame_text)) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            const double i = code.Real(slot::i);
            if (!Near(code, At(code, slot::markerx, i), At(code, slot::markery, i))) continue;
            // Here collision still holds the result of the step before, or of a marker found
            // earlier in this loop. The cue therefore sounds on arrival and not on every step
            // spent on the marker.
            if (!code.True(slot::collision)) ArrivalCue(code);
            onMarker = true;
            code.Set(slot::collision, 1.0);
            // The loop does not stop at the first hit: if two markers are within reach, the one
            // with the higher index stays selected.
            code.Set(slot::current_marker_pos, i);
        }
        // A second place that leads to the rooster marker, looked at only while the_ngp is off. It
        // is tested after the loop and so overrides a marker found there.
        if (!code.True(slot::the_ngp) && Near(code, code.Real(slot::markerx_rooster_100), code.Real(slot::markery_rooster_100))) {
            if (!code.True(slot::collision)) {
                code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 0, false).value);
                code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.7, 1.4));
            }
            onMarker = true;
            code.Set(slot::collision, 1.0);
            code.Set(slot::current_marker_pos, chapter3::kRoosterMarker);
        }
    }
    code.Line(12);
    // collision may be cleared only after both searches. Clearing it at the start would make the
    // arrival cue play on every step.
    if (!onMarker) code.Set(slot::collision, 0.0);
}

void ConfirmAndBack(GameCode& code)
{
    code.Line(13);
    if (code.True(slot::collision) && (PadPressed(code, gp_face1) || KeyPressed(code, vk_enter))) {
        // With controls off, Step_0 no longer calls Browse, so the cursor stands still and a
        // second confirm cannot restart the alarms. At 60 steps a second, alarm 6 comes after 48
        // steps and alarm 0 after 90.
        code.Set(slot::controls, 0.0);
        SetAlarm(code, 0, RoomSpeed(code) * 1.5);
        SetAlarm(code, 6, RoomSpeed(code) * 0.8);
        if (code.Call(fn::instance_exists, obj::obj_radial_blur_moving).True()) {
            // Without an argument instance_destroy removes the instance the block is on, here each
            // moving blur. Outside the block it would destroy this select.
            for (WithBlock with(obj::obj_radial_blur_moving, code.self, code.other); with.Active(); with.Next())
                code.Call(fn::instance_destroy);
        }
        code.Call(fn::instance_create, 0, 0, obj::obj_radial_blur_completion);
        code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_ender, 1, false).value);
    }
    code.Line(14);
    // Going back needs the hub, so the press does nothing where no hub exists. Clearing active
    // ends browsing from the next step on.
    if ((PadPressed(code, gp_face2) || KeyPressed(code, vk_escape)) &&
        code.Call(fn::instance_exists, obj::obj_softmode_chapter_controller).True()) {
        code.Set(slot::active, 0.0);
        SetAlarm(code, 2, 2);
    }
}

void Browse(GameCode& code)
{
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(2);
    // check_levels marks that the tables are filled for this visit. Step_0 clears it once browsing
    // stops, so the next visit fills them afresh.
    if (!code.True(slot::check_levels)) {
        chapter3::FillLevels(code);
        chapter3::FillDescriptions(code);
        code.Set(slot::check_levels, 1.0);
    }
    code.Line(3);
    // The counter falls back to moved_stick and not to 0. It also times the wrapping of the
    // squares, whose longest interval is 900, so a limit below that would keep it from climbing to
    // 900.
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::moved_stick));
    SecretExit(code);
    // The order matters from here on: the head of the trail is set before the trail follows it,
    // the barrier corrects the position before markers are searched, and confirm uses the
    // collision found in this same step.
    Steer(code);
    HardGameDiscovery(code);
    Trail(code);
    PushOutOfBarrier(code);
    FindMarker(code);
    ConfirmAndBack(code);
}

void SquaresAndHeartbeat(GameCode& code)
{
    code.Line(16);
    const double squares = code.Real(slot::max_squares);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), squares); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        Cell_SetElement(code.Var(slot::square_y), Element(i), At(code, slot::square_y, i) + At(code, slot::square_speed, i));
        Cell_SetElement(code.Var(slot::square_rot), Element(i), At(code, slot::square_rot, i) + At(code, slot::square_rot_val, i));
    }
    code.Line(17);
    const double counter = code.Real(slot::counter);
    // Squares below the room are looked for only when the counter is a multiple of 5. They restart
    // at y -100, above the top edge, and keep their column, speed and rotation.
    if (Real_IsZero(std::fmod(counter, 5.0))) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), squares); code.Set(slot::i, code.Real(slot::i) + 1.0))
            if (Real_Above(At(code, slot::square_y, code.Real(slot::i)), code.BuiltinReal(var::room_height)))
                Cell_SetElement(code.Var(slot::square_y), Element(code.Real(slot::i)), -100.0);
    }
    code.Line(18);
    // Takes one full turn off large angles, which does not change the picture: 400 becomes 40. An
    // angle of 725 becomes 365 and waits for the next pass.
    if (Real_IsZero(std::fmod(counter, 900.0))) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), squares); code.Set(slot::i, code.Real(slot::i) + 1.0))
            if (Real_Above(At(code, slot::square_rot, code.Real(slot::i)), 360.0))
                Cell_SetElement(code.Var(slot::square_rot), Element(code.Real(slot::i)), At(code, slot::square_rot, code.Real(slot::i)) - 360.0);
    }
    code.Line(19);
    // Each step closes 0.25 percent of the remaining gap, so a gap of 400 shrinks by 1 at first
    // and ever more slowly after. The alpha loses 0.5 percent of itself per step and is at about
    // 0.74 after 60 steps from 1.
    code.Set(slot::heart_length, code.Call(fn::lerp, code.Var(slot::heart_length), code.Var(slot::heart_length_max), 0.0025).value);
    code.Set(slot::heart_alpha, code.Call(fn::lerp, code.Var(slot::heart_alpha), 0, 0.005).value);
}

}  // namespace

void ksl_Object_obj_softgame_chapter3_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Step_0");
    if (Whole(code.Real(slot::active)) && Whole(code.Real(slot::controls))) {
        Browse(code);
    } else if (code.True(slot::check_levels)) {
        code.Line(15);
        chapter3::FillLevels(code);
        code.Set(slot::check_levels, 0.0);
    }
    if (code.True(slot::active) || code.True(slot::chapter)) SquaresAndHeartbeat(code);
    code.Line(20);
    // check_unlocks is armed while the select is inactive and used up on its first active step.
    // The globals are thus read once per activation, and progress made in between is picked up.
    if (!code.True(slot::active) && !code.True(slot::check_unlocks)) code.Set(slot::check_unlocks, 1.0);
    if (Whole(code.Real(slot::active)) && Whole(code.Real(slot::check_unlocks))) {
        code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter3_levels_complete));
        // An unlock that already exists counts as a finished event, which keeps HardGameDiscovery
        // from playing it again.
        if (Real_Equal(Global_Real(global::unlock_hardgame), 1.0)) code.Set(slot::hardgame_event, 1.0);
        code.Set(slot::check_unlocks, 0.0);
    }
    code.Line(21);
    level_select::FadePage(code);
    code.Line(22);
    if (code.True(slot::fade_in)) {
        // The entry fade lasts about one second from alpha 1. When the value drops below 0 the
        // flag goes off, and with it the black cover in the Draw event.
        code.Set(slot::fade_alpha, code.Real(slot::fade_alpha) - 1.0 / RoomSpeed(code));
        if (Real_Less(code.Real(slot::fade_alpha), 0.0)) code.Set(slot::fade_in, 0.0);
    }
}
