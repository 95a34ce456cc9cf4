// The level-complete prompt's drawing on the GUI layer: the level time, the best time and the
// continue line with its button icon, or the rippling congratulations and continue pictures (a
// square in the new-age levels), laid out for 1920 x 1080 and scaled to the window.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace room = game_room;
using namespace text_kit;

// Tells the caller to leave the current blend mode alone.
constexpr int32_t kUnchanged = -1;

// The blend mode the room type gives each presentation.
int32_t BlendMode(double roomType, bool timeDisplay)
{
    // Only a whole number may select a case. A room type of 3.5 becomes -1 and falls to the
    // default instead of being cut down to 3.
    const int32_t type = Real_Equal(roomType, double(int32_t(roomType))) ? int32_t(roomType) : -1;
    // The same room type can give different modes: type 3 yields bm_normal for the times but
    // bm_subtract for the pictures, while type 0 adds for both.
    switch (type) {
    case 0: return bm_add;
    case 1: case 2: case 4: case 6: case 7: case 9: return timeDisplay ? kUnchanged : bm_subtract;
    case 3: return timeDisplay ? bm_normal : bm_subtract;
    case 5: case 8: return timeDisplay ? kUnchanged : bm_add;
    case 95: return timeDisplay ? bm_normal : kUnchanged;
    default: return kUnchanged;
    }
}

bool InRoom(GameCode& code, int32_t room) { return Real_Equal(code.BuiltinReal(var::room), room); }

// Draws three lines from top to bottom, each with its own alpha from Step, so they appear one
// after another: congrats_alpha for the time, music_alpha for the best time, continue_alpha for
// the continue line.
void DrawTimes(GameCode& code)
{
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(4);
    code.Call(fn::draw_set_font, Languages(slot::font_108));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Line(5);
    code.Set(slot::g_chapter, Global_Cell(global::last_chapter));
    code.Set(slot::g_level, Global_Cell(global::last_level));
    code.Line(6);
    // Chooses the row and column of the best-time table. The two fence rooms use the stored pair
    // as it is, room_triangleprince has the fixed pair 2 and 10, and elsewhere the level goes down
    // by one, so a last_level of 5 reads column 4.
    if (InRoom(code, room::room_electricfence) || InRoom(code, room::room_electricfence_ngp)) {
    } else if (InRoom(code, room::room_triangleprince)) {
        code.Set(slot::g_chapter, 2.0);
        code.Set(slot::g_level, 10.0);
    } else {
        code.Set(slot::g_level, code.Real(slot::g_level) - 1);
    }
    code.Line(7);
    // The hard-mode table serves chapters below 4; from chapter 4 on, the ordinary table is read
    // even in hard mode.
    const bool hardTable =
        Cell_True(Global_Cell(global::hard_mode)) && Real_Less(Global_Real(global::current_chapter), 4.0);
    const HeldValue best(Cell_Element(Global_Cell(hardTable ? global::best_time_ngp : global::best_time),
                                      Element2(code.Real(slot::g_chapter), code.Real(slot::g_level))));
    code.Line(8);
    code.Call(fn::draw_set_alpha, code.Var(slot::congrats_alpha));
    // The running timer sits on a different object in the rooster room. Dividing by 60 turns a
    // count of 750 into 12.5, which string writes as 12.50.
    const int32_t timer = InRoom(code, room::rooster) ? game_object::obj_control_rooster : game_object::obj_level_controller;
    const HeldValue time = code.Call(fn::string, Target_Real(timer, slot::current_level_timer) / 60);
    // Position and size both follow the window: at 1280 x 720 the line is centred at y 252 and
    // scaled by two thirds.
    code.Call(fn::draw_text_transformed, x, y + height * 0.35, time, width / 1920, height / 1080, 0);
    code.Line(9);
    code.Call(fn::draw_set_font, Languages(slot::font_42));
    code.Call(fn::draw_set_alpha, code.Var(slot::music_alpha));
    // The number goes through string first, so each += joins text to text instead of mixing a
    // number into a string.
    HeldValue bestLine = Languages(slot::chapter1_text_0);
    bestLine.value.AddAssign(code.Call(fn::string, " ").value);
    bestLine.value.AddAssign(code.Call(fn::string, best).value);
    code.Call(fn::draw_text_transformed, x, y + height * 0.475, bestLine, width / 1920, height / 1080, 0);
    code.Line(10);
    code.Call(fn::draw_set_alpha, code.Var(slot::continue_alpha));
    code.SetBuiltin(var::image_alpha, code.Real(slot::continue_alpha));
    // The continue line is placed by its left edge, so the centred alignment of the two lines
    // above must be dropped here.
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_font, Languages(slot::font_36));
    code.Line(11);
    HeldValue line = code.Call(fn::string, "[[PS4_SQUARE]] ");
    line.value.AddAssign(code.Call(fn::string, Languages(slot::pause_text_0 + 1)).value);
    code.Set(slot::text, line.value);
    code.Set(slot::text_w, code.Var(slot::text));
    // The width is measured in the font set just above, with the icon tag still counted as
    // ordinary characters. Half of it is what the line moves left from the centre.
    code.Set(slot::str_w, code.Call(fn::string_width, code.Var(slot::text_w)).Real() * 0.5);
    code.Line(12);
    // Moves the start back to the right by a fixed amount, smaller for Russian. With x at 960 and
    // a measured width of 600, the line starts at 960 - 300 + 145 = 805.
    const double offset = Cell_TextIs(Global_Cell(global::language), "russian") ? 110 : 145;
    code.Run(ksl_Script_draw_im_text, x - code.Real(slot::str_w) + offset, y + height * 0.565, code.Var(slot::text));
}

