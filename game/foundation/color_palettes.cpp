// color_palettes: the palette of the room type in the global room_type becomes the target of a
// colour change (the set-up object's m_ colours), with its blend mode, outline setting and alarm;
// when the room type changed, the background circles and the wall outlines follow it.
// color_palette_merge: every step, the game-wide colours move from the starting colours (c_) to
// the targets over room_type_transition_timer steps. Both run on the set-up object.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace palette;

// One assignment of a palette: a target colour gets a colour made from its components, a colour
// number, or the current value of a game-wide colour.
struct Assign {
    // Rgb uses a, b and c as red, green and blue; Number uses a as a finished colour; Copy uses a
    // as the position of a game-wide colour. Apply has one case for each kind, so a new kind needs
    // a case there too.
    enum Kind { Rgb, Number, Copy };
    Position target;
    Kind kind;
    int32_t a;
    int32_t b = 0;
    int32_t c = 0;
};
// Keeps the three components apart; they are packed into one colour when the palette is applied.
constexpr Assign Rgb(Position target, int32_t r, int32_t g, int32_t b) { return {target, Assign::Rgb, r, g, b}; }
constexpr Assign Num(Position target, int32_t number) { return {target, Assign::Number, number}; }
// The source is the game-wide colour at the moment the palette is applied, not the target set by
// the same palette. Copying railColor therefore takes the rail colour in use before the change,
// even when a row above has just given the rail a new target.
constexpr Assign Copy(Position target, Position global) { return {target, Assign::Copy, global}; }

// Colours are packed with red in the lowest byte, then green, then blue. That is why pure red is
// 255 and pure blue is 255 * 65536 = 16711680, while teal is 128 * 65536 + 128 * 256 = 8421376.
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 255;
constexpr int32_t kTeal = 8421376;
constexpr int32_t kGrey = 8421504;
constexpr int32_t kBlue = 16711680;
constexpr int32_t kWhite = 16777215;

// No real setting is negative, so -1 cannot be mistaken for an outline value or an alarm number.
constexpr int32_t kKeep = -1;   // outline_walls or an alarm left as it is

// One room type's complete change. The assignments are pointed to, not copied, so the array must
// outlive the palette; the constant arrays below do.
struct Palette {
    int32_t roomType;
    bool psVita;   // the variant of room type 0 on that system
    const Assign* assigns;
    int32_t count;
    int32_t blendMode;
    int32_t outlineWalls;   // 0, 1 or kKeep
    int32_t alarm;          // 7 (set to 1), 8 (set to three times room_speed) or kKeep
};

// Room types 0, 95 and the others share most of their colours.
#define BASE_COLOURS(player3, wall, painted, rail, turret, turretBase, bg)                                        \
    Rgb(player1Color, 255, 234, 98), Rgb(player2Color, 255, 0, 100), player3, Rgb(player2Color_sub, 181, 154, 206), \
        wall, painted, rail, turret, turretBase, Rgb(turtleShellColor, 158, 0, 109), bg,                            \
        Rgb(bgObjectColor, 160, 0, 119), Rgb(shadowColor, 128, 0, 0), Rgb(enemyColor, 234, 233, 45),                \
        Rgb(bulletColor, 255, 127, 255), Num(bulletTrailColor, kBlue), Num(bullet_merge_color_1, kBlue),            \
        Rgb(bullet_merge_color_2, 255, 127, 255), Rgb(circle_burst_color, 222, 0, 85), Rgb(ropeColor, 255, 139, 0), \
        Rgb(safeWorldBg, 255, 180, 0), Rgb(safeWorldObj, 255, 239, 0), Num(dots_lines_color, kWhite),              \
        Num(dots_lines_bgColor, kBlack)
// Two of these three are copies, so the seeker colours depend on the rail and player colours in
// use when the palette is applied.
#define SEEKERS_RED_RAIL_PLAYER1                                                                                  \
    Num(seeker_color1, kRed), Copy(seeker_color2, railColor), Copy(seeker_color3, player1Color)

constexpr Assign kType0[] = {
    BASE_COLOURS(Rgb(player3Color, 0, 167, 253), Rgb(wallColor, 158, 0, 109), Rgb(wallPaintedColor, 234, 233, 45),
                 Rgb(railColor, 160, 0, 119), Rgb(turretColor, 197, 60, 61), Rgb(turretBaseColor, 68, 1, 56),
                 Rgb(bgColor, 28, 1, 53)),
    Rgb(player1Color_sub, 55, 28, 80), Num(text_color, kWhite), SEEKERS_RED_RAIL_PLAYER1, Num(seeker_color4, kTeal)};
