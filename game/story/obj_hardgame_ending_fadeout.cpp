// obj_hardgame_ending_fadeout: the bridge from a completed level into a story room. It fades the
// music away and, in its GUI draw, covers the window with black over five seconds; the first draw
// that finds the cover opaque requests its room (room_hardgame_ending unless the creator chose
// another).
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
using namespace story_code;

constexpr double kBmNormal = 0;
constexpr double kBlack = 0;

}  // namespace

void ksl_Object_obj_hardgame_ending_fadeout_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_fadeout_Create_0");
    code.Line(1);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 15), 5000, 5, 0);
    code.Line(2);
    code.Set(slot::alpha, 0.0);
    code.Line(3);
    code.Set(slot::transition_time, code.BuiltinReal(var::room_speed) * 5);
    code.Line(4);
    code.Set(slot::room_selection, double(story_asset::room_hardgame_ending));
}

void ksl_Object_obj_hardgame_ending_fadeout_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_fadeout_Draw_64");
    code.Line(1);
    if (Real_Less(code.Real(slot::alpha), 1))
        code.Set(slot::alpha, code.Real(slot::alpha) + 1 / code.Real(slot::transition_time));
    else
        code.Call(fn::room_goto, code.Var(slot::room_selection));
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, kBmNormal);
    code.Line(3);
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::draw_rectangle, 0, 0, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height),
              false);
    code.Line(5);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
