// The touch that paints one point of the caller: a body within 64 pixels of point i marks it
// painted and shows a burst and a flash there, on every call (the caller tests the flag itself).
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "script/with_iterator.h"

void ksl_Script_three_minds_player_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    namespace fn = game_function;
    namespace var = game_variable;
    namespace slot = instance_slot;
    GameCode code(self, other, "ksl_Script_three_minds_player_collision");
    code.Line(1);
    const double body = code.Real(slot::player);
    const int32_t i = Element(double(Real_TruncateToInt32(code.Real(slot::i))));
    const double x = Cell_ElementReal(code.Var(slot::xx), i);
    const double y = Cell_ElementReal(code.Var(slot::qm), i);
    code.Line(2);
    if (!Real_Less(code.Call(fn::point_distance, Target_GetBuiltin(body, var::x), Target_GetBuiltin(body, var::y), x, y).Real(),
                   64.0))
        return;
    code.Line(3);
    Cell_SetElement(code.Var(slot::painted), i, 1.0);
    code.Line(4);
    code.Run(ksl_Script_particle_burst, x, y, 32, 8, enemy_code::Colour(palette::wallPaintedColor));
    code.Line(5);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, game_object::obj_flashCircle).value);
    code.Line(6);
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::a)), code.self, code.other); with.Active(); with.Next()) {
        code.Line(7);
        code.Set(slot::size, 32.0);
        code.Set(slot::growRate, 1.0);
        code.Set(slot::growMax, 7.0);
    }
}
