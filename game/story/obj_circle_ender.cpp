// obj_circle_ender closes room_longg: a white ring as wide as the view shrinks to the view's
// centre, a pale green triangle grows out of that point and turns, a black cover closes over the
// window, and at 5.5 s the next room is requested with a low sound and the first music track.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
using namespace story_code;

constexpr double kWhite = 0xFFFFFF;
constexpr double kBlack = 0;

}  // namespace

void ksl_Object_obj_circle_ender_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    // Half the view's width, so the ring starts at the view's side edges. For a 640-wide view that
    // is 320, which at 4 per step closes in 80 steps.
    code.Set(slot::rad_1, View(code, var::view_wview) * 0.5);
    code.Set(slot::rad_2, 0.0);
    code.Set(slot::rot, 0.0);
    code.Set(slot::rot_speed, 0.4);
    code.Set(slot::grow_increment, 4.0);
    code.Set(slot::grow_increment_2, 1.0);
    code.Set(slot::alpha, 1.0);
    // Selects the phase for both Step and Draw: 0 is the shrinking ring, 1 the growing triangle.
    // Step sets it to 1 once and nothing here sets it back.
    code.Set(slot::switch_trigger, 0.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::alpha2, 0.0);
    code.Set(slot::fade_out, 0.0);
    code.Line(2);
    // The alarms form the timeline. At a room speed of 60, the ring starts after 1 step, the cover
    // at 180, the room type changes at 300 and the room at 330. The cover needs 1.5 seconds, so it
    // is black by about 4.5 seconds, ahead of both changes; lengthening the fade or moving alarm 3
    // can break that.
    code.SetBuiltin(var::alarm, 1, Element(0));
    code.SetBuiltin(var::alarm, roomSpeed * 5, Element(1));
    code.SetBuiltin(var::alarm, roomSpeed * 5.5, Element(2));
    code.SetBuiltin(var::alarm, roomSpeed * 3, Element(3));
}

void ksl_Object_obj_circle_ender_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_circle_ender_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Alarm_1");
    code.Line(1);
    Cell_Set(Global_Cell(global::room_type), 1.0);
}

void ksl_Object_obj_circle_ender_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Alarm_2");
    code.Line(1);
    // This only requests the change; the event still runs to its end, so the sound and the music
    // below are started too.
    code.Call(fn::room_goto_next);
    code.Line(2);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_intro_05, 10, false).value);
    code.Line(3);
    // Takes the id of the voice just started, not the sound asset, so other plays of the sound
    // keep their pitch. A pitch of 0.5 is an octave down.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 0.5);
    code.Line(4);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 0), 1, 2000, 1);
}

void ksl_Object_obj_circle_ender_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Alarm_3");
    code.Line(1);
    code.Set(slot::fade_out, 1.0);
}

void ksl_Object_obj_circle_ender_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        if (!code.True(slot::switch_trigger)) {
            code.Set(slot::rad_1, code.Real(slot::rad_1) - code.Real(slot::grow_increment));
            // Tested after the subtraction, so the phase changes in the very step that the radius
            // reaches 0 or less. Draw then takes the triangle branch and isn't handed a negative
            // radius: a start of 161 ends at -3 after 41 steps.
            if (!Real_Above(code.Real(slot::rad_1), 0)) code.Set(slot::switch_trigger, 1.0);
        } else {
            // Growth is 1 * 4 per step and the limit is checked first, so the radius goes from 268
            // to 272 and stops there after 68 steps. The turning goes on regardless.
            if (Real_Less(code.Real(slot::rad_2), 270))
                code.Set(slot::rad_2, code.Real(slot::rad_2) + code.Real(slot::grow_increment_2) * 4);
            code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_speed));
        }
    }
    code.Line(2);
    // Subtracting a full turn, rather than setting 0, keeps the part beyond 360 and so avoids a
    // jump in the rotation.
    if (Real_Above(code.Real(slot::rot), 360)) code.Set(slot::rot, code.Real(slot::rot) - 360);
    code.Line(3);
    // At a room speed of 60 this adds 1/90 per step. It doesn't depend on the active flag, so the
    // cover closes over whichever phase is showing.
    if (code.True(slot::fade_out) && Real_Less(code.Real(slot::alpha2), 1))
        code.Set(slot::alpha2, code.Real(slot::alpha2) + 1 / (code.BuiltinReal(var::room_speed) * 1.5));
}

void ksl_Object_obj_circle_ender_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Draw_0");
    if (!code.True(slot::active)) return;
    // Worked out afresh in each draw, so the shape stays centred if the view moves.
    const double cx = View(code, var::view_xview) + View(code, var::view_wview) * 0.5;
    const double cy = View(code, var::view_yview) + View(code, var::view_hview) * 0.5;
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    if (code.True(slot::switch_trigger)) {
        code.Call(fn::draw_set_colour, code.Call(fn::make_colour_rgb, 227, 254, 202));
        const double rad = code.Real(slot::rad_2);
        const double rot = code.Real(slot::rot);
        // Holds x and y pairs for three corners 120 degrees apart. With rot at 0 the first corner,
        // at 90 degrees, points straight up; adding the same rot to each angle turns the triangle
        // without bending it.
        double corner[6];
        int n = 0;
        for (const double a : {90.0, 210.0, 330.0}) {
            corner[n++] = cx + code.Call(fn::lengthdir_x, rad, rot + a).Real();
            corner[n++] = cy + code.Call(fn::lengthdir_y, rad, rot + a).Real();
        }
        code.Call(fn::draw_triangle, corner[0], corner[1], corner[2], corner[3], corner[4], corner[5], false);
    }
    code.Line(3);
    if (!code.True(slot::switch_trigger)) {
        code.Call(fn::draw_set_colour, kWhite);
        // The final true draws an outline, which makes this a ring; the triangle above passes
        // false and is filled.
        code.Call(fn::draw_circle, cx, cy, code.Var(slot::rad_1), true);
    }
}

// Event 64 is GameMaker's Draw GUI event. It runs after the normal draw events and in screen
// coordinates, which is why the rectangle starts at 0, 0 instead of the view's corner and lies
// over the ring and triangle. Before the fade begins, alpha2 is 0 and the cover can't be seen.
void ksl_Object_obj_circle_ender_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circle_ender_Draw_64");
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, 0, 0, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height),
              false);
}
