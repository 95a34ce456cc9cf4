// obj_wallFade: the flash over a wall piece that is painted, first drawn or destroyed: its shape
// filled in a colour that steps through the eleven-colour palette of the room type, from one
// frame after creation until its step count reaches 40 or 22 frames have passed.
#include "game/effects/effect_code.h"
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
using effect_code::Random;

constexpr double kWhite = 16777215;
constexpr double kSubtract = 3;
// Index of the last palette entry, not the count; the loops over thresholds and colours include
// it, giving eleven passes.
constexpr int32_t kLastEntry = 10;

// Packs a colour with red in the lowest byte, then green, then blue: Rgb(233, 88, 46) is 233 +
// 22528 + 3014656 = 3037417.
constexpr double Rgb(int32_t red, int32_t green, int32_t blue) { return red + 256.0 * green + 65536.0 * blue; }
constexpr double Grey(int32_t level) { return Rgb(level, level, level); }

// Entry n is the colour taken when the step count reaches threshold n, so this array and the num
// array must keep the same length.
struct Palette {
    double colour[kLastEntry + 1];
};

// Room types 0, 4 and every type without its own palette.
constexpr Palette kBright = {{kWhite, Rgb(233, 88, 46), Rgb(244, 244, 155), Rgb(243, 189, 24), Rgb(241, 241, 116),
                              Rgb(213, 213, 21), Rgb(239, 239, 97), Rgb(213, 213, 21), Rgb(237, 237, 73),
                              Rgb(227, 227, 23), Rgb(236, 236, 62)}};
// Even entries darken while odd ones brighten, so the flash flickers between two series that draw
// closer together.
constexpr Palette kGreen = {{Rgb(200, 255, 139), Rgb(49, 153, 139), Rgb(170, 244, 139), Rgb(49, 160, 139),
                             Rgb(140, 237, 139), Rgb(49, 175, 139), Rgb(110, 232, 139), Rgb(49, 185, 139),
                             Rgb(80, 227, 139), Rgb(49, 195, 139), Rgb(55, 222, 139)}};
constexpr Palette kRose = {{Rgb(255, 47, 102), Rgb(112, 21, 47), Rgb(242, 45, 97), Rgb(126, 23, 50), Rgb(234, 43, 94),
                            Rgb(144, 27, 58), Rgb(229, 42, 92), Rgb(166, 31, 66), Rgb(225, 42, 90), Rgb(187, 35, 75),
                            Rgb(217, 40, 87)}};
constexpr Palette kCoral = {{Rgb(255, 54, 111), Rgb(132, 54, 11), Rgb(240, 54, 101), Rgb(142, 54, 17),
                             Rgb(228, 54, 90), Rgb(156, 54, 23), Rgb(216, 54, 80), Rgb(170, 54, 34), Rgb(204, 54, 70),
                             Rgb(180, 54, 45), Rgb(198, 54, 55)}};
constexpr Palette kMagenta = {{Rgb(255, 0, 120), Rgb(200, 0, 80), Rgb(253, 0, 117), Rgb(208, 0, 83), Rgb(251, 0, 114),
                               Rgb(213, 0, 90), Rgb(248, 0, 111), Rgb(224, 0, 95), Rgb(245, 0, 108), Rgb(233, 0, 100),
                               Rgb(243, 0, 105)}};
constexpr Palette kSilver = {{kWhite, Grey(152), Grey(240), Grey(162), Grey(243), Grey(170), Grey(246), Grey(180),
                              Grey(248), Grey(190), Grey(250)}};
// Apart from the opening black, the odd entries fall from 152 to 25 and the even ones from 15 to
// 5, so the flicker fades into near black.
constexpr Palette kDark = {{0, Grey(152), Grey(15), Grey(102), Grey(12), Grey(65), Grey(9), Grey(35), Grey(7),
                            Grey(25), Grey(5)}};

// The reference points to a constant of static lifetime, so it stays valid for the caller. An
// unlisted room type falls to the default and cannot fail.
const Palette& PaletteOf(int32_t roomType)
{
    switch (roomType) {
    case 1:
    case 3: return kGreen;
    case 2: return kRose;
    case 5: return kCoral;
    case 6:
    case 7: return kMagenta;
    case 8: return kSilver;
    case 9:
    case 97: return kDark;
    default: return kBright;
    }
}

// The corner directions of the four triangles (shapes 3 to 6), either side of down, up, right, left.
struct Corners {
    double first, second;
};
// Indexed by shape minus 3. Each pair lies 26.56 degrees either side of its axis: 270 + 26.56 and
// 270 - 26.56 for the first.
constexpr Corners kTriangleCorners[] = {{296.56, 243.44}, {63.44, 116.56}, {26.56, 333.44}, {206.56, 153.44}};

int32_t ShapeOf(GameCode& code) { return Real_TruncateToInt32(code.Real(slot::shape)); }

}  // namespace

