// level_controller_destroy: a room that is no level removes the persistent controllers a level
// leaves behind (the level, wall and projectile controllers and the projectile trail controller),
// running each one's destroy event.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "script/with_iterator.h"

void ksl_Script_level_controller_destroy(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    namespace fn = game_function;
    GameCode code(self, other, "ksl_Script_level_controller_destroy");
    int32_t line = 1;
    for (int32_t controller : {game_object::obj_level_controller, game_object::obj_wall_controller,
                               game_object::obj_projectile_controller, game_object::obj_projectile_trail_controller}) {
        code.Line(line);
        if (code.Call(fn::instance_exists, controller).True()) {
            code.Line(line + 1);
            for (WithBlock with(controller, code.self, code.other); with.Active(); with.Next())
                code.Call(fn::instance_destroy);
        }
        line += 2;
    }
}
