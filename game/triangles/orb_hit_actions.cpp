// The orbs' hit actions, run at every bounce off a wall or an edge, each acting only while the
// orb's count is above 10 and then setting it to 0: the orb projectile sounds and shrinks until it
// is gone; the small orb sounds and, once fully visible, fires six small pooled projectiles; the
// large orb fires eight pooled projectiles once fully visible, flashes and sounds.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/orb_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

bool CooledDown(GameCode& code) { return Real_Above(code.Real(slot::count), 10); }
bool FullyVisible(GameCode& code) { return !Real_Less(code.Real(slot::alpha), 1); }

}  // namespace

void ksl_Script_orbProj_colllision_action(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_orbProj_colllision_action");
    code.Line(1);
    if (!CooledDown(code)) return;
    code.Line(2);
    orb_code::PlayOrbSound(code);
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Line(4);
    code.Set(slot::rad, code.Real(slot::rad) - code.Real(slot::rad_decrease));
    code.Line(5);
    if (!Real_Above(code.Real(slot::rad), 0)) code.Call(fn::instance_destroy);
}

void ksl_Script_orb64_colllision_action(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_orb64_colllision_action");
    code.Line(1);
    if (!CooledDown(code)) return;
    code.Line(2);
    if (FullyVisible(code)) orb_code::SmallRing(code);
    code.Line(3);
    orb_code::PlayOrbSound(code);
    code.Line(4);
    code.Set(slot::count, 0.0);
}

void ksl_Script_ord128_projectile_spawn(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_ord128_projectile_spawn");
    code.Line(1);
    if (!CooledDown(code)) return;
    code.Line(2);
    if (FullyVisible(code)) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 8); code.Set(slot::i, code.Real(slot::i) + 1)) {
            const double d = code.Real(slot::i) * 45;
            const double x = code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, 64, d).Real();
            const double y = code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, 64, d).Real();
            code.Run(ksl_Script_projectile_spawn, x, y, 0.1, d);
        }
    }
    code.Line(3);
    code.Set(slot::circf,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flashCircle).value);
    Target_SetReal(code.Real(slot::circf), slot::color, enemy_code::Colour(palette::dots_lines_color));
    Target_SetReal(code.Real(slot::circf), slot::size, 64.0);
    code.Line(4);
    code.Set(slot::count, 0.0);
    code.Line(5);
    const HeldValue sound = code.Call(fn::audio_play_sound, game_sound::snd_blipBlop4, 5, false);
    code.Call(fn::audio_sound_pitch, sound, code.Call(fn::random_range, 0.2, 0.4));
}
