// The game's particles: the one particle system with its dot and square types, the bursts and
// trails of dots, the growing square, and obj_wallParticles, one dot that flies off, waits, fades
// and destroys itself. On the handheld console the dots come from the particle system; everywhere
// else each dot is an instance.
#include <cmath>

#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;
using effect_code::SetBuiltinOn;

// Emits bursts and trails of dots by one of two routes, picked on each call by the operating
// system, and single squares by the particle system on every platform. ksl_Script_particle_system
// has to run before any square or handheld dot, because it fills the global cells with the system,
// types and emitters they use. The two dot scripts share one type and one emitter, so each sets
// its own colour, speed and life before emitting. On the other route they create instances and
// override part of what Create chose; Alarm, Step and Draw then take each dot from full alpha to
// its end.
constexpr int32_t kOsPsVita = 12;
constexpr double kShapeDisk = 1;
constexpr double kShapeSquare = 2;
constexpr double kRegionEllipse = 1;
constexpr double kDistributionGaussian = 1;
constexpr double kWhite = 16777215;
constexpr double kRed = 255;

bool OnHandheld(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPsVita; }

// The scripts that emit end with this call, so that whatever is drawn next uses the mode held in
// global_blend_mode.
void RestoreBlendMode(GameCode& code)
{
    code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
}

// repeat (count): the count truncated toward zero, nothing for zero or less.
int32_t RepeatCount(const ScriptValue& count) { return Real_TruncateToInt32(Cell_Real(count)); }

// The emitter region from (x, y) to (x + spread, y + spread).
void SetRegion(GameCode& code, const ScriptValue& emitter, double x1, double x2, double y1, double y2)
{
    // The call takes both x bounds before both y bounds, unlike the usual corner pairs. The
    // ellipse fits inside that rectangle, and the Gaussian distribution gathers the dots near its
    // middle.
    code.Call(fn::part_emitter_region, Global_Cell(global::P_System), emitter, x1, x2, y1, y2, kRegionEllipse,
              kDistributionGaussian);
}

// Moves the shared emitter, then bursts argument[3] dots from it at once. The given point is a
// corner of the region, not its centre: x = 100 with spread 20 gives 100 to 120, densest around
// 110. The type must be set up before this call.
void EmitDots(GameCode& code, ScriptValue** argument)
{
    const double x = Cell_Real(*argument[0]);
    const double y = Cell_Real(*argument[1]);
    const double spread = Cell_Real(*argument[2]);
    SetRegion(code, Global_Cell(global::emitter1), x, x + spread, y, y + spread);
    code.Call(fn::part_emitter_burst, Global_Cell(global::P_System), Global_Cell(global::emitter1),
              Global_Cell(global::particle1), *argument[3]);
}

}  // namespace

// Builds the system first, since both emitters are created inside it. The calling instance's
// position only gives the emitters a starting place; every burst moves its emitter again.
void ksl_Script_particle_system(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_particle_system");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    Cell_Set(Global_Cell(global::P_System), code.Call(fn::part_system_create).value);
    code.Line(2);
    // A reference to the global cell, so the handle stored by the next line is the one that the
    // setup calls below pass on.
    ScriptValue& dot = Global_Cell(global::particle1);
    Cell_Set(dot, code.Call(fn::part_type_create).value);
    code.Call(fn::part_type_shape, dot, kShapeDisk);
    code.Call(fn::part_type_size, dot, 0.02, 0.1, 0, 0);
    code.Call(fn::part_type_scale, dot, 1, 1);
    code.Call(fn::part_type_color1, dot, Global_Cell(global::first_colour + palette::player1Color));
    // Alpha runs from 1 to 0 over the particle's life, so a dot has faded out by the time the
    // system removes it.
    code.Call(fn::part_type_alpha2, dot, 1, 0);
    code.Call(fn::part_type_speed, dot, 0, 6, 0, 0.1);
    code.Call(fn::part_type_direction, dot, 0, 359, 0, 0);
    code.Call(fn::part_type_orientation, dot, 0, 0, 0, 0, 1);
    code.Call(fn::part_type_blend, dot, 0);
    code.Call(fn::part_type_life, dot, 20, 80);
    code.Line(3);
    Cell_Set(Global_Cell(global::emitter1), code.Call(fn::part_emitter_create, Global_Cell(global::P_System)).value);
    SetRegion(code, Global_Cell(global::emitter1), x, x, y, y);
    code.Line(4);
    ScriptValue& square = Global_Cell(global::particle2);
    Cell_Set(square, code.Call(fn::part_type_create).value);
    code.Call(fn::part_type_shape, square, kShapeSquare);
    code.Call(fn::part_type_size, square, 0.5, 0.5, 0.1, 0.25);
    code.Call(fn::part_type_scale, square, 1, 1);
    code.Call(fn::part_type_color1, square, kRed);
    // The square ends at half alpha after 4 to 7 steps, so it disappears while still visible.
    code.Call(fn::part_type_alpha2, square, 1, 0.5);
    code.Call(fn::part_type_speed, square, 1, 1, 0, 0);
    code.Call(fn::part_type_direction, square, 0, 0, 0, 0);
    code.Call(fn::part_type_orientation, square, 0, 0, 0, 0, 1);
    code.Call(fn::part_type_blend, square, 0);
    code.Call(fn::part_type_life, square, 4, 7);
    code.Line(5);
    Cell_Set(Global_Cell(global::emitter2), code.Call(fn::part_emitter_create, Global_Cell(global::P_System)).value);
    SetRegion(code, Global_Cell(global::emitter2), x, x, y, y);
}

