// obj_room_thunder runs room_thunder, the rain scene: a second of black, then the picture fades in
// while a worm of 600 points falls from above the room down its middle, steered left and right; a
// white area follows from the top at twice its speed and turns the worm black where it reaches it.
// Thunder at 4 seconds, snd_defeat at 6. When the head passes the bottom edge the instance destroys
// itself; its destroy event (and its room end, should the room be left another way) goes back to
// the title or to chapter 3's select and clears the flag that chose between them.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/input_codes.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
namespace sound = game_sound;
namespace pb = player_bodies;
using namespace story_code;

// 16777215 is 0xFFFFFF, all three colour channels full.
constexpr double kWhite = 16777215;
constexpr double kBlack = 0;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }
bool Held(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }

// Moves point i a tenth of the way towards the point before it, with lerpAmt at 0.9. If the
// previous point is at 100 and this one at 90, the result is 100 + (90 - 100) * 0.9 = 91. It reads
// index i - 1, so i must be at least 1.
void Follow(GameCode& code, int32_t array, double i)
{
    Put(code, array, i, Lerp(At(code, array, i - 1), At(code, array, i), code.Real(slot::lerpAmt)));
}

// What the destroy and room-end events share: back to where the scene was entered from.
void Leave(GameCode& code)
{
    // The flag is kept on obj_globalvars, outside this instance. It must be read before it is
    // cleared below, or the way back would always be chapter 3's select.
    code.Line(1);
    if (Cell_True(Target_Get(obj::obj_globalvars, slot::from_title_to_rain_room).value))
        code.Call(fn::room_goto, room::room_intro);
    else
        code.Call(fn::room_goto, room::room_softgame_chapter3);
    code.Line(2);
    Target_SetReal(obj::obj_globalvars, slot::from_title_to_rain_room, 0);
    code.Line(3);
    // snd_defeat may still be playing when the scene ends, and a sound does not stop with its
    // room.
    if (code.Call(fn::audio_is_playing, sound::snd_defeat).True()) code.Call(fn::audio_stop_sound, sound::snd_defeat);
}

}  // namespace

void ksl_Object_obj_room_thunder_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Create_0");
    code.Line(1);
    // Starts fully black. fade_in holds back the whole Step event, not just the fade, so the worm
    // and the white area also wait for alarm 0 after one second.
    code.Set(slot::fade_alpha, 1.0);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 1, Element(0));
    code.Set(slot::fade_in, 0.0);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 4, Element(1));
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 6, Element(2));
    code.Line(2);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 10), 5000, 0, 0);
    code.Line(3);
    // The handle of this playing sound is kept so that the gain calls act on it alone. Its gain is
    // set to 0 at once and then raised to 1 over 5000 milliseconds; without the first call the
    // rain would start at full volume.
    code.Set(slot::audio1, code.Call(fn::audio_play_sound, story_asset::snd_rain, 10, false).value);
    code.Call(fn::audio_sound_gain, code.Var(slot::audio1), 0, 0);
    code.Call(fn::audio_sound_gain, code.Var(slot::audio1), 1, 5000);
    code.Line(4);
    code.Set(slot::max_coords, 600.0);
    code.Set(slot::x_start, code.BuiltinReal(var::room_width) * 0.5);
    code.Set(slot::y_start, -72.0);
    // The two starts are matched. The head travels room_height + 72 to the bottom edge while the
    // white area, at twice the speed, travels twice that and arrives there together with it. With
    // a height of 1080, the head goes from -72 to 1080 and the area from -1224 to 1080. Changing
    // one start or the factor of 2 in Step breaks the meeting.
    code.Set(slot::y2_start, -1 * code.BuiltinReal(var::room_height) - 144);
    code.Set(slot::x_movespeed, 0.3);
    // Pixels per step, not per second. In a room 1080 high the fall of 1152 pixels takes 5760
    // steps, or 96 seconds at 60 steps per second.
    code.Set(slot::y_movespeed, 0.2);
    code.Set(slot::y_rect, code.Real(slot::y2_start));
    code.Set(slot::lerpAmt, 0.9);
    code.Line(5);
    // All 600 points begin on the same spot, so the worm has no length until its head moves away.
    // The counter lives in the instance slot i, which Step and Draw use too; each loop sets it
    // afresh.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        // xx and qm run in parallel, holding the x and y of each point. Index 0 is the head.
        Put(code, slot::xx, code.Real(slot::i), code.Real(slot::x_start));
        Put(code, slot::qm, code.Real(slot::i), code.Real(slot::y_start));
    }
}