// Differs from the ordinary type 0 in the wall, painted wall, rail, turret and turret base; the
// other rows are equal.
constexpr Assign kType0PsVita[] = {
    BASE_COLOURS(Rgb(player3Color, 0, 167, 253), Rgb(wallColor, 186, 1, 162), Rgb(wallPaintedColor, 255, 234, 98),
                 Rgb(railColor, 102, 1, 104), Rgb(turretColor, 255, 67, 175), Rgb(turretBaseColor, 96, 2, 109),
                 Rgb(bgColor, 28, 1, 53)),
    Rgb(player1Color_sub, 55, 28, 80), Num(text_color, kWhite), SEEKERS_RED_RAIL_PLAYER1, Num(seeker_color4, kTeal)};
// Has no row for player1Color_sub, so that target keeps what an earlier palette gave it. The same
// holds for any colour that a palette below leaves out.
constexpr Assign kType95[] = {
    BASE_COLOURS(Rgb(player3Color, 64, 136, 114), Rgb(wallColor, 158, 0, 109), Rgb(wallPaintedColor, 234, 233, 45),
                 Rgb(railColor, 160, 0, 119), Rgb(turretColor, 197, 60, 61), Rgb(turretBaseColor, 68, 1, 56),
                 Num(bgColor, kRed)),
    Num(text_color, kWhite), SEEKERS_RED_RAIL_PLAYER1, Num(seeker_color4, kTeal)};
// The fallback palette names neither the text colour nor the seeker colours, so those targets
// carry over from the room type before it.
constexpr Assign kTypeOther[] = {
    BASE_COLOURS(Rgb(player3Color, 0, 167, 253), Rgb(wallColor, 158, 0, 109), Rgb(wallPaintedColor, 234, 233, 45),
                 Rgb(railColor, 160, 0, 119), Rgb(turretColor, 197, 60, 61), Rgb(turretBaseColor, 68, 1, 56),
                 Rgb(bgColor, 255, 236, 57)),
    Rgb(player1Color_sub, 55, 28, 80)};
#undef BASE_COLOURS

// Room types 1 to 5: one colour for the wall, its painted colour and the rail.
#define WALLS(r, g, b) Rgb(wallColor, r, g, b), Rgb(wallPaintedColor, r, g, b), Rgb(railColor, r, g, b)
// Adds a fourth seeker colour, copied from the second player's current colour.
#define SEEKERS_RED_RAIL_PLAYERS SEEKERS_RED_RAIL_PLAYER1, Copy(seeker_color4, player2Color)
// Of room types 1 to 5 this is the one that sets the text colour; after a change to types 2 to 5
// the earlier text target remains.
constexpr Assign kType1[] = {
    Rgb(player1Color, 55, 218, 175), Rgb(player2Color, 64, 136, 114), Rgb(player3Color, 0, 167, 253), WALLS(49, 217, 139),
    Rgb(turretColor, 0, 28, 64), Rgb(turretBaseColor, 227, 89, 64), Rgb(bgColor, 227, 254, 202),
    Num(bgObjectColor, kWhite), Rgb(bulletColor, 227, 89, 64), Rgb(bulletTrailColor, 227, 89, 64),
    Rgb(dots_lines_color, 227, 89, 64), Rgb(dots_lines_bgColor, 227, 89, 64), Num(text_color, kBlack),
    SEEKERS_RED_RAIL_PLAYERS};
constexpr Assign kType2[] = {
    Rgb(player1Color, 200, 37, 80), Rgb(player2Color, 119, 174, 190), Rgb(player3Color, 55, 85, 255), WALLS(200, 37, 80),
    Rgb(turretColor, 255, 174, 1), Rgb(turretBaseColor, 0, 166, 174), Rgb(bgColor, 227, 254, 202),
    Num(bgObjectColor, kBlack), Num(bulletColor, kBlack), Num(bulletTrailColor, kBlack),
    Rgb(dots_lines_color, 0, 166, 174), Rgb(dots_lines_bgColor, 0, 166, 174), SEEKERS_RED_RAIL_PLAYERS};
