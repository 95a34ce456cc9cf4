// obj_color_changer_control: the colour-change scene before the chapter 3 room. Four squares rise
// to the middle line while three wait there unseen; once the four have arrived the three fade in
// under a red veil, a circle appears, and seventeen seconds later everything fades to black before
// the game moves on. In the hard game the view is drawn inverted.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int32_t kInvertShader = 0;   // shd_invert
// The step writes this into room_speed once the rising squares have arrived, and the later times
// are multiples of that speed: 6 seconds are 150 steps at 25 steps a second.
constexpr double kSceneSpeed = 25;
constexpr double kRed = 255;
constexpr double kPalette = 49;

double Square(GameCode& code, int32_t array, double i) { return Cell_ElementReal(code.Var(array), Element(i)); }

// square_size is half a side, since it is added on both sides of the centre: 32 gives a square 64
// wide.
void DrawSquare(GameCode& code, double i)
{
    const double size = code.Real(slot::square_size);
    const double x = Square(code, slot::xx, i);
    const double y = Square(code, slot::qm, i);
    code.Call(fn::draw_rectangle, x - size, y - size, x + size, y + size, false);
}

// Reaches 10 pixels past each edge of the room, so that no uncovered strip shows at the border.
void DrawWholeRoom(GameCode& code)
{
    code.Call(fn::draw_rectangle, -10, -10, code.BuiltinReal(var::room_width) + 10, code.BuiltinReal(var::room_height) + 10, false);
}

// Shared by the create event and the draw event, so a surface that has to be made again gets its
// size from the same window values. The caller stores the id and attaches it to view 0.
double NewWindowSurface(GameCode& code)
{
    return code.Call(fn::surface_create, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height)).Real();
}

}  // namespace

void ksl_Object_obj_color_changer_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Create_0");
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.SetBuiltin(var::x, width / 2);
    code.SetBuiltin(var::y, height / 2);
    code.Set(slot::black, 0.0);
    code.Set(slot::black_alpha, 0.0);
    code.Set(slot::black_trigger, 0.0);
    code.Set(slot::spawn, 0.0);
    code.Line(2);
    // room_type has to be written before the palette script runs on obj_globalvars just below, so
    // that the script runs with this scene's type in place.
    Cell_Set(Global_Cell(global::room_type_transition_timer), 1.0);
    Cell_Set(Global_Cell(global::room_type), kPalette);
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
    code.Line(3);
    code.SetBuiltin(var::background_color, 0);
    code.Line(4);
    code.Set(slot::square_size, 32.0);
    code.Set(slot::max_squares, 7.0);
    // Spreads seven squares at eighths of the width and starts them below the room, each lower
    // than the last. In a room 800 by 600, index 0 starts at (100, 675) and index 6 at (700,
    // 1125), so the even squares arrive one after another from the left.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 7); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Cell_SetElement(code.Var(slot::xx), Element(i), (i + 1) / 8 * width);
        Cell_SetElement(code.Var(slot::qm), Element(i), (i + 1) / 8 * height + height);
        Cell_SetElement(code.Var(slot::halfway), Element(i), 0.0);
    }
    code.Set(slot::halfway_num, 0.0);
    code.Set(slot::alpha_squares, 0.0);
    // The odd squares overwrite the start height given by the loop and wait on the middle line.
    // They take no part in the count of arrivals, which is why the step waits for 4 and not for
    // max_squares.
    for (int waiting : {1, 3, 5}) Cell_SetElement(code.Var(slot::qm), Element(waiting), height * 0.5);
    code.Set(slot::square_speed, 1.5);
    code.Line(5);
    if (Cell_True(Global_Cell(global::hard_mode))) {
        code.Set(slot::surf, NewWindowSurface(code));
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
        code.Set(slot::uni_shader_strength, code.Call(fn::shader_get_uniform, kInvertShader, "strength").value);
    }
}

