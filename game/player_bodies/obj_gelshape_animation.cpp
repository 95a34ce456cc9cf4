// obj_gelshape_animation: the shape that circles beside the rescue pick-up, leaving one art body
// a step. It stops when its pick-up is collected and goes when the game is lost.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

constexpr double kArtCharge = 4.0;

}  // namespace

// Starts the loop and the drawn body. The pick-up that makes this shape fills in ID afterwards,
// once instance_create has returned.
void ksl_Object_obj_gelshape_animation_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_animation_Create_0");
    code.Line(1);
    // The final 0 makes the path relative, so the loop starts where the shape was created and not
    // at the path's own room coordinates.
    code.Call(fn::path_start, pb::path_ghostbody, pb::kLoopSpeed, pb::kPathContinue, 0);
    code.Line(2);
    // Zero means that no pick-up is linked yet; Step_0 tests for it before reading through ID.
    code.Set(slot::ID, 0.0);
    code.Set(slot::grabbed, 0.0);
    code.Line(3);
    code.Set(slot::body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                   game_object::obj_body_emptiness)
                             .value);
}

void ksl_Object_obj_gelshape_animation_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_animation_Step_0");
    code.Line(1);
    // A new art body is made on every step, and body1 keeps just the latest one, long enough to
    // set its charge. Earlier ones are no longer referred to from here.
    code.Set(slot::body1, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    game_object::obj_body_art)
                              .value);
    Target_SetReal(code.Real(slot::body1), slot::charge, kArtCharge);
    code.Line(2);
    const double pickUp = code.Real(slot::ID);
    // The zero test comes first so that nothing is read through an unset ID. The shape's own
    // grabbed flag makes this a single change: the path ends once, although the pick-up's flag
    // stays at 1 on later steps.
    if (!Real_IsZero(pickUp) && Real_Equal(Target_Real(pickUp, slot::grabbed), 1.0) && Real_IsZero(code.Real(slot::grabbed))) {
        code.Set(slot::grabbed, 1.0);
        code.Call(fn::path_end);
    }
    code.Line(3);
    // This runs last, so the step on which the game is lost still leaves its art body.
    if (Cell_TextIs(Global_Cell(global::gameState), "dead")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_gelshape_animation_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_animation_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_gelshape_animation_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_animation_Destroy_0");
    code.Line(1);
    code.Call(fn::path_end);
}

// Room-end event. GameMaker does not run Destroy events when a room closes, so the path is ended
// here as well.
void ksl_Object_obj_gelshape_animation_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_animation_Other_5");
    code.Line(1);
    code.Call(fn::path_end);
}
