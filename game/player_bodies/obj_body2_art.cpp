// obj_body2_art: obj_body_art's disc with faster timing (growth 1 a step, shrinking from its 9th
// frame by 2.2). Its draw makes two alpha settings that the colour step overrides, so it is drawn
// as obj_body_art is. Nothing in the game makes one.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/art_body.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

constexpr double kParked = -200.0;
constexpr double kBlendSubtract = 3.0;

}  // namespace

void ksl_Object_obj_body2_art_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Create_0");
    // The radius starts at 4 and reaches 12 after eight steps. Growth goes on during the
    // shrinking, so each later step changes it by 1 - 2.2 = -1.2: the ninth leaves 10.8 and about
    // ten such steps bring it to nothing, unless a lost game changes the rates.
    pb::ArtSetUp(code, {1.0, -2.2, 3.0, 8.0});
    pb::ArtSetUpEnd(code);
    code.Line(10);
    // Follows the shared set-up, whose last step number is 9. The draw reads alpha in its inactive
    // branch.
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_body2_art_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Alarm_0");
    code.Line(1);
    // ArtStep arms this alarm once; from here on each active step adds negCharge to the radius.
    code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_body2_art_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Alarm_1");
    code.Line(1);
    // Clearing active makes ArtStep skip its growth, shrinking and gamepad part.
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::x, kParked);
    code.SetBuiltin(var::y, kParked);
    code.Line(2);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_body2_art_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Alarm_2");
    code.Line(1);
    // Armed by ArtSetUp for two seconds' worth of steps. ArtStep then adds dyingCharge as well,
    // even when active is 0.
    code.Set(slot::dying, 1.0);
}

// Neither ArtSetUp nor ArtStep arms alarm 3, and nothing would happen if it went off.
void ksl_Object_obj_body2_art_Alarm_3(CInstance*, CInstance*) {}

void ksl_Object_obj_body2_art_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Step_0");
    pb::ArtStep(code);
}

void ksl_Object_obj_body2_art_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body2_art_Draw_0");
    code.Line(1);
    if (code.Call(fn::action_if_variable, code.Var(slot::active), 1, 0).True()) {
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
        code.Line(2);
        // The existence test comes first so that stun is read only from a living player. The
        // random_range call also advances the game's shared random sequence, so taking it out
        // would shift later random results.
        if (code.Call(fn::instance_exists, game_object::obj_player).True() &&
            Real_IsTrue(Target_Real(game_object::obj_player, slot::stun)))
            code.Call(fn::draw_set_alpha, code.Call(fn::random_range, 0.01, 0.05));
    } else {
        code.Line(3);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    }
    code.Line(4);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(5);
    pb::ArtDisc(code);
    code.Line(6);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    // The blend mode is shared drawing state. Set after the disc, this subtract mode applies to
    // whatever is drawn next.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) code.Call(fn::draw_set_blend_mode, kBlendSubtract);
    code.Line(7);
    pb::ArtSlowWhenLost(code);
}
