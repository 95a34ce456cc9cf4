// obj_pathEnemy_circleBurst: a path enemy that rides its own square spiral, is pushed back to the
// centre by the player's body segments while it fires at the gel body's head, and dies there; every
// twenty seconds, alive or dead, it breeds a hunting ring shooter at the spiral's centre. It keeps
// the game-wide tally totalEnemies.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/path_enemies/path_enemy_parts.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::ModZero;

// The shared path asset is ridden and measured but never edited here. The points that vanish
// during the retraction come off the duplicate in pathClone, so other users of this asset keep the
// whole spiral.
constexpr double kSpiral = 2.0;  // path_pathEnemy_circleBurst

// Tests a circle of radius 20 around the enemy's current position against both body objects, and
// skips the second test once the first one hits. Step calls it twice, once for contact and once
// for the lack of it.
bool Touched(GameCode& code)
{
    const auto touching = [&](int32_t body) {
        return code.Call(fn::collision_circle, code.Builtin(var::x), code.Builtin(var::y), 20, body, true, true).True();
    };
    return touching(obj::obj_body) || touching(obj::obj_body2);
}

// Picks new random offsets for Draw, each between -8 and 8, and raises collision, which makes Draw
// add the ring round the head. Step uses it both for contact and for the shaking while dead, so
// the ring also shows during the retraction.
void Jitter(GameCode& code)
{
    code.Set(slot::grow, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::grow2, code.Call(fn::random_range, -8, 8).value);
    code.Set(slot::collision, 1.0);
}

// Create adds one, and either Destroy or Other_5 takes it away again. Any new way for the enemy to
// leave the game must keep that pairing, or the tally drifts.
void AddTotal(double delta) { Cell_Set(Global_Cell(global_slot::totalEnemies), Global_Real(global_slot::totalEnemies) + delta); }

// The copy of the rail made at the creation lives only as long as the enemy.
void ReleaseClone(GameCode& code)
{
    if (code.Call(fn::path_exists, code.Var(slot::pathClone)).True()) code.Call(fn::path_delete, code.Var(slot::pathClone));
}

}  // namespace

void ksl_Object_obj_pathEnemy_circleBurst_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Create_0");
    code.Line(1);
    AddTotal(1.0);
    code.Line(2);
    // The start is stored because x and y move along the path from now on. The bullets, the bred
    // enemies, the boxes and the rail are all placed from this fixed point.
    code.Set(slot::pathStartX, code.Builtin(var::x).value);
    code.Set(slot::pathStartY, code.Builtin(var::y).value);
    code.Line(3);
    code.Set(slot::path, kSpiral);
    code.Set(slot::pathClone, code.Call(fn::path_duplicate, kSpiral).value);
    // The duplicate has the same number of points as the asset, so this count also describes
    // pathClone. Step lowers it by one with each point it deletes, and the two must stay in step.
    code.Set(slot::pathNumber, code.Call(fn::path_get_number, kSpiral).value);
    code.Line(4);
    // Speed 10, end action 3 (reverse at the end), and false for a path relative to the current
    // position. Draw passes the same false with the stored start, which keeps the drawn rail under
    // the moving enemy.
    code.Call(fn::path_start, code.Var(slot::path), 10, 3, false);
    code.Line(5);
    // Here paused means that nothing has touched the enemy yet. It still rides outward, but it
    // stops at the far end and cannot die; the first touch clears the flag and no code in these
    // events sets it again.
    code.Set(slot::paused, 1.0);
    for (int32_t cleared : {slot::dead, slot::collision}) code.Set(cleared, 0.0);
    code.Set(slot::width, 16.0);
    code.Set(slot::height, 16.0);
    for (int32_t cleared : {slot::grow, slot::grow2, slot::counter, slot::hit}) code.Set(cleared, 0.0);
    code.Line(6);
    // Twenty seconds in steps: 1200 at a room_speed of 60. The value is kept because Alarm_1
    // re-arms with it and Step divides by it to pace the marker's growth.
    code.Set(slot::timeToSpawn, code.BuiltinReal(var::room_speed) * 20.0);
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
    code.Line(7);
    code.Set(slot::spawnSize, 30.0);
    code.Set(slot::spawnGrow, 0.0);
}

