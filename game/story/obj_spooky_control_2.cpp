// obj_spooky_control_2 closes the new-age opening: it blacks the room out over five seconds and
// starts its second sound. While the opening's controller is there it then sends the game to the
// first new-age level at once; without it, it runs a countdown instead: two crosses of five
// squares fade in while the view closes in, the numbers 1 to 5 fill the squares one a second, and
// every sixth second the squares clear and the next word of "5" to "1" fades in down the middle,
// under a black veil that closes over the last seconds; the word "1" changes the room.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_newage_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace snd = game_sound;
namespace asset = newage_asset;
using story_code::At;
using story_code::Put;
using story_code::View;

constexpr double kWhite = 0xFFFFFF;
constexpr double kBlack = 0;
constexpr double kFaCenter = 1;
constexpr double kFaMiddle = 1;
constexpr double kNewAgeRoomType = 8;
// The index is the order of appearance: text_num 0 shows "5" and 4 shows "1", the element whose
// activation makes Tick change the room.
constexpr const char* kWords[] = {"5", "4", "3", "2", "1"};

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

void Add(GameCode& code, int32_t slot, double amount) { code.Set(slot, code.Real(slot) + amount); }

// The state goes from "inactive" to "active" in AfterBlackout and nothing here puts it back; the
// hand-over, the count and the drawing of the numbers all depend on it.
bool Inactive(GameCode& code) { return Cell_TextIs(code.Var(slot::state), "inactive"); }

void AddToView(GameCode& code, const GameLinkName& variable, double amount)
{
    code.SetBuiltin(variable, View(code, variable) + amount, Element(0));
}

// A cross of five squares around (cx, cy): 0 above, 1 left, 2 right, 3 below, 4 the centre.
void LayOutCross(GameCode& code, int32_t xs, int32_t ys, double cx, double cy)
{
    // Centre-to-centre distance: 128 + 128 / 6 is about 149.3, which leaves a gap of about 21.3
    // between neighbouring squares.
    const double d = code.Real(slot::square_size) + code.Real(slot::square_spacing);
    const double places[5][2] = {{cx, cy - d}, {cx - d, cy}, {cx + d, cy}, {cx, cy + d}, {cx, cy}};
    for (int k = 0; k < 5; ++k) {
        Put(code, xs, k, places[k][0]);
        Put(code, ys, k, places[k][1]);
    }
}

void EmptySquares(GameCode& code)
{
    // -1 in number_pos marks a square as empty, and Draw skips it on that value; max_squares must
    // be set before this runs.
    for (int k = 0; k < int(code.Real(slot::max_squares)); ++k) {
        Put(code, slot::number_pos, k, -1);
        Put(code, slot::number_num, k, -1);
    }
}

// The hand-over, the sound, and the frames fading in while the view closes in (as long as they
// are not fully in).
void AfterBlackout(GameCode& code)
{
    code.Line(3);
    // The state stays inactive for about four seconds after the blackout, so this is asked on
    // every step of that time, not once. room_goto does not stop the event: the lines below still
    // run in the step that asks for the new room.
    if (Inactive(code) && code.Call(fn::instance_exists, obj::obj_spooky_control).True())
        for (WithBlock with(obj::obj_spooky_control, code.self, code.other); with.Active(); with.Next())
            code.Call(fn::room_goto, asset::room_newage_level4);
    code.Line(4);
    // heart_sound is a one-time latch; this function runs on every step after the blackout, and
    // without the latch the sound would start again each time.
    if (!code.True(slot::heart_sound)) {
        code.Set(slot::heart_sound, 1.0);
        code.Set(slot::aa_current, code.Call(fn::audio_play_sound, snd::snd_smooth_2, 20, false).value);
        // The gain drops to 0 at once and then climbs to 1 over 20000 ms; without the first call
        // the climb would start from the sound's present gain. The handle in aa_current keeps both
        // calls on this one playing sound.
        code.Call(fn::audio_sound_gain, code.Var(slot::aa_current), 0, 0);
        code.Call(fn::audio_sound_gain, code.Var(slot::aa_current), 1, 20000);
        code.Call(fn::audio_sound_gain, asset::snd_bg_1, 0, 10000);
    }
    code.Line(5);
    // alpha2 gains 0.1 a second from -0.2: it passes 0 after two seconds, 0.2 after four and 1
    // after twelve. Reaching 1 ends the view's movement as well, since this return comes before
    // it.
    if (!Real_Less(code.Real(slot::alpha2), 1)) return;
    Add(code, slot::alpha2, code.Real(slot::alpha_amt) * 0.5);
    if (!Real_Above(code.Real(slot::alpha2), 0.2)) return;
    code.Line(6);
    code.Set(slot::state, "active");
    code.Set(slot::zoom, 0.2);
    const double zoom = code.Real(slot::zoom);
    // Moving the corner by zoom and shrinking the size by twice that keeps the view's centre in
    // place: each step adds 0.2 to x and takes 0.4 from the width. The factor 0.5625 is 9 / 16, so
    // a 16:9 view keeps its shape.
    AddToView(code, var::view_xview, zoom);
    AddToView(code, var::view_yview, zoom * 0.5625);
    AddToView(code, var::view_wview, -zoom * 2);
    AddToView(code, var::view_hview, -zoom * 2 * 0.5625);
}

