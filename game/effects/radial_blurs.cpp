// The three radial blurs: view 0 drawn into a window-size surface (the blur's own, or the chapter
// controller's that the completion and moving blurs borrow while one exists) and laid over the GUI
// layer through the radial blur shader, whose offset each blur swells and ebbs on its own schedule.
// obj_radial_blur is a short pulse, obj_radial_blur_completion pulls ever harder until its room
// ends, obj_radial_blur_moving drifts its centre across the view and can be skipped with Start.
// A blur frees only a surface it made itself (surf_own), never the one it borrows.
#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// Draws the view through a shader whose blur offset changes a little on every step. Create looks
// up the shader's uniforms, sets their starting values, picks the surface that view 0 renders into
// and starts the schedule. Step moves the offset, alarms change its direction or end the effect,
// and DrawGui picks the surface again, passes the stored values to the shader and draws. All state
// lives in the instance's slots, so the shared helpers need only the GameCode and, where the blurs
// differ, a Blur value. Destroy and room end both release the surface through the same helper.
constexpr int32_t kRadialBlurShader = 2;   // shd_radial_blur
constexpr double kWhite = 16777215;
constexpr double kNormal = 0;

// Each event function passes its own kind, and Create and DrawGui branch on it. A new kind needs a
// case in Create's switch and a choice about borrowing the controller's surface.
enum class Blur { pulse, completion, moving };

// Steps per second, so a number of seconds times this gives an alarm time in steps.
double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }
bool InRoom(GameCode& code, int32_t room) { return Real_TruncateToInt32(code.BuiltinReal(var::room)) == room; }
bool ControllerExists(GameCode& code)
{
    return code.Call(fn::instance_exists, obj::obj_softmode_chapter_controller).True();
}

// Looks up a uniform's handle by its name in the shader. Create does this once and stores the
// handles for DrawGui to use on each draw.
double Uniform(GameCode& code, const char* name)
{
    return code.Call(fn::shader_get_uniform, kRadialBlurShader, name).Real();
}

// A surface of the window's size of the blur's own, into which view 0 then draws.
void MakeOwnSurface(GameCode& code)
{
    code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width),
                                   Global_Cell(global::game_window_height))
                             .value);
    // Marks the surface as one to free later. Without the flag, FreeOwnSurface would skip it and
    // its memory would stay in use.
    code.Set(slot::surf_own, 1.0);
    code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
}

// Surfaces are volatile and can vanish while their id remains, so the flag alone is not enough.
// The flag is tested first because a borrowing completion blur never sets surf, and the short
// circuit keeps it from being read.
bool OwnSurfaceExists(GameCode& code)
{
    return code.True(slot::surf_own) && code.Call(fn::surface_exists, code.Var(slot::surf)).True();
}

// Clearing the flag makes a repeated call do nothing, and keeps a stale id from being taken for a
// live surface.
void FreeOwnSurface(GameCode& code)
{
    if (OwnSurfaceExists(code)) code.Call(fn::surface_free, code.Var(slot::surf));
    code.Set(slot::surf_own, 0.0);
}

// The controller's surface for view 0 while a controller exists, else the blur's own.
void UseViewSurface(GameCode& code)
{
    if (ControllerExists(code)) {
        code.SetBuiltin(var::view_surface_id,
                        Target_Real(obj::obj_softmode_chapter_controller, slot::surf), Element(0));
        // Returns with surf_own still 0, which is what protects the controller's surface from
        // being freed by the blur.
        return;
    }
    MakeOwnSurface(code);
}

