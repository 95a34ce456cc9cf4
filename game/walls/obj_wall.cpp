// obj_wall: the square wall instance of single-layer rooms (a child of obj_wallParent), sized by
// its scale. A segment of the first body paints it once, with a blip whose pitch is stored on the
// sound itself, particles and a flash; a projectile makes a flash and two particles in every step
// of overlap; its draw fills its box and plays its first appearance; its destroy leaves a burst.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace wall_code;

// Bounds both the fill and the random picks, so it must match the run of blip sounds.
constexpr int kBlips = 8;

struct Box {
    double x, y, centreX, centreY;
};

// Treats x and y as the top left corner: at x 64 with a sprite_width of 32, centreX is 80. Fades
// start at the corner; flashes and particles at the centre.
Box BoxOf(GameCode& code)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    return {x, y, x + code.BuiltinReal(var::sprite_width) / 2, y + code.BuiltinReal(var::sprite_height) / 2};
}

// sound[0 .. 7] := snd_blipBlop1 .. snd_blipBlop8.
void FillBlips(GameCode& code)
{
    // Counts up from the first sound's index, so the eight blips must keep consecutive asset
    // indices.
    for (int n = 0; n < kBlips; ++n) Cell_SetElement(code.Var(slot::sound), Element(n), double(snd::snd_blipBlop1 + n));
}

}  // namespace

void ksl_Object_obj_wall_Collision_152(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_Collision_152");
    // Later contacts stop here, before the count or any effect is touched.
    if (!Real_IsZero(code.Real(slot::painted))) return;
    code.Line(1);
    FillBlips(code);
    code.Line(2);
    code.Set(slot::j, Cell_Element(code.Var(slot::sound), Element(code.Call(fn::random, kBlips).Real())));
    code.Line(3);
    // The pitch has to be set before the play below, which then starts with it.
    code.Call(fn::audio_sound_pitch, code.Var(slot::j), code.Call(fn::random_range, 0.75, 2));
    code.Line(4);
    code.Call(fn::audio_play_sound, code.Var(slot::j), 5, false);
    code.Line(5);
    code.SetBuiltin(var::image_index, 1.0);
    const Box box = BoxOf(code);
    code.Line(6);
    PaintParticles(code, box.centreX, box.centreY);
    code.Line(7);
    Create(code, box.centreX, box.centreY, obj::obj_flashWall);
    code.Line(8);
    // GameMaker runs no draw event for an invisible instance, so a painted wall must be made
    // visible to show its colour.
    code.SetBuiltin(var::visible, 1.0);
    code.Line(9);
    AddToTotalEnemies(-1.0);
    code.Line(10);
    // Goes together with the decrement above: the flag keeps later contacts and the destroy event
    // from taking this wall off the count again.
    code.Set(slot::painted, 1.0);
}

void ksl_Object_obj_wall_Collision_178(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_Collision_178");
    const Box box = BoxOf(code);
    code.Line(1);
    if (code.True(slot::painted)) {
        code.Set(slot::b, Create(code, box.centreX, box.centreY, obj::obj_flashWall));
        const double flash = code.Real(slot::b);
        Target_SetReal(flash, slot::growRate, 0.5);
        Target_SetReal(flash, slot::growMax, 1.5);
        // Each axis gets its own speed between -0.5 and 0.5 pixels per step, so the flash can
        // drift in any direction.
        effect_code::SetBuiltinOn(flash, var::hspeed, code.Call(fn::random_range, -0.5, 0.5).Real());
        effect_code::SetBuiltinOn(flash, var::vspeed, code.Call(fn::random_range, -0.5, 0.5).Real());
    } else {
        code.Set(slot::b, Create(code, box.centreX, box.centreY, obj::obj_bulletWall));
        Target_SetReal(code.Real(slot::b), slot::growRate, 0.25);
        Target_SetReal(code.Real(slot::b), slot::growMax, 0.5);
    }
    code.Line(2);
    // Placed at the projectile's own position, not at the wall's centre.
    ProjectileHitParticles(code, Builtin_Real(code.other, var::x), Builtin_Real(code.other, var::y));
}

void ksl_Object_obj_wall_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_Draw_0");
    const Box box = BoxOf(code);
    code.Line(1);
    // Drawing alpha is shared state that outlasts an event, so a value left by another instance
    // would otherwise tint this wall.
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (code.True(slot::painted)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
        // The fade flag limits this to the first draw after painting.
        if (!code.True(slot::fade)) {
            Create(code, box.x, box.y, obj::obj_wallFade);
            code.Set(slot::fade, 1.0);
        }
    } else {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
    }
    code.Line(3);
    code.Call(fn::draw_rectangle, box.x, box.y, box.x + code.BuiltinReal(var::sprite_width),
              box.y + code.BuiltinReal(var::sprite_height), 0);
    code.Line(4);
    // What follows belongs to the first visible draw alone.
    if (!Real_IsTrue(code.BuiltinReal(var::visible)) || code.True(slot::drawn)) return;
    Create(code, box.x, box.y, obj::obj_wallFade);
    PaintParticles(code, box.centreX, box.centreY);
    Create(code, box.centreX, box.centreY, obj::obj_flashWall);
    // Set ahead of the sound's early return, so a wall that stays silent does not roll again on
    // its next draw.
    code.Set(slot::drawn, 1.0);
    code.Set(slot::f, code.Call(fn::irandom, 1000).value);
    // irandom(1000) gives whole numbers from 0 to 1000; 501 to 1000 go on to play, so about half
    // of the walls sound.
    if (Real_Above(code.Real(slot::f), 500.0)) return;
    FillBlips(code);
    // irandom can return its upper bound, hence kBlips - 1, which keeps the pick within 0 to 7.
    code.Set(slot::j, Cell_Element(code.Var(slot::sound), Element(code.Call(fn::irandom, kBlips - 1).Real())));
    const HeldValue voice = code.Call(fn::audio_play_sound, code.Var(slot::j), 5, false);
    // Pitches only this playing, through the handle the play returned, so it has to follow the
    // play.
    code.Call(fn::audio_sound_pitch, voice, code.Call(fn::random_range, 1.5, 3));
}

void ksl_Object_obj_wall_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_Destroy_0");
    const Box box = BoxOf(code);
    code.Line(1);
    // A child's destroy event replaces its parent's in GameMaker, so the count is settled here
    // too.
    CountOffUnpaintedWall(code);
    code.Line(2);
    Create(code, box.x, box.y, obj::obj_wallFade);
    code.Line(3);
    PaintParticles(code, box.centreX, box.centreY);
    code.Line(4);
    Create(code, box.centreX, box.centreY, obj::obj_flashWall);
}
