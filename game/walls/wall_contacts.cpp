// The contact scripts of the square and circular walls and their paint effects. The controller's
// step calls a contact script for its current wall (i, xxx, qmy, w_type): the wall goes into the
// contact lists once for every body within reach (the head first, then the hard body), and the
// head paints it when it comes close enough. Only the head paints.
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

// Measured from the wall's corner at (xxx, qmy), not its centre, so it must cover the paint radius
// plus the wall's diagonal. With a size of 32 that is 64 + 45.3 = 109.3, below 128; a size above
// 45 could put a paintable wall outside this reach.
constexpr double kSquareReach = 128.0;
// The radius of a circle around the head that the square has to touch, so it counts to the nearest
// part of the wall and not to its corner.
constexpr double kPaintRadius = 64.0;
constexpr double kHardBodyReach = 128.0;

// The point measured from is whatever the controller put in xxx and qmy: the corner of a square
// wall, but the centre of a circular one.
double DistanceTo(GameCode& code, int32_t object)
{
    return code.Call(fn::point_distance, code.Real(slot::xxx), code.Real(slot::qmy), XOf(object), YOf(object)).Real();
}

// The two lists are parallel, so both appends belong together. Nothing checks for an earlier
// entry: a wall near the head and the hard body appears twice, and readers of the lists must
// expect that.
void ListCurrentWall(GameCode& code)
{
    Append(code, slot::collision, code.Real(slot::i));
    Append(code, slot::collision_type, code.Real(slot::w_type));
}

// Step 3 of every contact script: the hard body only joins the lists.
void ListForHardBody(GameCode& code)
{
    if (!code.True(slot::hardmode)) return;
    if (Real_Less(DistanceTo(code, obj::obj_gelShape_2), kHardBodyReach)) ListCurrentWall(code);
}

// The two circular walls: reach from the centre, every unpainted wall in reach is painted.
void CircleContact(GameCode& code, double headReach, GameScriptEntry paint)
{
    // The paint script comes in as a parameter because the two circles differ only in it and in
    // the reach.
    code.Line(1);
    // Returning here also keeps an entry that is not drawn out of the hard body's test.
    if (!Real_IsTrue(At(code, slot::draw, code.Real(slot::i)))) return;
    code.Line(2);
    if (Real_Less(DistanceTo(code, obj::obj_player), headReach)) {
        ListCurrentWall(code);
        // Listing comes before this test, so a painted wall still enters the contact lists.
        if (!Real_IsTrue(At(code, slot::painted, code.Real(slot::i)))) {
            code.Run(ksl_Script_wall_painted_control);
            // The type is read from the wall's list entry and handed on; the paint script uses it
            // as the shape of the fading copy.
            code.Run(paint, At(code, slot::wall_type, code.Real(slot::i)));
        }
    }
    code.Line(3);
    ListForHardBody(code);
}

// The paint effects the two circles share: sound first (each its own), then particles, a flash
// of the wall's size, a fading copy shaped by the wall's type, and the outline cleared.
void CirclePaintEffects(GameCode& code, double radius, double flashGrowMax, const ScriptValue& type)
{
    const double x = code.Real(slot::xxx);
    const double y = code.Real(slot::qmy);
    code.Line(2);
    code.Run(ksl_Script_particle_burst, x, y, radius, 8, Colour(palette::wallPaintedColor));
    code.Line(3);
    // The new instance's number is kept in a of self, and the three settings below find the flash
    // through it, so nothing may overwrite a in between.
    code.Set(slot::a, Create(code, x, y, obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, radius);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, flashGrowMax);
    code.Line(4);
    const double fade = Create(code, x, y, obj::obj_wallFade);
    Target_Set(fade, slot::shape, type);
    code.Line(5);
    // Clears the entry at i, so i must still name the wall being painted.
    Put(code, slot::outline, code.Real(slot::i), 0.0);
}

}  // namespace

void ksl_Script_wall32_controller_collisionList(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall32_controller_collisionList");
    code.Line(1);
    if (!Real_IsTrue(At(code, slot::draw, code.Real(slot::i)))) return;
    code.Line(2);
    // A coarse test on the corner; the exact shape test runs only for unpainted walls that pass
    // it.
    if (Real_Less(DistanceTo(code, obj::obj_player), kSquareReach)) {
        ListCurrentWall(code);
        if (!Real_IsTrue(At(code, slot::painted, code.Real(slot::i)))) {
            const double x = code.Real(slot::xxx);
            const double y = code.Real(slot::qmy);
            const double size = code.Real(slot::size);
            const double meets = code.Call(fn::rectangle_in_circle, x, y, x + size, y + size, XOf(obj::obj_player),
                                           YOf(obj::obj_player), kPaintRadius)
                                     .Real();
            // rectangle_in_circle gives 0 for no contact, 1 for a rectangle wholly inside and 2
            // for an overlap. Any nonzero result paints, so touching the edge is enough.
            if (!Real_IsZero(meets)) {
                code.Run(ksl_Script_wall_painted_control);
                code.Run(ksl_Script_wall32_paint);
            }
        }
    }
    code.Line(3);
    // Runs whether or not the head was in reach, so the hard body can list a wall on its own.
    ListForHardBody(code);
}

