// The walls as they show, read back from a surface in the game child: the wall controller's draw
// event in both looks, the view flags deciding which walls it draws, the triangle shapes, the
// layered rooms' square wall drawing, and the single-layer wall instances' box and push-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/variable_names.h"
#include "game/world_values.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/texts_test_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Picture;
using texts_test::Blank;
using texts_test::Create;
using texts_test::kDraw;
using texts_test::Perform;
using texts_test::SetVar;
using texts_test::Var;

// Drives the game's own events and scripts on hand-made walls and compares the resulting pixels,
// instance counts, positions and variables with expected values. Most checks set an instance's
// variables, run a draw event or script through DrawInto onto a blanked picture, then read single
// pixels or the lit bounds against the palette's colours. Six check functions run one after
// another from the single test at the end, in one game child. They share its globals, view
// variables and room, so they destroy the walls they create and measure effects as differences in
// instance counts.
constexpr int kWidth = 800;
// The picture must hold each pixel that is read back; the lowest is at y 578, for the wall at
// 562.5 in the view check.
constexpr int kHeight = 640;

// The palette lies in consecutive globals, so a colour's position is added to the slot of the
// first one.
double PaletteColour(int32_t position) { return Global_Real(global::first_colour + position); }

// Splits a colour lowest byte first, which in GameMaker's colours is red, then green, then blue:
// 0x804020 gives 32, 64, 128.
std::array<int, 3> Channels(double colour)
{
    const int value = int(colour);
    return {value & 255, (value >> 8) & 255, (value >> 16) & 255};
}

// The colour at that alpha over black, within rounding.
bool IsFaded(double pixel, double colour, double alpha)
{
    // The comparison goes channel by channel, because a rounding step of one in the highest byte
    // would change the whole number by 65536. A channel of 200 at alpha 0.5 passes from 98 to 102.
    const auto got = Channels(pixel);
    const auto full = Channels(colour);
    for (int n = 0; n < 3; ++n)
        if (std::abs(got[n] - full[n] * alpha) > 2.0) return false;
    return true;
}

// For failure messages. The digits follow the number, so the highest byte comes first, the reverse
// of the order in Channels.
std::string Hex(double colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06x", unsigned(colour));
    return text;
}

using world_kit::RunScript;

// A wall controller made by the game's create event, and its walls appended as the reader appends them.
struct Layer {
    // Borrowed from the game: a Layer does not destroy it, so the check that made it destroys it
    // by id at its end.
    CInstance* controller;

    // One wall's entries. The position is the top left corner of a square (type 33), the centre of
    // a circle (1 and 2) and the apex of a triangle (3). The defaults give a spawned, unpainted
    // wall of group 0 that is flagged for drawing.
    struct Wall {
        double x, y, type, group = 0, painted = 0, spawned = 1, draw = 1, outline = 0;
    };

    // Appends one value to each of the parallel lists and returns the wall's number, which is its
    // index in all of them. This holds as long as the lists are as long as num says when it is
    // called.
    int Add(const Wall& wall)
    {
        // Each list needs an entry for every wall, even an unused one: skipping a list would shift
        // the values of later walls to the wrong index there.
        const std::pair<int32_t, double> entries[] = {
            {slot::xx, wall.x},         {slot::qm, wall.y},           {slot::wall_type, wall.type},
            {slot::group, wall.group},  {slot::subgroup_bool, 0},     {slot::painted, wall.painted},
            {slot::spawned, wall.spawned}, {slot::draw, wall.draw},   {slot::outline, wall.outline}};
        for (const auto& [list, value] : entries) CallNamed(controller, "ds_list_add", Var(controller, list), value);
        // The count before the addition is the new wall's index; the first wall gets 0 and leaves
        // num at 1.
        const int number = int(Var(controller, slot::num));
        SetVar(controller, slot::num, number + 1);
        return number;
    }
    double At(int32_t list, int wall) const
    {
        return CallNamed(controller, "ds_list_find_value", Var(controller, list), wall).Real();
    }
    // Group settings sit in array variables of the controller, one element per group number, not
    // in the wall lists.
    void SetGroup(int32_t array, int group, double value)
    {
        Cell_SetElement(Self_Cell(controller, array), Element(group), value);
    }
    // The view flag script on one wall, with the current wall set as the controller's step sets it.
    void CheckView(int wall)
    {
        // The script is run without arguments, so the wall's number and position have to be in the
        // controller's variables before the call.
        SetVar(controller, slot::i, wall);
        SetVar(controller, slot::xxx, At(slot::xx, wall));
        SetVar(controller, slot::qmy, At(slot::qm, wall));
        RunScript(ksl_Script_draw_check_boundaries_test_controller, controller, {});
    }
};

// Blanks the surface before each drawing, so nothing from an earlier picture can light a pixel and
// an unlit pixel reads 0. Checks of the drawing state, such as alpha or font, go inside the
// callback, while that state still stands.
void DrawInto(Picture& picture, CInstance* any, const std::function<void()>& draw)
{
    picture.Draw([&] {
        Blank(any, kWidth, kHeight);
        draw();
    });
}