void ksl_Object_obj_pathEnemy_circleBurst_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the counter bounded without going back to zero. At a room_speed of 60 it drops from
    // 900 to 240, still well above the thresholds of 3 and 7 used below.
    if (!Real_Less(code.Real(slot::counter), roomSpeed * 15.0)) code.Set(slot::counter, roomSpeed * 4.0);
    code.Line(2);
    // An untouched enemy is halted just short of the end of the path, where end action 3 would
    // otherwise turn it round and send it home.
    if (Real_Above(code.BuiltinReal(var::path_position), 0.98) && path_enemy::WholeTrue(code, slot::paused))
        code.SetBuiltin(var::path_speed, 0.0);
    code.Line(3);
    // Being back at the start is what kills it. The paused test is essential: a new enemy also
    // stands at position 0, and without the test it would be dead on its first step.
    if (Real_Less(code.BuiltinReal(var::path_position), 0.02) && !code.True(slot::paused)) {
        code.SetBuiltin(var::path_speed, 0.0);
        code.Set(slot::dead, 1.0);
    }
    code.Line(4);
    if (Touched(code)) {
        code.Line(5);
        // Contact sets the speed afresh on each touched step, so the inward push does not fade
        // until the body lets go.
        code.SetBuiltin(var::path_speed, -4.0);
        code.Line(6);
        // While contact lasts, hit is cleared at 8 and the chord block below resets the counter at
        // 9, so a living enemy fires at counts 3, 6 and 9 of each nine-step round. The bullet
        // leaves from the spiral's centre, not from the enemy, and its direction is measured from
        // there too.
        if (ModZero(code.Real(slot::counter), 3) && !code.True(slot::dead)) {
            code.Set(slot::a, code.Call(fn::instance_create, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                                        obj::obj_projectile)
                                  .value);
            const double bullet = code.Real(slot::a);
            enemy_code::Target_SetBuiltinReal(
                bullet, var::direction,
                code.Call(fn::point_direction, code.Var(slot::pathStartX), code.Var(slot::pathStartY),
                          Target_GetBuiltin(obj::obj_player, var::x), Target_GetBuiltin(obj::obj_player, var::y))
                    .Real());
            enemy_code::Target_SetBuiltinReal(bullet, var::speed, 4.0);
        }
        code.Line(10);
        // This has to come before the chord block, which sets hit. In the reverse order the first
        // touch would play the chord but not the blip.
        if (ModZero(code.Real(slot::counter), 6) || (!code.True(slot::hit) && !code.True(slot::dead)))
            code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 1, false);
        code.Line(11);
        // The first touch of a living enemy passes through the second half of the test at once.
        // Setting hit and zeroing the counter then starts a new round. The pitch is set on the
        // sound asset before playing, so the new voice starts with it.
        if (ModZero(code.Real(slot::counter), 14) || (!code.True(slot::hit) && !code.True(slot::dead))) {
            code.Call(fn::audio_sound_pitch, game_sound::snd_synthChord, code.Call(fn::random_range, 0.75, 2));
            code.Call(fn::audio_play_sound, game_sound::snd_synthChord, 1, false);
            code.Set(slot::hit, 1.0);
            code.Set(slot::counter, 0.0);
        }
        code.Line(15);
        code.Set(slot::paused, 0.0);
        Jitter(code);
    }
    code.Line(17);
    // Re-opens the first-touch condition once eight steps have been counted since the last chord.
    // Under steady contact this makes the chord return on the ninth step.
    if (Real_Above(code.Real(slot::counter), 7.0)) code.Set(slot::hit, 0.0);
    code.Line(18);
    // Once released, the push dies away by 0.024 a step. From -4 it takes 167 steps to pass zero,
    // ending near 0.008, where the test stops adding. An enemy that has never been touched is left
    // out, so its outward ride is not altered.
    if (!Touched(code) && !code.True(slot::paused)) {
        if (Real_Less(code.BuiltinReal(var::path_speed), 0.0))
            code.SetBuiltin(var::path_speed, code.BuiltinReal(var::path_speed) + 0.024);
        code.Set(slot::grow, 0.0);
        code.Set(slot::collision, 0.0);
    }
    code.Line(21);
    // Retracts the rail from its outer end, one point every fourth step: the counter restarts at 0
    // and must pass 3. With 10 points left, index 9 is deleted and the count becomes 9. It stops
    // at one point, so the clone is never emptied.
    if (path_enemy::WholeTrue(code, slot::dead) && Real_Above(code.Real(slot::counter), 3.0) &&
        !Real_Equal(code.Real(slot::pathNumber), 1.0)) {
        code.Call(fn::path_delete_point, code.Var(slot::pathClone), code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::pathNumber, code.Real(slot::pathNumber) - 1.0);
        code.Set(slot::counter, 0.0);
    }
    code.Line(25);
    // Re-armed on every step that finds two points, so the 1.5 seconds to Alarm_0 really run from
    // the last such step, just before the final deletion.
    if (Real_Equal(code.Real(slot::pathNumber), 2.0)) code.SetBuiltin(var::alarm, roomSpeed * 1.5, Element(0));
    code.Line(26);
    // The count stays at 1 from here on, so this restarts the one-point clone on each step until
    // Alarm_0 destroys the enemy.
    if (Real_Equal(code.Real(slot::pathNumber), 1.0)) code.Call(fn::path_start, code.Var(slot::pathClone), -0.08, 2, false);
    code.Line(27);
    // Adds an equal share each step so that the marker reaches spawnSize as Alarm_1 fires: 30 /
    // 1200 = 0.025 a step at a room_speed of 60. It does not depend on dead, as the breeding does
    // not either.
    code.Set(slot::spawnGrow, code.Real(slot::spawnGrow) + code.Real(slot::spawnSize) / code.Real(slot::timeToSpawn));
    code.Line(28);
    // Placed after the release branch, which has just set grow to 0. If it ran earlier, the
    // offsets would be wiped before Draw could use them.
    if (code.True(slot::dead) && ModZero(code.Real(slot::counter), 3)) Jitter(code);
}

