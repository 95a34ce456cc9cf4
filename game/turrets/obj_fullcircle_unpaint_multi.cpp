// obj_fullcircle_unpaint_multi: the full-circle turret's variant. It charges more slowly, always
// tracks the head, fires 25 projectile instances, keeps its emitter on itself, follows the state of
// the layer `layerID` names, and its contact with the head pushes the head out of any full-circle
// turret within its moveSpeed.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/full_circle_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

// Keeps the emitter at the turret's own position, so it needs no target, only an s_emit that has
// been created. Step repeats the call, which carries the emitter along if the turret is moved.
void PlaceEmitter(GameCode& code)
{
    code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), code.BuiltinReal(var::x), code.BuiltinReal(var::y), 0);
}

}  // namespace

void ksl_Object_obj_fullcircle_unpaint_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Create_0");
    FullCircleCreateStart(code, {.growSize = 0.13, .reloadSeconds = 3.6, .warningSeconds = 2.8});
    code.Line(6);
    code.Set(slot::pitch, 0.5);
    code.Set(slot::range, 400.0);
    code.Line(7);
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    PlaceEmitter(code);
    FullCircleCreateEnd(code);
    code.Line(12);
    // Zero means no layer: Step then leaves both activation and visibility alone. Any other value
    // must name an instance that has a state, because Step reads it without a further check.
    code.Set(slot::layerID, 0.0);
}

void ksl_Object_obj_fullcircle_unpaint_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Step_0");
    code.Line(1);
    if (!Real_IsZero(code.Real(slot::layerID))) {
        const double layer = code.Real(slot::layerID);
        code.Line(2);
        // Two states are compared here: the layer's own, read from the instance layerID names, and
        // the one StateIs tests. A deactivated instance runs no more steps, so it can't wake
        // itself; other code has to activate it again. No return follows, so the rest of this step
        // still runs after the call.
        if (Cell_TextIs(Target_Get(layer, slot::state).value, "queue") && !StateIs("dead"))
            code.Call(fn::instance_deactivate_object, code.Builtin(var::id));
        code.Line(4);
        const HeldValue state = Target_Get(layer, slot::state);
        // Any layer state other than these two hides the turret, "queue" included. An invisible
        // instance gets no Draw event, so the alpha2 fade in Draw stands still as well.
        const bool shown = Cell_TextIs(state.value, "complete") || Cell_TextIs(state.value, "active");
        code.SetBuiltin(var::visible, shown ? 1 : 0);
    }
    code.Line(6);
    if (StateIs("active")) {
        // Without a head there is nothing to face or to wake for.
        const bool head = TargetExists(code, obj::obj_player);
        if (head) {
            code.Line(7);
            // The angle is taken once and given to both the sprite and the heading, so the two
            // can't differ.
            const double aim = DirectionTo(code, obj::obj_player);
            code.SetBuiltin(var::image_angle, aim);
            code.SetBuiltin(var::direction, aim);
        }
        code.Line(8);
        // head guards the distance, which needs an existing target, and attack keeps a charge from
        // being started again while one is under way.
        if (head && Real_Less(DistanceTo(code, obj::obj_player), code.Real(slot::range)) && !code.True(slot::attack)) {
            code.Line(9);
            FullCircleChargeStart(code);
        }
        // Not tied to the head or the range: a charge goes on when the head moves away or no
        // longer exists.
        FullCircleCharging(code);
    }
    code.Line(25);
    PlaceEmitter(code);
}

void ksl_Object_obj_fullcircle_unpaint_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Alarm_1");
    code.Line(1);
    code.Set(slot::warning, 1.0);
}

void ksl_Object_obj_fullcircle_unpaint_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Alarm_2");
    Growl(code, 1.4);
}