void ksl_Object_obj_room_thunder_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Destroy_0");
    Leave(code);
}

void ksl_Object_obj_room_thunder_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Other_5");
    Leave(code);
}

void ksl_Object_obj_room_thunder_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Alarm_0");
    code.Line(1);
    code.Set(slot::fade_in, 1.0);
}

void ksl_Object_obj_room_thunder_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Alarm_1");
    code.Line(1);
    code.Call(fn::audio_play_sound, story_asset::snd_thunder, 10, false);
}

void ksl_Object_obj_room_thunder_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Alarm_2");
    code.Line(1);
    code.Call(fn::audio_play_sound, sound::snd_defeat, 0, false);
}

void ksl_Object_obj_room_thunder_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Step_0");
    code.Line(1);
    if (!code.True(slot::fade_in)) return;
    code.Line(2);
    // One second from black to clear, and the countdown stops at the first value of zero or below.
    if (Real_Above(code.Real(slot::fade_alpha), 0))
        code.Set(slot::fade_alpha, code.Real(slot::fade_alpha) - 1 / (RoomSpeed(code) * 1));
    code.Line(3);
    const double speed = code.Real(slot::x_movespeed);
    // A connected pad 0 replaces the keyboard entirely: the keys are not read even when the stick
    // is at rest. The axis runs from -1 to 1, so a half-tilted stick moves the head 0.15 pixels
    // per step.
    if (code.Call(fn::gamepad_is_connected, 0).True()) {
        Put(code, slot::xx, 0, At(code, slot::xx, 0) + code.Call(fn::gamepad_axis_value, 0, pb::gp_axislh).Real() * speed);
    } else {
        code.Line(4);
        // Left and right are tested separately, so holding both cancels out.
        if (Held(code, pb::vk_left) || Held(code, pb::key_a)) Put(code, slot::xx, 0, At(code, slot::xx, 0) - speed);
        if (Held(code, pb::vk_right) || Held(code, pb::key_d)) Put(code, slot::xx, 0, At(code, slot::xx, 0) + speed);
    }
    code.Line(5);
    // The head moves before the followers are worked out, so the chain below already reacts to its
    // new position in this step.
    Put(code, slot::qm, 0, At(code, slot::qm, 0) + code.Real(slot::y_movespeed));
    code.Line(6);
    code.Set(slot::y_rect, code.Real(slot::y_rect) + code.Real(slot::y_movespeed) * 2);
    code.Line(7);
    // Starts at 1 because the head has no point before it. Going upwards matters: each point
    // follows the already moved position of its predecessor, so one pass carries a weakening share
    // of the head's movement down the worm.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        Follow(code, slot::xx, code.Real(slot::i));
        Follow(code, slot::qm, code.Real(slot::i));
    }
    code.Line(8);
    // Only the head is tested, so the scene ends while the rest of the worm may still be in the
    // room. The destroy event then chooses the next room.
    if (Real_Above(At(code, slot::qm, 0), code.BuiltinReal(var::room_height))) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_room_thunder_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_room_thunder_Draw_0");
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Line(2);
    // While y_rect is negative this rectangle lies above the room and nothing of it shows. With a
    // height of 1080 it needs 1224 / 0.4 = 3060 steps to reach the top edge, 51 seconds at 60
    // steps per second.
    code.Call(fn::draw_rectangle, 0, -2, width, code.Var(slot::y_rect), false);
    code.Line(3);
    // Stops one short because a segment needs point i + 1: the last pass, i = 598, joins points
    // 598 and 599.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords) - 1);
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double x1 = At(code, slot::xx, i), y1 = At(code, slot::qm, i);
        const double x2 = At(code, slot::xx, i + 1), y2 = At(code, slot::qm, i + 1);
        // y2 belongs to the point nearer the tail, which is the higher end as the worm falls. A
        // segment turns black when that end is inside the white area, where a white line could not
        // be seen; the change therefore runs from the tail towards the head.
        if (Real_Less(y2, code.Real(slot::y_rect))) {
            code.Call(fn::draw_set_colour, kBlack);
            code.Call(fn::draw_line_width, x1, y1, x2, y2, 2);
        } else {
            code.Call(fn::draw_set_colour, kWhite);
            code.Call(fn::draw_line, x1, y1, x2, y2);
        }
    }
    code.Line(4);
    // The black cover comes last, above the worm and the white area. It reaches 10 pixels past
    // each edge of the room, so no uncovered strip is left at the borders.
    code.Call(fn::draw_set_alpha, code.Var(slot::fade_alpha));
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, -10, -10, width + 10, height + 10, false);
}
