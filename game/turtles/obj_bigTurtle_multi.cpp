// obj_bigTurtle_multi: the big turtle of the layered rooms, a shell of 4 x 4 cells whose middle four
// start scored. The player's body scores the border cells; once all sixteen are, it panics and one
// second later blows up in a ring of projectiles. It roams, charges, bounces inside view 0 or the
// room and keeps out of the wall grid.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turtles/turtle_code.h"
#include "game/turtles/turtle_assets.h"

using namespace turtle_code;

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// The palette global is read at each call, so a palette change shows from the next draw or effect
// on.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// The cell is picked by the instance variables xx (column) and qm (row), not by arguments. It is
// therefore only meaningful inside a ForEachCell body, because after the loop both counters stand
// at 4, one past the last cell.
double CellOf(GameCode& code, int32_t slot) { return Cell_ElementReal(code.Var(slot), Element2(code.Real(slot::xx), code.Real(slot::qm))); }
void SetCell(GameCode& code, int32_t slot, double value)
{
    Cell_SetElement(code.Var(slot), Element2(code.Real(slot::xx), code.Real(slot::qm)), value);
}

// The shell's cells row by row (qm outer, xx inner), leaving both counters past the last.
template <typename Body>
void ForEachCell(GameCode& code, Body body)
{
    // The counters live in instance variables because CellOf and SetCell read them. A body must
    // not change xx or qm or start another ForEachCell, or the outer walk would lose its place.
    for (code.Set(slot::qm, 0.0); Real_Less(code.Real(slot::qm), code.Real(slot::shellHeight));
         code.Set(slot::qm, code.Real(slot::qm) + 1))
        for (code.Set(slot::xx, 0.0); Real_Less(code.Real(slot::xx), code.Real(slot::shellWidth));
             code.Set(slot::xx, code.Real(slot::xx) + 1))
            body();
}

// The turtle's x and y are the shell's top left corner, so with 64-pixel cells column 3 of row 1
// lies at x + 192, y + 64. Create runs this once and Step repeats it before MainBlock, since
// Scoring tests the stored corners and not the current position.
void LayOutCells(GameCode& code)
{
    ForEachCell(code, [&] {
        SetCell(code, slot::shellX, code.BuiltinReal(var::x) + code.Real(slot::shellSize) * code.Real(slot::xx));
        SetCell(code, slot::shellY, code.BuiltinReal(var::y) + code.Real(slot::shellSize) * code.Real(slot::qm));
    });
}

// This gives 16 for the 4 x 4 shell. MainBlock compares wallsDestroyed with a literal 16 instead,
// so a change to the shell's size has to be made in both places.
double CellCount(GameCode& code) { return code.Real(slot::shellWidth) * code.Real(slot::shellHeight); }

// Works on the cell xx and qm point at, and Scoring calls it once per cell because it sets the
// scored flag that Scoring checks first. Each cell raises the emitter's pitch by pitchStep: twelve
// border cells from a start of 0.3 with a step of 0.15 end at 2.1.
void ScoreCell(GameCode& code)
{
    const double s = code.Real(slot::shellSize);
    const double cx = CellOf(code, slot::shellX) + s * 0.5;
    const double cy = CellOf(code, slot::shellY) + s * 0.5;
    SetCell(code, slot::shellScored, 1);
    code.Call(fn::audio_play_sound_on, code.Var(slot::audioPitch), code.Var(slot::sound), false, 10);
    code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitchStep));
    code.Set(slot::grow_rec, code.Call(fn::instance_create, cx, cy, obj::obj_growing_note).value);
    const double note = code.Real(slot::grow_rec);
    Target_SetReal(note, slot::size, 32.0);
    Target_SetReal(note, slot::color, Colour(palette::player1Color));
    Target_SetReal(note, slot::sound_activated, 0.0);
    Target_SetReal(note, slot::alpha, 1.0);
    Target_SetReal(note, slot::alpha_fade, 0.025);
    Target_SetReal(note, slot::jitter, 1.0);
    Target_SetReal(note, slot::growing, 1.0);
    code.Run(ksl_Script_particle_burst, cx, cy, 32, 16, Colour(palette::wallColor));
    // cx and cy are the cell's centre, so half the cell's side, 32, is the size that matches the
    // cell.
    const double wall = code.Call(fn::instance_create, cx, cy, obj::obj_bulletWall).Real();
    Target_SetReal(wall, slot::size, s * 0.5);
    Target_SetReal(wall, slot::growRate, 0.5);
    Target_SetReal(wall, slot::growMax, 2.0);
    code.Call(fn::audio_emitter_pitch, code.Var(slot::audioPitch), code.Var(slot::pitch));
}

