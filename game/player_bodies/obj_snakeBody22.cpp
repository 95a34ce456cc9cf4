// obj_snakeBody22: the second body's snake, 60 points closing 20 / room_speed of each gap (read
// every step), drawn in the second body's colour with both end discs always shown. It ends with
// the first head's snake flag, not the second body's.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/palette_colours.h"
#include "game/player_bodies/snake_trail.h"

namespace {

namespace var = game_variable;
namespace pb = player_bodies;

const pb::SnakeKind kSecondSnake = {60.0, game_object::obj_player2, palette::player2Color, false};

}  // namespace

void ksl_Object_obj_snakeBody22_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody22_Create_0");
    pb::SnakeCreate(code, kSecondSnake);
}

void ksl_Object_obj_snakeBody22_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody22_Step_0");
    pb::SnakeStep(code, kSecondSnake, 20.0 / code.BuiltinReal(var::room_speed));
}

void ksl_Object_obj_snakeBody22_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody22_Draw_0");
    pb::SnakeDraw(code, kSecondSnake);
}