// The lit pixels' bounds (left, top, right, bottom) in a band; left is -1 when none is lit.
std::array<int, 4> LitBounds(const Picture& picture, int left, int top, int right, int bottom)
{
    // The band's right and bottom are exclusive, while the bounds returned are inclusive: a single
    // lit pixel at (5, 7) gives 5, 7, 5, 7.
    std::array<int, 4> bounds{-1, -1, -1, -1};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (picture.Pixel(x, y) == 0) continue;
            // The first lit pixel fills all four bounds; otherwise the minimum with -1 would hold
            // left and top at -1 for good.
            if (bounds[0] < 0) bounds = {x, y, x, y};
            bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x), std::max(bounds[3], y)};
        }
    return bounds;
}

// Serves as message text and also as the compared value for the scaled square, so a change of
// format has to be made there too.
std::string BoundsText(const std::array<int, 4>& b)
{
    return std::to_string(b[0]) + "," + std::to_string(b[1]) + " - " + std::to_string(b[2]) + "," + std::to_string(b[3]);
}

// Draws the same fifteen walls twice, with outline_walls at 1 and then at 0, and reads one or more
// pixels for each expectation. Apart from the two deliberate pairs, the walls stand clear of each
// other, so a pixel tells about one wall.
void ControllerDrawsBothLooks(GameChild& game, CInstance* any, Picture& picture)
{
    const double wallColour = PaletteColour(palette::wallColor);
    const double paintedColour = PaletteColour(palette::wallPaintedColor);
    // Guards the checks that follow: with equal colours a painted wall could not be told from an
    // unpainted one, and a wall colour of 0 would look like the blank background.
    game.Check(wallColour != paintedColour && wallColour != 0, "two distinct wall colours");
    Layer layer{Create(any, obj::obj_wall_controller)};
    layer.Add({64, 96, 33, 0, 0, 1, 1, 1});      // unpainted square, outlined
    layer.Add({200, 96, 33, 0, 1, 1, 1, 0});     // painted square
    layer.Add({300, 300, 1, 1, 0, 1, 1, 0});     // small circle of a group that fades in
    layer.Add({300, 450, 1, 1, 1, 1, 1, 0});     // painted small circle of that group
    layer.Add({500, 300, 2, 2, 0, 1, 1, 0});     // large circle of a group of animation type 2
    layer.Add({100, 400, 3, 0, 0});              // unpainted triangle
    layer.Add({220, 400, 3, 0, 1});              // painted triangle
    layer.Add({420, 100, 33, 0, 0, 0, 1, 0});    // not spawned
    layer.Add({470, 100, 33, 0, 0, 1, 0, 0});    // not in view
    layer.Add({520, 100, 7});                    // kinds 7 and 0 draw nothing
    layer.Add({570, 100, 0});
    // Two pairs share a place in opposite order. In the filled look the later wall's colour must
    // show, wall colour at 650 and painted colour at 700. In the outlined look both read the wall
    // colour, so the filled look is what tells the order.
    layer.Add({650, 100, 33, 0, 1});             // painted, then unpainted over it
    layer.Add({650, 100, 33, 0, 0});
    layer.Add({700, 100, 33, 0, 0});             // unpainted, then painted over it
    layer.Add({700, 100, 33, 0, 1});
    // Group 1 has animation type 1, where the alpha of 0.5 must show on unpainted walls. Group 2
    // has type 2 with an alpha of 0.25, which must have no effect.
    layer.SetGroup(slot::group_anim_type, 1, 1);
    layer.SetGroup(slot::group_alpha, 1, 0.5);
    layer.SetGroup(slot::group_anim_type, 2, 2);
    layer.SetGroup(slot::group_alpha, 2, 0.25);

    // The colours expected in one look. Outlined leaves unpainted squares and triangles dark
    // inside and fills painted walls in the wall colour; filled uses the wall colour for unpainted
    // walls and the painted colour for painted ones.
    struct Look {
        double outlineWalls;
        const char* name;
        double squareInside, paintedSquare, paintedCircle, unpaintedTriangleInside, paintedTriangle, upper, lower;
    };
    const Look looks[] = {
        {1, "outlined", 0, wallColour, wallColour, 0, wallColour, wallColour, wallColour},
        {0, "filled", wallColour, paintedColour, paintedColour, wallColour, paintedColour, paintedColour, wallColour},
    };
    for (const Look& look : looks) {
        const std::string in = std::string(" (") + look.name + " look)";
        Cell_Set(Global_Cell(global::outline_walls), look.outlineWalls);
        DrawInto(picture, any, [&] {
            // The alpha and font are set to values other than those expected afterwards, so the
            // checks below pass only if the event sets both itself.
            CallNamed(any, "draw_set_alpha", 0.3);
            CallNamed(any, "draw_set_font", game_font::font_archivo_108);
            Perform(layer.controller, kDraw, 0);
            game.CheckEqual(CallNamed(any, "draw_get_alpha").Real(), 1.0, "the alpha after the event" + in);
            // The font is told by its widths: the event's against font_arial16's and the one before.
            const double after = CallNamed(any, "string_width", "MMMM").Real();
            // No getter is used for the font; the width of one text is measured in three settings.
            // The event's width must equal that of font_arial16, and the two fonts must differ in
            // width, or the comparison would prove nothing.
            CallNamed(any, "draw_set_font", game_font::font_arial16);
            const double arial = CallNamed(any, "string_width", "MMMM").Real();
            CallNamed(any, "draw_set_font", game_font::font_archivo_108);
            const double before = CallNamed(any, "string_width", "MMMM").Real();
            game.Check(after == arial && arial != before, "the font after the event is font_arial16" + in);
        });
        // The square at (64, 96) covers (64, 96) to (96, 128), outlined or filled.
        game.CheckEqual(picture.Pixel(64, 96), wallColour, "the square's corner" + in);
        // The far edges are inclusive: a 32 wide square starting at 64 still lights x 96. Outside,
        // the checks look one pixel beyond the left and top edges and two beyond the right and
        // bottom.
        game.CheckEqual(picture.Pixel(96, 112), wallColour, "the square's right edge" + in);
        game.CheckEqual(picture.Pixel(80, 128), wallColour, "the square's bottom edge" + in);
        for (const auto& [x, y] : {std::pair{63, 112}, {80, 95}, {98, 112}, {80, 130}})
            game.CheckEqual(picture.Pixel(x, y), 0.0, "outside the square at " + std::to_string(x) + "," + std::to_string(y) + in);
        game.CheckEqual(picture.Pixel(80, 112), look.squareInside, "inside the square" + in);
        game.CheckEqual(picture.Pixel(216, 112), look.paintedSquare, "a painted square" + in);
        // Circles are filled in both looks, so the centre is lit either way, here at half of each
        // channel.
        game.Check(IsFaded(picture.Pixel(300, 300), wallColour, 0.5),
                   "an unpainted wall of a fading group at its alpha: " + Hex(picture.Pixel(300, 300)) + in);
        game.CheckEqual(picture.Pixel(300, 450), look.paintedCircle, "a painted wall of that group at alpha 1" + in);
        game.CheckEqual(picture.Pixel(500, 300), wallColour, "animation type 2 ignores its group alpha" + in);
        // 60 from the centre is inside a radius of 64 and 68 is outside; the margin of 4 keeps the
        // check away from the circle's rounded edge.
        game.CheckEqual(picture.Pixel(500 + 60, 300), wallColour, "the large circle's radius 64" + in);
        game.CheckEqual(picture.Pixel(500 + 68, 300), 0.0, "and no further" + in);
        game.CheckEqual(picture.Pixel(100, 430), look.unpaintedTriangleInside, "inside an unpainted triangle" + in);
        // The exact line of the outline is left open here: one lit pixel in the band around the
        // triangle is enough. The shape itself is measured in TrianglesTakeTheirCorners.
        game.Check(LitBounds(picture, 70, 395, 130, 445)[0] >= 0, "an unpainted triangle's outline" + in);
        game.CheckEqual(picture.Pixel(220, 430), look.paintedTriangle, "inside a painted triangle" + in);
        // One band covers four walls that must stay dark, so a lit pixel from any of them fails
        // the check. The large circle at (500, 300) reaches up to y 236 and stays clear of it.
        game.CheckEqual(LitBounds(picture, 410, 90, 600, 140)[0], -1, "unspawned, out-of-view, kind 7 and 0 walls" + in);
        game.CheckEqual(picture.Pixel(666, 116), look.lower, "a later wall over an earlier one" + in);
        game.CheckEqual(picture.Pixel(716, 116), look.upper, "in number order" + in);
    }
    Game_Call(any, any, game_function::instance_destroy, layer.controller->id);
}

