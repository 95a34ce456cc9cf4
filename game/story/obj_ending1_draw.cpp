// obj_ending1's draw event, which alone shows the first ending: the heartbeat ring, the two
// shimmering circles, the white veil with its black disc, the drifting crosses, the two worms and
// the closing and opening veils; and its room end, which stops the heartbeat and the thunder.
#include <cmath>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_endings_assets.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace asset = endings_asset;
using namespace story_code;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
constexpr int32_t kLineStrip = 3;
constexpr int32_t kTriangleFan = 6;
// Held as a double so that i / kCircleVertices is a real division: vertex 50 lies at 90 degrees.
constexpr double kCircleVertices = 200;

// A flag as the "and" and "or" operands read it: truncated, set above 0.
bool TruncatedSet(GameCode& code, int32_t flag) { return std::trunc(code.Real(flag)) > 0; }

// A vertex at distance radius + random(rand_max) in each axis, x's draw first.
void JitteredVertex(GameCode& code, double cx, double cy, double radius, double angle)
{
    // rand_max must be set by the caller beforehand. The draw is never negative, so the jitter
    // only pushes outwards. Separate statements fix the order of the two draws, which C++ would
    // leave open between arguments of one call.
    const double jitterX = code.Call(fn::random, code.Real(slot::rand_max)).Real();
    const double vx = cx + code.Call(fn::lengthdir_x, radius + jitterX, angle).Real();
    const double jitterY = code.Call(fn::random, code.Real(slot::rand_max)).Real();
    const double vy = cy + code.Call(fn::lengthdir_y, radius + jitterY, angle).Real();
    code.Call(fn::draw_vertex, vx, vy);
}

// 200 vertices round (cx, cy), and for the outline one more at angle 0 that closes it.
void JitteredCircle(GameCode& code, double cx, double cy, double radius, int32_t kind, bool closed)
{
    code.Call(fn::draw_primitive_begin, kind);
    // The counter is the instance's own i, so this must not be called from inside another loop
    // that counts with slot::i.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kCircleVertices); code.Set(slot::i, code.Real(slot::i) + 1))
        JitteredVertex(code, cx, cy, radius, code.Real(slot::i) / kCircleVertices * 360);
    // The outline needs this point to join its end to its start; it takes fresh jitter, so the two
    // ends need not meet exactly. A triangle fan fills the shape without it, since its triangles
    // share vertex 0.
    if (closed) JitteredVertex(code, cx, cy, radius, 0);
    code.Call(fn::draw_primitive_end);
}

// The jitter of a circle: radius / 45 up to radius 120, beyond it radius / wide at least 2.666.
double Jitter(double radius, double wide)
{
    // Radius 90 gives 2 and radius 120 gives about 2.67. Just beyond 120, a wide of 30 jumps to
    // about 4, while a wide of 100 stays at 2.666 until the radius passes about 266.
    if (!Real_Above(radius, 120)) return radius / 45;
    const double jitter = radius / wide;
    return Real_Less(jitter, 2.6666) ? 2.666 : jitter;
}

// Fills the view with the colour and alpha in force, so the caller must set both first.
void ViewRectangle(GameCode& code)
{
    const double left = View(code, var::view_xview);
    const double top = View(code, var::view_yview);
    code.Call(fn::draw_rectangle, left, top, left + View(code, var::view_wview), top + View(code, var::view_hview), false);
}

// A plus sign of arm square_size round (square_x[i], square_y[i]), turned by square_rot[i].
void Cross(GameCode& code, double i)
{
    const double cx = At(code, slot::square_x, i);
    const double cy = At(code, slot::square_y, i);
    const double size = code.Real(slot::square_size);
    const double rot = At(code, slot::square_rot, i);
    // Gives the point at distance size from the centre in the given direction. Opposite directions
    // are paired below, so with a size of 7 each bar is 14 long and crosses the other in its
    // middle.
    const auto end = [&](double angle) {
        return std::pair{cx + code.Call(fn::lengthdir_x, size, angle).Real(), cy + code.Call(fn::lengthdir_y, size, angle).Real()};
    };
    const auto [ax, ay] = end(rot + 90);
    const auto [bx, by] = end(rot + 270);
    code.Call(fn::draw_line_width, ax, ay, bx, by, 3);
    const auto [cx2, cy2] = end(rot);
    const auto [dx, dy] = end(rot + 180);
    code.Call(fn::draw_line_width, cx2, cy2, dx, dy, 3);
}

// Joins point i to the next one, so i may be at most the last index minus one.
void WormSegment(GameCode& code, int32_t xs, int32_t ys, double i)
{
    code.Call(fn::draw_line_width, At(code, xs, i), At(code, ys, i), At(code, xs, i + 1), At(code, ys, i + 1), 3);
}

}  // namespace

