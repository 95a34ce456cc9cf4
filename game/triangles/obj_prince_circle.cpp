// obj_prince_circle: a filled 48-sided polygon that sheds a side at a time, with a rising blip,
// down to a triangle of radius 1, locks, then grows back as a slowly turning triangle on every
// second step until its side count is full again. It never moves or ends itself.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/triangles/triangle_assets.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;

constexpr double kPrimitiveLineStrip = 3;
constexpr double kPrimitiveTriangleFan = 6;
// Vertex 0 of the first polygon at the top, so the locked triangle points up; every later pass
// turns `j` by whole turns.
constexpr double kFirstVertexAngle = 270;

// vertex_x[i], vertex_y[i] := the point `len` from the centre at `angle` degrees. The y offset is
// subtracted, so the angles run clockwise on screen.
void PlaceVertex(GameCode& code, double angle)
{
    // The index and the distance come from the instance slots i and len, not from arguments, so a
    // caller must set both first; PlacePolygon and GrowthStep each copy length into len before
    // their loops.
    const int32_t index = Element(code.Real(slot::i));
    const double len = code.Real(slot::len);
    Cell_SetElement(code.Var(slot::vertex_x), index,
                    code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, len, angle).Real());
    // lengthdir_y already counts downwards as positive: with len 250 at 270 degrees it gives 250,
    // and y - 250 is the top of the polygon.
    Cell_SetElement(code.Var(slot::vertex_y), index,
                    code.BuiltinReal(var::y) - code.Call(fn::lengthdir_y, len, angle).Real());
}

// len := length; the first `count` vertices placed a whole turn round from `j`.
void PlacePolygon(GameCode& code, double count)
{
    code.Set(slot::len, code.Var(slot::length));
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1)) {
        PlaceVertex(code, code.Real(slot::j));
        // The step divides by sides, not by count, so j ends a whole turn on because both callers
        // pass a count equal to sides. With 48 sides each vertex is 7.5 degrees on from the last.
        code.Set(slot::j, code.Real(slot::j) + 360 / code.Real(slot::sides));
    }
}

// Begins a primitive and runs through vertices 0 to count - 1 and back to vertex 0.
void DrawClosedFigure(GameCode& code, double kind, double count)
{
    // The loop counter is the instance slot i, the same one the placing loops use, so no caller
    // may keep a value in it across this call.
    code.Call(fn::draw_primitive_begin, kind);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), count); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const int32_t index = Element(code.Real(slot::i));
        code.Call(fn::draw_vertex, Cell_Element(code.Var(slot::vertex_x), index),
                  Cell_Element(code.Var(slot::vertex_y), index));
    }
    // The repeated vertex 0 closes the outline: a line strip through three corners alone has two
    // edges. For the fan it adds a triangle without area, so both kinds can share the loop.
    code.Call(fn::draw_vertex, Cell_Element(code.Var(slot::vertex_x), Element(0)),
              Cell_Element(code.Var(slot::vertex_y), Element(0)));
    code.Call(fn::draw_primitive_end);
}

// Takes one side off and rebuilds the whole polygon. From 48 sides it takes 45 calls to reach 3,
// and the amounts divided by max_min_diff (45) are spread over those calls.
void SideStep(GameCode& code)
{
    code.Line(9);
    // The wait grows by 3 / 45 of a step per side, 3 steps over the whole run. At a room speed of
    // 60 it goes from 6 to 9.
    code.Set(slot::count_end, code.Real(slot::count_end) + 3 / code.Real(slot::max_min_diff));
    code.Line(10);
    code.Set(slot::sides, code.Real(slot::sides) - 1);
    const HeldValue blip = code.Call(fn::audio_play_sound, code.Var(slot::snd), 10, false);
    // The pitch goes to the handle of this one playing, so blips still sounding keep theirs.
    code.Call(fn::audio_sound_pitch, blip, code.Var(slot::pitch));
    code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitch_change) / code.Real(slot::max_min_diff));
    // pitch_2 is not heard while sides are shed. It is wound up here by pitch_change_2 in total so
    // that GrowthStep can bring it down again by the same shares.
    code.Set(slot::pitch_2, code.Real(slot::pitch_2) + code.Real(slot::pitch_change_2) / code.Real(slot::max_min_diff));
    code.Line(11);
    // The call that brings sides from 4 to 3 is the one that locks. The lock is not cleared again,
    // so this function does not run after it.
    if (Real_Less(code.Real(slot::sides), 4)) {
        code.Set(slot::sides, 3.0);
        code.Set(slot::triangle_lock, 1.0);
        // count is zeroed in both branches: before the lock it times the next side, and at the
        // lock it makes growth wait until count has passed count_end again.
        code.Set(slot::count, 0.0);
        code.Call(fn::audio_play_sound, code.Var(slot::snd_low), 10, false);
    } else {
        code.Set(slot::count, 0.0);
    }
    code.Line(12);
    // Each call takes 249 / 45, about 5.53, off the radius, so the 45th leaves 250 - 249 = 1.
    code.Set(slot::length,
             code.Real(slot::length) - code.Real(slot::length_max_min_diff) / code.Real(slot::max_min_diff));
    code.Line(13);
    // This has to follow the changes to sides and length, since both are read while the vertices
    // are placed.
    PlacePolygon(code, code.Real(slot::sides));
}