// One tick of the countdown: the next number into the next square, or on every sixth tick the
// next word, with the squares cleared.
void Tick(GameCode& code)
{
    code.Line(10);
    // number and current_square run with different periods, 6 and 5, so the starting square moves
    // on by one each round. The first round puts 1 to 5 into squares 1, 2, 3, 4, 0; the sixth tick
    // moves current_square to 1 without filling it, and the next round starts at square 2.
    Add(code, slot::number, 1);
    Add(code, slot::current_square, 1);
    if (Real_Equal(code.Real(slot::current_square), code.Real(slot::max_squares))) code.Set(slot::current_square, 0.0);
    code.Line(11);
    if (Real_Equal(code.Real(slot::number), code.Real(slot::number_max))) {
        code.Set(slot::number, 0.0);
        Add(code, slot::text_num, 1);
        // text_num goes from -1 to 0 on the sixth tick and to 4 on the thirtieth. This bound keeps
        // later rounds from writing past the fifth word, while the squares are still cleared.
        if (Real_Less(code.Real(slot::text_num), code.Real(slot::text_max))) {
            code.Line(12);
            Put(code, slot::text_active, code.Real(slot::text_num), 1);
            if (Real_IsTrue(At(code, slot::text_active, 4))) {
                code.Call(fn::room_goto, asset::room_newage_level4);
                code.Call(fn::audio_sound_gain, snd::snd_smooth_2, 0, 5000);
            }
            // Element 0 stays set from the first word on, so fade_out is what limits this to one
            // start. The veil then needs 22 seconds and the last word comes 24 seconds after the
            // first, so the room is black about two seconds before it changes.
            if (Real_IsTrue(At(code, slot::text_active, 0)) && !code.True(slot::fade_out)) {
                code.Call(fn::audio_sound_gain, asset::snd_bg_1, 0, 20000);
                code.Set(slot::fade_out, 1.0);
            }
        }
        code.Line(13);
        EmptySquares(code);
    }
    code.Line(14);
    if (!Real_IsZero(code.Real(slot::number))) {
        const double square = code.Real(slot::current_square);
        Put(code, slot::number_pos, square, square);
        Put(code, slot::number_num, square, code.Real(slot::number));
    }
    code.Line(15);
    code.Set(slot::count, 0.0);
}

}  // namespace

void ksl_Object_obj_spooky_control_2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_2_Create_0");
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    Cell_Set(Global_Cell(global::room_type), kNewAgeRoomType);
    code.Line(2);
    code.Set(slot::state, "inactive");
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alpha_amt, 1 / (roomSpeed * 5));
    code.Set(slot::alpha2, -0.2);
    code.Set(slot::heart_sound, 0.0);
    code.Line(3);
    code.Set(slot::square_size, 128.0);
    code.Set(slot::square_spacing, code.Real(slot::square_size) / 6);
    code.Set(slot::max_squares, 5.0);
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    LayOutCross(code, slot::square_x, slot::square_y, width * 0.25, height * 0.45);
    LayOutCross(code, slot::square_xx, slot::square_qm, width * 0.75, height * 0.45);
    EmptySquares(code);
    code.Line(4);
    code.Set(slot::count_cue, roomSpeed * 1);
    // One short of a full second: the step that makes the state active also adds 1 to count, so
    // the first tick, and with it the number 1, comes in that same step.
    code.Set(slot::count, code.Real(slot::count_cue) - 1);
    code.Set(slot::number, 0.0);
    code.Set(slot::number_max, 6.0);
    code.Set(slot::current_square, 0.0);
    code.Line(5);
    code.Set(slot::text_max, 5.0);
    for (int k = 0; k < 5; ++k) {
        Cell_SetElement(code.Var(slot::text), Element(k), kWords[k]);
        Put(code, slot::text_active, k, 0);
        Put(code, slot::text_alpha, k, 0);
    }
    code.Set(slot::text_num, -1.0);
    code.Set(slot::fade_out, 0.0);
    code.Set(slot::fade_out_alpha, 0.0);
}