// The dots-and-lines background is left out here and in type 4, so it stays at its earlier target.
constexpr Assign kType3[] = {
    Rgb(player1Color, 55, 218, 175), Rgb(player2Color, 64, 136, 114), Rgb(player3Color, 64, 136, 114), WALLS(49, 217, 139),
    Rgb(turretColor, 0, 28, 64), Rgb(turretBaseColor, 227, 89, 64), Rgb(bgColor, 255, 240, 188),
    Num(bgObjectColor, kBlack), Rgb(bulletColor, 227, 89, 64), Rgb(bulletTrailColor, 227, 89, 64),
    Rgb(dots_lines_color, 227, 89, 64), SEEKERS_RED_RAIL_PLAYERS};
// Unlike types 1, 2, 3 and 5, this one has no seeker rows, so those targets carry over as well.
constexpr Assign kType4[] = {
    Rgb(player1Color, 0, 202, 245), Rgb(player2Color, 134, 0, 75), Rgb(player3Color, 200, 37, 80), WALLS(0, 202, 245),
    Rgb(turretColor, 253, 253, 143), Rgb(turretBaseColor, 255, 24, 148), Rgb(bgColor, 227, 254, 202),
    Num(bgObjectColor, kBlack), Num(bulletColor, kBlack), Num(bulletTrailColor, kBlack),
    Rgb(dots_lines_color, 255, 24, 148)};
constexpr Assign kType5[] = {
    Rgb(player1Color, 194, 54, 42), Rgb(player2Color, 121, 255, 180), Rgb(player3Color, 55, 85, 255), WALLS(194, 54, 42),
    Rgb(turretColor, 138, 233, 228), Rgb(turretBaseColor, 103, 164, 128), Rgb(bgColor, 13, 207, 193),
    Num(bgObjectColor, kWhite), Rgb(bulletColor, 208, 255, 30), Rgb(bulletTrailColor, 208, 255, 30),
    Num(dots_lines_color, kWhite), Rgb(dots_lines_bgColor, 14, 181, 182), SEEKERS_RED_RAIL_PLAYERS};
#undef WALLS

// Room types 6 and 7 differ only in the dots-and-lines background.
#define TYPE_6_7(dotsBackground)                                                                                  \
    Rgb(player1Color, 241, 0, 105), Rgb(player2Color, 46, 22, 255), Rgb(player3Color, 46, 22, 255),                \
        Rgb(wallColor, 241, 0, 105), Rgb(wallPaintedColor, 241, 0, 105), Rgb(railColor, 38, 38, 38),                \
        Rgb(turretColor, 46, 22, 255), Rgb(turretBaseColor, 235, 95, 0), Rgb(bgColor, 255, 236, 57),               \
        Rgb(bgObjectColor, 255, 39, 143), Rgb(bulletColor, 46, 22, 255), Rgb(bulletTrailColor, 46, 22, 255),       \
        Rgb(dots_lines_color, 46, 22, 255), dotsBackground, SEEKERS_RED_RAIL_PLAYERS
// The macro takes the differing row as an argument, so a change to the shared rows reaches both
// types.
constexpr Assign kType6[] = {TYPE_6_7(Num(dots_lines_bgColor, kBlack))};
constexpr Assign kType7[] = {TYPE_6_7(Rgb(dots_lines_bgColor, 92, 245, 255))};
#undef TYPE_6_7
#undef SEEKERS_RED_RAIL_PLAYERS
#undef SEEKERS_RED_RAIL_PLAYER1

// Room types 8, 9, 10 and 30: one colour for the players, walls and bullets.
#define MONO(colour)                                                                                              \
    Num(player1Color, colour), Num(player2Color, colour), Num(player3Color, colour), Num(wallColor, colour),       \
        Num(wallPaintedColor, colour), Num(bulletColor, colour), Num(dots_lines_color, colour)
// White shapes on black; the rail and turret parts are greys so that they stand apart from the
// walls.
constexpr Assign kType8[] = {
    MONO(kWhite), Rgb(railColor, 80, 80, 80), Rgb(turretColor, 170, 170, 170), Rgb(turretBaseColor, 48, 48, 48),
    Num(bgColor, kBlack), Num(bgObjectColor, kBlack), Num(dots_lines_bgColor, kBlack), Num(seeker_color1, kWhite),
    Rgb(seeker_color2, 17, 17, 17), Num(seeker_color3, kWhite), Num(seeker_color4, kGrey)};