// particle_burst(x, y, spread, count, colour)
void ksl_Script_particle_burst(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_particle_burst");
    code.Line(1);
    if (OnHandheld(code)) {
        code.Line(2);
        const ScriptValue& dot = Global_Cell(global::particle1);
        // particle_trail leaves the shared type slow and long-lived, so speed and life are set
        // back here to the values of the setup script, not just the colour.
        code.Call(fn::part_type_color1, dot, *argument[4]);
        code.Call(fn::part_type_speed, dot, 0, 6, 0, 0.1);
        code.Call(fn::part_type_life, dot, 20, 80);
        EmitDots(code, argument);
    } else {
        code.Line(3);
        // The spread in argument[2] plays no part on this route: each dot starts exactly at (x, y)
        // and scatters by its own random speed and direction.
        for (int32_t n = RepeatCount(*argument[3]); n > 0; --n) {
            code.Set(slot::a, code.Call(fn::instance_create, *argument[0], *argument[1], game_object::obj_wallParticles).value);
            // Create has already run when instance_create returns, so this colour replaces the one
            // chosen there, including its occasional white.
            Target_Set(code.Real(slot::a), slot::color, *argument[4]);
        }
    }
    code.Line(4);
    RestoreBlendMode(code);
}

// particle_trail(x, y, spread, count, colour): slow dots that drift and fade for a long time.
void ksl_Script_particle_trail(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_particle_trail");
    code.Line(1);
    if (OnHandheld(code)) {
        code.Line(2);
        const ScriptValue& dot = Global_Cell(global::particle1);
        code.Call(fn::part_type_color1, dot, *argument[4]);
        code.Call(fn::part_type_life, dot, 100, 100);
        // Speeds on both sides of zero let dots drift forwards or backwards along their random
        // direction, at most half a pixel per step at first.
        code.Call(fn::part_type_speed, dot, -0.5, 0.5, 0, 0.1);
        EmitDots(code, argument);
    } else {
        code.Line(3);
        for (int32_t n = RepeatCount(*argument[3]); n > 0; --n) {
            code.Set(slot::a, code.Call(fn::instance_create, *argument[0], *argument[1], game_object::obj_wallParticles).value);
            const double dot = code.Real(slot::a);
            Target_Set(dot, slot::color, *argument[4]);
            // Setting both components replaces the speed and direction that Create picked,
            // doubling included.
            SetBuiltinOn(dot, var::hspeed, Random(code, -0.1, 0.1));
            SetBuiltinOn(dot, var::vspeed, Random(code, -0.1, 0.1));
            // At 0.005 per step a dot takes about 200 steps to fade from 1, whatever rate Create
            // drew for it.
            Target_SetReal(dot, slot::alphaDecrease, -0.005);
            Target_SetReal(dot, slot::size, Random(code, 1, 5));
        }
    }
    code.Line(4);
    RestoreBlendMode(code);
}

