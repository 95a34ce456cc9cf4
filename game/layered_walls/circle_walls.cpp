/*
 * Runs the shared events of the circular walls, with CircleWallKind supplying size and style.
 * Creation hides the wall and clears painted and drawn. Its first draw after becoming visible lays
 * particles and a flash and may play a rattle, with drawn keeping that to one time; each draw then
 * paints the circle in the colour that painted selects. Destruction gives a second burst, larger
 * when the game state is "complete".
 */
#include "game/layered_walls/circle_walls.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;

constexpr double kNewCircleRadius = 32.0;
constexpr double kAppearanceChance = 500.0;   // of irandom(1000)
constexpr double kAppearancePriority = 5.0;

}  // namespace

// choose picks one of its arguments at random, so the six rattles are equally likely.
HeldValue CircleWall_Rattle(GameCode& code)
{
    return code.Call(fn::choose, snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler4, snd::snd_rattler5, snd::snd_rattler6,
                     snd::snd_rattler3);
}

void CircleWall_Create(const CircleWallKind& kind, GameCode& code)
{
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::painted, 0.0);
    code.Set(slot::drawn, 0.0);
    code.Line(3);
    code.SetBuiltin(var::visible, 0.0);
    // Taken at creation: drawing reads the wall's own outline, so a later change of the global
    // does not reach walls that already exist.
    code.Set(slot::outline, Global_Cell(global::outline_walls));
    // A kind with radius 0 leaves rad alone. Unless it is a newCircle, which draws at a fixed 32,
    // rad must then get its value some other way before the first draw.
    if (kind.radius > 0.0) {
        code.Line(4);
        code.Set(slot::rad, kind.radius);
    }
}

void CircleWall_Destroy(const CircleWallKind& kind, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    const WallPoint at{code.BuiltinReal(var::x), code.BuiltinReal(var::y)};
    code.Line(1);
    Wall_Particles(code, at);
    code.Line(2);
    code.Set(slot::a, code.Call(fn::instance_create, at.x, at.y, obj::obj_flashCircle).value);
    code.Line(3);
    // At "complete" the flash may grow to 21 instead of 7, and depth -20 brings it forward, since
    // GameMaker draws lower depths on top.
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) {
        With(code, code.Real(slot::a), [&] {
            code.SetBuiltin(var::depth, -20.0);
            code.Set(slot::size, kind.flashSize);
            code.Set(slot::growRate, 1.0);
            code.Set(slot::growMax, 21.0);
        });
    } else {
        With(code, code.Real(slot::a), [&] {
            code.Set(slot::size, kind.flashSize);
            code.Set(slot::growRate, 1.0);
            code.Set(slot::growMax, 7.0);
        });
    }
}

void CircleWall_Draw(const CircleWallKind& kind, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    const WallPoint at{code.BuiltinReal(var::x), code.BuiltinReal(var::y)};
    code.Line(1);
    if (!code.True(slot::drawn)) {
        Wall_Particles(code, at);
        code.Set(slot::a, code.Call(fn::instance_create, at.x, at.y, obj::obj_flashCircle).value);
        // The settings go to the new flash, whose id is in a, not to the wall.
        With(code, code.Real(slot::a), [&] {
            code.Set(slot::size, kind.flashSize);
            code.Set(slot::growRate, 1.0);
            code.Set(slot::growMax, 7.0);
        });
        code.Set(slot::drawn, 1.0);
        code.Set(slot::f, code.Call(fn::irandom, 1000).value);
        // 0 to 500 out of 0 to 1000 pass, so about half of the walls make a sound when they
        // appear.
        if (!Real_Above(code.Real(slot::f), kAppearanceChance)) {
            if (kind.newCircle)
                code.Call(fn::audio_play_sound, CircleWall_Rattle(code), kAppearancePriority, false);
            else
                code.Call(fn::audio_play_sound, snd::snd_rattler3, kAppearancePriority, false);
        }
    }
    code.Line(2);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + (code.True(slot::painted) ? palette::wallPaintedColor
                                                                                                : palette::wallColor)));
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    const double radius = kind.newCircle ? kNewCircleRadius : code.Real(slot::rad);
    // The last argument chooses between an outline (true) and a filled circle.
    code.Call(fn::draw_circle, at.x, at.y, radius, code.Var(slot::outline));
    code.Line(5);
    // The wall's own alpha was set above and would carry over to whatever is drawn next.
    code.Call(fn::draw_set_alpha, 1);
}

void CircleWall_Inherited(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
}