// wallsDestroyed is not a running total: it is cleared and recounted from the flags in each step
// until it reaches 16. From then on neither the reset nor the count touches it, so a finished
// shell stays finished. With the middle four and three touched border cells the count is 7.
void Scoring(GameCode& code)
{
    if (Real_Less(code.Real(slot::wallsDestroyed), CellCount(code))) code.Set(slot::wallsDestroyed, 0.0);
    const double s = code.Real(slot::shellSize);
    ForEachCell(code, [&] {
        const double sx = CellOf(code, slot::shellX);
        const double sy = CellOf(code, slot::shellY);
        // collision_rectangle returns an instance id, or a negative number when nothing is hit, so
        // a value above 0.5 means a body overlaps the cell.
        const bool touched =
            code.Call(fn::collision_rectangle, sx, sy, sx + s, sy + s, obj::obj_body, false, true).Real() > 0.5;
        if (touched && !Real_IsTrue(CellOf(code, slot::shellScored))) ScoreCell(code);
    });
    // Counting takes a second pass after all the touch tests, so cells scored in this step are
    // included. The test against CellCount stops the sum at 16.
    ForEachCell(code, [&] {
        if (Real_Equal(CellOf(code, slot::shellScored), 1) && !Real_Equal(code.Real(slot::wallsDestroyed), CellCount(code)))
            code.Set(slot::wallsDestroyed, code.Real(slot::wallsDestroyed) + 1);
    });
}

// x and y mark the top left corner, so distances and shots need half the sprite's size added.
// Centre, by contrast, works from the shell's cell sizes.
double CentreX(GameCode& code) { return code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) / 2; }
double CentreY(GameCode& code) { return code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) / 2; }

// Without a head the rules that measure the distance to it are passed over.
void Roam(GameCode& code)
{
    // The rules run in order and none ends the method, so a later one overwrites the mode, heading
    // or counter an earlier one set. A turtle too far from home that also stands within 128 pixels
    // of a room edge ends in mode 3, not 4.
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    const double player = code.Real(slot::player);
    const bool head = code.Call(fn::instance_exists, player).True();
    // The distance runs from the turtle's centre to its starting corner, so it is half the
    // sprite's diagonal, not 0, while the turtle stands where it began.
    code.Set(slot::dist_to_start, code.Call(fn::point_distance, CentreX(code), CentreY(code), code.BuiltinReal(var::xstart),
                                            code.BuiltinReal(var::ystart))
                                      .value);
    if (head)
        code.Set(slot::dist_to_player,
                 code.Call(fn::point_distance, CentreX(code), CentreY(code), Target_GetBuiltin(player, var::x),
                           Target_GetBuiltin(player, var::y))
                     .value);
    const double home = code.Real(slot::dist_to_start);
    // The 0 used without a head is never taken for a real distance, because each test of it below
    // also requires a head.
    const double far = head ? code.Real(slot::dist_to_player) : 0.0;
    // Mode 4 sends the turtle halfway back and not all the way: at x 1500 with a start of 700 the
    // goal is 1100. Step runs Return after MainBlock, so the new goal is used in this same step.
    if (Real_Above(home, 650) || (head && Real_Above(far, 1000))) {
        code.Set(slot::mode, 4.0);
        code.Set(slot::x_goal, (code.BuiltinReal(var::x) + code.BuiltinReal(var::xstart)) * 0.5);
        code.Set(slot::y_goal, (code.BuiltinReal(var::y) + code.BuiltinReal(var::ystart)) * 0.5);
    }
    if (head) {
        // In the outer band it only turns towards the head at slow speed. Clearing the counter
        // limits this to one turn about every two seconds.
        if (Real_Above(far, 700) && Real_Less(far, 1000) && Real_Less(home, 650) &&
            Real_Above(code.Real(slot::counter), roomSpeed * 2)) {
            code.Set(slot::moveSpeed, 0.2);
            AxisTurn(code, Target_GetBuiltin(player, var::x).Real(), Target_GetBuiltin(player, var::y).Real());
            code.Set(slot::counter, 0.0);
        }
        // At middle range, after 1.8 seconds, it starts a charge. The counter must be cleared here
        // because Charge times itself with the same variable, and Charge already runs later in
        // this step.
        if (Real_Less(far, 700) && Real_Above(far, 100) && Real_Above(code.Real(slot::counter), roomSpeed * 1.8)) {
            code.Set(slot::counter, 0.0);
            code.Set(slot::mode, 1.0);
        }
        // Close to the head the speed turns negative while the direction is left alone, so the
        // turtle drifts backwards along its current heading.
        if (!Real_Above(far, 100) && Real_Above(code.Real(slot::counter), roomSpeed)) {
            code.Set(slot::counter, 0.0);
            code.Set(slot::moveSpeed, -0.1);
        }
    }
    // The edge rules keep a 128-pixel margin and pick a random heading back into the room, with
    // 270 pointing down and 90 up. Mode 3 then keeps Roam from running until MainBlock ends it,
    // and the cleared counter gives it the full wait.
    if (Real_Less(code.BuiltinReal(var::y), 128)) {
        code.SetBuiltin(var::direction, code.Call(fn::random_range, 240, 280).Real());
        code.SetBuiltin(var::speed, 1);
        code.Set(slot::mode, 3.0);
        code.Set(slot::counter, 0.0);
    }
    if (Real_Above(code.BuiltinReal(var::y), code.BuiltinReal(var::room_height) - 128)) {
        code.SetBuiltin(var::direction, code.Call(fn::random_range, 20, 160).Real());
        code.Set(slot::moveSpeed, 1.0);
        code.Set(slot::mode, 3.0);
        code.Set(slot::counter, 0.0);
    }
    if (Real_Above(code.BuiltinReal(var::x), code.BuiltinReal(var::room_width) - 128)) {
        code.SetBuiltin(var::direction, code.Call(fn::random_range, 110, 250).Real());
        code.Set(slot::moveSpeed, 1.0);
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 3.0);
    }
    if (Real_Less(code.BuiltinReal(var::x), 128)) {
        code.Set(slot::moveSpeed, 1.0);
        // The range runs past 360 on purpose of the arithmetic: 430 is the same heading as 70, so
        // the result lies within 70 degrees of straight right.
        code.SetBuiltin(var::direction, code.Call(fn::random_range, 290, 430).Real());
        code.Set(slot::mode, 3.0);
        code.Set(slot::counter, 0.0);
    }
}