// Raises sides as a plain progress counter while placing just three vertices. It runs 45 times,
// from 3 up to max_sides, and leaves count alone so that the caller's even-count test keeps its
// rhythm.
void GrowthStep(GameCode& code)
{
    const double lengthStep = code.Real(slot::length_max_min_diff) / code.Real(slot::max_min_diff);
    code.Line(16);
    code.Set(slot::sides, code.Real(slot::sides) + 1);
    code.Line(17);
    const HeldValue second = code.Call(fn::audio_play_sound, code.Var(slot::snd_2), 10, false);
    code.Call(fn::audio_sound_pitch, second, code.Var(slot::pitch_2));
    code.Set(slot::pitch_2, code.Real(slot::pitch_2) - code.Real(slot::pitch_change_2) / code.Real(slot::max_min_diff));
    code.Line(18);
    code.Set(slot::length, code.Real(slot::length) + lengthStep);
    code.Line(19);
    const HeldValue blip = code.Call(fn::audio_play_sound, code.Var(slot::snd), 10, false);
    code.Call(fn::audio_sound_pitch, blip, code.Var(slot::pitch));
    // A random sign makes the blip's pitch wander up or down by one share, where the pitch of the
    // second sound falls steadily.
    const double way = code.Call(fn::choose, -1, 1).Real();
    code.Set(slot::pitch, code.Real(slot::pitch) - (code.Real(slot::pitch_change) / code.Real(slot::max_min_diff)) * way);
    code.Line(20);
    code.Call(fn::audio_sound_gain, blip, 0.3, 0);
    code.Call(fn::audio_sound_gain, second, 0.4, 0);
    code.Line(21);
    // Together with the addition above, the radius gains 1.4 shares a call, about 7.75. After 45
    // calls it is near 350, larger than the 250 it began with.
    code.Set(slot::length, code.Real(slot::length) + lengthStep / 2.5);
    code.Line(22);
    code.Set(slot::len, code.Var(slot::length));
    code.Line(23);
    code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_increment));
    // The two wraps keep rot strictly between -360 and 360, whichever sign rot_increment has.
    if (!Real_Less(code.Real(slot::rot), 360)) code.Set(slot::rot, code.Real(slot::rot) - 360);
    if (!Real_Above(code.Real(slot::rot), -360)) code.Set(slot::rot, code.Real(slot::rot) + 360);
    code.Line(24);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 3); code.Set(slot::i, code.Real(slot::i) + 1)) {
        // rot is added to the angle but not stored in j, which moves by exactly 3 * 120 = 360. The
        // turn therefore comes from rot alone: 60.025 degrees on the first call, then 0.025 more
        // each time.
        PlaceVertex(code, code.Real(slot::j) + code.Real(slot::rot));
        code.Set(slot::j, code.Real(slot::j) + 120);
    }
}

}  // namespace