// The reverse of type 8, with black shapes on white. The greys are chosen separately and are not
// exact inversions: the rail is 40 here and 80 there.
constexpr Assign kType9[] = {
    MONO(kBlack), Rgb(railColor, 40, 40, 40), Rgb(turretColor, 85, 85, 85), Rgb(turretBaseColor, 207, 207, 207),
    Num(bgColor, kWhite), Num(bgObjectColor, kWhite), Num(dots_lines_bgColor, kWhite), Num(seeker_color1, kBlack),
    Rgb(seeker_color2, 238, 238, 238), Num(seeker_color3, kBlack), Num(seeker_color4, kGrey)};
// Has no rows for the turret or its base, which keep their earlier targets.
constexpr Assign kType10[] = {
    MONO(kRed), Rgb(railColor, 160, 0, 0), Num(bgColor, kBlack), Num(bgObjectColor, kBlack),
    Num(dots_lines_bgColor, kBlack), Num(seeker_color1, kRed), Rgb(seeker_color2, 34, 34, 34),
    Num(seeker_color3, kBlack), Num(seeker_color4, kRed)};
// Equal to type 8 except for the background objects, which are white here and black there.
constexpr Assign kType30[] = {
    MONO(kWhite), Rgb(railColor, 80, 80, 80), Rgb(turretColor, 170, 170, 170), Rgb(turretBaseColor, 48, 48, 48),
    Num(bgColor, kBlack), Num(bgObjectColor, kWhite), Num(dots_lines_bgColor, kBlack), Num(seeker_color1, kWhite),
    Rgb(seeker_color2, 17, 17, 17), Num(seeker_color3, kWhite), Num(seeker_color4, kGrey)};
#undef MONO

// From here on the palettes name just a few colours. The look of these room types therefore
// depends on the palette that was applied before them.
constexpr Assign kType40[] = {Rgb(wallColor, 255, 43, 43), Num(wallPaintedColor, kWhite), Num(bgColor, kRed),
                              Num(bgObjectColor, kRed), Num(bulletColor, kWhite)};
constexpr Assign kType49[] = {Num(player1Color, kBlack), Num(wallColor, kBlack), Num(bgColor, kBlack),
                              Num(dots_lines_color, kBlack)};
constexpr Assign kType50[] = {Num(player1Color, kBlack), Num(wallColor, kRed), Num(bgColor, kBlack)};
constexpr Assign kType51[] = {Num(player1Color, kRed), Rgb(wallColor, 240, 255, 0), Num(bgColor, kRed)};
constexpr Assign kType52[] = {Rgb(player1Color, 240, 255, 0), Num(wallColor, kRed), Rgb(bgColor, 240, 255, 0)};
constexpr Assign kType53[] = {Rgb(player1Color, 0, 125, 197), Num(wallColor, kRed), Rgb(bgColor, 0, 125, 197)};
// Holds the same colours as type 50, and kPalettes gives both the same settings.
constexpr Assign kType54[] = {Num(player1Color, kBlack), Num(wallColor, kRed), Num(bgColor, kBlack)};
// Types 92, 94, 96 and 97 change nothing but the background and its objects.
constexpr Assign kType92[] = {Rgb(bgColor, 0, 127, 127), Num(bgObjectColor, kWhite)};
constexpr Assign kType93[] = {Num(player1Color, kBlack), Num(bgColor, kWhite), Num(bgObjectColor, kWhite),
                              Num(bulletColor, kWhite)};
constexpr Assign kType94[] = {Rgb(bgColor, 127, 0, 0), Num(bgObjectColor, kBlack)};
constexpr Assign kType96[] = {Rgb(bgColor, 0, 15, 67), Rgb(bgObjectColor, 211, 211, 211)};
constexpr Assign kType97[] = {Rgb(bgColor, 95, 95, 95), Num(bgObjectColor, kBlack)};
constexpr Assign kType98[] = {Num(player1Color, kWhite), Num(player2Color, kWhite), Num(bgColor, kBlack),
                              Num(bgObjectColor, kBlack)};

// The row count is taken from the array's own type, so adding or removing a row in a palette needs
// no second edit.
template <size_t N>
constexpr Palette Make(int32_t roomType, const Assign (&assigns)[N], int32_t blend, int32_t outline, int32_t alarm = kKeep,
                       bool psVita = false)
{
    return {roomType, psVita, assigns, int32_t(N), blend, outline, alarm};
}