// MainBlock has already added 1 to the counter, so it climbs by 2 a step here and the three-second
// limit is reached in about one and a half. At room speed 120 that is 181 steps, in which growth
// rises from 0 to about 48.
void Charge(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (Real_Above(code.Real(slot::growth), 64)) return;
    code.Set(slot::growth, code.Real(slot::growth) + 0.2666);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    code.Set(slot::moveSpeed, 0.0);
    if (!Real_Above(code.Real(slot::counter), roomSpeed * 3)) return;
    // Twelve shots 30 degrees apart close the full circle, from 0 to 330.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 12); code.Set(slot::i, code.Real(slot::i) + 1))
        code.Run(ksl_Script_projectile_spawn, CentreX(code), CentreY(code), 0.4, code.Real(slot::i) * 30);
    code.Set(slot::counter, 0.0);
    code.Set(slot::mode, 0.0);
    // Growth drops by 16 at once and Step takes off the rest, 2 a step, now that the mode is no
    // longer 1. From 48 it falls to 32 and then needs about 16 steps more.
    code.Set(slot::growth, code.Real(slot::growth) - 16);
}

// Runs only once the shell has grown in. The panic test comes before Scoring, so the countdown
// starts on the step after the last cell is scored.
void MainBlock(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(5);
    // room_speed steps make one second. The panic flag lets the alarm be set once; without it each
    // step would set it back to a full second and Alarm 0 would never come.
    if (!Real_Less(code.Real(slot::wallsDestroyed), 16) && Real_IsZero(code.Real(slot::panic))) {
        code.Set(slot::panic, 1.0);
        code.SetBuiltin(var::alarm, roomSpeed, Element(0));
    }
    // image_speed starts at 0 and loses 0.008 a step, so it turns negative and the sprite's
    // animation runs backwards ever faster, at -0.48 after 60 steps.
    if (!Real_Less(code.Real(slot::wallsDestroyed), 16))
        code.SetBuiltin(var::image_speed, code.BuiltinReal(var::image_speed) - 0.008);
    code.Line(6);
    Scoring(code);
    code.Line(7);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    code.Line(8);
    // moveSpeed is measured in pixels per step at room speed 120 and doubled otherwise, so 0.2
    // covers 24 pixels a second at both 120 and 60. Because speed is set before Roam and Charge
    // run, a moveSpeed they choose takes effect on the next step.
    code.SetBuiltin(var::speed, Real_Equal(roomSpeed, 120) ? code.Real(slot::moveSpeed) : code.Real(slot::moveSpeed) * 2);
    if (!GameActive()) code.SetBuiltin(var::speed, 0);
    code.Line(9);
    // The order lets a mode chosen by Roam act at once: mode 1 reaches Charge in this step. Mode 3
    // survives the test in between because Roam clears the counter with it.
    if (Real_Equal(code.Real(slot::mode), 0)) Roam(code);
    code.Line(10);
    if (Real_Equal(code.Real(slot::mode), 3) && Real_Above(code.Real(slot::counter), roomSpeed * 3)) code.Set(slot::mode, 0.0);
    code.Line(11);
    if (Real_Equal(code.Real(slot::mode), 1)) Charge(code);
}