// Runs the view flag script once on each wall and then a single draw event, so what the script did
// is judged by what shows. The flag changes strictly beyond or strictly within the bounds; exactly
// on a bound it keeps its value.
void ViewFlagsDecideWhatIsDrawn(GameChild& game, CInstance* any, Picture& picture)
{
    const double wallColour = PaletteColour(palette::wallColor);
    Cell_Set(Global_Cell(global::outline_walls), 0.0);
    Layer layer{Create(any, obj::obj_wall_controller)};
    // A view of 640 by 480 at (100, 50) with a margin of 32 on each side gives the bounds: 100 -
    // 32 = 68, 100 + 640 + 32 = 772, 50 - 32 = 18 and 50 + 480 + 32 = 562.
    Builtin_SetReal(any, var::view_xview, 100, Element(0));
    Builtin_SetReal(any, var::view_yview, 50, Element(0));
    Builtin_SetReal(any, var::view_wview, 640, Element(0));
    Builtin_SetReal(any, var::view_hview, 480, Element(0));
    // The flag is the wall's draw value before the script runs, shown is what must come of it. At
    // x 68 a flag of 1 stays 1 and a flag of 0 stays 0; 67.5 clears a 1 and 68.5 turns a 0 into 1.
    struct Case {
        double x, y, type, flag;
        bool shown;
    };
    // Bounds 68 and 772 across, 18 and 562 down.
    const Case cases[] = {
        {68, 100, 33, 1, true},     {67.5, 150, 33, 1, false}, {68, 200, 33, 0, false},  {68.5, 250, 33, 0, true},
        {300, 18, 33, 1, true},     {400, 17.5, 33, 1, false}, {500, 561.5, 33, 0, true}, {600, 562.5, 33, 1, false},
        {60, 400, 2, 1, false},     // a large circle whose centre lies 40 left of the view
    };
    // The large circle has a radius of 64, so from x 60 it would reach to 124, well into the view.
    // It is hidden all the same, because the test looks at the wall's position and not at its
    // extent.
    for (const Case& c : cases) layer.CheckView(layer.Add({c.x, c.y, c.type, 0, 0, 1, c.flag, 0}));
    DrawInto(picture, any, [&] { Perform(layer.controller, kDraw, 0); });
    for (const Case& c : cases) {
        const std::string what = "the wall at " + std::to_string(c.x) + "," + std::to_string(c.y) + " flagged " +
                                 std::to_string(int(c.flag));
        // Reads the middle of the wall: 16 in from a square's corner, or the position itself for a
        // circle. For x 67.5 that is pixel 83.
        const int x = int(c.x) + (c.type == 33 ? 16 : 0);
        const int y = int(c.y) + (c.type == 33 ? 16 : 0);
        game.CheckEqual(picture.Pixel(x, y), c.shown ? wallColour : 0.0, what);
    }
    Game_Call(any, any, game_function::instance_destroy, layer.controller->id);
    // The view variables are shared by the checks that run after this one, so the position is set
    // to 0.
    Builtin_SetReal(any, var::view_xview, 0, Element(0));
    Builtin_SetReal(any, var::view_yview, 0, Element(0));
}