// Sets up any of the three blurs. The starting values have the shader draw with no offset, a
// brightness of 1 and no inversion; only the completion blur may change the inversion.
void Create(GameCode& code, Blur blur)
{
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    if (blur == Blur::moving) {
        code.Line(2);
        code.Set(slot::completed, 0.0);
    }
    code.Line(3);
    // mouse_pos is just the shader's name for the blur's centre: it receives the instance's x and
    // y, not the mouse position.
    code.Set(slot::uni_mouse_pos, Uniform(code, "mouse_pos"));
    code.Set(slot::uni_resolution, Uniform(code, "resolution"));
    code.Set(slot::uni_radial_blur_offset, Uniform(code, "radial_blur_offset"));
    code.Set(slot::uni_radial_brightness, Uniform(code, "radial_brightness"));
    code.Set(slot::uni_invert_strength, Uniform(code, "strength"));
    code.Set(slot::var_mouse_pos_x, code.BuiltinReal(var::x));
    code.Set(slot::var_mouse_pos_y, code.BuiltinReal(var::y));
    code.Set(slot::var_resolution_x, Global_Cell(global::game_window_width));
    code.Set(slot::var_resolution_y, Global_Cell(global::game_window_height));
    code.Set(slot::var_radial_blur_offset, 0.0);
    code.Set(slot::var_radial_brightness, 1.0);
    code.Set(slot::var_invert_strength, 0.0);
    if (blur == Blur::completion) {
        code.Line(4);
        // The controller's existence is checked before its ngp is read, so the order of these
        // conditions matters. All of them must hold for the inversion to be switched on.
        if (InRoom(code, game_room::room_intro) && ControllerExists(code) &&
            Cell_TextIs(Target_Get(obj::obj_title, slot::currentScreen).value, "nothing") &&
            Cell_True(Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value))
            code.Set(slot::var_invert_strength, 1.0);
        code.Line(5);
        if (InRoom(code, game_room::room_softgame_chapter3) &&
            Cell_True(Target_Get(obj::obj_softgame_chapter3_select, slot::the_ngp).value))
            code.Set(slot::var_invert_strength, 1.0);
    }
    code.Line(6);
    if (blur == Blur::moving) {
        code.Set(slot::full_screen_effect, 1.0);
    } else {
        code.Set(slot::full_screen_effect, 0.0);
        // The mode is read once, at creation, so a later switch between window and full screen
        // does not change how this blur draws.
        if (Cell_True(Global_Cell(global::fullscreen_mode))) code.Set(slot::full_screen_effect, 1.0);
    }
    code.Line(7);
    // Has to come before the surface is chosen: MakeOwnSurface raises the flag to 1, and a reset
    // after it would lose the ownership.
    code.Set(slot::surf_own, 0.0);
    if (blur == Blur::pulse) {
        MakeOwnSurface(code);
    } else {
        if (blur == Blur::moving) code.Set(slot::surf, 0.0);
        UseViewSurface(code);
    }
    code.Line(8);
    switch (blur) {
    case Blur::pulse:
        code.Set(slot::offset_per_frame, 0.003);
        code.Set(slot::blurring, 1.0);
        // The offset rises for 0.1 seconds and falls for the next 0.3 at a third of the rate, so
        // it is back near zero when alarm 1 ends the blur. At 60 steps per second that is 6 steps
        // of 0.009, up to 0.054, then 18 steps of 0.003 down.
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 0.1, Element(0));
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 0.4, Element(1));
        break;
    case Blur::completion:
        // The negative rate makes the offset grow below zero, opposite in sign to the pulse.
        // Except in one room, where it is fixed, the strength varies from one blur to the next.
        code.Set(slot::offset_per_frame, InRoom(code, game_room::room_triangleprince)
                                             ? -0.002
                                             : effect_code::Random(code, -0.004, -0.002));
        code.Set(slot::blurring, 1.0);
        break;
    case Blur::moving:
        // The offset builds for 5.5 seconds and recedes for 11 at half the rate. At 60 steps per
        // second, 330 steps of -0.0006 reach -0.198, and 660 steps of 0.0003 bring it back to
        // about zero.
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 5.5, Element(0));
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 16.5, Element(1));
        code.Set(slot::offset_per_frame, -0.003);
        code.Set(slot::blurring, 1.0);
        code.Set(slot::moving_right, 1.0);
        break;
    }
}

void AddOffset(GameCode& code, double change)
{
    code.Set(slot::var_radial_blur_offset, code.Real(slot::var_radial_blur_offset) + change);
}