// The limits apply to the top left corner, so the sprite's size is taken off the right and bottom
// ones: a room 1920 wide and a sprite 256 wide give an x_max of 1664.
void BouncingBounds(GameCode& code)
{
    // ms is a scratch variable shared with the wall check, which sets it to 0.3 later in the step,
    // so it has to be filled again on each call.
    code.Set(slot::ms, code.Var(slot::moveSpeed));
    const double width = code.BuiltinReal(var::sprite_width);
    const double height = code.BuiltinReal(var::sprite_height);
    code.Set(slot::y_min, 0.0);
    code.Set(slot::y_max, code.BuiltinReal(var::room_height) - height);
    code.Set(slot::x_max, code.BuiltinReal(var::room_width) - width);
    code.Set(slot::x_min, 0.0);
    // When view 0 does not follow the player camera, the view's rectangle replaces the room's as
    // the play area.
    if (!Real_Equal(code.BuiltinReal(var::view_object, Element(0)), obj::obj_player_camera)) {
        const double vx = code.BuiltinReal(var::view_xview, Element(0));
        const double vy = code.BuiltinReal(var::view_yview, Element(0));
        code.Set(slot::y_min, vy);
        code.Set(slot::y_max, vy + code.BuiltinReal(var::view_hview, Element(0)) - height);
        code.Set(slot::x_max, vx + code.BuiltinReal(var::view_wview, Element(0)) - width);
        code.Set(slot::x_min, vx);
    }
    // Clearing the counter restarts the three seconds of mode 3, so the turtle goes back to
    // roaming only after that long without a bounce.
    auto hit = [&](double direction) {
        code.SetBuiltin(var::direction, direction);
        code.Set(slot::moveSpeed, code.Var(slot::ms));
        code.Set(slot::mode, 3.0);
        code.Set(slot::counter, 0.0);
    };
    // Each side that is crossed sends it straight back in. The sideways tests come last, so in a
    // corner the left or right heading replaces the vertical one.
    if (Real_Less(code.BuiltinReal(var::y), code.Real(slot::y_min))) hit(270);
    if (Real_Above(code.BuiltinReal(var::y), code.Real(slot::y_max))) hit(90);
    if (Real_Above(code.BuiltinReal(var::x), code.Real(slot::x_max))) hit(180);
    if (Real_Less(code.BuiltinReal(var::x), code.Real(slot::x_min))) hit(0);
}

// The middle quarter of each side: with a shell of 256 pixels it spans 96 to 160 from the corner.
// Draw places its centre square by the same fractions but widens it by growth, which this hit area
// leaves out.
Rect Centre(GameCode& code)
{
    const double w = code.Real(slot::shellSize) * code.Real(slot::shellWidth);
    const double h = code.Real(slot::shellSize) * code.Real(slot::shellHeight);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    return {x + w * 3 / 8, y + h * 3 / 8, x + w * 5 / 8, y + h * 5 / 8};
}

// Headings in degrees handed to CornerProbes, 270 being down and 90 up. Walls and path enemies use
// the first table and turrets the second, which mixes both directions.
constexpr double kDown[4] = {270, 270, 270, 270};
constexpr double kTurn[4] = {270, 90, 90, 270};

}  // namespace

