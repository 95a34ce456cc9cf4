// obj_electricfence_circle: a ring of 80 ticks of radius 160 that a body within 168 pixels sets off; after a second's warm-up it discharges for an eighth of a second and hits every body strictly inside the ring.
#include <initializer_list>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/lethal_lines/electric_family.h"
#include "game/lethal_lines/hazard_code.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

}  // namespace

// The radius 160 is the one value given here; Step later reads rad and state from the instance.
void ksl_Object_obj_electricfence_circle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_circle_Create_0");
    electric_family::CreateFenceRing(code, 160.0);
}

// Ends the warm-up. Step hits bodies once the state reads "firing".
void ksl_Object_obj_electricfence_circle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_circle_Alarm_0");
    electric_family::StartFiringWithFlashCircle(code);
}

void ksl_Object_obj_electricfence_circle_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_circle_Alarm_1");
    electric_family::Rearm(code);
}

// Arming and hits both stop while the game state is not "active". The return leaves the alarms
// alone.
void ksl_Object_obj_electricfence_circle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_circle_Step_0");
    code.Line(1);
    if (!GameStateIs("active")) return;
    code.Line(2);
    for (const int32_t body : {obj::obj_player, obj::obj_player2, obj::obj_gelShape_2}) {
        // The limit is strict: with rad 160 a body at 167.9 arms the ring and one at exactly 168
        // does not. The state is read afresh for each body, so a change made by the script for one
        // is seen by the next.
        if (Exists(code, body) && Real_Less(DistanceTo(code, body), code.Real(slot::rad) + 8.0) &&
            Cell_TextIs(code.Var(slot::state), "active"))
            code.Run(ksl_Script_electricfence_playercollision);
    }
    code.Line(3);
    if (Cell_TextIs(code.Var(slot::state), "firing")) electric_family::HitBodiesInside(code);
}

// Uses the same FenceRing arrays as obj_electric_rectangle, so a change to them shows in both
// objects.
void ksl_Object_obj_electricfence_circle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_circle_Draw_0");
    electric_family::DrawRingByState(code, electric_family::FenceRing());
}