void ksl_Object_obj_spooky_control_2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_2_Step_0");
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    if (Real_Less(code.Real(slot::alpha), 1) && Inactive(code)) {
        code.Line(2);
        Add(code, slot::alpha, code.Real(slot::alpha_amt));
    } else {
        AfterBlackout(code);
    }
    code.Line(7);
    if (code.True(slot::fade_out)) Add(code, slot::fade_out_alpha, 1 / (roomSpeed * 22));
    code.Line(8);
    if (!Inactive(code)) Add(code, slot::count, 1);
    code.Line(9);
    // The tolerance absorbs rounding in the remainder. A count of 0 would match too, but after a
    // tick the next step has already raised it to 1 before this test.
    const bool tick = std::fabs(std::fmod(code.Real(slot::count), code.Real(slot::count_cue))) <= 1e-10;
    if (Cell_TextIs(code.Var(slot::state), "active") && tick) Tick(code);
    code.Line(16);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::text_max)); Add(code, slot::i, 1)) {
        const double i = code.Real(slot::i);
        // A word takes five seconds to fade in and the words are six seconds apart, so one is full
        // about a second before the next starts.
        if (Real_IsTrue(At(code, slot::text_active, i)) && Real_Less(At(code, slot::text_alpha, i), 1))
            Put(code, slot::text_alpha, i, At(code, slot::text_alpha, i) + 1 / (roomSpeed * 5));
    }
}

void ksl_Object_obj_spooky_control_2_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_2_Other_5");
    code.Line(1);
    // Room End event: a playing sound outlives its room, so it is faded over five seconds here,
    // also when the hand-over in AfterBlackout left without fading it.
    code.Call(fn::audio_sound_gain, snd::snd_smooth_2, 0, 5000);
}

void ksl_Object_obj_spooky_control_2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spooky_control_2_Draw_0");
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, 0, 0, width, height, false);
    code.Line(2);
    code.Call(fn::draw_set_valign, kFaMiddle);
    code.Call(fn::draw_set_halign, kFaCenter);
    code.Call(fn::draw_set_colour, kWhite);
    code.Set(slot::ss, code.Real(slot::square_size) * 0.5);
    // This alpha stays in force for the numbers as well, so they fade in together with the frames.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha2));
    const double ss = code.Real(slot::ss);
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares)); Add(code, slot::i, 1)) {
        const double i = code.Real(slot::i);
        for (const auto& [xs, ys] : {std::pair{slot::square_x, slot::square_y}, std::pair{slot::square_xx, slot::square_qm}}) {
            const double x = At(code, xs, i);
            const double y = At(code, ys, i);
            code.Run(ksl_Script_draw_rectangle_width, x - ss, y - ss, x + ss, y + ss, 3);
        }
    }
    code.Line(4);
    if (!Inactive(code)) {
        code.Call(fn::draw_set_colour, kWhite);
        code.Call(fn::draw_set_font, newage_asset::font_play_36);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares)); Add(code, slot::i, 1)) {
            const double i = code.Real(slot::i);
            if (Real_Equal(At(code, slot::number_pos, i), -1)) continue;
            code.Set(slot::_num, At(code, slot::number_pos, i));
            const double square = code.Real(slot::_num);
            const HeldValue shown = code.Call(fn::string, At(code, slot::number_num, i));
            code.Call(fn::draw_text, At(code, slot::square_x, square), At(code, slot::square_y, square), shown);
            code.Call(fn::draw_text, At(code, slot::square_xx, square), At(code, slot::square_qm, square), shown);
        }
    }
    code.Line(5);
    code.Set(slot::_yheight, 0.2);
    code.Call(fn::draw_set_font, game_font::font_play_60);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::text_max)); Add(code, slot::i, 1)) {
        const double i = code.Real(slot::i);
        if (Real_IsTrue(At(code, slot::text_active, i))) {
            code.Call(fn::draw_set_alpha, At(code, slot::text_alpha, i));
            code.Call(fn::draw_text, width * 0.5, height * code.Real(slot::_yheight),
                      Cell_Element(code.Var(slot::text), Element(i)));
        }
        // Advances for hidden words too, so every word keeps its own row: 0.2, 0.325, 0.45, 0.575
        // and 0.7 of the room's height.
        Add(code, slot::_yheight, 0.125);
    }
    code.Line(6);
    // The veil comes last to cover everything this event has drawn. Its alpha has no upper limit
    // and passes 1 once its 22 seconds are over.
    if (Real_Above(code.Real(slot::fade_out_alpha), 0)) {
        code.Call(fn::draw_set_alpha, code.Var(slot::fade_out_alpha));
        code.Call(fn::draw_set_colour, kBlack);
        code.Call(fn::draw_rectangle, 0, 0, width, height, false);
    }
}