void ksl_Script_circWall64_controller_collisionList(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall64_controller_collisionList");
    // The circle has a radius of 32, so 96 lets the head paint it from 64 beyond its edge, the
    // same margin as the square's paint radius.
    CircleContact(code, 96.0, ksl_Script_circWall64_paint);
}

void ksl_Script_circWall128_controller_collisionList(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_circWall128_controller_collisionList");
    // The same margin for the larger circle: 128 less its radius of 64 is again 64.
    CircleContact(code, 128.0, ksl_Script_circWall128_paint);
}

void ksl_Script_wall32_paint(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall32_paint");
    code.Line(1);
    // The wall's group is stored in _group first, because the group's animation type below is
    // looked up by it.
    code.Set(slot::_group, At(code, slot::group, code.Real(slot::i)));
    code.Line(2);
    if (Real_TruncateToInt32(Group(code, slot::group_anim_type, code.Real(slot::_group))) == 1) {
        // In this room a wall of such a group is painted without a sound: the blips belong to the
        // other animation types.
        if (!Real_Equal(code.BuiltinReal(game_variable::room), game_room::room_trapped1)) {
            // The chord starts only when it is not already sounding, so several walls painted
            // close together share one. The hum below has no such test and starts for every wall.
            if (!code.Call(fn::audio_is_playing, snd::snd_levelcomplete_chord_6).True()) {
                code.Set(slot::h, code.Call(fn::audio_play_sound, snd::snd_levelcomplete_chord_6, 5, false).value);
                code.Call(fn::audio_sound_gain, code.Var(slot::h), 0.7, 0);
            }
            code.Set(slot::j, code.Call(fn::audio_play_sound, snd::snd_hum_low, 0, false).value);
            // Each hum gets its own random volume; the last argument, 0, is the fade time, so the
            // change is immediate.
            code.Call(fn::audio_sound_gain, code.Var(slot::j), code.Call(fn::random_range, 0.5, 0.75), 0);
        }
    } else {
        code.Set(slot::d, code.Call(fn::choose, snd::snd_blipBlop1, snd::snd_blipBlop2, snd::snd_blipBlop3,
                                    snd::snd_blipBlop4, snd::snd_blipBlop5, snd::snd_blipBlop6, snd::snd_blipBlop7,
                                    snd::snd_blipBlop8)
                              .value);
        code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::d), 50, false).value);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.75, 2));
    }
    // xxx and qmy are the corner, so half the size is added for the bursts: a wall of size 32 at
    // (64, 96) bursts at (80, 112).
    const double centreX = code.Real(slot::xxx) + code.Real(slot::size) * 0.5;
    const double centreY = code.Real(slot::qmy) + code.Real(slot::size) * 0.5;
    code.Line(3);
    code.Run(ksl_Script_particle_burst, centreX, centreY, 16, 8, Colour(palette::player1Color));
    code.Line(4);
    // The fading copy is placed at the corner, not the centre, and is given no shape, unlike those
    // of the circles and triangles.
    Create(code, code.Real(slot::xxx), code.Real(slot::qmy), obj::obj_wallFade);
    code.Line(5);
    code.Run(ksl_Script_particle_burst_square, centreX, centreY, 0.35, Colour(palette::player1Color));
    code.Line(6);
    Put(code, slot::outline, code.Real(slot::i), 0.0);
}

void ksl_Script_circWall64_paint(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_circWall64_paint");
    code.Line(1);
    // The handle is not kept, because nothing adjusts this sound after it starts.
    code.Call(fn::audio_play_sound,
              code.Call(fn::choose, snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler3, snd::snd_rattler4,
                        snd::snd_rattler5, snd::snd_rattler6),
              6, false);
    CirclePaintEffects(code, 32.0, 7.0, *argument[0]);
}

void ksl_Script_circWall128_paint(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_circWall128_paint");
    code.Line(1);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, snd::snd_elecRattle, 5, false).value);
    // The radius serves the burst and the flash's starting size alike. The flash's growMax is 6
    // here against 7 for the smaller circle.
    CirclePaintEffects(code, 64.0, 6.0, *argument[0]);
}