// Has three outcomes: the square when new_age is on and the shader is enabled, the congratulations
// and continue pictures when new_age is off and the shader is enabled, and nothing at all when the
// shader is disabled.
void DrawPictures(GameCode& code)
{
    const double width = code.Real(slot::width);
    const double height = code.Real(slot::height);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double xScale = width / 1920 * 0.75;
    const double yScale = height / 1080 * 0.75;
    const double con = code.Real(slot::con);
    code.Line(13);
    const bool shaderEnabled = Target_Get(con, slot::shader_enabled).True();
    if (Cell_True(Global_Cell(global::new_age)) && shaderEnabled) {
        code.Line(14);
        // Overrides the mode chosen from the room type for the square alone; Draw_64 puts the
        // global mode back afterwards.
        code.Call(fn::draw_set_blend_mode, bm_add);
        code.Call(fn::shader_set, shd_ripple);
        // Uniforms go to the shader in use, so this has to follow shader_set. The ripple takes
        // congrats_alpha, while the square itself fades with continue_alpha and so waits for the
        // alarm.
        SetRippleUniforms(code, con, code.Real(slot::congrats_alpha));
        code.Line(15);
        code.Call(fn::draw_sprite_ext, game_sprite::spr_drawn_square, 1, x, y + height * 0.5, xScale, yScale, 0, c_white,
                  code.Var(slot::continue_alpha));
        code.Line(16);
        code.Call(fn::shader_reset);
        return;
    }
    code.Line(17);
    if (Cell_True(Global_Cell(global::new_age)) || !shaderEnabled) return;
    code.Line(18);
    code.Call(fn::shader_set, shd_ripple);
    SetRippleUniforms(code, con, code.Real(slot::congrats_alpha));
    code.Line(19);
    // Both pictures between shader_set and shader_reset ripple, each with its own alpha, so the
    // upper one is visible well before the lower one.
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_congrats, 0, x, y + height * 0.25, xScale, yScale, 0,
              code.Var(slot::color), code.Var(slot::congrats_alpha));
    code.Line(20);
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_continue, 1, x, y + height * 0.75, xScale, yScale, 0,
              code.Var(slot::color), code.Var(slot::continue_alpha));
    code.Line(21);
    code.Call(fn::shader_reset);
    code.Line(22);
    // Frames 2 and 3 lie on the same spot as frame 1 but are drawn without the ripple and with
    // congrats_alpha, so they come in before the rippling frame.
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_continue, 2, x, y + height * 0.75, xScale, yScale, 0,
              code.Var(slot::color), code.Var(slot::congrats_alpha));
    code.Line(23);
    // Frame 3 needs normal blending, whatever mode the room type gave the frames before it.
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_continue, 3, x, y + height * 0.75, xScale, yScale, 0,
              code.Var(slot::color), code.Var(slot::congrats_alpha));
}

}  // namespace

// Defining the event, even with nothing in it, replaces the engine's default drawing of the
// sprite; the prompt is drawn in Draw_64.
void ksl_Object_obj_pressA_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Draw_0");
}

void ksl_Object_obj_pressA_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pressA_Draw_64");
    code.Line(1);
    // Replaces the instance id stored by Create with the object index. From the first draw on,
    // Step also reaches the ripple controller through this value.
    code.Set(slot::con, game_object::obj_controller_ripple);
    code.Line(2);
    const bool timeDisplay = code.True(slot::text_active);
    const int32_t mode = BlendMode(Global_Real(global::room_type), timeDisplay);
    // Set before either helper runs, as the times and the first pictures rely on it. With
    // kUnchanged they use the mode left by earlier drawing.
    if (mode != kUnchanged) code.Call(fn::draw_set_blend_mode, mode);
    code.Line(3);
    if (timeDisplay)
        DrawTimes(code);
    else
        DrawPictures(code);
    code.Line(24);
    // Both helpers can leave another mode set, and DrawPictures has early returns, so the restore
    // stands here where each path passes.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
