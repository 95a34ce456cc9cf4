/*
 * Places the pawns in the instance's pawn array along a turning triangle and the smaller
 * triangular hole inside it. AxisPoint finds the two apexes from rot, Along measures out from
 * them, and LayOutPawns walks the edges, passing each point through Hold into instance slots, from
 * which Place copies it to a pawn. Pawns 0 and 9 and every side_pos are written only when step is
 * true.
 */
#include "game/triangles/prince_code.h"

#include <cmath>

#include "game/foundation/instance_slots.h"

namespace prince_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

double Pawn(GameCode& code, double index) { return Cell_ElementReal(code.Var(slot::pawn), Element(index)); }

// The pawn's place from xx and qm (or xx_2 and qm_2) and its two directions; its side_pos too in
// the step.
void Place(GameCode& code, double index, int32_t xSlot, int32_t ySlot, int32_t angle1, int32_t angle2, bool step,
           double sidePos)
{
    // The slot parameters are slot numbers, not values. They are read here, so Hold must have
    // stored the point first.
    const double pawn = Pawn(code, index);
    Target_SetReal(pawn, slot::xx, code.Real(xSlot));
    Target_SetReal(pawn, slot::qm, code.Real(ySlot));
    if (step) Target_SetReal(pawn, slot::side_pos, sidePos);
    Target_SetReal(pawn, slot::angle_1, code.Real(angle1));
    Target_SetReal(pawn, slot::angle_2, code.Real(angle2));
}

void Hold(GameCode& code, Point point, int32_t xSlot, int32_t ySlot)
{
    code.Set(xSlot, point.x);
    code.Set(ySlot, point.y);
}

}  // namespace

// rot is in radians, as std::sin needs, while lengthdir_x and lengthdir_y take degrees.
double Theta(GameCode& code) { return code.Call(fn::radtodeg, code.Var(slot::rot)).Real(); }

Point AxisPoint(GameCode& code, double r)
{
    // With rot 0 the point lies r straight above the instance, and with a quarter turn r to its
    // left. That is counterclockwise, as in lengthdir, so apexes and edges turn together.
    const double rot = code.Real(slot::rot);
    return {code.BuiltinReal(var::x) - r * std::sin(rot), code.BuiltinReal(var::y) - r * std::cos(rot)};
}

Point Along(GameCode& code, Point from, double length, double angle)
{
    const double direction = angle + Theta(code);
    return {from.x + code.Call(fn::lengthdir_x, length, direction).Real(),
            from.y + code.Call(fn::lengthdir_y, length, direction).Real()};
}

void LayOutPawns(GameCode& code, bool step)
{
    const double side = code.Real(slot::side_length);
    const double maxSides = code.Real(slot::max_sides);
    // The apex is kept in a local because xx and qm are overwritten by every pawn placed below.
    const Point apex = AxisPoint(code, code.Real(slot::length));
    if (step) {
        Hold(code, apex, slot::xx, slot::qm);
        Target_SetReal(Pawn(code, 0), slot::xx, code.Real(slot::xx));
        Target_SetReal(Pawn(code, 0), slot::qm, code.Real(slot::qm));
        Target_SetReal(Pawn(code, 0), slot::side_pos, 0.0);
        Hold(code, AxisPoint(code, code.Real(slot::length_2)), slot::xx, slot::qm);
        Target_SetReal(Pawn(code, 9), slot::xx, code.Real(slot::xx));
        Target_SetReal(Pawn(code, 9), slot::qm, code.Real(slot::qm));
        Target_SetReal(Pawn(code, 9), slot::side_pos, 0.0);
    }
    // The end value is included, unlike in a usual count loop. The counter lives in the instance's
    // i, so a body must not change it.
    const auto loop = [&](double from, double to, auto body) {
        for (code.Set(slot::i, from); !Real_Above(code.Real(slot::i), to); code.Set(slot::i, code.Real(slot::i) + 1))
            body(code.Real(slot::i));
    };
    // The left edge, with the bottom row right after its last pawn.
    loop(1, maxSides, [&](double i) {
        Hold(code, Along(code, apex, side * i, code.Real(slot::angle_4)), slot::xx, slot::qm);
        Place(code, i, slot::xx, slot::qm, slot::angle_4, slot::angle_3, step, i);
        // After the last left pawn, xx and qm hold the bottom left corner. The bottom row has to
        // be laid now, before the right edge overwrites them.
        if (!Real_Equal(i, maxSides)) return;
        for (code.Set(slot::j, 0.0); !Real_Above(code.Real(slot::j), maxSides - 2); code.Set(slot::j, code.Real(slot::j) + 1)) {
            const double j = code.Real(slot::j);
            const Point corner{code.Real(slot::xx), code.Real(slot::qm)};
            // The row's points go to xx_2 and qm_2, so the corner stays intact for the next j.
            Hold(code, Along(code, corner, side * (j + 1), code.Real(slot::angle_7)), slot::xx_2, slot::qm_2);
            Place(code, j + 16, slot::xx_2, slot::qm_2, slot::angle_4, slot::angle_3, step, j + 1);
            // With max_sides 4 the row fills pawns 16 to 18. Pawns 20 and 21 share the places of
            // 17 and 18 but take angle_6 as their second direction.
            if (Real_Above(j, 0)) Place(code, j + 19, slot::xx_2, slot::qm_2, slot::angle_4, slot::angle_6, step, j + 1);
        }
    });
    // The right edge.
    loop(0, maxSides - 1, [&](double k) {
        Hold(code, Along(code, apex, side * (k + 1), code.Real(slot::angle_3)), slot::xx, slot::qm);
        // The fixed offsets fit max_sides 4: the left edge fills pawns 1 to 4 and this one 5 to 8.
        Place(code, k + 5, slot::xx, slot::qm, slot::angle_4, slot::angle_3, step, k + 1);
    });
    // The two inner edges from the hole's apex.
    const Point inner = AxisPoint(code, code.Real(slot::length_2));
    // Ending at max_sides - 2 gives each inner edge one pawn fewer than an outer one: 10 to 12
    // here, 13 to 15 on the other.
    loop(0, maxSides - 2, [&](double k) {
        Hold(code, Along(code, inner, side * (k + 1), code.Real(slot::angle_4)), slot::xx, slot::qm);
        Place(code, k + 10, slot::xx, slot::qm, slot::angle_2, slot::angle_1, step, k + 1);
    });
    loop(0, maxSides - 2, [&](double k) {
        Hold(code, Along(code, inner, side * (k + 1), code.Real(slot::angle_3)), slot::xx, slot::qm);
        Place(code, k + 13, slot::xx, slot::qm, slot::angle_2, slot::angle_1, step, k + 1);
    });
}

}  // namespace prince_code
