// obj_whoami holds a special level on "pause" with a red background while it counts 18 seconds
// down, then lets it run. On a death it shows the death effects once (shake, notice, a flash on
// every wall, two rattles) and restarts the room on the retry or the back input; on completion it
// shakes the screen and shows the prompt once. Its draw event draws nothing: it leaves the draw
// state (additive blending, colour, font, alpha) to what is drawn after it.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace story_code;

constexpr double kGpFace1 = 32769;
constexpr double kGpFace2 = 32770;
constexpr double kVkEnter = 13;
constexpr double kVkEscape = 27;
constexpr double kVkR = 82;
// Colours are stored blue-green-red, so 255 is full red and not blue.
constexpr double kRed = 255;
constexpr double kWhite = 0xFFFFFF;
constexpr double kBmNormal = 0;
constexpr double kBmAdd = 1;
constexpr double kFaLeft = 0;
constexpr double kFaCenter = 1;
// action_if_variable's operations.
constexpr double kIfEqual = 0;
constexpr double kIfLess = 1;
constexpr double kIfGreater = 2;

// Seven sounds, with no number 6 among them; Alarm_1 draws its index with random(7), so a change
// in length needs the same change there.
constexpr int32_t kStringSounds[] = {snd::snd_string1_1, snd::snd_string1_2, snd::snd_string1_3, snd::snd_string1_4,
                                     snd::snd_string1_5, snd::snd_string1_7, snd::snd_string1_8};

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

const ScriptValue& Player1Colour() { return Global_Cell(global::first_colour + palette::player1Color); }

void DestroyProjectiles(GameCode& code)
{
    for (WithBlock with(obj::obj_projectile, code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
}

// g := a screen shake at the controller, 10 strong, 20 steps long.
void Shake(GameCode& code)
{
    code.Set(slot::g, Create(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_screenShake));
    Target_SetReal(code.Real(slot::g), slot::shakeAmt, 10);
    SetBuiltinOn(code.Real(slot::g), var::alarm, 20, Element(0));
}

// On every circular wall of the kind, its a := a flash circle of this size over it.
void FlashCircularWalls(GameCode& code, int32_t wallObject, double size)
{
    // Within the loop x, y and a belong to the wall, so each wall keeps the handle of its own
    // flash.
    for (WithBlock with(wallObject, code.self, code.other); with.Active(); with.Next()) {
        code.Set(slot::a, Create(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flashCircle));
        // Lower depths are drawn later, so the flash lies in front of whatever has a depth above
        // -20.
        SetBuiltinOn(code.Real(slot::a), var::depth, -20);
        Target_SetReal(code.Real(slot::a), slot::size, size);
        Target_SetReal(code.Real(slot::a), slot::growRate, 1);
        Target_SetReal(code.Real(slot::a), slot::growMax, 21);
    }
}

void PlayRattle(GameCode& code)
{
    code.Call(fn::audio_play_sound, snd::snd_elecRattle, 20, false);
}

void ShowDeath(GameCode& code)
{
    code.Line(5);
    Shake(code);
    code.Line(6);
    code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_youDied);
    code.Line(7);
    for (WithBlock with(obj::obj_wall, code.self, code.other); with.Active(); with.Next()) {
        // A wall's x and y are taken as its corner, so half the sprite's size is added: a wall at
        // x 100 that is 64 wide gets its flash at 132. The circular walls use their own x and y
        // directly.
        const double centreX = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2;
        const double centreY = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2;
        code.Set(slot::a, Create(code, centreX, centreY, obj::obj_flashWall));
        Target_SetReal(code.Real(slot::a), slot::growMax, 6);
    }
    code.Line(8);
    FlashCircularWalls(code, obj::obj_circWall64, 32);
    code.Line(9);
    FlashCircularWalls(code, obj::obj_circWall128, 64);
    code.Line(10);
    // Step tests this before it calls ShowDeath, which limits the effects to one showing; Create
    // sets it to 0 again when a restart builds a new controller.
    code.Set(slot::dead, 1.0);
    code.Line(11);
    // The pitch is set on the sound asset, so it has to come before each play: one rattle at half
    // pitch, one at double. The last call returns it to 1 for later plays of the sound.
    code.Call(fn::audio_sound_pitch, snd::snd_elecRattle, 0.5);
    PlayRattle(code);
    code.Call(fn::audio_sound_pitch, snd::snd_elecRattle, 2);
    PlayRattle(code);
    code.Call(fn::audio_sound_pitch, snd::snd_elecRattle, 1);
}

}  // namespace