// Draws one triangle at a time in white from the apex (100, 100) and measures its lit box. The
// picture keeps the latest drawing, so pixels read after a call of bounds belong to that call.
void TrianglesTakeTheirCorners(GameChild& game, CInstance* any, Picture& picture)
{
    CallNamed(any, "draw_set_colour", 16777215);
    // Every corner of every type lies within 45 of the apex at (100, 100).
    const auto bounds = [&](GameScriptEntry script, double type) {
        DrawInto(picture, any, [&] {
            CallNamed(any, "draw_set_colour", 16777215);
            RunScript(script, any, {100, 100, type});
        });
        return LitBounds(picture, 50, 50, 150, 150);
    };
    // Neither type is a triangle, so the picture must stay dark; LitBounds reports that as a left
    // bound of -1.
    for (const double type : {2.0, 7.0}) {
        game.CheckEqual(bounds(ksl_Script_wall_tri_filled, type)[0], -1, "type " + std::to_string(int(type)) + " draws nothing");
        game.CheckEqual(bounds(ksl_Script_wall_tri_outline, type)[0], -1, "nor its outline");
    }
    // Corners near (120.12, 140.25) and (79.88, 140.25) for type 3; (140.25, 79.88) and
    // (140.25, 120.12) for type 5: the lit pixels reach them within one pixel.
    struct Case {
        // The expected box as left, top, right, bottom. Type 3 opens downwards from its apex and
        // type 5 opens to the right.
        double type;
        std::array<int, 4> box;
    };
    for (const Case& c : {Case{3, {80, 100, 120, 140}}, Case{5, {100, 80, 140, 120}}}) {
        const std::string what = "type " + std::to_string(int(c.type));
        const auto filled = bounds(ksl_Script_wall_tri_filled, c.type);
        const auto outline = bounds(ksl_Script_wall_tri_outline, c.type);
        for (int n = 0; n < 4; ++n) {
            game.Check(std::abs(filled[n] - c.box[n]) <= 1, what + " filled spans " + BoundsText(filled));
            game.Check(std::abs(outline[n] - filled[n]) <= 1, what + " outline spans " + BoundsText(outline));
        }
        // The box's middle is moved 6 away from the apex, where the triangle is wider: for type 3
        // from (100, 120) to (100, 126). The half width there is about 13, so the pixel is clear
        // of the sides and tells an outline from a fill.
        const int middleX = (c.box[0] + c.box[2]) / 2 + (c.type == 5 ? 6 : 0);
        const int middleY = (c.box[1] + c.box[3]) / 2 + (c.type == 3 ? 6 : 0);
        // Called for its drawing, with the bounds ignored: the next line reads the outline's
        // picture, and the one after the second call reads the fill's.
        bounds(ksl_Script_wall_tri_outline, c.type);
        game.CheckEqual(picture.Pixel(middleX, middleY), 0.0, what + ": the outline leaves the inside dark");
        bounds(ksl_Script_wall_tri_filled, c.type);
        game.CheckEqual(picture.Pixel(middleX, middleY), 16777215.0, what + ": the fill covers it");
    }
    // 3.9 is drawn as 3, pixel for pixel.
    bounds(ksl_Script_wall_tri_filled, 3);
    // Keeps 50 by 50 pixels row by row, a margin of 5 around type 3's box. The second pair of
    // loops has to run in the same order, as n steps through these values one by one.
    std::vector<double> three;
    for (int y = 95; y < 145; ++y)
        for (int x = 75; x < 125; ++x) three.push_back(picture.Pixel(x, y));
    bounds(ksl_Script_wall_tri_filled, 3.9);
    int differing = 0;
    size_t n = 0;
    for (int y = 95; y < 145; ++y)
        for (int x = 75; x < 125; ++x) differing += picture.Pixel(x, y) != three[n++] ? 1 : 0;
    game.CheckEqual(differing, 0, "pixels of type 3.9 that differ from type 3");
}

