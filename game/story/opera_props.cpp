// The opera scene's figure and pictures. The woman and the chandelier fade in without a ceiling;
// the black hole, the stars, the triangle and the houses rise to a ceiling each, reached 50 seconds
// after their creation. The black hole and the triangle fade away once the scene's controller
// sets their `fade_out`. The pictures have no draw event: the runner draws their sprites with
// their image_alpha. The stars bring in the houses 40 seconds after they arrive.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;

constexpr double kWhite = 0xFFFFFF;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void StartHidden(GameCode& code)
{
    code.SetBuiltin(var::image_alpha, 0);
    code.Set(slot::alpha, 0.0);
}

// Rises to `ceiling` over 50 seconds; the first value at or above it is the last.
void FadeInTo(GameCode& code, double ceiling)
{
    if (Real_Less(code.Real(slot::alpha), ceiling)) {
        code.Set(slot::alpha, code.Real(slot::alpha) + ceiling / (RoomSpeed(code) * 50));
        code.SetBuiltin(var::image_alpha, code.Real(slot::alpha));
    }
}

// The rise until the turn, then a fall of 0.01 a second with no floor.
void FadeInThenAway(GameCode& code, double ceiling)
{
    if (!code.True(slot::fade_out))
        FadeInTo(code, ceiling);
    else
        code.SetBuiltin(var::image_alpha, code.BuiltinReal(var::image_alpha) - 0.1 / (RoomSpeed(code) * 10));
}

// Fully drawn after a minute, and still rising past 1.
void FadeInForAMinute(GameCode& code)
{
    code.SetBuiltin(var::image_alpha, code.BuiltinReal(var::image_alpha) + 1 / (RoomSpeed(code) * 60));
}

}  // namespace

void ksl_Object_obj_woman_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_woman_Create_0");
    code.Line(1);
    code.SetBuiltin(var::image_alpha, 0);
    code.Set(slot::scale, 1.0);
}

void ksl_Object_obj_woman_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_woman_Step_0");
    code.Line(1);
    FadeInForAMinute(code);
}

void ksl_Object_obj_woman_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_woman_Draw_0");
    code.Line(1);
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
              code.Var(slot::scale), code.Var(slot::scale), 0, kWhite, code.BuiltinReal(var::image_alpha));
}

void ksl_Object_obj_blackhole_new_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_blackhole_new_Create_0");
    code.Line(1);
    StartHidden(code);
    code.Set(slot::fade_out, 0.0);
}

void ksl_Object_obj_blackhole_new_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_blackhole_new_Step_0");
    code.Line(1);
    FadeInThenAway(code, 0.1);
}

void ksl_Object_obj_stars_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_stars_Create_0");
    code.Line(1);
    StartHidden(code);
    code.Line(2);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 40, Element(0));
}

void ksl_Object_obj_stars_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_stars_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, asset::obj_houses);
}

void ksl_Object_obj_stars_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_stars_Step_0");
    code.Line(1);
    FadeInTo(code, 0.15);
}

void ksl_Object_obj_tri_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tri_Create_0");
    code.Line(1);
    StartHidden(code);
    code.Set(slot::fade_out, 0.0);
    code.Line(2);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 30, Element(0));
}

// The triangle's alarm comes 30 seconds after it does and has nothing to do: the game's own
// handler is empty.
void ksl_Object_obj_tri_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tri_Alarm_0");
}

void ksl_Object_obj_tri_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tri_Step_0");
    code.Line(1);
    FadeInThenAway(code, 0.15);
}

void ksl_Object_obj_houses_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_houses_Create_0");
    code.Line(1);
    StartHidden(code);
}

void ksl_Object_obj_houses_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_houses_Step_0");
    code.Line(1);
    FadeInTo(code, 1);
}

void ksl_Object_obj_chand_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_chand_Create_0");
    code.Line(1);
    code.SetBuiltin(var::image_alpha, 0);
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::alarm, RoomSpeed(code), Element(0));
    code.Line(2);
    Cell_Set(Global_Cell(global::audio_pitch), 0.2);
}

void ksl_Object_obj_chand_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_chand_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_chand_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_chand_Step_0");
    code.Line(1);
    if (code.True(slot::active)) FadeInForAMinute(code);
}