void ksl_Object_obj_whoami_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Create_0");
    code.Line(1);
    code.Set(slot::counter, 18.0);
    code.SetBuiltin(var::alarm, 1, Element(2));
    code.Line(2);
    Cell_Set(Global_Cell(global::gameState), "pause");
    code.Line(3);
    code.SetBuiltin(var::background_color, kRed);
    code.Line(4);
    code.Set(slot::dead, 0.0);
    code.Set(slot::shake, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Line(5);
    for (int32_t i = 0; i < int32_t(std::size(kStringSounds)); ++i) Put(code, slot::sound_str, i, kStringSounds[i]);
}

void ksl_Object_obj_whoami_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Alarm_1");
    code.Line(1);
    // trunc turns a random number such as 3.8 into index 3, so the picks fall on the elements 0 to
    // 6 filled in Create.
    const double i = std::trunc(code.Call(fn::random, 7).Real());
    code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound_str), Element(i)), 20, false);
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 5, Element(1));
}

void ksl_Object_obj_whoami_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Alarm_2");
    code.Line(1);
    // Each firing takes one off and asks for another a second later. The 1st leaves 17 and the
    // 18th leaves 0, about 17 seconds after the 1st.
    if (Real_Above(code.Real(slot::counter), 0)) {
        code.Set(slot::counter, code.Real(slot::counter) - 1);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(2));
    }
    code.Line(2);
    if (Real_Equal(code.Real(slot::counter), 0)) Cell_Set(Global_Cell(global::gameState), "active");
}

void ksl_Object_obj_whoami_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Step_0");
    code.Line(1);
    if (StateIs("dead")) {
        code.Line(2);
        // The gamepad test is true for as long as the button is held, the keyboard test just on
        // the step of the press.
        if (code.Call(fn::gamepad_button_check, 0, kGpFace1).True() || code.Call(fn::keyboard_check_pressed, kVkEnter).True()) {
            DestroyProjectiles(code);
            // room_restart takes effect after the event, so the key press below it and the rest of
            // this step still run.
            code.Call(fn::room_restart);
            code.Call(fn::keyboard_key_press, kVkR);
        }
        code.Line(3);
        if (code.Call(fn::gamepad_button_check, 0, kGpFace2).True() || code.Call(fn::keyboard_check_pressed, kVkEscape).True()) {
            DestroyProjectiles(code);
            code.Call(fn::room_restart);
        }
        code.Line(4);
        // gameState can stay "dead" over many steps, so the instance's own dead flag separates the
        // first from the rest.
        if (!code.True(slot::dead)) ShowDeath(code);
    }
    code.Line(12);
    // shake does for completion what dead does for a death: it is set after the first pass and
    // blocks the next.
    if (StateIs("complete") && Real_IsZero(code.Real(slot::shake))) {
        Shake(code);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_pressA);
        code.Set(slot::shake, 1.0);
    }
}

void ksl_Object_obj_whoami_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Other_5");
}

void ksl_Object_obj_whoami_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whoami_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_halign, kFaCenter);
    code.Call(fn::draw_set_blend_mode, kBmNormal);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::action_color, Player1Colour());
    // Set last of the blend modes and not put back, so additive blending stays on after this
    // event.
    code.Call(fn::draw_set_blend_mode, kBmAdd);
    code.Line(2);
    // counter is a whole number from 18 to 0, so this test or the next one holds in every case,
    // and the colour has become white by the time gameState is looked at. The font is set just at
    // counter 0.
    if (code.Call(fn::action_if_variable, code.Var(slot::counter), 0, kIfGreater).True())
        code.Call(fn::action_color, kWhite);
    code.Line(3);
    if (code.Call(fn::action_if_variable, code.Var(slot::counter), 1, kIfLess).True()) {
        code.Call(fn::action_font, game_font::font_arial16, kFaLeft);
        code.Call(fn::action_color, kWhite);
    }
    code.Line(4);
    if (code.Call(fn::action_if_variable, Global_Cell(global::gameState), "complete", kIfEqual).True()) {
        code.Call(fn::draw_set_halign, kFaCenter);
        code.Call(fn::action_color, Player1Colour());
        // The present value is used before it grows: the first draw after completion has alpha 0,
        // and 200 draws later it is about 1. It is not limited there.
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Set(slot::alpha, code.Real(slot::alpha) + 0.005);
        code.Call(fn::action_color, kWhite);
    }
    code.Line(5);
    if (code.Call(fn::action_if_variable, Global_Cell(global::gameState), "dead", kIfEqual).True())
        code.Call(fn::action_color, kWhite);
}
