// obj_draw_boundary and obj_draw_boundary_fade: the players' playing field as a one-pixel frame in
// the rail colour, published in the bound globals while drawn_bound is on. The plain one stands
// inset from the room's edges at once; the fade one closes in from the room's edges over half a
// second, publishing its rectangle in every step of it.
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

// Insets of the plain frame, which is narrower at the sides than the fading one; that one uses
// kFadeInset for all four edges.
constexpr double kInsetX = 288;
constexpr double kInsetY = 160;
constexpr double kFadeInset = 160;
constexpr double kFadeSeconds = 0.5;

// Copies the instance's rectangle into the globals that others read. It has to follow every change
// of x1, x2, y1 or y2, or the globals keep the old field.
void Publish(GameCode& code)
{
    Cell_Set(Global_Cell(global::x1_bound), code.Var(slot::x1));
    Cell_Set(Global_Cell(global::x2_bound), code.Var(slot::x2));
    Cell_Set(Global_Cell(global::y1_bound), code.Var(slot::y1));
    Cell_Set(Global_Cell(global::y2_bound), code.Var(slot::y2));
}

// The frame fades in to full and, once the level is complete, out again.
void FadeFrame(GameCode& code)
{
    code.Line(1);
    // About a hundred steps from nothing to full.
    if (Real_Less(code.Real(slot::alpha), 1)) code.Set(slot::alpha, code.Real(slot::alpha) + 0.01);
    code.Line(2);
    // The rise above still runs while alpha is under 1, so after the first step the net loss is
    // 0.01, not 0.02: 1, 0.98, 0.97, 0.96. The fade out therefore takes about as long as the fade
    // in.
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) code.Set(slot::alpha, code.Real(slot::alpha) - 0.02);
}

void DrawFrame(GameCode& code)
{
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::railColor));
    code.Call(fn::draw_rectangle, code.Var(slot::x1), code.Var(slot::y1), code.Var(slot::x2), code.Var(slot::y2), true);
}

// Shared by Destroy and by Other_5, GameMaker's room end; both are needed because leaving a room
// does not run Destroy. The four bounds keep their last values, so a reader has to look at
// drawn_bound before using them.
void ClearDrawnBound(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    Cell_Set(Global_Cell(global::drawn_bound), 0.0);
}

}  // namespace

void ksl_Object_obj_draw_boundary_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    code.Line(2);
    code.Set(slot::x1, kInsetX);
    // The right and bottom edges mirror the left and top, with 8 more pixels at the bottom: a room
    // of 1920 by 1080 gives x from 288 to 1632 and y from 160 to 928.
    code.Set(slot::x2, code.BuiltinReal(var::room_width) - code.Real(slot::x1));
    code.Set(slot::y1, kInsetY);
    code.Set(slot::y2, code.BuiltinReal(var::room_height) - code.Real(slot::y1) + 8);
    code.Line(3);
    Publish(code);
    // Raised after Publish, so the flag is not on while the globals still hold an earlier
    // rectangle.
    Cell_Set(Global_Cell(global::drawn_bound), 1.0);
}

void ksl_Object_obj_draw_boundary_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_Step_0");
    FadeFrame(code);
}

void ksl_Object_obj_draw_boundary_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_Draw_0");
    code.Line(1);
    DrawFrame(code);
}

void ksl_Object_obj_draw_boundary_Destroy_0(CInstance* self, CInstance* other)
{
    ClearDrawnBound(self, other, "ksl_Object_obj_draw_boundary_Destroy_0");
}

void ksl_Object_obj_draw_boundary_Other_5(CInstance* self, CInstance* other)
{
    ClearDrawnBound(self, other, "ksl_Object_obj_draw_boundary_Other_5");
}

void ksl_Object_obj_draw_boundary_fade_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_fade_Create_0");
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    code.Line(2);
    code.Set(slot::x1_goal, kFadeInset);
    // The goals are fixed once from the room's size: 1920 by 1080 gives 160 to 1760 across and 160
    // to 920 down.
    code.Set(slot::x2_goal, width - code.Real(slot::x1_goal));
    code.Set(slot::y1_goal, kFadeInset);
    code.Set(slot::y2_goal, height - code.Real(slot::y1_goal));
    code.Line(3);
    code.Set(slot::x1, 0.0);
    code.Set(slot::x2, width);
    code.Set(slot::y1, 0.0);
    code.Set(slot::y2, height);
    code.Line(4);
    // The first rectangle published is the whole room, so the field starts wide open and shrinks
    // from there.
    Publish(code);
    Cell_Set(Global_Cell(global::drawn_bound), 1.0);
    code.Line(5);
    // Counted in steps, so the closing takes half a second at any room speed: 30 steps at 60.
    code.Set(slot::fade_time, code.BuiltinReal(var::room_speed) * kFadeSeconds);
    code.Set(slot::setup_complete, 0.0);
    code.Set(slot::draw_shadow, 0.0);
}

