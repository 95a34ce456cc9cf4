// obj_egg_large runs room_egg_large: concentric rings around the room's centre (a small initial
// ring and three large ones) that turn into discs as the player flies past them, each with a
// rattle, a flash and new colours; past the outermost the background fades to white and back to
// black, and the game moves on to room_art2. The room's end restores the palette.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
using namespace story_code;

constexpr double kWhite = 0xFFFFFF;
constexpr double kGrey = 0x808080;
constexpr double kBmNormal = 0;
constexpr double kBmAdd = 1;

// Returns the global cell itself, not a copy, so callers can write a palette colour through it as
// well as read it.
ScriptValue& Colour(int32_t position) { return Global_Cell(global::first_colour + position); }

// A ring flag: set while its integer part is positive.
bool Set(double flag) { return Real_TruncateToInt32(flag) > 0; }

// TestRings runs with the player as self, where code.Real would read the player's variables. This
// reads the ring sizes and flags from the controller instead.
double Egg(int32_t variable) { return Target_Real(asset::obj_egg_large, variable); }

// A flash circle at the room's centre, kept in the current instance's `a`.
void Flash(GameCode& code, double size, double growRate, double growMax)
{
    const double flash =
        Create(code, code.BuiltinReal(var::room_width) / 2, code.BuiltinReal(var::room_height) / 2, obj::obj_flashCircle);
    // Called from TestRings, this writes to the player's `a`, not the controller's.
    code.Set(slot::a, flash);
    Target_SetReal(flash, slot::size, size);
    Target_SetReal(flash, slot::growRate, growRate);
    Target_SetReal(flash, slot::growMax, growMax);
}

void Rattle(GameCode& code) { code.Call(fn::audio_play_sound, game_sound::snd_rattler5, 10, false); }

// The four ring tests, run with the player as self.
void TestRings(GameCode& code)
{
    // distance_to_point measures from the nearest edge of the player's bounding box, so a ring
    // counts as passed only when the whole box is beyond it.
    const double d =
        code.Call(fn::distance_to_point, code.BuiltinReal(var::room_width) / 2, code.BuiltinReal(var::room_height) / 2)
            .Real();
    code.Line(3);
    // Each flag is cleared as its ring fires, so flying back and out again does nothing. Clearing
    // que_3 also starts the background fade in Step, in this same step.
    if (Real_Above(d, Egg(slot::size_3)) && Set(Egg(slot::que_3))) {
        Rattle(code);
        Target_SetReal(asset::obj_egg_large, slot::que_3, 0);
        Cell_Set(Colour(palette::player2Color), kWhite);
        // The factors repeat those of Create, so the flash starts on the ring itself: 1600 * 6 is
        // 9600, the value of size_3. Changing one means changing the other.
        Flash(code, Egg(slot::size) * 6, 6, 30);
        Cell_Set(Colour(palette::player2Color), kWhite);
    }
    code.Line(4);
    if (Real_Above(d, Egg(slot::size_2)) && Set(Egg(slot::que_2))) {
        Rattle(code);
        Target_SetReal(asset::obj_egg_large, slot::que_2, 0);
        Flash(code, Egg(slot::size) * 3, 3, 12);
        Cell_Set(Colour(palette::player2Color), code.Call(fn::make_colour_rgb, 128, 128, 128).value);
    }
    code.Line(5);
    if (Real_Above(d, Egg(slot::size)) && Set(Egg(slot::que_1))) {
        Rattle(code);
        Target_SetReal(asset::obj_egg_large, slot::que_1, 0);
        Flash(code, Egg(slot::size), 1, 7);
        Cell_Set(Colour(palette::player2Color), kGrey);
    }
    code.Line(6);
    // init_active holds this ring back for the first half second. The test fires three pixels
    // early, at a distance above 253 for a size of 256.
    if (Set(Egg(slot::init_active)) && Real_Above(d, Egg(slot::init_size) - 3) && Set(Egg(slot::init_que))) {
        Rattle(code);
        code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_camera_zoomout_egg);
        Target_SetReal(asset::obj_egg_large, slot::init_que, 0);
        // The colour is white while the flash is created and grey afterwards, so moving either
        // line changes what the new flash finds in the palette.
        Cell_Set(Colour(palette::player2Color), kWhite);
        Flash(code, 256, 1, 7);
        Cell_Set(Colour(palette::player2Color), kGrey);
    }
}