// The layered rooms' square wall drawing, run on a wall instance of the wall sprite.
void LayeredSquareDrawing(GameChild& game, CInstance* any, Picture& picture)
{
    // Three parts follow: the look for each mix of variables, the alpha, and the effects of a
    // wall's first appearance. Each wall is created anew and gets its variables set by hand, so no
    // state carries over from the wall before.
    const double wallColour = PaletteColour(palette::wallColor);
    const double paintedColour = PaletteColour(palette::wallPaintedColor);
    // fadeAfter is compared with a fade that starts at 0, so a 1 shows that the script set it. It
    // does so for painted walls, even for one that is not drawn, and leaves unpainted ones at 0.
    struct Case {
        const char* what;
        double painted, draw, alpha, outline;
        double inside, edge, fadeAfter;
    };
    const Case cases[] = {
        {"painted and drawn", 1, 1, 1, 0, paintedColour, paintedColour, 1},
        {"painted, not drawn", 1, 0, 1, 0, 0, 0, 1},
        {"unpainted, outline 0.7 fills", 0, 1, 1, 0.7, wallColour, wallColour, 0},
        {"unpainted, outline 1", 0, 1, 1, 1, 0, wallColour, 0},
        {"painted, outline 1", 1, 1, 1, 1, 0, paintedColour, 1},
        {"neither", 0, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CInstance* wall = Create(any, obj::obj_wall, 200, 200);
        // The pixel positions below rest on this width: 216 is 200 + 16, the middle, and 232 is
        // 200 + 32, the bottom edge.
        game.CheckEqual(Builtin_Real(wall, var::sprite_width), 32.0, "the wall sprite's width");
        // With drawn at 1 the wall counts as having appeared already, which keeps the particles
        // and the blip of a first appearance out of these pictures.
        for (const auto& [variable, value] : {std::pair{slot::painted, c.painted}, {slot::draw, c.draw}, {slot::alpha, c.alpha},
                                               {slot::outline, c.outline}, {slot::fade, 0.0}, {slot::drawn, 1.0},
                                               {slot::subgroupID, 0.0}})
            SetVar(wall, variable, value);
        DrawInto(picture, any, [&] { RunScript(ksl_Script_wall32_draw, wall, {}); });
        game.CheckEqual(picture.Pixel(216, 216), c.inside, std::string(c.what) + ": inside");
        game.CheckEqual(picture.Pixel(200, 216), c.edge, std::string(c.what) + ": its left edge");
        game.CheckEqual(picture.Pixel(216, 232), c.edge, std::string(c.what) + ": its bottom edge");
        game.CheckEqual(picture.Pixel(216, 234), 0.0, std::string(c.what) + ": below it");
        game.CheckEqual(Var(wall, slot::fade), c.fadeAfter, std::string(c.what) + ": fade");
        Game_Call(any, any, game_function::instance_destroy, wall->id);
    }

    CInstance* faint = Create(any, obj::obj_wall, 200, 200);
    for (const auto& [variable, value] : {std::pair{slot::painted, 0.0}, {slot::draw, 1.0}, {slot::alpha, 0.5},
                                           {slot::outline, 0.0}, {slot::fade, 0.0}, {slot::drawn, 1.0}})
        SetVar(faint, variable, value);
    // The script leaves its alpha set after drawing, so whatever draws next inherits it. The
    // tolerance is about 1/255: in 8 bits 0.5 is kept as 127 or 128, which reads back as 0.498 or
    // 0.502.
    DrawInto(picture, any, [&] {
        RunScript(ksl_Script_wall32_draw, faint, {});
        game.CheckNear(CallNamed(any, "draw_get_alpha").Real(), 0.5, 0.004, "the alpha left set (8 bits)");
    });
    game.Check(IsFaded(picture.Pixel(216, 216), wallColour, 0.5), "drawn at its alpha: " + Hex(picture.Pixel(216, 216)));
    Game_Call(any, any, game_function::instance_destroy, faint->id);

    // The first appearance: four particles for a shown wall, none for a hidden one, once; the blip
    // chance by irandom of 10 (no subgroup) or 100.
    struct Appearance {
        double draw, visible;
        int particles;
        double drawnAfter;
    };
    for (const Appearance& a : {Appearance{1, 1, 4, 1}, Appearance{0, 1, 0, 1}, Appearance{1, 0, 0, 0}}) {
        const std::string what = "appearance with draw " + std::to_string(int(a.draw)) + ", visible " + std::to_string(int(a.visible));
        CInstance* wall = Create(any, obj::obj_wall, 300, 300);
        for (const auto& [variable, value] : {std::pair{slot::painted, 0.0}, {slot::draw, a.draw}, {slot::alpha, 1.0},
                                               {slot::outline, 0.0}, {slot::fade, 0.0}, {slot::drawn, 0.0},
                                               {slot::subgroupID, 0.0}})
            SetVar(wall, variable, value);
        Builtin_SetReal(wall, var::visible, a.visible);
        // Particles of earlier walls may still be in the room, so the change in their number is
        // compared.
        const int before = game.CountOf(obj::obj_wallParticles);
        DrawInto(picture, any, [&] {
            // Run twice on purpose: the total must stay at 4, where particles on each draw would
            // give 8.
            RunScript(ksl_Script_wall32_draw, wall, {});
            RunScript(ksl_Script_wall32_draw, wall, {});
        });
        game.CheckEqual(game.CountOf(obj::obj_wallParticles) - before, a.particles, what + ": particles over two draws");
        game.CheckEqual(Var(wall, slot::drawn), a.drawnAfter, what + ": drawn");
        Game_Call(any, any, game_function::instance_destroy, wall->id);
    }
    for (const double subgroup : {0.0, 3.0}) {
        double highest = 0;
        int sounded = 0, silent = 0;
        bool matches = true;
        for (int n = 0; n < 40; ++n) {
            // A new wall for each round, because the roll happens on the first appearance, and
            // because audio is still unset on it: a set value then means that this round played a
            // sound.
            CInstance* wall = Create(any, obj::obj_wall, 300, 300);
            for (const auto& [variable, value] : {std::pair{slot::painted, 0.0}, {slot::draw, 0.0}, {slot::alpha, 1.0},
                                                   {slot::outline, 0.0}, {slot::fade, 0.0}, {slot::drawn, 0.0},
                                                   {slot::subgroupID, subgroup}})
                SetVar(wall, variable, value);
            Builtin_SetReal(wall, var::visible, 1);
            RunScript(ksl_Script_wall32_draw, wall, {});
            const double f = Var(wall, slot::f);
            highest = std::max(highest, f);
            const bool sound = !Self_Cell(wall, slot::audio).Is(ValueKind::Unset);
            (sound ? sounded : silent) += 1;
            // Sound and roll are compared in both directions, so a blip at 6 fails just as silence
            // at 5 does.
            if (sound != (f <= 5)) matches = false;
            if (sound) {
                const double pitch = CallNamed(any, "audio_sound_get_pitch", Self_Cell(wall, slot::audio)).Real();
                if (pitch < 2 || pitch > 3) matches = false;
            }
            Game_Call(any, any, game_function::instance_destroy, wall->id);
        }
        const std::string what = "subgroup " + std::to_string(int(subgroup));
        game.Check(matches, what + ": a blip at a pitch of 2 to 3 exactly when f is 5 or less");
        // irandom includes its upper limit, so 10 gives 0 to 10 and 100 gives 0 to 100. With the
        // wider range the chance that all 40 rolls stay at 10 or below is (11/101) to the power of
        // 40, practically none.
        game.Check(subgroup == 0 ? highest <= 10 : highest > 10, what + ": f up to " + std::to_string(highest));
        // 6 in 11 sound without a subgroup, 6 in 101 with one: both outcomes are all but certain in
        // 40 draws without, silence with (a blip there has a chance of 0.9 in 40 draws only).
        if (subgroup == 0) game.Check(sounded > 0 && silent > 0, what + ": " + std::to_string(sounded) + " blips in 40");
        else game.Check(silent > 0, what + ": " + std::to_string(silent) + " silent in 40");
    }
}

// obj_wall sized by its scales, and the circular walls pushing the head out.
void SingleLayerWallInstances(GameChild& game, CInstance* any, Picture& picture)
{
    // Three parts: a scaled square on its first draw with its effects, a circle's alpha and
    // radius, and the push that a circular wall gives the head.
    const double wallColour = PaletteColour(palette::wallColor);
    CInstance* wall = Create(any, obj::obj_wall, 100, 50);
    // The game's code never names the scales; the level reader's creation code sets them.
    Builtin_SetReal(wall, GameLinkName{"image_xscale", Code_Variable_Intern("image_xscale")}, 2);
    // Scales of 2 and 0.5 turn the 32 by 32 sprite into a box of 64 by 16. From (100, 50) it spans
    // to (164, 66), with its centre at (132, 58), where the effects are expected.
    Builtin_SetReal(wall, GameLinkName{"image_yscale", Code_Variable_Intern("image_yscale")}, 0.5);
    SetVar(wall, slot::painted, 0);
    // Unlike the walls above with drawn at 1, this one has yet to appear, so its first draw makes
    // the fade, the flash and the particles.
    SetVar(wall, slot::drawn, 0);
    Builtin_SetReal(wall, var::visible, 1);
    // The count is a global that later code in the same child reads too, so its value is kept here
    // and put back once the particles are counted.
    const ScriptValue particleCount = Global_Cell(global::numParticlePaint);
    Cell_Set(Global_Cell(global::numParticlePaint), 3.0);
    const int particles = game.CountOf(obj::obj_wallParticles);
    const int fades = game.CountOf(obj::obj_wallFade);
    const int flashes = game.CountOf(obj::obj_flashWall);
    DrawInto(picture, any, [&] { Perform(wall, kDraw, 0); });
    game.CheckEqual(BoundsText(LitBounds(picture, 80, 30, 200, 90)), std::string("100,50 - 164,66"), "the scaled square's box");
    game.CheckEqual(picture.Pixel(132, 58), wallColour, "filled in the wall colour");
    game.CheckEqual(game.CountOf(obj::obj_wallFade) - fades, 1, "one fade");
    game.CheckEqual(game.CountOf(obj::obj_flashWall) - flashes, 1, "one flash");
    CInstance* flash = nullptr;
    // Walks the room's instance list and keeps the last flash found. If there is none, the count
    // above has already failed, and the null test below just avoids reading its position.
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == obj::obj_flashWall) flash = instance;
    if (flash) {
        game.CheckEqual(double(flash->x), 132.0, "the flash at the box's centre (x)");
        game.CheckEqual(double(flash->y), 58.0, "the flash at the box's centre (y)");
    }
    game.CheckEqual(game.CountOf(obj::obj_wallParticles) - particles, 3, "numParticlePaint particles");
    // The count above says how many particles were made; this one says where. Exact comparison
    // works because 132 and 58 are whole numbers.
    int atCentre = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        atCentre += instance->objectIndex == obj::obj_wallParticles && instance->x == 132 && instance->y == 58 ? 1 : 0;
    game.CheckEqual(atCentre, 3, "the particles at the box's centre");
    Cell_Set(Global_Cell(global::numParticlePaint), particleCount);
    Game_Call(any, any, game_function::instance_destroy, wall->id);

    // A circular wall draws at the alpha the drawing before it left.
    CInstance* faint = Create(any, obj::obj_circWall64, 300, 300);
    SetVar(faint, slot::painted, 0);
    SetVar(faint, slot::drawn, 1);
    DrawInto(picture, any, [&] {
        // Set before the event, because a circular wall does not set an alpha of its own; the
        // square script above does.
        CallNamed(any, "draw_set_alpha", 0.5);
        Perform(faint, kDraw, 0);
    });
    game.Check(IsFaded(picture.Pixel(300, 300), wallColour, 0.5), "a circle at the alpha left before it: " + Hex(picture.Pixel(300, 300)));
    game.CheckEqual(picture.Pixel(300 + 30, 300), picture.Pixel(300, 300), "of radius 32");
    game.CheckEqual(picture.Pixel(300 + 34, 300), 0.0, "and no more");
    Game_Call(any, any, game_function::instance_destroy, faint->id);

    // A small circular wall to the right of the head: the head meets it 4 further right, not where it stands.
    CInstance* head = Create(any, obj::obj_player, 100, 100);
    // Everything below reads through the head, so without one the check is failed and the function
    // ends.
    if (!head) return game.Check(false, "the head");
    // The push is as long as this speed: the tests probe at 104, which is 100 + 4, and expect the
    // head at 96, which is 100 - 4.
    SetVar(head, slot::moveSpeed, 4);
    CInstance* circle = Create(any, obj::obj_circWall64, 200, 100);
    CInstance* large = Create(any, obj::obj_circWall128, 600, 100);
    double placed = -1;
    // Finds the place by trial, so no mask sizes are written down here. The circle moves right
    // pixel by pixel until a head at 100 misses it and a head at 104 meets it; placed stays at -1
    // if no position up to 239 does.
    for (double x = 100; x < 240 && placed < 0; x += 1) {
        Builtin_SetReal(circle, var::x, x);
        if (!CallNamed(head, "place_meeting", 100, 100, obj::obj_circWall64).True() &&
            CallNamed(head, "place_meeting", 104, 100, obj::obj_circWall64).True())
            placed = x;
    }
    game.Check(placed > 0, "a place for the circle next to the head");
    if (placed < 0) return;
    SetVar(circle, slot::painted, 1);
    Builtin_SetReal(large, var::x, placed + 32);
    CInstance* segment = Create(any, obj::obj_body, 100, 100);
    // Event type 4 is GameMaker's collision event, run here by hand as the wall's touch with a
    // body segment. What it moves is the head, away from the side on which the wall would be met.
    Perform(circle, 4, obj::obj_body);
    game.CheckEqual(double(head->x), 96.0, "the head pushed out to the left");
    game.CheckEqual(double(head->y), 100.0, "and not up or down");
    // From 96 the probe to the right lands on 100, where the head is known to miss the circle, so
    // no second push follows. Several segments touching in one step thus move the head once.
    Perform(circle, 4, obj::obj_body);
    game.CheckEqual(double(head->x), 96.0, "a second segment's touch finds it out already");
    // A large circle where the small one was: the small wall's touch tests only small walls.
    Builtin_SetReal(circle, var::x, 700);
    Builtin_SetReal(large, var::x, placed);
    Builtin_SetReal(head, var::x, 100);
    // Taken before the touch as a control: without it, a head that stays at 100 could simply mean
    // that nothing stood in its way.
    const bool meetsLarge = CallNamed(head, "place_meeting", 104, 100, obj::obj_circWall128).True();
    Perform(circle, 4, obj::obj_body);
    game.Check(meetsLarge, "the large circle lies in the head's way");
    game.CheckEqual(double(head->x), 100.0, "the small wall's touch leaves it there");
    for (CInstance* gone : {segment, circle, large, head}) Game_Call(any, any, game_function::instance_destroy, gone->id);
}