// Each room type has one entry, except 0, which has one per system. Types 96 and 98 leave
// outline_walls as it stands; types 3 and 95 set alarm 7, and types 49 to 54 set alarm 8.
constexpr Palette kPalettes[] = {
    Make(0, kType0PsVita, 0, 0, kKeep, true), Make(0, kType0, 1, 0), Make(95, kType95, 3, 1, 7),
    Make(1, kType1, 0, 1), Make(2, kType2, 0, 1), Make(3, kType3, 0, 1, 7), Make(4, kType4, 0, 1), Make(5, kType5, 0, 1),
    Make(6, kType6, 0, 1), Make(7, kType7, 0, 1), Make(8, kType8, 0, 1), Make(9, kType9, 0, 1), Make(10, kType10, 0, 0),
    Make(30, kType30, 0, 1), Make(40, kType40, 0, 1), Make(49, kType49, 0, 0, 8), Make(50, kType50, 0, 0, 8),
    Make(51, kType51, 0, 0, 8), Make(52, kType52, 0, 0, 8), Make(53, kType53, 0, 0, 8), Make(54, kType54, 0, 0, 8),
    Make(92, kType92, 0, 1), Make(93, kType93, 0, 1), Make(94, kType94, 0, 1), Make(96, kType96, 1, kKeep),
    Make(97, kType97, 0, 1), Make(98, kType98, 0, kKeep),
};
// Kept outside the table, so its room type of -1 is not compared with anything.
constexpr Palette kOtherPalette = Make(-1, kTypeOther, 1, 0);

constexpr double kOsPsVita = 12.0;
// The room types whose background circles are hidden while walls are outlines.
constexpr int32_t kHiddenCircleTypes[] = {3, 8, 9, 93, 95, 98};

// The system counts just for type 0. Type 3 on a PS Vita still finds its single entry although
// that entry's psVita is false, while an unlisted type such as 11 falls through to the fallback.
const Palette& PaletteOf(int32_t roomType, bool psVita)
{
    for (const Palette& palette : kPalettes)
        if (palette.roomType == roomType && (roomType != 0 || palette.psVita == psVita)) return palette;
    return kOtherPalette;
}

// Lives for one run of the script. All steps share one GameCode, whose self changes inside With,
// so the same slot name means the set-up object outside such a block and the visited instance
// inside it.
class ColorPalettes {
public:
    ColorPalettes(CInstance* self, CInstance* other) : m_code(self, other, "ksl_Script_color_palettes") {}

    void Run()
    {
        m_code.Line(1);
        // Setting the progress to 0 is what starts the change: color_palette_merge moves the
        // colours as long as it is below 1.
        m_code.Set(slot::merge_color_value, 0.0);
        m_code.Set(slot::g_room_type, Global_Cell(global::room_type));
        // A working copy on the set-up object. RoomTypeChanged may alter it, but the next run
        // loads it from the global again.
        m_code.Set(slot::outline, Global_Cell(global::outline));
        const double threeSeconds = 3.0 * m_code.BuiltinReal(var::room_speed);
        m_code.Line(2);
        const double roomType = m_code.Real(slot::g_room_type);
        const bool psVita = Real_Equal(m_code.BuiltinReal(var::os_type), kOsPsVita);
        // Truncation gives a whole number to search with, so 5.9 would pick type 5, while the
        // comparisons with current_room_type use the untruncated value.
        const Palette& palette = PaletteOf(Real_TruncateToInt32(roomType), psVita);
        m_code.Line(3);
        // Apply has to come first: it stores the blend mode that the next step sets and the
        // outline_walls value that RoomTypeChanged reads.
        Apply(palette, threeSeconds);
        m_code.Line(4);
        m_code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
        m_code.Line(5);
        // On a repeated run with the same room type the targets, the blend mode and the alarm are
        // set again, but the circles and walls are left alone.
        if (!Real_Equal(roomType, m_code.Real(slot::current_room_type))) RoomTypeChanged(roomType);
        m_code.Line(6);
        // Stored last, because the comparison above needs the type of the previous run.
        m_code.Set(slot::current_room_type, roomType);
    }

private:
    // Writes the targets on the set-up object and the settings in the globals. The game-wide
    // colours are not touched here; they move later, in color_palette_merge.
    void Apply(const Palette& palette, double threeSeconds)
    {
        for (int32_t n = 0; n < palette.count; ++n) {
            const Assign& assign = palette.assigns[n];
            // A position is an offset that serves the target slots, the start slots and the
            // game-wide colours alike. The three blocks must therefore keep the same order, or a
            // colour would land on the wrong part.
            ScriptValue& target = m_code.Var(slot::first_target_colour + assign.target);
            switch (assign.kind) {
            case Assign::Rgb: Cell_Set(target, m_code.Call(fn::make_colour_rgb, assign.a, assign.b, assign.c).value); break;
            case Assign::Number: Cell_Set(target, double(assign.a)); break;
            // Reads the live global, so the order of the rows within a palette does not affect
            // what is copied.
            case Assign::Copy: Cell_Set(target, Global_Cell(global::first_colour + assign.a)); break;
            }
        }
        Cell_Set(Global_Cell(global::global_blend_mode), double(palette.blendMode));
        if (palette.outlineWalls != kKeep) Cell_Set(Global_Cell(global::outline_walls), double(palette.outlineWalls));
        // An alarm of 1 runs out on the next step, while the one below waits three seconds: 180
        // steps at a room_speed of 60.
        if (palette.alarm == 7) m_code.SetBuiltin(var::alarm, 1.0, Element(7));
        if (palette.alarm == 8) m_code.SetBuiltin(var::alarm, threeSeconds, Element(8));
    }

