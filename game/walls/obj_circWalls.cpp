// obj_circWall64 and obj_circWall128: the circular wall instances of single-layer rooms (children
// of obj_wallParent), discs of radius 32 and 64 about their position. Like the square wall they are
// painted by a segment of the first body and answer projectiles; every contact also pushes the head
// back out of any wall of the same size; they draw with the alpha the drawing before them left.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace wall_code;

// The object is both the target of the push-out probes and the key by which Paint and
// ProjectileHit choose their flash settings; the radius sizes the disc and the burst. A further
// size would fall into Paint's else branch and get no size in ProjectileHit.
struct Circle {
    int32_t object;
    double radius;
};
constexpr Circle kSmall{obj::obj_circWall64, 32.0};
constexpr Circle kLarge{obj::obj_circWall128, 64.0};

double X(GameCode& code) { return code.BuiltinReal(var::x); }
double Y(GameCode& code) { return code.BuiltinReal(var::y); }

void Paint(GameCode& code, const Circle& wall)
{
    code.Line(1);
    // Contact repeats while a body stays on the wall, so this keeps the enemy total from dropping
    // more than once. It leaves Paint only; the push-out still follows.
    if (!Real_IsZero(code.Real(slot::painted))) return;
    AddToTotalEnemies(-1.0);
    // Contact also reveals a hidden wall. If drawn is still unset, the next Draw then adds the
    // first-appearance burst to the flash made here.
    code.SetBuiltin(var::visible, 1.0);
    code.SetBuiltin(var::image_speed, 0.0);
    code.SetBuiltin(var::image_index, 1.0);
    code.Call(fn::audio_play_sound, snd::snd_elecRattle, 6, false);
    PaintParticles(code, X(code), Y(code));
    code.Set(slot::a, Create(code, X(code), Y(code), obj::obj_flashCircle));
    const double flash = code.Real(slot::a);
    if (wall.object == obj::obj_circWall64) {
        Target_SetReal(flash, slot::size, 32.0);
        Target_SetReal(flash, slot::growRate, 1.0);
        Target_SetReal(flash, slot::growMax, 7.0);
    } else {
        Target_SetReal(flash, slot::size, 64.0);
        Target_SetReal(flash, slot::grow, 1.0);
        Target_SetReal(flash, slot::growMax, 4.0);
    }
    code.Set(slot::painted, 1.0);
}

// Each test sees the position the earlier ones left.
void PushHeadOut(GameCode& code, const Circle& wall)
{
    code.Line(2);
    // Within the loop self is the player, so moveSpeed, x and y below are the player's and not the
    // wall's.
    for (WithBlock with(obj::obj_player, code.self, code.other); with.Active(); with.Next()) {
        const double step = code.Real(slot::moveSpeed);
        // Tests the player's mask at an offset without moving it. With moveSpeed 0 the four probes
        // all look at the current place and shift nothing.
        const auto meets = [&](double dx, double dy) {
            return code.Call(fn::place_meeting, X(code) + dx, Y(code) + dy, wall.object).True();
        };
        // With x 100 and step 4, a wall met at 104 moves the head to 96. The next probe then looks
        // at 92, and a wall there moves it back to 100, so a head between two walls ends where it
        // began.
        if (meets(step, 0)) code.SetBuiltin(var::x, X(code) - step);
        if (meets(-step, 0)) code.SetBuiltin(var::x, X(code) + step);
        if (meets(0, step)) code.SetBuiltin(var::y, Y(code) - step);
        if (meets(0, -step)) code.SetBuiltin(var::y, Y(code) + step);
    }
}

// The push runs on painted walls too, so a wall stays solid after painting. It goes to the
// obj_player instances, whichever body segment made the contact.
void BodyContact(GameCode& code, const Circle& wall)
{
    Paint(code, wall);
    PushHeadOut(code, wall);
}