void AddToChannels(GameCode& code, const int32_t (&channels)[3], double delta)
{
    for (const int32_t channel : channels) code.Set(channel, code.Real(channel) + delta);
}

}  // namespace

void ksl_Object_obj_egg_large_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Create_0");
    const double roomWidth = code.BuiltinReal(var::room_width);
    const double roomHeight = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Set(slot::size, 1600.0);
    // The three large radii are 1600, 4800 and 9600.
    code.Set(slot::size_2, code.Real(slot::size) * 3);
    code.Set(slot::size_3, code.Real(slot::size) * 6);
    code.Set(slot::init_size, 256.0);
    code.Line(2);
    code.SetBuiltin(var::x, roomWidth / 2);
    code.SetBuiltin(var::y, roomHeight / 2);
    code.Line(3);
    // 1 means the ring is not yet passed. Draw also hands these flags to draw_circle as its
    // outline argument, so they must stay 0 or 1.
    for (const int32_t flag : {slot::que_1, slot::que_2, slot::que_3, slot::init_que}) code.Set(flag, 1.0);
    code.Set(slot::alpha, 1.0);
    code.Line(4);
    code.Set(slot::init_timer, code.BuiltinReal(var::room_speed) * 0.5);
    code.Set(slot::init_active, 0.0);
    code.SetBuiltin(var::alarm, code.Real(slot::init_timer), Element(0));
    code.Line(5);
    // These match the black background and white player colour set below, so nothing jumps when
    // Draw starts to build colours from the channels.
    for (const int32_t channel : {slot::r, slot::g, slot::b}) code.Set(channel, 0.0);
    for (const int32_t channel : {slot::p_r, slot::p_g, slot::p_b}) code.Set(channel, 255.0);
    code.Set(slot::switch_to_black, 0.0);
    code.Set(slot::count, 0.0);
    code.Line(6);
    code.SetBuiltin(var::background_color, 0);
    code.Line(7);
    Cell_Set(Colour(palette::player1Color), kWhite);
    Cell_Set(Colour(palette::player2Color), kWhite);
    Cell_Set(Colour(palette::bgObjectColor), 0.0);
    code.Line(8);
    code.Set(slot::a, Create(code, roomWidth / 2, roomHeight / 2, obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, 256);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1);
    Target_SetReal(code.Real(slot::a), slot::growMax, 7);
}

void ksl_Object_obj_egg_large_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Alarm_0");
    code.Line(1);
    code.Set(slot::init_active, 1.0);
}

