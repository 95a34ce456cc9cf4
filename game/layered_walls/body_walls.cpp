/*
 * Runs the events of walls that start hidden and keep their state in the instance: painted, drawn
 * and fade are cleared at creation, and each is set to 1 by a later event. GameMaker runs no draw
 * event for an invisible instance, so the appearance effects wait for the first draw after the
 * wall becomes visible. Painting sets painted, shows the wall and lowers the counts of its layer
 * and group; later draws then use the painted colour. A projectile hit adds effects without
 * changing that state. BodyWallKind decides the shape, the paint sound and whether a hidden wall
 * can be painted.
 */
#include "game/layered_walls/body_walls.h"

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

constexpr double kTriangleFan = 6.0;
constexpr double kBlipChance = 500.0;   // of irandom(1000)

// Takes a palette position, so wallColor (5) reads the global at first_colour + 5. It is read
// afresh on each call, so a palette change shows at the next draw.
double Colour(int32_t colour) { return Global_Real(global::first_colour + colour); }

// Inside With the code object acts on the target, so Set reaches the target's variable and not the
// wall's. The value is worked out by the caller beforehand, still as the wall.
void SetOn(GameCode& code, double target, int32_t slotNumber, double value)
{
    With(code, target, [&] { code.Set(slotNumber, value); });
}

void SetBuiltinOn(GameCode& code, double target, const GameLinkName& variable, double value)
{
    With(code, target, [&] { code.SetBuiltin(variable, value); });
}

}  // namespace

void BodyWall_Create(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // The parent's create event runs first, so that it cannot overwrite the starting values set
    // below.
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::fade, 0.0);
    code.Line(3);
    code.SetBuiltin(var::visible, 0.0);
    code.Line(4);
    code.Set(slot::drawn, 0.0);
    code.Line(5);
    code.Set(slot::painted, 0.0);
}

void BodyWall_Inherited(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::event_inherited);
}

void BodyWall_Paint(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    // Only some kinds need to be visible already; the others can be painted while hidden and are
    // shown further down.
    if (kind.paintsOnlyWhenVisible) {
        code.Line(1);
        if (!Wall_IfEqual(code, code.Builtin(var::visible).value, 1)) return;
    }
    code.Line(2);
    if (!Wall_LayerIsActive(code)) return;
    code.Line(3);
    // Lets a wall be painted once. Without it, every further touch would repeat the sound and
    // effects and lower the layer and group counts again.
    if (!Wall_IfEqual(code, code.Var(slot::painted), 0)) return;
    code.Line(4);
    code.Set(slot::painted, 1.0);
    code.Line(5);
    code.Run(kind.paintSound);
    code.Line(6);
    const WallPoint centre = Wall_Centre(code);
    Wall_Particles(code, centre);
    code.Line(7);
    // Made for every kind, unlike the flashes in BodyWall_Draw and BodyWall_Destroy, which depend
    // on kind.square.
    code.Call(fn::instance_create, centre.x, centre.y, obj::obj_flashWall);
    code.Line(8);
    code.SetBuiltin(var::visible, 1.0);
    code.Line(9);
    // Layer and group keep separate counts, and a painted wall lowers each by one call, guarded by
    // painted above.
    LayeredRecord_LowerCount(code.Real(slot::layerID));
    code.Line(10);
    LayeredRecord_LowerCount(code.Real(slot::groupID));
}

