// The view flag of the controller's current wall (shown while its point lies within view 0 widened
// by 32 on every side; a wall exactly on a bound keeps its flag), and the drawing of a layered
// room's square wall instance with its first appearance.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace snd = game_sound;
using namespace wall_code;

constexpr double kMargin = 32.0;

}  // namespace

// Works on the wall at index i, with its point taken from xxx and qmy, so the caller has to set
// all three first.
void ksl_Script_draw_check_boundaries_test_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_check_boundaries_test_controller");
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    const double right = left + code.BuiltinReal(var::view_wview, Element(0));
    const double bottom = top + code.BuiltinReal(var::view_hview, Element(0));
    const double x = code.Real(slot::xxx);
    const double y = code.Real(slot::qmy);
    code.Line(1);
    double shown = At(code, slot::draw, code.Real(slot::i));
    code.Line(2);
    // A shown wall is hidden by failing any one side. With the view's left at 100 the bound is 68:
    // x = 67 hides the wall, x = 68 leaves it shown.
    if (Real_IsTrue(shown)) {
        if (Real_Less(x, left - kMargin)) shown = 0.0;
        if (Real_Less(y, top - kMargin)) shown = 0.0;
        if (Real_Above(x, right + kMargin)) shown = 0.0;
        if (Real_Above(y, bottom + kMargin)) shown = 0.0;
    } else {
        // A hidden wall must be strictly inside all four bounds to appear, so at x = 68 in the
        // same view it stays hidden.
        code.Line(3);
        if (Real_Above(x, left - kMargin) && Real_Less(x, right + kMargin) && Real_Above(y, top - kMargin) &&
            Real_Less(y, bottom + kMargin))
            shown = 1.0;
    }
    code.Line(4);
    Put(code, slot::draw, code.Real(slot::i), shown);
}

// Draws the rectangle on every call, then plays the particles and perhaps a sound once, guarded by
// drawn.
void ksl_Script_wall32_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall32_draw");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double width = code.BuiltinReal(var::sprite_width);
    const double height = code.BuiltinReal(var::sprite_height);
    // Truncation makes an outline of 0.5 count as 0, which fills the rectangle; 1 or more draws
    // only its border.
    const bool outlined = Real_TruncateToInt32(code.Real(slot::outline)) > 0;
    code.Line(1);
    if (code.True(slot::painted)) {
        if (code.True(slot::draw)) {
            code.Call(fn::draw_set_colour, Colour(palette::wallPaintedColor));
            code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
            code.Call(fn::draw_rectangle, x, y, x + width, y + height, outlined ? 1 : 0);
            if (!code.True(slot::fade)) code.Set(slot::fade, 1.0);
        } else {
            // A painted wall that is not being drawn still gets its fade flag, so both painted
            // paths end with it set.
            code.Set(slot::fade, 1.0);
        }
    } else if (code.True(slot::draw)) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_rectangle, x, y, x + width, y + height, outlined ? 1 : 0);
    }
    code.Line(2);
    // An invisible wall returns before drawn is set, which postpones its first appearance until it
    // is visible.
    if (code.True(slot::drawn) || !Real_IsTrue(code.BuiltinReal(var::visible))) return;
    if (code.True(slot::draw)) {
        const double centreX = x + width / 2;
        const double centreY = y + height / 2;
        code.Run(ksl_Script_particle_burst_square, centreX, centreY, 0.35, Colour(palette::wallColor));
        code.Run(ksl_Script_particle_burst, centreX, centreY, 16, 4, Colour(palette::wallColor));
    }
    // Set even when draw is off and the bursts were skipped, and before the sound's draw, so
    // neither is tried again on later calls.
    code.Set(slot::drawn, 1.0);
    code.Line(3);
    // Without a subgroup the draw is 0 to 10 and 6 of 11 values give a sound; otherwise it is 0 to
    // 100 and only 6 of 101 do. This keeps large subgroups from sounding all at once.
    code.Set(slot::f, code.Call(fn::irandom, Real_IsZero(code.Real(slot::subgroupID)) ? 10 : 100).value);
    if (Real_Above(code.Real(slot::f), 5.0)) return;
    code.Set(slot::d, code.Call(fn::choose, snd::snd_blipBlop1, snd::snd_blipBlop2, snd::snd_blipBlop3, snd::snd_blipBlop4,
                                snd::snd_blipBlop5, snd::snd_blipBlop6, snd::snd_blipBlop7, snd::snd_blipBlop8)
                          .value);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::d), 50, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 2, 3));
}
