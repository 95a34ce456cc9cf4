// obj_paintpath: a wall's path of points that lays itself out one point a step and is then painted
// back, from its last point to its first, by the gel body's head; once every point is painted it
// bursts, shoots and is destroyed, which counts as one enemy of its wall group gone.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "core/counted_array.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

// The point arrays are cleared for this many points at creation; a longer path's spawn writes past
// them, and the arrays grow with it.
constexpr int32_t kArrayLength = 4096;
// These two are GameMaker's own primitive kinds, pr_linestrip and pr_trianglefan, passed straight
// to draw_primitive_begin.
constexpr int32_t kLineStrip = 3;
constexpr int32_t kTriangleFan = 6;

// Inside this namespace the name hides the global Element that builds an index, which is why that
// one is written with a leading ::.
double Element(GameCode& code, int32_t slot, double index)
{
    const int32_t column = Real_TruncateToInt32(index);
    // A point past the creation's clearing (a path longer than kArrayLength that the spawn has not
    // written there) reads as the clearing leaves one: 0.
    const ScriptValue& cell = code.Var(slot);
    // A slot that holds no array, a null array or one without rows counts as length 0, so the read
    // below gives 0 instead of touching missing storage. The lower end is not checked: callers
    // must pass an index of 0 or more.
    const int32_t length = cell.Is(ValueKind::Array) && cell.arr != nullptr && cell.arr->rowCount > 0 ? cell.arr->rows[0].length : 0;
    if (column >= length) return 0.0;
    return Cell_ElementReal(code.Var(slot), ::Element(double(column)));
}
void SetElement(GameCode& code, int32_t slot, double index, double value)
{
    Cell_SetElement(code.Var(slot), ::Element(double(Real_TruncateToInt32(index))), value);
}

// A fading diamond outline in the player's colour on point i.
void GrowFade(GameCode& code, double x, double y)
{
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_wall_growfade).value);
    Target_SetReal(code.Real(slot::a), slot::shape, 7.0);
    // The size is twice the half-width of an unpainted diamond: a length of 8 gives 16.
    Target_SetReal(code.Real(slot::a), slot::size, code.Real(slot::length) * 2.0);
}

// The corners run right, top, left, bottom at distance h from the centre. A triangle fan fills the
// shape from these four, but a line strip needs the first corner again to draw its last side,
// hence closed.
void Diamond(GameCode& code, int32_t kind, double x, double y, double h, bool closed)
{
    code.Call(fn::draw_primitive_begin, kind);
    code.Call(fn::draw_vertex, x + h, y);
    code.Call(fn::draw_vertex, x, y - h);
    code.Call(fn::draw_vertex, x - h, y);
    code.Call(fn::draw_vertex, x, y + h);
    if (closed) code.Call(fn::draw_vertex, x + h, y);
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_paintpath_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Create_0");
    code.Line(1);
    code.Set(slot::max_path, 0.0);
    code.Set(slot::spawned, 0.0);
    code.Line(2);
    // The four arrays run in parallel: one index gives a point's x in xx, its y in qm, whether it
    // is still unpainted in active, and whether it has been laid out in draw.
    for (int32_t n = 0; n < kArrayLength; ++n)
        for (int32_t array : {slot::xx, slot::qm, slot::active, slot::draw}) SetElement(code, array, n, 0.0);
    code.Line(9);
    code.Set(slot::num, 0.0);
    // Must start above zero. Step takes zero or less as fully painted and would begin the final
    // burst on the first step.
    code.Set(slot::active_num, 999.0);
    code.Set(slot::spawn_spot, 0.0);
    code.Set(slot::length, 8.0);
    code.Set(slot::length_small, 2.0);
    code.Set(slot::coll_dist, 96.0);
    code.Set(slot::coll_active, 0.0);
    code.Set(slot::pitch, 1.0);
    code.Set(slot::pitch_increment, 0.1);
    code.Set(slot::pitch_range, 2.0);
    code.Set(slot::active_grow, 0.0);
    code.Set(slot::active_grow_alpha, 1.0);
    code.Set(slot::active_grow_max, 20.0);
    code.Set(slot::destroy, 0.0);
}

