// obj_screenwrap_controller makes the room wrap around for the two bodies a quarter second after it
// is made: a body reaching an edge comes back just inside the opposite one. In "vertical mixed" a
// crossing at the top or bottom also moves the body by half the room across, in "horizontal mixed"
// a crossing at the left or right by half the room down; "regular" only wraps.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

enum class HalfShift { None, AfterVertical, AfterHorizontal };

// One body: obj_player, or obj_player2 with its child obj_gelShape_2. Coordinates are read from
// the first instance and written to all of them.
class Body {
public:
    Body(GameCode& code, int32_t object) : m_code(code), m_object(object) {}

    double X() const { return Target_GetBuiltin(m_object, var::x).Real(); }
    double Y() const { return Target_GetBuiltin(m_object, var::y).Real(); }
    void SetX(double value) const { player_bodies::SetTargetBuiltin(m_object, var::x, value); }
    void SetY(double value) const { player_bodies::SetTargetBuiltin(m_object, var::y, value); }
    double Width() const { return m_code.BuiltinReal(var::room_width); }
    double Height() const { return m_code.BuiltinReal(var::room_height); }

private:
    GameCode& m_code;
    int32_t m_object;
};

void ShiftX(const Body& body)
{
    const double half = body.Width() * 0.5;
    body.SetX(Real_Less(body.X(), half) ? body.X() + half : body.X() - half);
}

void ShiftY(const Body& body)
{
    const double half = body.Height() * 0.5;
    body.SetY(Real_Less(body.Y(), half) ? body.Y() + half : body.Y() - half);
}

// The four edge tests in order; each reads the coordinate afresh, so it sees the moves before it.
void Wrap(const Body& body, HalfShift shift)
{
    if (!Real_Less(body.X(), body.Width() - 1.0)) {
        body.SetX(2.0);
        if (shift == HalfShift::AfterHorizontal) ShiftY(body);
    }
    if (!Real_Above(body.X(), 1.0)) {
        body.SetX(body.Width() - 2.0);
        if (shift == HalfShift::AfterHorizontal) ShiftY(body);
    }
    if (!Real_Less(body.Y(), body.Height() - 1.0)) {
        body.SetY(2.0);
        if (shift == HalfShift::AfterVertical) ShiftX(body);
    }
    if (!Real_Above(body.Y(), 1.0)) {
        body.SetY(body.Height() - 2.0);
        if (shift == HalfShift::AfterVertical) ShiftX(body);
    }
}

}  // namespace

void ksl_Object_obj_screenwrap_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenwrap_controller_Create_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.25, Element(0));
    code.Line(2);
    code.Set(slot::active, 0.0);
    code.Line(3);
    code.Set(slot::mode, "vertical mixed");
}

void ksl_Object_obj_screenwrap_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenwrap_controller_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_screenwrap_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_screenwrap_controller_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    HalfShift shift;
    if (Cell_TextIs(code.Var(slot::mode), "vertical mixed"))
        shift = HalfShift::AfterVertical;
    else if (Cell_TextIs(code.Var(slot::mode), "horizontal mixed"))
        shift = HalfShift::AfterHorizontal;
    else if (Cell_TextIs(code.Var(slot::mode), "regular"))
        shift = HalfShift::None;
    else
        return;
    code.Line(3);
    // A body that is not there is not wrapped; the other one still is.
    for (const int32_t object : {obj::obj_player, obj::obj_player2})
        if (code.Call(fn::instance_exists, object).True()) Wrap(Body(code, object), shift);
}