    // What `with (object)` visits, self rebound for the body.
    template <typename Body>
    void With(int32_t object, Body body)
    {
        // The block rebinds the self and other of m_code itself, so the body reaches the visited
        // instance through the usual calls. Values of the set-up object have to be read before the
        // block and captured, as alpha and hidden are.
        for (WithBlock with(object, m_code.self, m_code.other); with.Active(); with.Next()) body();
    }

    // Works in a fixed order: circle alpha first, then the outline or the filled case, then the
    // walls. The later steps may overwrite the alpha chosen by the first, so moving one changes
    // the result.
    void RoomTypeChanged(double roomType)
    {
        m_code.Line(7);
        const bool circleTypes = Real_Equal(roomType, 5) || Real_Equal(roomType, 6) || Real_Equal(roomType, 7);
        // One circle stands for the group here. It is read before any circle is changed, since
        // both branches below depend on the earlier state.
        const bool firstCircleShows = !Real_IsZero(Target_Real(game_object::obj_bgCircles, slot::alpha));
        if (circleTypes) {
            if (firstCircleShows) With(game_object::obj_bgCircles, [this] { ShowCircle(1.0); });
        } else if (firstCircleShows || !Real_IsTrue(Global_Real(global::outline_walls))) {
            // Drawn once outside the block, so all circles share this alpha; the filled case
            // further down draws a separate one for each circle.
            const double alpha = m_code.Call(fn::random_range, 0.05, 0.3).Real();
            With(game_object::obj_bgCircles, [this, alpha] { ShowCircle(alpha); });
        }
        m_code.Line(8);
        if (Real_IsTrue(Global_Real(global::outline_walls))) {
            // Entered when the outline flag is not yet set. Each circle draws a number from 0 to 1
            // and shows from 0.75 up, so 0.6 hides it and 0.8 shows it, and about one in four
            // remains. This replaces the alpha set above.
            if (!m_code.True(slot::outline)) {
                m_code.Set(slot::outline, 1.0);
                With(game_object::obj_bgCircles, [this] {
                    m_code.Set(slot::alpha, m_code.Call(fn::random_range, 0, 1).value);
                    m_code.Set(slot::alpha, Real_Less(m_code.Real(slot::alpha), 0.75) ? 0.0 : 1.0);
                });
            }
            // Worked out once before the visit, as the room type is the same for every circle.
            // Circles of the listed types become invisible but keep their alpha.
            bool hidden = false;
            for (int32_t type : kHiddenCircleTypes) hidden = hidden || Real_TruncateToInt32(roomType) == type;
            With(game_object::obj_bgCircles, [this, hidden] { m_code.SetBuiltin(var::visible, hidden ? 0.0 : 1.0); });
        }
        m_code.Line(9);
        // With filled walls every circle is visible again, which undoes the hiding by an earlier
        // room type, and gets a faint alpha of its own between 0.05 and 0.3.
        if (!Real_IsTrue(Global_Real(global::outline_walls))) {
            m_code.Set(slot::outline, 0.0);
            With(game_object::obj_bgCircles, [this] {
                m_code.SetBuiltin(var::visible, 1.0);
                m_code.Set(slot::alpha, m_code.Call(fn::random_range, 0.05, 0.3).value);
            });
        }
        m_code.Line(10);
        // Both flags belong to the visited wall. A painted wall keeps its present outline state,
        // so a change of room type does not undo the painting.
        With(game_object::obj_wallParent_multi, [this] {
            if (!m_code.True(slot::painted)) m_code.Set(slot::outline, Global_Cell(global::outline_walls));
        });
        m_code.Line(11);
        // The controller keeps its walls in two parallel lists, where entry i of each describes
        // the same wall. They need at least num entries and must stay in step, or the outline of
        // another wall would change.
        With(game_object::obj_wall_controller, [this] {
            for (m_code.Set(slot::i, 0.0); Real_Less(m_code.Real(slot::i), m_code.Real(slot::num));
                 m_code.Set(slot::i, m_code.Real(slot::i) + 1.0)) {
                if (!m_code.Call(fn::ds_list_find_value, m_code.Var(slot::painted), m_code.Var(slot::i)).True())
                    m_code.Call(fn::ds_list_replace, m_code.Var(slot::outline), m_code.Var(slot::i),
                                Global_Cell(global::outline_walls));
            }
        });
    }

