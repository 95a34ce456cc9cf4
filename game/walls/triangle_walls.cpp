// The triangle walls of the controller (types 3 to 6, one per orientation, apex at the entry's
// point): the contact test, listing a triangle near a body and painting it when the head comes
// within 96 of its test point; the paint effects; and the exit animation.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace wall_code;

// Measured from the apex to the head or the hard body, and the test is strict: a wall exactly 256
// away is not listed.
constexpr double kListReach = 256.0;
// Measured from the test point, not the apex. The paint test sits inside the list test, and that
// loses nothing: a head under 96 from the test point is under 96 + 22 = 118 from the apex, well
// within 256.
constexpr double kPaintReach = 96.0;
// The drawn corners lie 45 from the apex, which puts them about 40 along the triangle's axis, so
// 22 lands a little past halfway. Type 3 opens downwards (y grows down), hence +22 in y; type 4
// opens upwards, hence -22.
constexpr double kTestPointOffset = 22.0;

struct Offset {
    double x, y;
};

// The test point inside the triangle, from its apex; other types test the apex itself.
Offset TestPoint(int32_t type)
{
    switch (type) {
    case 3: return {0, kTestPointOffset};
    case 4: return {0, -kTestPointOffset};
    case 5: return {kTestPointOffset, 0};
    case 6: return {-kTestPointOffset, 0};
    default: return {0, 0};
    }
}

// Both lists must grow together, since the same position in each describes one wall. The entry
// comes from i and w_type of self, so the controller must still be on this wall.
void ListCurrentWall(GameCode& code)
{
    Append(code, slot::collision, code.Real(slot::i));
    Append(code, slot::collision_type, code.Real(slot::w_type));
}

double DistanceFrom(GameCode& code, double x, double y, int32_t object)
{
    return code.Call(fn::point_distance, x, y, XOf(object), YOf(object)).Real();
}

}  // namespace

void ksl_Script_tri_controller_collisionList(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_tri_controller_collisionList");
    code.Line(1);
    const Offset offset = TestPoint(Real_TruncateToInt32(Cell_Real(*argument[0])));
    code.Line(2);
    // An entry whose draw is 0 skips the hard body's test below as well.
    if (!Real_IsTrue(At(code, slot::draw, code.Real(slot::i)))) return;
    const double x = code.Real(slot::xxx);
    const double y = code.Real(slot::qmy);
    code.Line(3);
    if (Real_Less(DistanceFrom(code, x, y, obj::obj_player), kListReach)) {
        ListCurrentWall(code);
        // A painted wall is still listed on each call in reach; only the painting is skipped.
        if (!Real_IsTrue(At(code, slot::painted, code.Real(slot::i))) &&
            Real_Less(DistanceFrom(code, x + offset.x, y + offset.y, obj::obj_player), kPaintReach)) {
            code.Run(ksl_Script_wall_painted_control);
            code.Run(ksl_Script_tri_wall_paint, *argument[0]);
            // Unlike the square and circular walls, a triangle plays its exit animation when it is
            // painted. The group teardown accordingly leaves triangles out, while the level-end
            // teardown includes them.
            code.Run(ksl_Script_tri_wall_destroy_animation, code.Real(slot::i), *argument[0]);
        }
    }
    code.Line(4);
    // This does not look at what the head's test did, so a wall near both bodies is listed twice.
    if (code.True(slot::hardmode) && Real_Less(DistanceFrom(code, x, y, obj::obj_gelShape_2), kListReach))
        ListCurrentWall(code);
}

void ksl_Script_tri_wall_paint(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_tri_wall_paint");
    code.Line(1);
    code.Run(ksl_Script_particle_burst, code.Real(slot::xxx), code.Real(slot::qmy), 16, 4, Colour(palette::player1Color));
    code.Line(2);
    code.Set(slot::d, code.Call(fn::choose, snd::snd_blipBlop1, snd::snd_blipBlop2, snd::snd_blipBlop3, snd::snd_blipBlop4,
                                snd::snd_blipBlop5, snd::snd_blipBlop6, snd::snd_blipBlop7, snd::snd_blipBlop8)
                          .value);
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::d), 50, false).value);
    code.Line(4);
    // The pitch goes on the handle that the play call returned, so it varies this one playback and
    // not the sound itself.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.75, 2));
    code.Line(5);
    const double fade = Create(code, code.Real(slot::xxx), code.Real(slot::qmy), obj::obj_wallFade);
    Target_Set(fade, slot::shape, *argument[0]);
    code.Line(6);
    Put(code, slot::outline, code.Real(slot::i), 0.0);
}

void ksl_Script_tri_wall_destroy_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_tri_wall_destroy_animation");
    code.Line(1);
    // The position is looked up by the index passed in, not taken from xxx and qmy, because the
    // level-end teardown also calls this for walls that are not the controller's current one.
    const double x = At(code, slot::xx, Cell_Real(*argument[0]));
    const double y = At(code, slot::qm, Cell_Real(*argument[0]));
    code.Line(2);
    code.Run(ksl_Script_particle_burst, x + 16, y + 16, 16, 4, Colour(palette::wallPaintedColor));
    code.Line(3);
    code.Set(slot::a, Create(code, x, y, obj::obj_wall_growfade));
    Target_Set(code.Real(slot::a), slot::shape, *argument[1]);
}
