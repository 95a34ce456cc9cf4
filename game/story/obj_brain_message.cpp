// obj_brain_message: one of seven short phrases that fades in, holds until two seconds after its
// creation, fades out and goes. A new message removes the one already there. The game gives it
// no font or placement, so it draws nothing; its draw event only leaves white and its alpha as
// the draw state.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace asset = story_asset;

constexpr double kWhite = 0xFFFFFF;

}  // namespace

void ksl_Object_obj_brain_message_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain_message_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::shrink, 0.0);
    // Both rates are per step. From 0, twelve steps of 0.08 reach 0.96 and the thirteenth 1.04,
    // where growth stops; going back down at 0.02 takes about 52 steps.
    code.Set(slot::alpha_grow, 0.08);
    code.Set(slot::alpha_shrink, 0.02);
    code.Line(2);
    // Counted from creation, so the fade-in is part of the two seconds: at a room speed of 60 that
    // is 120 steps, about 13 of them spent fading in.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2, Element(0));
    code.Line(3);
    code.Set(slot::window_w, code.Call(fn::window_get_width).value);
    code.Set(slot::window_h, code.Call(fn::window_get_height).value);
    code.Line(4);
    // The count includes the message being created, so a number above 1 means that another was
    // already there.
    if (Real_Above(code.Call(fn::instance_number, asset::obj_brain_message).Real(), 1)) {
        // Distance is measured from this message's own position, where it is itself at distance 0,
        // so a message standing elsewhere is the one found.
        const double older = code.Call(fn::instance_furthest, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                       asset::obj_brain_message)
                                 .Real();
        code.Line(5);
        // Given an instance id, the loop visits that one instance and makes it the current one, so
        // the destroy call removes the older message and not the newcomer.
        for (WithBlock with(Real_TruncateToInt32(older), code.self, code.other); with.Active(); with.Next())
            code.Call(fn::instance_destroy);
    }
    code.Line(6);
    // The phrase is picked once, at random, and kept in the instance for its whole life.
    code.Set(slot::text, code.Call(fn::choose, "Uncovering Motivations", "Gathering Knowledge", "Learning Deepest Secrets",
                                   "Assimilating With Body", "Possessing Mind", "Occupying Body", "Absorbing Feelings")
                             .value);
}

void ksl_Object_obj_brain_message_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain_message_Alarm_0");
    code.Line(1);
    code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_brain_message_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain_message_Step_0");
    code.Line(1);
    // The shrink flag decides which of these two tests can pass, so alpha never rises and falls in
    // the same step. The limits are checked before the change, which lets alpha end slightly
    // beyond 0 or 1.
    if (code.True(slot::shrink) && Real_Above(code.Real(slot::alpha), 0))
        code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_shrink));
    if (!code.True(slot::shrink) && Real_Less(code.Real(slot::alpha), 1))
        code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alpha_grow));
    code.Line(2);
    // Reads as shrink at least 1 and alpha at most 0. Coming after the subtraction, it removes the
    // message in the same step that the fade runs out.
    if (!Real_Less(code.Real(slot::shrink), 1) && !Real_Above(code.Real(slot::alpha), 0)) code.Call(fn::instance_destroy);
}

// An object with a draw event of its own loses GameMaker's default sprite drawing, so even this
// short event changes what appears.
void ksl_Object_obj_brain_message_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_brain_message_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
}