void ksl_Object_obj_pathEnemy_circleBurst_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Alarm_1");
    code.Line(1);
    code.Call(fn::instance_create, code.Var(slot::pathStartX), code.Var(slot::pathStartY), obj::obj_circleBurst_multi);
    code.Line(2);
    // The marker starts again from nothing together with the alarm below, which fires only once
    // per setting and so must be re-armed here to keep the breeding going.
    code.Set(slot::spawnGrow, 0.0);
    code.Line(3);
    code.SetBuiltin(var::alarm, code.Real(slot::timeToSpawn), Element(1));
}

void ksl_Object_obj_pathEnemy_circleBurst_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Alarm_0");
    path_enemy::DeathSound(code);
    code.Line(2);
    // The sound plays in every game state, but the instance is removed, and the Destroy event run,
    // only while the state is "active".
    if (enemy_code::GameStateIs("active")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_pathEnemy_circleBurst_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Destroy_0");
    // The position is read once, so the bomb circle, the vibration and the screen shake all appear
    // at the same spot.
    const HeldValue x = code.Builtin(var::x);
    const HeldValue y = code.Builtin(var::y);
    code.Line(1);
    AddTotal(-1.0);
    code.Line(2);
    code.Call(fn::instance_create, x, y, obj::obj_bombCircle);
    code.Line(3);
    code.Set(slot::i, code.Call(fn::instance_create, x, y, obj::obj_vibration).value);
    // The two helpers are timed through different alarms: the vibration through its alarm 1 for
    // one second, the screen shake through its alarm 0 for 20 steps. The values are written after
    // creation, so they replace what the helpers' own Create events set there.
    enemy_code::Target_SetBuiltinReal(code.Real(slot::i), var::alarm, code.BuiltinReal(var::room_speed), Element(1));
    Target_SetReal(code.Real(slot::i), slot::vib, 0.8);
    code.Line(4);
    code.Set(slot::f, code.Call(fn::instance_create, x, y, obj::obj_screenShake).value);
    enemy_code::Target_SetBuiltinReal(code.Real(slot::f), var::alarm, 20, Element(0));
    ReleaseClone(code);
}

// This is GameMaker's room end event. Instances dropped by a room change do not run Destroy, so
// the tally and the duplicated path are settled here, without the effects.
void ksl_Object_obj_pathEnemy_circleBurst_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Other_5");
    code.Line(1);
    AddTotal(-1.0);
    ReleaseClone(code);
}

void ksl_Object_obj_pathEnemy_circleBurst_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_circleBurst_Draw_0");
    const double cx = code.Real(slot::pathStartX);
    const double cy = code.Real(slot::pathStartY);
    const double grow = code.Real(slot::grow);
    const double grow2 = code.Real(slot::grow2);
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::railColor));
    code.Line(2);
    // A dead enemy is drawn with the clone, whose points are disappearing, and a living one with
    // the untouched asset. Dividing by 4 keeps the rail's shake small: a grow of 8 moves it 2
    // pixels while the box edge moves 8.
    code.Call(fn::draw_path, code.Var(code.True(slot::dead) ? slot::pathClone : slot::path), cx + grow / 4.0, cy + grow2 / 4.0, false);
    code.Line(3);
    // Half the side is 2 x 16 = 32, so the resting box is 64 wide. Since grow lies between -8 and
    // 8, it shakes between 48 and 80.
    code.Call(fn::action_draw_rectangle, cx - 2.0 * width - grow, cy - 2.0 * height - grow, cx + 2.0 * width + grow,
              cy + 2.0 * height + grow, 1);
    code.Line(4);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Line(5);
    const double g = code.Real(slot::spawnGrow);
    // The breeding marker grows from a point to 30 on each side of the centre, just inside the
    // resting box at 32.
    code.Call(fn::action_draw_rectangle, cx - g, cy - g, cx + g, cy + g, 1);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(6);
    if (code.Real(slot::collision) == 1.0) {
        code.Call(fn::draw_set_colour, Colour(palette::wallColor));
        code.Call(fn::action_draw_ellipse, x - width - grow, y - height - grow, x + width + grow, y + height + grow, 1);
    }
    code.Line(7);
    // The second box uses grow2, so while dying it shakes independently of the first one.
    if (code.Real(slot::dead) == 1.0)
        code.Call(fn::action_draw_rectangle, cx - 2.0 * width - grow2, cy - 2.0 * height - grow2, cx + 2.0 * width + grow2,
                  cy + 2.0 * height + grow2, 0);
    code.Line(8);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    // The head has radius 8 plus grow, so the jitter takes it anywhere between 0 and 16.
    code.Call(fn::action_draw_ellipse, x - width / 2.0 - grow, y - height / 2.0 - grow, x + width / 2.0 + grow,
              y + height / 2.0 + grow, 0);
}