void ksl_Object_obj_bigTurtle_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(2);
    // Destroy runs the matching ksl_Script_destroy_enemy.
    code.Run(ksl_Script_create_enemy);
    code.Line(3);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::moveSpeed, 0.2);
    code.Set(slot::panic, 0.0);
    code.Set(slot::blownUp, 0.0);
    code.Line(4);
    code.Set(slot::grid_size, 32.0);
    // Rounded up so that a partly covered cell at the right or bottom edge still counts: a room
    // 1000 wide gives 31.25, so 32 columns.
    code.Set(slot::grid_width, code.Call(fn::ceil, code.BuiltinReal(var::room_width) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_height, code.Call(fn::ceil, code.BuiltinReal(var::room_height) / code.Real(slot::grid_size)).value);
    code.Set(slot::grid_x, 0.0);
    code.Set(slot::grid_y, 0.0);
    code.Line(5);
    // The offsets of the border cells of an 8 x 8 block, which at 32 pixels a cell covers the
    // 256-pixel shell. The top row gives 8, the six rows between give 2 each and the bottom row 8.
    int n = 0;
    auto offset = [&](double column, double row) {
        SetElementOf(code, slot::grid_x_mod, n, column);
        SetElementOf(code, slot::grid_y_mod, n, row);
        ++n;
    };
    for (int column = 0; column < 8; ++column) offset(column, 0);
    for (int row = 1; row < 7; ++row) {
        offset(0, row);
        offset(7, row);
    }
    for (int column = 0; column < 8; ++column) offset(column, 7);
    // Must equal the number of offsets stored above, 8 + 12 + 8.
    code.Set(slot::max_grid, 28.0);
    code.Line(6);
    for (int d = 0; d < 4; ++d) SetElementOf(code, slot::dir, d, d * 90.0);
    // The cast drops the fraction, so a draw of 2.7 picks entry 2 and the turtle faces 180.
    code.SetBuiltin(var::direction, ElementOf(code, slot::dir, double(int32_t(code.Call(fn::random, 4).Real()))));
    code.Line(7);
    for (int32_t cleared : {slot::counter, slot::wallsDestroyed, slot::mode, slot::growth}) code.Set(cleared, 0.0);
    code.Line(8);
    code.Set(slot::shellWidth, 4.0);
    code.Set(slot::shellHeight, 4.0);
    code.Set(slot::shellSize, 64.0);
    // Half a cell, so each cell starts with no size at its centre. At 0.4 a step it takes about 80
    // steps to fill, and MainBlock waits until then.
    code.Set(slot::grow, code.Real(slot::shellSize) / 2);
    code.Set(slot::shrinkSize, 0.4);
    code.Line(9);
    LayOutCells(code);
    code.Line(10);
    // The flags must all be cleared before the middle four are set. Those four count as scored
    // from the start, which leaves twelve border cells for the player.
    ForEachCell(code, [&] { SetCell(code, slot::shellScored, 0); });
    for (const auto& [column, row] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        Cell_SetElement(code.Var(slot::shellScored), Element2(column, row), 1.0);
    code.Line(11);
    // The emitter belongs to this instance and has to be freed: Destroy does so, and so does the
    // room end event.
    code.Set(slot::audioPitch, code.Call(fn::audio_emitter_create).value);
    code.Set(slot::pitch, code.Call(fn::random_range, 0.1, 0.5).value);
    code.Set(slot::pitchStep, code.Call(fn::random_range, 0.05, 0.25).value);
    code.Set(slot::sound, 0.0);
    code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), x, y, 0);
    code.Call(fn::audio_emitter_gain, code.Var(slot::audioPitch), 1);
    code.Line(12);
    code.Set(slot::x_goal, 0.0);
    code.Set(slot::y_goal, 0.0);
}

// Runs one second after MainBlock saw the shell complete and set the alarm.
void ksl_Object_obj_bigTurtle_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Alarm_0");
    code.Line(1);
    // Eighteen shots 20 degrees apart make a full ring around the sprite's centre.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 18); code.Set(slot::i, code.Real(slot::i) + 1))
        code.Run(ksl_Script_projectile_spawn, code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) * 0.5,
                 code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) * 0.5, 4.5, code.Real(slot::i) * 20);
    code.Line(2);
    // Must be set before instance_destroy, because the Destroy event reads it to choose between
    // the gunshot and an ordinary death sound.
    code.Set(slot::blownUp, 1.0);
    code.Line(3);
    code.Call(fn::instance_destroy);
}