// In a collision event other is the instance that was hit, so the particles appear at the
// projectile while the circle is centred on the wall.
void ProjectileHit(GameCode& code, const Circle& wall)
{
    code.Line(1);
    if (code.True(slot::painted)) {
        code.Set(slot::b, Create(code, X(code), Y(code), obj::obj_flashCircle));
        Target_SetReal(code.Real(slot::b), slot::growRate, 0.5);
        Target_SetReal(code.Real(slot::b), slot::bullet, 1.0);
    } else {
        code.Set(slot::b, Create(code, X(code), Y(code), obj::obj_bulletCircle));
        Target_SetReal(code.Real(slot::b), slot::growRate, 0.5);
    }
    if (wall.object == obj::obj_circWall128) Target_SetReal(code.Real(slot::b), slot::size, 64.0);
    Target_SetReal(code.Real(slot::b), slot::growMax, 2.0);
    code.Line(2);
    ProjectileHitParticles(code, Builtin_Real(code.other, var::x), Builtin_Real(code.other, var::y));
}

// The burst and flash of a first appearance and of a destruction.
void Burst(GameCode& code, const Circle& wall)
{
    PaintParticles(code, X(code), Y(code));
    code.Set(slot::a, Create(code, X(code), Y(code), obj::obj_flashCircle));
    // The radius doubles as the flash size, 32 or 64. Both sizes grow to 7 here, while Paint stops
    // the large one at 4.
    Target_SetReal(code.Real(slot::a), slot::size, wall.radius);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, 7.0);
}

void Draw(GameCode& code, const Circle& wall)
{
    code.Line(1);
    // drawn latches the first visible draw, so the burst and the possible sound happen once and
    // not on each frame.
    if (Real_IsTrue(code.BuiltinReal(var::visible)) && !code.True(slot::drawn)) {
        Burst(code, wall);
        code.Set(slot::drawn, 1.0);
        code.Set(slot::f, code.Call(fn::irandom, 1000).value);
        // irandom(1000) gives whole numbers from 0 to 1000, both included, so 501 of the 1001
        // results play the sound: 500 does, 501 does not.
        if (!Real_Above(code.Real(slot::f), 500.0)) code.Call(fn::audio_play_sound, snd::snd_rattler3, 5, false);
    }
    code.Line(2);
    // The draw colour is global state that outlasts this event, so it is set on each draw and
    // stays set for whatever draws next.
    code.Call(fn::draw_set_colour, Colour(code.True(slot::painted) ? palette::wallPaintedColor : palette::wallColor));
    code.Line(3);
    code.Call(fn::draw_circle, X(code), Y(code), wall.radius, 0);
}

void Destroyed(GameCode& code, const Circle& wall)
{
    code.Line(1);
    // Paint has already taken a painted wall off the total; this count is for a wall destroyed
    // while unpainted.
    CountOffUnpaintedWall(code);
    code.Line(2);
    Burst(code, wall);
}

}  // namespace

void ksl_Object_obj_circWall64_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_Collision_152");
    BodyContact(code, kSmall);
}

void ksl_Object_obj_circWall128_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_Collision_152");
    BodyContact(code, kLarge);
}

void ksl_Object_obj_circWall64_Collision_178(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_Collision_178");
    ProjectileHit(code, kSmall);
}

void ksl_Object_obj_circWall128_Collision_178(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_Collision_178");
    ProjectileHit(code, kLarge);
}

void ksl_Object_obj_circWall64_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_Draw_0");
    Draw(code, kSmall);
}

void ksl_Object_obj_circWall128_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_Draw_0");
    Draw(code, kLarge);
}

void ksl_Object_obj_circWall64_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_Destroy_0");
    Destroyed(code, kSmall);
}

void ksl_Object_obj_circWall128_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_Destroy_0");
    Destroyed(code, kLarge);
}

// Other 5 is GameMaker's room end event. Leaving a room does not run the destroy event, so the
// count is settled here as well, without the burst.
void ksl_Object_obj_circWall64_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_Other_5");
    code.Line(1);
    CountOffUnpaintedWall(code);
}