    // Acts on the instance being visited, so it has to be called from inside a With block; outside
    // one it would change the set-up object.
    void ShowCircle(double alpha)
    {
        m_code.Set(slot::alpha, alpha);
        m_code.SetBuiltin(var::depth, 1.0);
    }

    GameCode m_code;
};

// The 25 colours that merge, in their order; the other five have a target only.
constexpr Position kMerged[] = {
    player1Color, player3Color, player2Color, wallColor, wallPaintedColor, turtleShellColor, turretColor,
    bgObjectColor, railColor, shadowColor, bulletColor, bgColor, enemyColor, bulletTrailColor, ropeColor,
    turretBaseColor, bullet_merge_color_1, bullet_merge_color_2, circle_burst_color, dots_lines_color,
    dots_lines_bgColor, seeker_color1, seeker_color2, seeker_color3, seeker_color4,
};
// Stops the build if a colour is added or dropped without updating the count. The five left out
// are player1Color_sub, player2Color_sub, safeWorldBg, safeWorldObj and text_color.
static_assert(sizeof kMerged / sizeof kMerged[0] == 25);

}  // namespace

void ksl_Script_color_palettes(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    ColorPalettes(self, other).Run();
}

void ksl_Script_color_palette_merge(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_color_palette_merge");
    code.Line(1);
    // Below 1 a change is under way and this step moves the colours; from 1 on the script goes to
    // the last part, which prepares the next change.
    if (Real_Less(code.Real(slot::merge_color_value), 1.0)) {
        code.Line(2);
        // With a timer of 4 the progress runs 0.25, 0.5, 0.75, 1.0. The value is raised before
        // merging, so the first step already shows a change and the last one lands on the target.
        // The timer must not be 0, as it is the divisor.
        code.Set(slot::merge_color_value,
                 code.Real(slot::merge_color_value) + 1.0 / Global_Real(global::room_type_transition_timer));
        code.Line(3);
        // Each step mixes from the fixed starting colour and not from the last result, so the
        // colours move evenly and rounding does not add up.
        for (Position colour : kMerged)
            Cell_Set(Global_Cell(global::first_colour + colour),
                     code.Call(fn::merge_color, code.Var(slot::first_start_colour + colour),
                               code.Var(slot::first_target_colour + colour), code.Var(slot::merge_color_value))
                         .value);
        code.Line(4);
        // Comes after the loop so that the room's background takes the colour merged in this same
        // step and not the one from the step before.
        Builtin_Set(self, var::background_color, Global_Cell(global::first_colour + bgColor));
        return;
    }
    code.Line(6);
    // Once the merge is over, the targets become the starting colours, so the next palette sets
    // out from what is on screen. This repeats on every later step with the same result until
    // color_palettes sets the progress back to 0.
    for (Position colour : kMerged)
        code.Set(slot::first_start_colour + colour, code.Var(slot::first_target_colour + colour));
}