// Other 5 is the room end event. Leaving a room does not run Destroy, so the emitter and the enemy
// total are settled here.
void ksl_Object_obj_bigTurtle_multi_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Other_5");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
    code.Line(2);
    Cell_Set(Global_Cell(global::totalEnemies), Global_Real(global::totalEnemies) - 1);
}

// Half the shell's width serves for both axes, which holds as long as the shell is square.
void ksl_Object_obj_bigTurtle_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Destroy_0");
    const double half = code.Real(slot::shellSize) * code.Real(slot::shellWidth) * 0.5;
    const double cx = code.BuiltinReal(var::x) + half;
    const double cy = code.BuiltinReal(var::y) + half;
    code.Line(1);
    if (!code.True(slot::blownUp))
        code.Set(slot::audio, code.Call(fn::audio_play_sound,
                                        code.Call(fn::choose, turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2,
                                                  turtle_asset::snd_enemyDeath3, turtle_asset::snd_enemyDeath4),
                                        10, false)
                                  .value);
    code.Line(2);
    if (code.True(slot::blownUp)) code.Call(fn::audio_play_sound, game_sound::snd_gunshotLow, 10, false);
    code.Line(3);
    code.Set(slot::a, code.Call(fn::instance_create, cx, cy, obj::obj_flashWall).value);
    Target_SetReal(code.Real(slot::a), slot::size, code.Real(slot::shellSize) * 0.5);
    code.Line(4);
    // The check keeps the emitter from being freed twice if the room end event has already
    // released it.
    if (code.Call(fn::audio_emitter_exists, code.Var(slot::audioPitch)).True())
        code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
    code.Line(5);
    code.Run(ksl_Script_particle_burst, cx, cy, 32, Global_Real(global::numParticlePaint) * 4,
             Colour(palette::player1Color));
    code.Line(6);
    code.Run(ksl_Script_destroy_enemy);
}

// The cells are laid out first because Scoring needs current corners. The wall check comes last,
// so it works on the heading and mode that the rules before it have settled.
void ksl_Object_obj_bigTurtle_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player).value);
    LayOutCells(code);
    code.Line(2);
    // Keeps the counter from growing without end. Falling back to ten seconds leaves it above the
    // longest wait tested in Roam, Charge and MainBlock, three seconds, so no rule that was due is
    // delayed.
    if (Real_Above(code.Real(slot::counter), roomSpeed * 30)) code.Set(slot::counter, roomSpeed * 10);
    code.Line(3);
    // With no head to follow the emitter stays where it is.
    const double player = code.Real(slot::player);
    if (code.Call(fn::instance_exists, player).True())
        code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), Target_GetBuiltin(player, var::x),
                  Target_GetBuiltin(player, var::y), 0);
    code.Line(4);
    // While the shell grows in, MainBlock does not run, so no cell is scored, no time is counted
    // and no speed is set. It starts in the very step that brings grow down to 0.
    if (Real_Above(code.Real(slot::grow), 0)) code.Set(slot::grow, code.Real(slot::grow) - code.Real(slot::shrinkSize));
    if (!Real_Above(code.Real(slot::grow), 0)) MainBlock(code);
    code.Line(12);
    if (Real_Equal(code.Real(slot::mode), 4)) Return(code);
    code.Line(13);
    // Shrinks the centre again after a charge. The last step may pass zero, 0.25 becoming -1.75,
    // and the value then rests there until the next charge.
    if (!Real_Equal(code.Real(slot::mode), 1) && Real_Above(code.Real(slot::growth), 0))
        code.Set(slot::growth, code.Real(slot::growth) - 2);
    code.Line(14);
    if (Real_Equal(code.Real(slot::mode), 3)) BouncingBounds(code);
    code.Line(15);
    code.Run(ksl_Script_bigturtle_wall_collision_controller);
}

// The four wall and path enemy events differ only in the object they probe for and share the
// all-down table.
void ksl_Object_obj_bigTurtle_multi_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_184");
    CornerProbes(code, obj::obj_wallParent, 4, kDown, ProbeHit::BounceAndMoveSpeed);
}

void ksl_Object_obj_bigTurtle_multi_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_214");
    CornerProbes(code, obj::obj_wallParent_multi, 4, kDown, ProbeHit::BounceAndMoveSpeed);
}

