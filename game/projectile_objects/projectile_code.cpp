/*
 * Holds the behaviour that the bullet objects share, as free functions that work on the instance
 * behind the GameCode they are given. The state lives in that instance's slots, so order matters:
 * StartWeave must come before WeaveAndSpin, and partMax must be set before GatherTrailPoints and
 * the trail drawing. A step typically tests OutsideTheRoom and LevelComplete, then turns the
 * bullet, while the draw puts point 0 on the bullet and lets the other points ease after it.
 * Several functions count in the instance's own i slot, so a caller must not keep a value there
 * across a call.
 */
#include "game/projectile_objects/projectile_code.h"

#include <algorithm>

#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace projectile_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

double Lerp(double from, double to, double amount) { return from + (to - from) * amount; }

double Point(GameCode& code, int32_t list, double index) { return Cell_ElementReal(code.Var(list), Element(index)); }

}  // namespace

// Tests the bullet's position and not its sprite, with 10 pixels to spare on each side: in a room
// 800 wide, x has to be below -10 or above 810.
bool OutsideTheRoom(GameCode& code)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    return Real_Less(x + 10, 0) || Real_Above(x - 10, code.BuiltinReal(var::room_width)) || Real_Less(y + 10, 0) ||
           Real_Above(y - 10, code.BuiltinReal(var::room_height));
}

bool LevelComplete() { return Cell_TextIs(Global_Cell(global::gameState), "complete"); }

// Throws eight particles with random speeds of up to 4 each way on both axes. It does not end the
// bullet, so callers destroy it afterwards; without that the next step would throw eight more.
void CompletionBurst(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 8); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const int32_t index = Element(code.Real(slot::i));
        const double x = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2;
        const double y = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2;
        Cell_SetElement(code.Var(slot::a), index, code.Call(fn::instance_create, x, y, game_object::obj_wallParticles).value);
        const double dot = Cell_ElementReal(code.Var(slot::a), index);
        Target_SetReal(dot, slot::color, Colour(palette::player1Color));
        effect_code::SetBuiltinOn(dot, var::hspeed, effect_code::Random(code, -4, 4));
        effect_code::SetBuiltinOn(dot, var::vspeed, effect_code::Random(code, -4, 4));
        Target_SetReal(dot, slot::alphaDecrease, -0.01);
    }
}

void StartWeave(GameCode& code)
{
    code.Set(slot::sine, 0.0);
    code.Set(slot::spin, 0.0);
    code.Set(slot::sineNum, 0.01);
    code.Set(slot::sineTrigger, 0.0);
    code.Set(slot::range, 75.0);
    code.Set(slot::dirChange, 0.5);
}

void WeaveAndSpin(GameCode& code)
{
    if (code.True(slot::sine)) {
        // The sign comes from sineTrigger, which flips once sineNum passes range on either side.
        // From 0.01 with turns of 0.5, it takes 150 runs to reach 75.01, then 301 runs down to
        // -75.49 and 301 back up, so the heading swings about 75 degrees to each side.
        const double turn = code.True(slot::sineTrigger) ? -code.Real(slot::dirChange) : code.Real(slot::dirChange);
        code.Set(slot::sineNum, code.Real(slot::sineNum) + turn);
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + turn);
        if (Real_Above(code.Real(slot::sineNum), code.Real(slot::range))) code.Set(slot::sineTrigger, 1.0);
        if (Real_Less(code.Real(slot::sineNum), -code.Real(slot::range))) code.Set(slot::sineTrigger, 0.0);
    }
    // Spin is independent of the weave; with both switches on, the two turns are added up in the
    // same run.
    if (code.True(slot::spin)) code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::dirChange));
}

void StartSpin(GameCode& code)
{
    // dirChange is shared with the weave, so this also raises the weave's turn from 0.5 to 9 if
    // sine is on. A full circle takes 360 / 9, or 40, runs.
    code.Set(slot::dirChange, 9.0);
    code.Set(slot::spin, 1.0);
}

void Park(GameCode& code)
{
    // The move must come before the deactivation. The place lies outside the room by
    // OutsideTheRoom's measure, so if the instance is activated again and still lies there, its
    // step destroys it.
    code.SetBuiltin(var::x, -200);
    code.SetBuiltin(var::y, -200);
    // Passing the id deactivates this one bullet; passing the object would deactivate all bullets
    // of its kind.
    code.Call(fn::instance_deactivate_object, code.BuiltinReal(var::id));
}

void Blip(GameCode& code)
{
    // The pitch is set on the sound itself before it is played, so this blip starts with the new
    // pitch.
    code.Call(fn::audio_sound_pitch, game_sound::snd_bullet2, effect_code::Random(code, 4, 8));
    code.Call(fn::audio_play_sound, game_sound::snd_bullet2, 0, false);
}