// Chooses the surface afresh on each draw, because a controller may come or go during the blur's
// life. The shader and blend mode are put back at the end so that later GUI drawing is unaffected.
void DrawGui(GameCode& code, Blur blur)
{
    const HeldValue width(Global_Cell(global::game_window_width));
    const HeldValue height(Global_Cell(global::game_window_height));
    code.Line(1);
    HeldValue surface;
    if (blur != Blur::pulse && ControllerExists(code)) {
        surface = Target_Get(obj::obj_softmode_chapter_controller, slot::surf);
        // Points view 0 at the controller's surface again, in case the blur had been using its
        // own. Such an own surface keeps its flag and is freed with the blur.
        code.SetBuiltin(var::view_surface_id, surface.Real(), Element(0));
    } else {
        // Replaces a surface that was lost, or makes the first one when a controller that had lent
        // its surface is gone.
        if (!OwnSurfaceExists(code)) MakeOwnSurface(code);
        surface = HeldValue(code.Var(slot::surf));
    }
    code.Line(2);
    // Once the moving blur starts to recede its centre stays where it was, although Step goes on
    // moving the instance itself.
    if (blur != Blur::moving || code.True(slot::blurring)) {
        code.Set(slot::var_mouse_pos_x, code.BuiltinReal(var::x));
        code.Set(slot::var_mouse_pos_y, code.BuiltinReal(var::y));
    }
    code.Line(3);
    // The surface is laid over the screen in normal mode, whatever the global mode is; the last
    // line of this function brings that mode back.
    code.Call(fn::draw_set_blend_mode, kNormal);
    code.Line(4);
    code.Call(fn::shader_set, kRadialBlurShader);
    // Uniforms go to the shader that is currently set, so these calls have to stay between
    // shader_set and shader_reset.
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_mouse_pos), code.Var(slot::var_mouse_pos_x),
              code.Var(slot::var_mouse_pos_y));
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_resolution), code.Var(slot::var_resolution_x),
              code.Var(slot::var_resolution_y));
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_radial_blur_offset), code.Var(slot::var_radial_blur_offset));
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_radial_brightness), code.Var(slot::var_radial_brightness));
    code.Call(fn::shader_set_uniform_f, code.Var(slot::uni_invert_strength), code.Var(slot::var_invert_strength));
    code.Line(5);
    // Full screen draws the surface at its own size; otherwise it is stretched to the window's
    // size, which matters only if a borrowed surface differs from it.
    if (code.True(slot::full_screen_effect))
        code.Call(fn::draw_surface, surface, 0, 0);
    else
        code.Call(fn::draw_surface_stretched, surface, 0, 0, width, height);
    code.Line(6);
    code.Call(fn::shader_reset);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

void Destroy(GameCode& code)
{
    code.Line(1);
    FreeOwnSurface(code);
}

}  // namespace

void ksl_Object_obj_radial_blur_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Create_0");
    Create(code, Blur::pulse);
}

// Rises three times as fast as it falls, on the schedule that Create sets.
void ksl_Object_obj_radial_blur_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Step_0");
    code.Line(1);
    if (code.True(slot::blurring))
        AddOffset(code, 3 * code.Real(slot::offset_per_frame));
    else
        AddOffset(code, -code.Real(slot::offset_per_frame));
}

// Ends the rising phase; from now on Step takes the offset back down.
void ksl_Object_obj_radial_blur_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Alarm_0");
    code.Line(1);
    code.Set(slot::blurring, 0.0);
}

void ksl_Object_obj_radial_blur_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Alarm_1");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_radial_blur_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Draw_64");
    DrawGui(code, Blur::pulse);
}

void ksl_Object_obj_radial_blur_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_Destroy_0");
    Destroy(code);
}

void ksl_Object_obj_radial_blur_completion_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Create_0");
    Create(code, Blur::completion);
}

void ksl_Object_obj_radial_blur_completion_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Step_0");
    code.Line(1);
    AddOffset(code, 0.2 * code.Real(slot::offset_per_frame));
}

