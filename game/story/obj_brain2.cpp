// obj_brain2 runs room_brain_exploration_2: it sets the room's pace to 25 steps a second and
// starts the room's music; thirty seconds in it cross-fades to the next track, dims every light
// and closes a black veil over the view, and once the veil is opaque it goes to
// room_color_change.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
using namespace story_code;

constexpr double kBlack = 0;

}  // namespace

void ksl_Object_obj_brain2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain2_Create_0");
    code.Line(1);
    // Has to come before the alarms below, which are worked out from room_speed: 25 * 30 gives 750
    // steps.
    code.SetBuiltin(var::room_speed, 25);
    code.Line(2);
    code.Set(slot::blackalpha, 0.0);
    code.Set(slot::fadeout, 0.0);
    code.Line(3);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 13), 4000, 1, 1);
    code.Line(4);
    // Both alarms run out in the same step, so the veil, started by alarm 1, and the music change,
    // started by alarm 3, begin together.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 30, Element(1));
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 30, Element(3));
}

void ksl_Object_obj_brain2_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain2_Alarm_1");
    code.Line(1);
    code.Set(slot::fadeout, 1.0);
}

void ksl_Object_obj_brain2_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain2_Alarm_3");
    code.Line(1);
    code.Run(ksl_Script_music_change_track, GlobalAt(global::music_track, 14), 15000, 15000, 1);
}

void ksl_Object_obj_brain2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain2_Step_0");
    code.Line(1);
    if (!code.True(slot::fadeout)) return;
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(2);
    // Inside the loop the current instance is a light, so slot::alpha is the light's own. At 25
    // steps a second a light loses 1/1500 per step, while the veil below gains 1/625. The veil is
    // therefore full after about 625 steps, or 25 seconds, when a light that began at 1 is still
    // near 0.58.
    for (WithBlock with(game_object::obj_light, code.self, code.other); with.Active(); with.Next())
        if (Real_Above(code.Real(slot::alpha), 0)) code.Set(slot::alpha, code.Real(slot::alpha) - 1 / (roomSpeed * 60));
    code.Line(3);
    // The room change waits for a later step than the one that fills the veil, so the fully black
    // view is drawn at least once before the room is left.
    if (Real_Less(code.Real(slot::blackalpha), 1))
        code.Set(slot::blackalpha, code.Real(slot::blackalpha) + 1 / (roomSpeed * 25));
    else
        code.Call(fn::room_goto, game_room::room_color_change);
}

void ksl_Object_obj_brain2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain2_Draw_0");
    code.Line(1);
    // Colour and alpha are GameMaker's shared draw state: they must be set before the rectangle,
    // and they stay in force for later drawing that doesn't set its own.
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_set_alpha, code.Var(slot::blackalpha));
    code.Line(2);
    const double viewX = View(code, var::view_xview);
    const double viewY = View(code, var::view_yview);
    // The rectangle takes two corners, not a width and height: a view at x 200 that is 640 wide
    // ends at 840. The final false asks for a filled shape rather than an outline.
    code.Call(fn::draw_rectangle, viewX, viewY, viewX + View(code, var::view_wview), viewY + View(code, var::view_hview),
              false);
}