// The stages stand in reverse order of a path's life: painting, the final burst, the pulse, then
// the layout. Since the layout comes last, the coll_active it sets opens painting on the following
// step. With three points, steps 1 to 3 lay them out, step 4 sets the flag and step 5 can paint.
void ksl_Object_obj_paintpath_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Step_0");
    const double colour = Colour(palette::player1Color);
    code.Line(1);
    // The existence test comes first because the head's position is read below.
    if (code.Call(fn::instance_exists, obj::obj_player).True() && Real_Above(code.Real(slot::active_num), 0.0) &&
        Real_TruncateToInt32(code.Real(slot::coll_active)) > 0) {
        code.Line(2);
        // Only the last unpainted point can be hit, and at most one a step, so the path has to be
        // followed in order. With active_num at 5, point 4 is tested, and painting it leaves 4.
        code.Set(slot::i, code.Real(slot::active_num) - 1.0);
        const double px = Target_GetBuiltin(obj::obj_player, var::x).Real();
        const double py = Target_GetBuiltin(obj::obj_player, var::y).Real();
        const double x = Element(code, slot::xx, code.Real(slot::i));
        const double y = Element(code, slot::qm, code.Real(slot::i));
        code.Line(3);
        if (Real_Less(code.Call(fn::point_distance, x, y, px, py).Real(), code.Real(slot::coll_dist))) {
            code.Line(4);
            // Clearing the flag makes Draw show this point at the small size.
            SetElement(code, slot::active, code.Real(slot::i), 0.0);
            code.Line(5);
            code.Run(ksl_Script_particle_burst, x, y, 4, 8, colour);
            code.Line(6);
            GrowFade(code, x, y);
            code.Line(8);
            code.Set(slot::active_num, code.Real(slot::active_num) - 1.0);
            code.Line(9);
            // Painting climbs in pitch, 0.1 a point from 1, so the tenth point plays at 2.0.
            code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitch_increment));
            code.Line(10);
            code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 5, false).value);
            // The pitch goes to the playing sound that audio_play_sound returned, not to the
            // asset, so blips that overlap keep their own pitch.
            code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Var(slot::pitch));
        }
    }
    code.Line(14);
    // The destroy flag lets this block run once. Without it the alarm would be armed afresh on
    // each step and never run down.
    if (!Real_Above(code.Real(slot::active_num), 0.0) && !code.True(slot::destroy)) {
        code.Line(15);
        code.Set(slot::destroy, 1.0);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.5, ::Element(0));
        code.Line(16);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_path));
             code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            code.Line(17);
            // A coin toss per point, so about half of the path bursts.
            if (code.Call(fn::choose, 0, 1).True()) {
                const double x = Element(code, slot::xx, code.Real(slot::i));
                const double y = Element(code, slot::qm, code.Real(slot::i));
                code.Line(18);
                code.Run(ksl_Script_particle_burst, x, y, 4, 4, colour);
                code.Line(19);
                GrowFade(code, x, y);
            }
        }
    }
    code.Line(24);
    if (code.True(slot::coll_active)) {
        code.Line(25);
        if (Real_Less(code.Real(slot::active_grow), code.Real(slot::active_grow_max))) {
            // The outline grows to its maximum in about 120 steps, 20 / 120 a step, while alpha
            // drops by 1/120, so it has faded out as it reaches full size. A new maximum keeps the
            // timing, but a new step count must be changed in both lines.
            code.Set(slot::active_grow, code.Real(slot::active_grow) + code.Real(slot::active_grow_max) / 120.0);
            code.Set(slot::active_grow_alpha, code.Real(slot::active_grow_alpha) - 0.00833333333333333);
        } else {
            code.Line(28);
            code.Set(slot::active_grow, 0.0);
            code.Set(slot::active_grow_alpha, 1.0);
        }
    }
    code.Line(31);
    if (code.True(slot::spawned)) {
        code.Line(32);
        // One point is laid out per step once spawned is set. max_path must hold the number of
        // points by then, or the layout ends early.
        if (Real_Less(code.Real(slot::num), code.Real(slot::max_path))) {
            const double num = code.Real(slot::num);
            code.Line(33);
            SetElement(code, slot::draw, num, 1.0);
            code.Line(34);
            code.Run(ksl_Script_particle_burst, Element(code, slot::xx, num), Element(code, slot::qm, num), 4, 4, colour);
            code.Line(35);
            code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 5, false).value);
            const double range = code.Real(slot::pitch_range);
            // The pitch falls as the path is laid out. With ten points and a range of 2 it goes
            // from 3.0 at point 0 through 2.0 at point 5 to 1.2 at point 9. max_path cannot be
            // zero here, since num starts at 0 and is below it.
            code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 1.0 + range - num * range / code.Real(slot::max_path));
            code.Line(36);
            code.Set(slot::num, num + 1.0);
        } else {
            code.Line(38);
            code.Set(slot::coll_active, 1.0);
        }
    }
}