void ksl_Object_obj_color_changer_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Step_0");
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    // halfway_num divides the scene: below 4 the else branch moves the squares, and at 4 the fade
    // and then the circle take over. The movement branch no longer runs after that, so the count
    // stays at 4.
    if (Real_Equal(code.Real(slot::halfway_num), 4)) {
        // The fade runs to 2 and not to 1 because the veil is drawn at half this value. At 1/150 a
        // step the squares are solid after about 150 steps, and the veil covers the room fully
        // after about 300.
        if (Real_Less(code.Real(slot::alpha_squares), 2)) {
            code.Line(2);
            code.SetBuiltin(var::room_speed, kSceneSpeed);
            code.Set(slot::alpha_squares, code.Real(slot::alpha_squares) + 1 / (code.BuiltinReal(var::room_speed) * 6));
        } else {
            code.Line(3);
            code.SetBuiltin(var::room_speed, kSceneSpeed);
            // spawn lets this block run once. Without it every later step would make another
            // circle and wind alarm 5 back to its full count, so the alarm would not run out.
            if (!code.True(slot::spawn)) {
                code.Line(4);
                code.Set(slot::spawn, 1.0);
                const double speed = code.BuiltinReal(var::room_speed);
                const double circle =
                    code.Call(fn::instance_create, code.BuiltinReal(var::room_width) * 0.5, height * 0.5, obj::obj_circleEnemy).Real();
                Target_SetReal(circle, slot::cued, 1);
                Target_SetReal(circle, slot::hor_speed, 0);
                Target_SetReal(circle, slot::alphaGrow, 1 / (speed * 6));
                Target_SetReal(circle, slot::len, 32);
                // Inside the block the alarm belongs to the circle: 24 seconds, or 600 steps. That
                // matches this object's own 17 seconds on alarm 5 plus the 7 seconds on alarm 4
                // that follow.
                for (WithBlock with(int32_t(circle), code.self, code.other); with.Active(); with.Next())
                    code.SetBuiltin(var::alarm, speed * 24, Element(0));
                code.Line(5);
                code.SetBuiltin(var::alarm, speed * 17, Element(5));
            }
        }
    } else {
        code.Line(6);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
             code.Set(slot::i, code.Real(slot::i) + 2)) {
            const double i = code.Real(slot::i);
            // y is read once, before the snap below, so both tests judge the same height and a
            // square is either settled or moved in one step, not both.
            const double y = Square(code, slot::qm, i);
            // A square seldom lands exactly on the line, so it is put there: in a room 608 high
            // index 0 goes from 684 to 303 in 254 steps and is set to 304. The halfway flag counts
            // it once; otherwise a settled square would add to halfway_num in every step and end
            // the phase before the others arrive.
            if (!Real_Above(y, height * 0.5) && !Cell_True(Cell_Element(code.Var(slot::halfway), Element(i)))) {
                code.Line(7);
                Cell_SetElement(code.Var(slot::halfway), Element(i), 1.0);
                code.Set(slot::halfway_num, code.Real(slot::halfway_num) + 1);
                Cell_SetElement(code.Var(slot::qm), Element(i), height * 0.5);
            }
            code.Line(8);
            if (Real_Above(y, height * 0.5))
                Cell_SetElement(code.Var(slot::qm), Element(i), y - code.Real(slot::square_speed));
        }
    }
    code.Line(9);
    if (code.True(slot::black)) {
        // black_trigger winds alarm 4 a single time; set anew in each step, it would not run out.
        // At 25 steps a second the black is full after 125 steps and the room changes after 175,
        // leaving about two seconds of plain black.
        if (!code.True(slot::black_trigger)) {
            code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 7, Element(4));
            code.Set(slot::black_trigger, 1.0);
        }
        code.Line(10);
        code.Set(slot::black_alpha, code.Real(slot::black_alpha) + 1 / (code.BuiltinReal(var::room_speed) * 5));
    }
}