void ksl_Object_obj_bigTurtle_multi_Collision_147(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_147");
    CornerProbes(code, turtle_asset::obj_pathEnemy_mask, 4, kDown, ProbeHit::BounceAndMoveSpeed);
}

void ksl_Object_obj_bigTurtle_multi_Collision_254(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_254");
    CornerProbes(code, obj::obj_pathEnemy_mask_multi, 4, kDown, ProbeHit::BounceAndMoveSpeed);
}

// Turrets, here and in the event for their collision masks, use the mixed up and down table.
void ksl_Object_obj_bigTurtle_multi_Collision_150(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_150");
    CornerProbes(code, turtle_asset::obj_turretParent, 4, kTurn, ProbeHit::BounceAndMoveSpeed);
}

void ksl_Object_obj_bigTurtle_multi_Collision_253(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_253");
    CornerProbes(code, turtle_asset::obj_turret_collisionmask_multi, 4, kTurn, ProbeHit::BounceAndMoveSpeed);
}

void ksl_Object_obj_bigTurtle_multi_Collision_146(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_146");
    Separate(code);
}

// An unfinished shell pushes the player out. With all sixteen cells scored the push stops, so the
// body can get inside, while the centre square is tested for the head in both cases.
void ksl_Object_obj_bigTurtle_multi_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_161");
    code.Line(1);
    if (Real_Less(code.Real(slot::wallsDestroyed), CellCount(code)))
        PushOut(code, obj::obj_player, obj::obj_bigTurtle_multi, 2);
    HeadDeath(code, Centre(code));
}

// Here the push and the centre test exclude each other: the second body can break the turtle only
// once the shell is complete.
void ksl_Object_obj_bigTurtle_multi_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Collision_162");
    code.Line(1);
    if (Real_Less(code.Real(slot::wallsDestroyed), CellCount(code)))
        PushOut(code, obj::obj_player2, obj::obj_bigTurtle_multi, 2);
    else
        ShellBreak(code, Centre(code), false);
}

void ksl_Object_obj_bigTurtle_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bigTurtle_multi_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::wallColor));
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    ForEachCell(code, [&] {
        const double s = code.Real(slot::shellSize);
        const double g = code.Real(slot::grow);
        const double sx = CellOf(code, slot::shellX);
        const double sy = CellOf(code, slot::shellY);
        // Unscored cells are filled and scored ones outlined, until the whole shell is complete
        // and the outlines vanish. grow insets each side: at 16 a 64-pixel cell shows as a
        // 32-pixel square.
        if (!Real_IsTrue(CellOf(code, slot::shellScored)))
            code.Call(fn::draw_rectangle, sx + g, sy + g, sx + s - g, sy + s - g, false);
        else if (!Real_Equal(code.Real(slot::wallsDestroyed), CellCount(code)))
            code.Call(fn::draw_rectangle, sx + g, sy + g, sx + s - g, sy + s - g, true);
        if (Real_Above(g, 0)) code.Call(fn::draw_rectangle, sx + g, sy + g, sx + s - g, sy + s - g, true);
    });
    const double w = code.Real(slot::shellSize) * code.Real(slot::shellWidth);
    const double h = code.Real(slot::shellSize) * code.Real(slot::shellHeight);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::enemyColor));
    code.Line(4);
    // The last argument 0 asks for equality. In panic the sprite replaces the centre square, and
    // subimage -1 shows the current frame, so the changing image_speed becomes visible here.
    if (code.Call(fn::action_if_variable, code.Var(slot::panic), 1, 0).True()) {
        code.Call(fn::action_draw_sprite, turtle_asset::spr_bigTurtle, x, y, -1);
        return;
    }
    code.Line(5);
    const double growth = code.Real(slot::growth);
    // With a 256-pixel shell the square spans 96 to 160, and a growth of 48 widens it to 48 to
    // 208.
    code.Call(fn::action_draw_rectangle, x + w * 3 / 8 - growth, y + h * 3 / 8 - growth, x + w * 5 / 8 + growth,
              y + h * 5 / 8 + growth, 0);
    code.Line(6);
    // During a charge a fixed outline from 80 to 176 marks a growth of 16, which the filled square
    // passes after about 60 steps.
    if (code.Call(fn::action_if_variable, code.Var(slot::mode), 1, 0).True())
        code.Call(fn::action_draw_rectangle, x + w * 3 / 8 - 16, y + h * 3 / 8 - 16, x + w * 5 / 8 + 16, y + h * 5 / 8 + 16,
                  1);
}
