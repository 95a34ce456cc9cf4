// obj_circWall64_multi_new: a disc of radius 32 painted through its own collision with the first
// body's segments, which also push the first body's head back from obj_circWall64 (the
// single-layer rooms' circle, not this one). Projectiles get a hit effect and are left alone. At
// room end an unpainted one lowers its layer's count.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/layered_walls/circle_walls.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr CircleWallKind kKind{.flashSize = 32.0, .radius = 0.0, .newCircle = true};
constexpr double kPaintPriority = 6.0;

// The head (self) steps back from an obj_circWall64 that one step of moveSpeed would meet.
void PushBack(GameCode& code)
{
    // Position is read again at each probe, so a later test sees the correction made by an earlier
    // one.
    const auto meets = [&](double dx, double dy) {
        return code.Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy, obj::obj_circWall64)
            .True();
    };
    const auto step = [&] { return code.Real(slot::moveSpeed); };
    // With x at 100 and moveSpeed at 4, a meeting at 104 moves the head to 96, and the next test
    // then probes 92. If that meets as well, x returns to 100.
    if (meets(step(), 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) - step());
    if (meets(-step(), 0)) code.SetBuiltin(var::x, code.BuiltinReal(var::x) + step());
    if (meets(0, step())) code.SetBuiltin(var::y, code.BuiltinReal(var::y) - step());
    if (meets(0, -step())) code.SetBuiltin(var::y, code.BuiltinReal(var::y) + step());
}

}  // namespace

void ksl_Object_obj_circWall64_multi_new_Create_0(CInstance* self, CInstance* other)
{
    // The create helper runs on a GameCode opened here, while the destroy, draw and inherited
    // helpers take the entry name and both instances instead.
    GameCode code(self, other, "ksl_Object_obj_circWall64_multi_new_Create_0");
    CircleWall_Create(kKind, code);
}

void ksl_Object_obj_circWall64_multi_new_Destroy_0(CInstance* self, CInstance* other)
{
    CircleWall_Destroy(kKind, "ksl_Object_obj_circWall64_multi_new_Destroy_0", self, other);
}

void ksl_Object_obj_circWall64_multi_new_Alarm_0(CInstance* self, CInstance* other)
{
    CircleWall_Inherited("ksl_Object_obj_circWall64_multi_new_Alarm_0", self, other);
}

void ksl_Object_obj_circWall64_multi_new_Step_0(CInstance* self, CInstance* other)
{
    CircleWall_Inherited("ksl_Object_obj_circWall64_multi_new_Step_0", self, other);
}

// Contact with the first body: pushes the head back, then paints the circle once. Painting lowers
// the layer's and group's counts, sets painted, and throws the sound, particles and flash.
void ksl_Object_obj_circWall64_multi_new_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_multi_new_Collision_152");
    code.Line(1);
    if (!Cell_True(code.Builtin(var::visible).value)) return;
    code.Line(2);
    // Runs ahead of the painted test, so a circle that is already painted still triggers the push.
    // Inside the block self is the obj_player instance, which is why PushBack reads and moves the
    // head and not the circle.
    With(code, obj::obj_player, [&] { PushBack(code); });
    code.Line(7);
    // The event can come again while the segments stay in contact; this return keeps one circle
    // from lowering the counts more than once.
    if (code.True(slot::painted)) return;
    code.Line(8);
    // Both records must exist with a numeric totalObjects, because the lowering does not skip a
    // missing one.
    LayeredRecord_LowerCount(code.Real(slot::layerID));
    code.Line(9);
    LayeredRecord_LowerCount(code.Real(slot::groupID));
    code.Line(10);
    code.Set(slot::painted, 1.0);
    code.Line(11);
    code.Call(fn::audio_play_sound, CircleWall_Rattle(code), kPaintPriority, false);
    code.Line(12);
    // The burst is centred on x and y themselves, without the half-sprite offset that Wall_Centre
    // adds.
    const WallPoint at{code.BuiltinReal(var::x), code.BuiltinReal(var::y)};
    Wall_Particles(code, at);
    code.Line(13);
    code.Set(slot::a, code.Call(fn::instance_create, at.x, at.y, obj::obj_flashCircle).value);
    // The target id is read from the circle before the block switches self; the three settings
    // then land on the new flash.
    With(code, code.Real(slot::a), [&] {
        code.Set(slot::size, 32.0);
        code.Set(slot::growRate, 1.0);
        code.Set(slot::growMax, 7.0);
    });
    code.Line(14);
    // Self is the circle again after the block, so outline is cleared on the circle.
    code.Set(slot::outline, 0.0);
}

// Contact with a projectile: shows a growing circle at the disc's position and two particles at
// the projectile's. It changes neither painted nor the counts.
void ksl_Object_obj_circWall64_multi_new_Collision_178(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_multi_new_Collision_178");
    code.Line(1);
    if (!Cell_True(code.Builtin(var::visible).value)) return;
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(2);
    // Painted picks the kind of effect: a flash circle marked with bullet, or a bullet circle.
    // Both grow by the same settings, growRate 0.5 and growMax 2.
    if (code.True(slot::painted)) {
        code.Set(slot::b, code.Call(fn::instance_create, x, y, obj::obj_flashCircle).value);
        With(code, code.Real(slot::b), [&] {
            code.Set(slot::growRate, 0.5);
            code.Set(slot::bullet, 1.0);
            code.Set(slot::growMax, 2.0);
        });
    } else {
        code.Set(slot::b, code.Call(fn::instance_create, x, y, obj::obj_bulletCircle).value);
        With(code, code.Real(slot::b), [&] {
            code.Set(slot::growRate, 0.5);
            code.Set(slot::growMax, 2.0);
        });
    }
    code.Line(3);
    // Taken from other, the projectile, before the loop's with blocks give self and other new
    // meanings.
    const double hitX = Builtin_Real(code.other, var::x), hitY = Builtin_Real(code.other, var::y);
    // The counter is the instance variable i, so it stays on the circle after the event. It takes
    // the values 0 and 1, which makes two particles.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 2.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t element = Element(code.Real(slot::i));
        // Here a is an array of ids, while the painting event stores a single id in it. Each event
        // writes a before reading it, so neither depends on what the other left.
        Cell_SetElement(code.Var(slot::a), element, code.Call(fn::instance_create, hitX, hitY, obj::obj_wallParticles).value);
        With(code, Cell_ElementReal(code.Var(slot::a), element), [&] {
            code.Set(slot::color, Global_Cell(global::first_colour + palette::bulletColor));
            code.SetBuiltin(var::hspeed, code.Call(fn::random_range, -1, 1).Real());
            code.SetBuiltin(var::vspeed, code.Call(fn::random_range, -1, 1).Real());
            code.Set(slot::alphaDecrease, -0.2);
        });
    }
}

void ksl_Object_obj_circWall64_multi_new_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_multi_new_Other_5");
    code.Line(1);
    // A painted circle has already been taken off the layer's count by the painting event, hence
    // the test. The group's count is not touched here.
    if (!code.True(slot::painted)) LayeredRecord_LowerCount(code.Real(slot::layerID));
}

void ksl_Object_obj_circWall64_multi_new_Draw_0(CInstance* self, CInstance* other)
{
    CircleWall_Draw(kKind, "ksl_Object_obj_circWall64_multi_new_Draw_0", self, other);
}
