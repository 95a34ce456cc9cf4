// obj_newage_complete closes room_newage_level2: once the level is complete it fades in three
// closing lines one after another, then the title picture over them, removes the completion
// prompt, and fades the window to black before leaving for the title room. It draws in the GUI
// layer, laid out by the window's size.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_newage_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = newage_asset;

// GameMaker colours are plain numbers. White is used as the text colour and as a tint that leaves
// the picture's own colours unchanged.
constexpr double kWhite = 0xFFFFFF;
constexpr double kBlack = 0;
constexpr double kFaCenter = 1;
constexpr double kFaMiddle = 1;
// Step raises these five slots by the same amount, so their order on screen comes purely from the
// different start values set in Create. A new fade needs an entry here as well as a start value
// there.
constexpr int32_t kFades[] = {slot::alpha1, slot::alpha2, slot::alpha3, slot::alpha4, slot::alpha5};

}  // namespace

void ksl_Object_obj_newage_complete_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newage_complete_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Line(2);
    // A negative start acts as a delay. The fades gain 1 in 15 seconds, so -0.2 reaches zero after
    // 3 seconds, -0.4 after 6, -0.6 after 9, -0.9 after 13.5 and -1.0 after 15. The last one, the
    // black, is therefore full 30 seconds after the fades begin.
    code.Set(slot::alpha1, -0.2);
    code.Set(slot::alpha2, -0.4);
    code.Set(slot::alpha3, -0.6);
    code.Set(slot::alpha4, -0.9);
    code.Set(slot::alpha5, -1.0);
    code.Line(3);
    // room_speed is steps per second, so this is the share of a 15-second fade due in one step:
    // 1/900 at 60 steps per second.
    code.Set(slot::alpha_add, 1 / (code.BuiltinReal(var::room_speed) * 15));
    code.Line(4);
    code.Set(slot::text1, "Great bodies");
    code.Set(slot::text2, "Soft and thoughtful");
    code.Set(slot::text3, "Changing for the future");
}

void ksl_Object_obj_newage_complete_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newage_complete_Step_0");
    code.Line(1);
    // active is a latch: the step that first sees "complete" only sets it, the fades move from the
    // next step on, and gameState is not consulted again.
    if (code.True(slot::active)) {
        code.Line(2);
        for (const int32_t fade : kFades) code.Set(fade, code.Real(fade) + code.Real(slot::alpha_add));
        code.Line(3);
        if (code.Call(fn::instance_exists, obj::obj_pressA).True())
            for (WithBlock with(obj::obj_pressA, code.self, code.other); with.Active(); with.Next())
                code.Call(fn::instance_destroy);
    } else if (Cell_TextIs(Global_Cell(global::gameState), "complete")) {
        code.Line(5);
        code.Set(slot::active, 1.0);
    }
    code.Line(6);
    // This test runs whether or not the scene is active, but alpha5 starts at -1 and rises only
    // while active, so it cannot pass before the black is full.
    if (!Real_Less(code.Real(slot::alpha5), 1)) code.Call(fn::room_goto, game_room::room_intro);
}

void ksl_Object_obj_newage_complete_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newage_complete_Draw_64");
    const double w = Global_Real(global::game_window_width);
    const double h = Global_Real(global::game_window_height);
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_font, game_font::font_patua36);
    code.Call(fn::draw_set_halign, kFaCenter);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Line(2);
    code.Set(slot::xx, w * 0.5);
    // qm is the height of the line being drawn. It starts at a quarter of the window and moves
    // down a quarter after the first two lines: 270, 540 and 810 in a window 1080 high.
    code.Set(slot::qm, h * 0.25);
    code.Line(3);
    const int32_t lines[][2] = {{slot::alpha1, slot::text1}, {slot::alpha2, slot::text2}, {slot::alpha3, slot::text3}};
    for (const auto& [alpha, text] : lines) {
        code.Call(fn::draw_set_alpha, code.Var(alpha));
        code.Call(fn::draw_text, code.Var(slot::xx), code.Var(slot::qm), code.Var(text));
        if (text != slot::text3) code.Set(slot::qm, code.Real(slot::qm) + h * 0.25);
    }
    code.Line(6);
    // The scale is measured against a 1920 by 1080 layout, so a 1280 by 720 window gives two
    // thirds on both axes. The picture takes its alpha as an argument, so the draw alpha left by
    // the last text line does not affect it.
    code.Call(fn::draw_sprite_ext, asset::spr_titlebg, 1, 0, 0, w / 1920, h / 1080, 0, kWhite, code.Var(slot::alpha4));
    code.Line(7);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha5));
    code.Call(fn::draw_set_colour, kBlack);
    // Drawn last so that the black covers both the lines and the picture.
    code.Call(fn::draw_rectangle, 0, 0, w, h, false);
}