void ksl_Object_obj_egg_large_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_egg_large_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1);
    // count matters only through its remainder by 4. Both 1002 and 102 leave 2, so the jump back
    // does not disturb the rhythm of the fade.
    if (!Real_Less(code.Real(slot::count), 1002)) code.Set(slot::count, 102.0);
    code.Line(2);
    for (WithBlock with(obj::obj_player, code.self, code.other); with.Active(); with.Next()) TestRings(code);
    code.Line(7);
    // The fade moves one level on every fourth count once the outermost ring is passed. It takes
    // 255 ticks up and 254 down, 509 in all or about 2036 counts, since the tick that reaches 255
    // already takes one off again.
    if (!code.True(slot::que_3) && Real_IsZero(std::fmod(code.Real(slot::count), 4))) {
        const int32_t background[] = {slot::r, slot::g, slot::b};
        const int32_t player[] = {slot::p_r, slot::p_g, slot::p_b};
        if (Real_Less(code.Real(slot::r), 255) && !code.True(slot::switch_to_black)) {
            AddToChannels(code, background, 1);
            AddToChannels(code, player, -1);
        }
        code.Line(8);
        // The turn needs an exact 255. Steps of 1 always hit it, but a step of 2 would go from 254
        // to 256 and the fade would never turn back.
        if (Real_Equal(code.Real(slot::r), 255)) code.Set(slot::switch_to_black, 1.0);
        code.Line(9);
        if (code.True(slot::switch_to_black)) AddToChannels(code, background, -1);
        code.Line(10);
        // The flag is tested too because r also begins at 0; without it the room would be left
        // before the fade had risen.
        if (code.True(slot::switch_to_black) && Real_Equal(code.Real(slot::r), 0))
            code.Call(fn::room_goto, game_room::room_art2);
    }
    code.Line(11);
    code.Set(slot::alpha, code.Real(slot::alpha) - 0.00083);
    // Until the small ring is passed it dims by 0.00083 a step, from 1 to nothing in about 1205
    // steps. Once passed, this line undoes the subtraction and its disc stays opaque.
    if (!code.True(slot::init_que)) code.Set(slot::alpha, 1.0);
    code.Line(12);
    // The existence test comes first so that visible is not read from an object with no instance.
    if (code.Call(fn::instance_exists, obj::obj_snakeBody22).True() &&
        Target_GetBuiltin(obj::obj_snakeBody22, var::visible).True()) {
        for (WithBlock with(obj::obj_snakeBody22, code.self, code.other); with.Active(); with.Next())
            code.SetBuiltin(var::visible, 0);
    }
}

void ksl_Object_obj_egg_large_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Other_5");
    code.Line(1);
    // The palette comes back from fixed values, not from a copy saved in Create, so a change to
    // the game's usual colours has to be repeated here.
    Cell_Set(Colour(palette::bgObjectColor), code.Call(fn::make_colour_rgb, 160, 0, 119).value);
    Cell_Set(Colour(palette::player1Color), code.Call(fn::make_colour_rgb, 234, 233, 45).value);
    Cell_Set(Colour(palette::player2Color), code.Call(fn::make_colour_rgb, 255, 0, 100).value);
    Cell_Set(Colour(palette::bgColor), code.Call(fn::make_colour_rgb, 28, 1, 53).value);
    code.Line(2);
    code.Call(fn::draw_set_blend_mode, kBmAdd);
    code.Line(3);
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1);
}

void ksl_Object_obj_egg_large_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_egg_large_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::player2Color));
    code.Call(fn::draw_set_blend_mode, kBmNormal);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    // The flag is the outline argument: 1 draws a ring and 0 a filled disc, which is how passing a
    // ring fills it.
    code.Call(fn::draw_circle, x, y, code.Var(slot::init_size), code.Var(slot::init_que));
    code.Line(3);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_circle, x, y, code.Var(slot::size), code.Var(slot::que_1));
    code.Call(fn::draw_circle, x, y, code.Var(slot::size_2), code.Var(slot::que_2));
    code.Call(fn::draw_circle, x, y, code.Var(slot::size_3), code.Var(slot::que_3));
    code.Line(4);
    // The channels reach the screen only here, and only after the last ring; until then the
    // colours set in Create stay in force.
    if (!code.True(slot::que_3)) {
        code.SetBuiltin(var::background_color,
                        code.Call(fn::make_colour_rgb, code.Var(slot::r), code.Var(slot::g), code.Var(slot::b)).Real());
        Cell_Set(Colour(palette::player1Color),
                 code.Call(fn::make_colour_rgb, code.Var(slot::p_r), code.Var(slot::p_g), code.Var(slot::p_b)).value);
    }
    code.Line(5);
    // On the way back to black the discs take the background's colour, so they sink into it. They
    // were left white by the last ring, so the change from 255 to 254 does not show.
    if (code.True(slot::switch_to_black))
        Cell_Set(Colour(palette::player2Color),
                 code.Call(fn::make_colour_rgb, code.Var(slot::r), code.Var(slot::g), code.Var(slot::b)).value);
    code.Line(6);
    code.Call(fn::draw_set_alpha, 1);
}