void ksl_Object_obj_color_changer_control_Alarm_0(CInstance*, CInstance*) {}
void ksl_Object_obj_color_changer_control_Alarm_1(CInstance*, CInstance*) {}
void ksl_Object_obj_color_changer_control_Alarm_2(CInstance*, CInstance*) {}
void ksl_Object_obj_color_changer_control_Alarm_3(CInstance*, CInstance*) {}

void ksl_Object_obj_color_changer_control_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Alarm_4");
    code.Line(1);
    code.Call(fn::room_goto, game_room::room_softgame_chapter3);
}

// The fade to black starts only in the scene's own room.
void ksl_Object_obj_color_changer_control_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Alarm_5");
    code.Line(1);
    if (Real_Equal(code.BuiltinReal(var::room), game_room::room_color_change)) code.Set(slot::black, 1.0);
}

void ksl_Object_obj_color_changer_control_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Other_5");
    code.Line(1);
    for (WithBlock with(obj::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1.0);
    code.Line(2);
    // Only the hard game makes the surface; elsewhere surf was never set and there is nothing to
    // free (asking about an unset value would stop the game at every end of the scene).
    if (!code.Var(slot::surf).Is(ValueKind::Real)) return;
    if (code.Call(fn::surface_exists, code.Var(slot::surf)).True()) code.Call(fn::surface_free, code.Var(slot::surf));
}

void ksl_Object_obj_color_changer_control_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, kRed);
    code.Line(2);
    // Once black is set the squares and the veil's own alpha are skipped, so the room below is
    // filled with solid red. The picture does not jump, because alpha_squares had already reached
    // 2 and the veil was solid.
    if (!code.True(slot::black)) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares)); code.Set(slot::i, code.Real(slot::i) + 2))
            DrawSquare(code, code.Real(slot::i));
        code.Line(3);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha_squares));
        // The bound of max_squares - 1 gives the indices 1, 3 and 5, the squares that wait on the
        // middle line.
        for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares) - 1);
             code.Set(slot::i, code.Real(slot::i) + 2))
            DrawSquare(code, code.Real(slot::i));
        code.Line(4);
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha_squares) * 0.5);
    }
    code.Line(5);
    DrawWholeRoom(code);
    code.Line(6);
    if (code.True(slot::black)) {
        // The step goes on adding to black_alpha until the room changes, so the value is held at 1
        // before it serves as alpha and as the mixing amount.
        if (Real_Above(code.Real(slot::black_alpha), 1)) code.Set(slot::black_alpha, 1.0);
        code.Line(7);
        code.Call(fn::draw_set_alpha, code.Var(slot::black_alpha));
        // The colour darkens while its alpha grows. At 0.5 a half-dark red is laid at half
        // strength over the red fill, and at 1 the result is plain black.
        code.Set(slot::c, code.Call(fn::merge_color, kRed, 0, code.Var(slot::black_alpha)).value);
        code.Call(fn::draw_set_colour, code.Var(slot::c));
        // A lower depth is drawn later, so this brings the fade in front of instances with a
        // greater depth.
        code.SetBuiltin(var::depth, -4);
        code.Line(8);
        DrawWholeRoom(code);
    }
}

// The hard game sees the scene inverted: the view is drawn again through the invert shader.
void ksl_Object_obj_color_changer_control_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_color_changer_control_Draw_64");
    code.Line(1);
    if (!Cell_True(Global_Cell(global::hard_mode))) return;
    code.Line(2);
    // A surface lives in volatile memory and can vanish while the scene runs, for example when the
    // window loses its graphics device. A new one must be attached to view 0 again before the view
    // can draw into it.
    if (!code.Call(fn::surface_exists, code.Var(slot::surf)).True()) {
        code.Set(slot::surf, NewWindowSurface(code));
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    }
    code.Line(3);
    code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::shader_set, kInvertShader);
    // The uniform goes to the shader in use, so it has to be set after shader_set. The reset at
    // the end keeps the inversion off whatever is drawn next.
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_shader_strength), 1);
    code.Call(fn::draw_surface, code.Var(slot::surf), 0, 0);
    code.Call(fn::shader_reset);
}