void BodyWall_ProjectileHit(const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    code.Line(1);
    if (!Cell_True(code.Builtin(var::visible).value)) return;
    const WallPoint centre = Wall_Centre(code);
    code.Line(2);
    // A painted wall answers with a flash that drifts slowly in a random direction; an unpainted
    // one gets a still effect with a smaller growMax, 0.5 against 1.5. The new instance's id stays
    // in the wall's b.
    if (code.True(slot::painted)) {
        code.Set(slot::b, code.Call(fn::instance_create, centre.x, centre.y, obj::obj_flashWall).value);
        const double flash = code.Real(slot::b);
        SetOn(code, flash, slot::growRate, 0.5);
        SetOn(code, flash, slot::growMax, 1.5);
        SetBuiltinOn(code, flash, var::hspeed, code.Call(fn::random_range, -0.5, 0.5).Real());
        SetBuiltinOn(code, flash, var::vspeed, code.Call(fn::random_range, -0.5, 0.5).Real());
    } else {
        code.Set(slot::b, code.Call(fn::instance_create, centre.x, centre.y, obj::obj_bulletWall).value);
        const double bullet = code.Real(slot::b);
        SetOn(code, bullet, slot::growRate, 0.25);
        SetOn(code, bullet, slot::growMax, 0.5);
    }
    code.Line(3);
    // The effects above sit at the wall's centre, while the sparks start where the other instance
    // of the collision is.
    const double hitX = Builtin_Real(code.other, var::x), hitY = Builtin_Real(code.other, var::y);
    // Makes two sparks, with their ids left in a[0] and a[1]. The counter is the instance's i,
    // which ends at 2.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 2.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t element = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::a), element, code.Call(fn::instance_create, hitX, hitY, obj::obj_wallParticles).value);
        const double spark = Cell_ElementReal(code.Var(slot::a), element);
        SetOn(code, spark, slot::color, Colour(palette::bulletColor));
        SetBuiltinOn(code, spark, var::hspeed, code.Call(fn::random_range, -1, 1).Real());
        SetBuiltinOn(code, spark, var::vspeed, code.Call(fn::random_range, -1, 1).Real());
        SetOn(code, spark, slot::alphaDecrease, -0.2);
    }
}

void BodyWall_Draw(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double width = code.BuiltinReal(var::sprite_width), height = code.BuiltinReal(var::sprite_height);
    code.Line(1);
    // Draw alpha is shared by everything drawn, so a value left by another instance would make the
    // wall translucent.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (code.True(slot::painted)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
        // fade limits the overlay to one per wall, laid at the first draw after painting; without
        // it a new instance would be created every frame.
        if (kind.square && !code.True(slot::fade)) {
            code.Call(fn::instance_create, x, y, obj::obj_wallFade);
            code.Set(slot::fade, 1.0);
        }
    } else {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
    }
    code.Line(3);
    if (kind.square) {
        code.Call(fn::draw_rectangle, x, y, x + width, y + height, false);
    } else {
        // The fan shares its first corner, so the corners must go round in order: top, right,
        // bottom, left. At x 100, y 50 and size 32 they are (116, 50), (132, 66), (116, 82) and
        // (100, 66).
        code.Call(fn::draw_primitive_begin, kTriangleFan);
        code.Call(fn::draw_vertex, x + width / 2.0, y);
        code.Call(fn::draw_vertex, x + width, y + height / 2.0);
        code.Call(fn::draw_vertex, x + width / 2.0, y + height);
        code.Call(fn::draw_vertex, x, y + height / 2.0);
        code.Call(fn::draw_primitive_end);
    }
    code.Line(4);
    // Everything below belongs to the wall's first draw only.
    if (code.True(slot::drawn)) return;
    const WallPoint centre = Wall_Centre(code);
    if (kind.square) code.Call(fn::instance_create, x, y, obj::obj_wallFade);
    Wall_Particles(code, centre);
    if (kind.square) code.Call(fn::instance_create, centre.x, centre.y, obj::obj_flashWall);
    code.Set(slot::drawn, 1.0);
    code.Line(5);
    code.Set(slot::f, code.Call(fn::irandom, 1000).value);
    code.Line(6);
    // irandom(1000) includes both ends, so 0 to 500 pass: 501 of 1001 values, about half of the
    // walls.
    if (!Real_Above(code.Real(slot::f), kBlipChance)) Wall_FirstDrawBlip(code, 2, 3);
}

// Looks at neither visible nor painted, so a wall destroyed before it was ever shown gives its
// effects as well.
void BodyWall_Destroy(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other)
{
    GameCode code(self, other, entry);
    const WallPoint centre = Wall_Centre(code);
    code.Line(1);
    if (kind.square) code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_wallFade);
    code.Line(2);
    Wall_Particles(code, centre);
    code.Line(3);
    if (kind.square) code.Call(fn::instance_create, centre.x, centre.y, obj::obj_flashWall);
}