void ksl_Object_obj_prince_circle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_prince_circle_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::snd, double(game_sound::snd_blipBlop1));
    code.Set(slot::snd_2, double(triangle_asset::snd_orb64));
    code.Set(slot::snd_low, code.Call(fn::choose, game_sound::snd_highG, game_sound::snd_highB).value);
    code.Line(2);
    code.Set(slot::pitch_start, code.Call(fn::random_range, 1, 1.25).value);
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    code.Set(slot::pitch_change, code.Call(fn::random_range, 0.25, 2).value);
    code.Set(slot::pitch_start_2, code.Call(fn::random_range, 0.5, 0.8).value);
    code.Set(slot::pitch_2, code.Var(slot::pitch_start_2));
    code.Set(slot::pitch_change_2, code.Call(fn::random_range, 0.5, 3).value);
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Set(slot::triangle_lock, 0.0);
    code.Set(slot::count_end_min, roomSpeed / 10);
    code.Set(slot::count_end, code.Var(slot::count_end_min));
    code.Line(4);
    code.Set(slot::max_sides, 48.0);
    code.Set(slot::min_sides, 3.0);
    // The side count and the radius span are both divided by this 45, which is what makes them
    // finish together. A change to either side limit changes the pace of sound, wait and size as
    // well.
    code.Set(slot::max_min_diff, code.Real(slot::max_sides) - code.Real(slot::min_sides));
    code.Set(slot::sides, code.Var(slot::max_sides));
    code.Set(slot::length_max, 250.0);
    code.Set(slot::length_min, 1.0);
    code.Set(slot::length_max_min_diff, code.Real(slot::length_max) - code.Real(slot::length_min));
    code.Set(slot::length, code.Var(slot::length_max));
    code.Set(slot::rot, 60.0);
    code.Set(slot::rot_increment, 0.025);
    code.Set(slot::j, kFirstVertexAngle);
    code.Line(5);
    // Needs sides, length and j from the lines above. It fills both vertex arrays, so a draw
    // before the first side is shed has all 48 points.
    PlacePolygon(code, code.Real(slot::max_sides));
    code.Line(6);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Set(slot::line_drawing, code.Call(fn::instance_create, x, y, obj::obj_line_drawing).value);
    // The drawer's create event has already run inside instance_create, so it cannot have seen the
    // ID or the alpha written here.
    Target_SetReal(code.Real(slot::line_drawing), slot::ID, code.BuiltinReal(var::id));
    Target_SetReal(code.Real(slot::line_drawing), slot::surface_alpha, 0.3);
}

void ksl_Object_obj_prince_circle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_prince_circle_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1);
    code.Line(2);
    // After 25 seconds count falls back to 4 seconds' worth rather than to 0, which keeps it above
    // count_end: at a room speed of 60, 1500 becomes 240 against 9.
    if (!Real_Less(code.Real(slot::count), roomSpeed * 25)) code.Set(slot::count, roomSpeed * 4);
    code.Line(7);
    if (!code.True(slot::triangle_lock)) {
        code.Line(8);
        if (Real_Above(code.Real(slot::count), code.Real(slot::count_end))) SideStep(code);
    }
    code.Line(14);
    // SideStep may have set the lock a moment ago in this same step. count is then 0 and fails the
    // test below, so growth does not start at once.
    if (code.True(slot::triangle_lock)) {
        code.Line(15);
        // At a room speed of 60 count_end is about 9 by now, so growth runs on counts 10, 12 and
        // so on up to 98, when sides reaches 48 and the second condition stops it.
        if (Real_Above(code.Real(slot::count), code.Real(slot::count_end)) &&
            Real_Less(code.Real(slot::sides), code.Real(slot::max_sides)) &&
            Real_IsZero(std::fmod(code.Real(slot::count), 2.0)))
            GrowthStep(code);
    }
}

void ksl_Object_obj_prince_circle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_prince_circle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_blend_mode, 0);
    // Once locked, sides climbs towards 48 again but just vertices 0 to 2 are placed anew; the
    // rest still hold points of earlier polygons and must not be drawn.
    const double corners = code.True(slot::triangle_lock) ? 3 : code.Real(slot::sides);
    code.Line(2);
    code.Call(fn::draw_set_colour, Colour(palette::dots_lines_bgColor));
    // The fill goes first so that the outline drawn after it stays visible on top.
    DrawClosedFigure(code, kPrimitiveTriangleFan, corners);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::dots_lines_color));
    DrawClosedFigure(code, kPrimitiveLineStrip, corners);
    code.Line(4);
    // The event draws in blend mode 0 and hands over with the game's own mode set, for whatever is
    // drawn next.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
}
