// obj_snakeBody: the first body's snake in snake mode, 360 points that run after the head, each
// closing 5 / room_speed of the gap to the point before it every step, drawn as a line in the
// first body's colour with a disc at each end; it carries a visible obj_body on the head. Both
// snakes freeze while the left shoulder button of pad 0 is held, and end with the head's snake
// flag.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"
#include "game/player_bodies/snake_trail.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// The live trail begins at entry 5. Entries 0 to 4 get the starting position and are neither moved
// nor drawn, so 360 entries give 355 live points and 354 lines.
constexpr int32_t kHeadPoint = 5;
constexpr double kHeadSize = 4.5;
constexpr double kBlendNormal = 0.0;

// The final true turns on what only this snake has: the carried obj_body, the stored lerpAmt and
// the headtail switch. The functions below serve both snakes and branch on it.
const pb::SnakeKind kFirstSnake = {360.0, game_object::obj_player, palette::player1Color, true};

// Reads through the object index, so callers first check that such an instance exists.
double Followed(const pb::SnakeKind& kind, const GameLinkName& axis) { return pb::TargetBuiltin(kind.followed, axis); }

}  // namespace

namespace player_bodies {

void SnakeCreate(GameCode& code, const SnakeKind& kind)
{
    code.Line(1);
    code.Set(slot::maxCoords, kind.maxCoords);
    // Only a snake that carries a disc gets this variable; SnakeDraw tests carriesDisc first, so
    // the other kind does not read it.
    if (kind.carriesDisc) code.Set(slot::headtail, 0.0);
    code.Line(2);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const int32_t count = int32_t(code.Real(slot::maxCoords));
    // All points start on one spot, so the trail has no length at first and stretches out as the
    // head moves away.
    for (int32_t i = 0; i < count; ++i) {
        SetAt(code, slot::XX, i, x);
        SetAt(code, slot::YY, i, y);
    }
    // The loop counts in a local, and the script variable i is then left at the value a finished
    // loop would give it.
    code.Set(slot::i, double(count));
    code.Line(3);
    // room_speed is read once here, so a later change does not alter this snake's pace. At 60 the
    // share is 5 / 60, about 0.083.
    if (kind.carriesDisc) code.Set(slot::lerpAmt, 5.0 / code.BuiltinReal(var::room_speed));
    code.Set(slot::headSize, kHeadSize);
    code.Set(slot::drawn, 0.0);
    if (!kind.carriesDisc) return;
    code.Line(4);
    // This reads the head point just stored, so it has to follow the loop that fills the arrays.
    code.Set(slot::body, code.Call(fn::instance_create, At(code, slot::XX, kHeadPoint), At(code, slot::YY, kHeadPoint),
                                   game_object::obj_body)
                             .value);
    SetTargetBuiltin(code.Real(slot::body), var::visible, 1.0);
}

void SnakeStep(GameCode& code, const SnakeKind& kind, double closing)
{
    code.Line(1);
    // The press and release events switch the flag, so it stays 1 while the button is held. A
    // snake created with the button already down starts at 0 and runs until the next press.
    if (code.Call(fn::gamepad_button_check_pressed, 0, gp_shoulderl).True()) code.Set(slot::drawn, 1.0);
    if (code.Call(fn::gamepad_button_check_released, 0, gp_shoulderl).True()) code.Set(slot::drawn, 0.0);
    // A followed body that is gone leaves the head point (and the disc) where they were, rather
    // than storing the undefined values its position reads as.
    const bool followed = code.Call(fn::instance_exists, kind.followed).True();
    if (followed && kind.carriesDisc) {
        code.Line(2);
        SetTargetBuiltin(code.Real(slot::body), var::x, Followed(kind, var::x));
        SetTargetBuiltin(code.Real(slot::body), var::y, Followed(kind, var::y));
    }
    if (followed) {
        code.Line(3);
        // The head point is written before the freeze is tested, so a frozen snake still has its
        // first point on the followed body, and the line to point 6 stretches.
        SetAt(code, slot::XX, kHeadPoint, Followed(kind, var::x));
        SetAt(code, slot::YY, kHeadPoint, Followed(kind, var::y));
    }
    code.Line(4);
    if (!code.True(slot::drawn)) {
        ScriptValue& xs = code.Var(slot::XX);
        ScriptValue& ys = code.Var(slot::YY);
        const int32_t count = int32_t(code.Real(slot::maxCoords));
        // These carry the new position of the point before, starting with the head point, so the
        // head's movement reaches the whole chain within one step.
        double previousX = Cell_ElementReal(xs, Element(kHeadPoint));
        double previousY = Cell_ElementReal(ys, Element(kHeadPoint));
        for (int32_t i = kHeadPoint + 1; i < count; ++i) {
            const double x = Cell_ElementReal(xs, Element(i));
            const double y = Cell_ElementReal(ys, Element(i));
            // With a share of 5 / 60, a head at 120 and the other points at 0, point 6 moves to 10
            // and point 7 to about 0.83. The share must stay at or below 1: at a room speed under
            // 5 this snake's points would overshoot the one they follow.
            previousX = x + closing * (previousX - x);
            previousY = y + closing * (previousY - y);
            Cell_SetElement(xs, Element(i), previousX);
            Cell_SetElement(ys, Element(i), previousY);
        }
        code.Set(slot::i, double(count));
    }
    code.Line(5);
    // The test names obj_player rather than kind.followed, so both snakes depend on the first
    // head. Existence is tested first so that the flag is read only from a head that is there, and
    // the check runs during a freeze as well.
    const bool headThere = code.Call(fn::instance_exists, game_object::obj_player).True();
    if (!headThere || Real_IsZero(Target_Real(game_object::obj_player, slot::snake))) code.Call(fn::instance_destroy);
}

void SnakeDraw(GameCode& code, const SnakeKind& kind)
{
    code.Line(1);
    // Normal blending holds only for this drawing; the game's current mode is put back at the end,
    // and an early return added in between would skip that.
    code.Call(fn::draw_set_blend_mode, kBlendNormal);
    code.Call(fn::draw_set_alpha, 1);
    // The colours are addressed by offset from first_colour, so colourPosition must be a position
    // in that run of globals.
    code.Call(fn::draw_set_colour, Global_Real(global::first_colour + int32_t(kind.colourPosition)));
    code.Line(2);
    ScriptValue& xs = code.Var(slot::XX);
    ScriptValue& ys = code.Var(slot::YY);
    const int32_t count = int32_t(code.Real(slot::maxCoords));
    // Each pass joins point i - 1 to point i, so it starts at 6 to draw the first line from the
    // head point and ends at the last point.
    for (int32_t i = kHeadPoint + 1; i < count; ++i)
        code.Call(fn::draw_line, Cell_ElementReal(xs, Element(i - 1)), Cell_ElementReal(ys, Element(i - 1)),
                  Cell_ElementReal(xs, Element(i)), Cell_ElementReal(ys, Element(i)));
    code.Set(slot::i, double(count));
    code.Line(3);
    // A nonzero headtail hides both end discs, but only on the snake that carries its own disc;
    // for the other kind the first test already decides.
    if (!kind.carriesDisc || !code.True(slot::headtail)) {
        const double size = code.Real(slot::headSize);
        code.Call(fn::draw_circle, Cell_ElementReal(xs, Element(kHeadPoint)), Cell_ElementReal(ys, Element(kHeadPoint)), size, 0);
        code.Call(fn::draw_circle, Cell_ElementReal(xs, Element(count - 1)), Cell_ElementReal(ys, Element(count - 1)), size, 0);
    }
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

}  // namespace player_bodies

void ksl_Object_obj_snakeBody_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody_Create_0");
    pb::SnakeCreate(code, kFirstSnake);
}

void ksl_Object_obj_snakeBody_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody_Step_0");
    // Passes the share stored at creation, which SnakeCreate sets only for a kind that carries a
    // disc.
    pb::SnakeStep(code, kFirstSnake, code.Real(slot::lerpAmt));
}

void ksl_Object_obj_snakeBody_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snakeBody_Draw_0");
    pb::SnakeDraw(code, kFirstSnake);
}