// particle_burst_square(x, y, size, colour): one square that grows, drifts right and fades.
void ksl_Script_particle_burst_square(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_particle_burst_square");
    const ScriptValue& square = Global_Cell(global::particle2);
    code.Line(1);
    // The type keeps its settings between calls, so blending is chosen anew for each square:
    // additive when the global mode equals 1, normal otherwise.
    code.Call(fn::part_type_blend, square, Real_Equal(Global_Real(global::global_blend_mode), 1.0) ? 1 : 0);
    code.Line(2);
    code.Call(fn::part_type_color1, square, *argument[3]);
    code.Line(3);
    // Equal minimum and maximum make the starting size exact. It then grows by 0.1 per step, with
    // a wiggle of 0.15: size 1 reaches roughly 1.4 to 1.7 within its 4 to 7 steps.
    code.Call(fn::part_type_size, square, *argument[2], *argument[2], 0.1, 0.15);
    code.Line(4);
    const double x = effect_code::Argument(argument, 0);
    const double y = effect_code::Argument(argument, 1);
    SetRegion(code, Global_Cell(global::emitter2), x, x, y, y);
    code.Line(5);
    code.Call(fn::part_emitter_burst, Global_Cell(global::P_System), Global_Cell(global::emitter2), square, 1);
    code.Line(6);
    RestoreBlendMode(code);
}

// Gives a dot its random look and motion and sets the alarm that delays its fading. The fade rate
// is drawn up to three times, and the last draw that happens wins.
void ksl_Object_obj_wallParticles_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParticles_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::player1Color));
    code.Set(slot::size, Random(code, 1, 5));
    code.Line(2);
    code.Set(slot::lowRange, -3.0);
    code.Set(slot::highRange, 3.0);
    code.SetBuiltin(var::speed, Random(code, code.Real(slot::lowRange), code.Real(slot::highRange)));
    code.SetBuiltin(var::direction, code.Call(fn::random, 360).Real());
    code.Line(3);
    // Speed counts pixels per step, so it is doubled at room speeds other than 120. A drawn 2
    // becomes 4, and 60 steps per second then cover the same 240 pixels as 120 steps at 2.
    if (!Real_Equal(code.BuiltinReal(var::room_speed), 120.0)) {
        const double speed = code.BuiltinReal(var::speed);
        code.SetBuiltin(var::speed, speed + speed);
    }
    code.Line(4);
    code.Set(slot::fade, 0.0);
    // The rate is negative because Step adds it to alpha. This range empties a full alpha in about
    // 20 to 40 steps.
    code.Set(slot::alphaDecrease, Random(code, -0.05, -0.025));
    code.SetBuiltin(var::alarm, 5, Element(0));
    code.Set(slot::count, 0.0);
    code.Line(5);
    // One dot in five, on average, gets a slower fade of about 50 to 100 steps.
    if (code.Call(fn::action_if_dice, 5).True()) code.Set(slot::alphaDecrease, Random(code, -0.02, -0.01));
    code.Line(6);
    // One in twenty lingers for about 100 to 200 steps, even if the previous roll had already
    // changed its rate.
    if (code.Call(fn::action_if_dice, 20).True()) code.Set(slot::alphaDecrease, Random(code, -0.005, -0.01));
    code.Line(7);
    if (code.Call(fn::action_if_dice, 8).True()) code.Set(slot::color, kWhite);
}

// Runs five steps after creation; until then Step leaves alpha at 1.
void ksl_Object_obj_wallParticles_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParticles_Alarm_0");
    code.Line(1);
    code.Set(slot::fade, 1.0);
}

void ksl_Object_obj_wallParticles_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParticles_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    if (Real_IsZero(std::fmod(code.Real(slot::count), 1.0)) && code.True(slot::fade)) {
        code.Line(3);
        code.Set(slot::alpha, code.Real(slot::alpha) + code.Real(slot::alphaDecrease));
    }
}

// Draws the dot and also ends it. size is a diameter, hence the halving for the radius.
void ksl_Object_obj_wallParticles_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParticles_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::size) / 2.0, false);
    code.Line(3);
    // Alpha has to drop below zero, so a dot at exactly 0 lasts until the next decrease.
    if (Real_Less(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}
