// obj_queue_body: the bare body chain, 200 small discs joined by thick lines, that trails the
// first player body with a lag of three steps per link. It has no behaviour of its own.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using snake_code::Chain;
using snake_code::Segment;

}  // namespace

// The three steps of lag per link times 200 segments put the last disc about 600 steps behind the
// front of the chain. The chain's settings are written before BuildSegments runs, so keep that
// order when changing them.
void ksl_Object_obj_queue_body_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_queue_body_Create_0");
    code.Line(1);
    code.Set(slot::bodylength, 200.0);
    code.Set(slot::stepdelay, 3.0);
    code.Set(slot::size, 8.0);
    code.SetBuiltin(var::speed, 3);
    code.Set(slot::color, 16777215.0);
    snake_code::SetFightState(code, 3);
    code.Set(slot::line_width, 0.0);
    code.Line(2);
    snake_code::BuildSegments(code, Chain::Queue);
    code.Line(3);
    snake_code::StartTimers(code, 4, 3.7);
    code.Set(slot::alpha, 0.5);
}

// Step_1 is the Begin Step event, so the chain is moved before the ordinary step events of that
// frame run.
void ksl_Object_obj_queue_body_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_queue_body_Step_1");
    snake_code::Follow(code, Chain::Queue);
}

void ksl_Object_obj_queue_body_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_queue_body_Alarm_0");
    snake_code::StunRecovery(code);
}

// The queue body's step event is empty.
void ksl_Object_obj_queue_body_Step_0(CInstance*, CInstance*) {}

void ksl_Object_obj_queue_body_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_queue_body_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    // The global blend mode is set here and not put back, so it stays in force for whatever is
    // drawn after this body.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    code.Line(2);
    // The test is read once, before the loop. Create_0 leaves line_width at 0, which selects the
    // links 3 pixels wide.
    const bool thin = code.True(slot::line_width);
    // The loop starts at 1 because each link is drawn back to segment i - 1. A length of 200 gives
    // 199 discs and 199 links, and segment 0 is only a line end without a disc. A length of 1 or
    // less draws nothing.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        // A radius of 3 makes the disc wider than the 3 pixel line, so it covers the joint between
        // two links.
        code.Call(fn::draw_circle, x, y, 3, false);
        const double px = Segment(code, slot::body_x, i - 1);
        const double py = Segment(code, slot::body_y, i - 1);
        if (thin)
            code.Call(fn::draw_line, px, py, x, y);
        else
            code.Call(fn::draw_line_width, px, py, x, y, 3);
    }
}

void ksl_Object_obj_queue_body_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_queue_body_Destroy_0");
    snake_code::FreeQueues(code);
}