void ksl_Object_obj_radial_blur_completion_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Draw_64");
    DrawGui(code, Blur::completion);
}

void ksl_Object_obj_radial_blur_completion_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Destroy_0");
    Destroy(code);
}

// Nothing in the game sets the completion blur's alarms; should one be set, alarm 1 ends it as the
// pulse's does, and its Destroy frees a surface of its own.
void ksl_Object_obj_radial_blur_completion_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Alarm_1");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

// Room start: nothing to do; the blur lives on into its room's end.
void ksl_Object_obj_radial_blur_completion_Other_4(CInstance*, CInstance*) {}

// The completion blur always lives until its room ends, so its own surface is freed there.
void ksl_Object_obj_radial_blur_completion_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_completion_Other_5");
    Destroy(code);
}

void ksl_Object_obj_radial_blur_moving_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Create_0");
    Create(code, Blur::moving);
}

// Advances the offset, moves the centre and handles the skip. Once completed is set, the offset
// rests while the movement and the Start check go on.
void ksl_Object_obj_radial_blur_moving_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Step_0");
    code.Line(1);
    if (code.True(slot::blurring))
        AddOffset(code, 0.2 * code.Real(slot::offset_per_frame));
    else if (!code.True(slot::completed))
        AddOffset(code, -0.1 * code.Real(slot::offset_per_frame));
    code.Line(2);
    const double x = code.BuiltinReal(var::x);
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    // The centre sweeps between the view's left and right edges, one pixel per step. At an edge,
    // one step is spent turning round without moving.
    if (code.True(slot::moving_right)) {
        if (Real_Less(x, left + code.BuiltinReal(var::view_wview, Element(0))))
            code.SetBuiltin(var::x, x + 1);
        else
            code.Set(slot::moving_right, 0.0);
    } else {
        if (Real_Above(x, left))
            code.SetBuiltin(var::x, x - 1);
        else
            code.Set(slot::moving_right, 1.0);
    }
    code.Line(3);
    // The destroy call does not end this event, so the lines below still stop the hum and set the
    // flags on the chapter select.
    if (menu_input::PadPressed(code, menu_input::gp_start)) {
        code.Call(fn::instance_destroy);
        code.Line(4);
        if (code.Call(fn::audio_is_playing, game_sound::snd_hardgame_hum).True())
            code.Call(fn::audio_stop_sound, game_sound::snd_hardgame_hum);
        code.Line(5);
        // The two values are meant for the chapter select, not the blur, hence the switch of
        // instance; if no select exists, nothing is set.
        for (WithBlock with(obj::obj_softgame_chapter3_select, code.self, code.other); with.Active(); with.Next()) {
            code.Set(slot::hardgame_event, 1.0);
            code.Set(slot::hardgame_text, 0.0);
        }
    }
}

void ksl_Object_obj_radial_blur_moving_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Alarm_0");
    code.Line(1);
    code.Set(slot::blurring, 0.0);
}

// Sets the offset to exactly zero, removing any remainder of the many small steps, and brings the
// current track to full gain over ten seconds. The blur itself stays alive and keeps drawing the
// view, now without an offset.
void ksl_Object_obj_radial_blur_moving_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Alarm_1");
    code.Line(1);
    code.Set(slot::var_radial_blur_offset, 0.0);
    code.Line(2);
    code.Call(fn::audio_sound_gain, Global_Cell(global::music_current_track), 1, 10000);
    code.Line(3);
    code.Set(slot::completed, 1.0);
}

void ksl_Object_obj_radial_blur_moving_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Draw_64");
    DrawGui(code, Blur::moving);
}

void ksl_Object_obj_radial_blur_moving_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Destroy_0");
    Destroy(code);
}

// Room start: nothing to do.
void ksl_Object_obj_radial_blur_moving_Other_4(CInstance*, CInstance*) {}

// Frees an own surface when the blur lasts until its room ends. After a skip with Start, the
// Destroy event does the same.
void ksl_Object_obj_radial_blur_moving_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_radial_blur_moving_Other_5");
    Destroy(code);
}
