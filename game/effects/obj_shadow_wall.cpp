// The wall square of the lit room: a shadow caster drawn as an outline until the worm comes near,
// then painted for good; the light controller counts the walls still unpainted.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

// Half of the 32-pixel side; x and y mark the top-left corner, so adding this gives the centre.
constexpr double kHalfSide = 16;
constexpr double kPaintReach = 80;

// painted += delta on every light controller; with none there is no count to keep.
void CountUnpainted(GameCode& code, double delta)
{
    // Inside the loop the slot belongs to the controller, where it is a running count; on the wall
    // the same slot is a 0 or 1 flag.
    for (WithBlock with(game_object::obj_light_control, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::painted, code.Real(slot::painted) + delta);
}

}  // namespace

void ksl_Object_obj_shadow_wall_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadow_wall_Create_0");
    code.Line(1);
    code.Run(ksl_Script_caster_init, 32);
    code.Line(2);
    code.Set(slot::painted, 0.0);
    code.Line(3);
    CountUnpainted(code, 1);
}

void ksl_Object_obj_shadow_wall_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadow_wall_Step_0");
    code.Line(1);
    // The flag works as a latch: once it is set, the bursts, the flash and the count change below
    // cannot happen a second time for this wall.
    if (code.True(slot::painted)) return;
    const double centreX = code.BuiltinReal(var::x) + kHalfSide;
    const double centreY = code.BuiltinReal(var::y) + kHalfSide;
    code.Line(2);
    const double distance = code.Call(fn::point_distance, centreX, centreY,
                                      Target_GetBuiltin(game_object::obj_player_worm, var::x),
                                      Target_GetBuiltin(game_object::obj_player_worm, var::y))
                                .Real();
    code.Line(3);
    // The limit itself is excluded. A wall at (100, 100) has its centre at (116, 116); a worm at
    // (116, 190) is 74 away and paints it, while one at (116, 196) is exactly 80 away and does
    // not.
    if (!Real_Less(distance, kPaintReach)) return;
    code.Line(4);
    code.Run(ksl_Script_particle_burst, centreX, centreY, 16, 8, 0);
    code.Line(5);
    // The flash is placed at the corner and not the centre, because its default shape is a
    // 32-pixel square drawn right and down from its own position, which covers this wall.
    code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_wallFade);
    code.Line(6);
    code.Run(ksl_Script_particle_burst_square, centreX, centreY, 0.35, 0);
    code.Line(7);
    code.Set(slot::painted, 1.0);
    code.Line(8);
    // Balances the 1 added in Create, so the controllers' total falls once per painted wall.
    CountUnpainted(code, -1);
}

void ksl_Object_obj_shadow_wall_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_shadow_wall_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(2);
    // The last argument asks for an outline, hence the negation: unpainted gives an outline,
    // painted gives a filled square.
    code.Call(fn::draw_rectangle, x, y, x + 32, y + 32, !code.True(slot::painted));
}