void ksl_Object_obj_draw_boundary_fade_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_fade_Step_0");
    FadeFrame(code);
    code.Line(3);
    // Once the frame stands at its goal, the alpha is the one thing this event still changes.
    if (code.True(slot::setup_complete)) return;
    const double fadeTime = code.Real(slot::fade_time);
    // x1 alone decides for all four edges. Each edge moves its own distance divided by the same
    // fadeTime, so they arrive together: at 30 steps, 160 pixels are covered at about 5.33 a step.
    if (Real_Less(code.Real(slot::x1), code.Real(slot::x1_goal))) {
        code.Line(4);
        const double width = code.BuiltinReal(var::room_width);
        const double height = code.BuiltinReal(var::room_height);
        code.Set(slot::x1, code.Real(slot::x1) + code.Real(slot::x1_goal) / fadeTime);
        code.Set(slot::x2, code.Real(slot::x2) - (width - code.Real(slot::x2_goal)) / fadeTime);
        code.Set(slot::y1, code.Real(slot::y1) + code.Real(slot::y1_goal) / fadeTime);
        code.Set(slot::y2, code.Real(slot::y2) - (height - code.Real(slot::y2_goal)) / fadeTime);
        Publish(code);
    } else {
        code.Line(5);
        // The repeated additions can end a fraction off, so the exact goals are copied in and
        // published once more before setup_complete stops the movement.
        code.Set(slot::x1, code.Var(slot::x1_goal));
        code.Set(slot::x2, code.Var(slot::x2_goal));
        code.Set(slot::y1, code.Var(slot::y1_goal));
        code.Set(slot::y2, code.Var(slot::y2_goal));
        Publish(code);
        code.Set(slot::setup_complete, 1.0);
    }
}

void ksl_Object_obj_draw_boundary_fade_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_draw_boundary_fade_Draw_0");
    code.Line(1);
    if (code.True(slot::draw_shadow)) {
        code.Line(2);
        // The shadow has half the strength of the frame and so fades in and out with it.
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha) * 0.5);
        code.Call(fn::draw_set_blend_mode, 0);
        code.Call(fn::draw_set_colour, 0);
        const double vx = code.BuiltinReal(var::view_xview, Element(0));
        const double vy = code.BuiltinReal(var::view_yview, Element(0));
        const double vw = code.BuiltinReal(var::view_wview, Element(0));
        const double vh = code.BuiltinReal(var::view_hview, Element(0));
        const double x1 = code.Real(slot::x1);
        const double y1 = code.Real(slot::y1);
        const double y2 = code.Real(slot::y2);
        code.Line(3);
        code.Call(fn::draw_rectangle, vx, vy, vx + x1, vy + vh, false);
        code.Call(fn::draw_rectangle, vw - x1, vy, vw, vh, false);
        code.Call(fn::draw_rectangle, x1 + 1, vy, vw - x1 - 1, vy + y1, false);
        code.Call(fn::draw_rectangle, vx + x1, vy + y2, vw - x1 - 1, vy + vh, false);
        code.Line(4);
        // Puts the game's own blend mode back; without this, whatever is drawn next would keep the
        // one set for the shadow.
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    }
    code.Line(5);
    // DrawFrame sets its own alpha and colour, so the shadow's settings do not reach the frame,
    // which is drawn on top.
    DrawFrame(code);
}

void ksl_Object_obj_draw_boundary_fade_Destroy_0(CInstance* self, CInstance* other)
{
    ClearDrawnBound(self, other, "ksl_Object_obj_draw_boundary_fade_Destroy_0");
}

void ksl_Object_obj_draw_boundary_fade_Other_5(CInstance* self, CInstance* other)
{
    ClearDrawnBound(self, other, "ksl_Object_obj_draw_boundary_fade_Other_5");
}