// The layered square wall's projectile test, run on a square wall instance (the layered square
// object ends its creation by destroying itself, and no event calls the test): one overlapping
// projectile per call, destroyed silently while the wall is not drawn, none while it is hidden.
void LayeredSquareAnswersProjectiles(GameChild& game, CInstance* any)
{
    const double wallColour = PaletteColour(palette::wallColor);
    const double player1Colour = PaletteColour(palette::player1Color);
    const double bulletColour = PaletteColour(palette::bulletColor);
    // destroyedByTwoCalls is 2 where each call takes one of the two overlapping projectiles. A
    // wall that is not drawn still destroys them but makes no bursts, and squareColour counts only
    // where effects is true.
    struct Case {
        const char* what;
        double visible, draw, painted;
        int destroyedByTwoCalls;
        bool effects;
        double squareColour;
    };
    const Case cases[] = {
        {"unpainted", 1, 1, 0, 2, true, wallColour},
        {"painted", 1, 1, 1, 2, true, player1Colour},
        {"not drawn", 1, 0, 0, 2, false, 0},
        {"hidden", 0, 1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        CInstance* wall = Create(any, obj::obj_wall, 300, 300);
        Builtin_SetReal(wall, var::visible, c.visible);
        SetVar(wall, slot::draw, c.draw);
        SetVar(wall, slot::painted, c.painted);
        // Ids are kept instead of pointers, since the script may destroy these instances. The
        // first two lie inside the square from 300 to 332, the third far outside it.
        const double first = Create(any, obj::obj_projectileParent, 316, 316)->id;
        const double second = Create(any, obj::obj_projectileParent, 320, 310)->id;
        const double far = Create(any, obj::obj_projectileParent, 700, 600)->id;
        const auto alive = [&](double id) { return texts_test::Exists(any, id) ? 1 : 0; };
        std::vector<GameScriptCall> calls;
        // The recorder writes into this local list, so it has to be switched off with null before
        // the list goes out of scope.
        GameScriptCalls_Record(&calls);
        RunScript(ksl_Script_wall32_collision_projectileParent, wall, {});
        const int afterOne = 2 - alive(first) - alive(second);
        RunScript(ksl_Script_wall32_collision_projectileParent, wall, {});
        GameScriptCalls_Record(nullptr);
        const std::string what = std::string(c.what) + ": ";
        // One call may take at most one projectile: an expected 2 becomes 1 here, and 0 stays 0.
        game.CheckEqual(afterOne, std::min(c.destroyedByTwoCalls, 1), what + "projectiles destroyed by one test");
        game.CheckEqual(2 - alive(first) - alive(second), c.destroyedByTwoCalls, what + "by two");
        game.CheckEqual(alive(far), 1, what + "one outside the square stays");
        const auto squares = world_kit::ScriptArguments(calls, ksl_Script_particle_burst_square);
        const auto bursts = world_kit::ScriptArguments(calls, ksl_Script_particle_burst);
        game.CheckEqual(squares.size(), size_t(c.effects ? 2 : 0), what + "square bursts");
        game.CheckEqual(bursts.size(), size_t(c.effects ? 2 : 0), what + "particle bursts");
        // The sizes are tested again before indexing, because a failed count above does not end
        // the function and the lists could be empty.
        if (c.effects && squares.size() == 2 && bursts.size() == 2) {
            game.Check(squares[0] == std::vector<double>{316, 316, 0.35, c.squareColour},
                       what + "the square burst at the wall's centre in its colour");
            game.Check(bursts[0] == std::vector<double>{300, 300, 16, 2, bulletColour},
                       what + "two bullet-coloured particles at other, the wall itself");
        }
        // Destroys just the projectiles the script left alive, so none remains to overlap the next
        // case's wall.
        for (double id : {first, second, far})
            if (alive(id)) Game_Call(any, any, game_function::instance_destroy, id);
        Game_Call(any, any, game_function::instance_destroy, wall->id);
    }
}

TEST(WallPixels, TheControllerViewFlagsTrianglesAndSquareWallsAsDrawn)
{
    // All six functions run in one child and share one picture, which DrawInto blanks for each
    // drawing. The last takes no picture, as it looks at instances and recorded calls. The error
    // check stands at the end so that it covers them all.
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = texts_test::StartInIntro(game);
        if (!any) return;
        Picture picture(any, kWidth, kHeight);
        ControllerDrawsBothLooks(game, any, picture);
        ViewFlagsDecideWhatIsDrawn(game, any, picture);
        TrianglesTakeTheirCorners(game, any, picture);
        LayeredSquareDrawing(game, any, picture);
        SingleLayerWallInstances(game, any, picture);
        LayeredSquareAnswersProjectiles(game, any);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