void ksl_Object_obj_wallFade_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallFade_Create_0");
    code.Line(1);
    code.Set(slot::color, kWhite);
    code.Set(slot::count, 0.0);
    code.Set(slot::number, 4.0);
    code.Line(2);
    // Fills the thresholds with multiples of 4, from 0 up to 40; the next lines then override the
    // first two.
    for (code.Set(slot::i, 0.0); !Real_Above(code.Real(slot::i), kLastEntry); code.Set(slot::i, code.Real(slot::i) + 1.0))
        Cell_SetElement(code.Var(slot::num), Element(code.Real(slot::i)), code.Real(slot::i) * code.Real(slot::number));
    code.Line(3);
    Cell_SetElement(code.Var(slot::num), Element(0), 0.0);
    // Gives 7 in place of 4, so the opening colour holds for seven counts, and entry 1 shows for a
    // single count before entry 2 takes over at 8.
    Cell_SetElement(code.Var(slot::num), Element(1), 1.0 * code.Real(slot::number) + 3.0);
    code.Line(4);
    // The one-step delay lets whoever created the flash set its shape and size before the corners
    // are computed and anything is drawn.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(5);
    code.Set(slot::active, 0.0);
    code.Set(slot::size, 32.0);
    code.Set(slot::x1, 0.0);
    code.Set(slot::y1, 0.0);
    code.Set(slot::x2, 0.0);
    code.Set(slot::y2, 0.0);
    code.Set(slot::shape, 0.0);
    code.Line(6);
    // The palette is copied once at creation, so a later change of room type leaves the colours
    // alone, although Draw reads the type afresh for blending.
    const Palette& palette = PaletteOf(Real_TruncateToInt32(Global_Real(global::room_type)));
    for (int32_t entry = 0; entry <= kLastEntry; ++entry)
        Cell_SetElement(code.Var(slot::col), Element(entry), palette.colour[entry]);
    code.Line(7);
    // The count rises by one a step, so unless this alarm is changed it fires well before the
    // count reaches 40, and the colours get as far as entry 5, whose threshold is 20.
    code.SetBuiltin(var::alarm, 22, Element(0));
}

void ksl_Object_obj_wallFade_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallFade_Alarm_0");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_wallFade_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallFade_Alarm_1");
    code.Line(1);
    code.Set(slot::active, 1.0);
    code.Line(2);
    const int32_t shape = ShapeOf(code);
    // Only the triangles need corners, and the range check also keeps the table index below
    // between 0 and 3.
    if (shape < 3 || shape > 6) return;
    code.Line(3);
    const Corners& corners = kTriangleCorners[shape - 3];
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // The corners are stored as room positions, so they do not follow the instance if it moves
    // later. For shape 3 at (100, 100) they come to about (120.1, 140.2) and (79.9, 140.2), below
    // the apex.
    code.Set(slot::x1, x + code.Call(fn::lengthdir_x, 45, corners.first).Real());
    code.Set(slot::y1, y + code.Call(fn::lengthdir_y, 45, corners.first).Real());
    code.Set(slot::x2, x + code.Call(fn::lengthdir_x, 45, corners.second).Real());
    code.Set(slot::y2, y + code.Call(fn::lengthdir_y, 45, corners.second).Real());
}

void ksl_Object_obj_wallFade_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallFade_Step_0");
    code.Line(1);
    // The loop runs to its end without a break; the thresholds differ, so at most one matches, and
    // between thresholds the previous colour stays.
    for (code.Set(slot::i, 0.0); !Real_Above(code.Real(slot::i), kLastEntry); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(2);
        if (Real_Equal(code.Real(slot::count), Cell_ElementReal(code.Var(slot::num), Element(code.Real(slot::i)))))
            code.Set(slot::color, Cell_Element(code.Var(slot::col), Element(code.Real(slot::i))));
    }
    code.Line(3);
    if (Real_Equal(code.Real(slot::count), Cell_ElementReal(code.Var(slot::num), Element(kLastEntry))))
        code.Call(fn::instance_destroy);
    code.Line(4);
    // Raised last, so the first step compares 0 and picks entry 0.
    code.Set(slot::count, code.Real(slot::count) + 1.0);
}

void ksl_Object_obj_wallFade_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallFade_Draw_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    const int32_t roomType = Real_TruncateToInt32(Global_Real(global::room_type));
    // Blend mode is drawing state shared between instances. Type 3 subtracts, type 0 applies the
    // game's current mode, and other types draw with whatever mode is already set.
    if (roomType == 3)
        code.Call(fn::draw_set_blend_mode, kSubtract);
    else if (roomType == 0)
        code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
    code.Line(3);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(4);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // Circles are centred on the position and triangles have their apex there, while the default
    // square extends right and down from it, so the creator's placement must suit the shape.
    switch (ShapeOf(code)) {
    case 1: code.Call(fn::draw_circle, x, y, 32, false); break;
    case 2: code.Call(fn::draw_circle, x, y, 64, false); break;
    case 3:
    case 4:
    case 5:
    case 6:
        code.Call(fn::draw_triangle, x, y, code.Var(slot::x1), code.Var(slot::y1), code.Var(slot::x2), code.Var(slot::y2),
                  false);
        break;
    default: code.Call(fn::draw_rectangle, x, y, x + code.Real(slot::size), y + code.Real(slot::size), false); break;
    }
    code.Line(5);
    // Only type 3 switched to a mode of its own, so only it has to hand the game's mode back to
    // later drawing.
    if (Real_Equal(Global_Real(global::room_type), 3.0))
        code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
}
