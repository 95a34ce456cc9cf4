// obj_rail_wall: an invisible wall of a controller's group standing for an entry of kind 14. Armed
// five seconds after creation, it destroys itself when a path walker comes within 32 pixels; its
// destruction books the wall as gone with the spawning logic and plays a note at a chosen pitch.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kArmingSeconds = 5.0;
constexpr double kReach = 32.0;
constexpr double kNotePriority = 5.0;
constexpr double kNoInstance = -4.0;

}  // namespace

void ksl_Object_obj_rail_wall_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rail_wall_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * kArmingSeconds, Element(0));
    code.Line(3);
    code.Set(slot::spawn_spot, 0.0);
}

void ksl_Object_obj_rail_wall_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rail_wall_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_rail_wall_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rail_wall_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    const double centreX = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) * 0.5;
    const double centreY = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) * 0.5;
    const HeldValue walker = code.Call(fn::collision_circle, centreX, centreY, kReach, game_object::obj_path_multi, false, true);
    if (walker.Real() != kNoInstance) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_rail_wall_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rail_wall_Destroy_0");
    code.Line(1);
    code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(2);
    code.Set(slot::snd, code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, kNotePriority, false).value);
    code.Line(3);
    code.Call(fn::audio_sound_pitch, code.Var(slot::snd),
              code.Call(fn::choose, 1, 1.125, 1.2, 1.25, 1.33333333333333, 1.5, 1.66666666666667, 1.6, 1.77777777777778,
                        1.66666666666667, 2));
}
