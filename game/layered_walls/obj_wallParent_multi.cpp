// obj_wallParent_multi: the parent of the layered rooms' walls. It gives every wall its layer,
// group and cue variables, counts the wall in with its layer and group one step after creation,
// and runs the wall's timed cues: alarm 9 shows it with its delay sound, alarm 10 plays its
// lead-up sound, alarm 11 plays the delay sound and destroys it. It draws nothing; what a wall
// looks like and which body paints it belong to the children.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// A group that has not counted a wall yet holds this instead of 0.
constexpr double kFreshGroupCount = 999.0;

}  // namespace

void ksl_Object_obj_wallParent_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_multi_Create_0");
    code.Line(1);
    code.Set(slot::layerID, 0.0);
    code.Line(2);
    code.Set(slot::groupID, 0.0);
    code.Line(3);
    code.Set(slot::subgroupID, 0.0);
    code.Line(4);
    code.Set(slot::active, 0.0);
    code.Line(5);
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(6);
    code.SetBuiltin(var::visible, 0.0);
    code.Line(7);
    code.Set(slot::delay, 0.0);
    code.Set(slot::delay_cue, 0.0);
    code.Set(slot::delay_destroy, 0.0);
    code.Set(slot::delay_leadup_sound, 0.0);
    code.Set(slot::delay_leadup, 0.0);
    code.Set(slot::fade_timer, 0.0);
    code.Set(slot::animation_type, 0.0);
    code.Line(8);
    code.Set(slot::alpha, 1.0);
    code.Line(9);
    code.Set(slot::outline, Global_Cell(global::outline_walls));
    code.Line(10);
    code.Set(slot::draw, 1.0);
}

// Counts the wall in. A layerID or groupID that names no live instance keeps no count (the
// clockwise cross sets neither); the wall still becomes active.
void ksl_Object_obj_wallParent_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_multi_Alarm_0");
    code.Line(1);
    if (!Real_IsZero(code.Real(slot::groupID)) && code.Call(fn::instance_exists, game_object::obj_group).True()) {
        CInstance* group = LayeredRecord_Named(code.Real(slot::groupID));
        if (group != nullptr && Real_Equal(Self_Real(group, slot::totalObjects), kFreshGroupCount))
            Cell_Set(Self_Cell(group, slot::totalObjects), 0.0);
    }
    code.Line(2);
    LayeredRecord_AddToCount(code.Real(slot::layerID), 1.0);
    code.Line(3);
    LayeredRecord_AddToCount(code.Real(slot::groupID), 1.0);
    code.Line(4);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_wallParent_multi_Alarm_9(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_multi_Alarm_9");
    code.Line(1);
    code.SetBuiltin(var::visible, 1.0);
    code.Line(2);
    CueSound_PlayDelaySound(code, code.Real(slot::delay_leadup_sound));
}

// The lead-up sound is a sound index itself, not an entry of delay_sound: 0 plays snd_blipBlop1.
void ksl_Object_obj_wallParent_multi_Alarm_10(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_multi_Alarm_10");
    code.Line(1);
    CueSound_PlayOnce(code, code.Real(slot::fade_timer));
}

void ksl_Object_obj_wallParent_multi_Alarm_11(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_multi_Alarm_11");
    code.Line(1);
    CueSound_PlayDelaySound(code, code.Real(slot::delay_leadup_sound));
    code.Line(2);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_wallParent_multi_Step_0(CInstance*, CInstance*) {}