// Later shapes cover earlier ones, so the order of the steps is the order of the layers. Colour
// and alpha carry over from one step to the next unless they are set again.
void ksl_Object_obj_ending1_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, code.Var(slot::heart_alpha));
    code.Call(fn::draw_circle, code.Var(slot::heart_x), code.Var(slot::heart_y),
              code.Real(slot::heart_length) + code.Real(slot::heart_grow), true);
    code.Line(2);
    // Without this the circles would take on the faint alpha of the ring.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(3);
    // The outline goes once Grow takes over. Between the merge and the slow growth rad_1 is 0, so
    // the jitter is 0 too and the circle shrinks to a point.
    if (!code.True(slot::growing)) {
        code.Set(slot::rand_max, Jitter(code.Real(slot::rad_1), 30));
        JitteredCircle(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad_1), kLineStrip, true);
    }
    code.Line(4);
    code.Set(slot::rand_max, Jitter(code.Real(slot::rad_2), 100));
    JitteredCircle(code, code.Real(slot::x2), code.Real(slot::y2), code.Real(slot::rad_2), kTriangleFan, false);
    code.Line(5);
    if (TruncatedSet(code, slot::growing) || TruncatedSet(code, slot::slow_grow)) {
        code.Line(6);
        code.Call(fn::draw_set_colour, kWhite);
        // The veil becomes opaque when rad_3 reaches 350, the same limit at which Grow sets up the
        // worms. At a rad_3 of 70 its alpha is 0.2.
        code.Call(fn::draw_set_alpha, code.Real(slot::rad_3) / 350);
        ViewRectangle(code);
        code.Line(7);
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_set_colour, kBlack);
        // The disc has a fixed jitter, whatever its radius.
        code.Set(slot::rand_max, 4.0);
        JitteredCircle(code, code.Real(slot::x2), code.Real(slot::y2), code.Real(slot::rad_3), kTriangleFan, false);
    }
    code.Line(8);
    // No colour is set for the crosses. growing is already on when phase_3 is raised, so they take
    // the black left by the disc and stand out against the white veil.
    if (code.True(slot::phase_3)) {
        const double fadeIn = 1 / (code.BuiltinReal(var::room_speed) * 4);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
             code.Set(slot::i, code.Real(slot::i) + 1)) {
            const double i = code.Real(slot::i);
            code.Line(9);
            // The fade advances here and not in the step event, so its pace follows the number of
            // draws. It takes four seconds from 0 to 1, or 240 draws at a room speed of 60.
            if (Real_Less(At(code, slot::square_alpha, i), 1)) Put(code, slot::square_alpha, i, At(code, slot::square_alpha, i) + fadeIn);
            code.Line(10);
            code.Call(fn::draw_set_alpha, At(code, slot::square_alpha, i));
            code.Line(11);
            Cross(code, i);
        }
    }
    code.Line(12);
    // phase_4 comes up a second before phase_3, so the worms stay hidden until alarm 1 has fired.
    if (TruncatedSet(code, slot::phase_4) && TruncatedSet(code, slot::phase_3)) {
        code.Line(13);
        code.Call(fn::draw_set_alpha, code.Var(slot::worm_alpha));
        code.Call(fn::draw_set_colour, kWhite);
        code.Line(14);
        // Element 0 of each trail is the worm's head, drawn as a small filled dot.
        code.Call(fn::draw_circle, At(code, slot::xx1, 0), At(code, slot::qm1, 0), 2.5, false);
        code.Call(fn::draw_circle, At(code, slot::xx2, 0), At(code, slot::qm2, 0), 2.5, false);
        code.Line(15);
        // Stops one short because each segment also reads point i + 1: with 240 points the last
        // segment joins 238 and 239.
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords) - 1);
             code.Set(slot::i, code.Real(slot::i) + 1)) {
            WormSegment(code, slot::xx1, slot::qm1, code.Real(slot::i));
            WormSegment(code, slot::xx2, slot::qm2, code.Real(slot::i));
        }
    }
    code.Line(16);
    if (code.True(slot::fading_out)) {
        code.Call(fn::draw_set_alpha, code.Var(slot::fading_out_alpha));
        code.Call(fn::draw_set_colour, kBlack);
        ViewRectangle(code);
    }
    code.Line(17);
    // The opening veil is drawn last so that it hides everything above, and it needs no flag
    // because its alpha has run down to about 0 once the fade-in is over.
    code.Call(fn::draw_set_alpha, code.Var(slot::fade_in_alpha));
    code.Call(fn::draw_set_colour, kBlack);
    ViewRectangle(code);
}

// A sound that is still playing carries on into the next room unless it is stopped here.
void ksl_Object_obj_ending1_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Other_5");
    code.Line(1);
    code.Call(fn::audio_stop_sound, asset::snd_heartbeat);
    // In this file asset means endings_asset, so the thunder, which belongs to story_asset, is
    // named in full.
    code.Call(fn::audio_stop_sound, story_asset::snd_thunder);
}
