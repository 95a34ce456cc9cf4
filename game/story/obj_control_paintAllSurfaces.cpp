// obj_control_paintAllSurfaces runs play in the level editor's room: "pause" for a count of three,
// then "active"; the level is complete once no unpainted wall is left (seen one step later), with
// the three completion sounds once and the gamepad's first face button going on; a death's notice
// and the same button restart the room. R, N and B restart the room or go to the next or previous
// room in every step they are held.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

constexpr double kGpFace1 = 32769;
constexpr double kWhite = 16777215;
// Comparison codes for the third argument of action_if_variable, which compares its first argument
// with its second.
constexpr double kEqual = 0;
constexpr double kLess = 1;
constexpr double kGreater = 2;

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

// True in each step the button is down on gamepad 0, not just on the press, so a button already
// held when the state changes acts at once.
bool FaceButtonHeld(GameCode& code) { return code.Call(fn::gamepad_button_check, 0, kGpFace1).True(); }

// The prompt or the notice at the controller's place. The draw event would make one in every
// frame of its state; one at a time is kept instead.
void PutUp(GameCode& code, int32_t object)
{
    // Looks for any instance of the object in the room, including one that something else created.
    if (code.Call(fn::instance_exists, object).True()) return;
    code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), object);
}

}  // namespace

void ksl_Object_obj_control_paintAllSurfaces_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Create_0");
    code.Line(1);
    code.Set(slot::counter, 3.0);
    code.Line(2);
    // The first count comes after 1 step and the next ones 60 steps apart: 3 becomes 2 at step 1,
    // 1 at step 61 and 0 at step 121. The pause is therefore 121 steps long, not three times 60.
    code.SetBuiltin(var::alarm, 1, Element(2));
    code.Line(3);
    code.Set(slot::totalObjects, Global_Cell(global::totalUnpaintedObjects));
    code.Line(4);
    Cell_Set(Global_Cell(global::gameState), "pause");
    code.Line(5);
    // Cleared here so that a restarted room can play its completion sounds again.
    code.Set(slot::triggerEndSound, 0.0);
    code.Line(6);
    // The palette is a run of globals starting at first_colour, and bgColor is an offset into that
    // run.
    code.SetBuiltin(var::background_color, Global_Real(global::first_colour + palette::bgColor));
}

void ksl_Object_obj_control_paintAllSurfaces_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Alarm_2");
    code.Line(1);
    if (Real_Above(code.Real(slot::counter), 0)) {
        code.Set(slot::counter, code.Real(slot::counter) - 1);
        code.SetBuiltin(var::alarm, 60, Element(2));
    }
    code.Line(2);
    // Checked after the subtraction in the same call, so play starts in the step where the count
    // reaches 0, with no further wait of 60 steps.
    if (Real_Equal(code.Real(slot::counter), 0)) Cell_Set(Global_Cell(global::gameState), "active");
}

void ksl_Object_obj_control_paintAllSurfaces_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Step_0");
    code.Line(1);
    // The loop makes each projectile the current instance, so the destroy call applies to it and
    // not to the controller. The state is global and outlasts the restart; it is the create event
    // that puts it back to "pause".
    if (StateIs("dead") && FaceButtonHeld(code)) {
        for (WithBlock with(obj::obj_projectile, code.self, code.other); with.Active(); with.Next())
            code.Call(fn::instance_destroy);
        code.Call(fn::room_restart);
    }
    code.Line(2);
    // The check for "dead" lets a death stand even when no wall is left; without it the state
    // would be overwritten with "complete" and the restart above would no longer be offered.
    if (Real_Less(code.Real(slot::totalObjects), 1) && !StateIs("dead")) {
        Cell_Set(Global_Cell(global::gameState), "complete");
        code.Line(3);
        if (FaceButtonHeld(code)) {
            // Both tests below use this one room value, so exactly one of them passes. GameMaker's
            // room_next gives -1 for the last room, and from there play goes back to the first
            // room.
            const HeldValue room = code.Builtin(var::room);
            if (!Real_Equal(code.Call(fn::room_next, room).Real(), -1)) code.Call(fn::room_goto_next);
            if (Real_Equal(code.Call(fn::room_next, room).Real(), -1)) code.Call(fn::room_goto, code.Builtin(var::room_first));
        }
        code.Line(4);
        // This block runs again in each step that the level stays complete, so without the flag
        // the three sounds would start anew every time.
        if (!code.True(slot::triggerEndSound)) {
            code.Set(slot::triggerEndSound, 1.0);
            code.Call(fn::audio_play_sound, game_sound::snd_rattler4, 5, false);
            code.Call(fn::audio_play_sound, game_sound::snd_rattler5, 5, false);
            code.Call(fn::audio_play_sound, game_sound::snd_rattler6, 5, false);
        }
    }
    code.Line(5);
    // Taken after the test above, so that test works with the count from the previous step. If the
    // last wall is counted off before this line in step 100, completion is seen in step 101.
    code.Set(slot::totalObjects, Global_Cell(global::totalUnpaintedObjects));
}

void ksl_Object_obj_control_paintAllSurfaces_Keyboard_82(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Keyboard_82");
    code.Line(1);
    code.Call(fn::action_current_room);
}

void ksl_Object_obj_control_paintAllSurfaces_Keyboard_78(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Keyboard_78");
    code.Line(1);
    // The check keeps the last room from asking for a room that doesn't exist. Unlike the
    // completed level's button, this key doesn't wrap round to the first room.
    if (code.Call(fn::action_if_next_room).True()) code.Call(fn::action_next_room);
}

void ksl_Object_obj_control_paintAllSurfaces_Keyboard_66(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Keyboard_66");
    code.Line(1);
    // The same guard in the other direction: in the first room the key does nothing.
    if (code.Call(fn::action_if_previous_room).True()) code.Call(fn::action_previous_room);
}

void ksl_Object_obj_control_paintAllSurfaces_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_control_paintAllSurfaces_Draw_0");
    code.Line(1);
    // The counter holds whole numbers, so this test and the next split its range: 3, 2 and 1 pass
    // here, and 0 passes below, where the font is set as well.
    if (code.Call(fn::action_if_variable, code.Var(slot::counter), 0, kGreater).True()) code.Call(fn::action_color, kWhite);
    code.Line(2);
    if (code.Call(fn::action_if_variable, code.Var(slot::counter), 1, kLess).True()) {
        code.Call(fn::action_font, game_font::font_arial16, 0);
        code.Call(fn::action_color, kWhite);
    }
    code.Line(3);
    // Step runs before Draw within a frame, so the prompt is put up in the same frame in which the
    // level becomes complete.
    if (code.Call(fn::action_if_variable, Global_Cell(global::gameState), "complete", kEqual).True()) {
        code.Call(fn::action_color, kWhite);
        PutUp(code, obj::obj_pressA);
    }
    code.Line(4);
    // The state holds a single word, so the prompt and the death notice are not both requested in
    // one draw.
    if (code.Call(fn::action_if_variable, Global_Cell(global::gameState), "dead", kEqual).True()) {
        code.Call(fn::action_color, kWhite);
        PutUp(code, obj::obj_youDied);
    }
}