void ksl_Object_obj_fullcircle_unpaint_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Alarm_0");
    code.Line(1);
    // A charge that ends outside the active state fires nothing, and FullCircleShotEnd is not
    // reached either.
    if (!StateIs("active")) return;
    FullCircleShotStart(code);
    code.Line(5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 25); code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Line(6);
        // instance_create runs the projectile's Create event before it returns, so the settings
        // below replace whatever that event gave the same variables. inst is overwritten on each
        // pass and ends up holding the last shot.
        code.Set(slot::inst,
                 code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_projectile)
                     .value);
        const double shot = code.Real(slot::inst);
        // With 25 shots the gap is 360 / 25 = 14.4 degrees: i = 0 heads to 0, i = 1 to 14.4 and i
        // = 24 to 345.6. All of them start at the turret's centre.
        enemy_code::Target_SetBuiltinReal(shot, var::direction, 360 * (code.Real(slot::i) / 25));
        enemy_code::Target_SetBuiltinReal(shot, var::speed, 0.3);
        Target_SetReal(shot, slot::partMax, 1.0);
        // Sets the projectile's own alarm 0, not the turret's, to fifteen seconds' worth of steps.
        enemy_code::Target_SetBuiltinReal(shot, var::alarm, RoomSpeed(code) * 15, Element(0));
    }
    FullCircleShotEnd(code);
}

void ksl_Object_obj_fullcircle_unpaint_multi_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Alarm_3");
    SharedPitch(code);
}

// Every head steps back out of a full-circle turret (not of this variant) within its moveSpeed.
void ksl_Object_obj_fullcircle_unpaint_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Collision_161");
    code.Line(1);
    // Inside the block, code reads and writes the head being visited, so x, y and moveSpeed below
    // are the head's and not the turret's. The loop takes in each obj_player instance, not just
    // the one that touched this turret.
    for (WithBlock with(obj::obj_player, code.self, code.other); with.Active(); with.Next()) {
        const double s = code.Real(slot::moveSpeed);
        // Tests the head's shape at an offset from its present position without moving it.
        const auto meets = [&](double dx, double dy) {
            return code
                .Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy,
                      turret_asset::obj_fullcircle_multi)
                .True();
        };
        code.Line(3);
        // A hit ahead moves the head the same distance the other way: with moveSpeed 4, a turret
        // met at x + 4 takes the head to x - 4. The probes run in order, and each starts from
        // where the earlier ones left the head.
        if (meets(s, 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) - s);
        code.Line(4);
        if (meets(-s, 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) + s);
        code.Line(5);
        if (meets(0, s)) code.SetBuiltin(var::y, code.BuiltinReal(var::y) - s);
        code.Line(6);
        if (meets(0, -s)) code.SetBuiltin(var::y, code.BuiltinReal(var::y) + s);
    }
}

void ksl_Object_obj_fullcircle_unpaint_multi_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Other_5");
    code.Line(1);
    // Pairs with the audio_emitter_create in Create: the emitter would otherwise outlive the
    // room's instances.
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
}

void ksl_Object_obj_fullcircle_unpaint_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fullcircle_unpaint_multi_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    // Set before the fade below, so the body is drawn with the alpha2 of the previous draw, while
    // the charge disc further down uses the lowered value. Here the body fades along with the
    // disc.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Line(2);
    if (StateIs("complete")) code.Set(slot::alpha2, code.Real(slot::alpha2) - 0.02);
    code.Line(3);
    // The ellipse is given by its corners: 32 pixels to each side make a disc 64 wide.
    code.Call(fn::action_draw_ellipse, x - 32, y - 32, x + 32, y + 32, 0);
    code.Line(4);
    if (code.Call(fn::action_if_variable, code.Var(slot::attack), 1, 0).True()) {
        const double half = code.Real(slot::grow) / 2;
        code.Line(5);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
        code.Call(fn::draw_set_colour, Colour(palette::turretColor));
        code.Call(fn::action_draw_ellipse, x - half, y - half, x + half, y + half, 0);
    }
    code.Line(9);
    // Puts the shared alpha back to opaque for whatever is drawn next.
    code.Call(fn::draw_set_alpha, 1);
}