// Puts the whole chain on the bullet, so that the first draws do not show a tail stretching in
// from old or unset positions. With partMax 0 nothing is written.
void GatherTrailPoints(GameCode& code)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::partMax));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const int32_t index = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::xx), index, code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::qm), index, code.BuiltinReal(var::y));
    }
}

void DrawEasedTrail(GameCode& code, const EasedTrail& trail)
{
    const double wh = code.BuiltinReal(var::sprite_width) / 2;
    const double hh = code.BuiltinReal(var::sprite_height) / 2;
    // The fading step, the inset and the growth of the segment being drawn.
    double fade = 0;
    double inset = 0;
    double growth = 0;
    // With instanceValues on, the working values are also written to the instance's slots, where
    // other code can read them; the drawing itself uses the locals.
    if (trail.instanceValues) {
        code.Set(slot::j_alpha, 1.0);
        code.Set(slot::num, 0.0);
        code.Set(slot::alphaVar, 0.0);
    }
    const bool counted = trail.instanceValues;
    // Runs from front to back, so each point eases towards a neighbour that has already moved. The
    // alpha falls by a fixed 0.125 a segment, whatever partMax is: 8 points end at 0.125, and more
    // would reach zero and go below it.
    for (double i = 1; Real_Less(i, code.Real(slot::partMax)); i += 1) {
        if (counted) code.Set(slot::i, i);
        fade += 0.125;
        inset += trail.insetStep;
        if (trail.instanceValues) {
            code.Set(slot::alphaVar, fade);
            code.Set(slot::j_alpha, 1 - fade);
            code.Set(slot::num, inset);
        }
        const int32_t at = Element(i);
        Cell_SetElement(code.Var(slot::xx), at, Lerp(Point(code, slot::xx, i), Point(code, slot::xx, i - 1), trail.easing));
        Cell_SetElement(code.Var(slot::qm), at, Lerp(Point(code, slot::qm, i), Point(code, slot::qm, i - 1), trail.easing));
        if (trail.instanceValues) code.Set(slot::jitter, code.Call(fn::irandom, 100).value);
        growth = code.Call(fn::random, trail.segmentGrowth).Real();
        if (trail.instanceValues) code.Set(slot::jGrow, growth);
        const double alpha = 1 - fade;
        code.Set(slot::col, code.Call(fn::merge_color, Colour(palette::bulletTrailColor), Colour(palette::bulletColor), alpha).value);
        code.Call(fn::draw_set_colour, code.Var(slot::col));
        code.Call(fn::draw_set_alpha, alpha);
        const double x = Point(code, slot::xx, i);
        const double y = Point(code, slot::qm, i);
        code.Call(fn::draw_ellipse, x - hh + inset - growth, y - hh + inset - growth, x + wh - inset + growth,
                  y + hh - inset + growth, false);
    }
    // Leaves in i what a loop counting in the slot itself would have left: 8 for a partMax of 8,
    // and 1 when there was no segment to draw.
    if (counted) code.Set(slot::i, std::max(1.0, code.Real(slot::partMax)));
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    if (trail.instanceValues) code.Set(slot::jitter, code.Call(fn::irandom, 100).value);
    // The head is drawn last, at full alpha, over the segments. With a sprite 16 pixels square and
    // a growth of 1 to 3, it reaches 8 to 10 pixels from its centre.
    growth = code.Call(fn::random_range, trail.headLow, trail.headHigh).Real();
    if (trail.instanceValues) code.Set(slot::jGrow, growth);
    const double x = Point(code, slot::xx, 0);
    const double y = Point(code, slot::qm, 0);
    code.Call(fn::draw_ellipse, x - wh - growth + 1, y - wh - growth + 1, x - 1 + wh + growth, y + hh + growth - 1, false);
}

void DrawDriftingBullet(GameCode& code)
{
    // The head is moved even when the trail is off, but the other points are then left where they
    // were, so a trail switched on later catches up from those places.
    Cell_SetElement(code.Var(slot::xx), Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::qm), Element(0), code.BuiltinReal(var::y));
    if (code.True(slot::bulletTrail)) {
        DrawEasedTrail(code, {.easing = code.Real(slot::lerpAmt), .insetStep = 1, .segmentGrowth = 1.5, .headLow = 1,
                              .headHigh = 3});
    } else {
        code.SetBuiltin(var::image_alpha, 1);
        code.Call(fn::draw_sprite, game_sprite::spr_bullet, 0, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
    }
}

}  // namespace projectile_code
