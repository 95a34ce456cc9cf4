// obj_wormBody: the worm's trailing body, points in XX and QM (entry 5 on the head, 6 and up the
// segments) each heading for the spot 8 pixels from the point before it and covering a fifth of
// the way a step; the first segment is pulled once more towards 12 pixels. Each point has a shadow
// caster of its own (those of entries 0 to 5 are kept out of play) and the head one more. The
// body object itself stays where the worm started.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace pb = player_bodies;
using pb::At;
using pb::SetAt;

constexpr int32_t kHeadPoint = 5;
constexpr double kSegmentGap = 8.0;
constexpr double kFirstGap = 12.0;

double DarkGrey(GameCode& code) { return code.Call(fn::make_colour_rgb, 15, 15, 15).Real(); }

void PlaceCaster(double caster, double x, double y)
{
    pb::SetTargetBuiltin(caster, var::x, x);
    pb::SetTargetBuiltin(caster, var::y, y);
}

// Point i moves `lerpAmt` of the way to `gap` pixels from point i - 1, along the line from that
// point to itself.
void Follow(GameCode& code, double i, double gap)
{
    const double px = At(code, slot::XX, i - 1), py = At(code, slot::QM, i - 1);
    code.Set(slot::dirs, code.Call(fn::point_direction, px, py, At(code, slot::XX, i), At(code, slot::QM, i)).value);
    const double amount = code.Real(slot::lerpAmt);
    const HeldValue toX = code.Call(fn::lengthdir_x, gap, code.Var(slot::dirs));
    SetAt(code, slot::XX, i, code.Call(fn::lerp, At(code, slot::XX, i), px + toX.Real(), amount).Real());
    const HeldValue toY = code.Call(fn::lengthdir_y, gap, code.Var(slot::dirs));
    SetAt(code, slot::QM, i, code.Call(fn::lerp, At(code, slot::QM, i), py + toY.Real(), amount).Real());
}

}  // namespace

void ksl_Object_obj_wormBody_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wormBody_Create_0");
    code.Line(1);
    code.Set(slot::maxCoords, 8.0);
    code.Line(2);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::maxCoords)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        SetAt(code, slot::XX, i, x);
        SetAt(code, slot::QM, i, y);
        SetAt(code, slot::shadow_body, i, code.Call(fn::instance_create, x, y, game_object::obj_shadowcaster_8).Real());
    }
    code.Line(6);
    const bool thirdRoom = Real_Equal(code.BuiltinReal(var::room), game_room::room_brain_exploration_3);
    const int32_t headCaster = thirdRoom ? game_object::obj_shadowcaster_8 : game_object::obj_shadowcaster_16;
    code.Set(slot::shadow_head, code.Call(fn::instance_create, x, y, headCaster).value);
    code.Line(7);
    Target_SetReal(code.Real(slot::shadow_head), slot::color, DarkGrey(code));
    Target_SetReal(code.Real(slot::shadow_head), slot::player, 1.0);
    code.Line(8);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 6.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double caster = At(code, slot::shadow_body, code.Real(slot::i));
        Target_SetReal(caster, slot::color, DarkGrey(code));
        Target_SetReal(caster, slot::player, 1.0);
        code.Call(fn::instance_deactivate_object, caster);
    }
    code.Line(13);
    code.Set(slot::lerpAmt, 0.2);
}

void ksl_Object_obj_wormBody_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wormBody_Step_0");
    code.Line(1);
    // With no head the points stay where they are rather than taking the undefined values its
    // position reads as.
    if (code.Call(fn::instance_exists, game_object::obj_player_worm).True()) {
        SetAt(code, slot::XX, kHeadPoint, pb::TargetBuiltin(game_object::obj_player_worm, var::x));
        SetAt(code, slot::QM, kHeadPoint, pb::TargetBuiltin(game_object::obj_player_worm, var::y));
    }
    code.Line(2);
    PlaceCaster(code.Real(slot::shadow_head), At(code, slot::XX, kHeadPoint), At(code, slot::QM, kHeadPoint));
    code.Line(3);
    for (code.Set(slot::i, kHeadPoint + 1.0); Real_Less(code.Real(slot::i), code.Real(slot::maxCoords));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        Follow(code, i, kSegmentGap);
        code.Line(7);
        PlaceCaster(At(code, slot::shadow_body, i), At(code, slot::XX, i), At(code, slot::QM, i));
    }
    code.Line(9);
    Follow(code, kHeadPoint + 1.0, kFirstGap);
}

void ksl_Object_obj_wormBody_Draw_0(CInstance*, CInstance*) {}