void ksl_Object_obj_paintpath_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Alarm_0");
    code.Line(1);
    // Thirty-six fireworks at 10 degree spacing make a full circle around the place where the path
    // was created. Direction and speed are set after creation so that they override the fireworks'
    // own Create event.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 36.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(2);
        code.Set(slot::a, code.Call(fn::instance_create, code.Builtin(var::xstart), code.Builtin(var::ystart), obj::obj_fireworks).value);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::direction, code.Real(slot::i) * 10.0);
        enemy_code::Target_SetBuiltinReal(code.Real(slot::a), var::speed, 10.0);
    }
    code.Line(5);
    // The instance lives on for another tenth of a second. At a room speed of 60 that is 30 steps
    // to this alarm and 6 more to the next, where it is destroyed.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.1, ::Element(1));
}

void ksl_Object_obj_paintpath_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Alarm_1");
    code.Line(1);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_gunshotLow, 10, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 2);
    code.Line(2);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_paintpath_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Destroy_0");
    code.Line(1);
    code.Run(ksl_Script_enemy_wall_destroy_logic);
    code.Line(2);
    code.Set(slot::f, code.Call(fn::instance_create, code.Builtin(var::x), code.Builtin(var::y), obj::obj_screenShake).value);
    // Writes the shake's own alarm 0, not this instance's, once its Create event has run.
    enemy_code::Target_SetBuiltinReal(code.Real(slot::f), var::alarm, 20, ::Element(0));
    code.Line(3);
    path_enemy::WhiteFlashRings(code);
}

void ksl_Object_obj_paintpath_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_paintpath_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    // Alpha is global draw state and the pulse at the end of this event lowers it, so it is put
    // back to 1 before the diamonds.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_path));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Line(3);
        if (!Real_IsTrue(Element(code, slot::draw, i))) continue;
        // Half-width 8 while unpainted, 2 once painted.
        const double h = Real_IsTrue(Element(code, slot::active, i)) ? code.Real(slot::length) : code.Real(slot::length_small);
        code.Line(4);
        Diamond(code, kTriangleFan, Element(code, slot::xx, i), Element(code, slot::qm, i), h, false);
    }
    code.Line(14);
    // The pulse marks the point to be painted next. It needs an index above 0, so it is not drawn
    // when point 0 is the one left.
    if (code.True(slot::coll_active) && Real_Above(code.Real(slot::active_num) - 1.0, 0.0)) {
        code.Line(15);
        code.Call(fn::draw_set_alpha, code.Var(slot::active_grow_alpha));
        code.Set(slot::i, code.Real(slot::active_num) - 1.0);
        const double i = code.Real(slot::i);
        // Begins at the diamond's own edge, 8, and widens to about 28 before it starts over.
        const double r = code.Real(slot::length) + code.Real(slot::active_grow);
        code.Line(16);
        Diamond(code, kLineStrip, Element(code, slot::xx, i), Element(code, slot::qm, i), r, true);
    }
}
