// What the wall and triangle editors draw, read back from a surface into which their draw events
// run: walls and triangles of the current layer only, the grids and panels of active editors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/counted_array.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_test_kit.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/kept_pixels.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Band;
using menu_test::Picture;
namespace slot = instance_slot;
namespace global = global_slot;

// A line one pixel wide lands on the pixel of its coordinate or a neighbour.
bool LitNear(const Picture& picture, int x, int y, bool vertical, double colour = -1.0)
{
    for (int offset = -1; offset <= 1; ++offset) {
        const double pixel = vertical ? picture.Pixel(x + offset, y) : picture.Pixel(x, y + offset);
        if (colour < 0 ? pixel != 0 : pixel == colour) return true;
    }
    return false;
}

void PlaceWall(CInstance* editor, int k, int g, int column, int row, double type)
{
    const double group = GroupOf(editor, k, g);
    SetCell(group, slot::rect_active, column, row, 1.0);
    SetCell(group, slot::type, column, row, type);
}

// A cell given a number's text, which the editors read as the number (an array of a group with
// such a cell is read cell by cell, as the loops read it, rather than into the plans' tables).
void SetCellText(double holder, int32_t variable, int column, int row, double value)
{
    Cell_SetElement(Self_Cell(Instance_FindById(int32_t(holder)), variable), ArrayIndex_Pack(column, row),
                    std::to_string(value).c_str());
}

void FullWallLayerGivesThePictureOfEveryWallDrawn(GameChild& game, CInstance* editor);
void EditsOfAFullWallLayerAreDrawnAgainAroundThem(GameChild& game, CInstance* editor);
void GroupChangesOfAnActiveWallEditorAreDrawnAgainInThePanel(GameChild& game, CInstance* editor);
void OverlappingWallLayerGivesThePictureOfEveryWallDrawn(GameChild& game, CInstance* editor);
void WallLoopsLeaveTheirFontAndColour(GameChild& game, CInstance* editor);

void WallsGridAndPanelOfTheWallEditor(GameChild& game)
{
    SaveFolder folder("editor_drawing_walls");
    if (!EnterEditor(game)) return;
    CInstance* editor = FindEditors(game).rectangle;
    if (!editor) return;
    std::unique_ptr<Picture> shown;
    // Each drawing on a surface of its own, with the text alignment at left and top.
    auto draw = [&] {
        shown = std::make_unique<Picture>(editor, 1400, 800);
        shown->Draw([&] {
            game_test::CallNamed(editor, "draw_set_halign", 0);
            game_test::CallNamed(editor, "draw_set_valign", 0);
            ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
        });
    };
    auto picture = [&]() -> const Picture& { return *shown; };

    // Inactive: the current layer's walls with their group numbers, nothing else.
    PlaceWall(editor, 0, 2, 3, 5, 0);
    PlaceWall(editor, 1, 0, 20, 10, 0);
    draw();
    game.Check(picture().Lit({96, 160, 128, 192}) > 0, "the wall of layer 0 at (96, 160)");
    game.CheckEqual(picture().Lit({640, 320, 672, 352}), 0, "the wall of layer 1 is not drawn");
    game.CheckEqual(picture().Lit({300, 0, 1400, 150}), 0, "no grid while inactive");
    game.CheckEqual(picture().Lit({0, 200, 90, 800}), 0, "no panel and no grid while inactive");
    SetGlobal(global::editor_currentlayer, 1);
    draw();
    game.Check(picture().Lit({640, 320, 672, 352}) > 0, "layer 1's wall once it is current");
    game.CheckEqual(picture().Lit({96, 160, 128, 192}), 0, "layer 0's wall is gone");
    SetGlobal(global::editor_currentlayer, 0);

    // A wall of a higher group covers one of a lower group in the same cell: find a pixel where
    // the two pictures differ, then draw both.
    auto cellPixels = [&] {
        std::vector<double> pixels;
        for (int y = 12 * 32 - 40; y < 12 * 32 + 72; y += 3)
            for (int x = 12 * 32 - 40; x < 12 * 32 + 72; x += 3) pixels.push_back(picture().Pixel(x, y));
        return pixels;
    };
    PlaceWall(editor, 0, 1, 12, 12, 0);
    draw();
    const std::vector<double> lower = cellPixels();
    SetCell(GroupOf(editor, 0, 1), slot::rect_active, 12, 12, 0.0);
    PlaceWall(editor, 0, 3, 12, 12, 2);
    draw();
    const std::vector<double> higher = cellPixels();
    PlaceWall(editor, 0, 1, 12, 12, 0);
    draw();
    const std::vector<double> both = cellPixels();
    int differing = 0, asHigher = 0;
    for (size_t n = 0; n < lower.size(); ++n) {
        if (lower[n] == higher[n]) continue;
        ++differing;
        asHigher += both[n] == higher[n] ? 1 : 0;
    }
    game.Check(differing > 0, "the two wall pictures differ somewhere");
    game.CheckEqual(asHigher, differing, "where they differ, group 3's wall is on top");
    SetCell(GroupOf(editor, 0, 1), slot::rect_active, 12, 12, 0.0);
    SetCell(GroupOf(editor, 0, 3), slot::rect_active, 12, 12, 0.0);

    // Active: a line at the left of every column and the top of every row, none at 1280 or 720.
    SetVar(editor, slot::active, 1.0);
    draw();
    for (int column : {10, 20, 39}) game.Check(LitNear(picture(), column * 32, 400, true), "grid line x " + std::to_string(column * 32));
    for (int row : {10, 15, 22}) game.Check(LitNear(picture(), 700, row * 32, false), "grid line y " + std::to_string(row * 32));
    game.CheckEqual(picture().Lit({1282, 300, 1400, 500}), 0, "no line beyond 1280");
    game.CheckEqual(picture().Pixel(1280, 330), 0.0, "no line at 1280");
    game.CheckEqual(picture().Lit({700, 722, 1200, 800}), 0, "no line below 720");
    game.CheckEqual(picture().Pixel(710, 720), 0.0, "no line at 720");
    game.CheckEqual(picture().Pixel(700 + 16, 400 + 10), 0.0, "inside a cell");
    // The panel's six lines from 70 down to 145, the subgroup lines only for a subgroup.
    const Band lines[] = {{25, 70, 90, 80}, {25, 85, 90, 95}, {25, 100, 90, 110}, {25, 115, 90, 125}, {25, 130, 90, 140}, {25, 145, 90, 155}};
    SetGlobal(global::editor_currentgroup, 1);
    SetVar(editor, slot::grid, 0.0);
    draw();
    for (const Band& band : lines) game.Check(picture().Lit(band) > 0, "panel line at " + std::to_string(band.top));
    game.CheckEqual(picture().Lit({25, 40, 200, 66}), 0, "no subgroup lines");
    game.CheckEqual(picture().Lit({25, 25, 200, 38}), 0, "no enemy editor line");
    Target_SetReal(GroupOf(editor, 0, 1), slot::subgroup, 1.0);
    Target_SetReal(Var(editor, slot::enemy_editor), slot::active, 1.0);
    draw();
    game.Check(picture().Lit({25, 40, 200, 52}) > 0, "SUBGROUP ACTIVE");
    game.Check(picture().Lit({25, 55, 200, 66}) > 0, "MASTER GROUP");
    game.Check(picture().Lit({25, 25, 200, 38}) > 0, "enemy editor active, 15 pixels above");
    Target_SetReal(Var(editor, slot::enemy_editor), slot::active, 0.0);
    SetVar(editor, slot::active, 0.0);
    SetGlobal(global::editor_currentgroup, 0);

    // Wall types 13 and 9, whose pictures are masks that only the editors draw (the path enemy's
    // and the triangle prince's), show where they are placed and hide neither the cell beside them
    // nor their own white group number.
    SetGlobal(global::editor_currentlayer, 5);
    const Band tile{10 * 32, 10 * 32, 11 * 32, 11 * 32};
    PlaceWall(editor, 5, 0, 10, 10, 5);
    draw();
    const menu_test::Block alone = picture().Read(tile);
    PlaceWall(editor, 5, 0, 11, 10, 13);
    PlaceWall(editor, 5, 0, 20, 16, 9);
    draw();
    const menu_test::Block beside = picture().Read(tile);
    int changed = 0;
    for (int y = tile.top; y < tile.bottom; ++y)
        for (int x = tile.left; x < tile.right; ++x) changed += alone.At(x, y) != beside.At(x, y) ? 1 : 0;
    game.CheckEqual(changed, 0, "the tile beside a path enemy keeps its picture");
    const struct {
        int column, row;
        const char* what;
    } masks[] = {{11, 10, "the path enemy"}, {20, 16, "the triangle prince"}};
    for (const auto& mask : masks) {
        const menu_test::Block number = picture().Read({mask.column * 32, mask.row * 32, mask.column * 32 + 9, mask.row * 32 + 14});
        int light = 0, dark = 0;
        for (int y = mask.row * 32; y < mask.row * 32 + 14; ++y)
            for (int x = mask.column * 32; x < mask.column * 32 + 9; ++x) {
                const uint32_t colour = number.At(x, y);
                const int sum = menu_test::Red(colour) + menu_test::Green(colour) + menu_test::Blue(colour);
                light += sum >= 3 * 160 ? 1 : 0;
                dark += sum < 3 * 128 ? 1 : 0;
            }
        game.Check(light > 0 && dark > 0, std::string(mask.what) + ": its group number light on dark (" + std::to_string(light) +
                                              " light, " + std::to_string(dark) + " dark)");
    }
    for (const auto& [column, row] : {std::pair{10, 10}, std::pair{11, 10}, std::pair{20, 16}})
        SetCell(GroupOf(editor, 5, 0), slot::rect_active, column, row, 0.0);
    SetGlobal(global::editor_currentlayer, 0);

    FullWallLayerGivesThePictureOfEveryWallDrawn(game, editor);
    OverlappingWallLayerGivesThePictureOfEveryWallDrawn(game, editor);
    EditsOfAFullWallLayerAreDrawnAgainAroundThem(game, editor);
    GroupChangesOfAnActiveWallEditorAreDrawnAgainInThePanel(game, editor);
    WallLoopsLeaveTheirFontAndColour(game, editor);
}

// The triangle editors' draw event as its steps list it, call by call: for every group of the
// current layer, row by row and column by column, each placed triangle of the cell's two kinds (in
// the editor's drawing order) as a primitive of three vertices in the walls' colour, then its group
// number in white at its apex point.
struct DrawnKind {
    int32_t xx, qm, active;
    float angles[2];
    double sign;
    bool apexFirst;
};

// Each twin's two kinds in its drawing order.
constexpr DrawnKind kUpDownKinds[2] = {
    {slot::triangle_pointdown_xx, slot::triangle_pointdown_qm, slot::triangle_pointdown_active, {63.44f, 116.56f}, 1.0, true},
    {slot::triangle_pointup_xx, slot::triangle_pointup_qm, slot::triangle_pointup_active, {296.56f, 243.44f}, 1.0, true}};
constexpr DrawnKind kLeftRightKinds[2] = {
    {slot::triangle_left_xx, slot::triangle_left_qm, slot::triangle_left_active, {26.56f, 333.44f}, 1.0, false},
    {slot::triangle_right_xx, slot::triangle_right_qm, slot::triangle_right_active, {26.56f, 333.44f}, -1.0, true}};

void DrawEveryTriangle(CInstance* editor, const DrawnKind (&kinds)[2])
{
    using game_test::CallNamed;
    const double wall = Global(global::first_colour + palette::wallColor);
    const double side = Var(editor, slot::side_length);
    CallNamed(editor, "draw_set_alpha", 1);
    CallNamed(editor, "draw_set_colour", wall);
    CallNamed(editor, "draw_set_blend_mode", 0);
    CallNamed(editor, "draw_set_font", game_font::font_arial10);
    const int k = int(Global(global::editor_currentlayer));
    for (int g = 0; g < int(Var(editor, slot::max_groups)); ++g) {
        const double group = GroupOf(editor, k, g);
        for (int row = 0; row < int(std::ceil(Var(editor, slot::num_of_triangles_high))); ++row)
            for (int column = 0; column < int(std::ceil(Var(editor, slot::num_of_triangles_wide))); ++column)
                for (const DrawnKind& kind : kinds) {
                    if (CellOf(group, kind.active, column, row) <= 0.5) continue;
                    const double x = CellOf(group, kind.xx, column, row), y = CellOf(group, kind.qm, column, row);
                    CallNamed(editor, "draw_set_colour", wall);
                    CallNamed(editor, "draw_primitive_begin", 5);
                    if (kind.apexFirst) CallNamed(editor, "draw_vertex", x, y);
                    for (float angle : kind.angles)
                        CallNamed(editor, "draw_vertex", x + kind.sign * CallNamed(editor, "lengthdir_x", side, angle).Real(),
                                  y + kind.sign * CallNamed(editor, "lengthdir_y", side, angle).Real());
                    if (!kind.apexFirst) CallNamed(editor, "draw_vertex", x, y);
                    CallNamed(editor, "draw_primitive_end");
                    CallNamed(editor, "draw_set_colour", -1);
                    CallNamed(editor, "draw_text", x, y, std::to_string(g).c_str());
                }
    }
}

// Whole pictures, pixel by pixel: the number of pixels that differ.
int DifferingPixels(const Picture& one, const Picture& other, int width, int height)
{
    const menu_test::Block a = one.Read({0, 0, width, height}), b = other.Read({0, 0, width, height});
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) differing += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return differing;
}

// The draw calls handed to the device by `draw` and a flush after it.
template <typename DrawEvent>
int64_t DrawsOf(DrawEvent draw)
{
    const int64_t before = Batcher_State().drawsThisFrame;
    draw();
    GraphicsFlush();
    return Batcher_State().drawsThisFrame - before;
}

// Runs the drawing inside a frame, as the room draws: a clear there is done (outside one it is
// not, and a new surface's pixels are not known), so the pixels under the editors are known.
template <typename Drawing>
void InFrame(Drawing drawing)
{
    Start_Frame();
    drawing();
    End_Frame(false);
}

// The editor's draw event over a fresh clear twice, as the room draws frame after frame: the
// second hands the device no drawing (the picture the first left is put back) and gives the
// first's picture, which the first drew.
template <typename DrawEvent>
void DrawnAgainIsPutBack(GameChild& game, CInstance* editor, const std::string& name, DrawEvent drawEvent)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800;
    const auto aligned = [&] {
        game_test::CallNamed(editor, "draw_set_halign", 0);
        game_test::CallNamed(editor, "draw_set_valign", 0);
    };
    Picture first(editor, kWidthShown, kHeightShown), second(editor, kWidthShown, kHeightShown);
    int64_t firstDraws = 0, secondDraws = -1;
    InFrame([&] {
        first.Draw([&] {
            aligned();
            firstDraws = DrawsOf(drawEvent);
        });
        second.Draw([&] {
            aligned();
            secondDraws = DrawsOf(drawEvent);
        });
    });
    game.Check(firstDraws > 0, name + " drawn the first time");
    game.CheckEqual(secondDraws, int64_t(0), name + " put back the second time");
    game.Check(second.Lit({0, 0, kWidthShown, kHeightShown}) > 0, name + " put back: something shows");
    game.CheckEqual(DifferingPixels(second, first, kWidthShown, kHeightShown), 0, name + " put back: pixels unlike drawing it");
}

// Groups drawn over each other: a triangle that a later group draws again in the same place is
// left out of the event's drawing, and the picture stays that of every triangle drawn in turn.
// Blocks of cells of groups 0 and 3 overlap; group 7 places one triangle of each kind over them,
// one of them with its apex point moved, so that the triangle under it still shows.
void OverlappingGroupsGiveThePictureOfEveryTriangleDrawn(GameChild& game, CInstance* editor, const DrawnKind (&kinds)[2],
                                                        const std::string& name)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800;
    const auto place = [&](int g, int fromColumn, int toColumn, int fromRow, int toRow) {
        for (int column = fromColumn; column <= toColumn; ++column)
            for (int row = fromRow; row <= toRow; ++row)
                for (const DrawnKind& kind : kinds) SetCell(GroupOf(editor, 0, g), kind.active, column, row, 1.0);
    };
    place(0, 2, 6, 2, 4);
    place(3, 4, 8, 3, 5);
    place(0, 12, 12, 8, 8);
    const double top = GroupOf(editor, 0, 7);
    SetCell(top, kinds[0].active, 5, 3, 1.0);
    SetCell(top, kinds[1].active, 6, 4, 1.0);
    const double movedX = CellOf(top, kinds[1].xx, 6, 4);
    SetCell(top, kinds[1].xx, 6, 4, movedX + 3.0);
    // Group 3's corner triangle moved too, its place given as text.
    const double cornerX = CellOf(GroupOf(editor, 0, 3), kinds[0].xx, 8, 5);
    SetCellText(GroupOf(editor, 0, 3), kinds[0].xx, 8, 5, cornerX + 2.0);
    place(2, 2, 6, 2, 4);
    for (int column = 2; column <= 6; ++column)
        for (int row = 2; row <= 4; ++row)
            for (const DrawnKind& kind : kinds) SetCell(GroupOf(editor, 1, 2), kind.active, column, row, 1.0);
    Picture drawn(editor, kWidthShown, kHeightShown), expected(editor, kWidthShown, kHeightShown);
    const auto aligned = [&] {
        game_test::CallNamed(editor, "draw_set_halign", 0);
        game_test::CallNamed(editor, "draw_set_valign", 0);
    };
    drawn.Draw([&] {
        aligned();
        if (editor == FindEditors(game).triangle) ksl_Object_obj_triangle_editor_Draw_0(editor, editor);
        else ksl_Object_obj_triangle_editor_90rotate_Draw_0(editor, editor);
    });
    expected.Draw([&] {
        aligned();
        DrawEveryTriangle(editor, kinds);
    });
    game.Check(expected.Lit({0, 0, kWidthShown, kHeightShown}) > 0, name + ": triangles drawn");
    game.CheckEqual(DifferingPixels(drawn, expected, kWidthShown, kHeightShown), 0, name + ": pixels unlike every triangle drawn");
    SetCell(top, kinds[1].xx, 6, 4, movedX);
    SetCell(GroupOf(editor, 0, 3), kinds[0].xx, 8, 5, cornerX);
    for (int g : {0, 1, 2, 3, 7})
        for (int k : {0, 1})
            for (int column = 0; column <= 12; ++column)
                for (int row = 0; row <= 8; ++row)
                    for (const DrawnKind& kind : kinds) SetCell(GroupOf(editor, k, g), kind.active, column, row, 0.0);
}

// A full block of cells in four groups, the last among them: its opaque triangles lie over the
// numbers of the groups before it, and the event leaves out the numbers that cannot show. The picture
// stays that of every triangle and number drawn in turn: with holes in the last group (the numbers
// under them show), one of its apex points moved a fraction of a pixel, the block's rim (numbers
// past the triangles), and again through a projection that scales and shifts by fractions of a
// pixel, and again with the layer changed. The device gets fewer triangles than the full drawing
// hands it, the triangles and the numbers in passes of their own.
void FullLayerGivesThePictureOfEveryNumberDrawn(GameChild& game, CInstance* editor, const DrawnKind (&kinds)[2],
                                                const std::string& name)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800, kColumns = 12, kRows = 8;
    const int groups = int(Var(editor, slot::max_groups));
    const auto setAll = [&](double value) {
        for (int g : {0, 1, 7, groups - 1})
            for (int column = 0; column < kColumns; ++column)
                for (int row = 0; row < kRows; ++row)
                    for (const DrawnKind& kind : kinds) SetCell(GroupOf(editor, 0, g), kind.active, column, row, value);
    };
    setAll(1.0);
    const double last = GroupOf(editor, 0, groups - 1);
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            if ((column * 3 + row) % 7 == 0) SetCell(last, kinds[(column + row) % 2].active, column, row, 0.0);
    const double movedX = CellOf(last, kinds[0].xx, 5, 4);
    SetCell(last, kinds[0].xx, 5, 4, movedX + 0.37);
    // The second drawing is the first's view again with the apex point moved further (the
    // triangles under it stay uncovered): the plan the event made for the first must not be taken.
    // The twins share the plan's code: the up/down one alone takes that drawing.
    const bool upDown = editor == FindEditors(game).triangle;
    const bool filtering = GpuStates().GetSamplerState(0, kSamplerMagFilter) == 0;
    const auto draw = [&] {
        if (upDown) ksl_Object_obj_triangle_editor_Draw_0(editor, editor);
        else ksl_Object_obj_triangle_editor_90rotate_Draw_0(editor, editor);
    };
    for (int drawing = 0; drawing < 3; ++drawing) {
        if (drawing == 1 && !upDown) continue;
        const bool scaled = drawing == 2;
        const std::string label = name + (scaled ? ", scaled and shifted" : drawing == 1 ? ", changed" : "");
        const auto setUp = [&] {
            game_test::CallNamed(editor, "draw_set_halign", 0);
            game_test::CallNamed(editor, "draw_set_valign", 0);
            if (scaled) game_test::CallNamed(editor, "d3d_set_projection_ortho", -10.3, 6.6, kWidthShown * 0.93, kHeightShown * 0.93, 0);
            // Scaled, the numbers' glyphs are sampled between texels: filtered, the software renderer
            // rounds a glyph's edge one level apart beside the passes' unblended triangles, so the
            // drawings are compared as the numbers' texels stand.
            game_test::CallNamed(editor, "texture_set_interpolation", scaled ? 0 : filtering ? 1 : 0);
        };
        if (drawing == 1) SetCell(last, kinds[0].xx, 5, 4, movedX + 0.74);
        Picture drawn(editor, kWidthShown, kHeightShown), expected(editor, kWidthShown, kHeightShown);
        int64_t drawnTriangles = 0, expectedTriangles = 0, drawnDraws = 0;
        const uint64_t within = KeptPixels_State().drawnWithin;
        // Inside a frame, as the room draws: a picture kept from the drawing before is put back
        // only if nothing it follows from changed, and drawn again only around what changed.
        InFrame([&] {
            drawn.Draw([&] {
                setUp();
                const int64_t before = Batcher_State().trianglesThisFrame, drawsBefore = Batcher_State().drawsThisFrame;
                draw();
                GraphicsFlush();
                drawnTriangles = Batcher_State().trianglesThisFrame - before;
                drawnDraws = Batcher_State().drawsThisFrame - drawsBefore;
            });
        });
        expected.Draw([&] {
            setUp();
            const int64_t before = Batcher_State().trianglesThisFrame;
            DrawEveryTriangle(editor, kinds);
            GraphicsFlush();
            expectedTriangles = Batcher_State().trianglesThisFrame - before;
        });
        game.Check(expected.Lit({0, 0, kWidthShown, kHeightShown}) > 0, label + ": triangles drawn");
        game.CheckEqual(DifferingPixels(drawn, expected, kWidthShown, kHeightShown), 0, label + ": pixels unlike every number drawn");
        game.Check(drawnTriangles > 0 && drawnTriangles * 3 < expectedTriangles * 2,
                   label + ": hidden numbers left out (" + std::to_string(drawnTriangles) + " of " +
                       std::to_string(expectedTriangles) + " triangles)");
        if (drawing == 1) {
            // Only the triangles and numbers around the moved apex point: a draw or two.
            game.CheckEqual(KeptPixels_State().drawnWithin - within, uint64_t(1), label + ": drawn again around the moved triangle");
            game.Check(drawnDraws > 0 && drawnDraws <= 4, label + ": a few draws (" + std::to_string(drawnDraws) + ")");
            continue;
        }
        // Triangles and numbers in passes of their own: more draws than one mixed batch, some tens at most.
        game.Check(drawnDraws > 4 && drawnDraws < 100, label + ": drawn in passes (" + std::to_string(drawnDraws) + " draws)");
    }
    game_test::CallNamed(editor, "texture_set_interpolation", filtering ? 1 : 0);
    DrawnAgainIsPutBack(game, editor, name, draw);
    // Every triangle's number is drawn in white after it, so the grid drawn after the layer is
    // white, drawn or put back, in passes as in turn.
    SetVar(editor, slot::active, 1.0);
    SetVar(editor, slot::grid, 1.0);
    for (int frame = 0; frame < 2; ++frame) {
        Picture shown(editor, kWidthShown, kHeightShown);
        InFrame([&] {
            shown.Draw([&] {
                game_test::CallNamed(editor, "draw_set_halign", 0);
                game_test::CallNamed(editor, "draw_set_valign", 0);
                draw();
            });
        });
        const std::string label = name + (frame == 0 ? ", grid" : ", grid put back");
        if (upDown) {
            const int y = int(std::lround(Var(editor, slot::qm_size) * 12));
            game.Check(LitNear(shown, 600, y, false, 16777215.0), label + ": a white grid line after the layer");
        } else {
            const int x = int(std::lround(Var(editor, slot::xx_size) * 20));
            game.Check(LitNear(shown, x, 700, true, 16777215.0), label + ": a white grid line after the layer");
        }
    }
    SetVar(editor, slot::active, 0.0);
    SetCell(last, kinds[0].xx, 5, 4, movedX);
    setAll(0.0);
}

// Four wall pictures of 32 x 32 side by side on one texture page that fills its texture: 0 and 3
// opaque, 1 opaque but for the page column next to it (picture 2's first column is clear), 2 with
// a clear hole. Picture 3's origin is (3, 2), so its quad is not the others'. The editor's wall
// types 0 to 3 show them; answers the sprites the types showed before.
std::vector<double> GiveWallsTestPictures(CInstance* editor)
{
    constexpr int kSide = 32, kPictures = 4;
    std::vector<uint32_t> page(size_t(kSide * kSide * kPictures));
    for (int picture = 0; picture < kPictures; ++picture)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool clear = picture == 2 && (x == 0 || (x > 10 && x < 20 && y > 10 && y < 20));
                const uint32_t colour = 0x203040u * uint32_t(picture + 1) + uint32_t(x * 5 + y * 3);
                page[size_t(y * kSide * kPictures + picture * kSide + x)] = clear ? 0x00FFFFFFu : 0xFF000000u | colour;
            }
    const int32_t texture = Texture_CreateFromPixels(kSide * kPictures, kSide, reinterpret_cast<const uint8_t*>(page.data()),
                                                     page.size() * 4);
    std::vector<double> before;
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    for (int picture = 0; picture < kPictures; ++picture) {
        const int32_t sprite = Sprite_CreateEmpty();
        CSprite& made = *Sprite_Get(sprite);
        std::vector<uint32_t> pixels(size_t(kSide * kSide));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) pixels[size_t(y * kSide + x)] = page[size_t(y * kSide * kPictures + picture * kSide + x)];
        made.LoadFromPixels(pixels.data(), kSide, kSide, settings);
        const auto side = int16_t(kSide);
        made.pageEntries = {{int16_t(picture * kSide), 0, side, side, 0, 0, side, side, side, side, int16_t(texture)}};
        made.originX = picture == 3 ? 3 : 0;
        made.originY = picture == 3 ? 2 : 0;
        before.push_back(Cell_ElementReal(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, picture)));
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, picture), double(sprite));
    }
    return before;
}

// Every placed wall of the current layer and its group number, one after another.
void DrawEveryWall(CInstance* editor)
{
    using game_test::CallNamed;
    CallNamed(editor, "draw_set_alpha", 1);
    CallNamed(editor, "draw_set_colour", Global(global::first_colour + palette::wallColor));
    const int k = int(Global(global::editor_currentlayer));
    for (int g = 0; g < int(Var(editor, slot::max_groups)); ++g) {
        const double group = GroupOf(editor, k, g);
        for (int row = 0; row < int(std::ceil(Var(editor, slot::num_of_rect_high))); ++row)
            for (int column = 0; column < int(std::ceil(Var(editor, slot::num_of_rect_wide))); ++column) {
                if (CellOf(group, slot::rect_active, column, row) <= 0.5) continue;
                const double x = CellOf(group, slot::xx, column, row), y = CellOf(group, slot::qm, column, row);
                const double type = CellOf(group, slot::type, column, row);
                CallNamed(editor, "draw_sprite", Cell_ElementReal(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(type))), 0, x, y);
                CallNamed(editor, "draw_set_font", game_font::font_arial10);
                CallNamed(editor, "draw_set_colour", -1);
                CallNamed(editor, "draw_text", x, y, std::to_string(g).c_str());
            }
    }
}

// A block of walls in four groups, the last among them, of opaque and see-through pictures: walls
// under a later opaque wall of the same quad and numbers under later opaque walls are left out,
// numbers no later drawing touches are drawn after all the walls, and a long run of opaque walls is
// drawn without blending. The
// picture stays that of every wall and number drawn in turn: with holes in the last group, one of
// its walls moved a fraction of a pixel, pictures whose page neighbours or holes are clear, a
// picture placed by another origin, and again through a projection that scales and shifts by
// fractions of a pixel. The device gets fewer triangles than the full drawing hands it.
void FullWallLayerGivesThePictureOfEveryWallDrawn(GameChild& game, CInstance* editor)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800, kColumns = 12, kRows = 8;
    const std::vector<double> pictures = GiveWallsTestPictures(editor);
    const int groups = int(Var(editor, slot::max_groups));
    const int used[] = {0, 1, 7, groups - 1};
    for (int g : used)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, g, column, row, (column + row + g) % 4);
    // The last group mostly of picture 0, which lies over the same quad as the earlier pictures 0 to 2.
    const int lastTypes[] = {0, 0, 0, 0, 0, 1, 2, 3};
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, groups - 1, column, row, lastTypes[(column + row) % 8]);
    // Its last two rows opaque (drawn without blending, being many in a row) but for one wall with
    // a hole, which must keep blending.
    for (int column = 0; column < kColumns; ++column)
        for (int row : {kRows - 2, kRows - 1}) PlaceWall(editor, 0, groups - 1, column, row, column == 9 && row == kRows - 1 ? 2 : 0);
    const double last = GroupOf(editor, 0, groups - 1);
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            if ((column * 3 + row) % 7 == 0) SetCell(last, slot::rect_active, column, row, 0.0);
    const double movedX = CellOf(last, slot::xx, 5, 4);
    SetCell(last, slot::xx, 5, 4, movedX + 0.37);
    const bool filtering = GpuStates().GetSamplerState(0, kSamplerMagFilter) == 0;
    struct Pass {
        const char* label;
        bool scaled, linear, changed;
    };
    // The second pass is the first's view again with a wall moved further: the plan the event made
    // for the first must not be taken.
    for (const Pass pass : {Pass{"full wall layer", false, false, false}, Pass{"full wall layer, changed", false, false, true},
                            Pass{"full wall layer, scaled and shifted", true, false, false},
                            Pass{"full wall layer, scaled, shifted and filtered", true, true, false}}) {
        const std::string label = pass.label;
        const auto setUp = [&] {
            game_test::CallNamed(editor, "draw_set_halign", 0);
            game_test::CallNamed(editor, "draw_set_valign", 0);
            game_test::CallNamed(editor, "texture_set_interpolation", pass.linear ? 1 : 0);
            if (pass.scaled) game_test::CallNamed(editor, "d3d_set_projection_ortho", -10.3, 6.6, kWidthShown * 0.93, kHeightShown * 0.93, 0);
        };
        if (pass.changed) SetCell(last, slot::xx, 5, 4, movedX + 0.74);
        Picture drawn(editor, kWidthShown, kHeightShown), expected(editor, kWidthShown, kHeightShown);
        int64_t drawnTriangles = 0, expectedTriangles = 0, drawnDraws = 0, expectedDraws = 0;
        InFrame([&] {
            drawn.Draw([&] {
                setUp();
                const int64_t before = Batcher_State().trianglesThisFrame, drawsBefore = Batcher_State().drawsThisFrame;
                ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
                GraphicsFlush();
                drawnTriangles = Batcher_State().trianglesThisFrame - before;
                drawnDraws = Batcher_State().drawsThisFrame - drawsBefore;
            });
        });
        expected.Draw([&] {
            setUp();
            const int64_t before = Batcher_State().trianglesThisFrame, drawsBefore = Batcher_State().drawsThisFrame;
            DrawEveryWall(editor);
            GraphicsFlush();
            expectedTriangles = Batcher_State().trianglesThisFrame - before;
            expectedDraws = Batcher_State().drawsThisFrame - drawsBefore;
        });
        game.Check(expected.Lit({0, 0, kWidthShown, kHeightShown}) > 0, label + ": walls drawn");
        game.CheckEqual(DifferingPixels(drawn, expected, kWidthShown, kHeightShown), 0, label + ": pixels unlike every wall drawn");
        game.Check(drawnTriangles > 0 && drawnTriangles * 3 < expectedTriangles * 2,
                   label + ": hidden walls and numbers left out (" + std::to_string(drawnTriangles) + " of " +
                       std::to_string(expectedTriangles) + " triangles)");
        // Numbers that nothing later touches go after the walls: far fewer changes of texture.
        game.Check(drawnDraws > 0 && drawnDraws * 4 < expectedDraws,
                   label + ": numbers drawn after the walls (" + std::to_string(drawnDraws) + " of " +
                       std::to_string(expectedDraws) + " draws)");
    }
    game_test::CallNamed(editor, "texture_set_interpolation", 0);
    DrawnAgainIsPutBack(game, editor, "full wall layer", [&] { ksl_Object_obj_rectangle_editor_Draw_0(editor, editor); });
    game_test::CallNamed(editor, "texture_set_interpolation", filtering ? 1 : 0);
    SetCell(last, slot::xx, 5, 4, movedX);
    for (int g : used)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) SetCell(GroupOf(editor, 0, g), slot::rect_active, column, row, 0.0);
    for (size_t picture = 0; picture < pictures.size(); ++picture)
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(picture)), pictures[picture]);
}

// Wall pictures larger than a cell, with clear parts, on one page with clear texels between them:
// a disc of 64 texels across placed by its centre, a square of 64 with a clear column through it,
// a 96 x 48 rectangle whose clear padding reaches into it by a texel and a triangle of 80. None is
// opaque throughout; each has an opaque inside. Types 0 to 3 show them, type 4 the game's own
// picture. Answers the sprites the types showed before.
std::vector<double> GiveWallsOverlappingPictures(CInstance* editor)
{
    struct Shape {
        int width, height, originX, originY;
        bool (*inside)(int x, int y, int width, int height);
    };
    const Shape shapes[] = {
        {64, 64, 32, 32, [](int x, int y, int, int) { return std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0) <= 31.0; }},
        {64, 64, 0, 0, [](int x, int, int, int) { return x != 40; }},
        {96, 48, 8, 8, [](int x, int y, int width, int height) { return x > 0 && y > 0 && x < width - 1 && y < height - 1; }},
        {80, 80, 40, 70, [](int x, int y, int, int height) { return std::fabs(x + 0.5 - 40.0) <= (y + 0.5) * 40.0 / height; }},
    };
    constexpr int kPageWidth = 350, kPageHeight = 96;
    std::vector<uint32_t> page(size_t(kPageWidth * kPageHeight), 0x00FFFFFFu);
    int left = 0;
    std::vector<int> lefts;
    for (size_t n = 0; n < std::size(shapes); ++n) {
        const Shape& shape = shapes[n];
        lefts.push_back(left);
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                if (shape.inside(x, y, shape.width, shape.height))
                    page[size_t(y * kPageWidth + left + x)] = 0xFF000000u | (0x3050A0u * uint32_t(n + 1) + uint32_t(x * 3 + y * 5));
        left += shape.width + 2;
    }
    const int32_t texture = Texture_CreateFromPixels(kPageWidth, kPageHeight, reinterpret_cast<const uint8_t*>(page.data()),
                                                     page.size() * 4);
    std::vector<double> before;
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    for (size_t n = 0; n < std::size(shapes); ++n) {
        const Shape& shape = shapes[n];
        std::vector<uint32_t> pixels(size_t(shape.width * shape.height));
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) pixels[size_t(y * shape.width + x)] = page[size_t(y * kPageWidth + lefts[n] + x)];
        const int32_t sprite = Sprite_CreateEmpty();
        CSprite& made = *Sprite_Get(sprite);
        made.LoadFromPixels(pixels.data(), shape.width, shape.height, settings);
        const auto width = int16_t(shape.width), height = int16_t(shape.height);
        made.pageEntries = {{int16_t(lefts[n]), 0, width, height, 0, 0, width, height, width, height, int16_t(texture)}};
        made.originX = shape.originX;
        made.originY = shape.originY;
        before.push_back(Cell_ElementReal(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(n))));
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(n)), double(sprite));
    }
    return before;
}

// A whole layer of walls larger than their cells with clear parts, in four groups, drawn over pixels
// not known: each wall is drawn only where the opaque insides of later walls do not paint over it,
// in pieces whose sides lie on pixel borders, and the picture stays that of every wall drawn whole.
// Again through views moved by whole pixels (the pieces still lie on pixel borders, one of them
// turned upside down), by a fraction of a pixel and with the texture filtered (walls drawn whole).
void OverlappingWallLayerGivesThePictureOfEveryWallDrawn(GameChild& game, CInstance* editor)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800, kColumns = 16, kRows = 10;
    const std::vector<double> pictures = GiveWallsOverlappingPictures(editor);
    const int groups = int(Var(editor, slot::max_groups));
    const int used[] = {0, 4, 9, groups - 1};
    for (int g : used)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, g, column, row, (column + 3 * row + 2 * g) % 4);
    struct View {
        const char* label;
        double left, top, width, height;
        bool linear;
    };
    const View views[] = {
        {"overlapping walls", 0.0, 0.0, 0.0, 0.0, false},
        {"overlapping walls, view moved by whole pixels", -23.0, 17.0, kWidthShown, kHeightShown, false},
        {"overlapping walls, view moved by whole pixels, upside down", 11.0, kHeightShown - 5.0, kWidthShown, -kHeightShown, false},
        {"overlapping walls, view moved by a fraction of a pixel", -23.25, 17.5, kWidthShown, kHeightShown, false},
        {"overlapping walls, filtered", 0.0, 0.0, 0.0, 0.0, true},
    };
    const bool filtering = GpuStates().GetSamplerState(0, kSamplerMagFilter) == 0;
    for (const View& view : views) {
        const std::string label = view.label;
        const auto setUp = [&] {
            game_test::CallNamed(editor, "draw_set_halign", 0);
            game_test::CallNamed(editor, "draw_set_valign", 0);
            game_test::CallNamed(editor, "texture_set_interpolation", view.linear ? 1 : 0);
            if (view.width != 0.0) game_test::CallNamed(editor, "d3d_set_projection_ortho", view.left, view.top, view.width, view.height, 0);
        };
        Picture drawn(editor, kWidthShown, kHeightShown), expected(editor, kWidthShown, kHeightShown);
        InFrame([&] {
            drawn.Draw([&] {
                setUp();
                // Something drawn first, so that the pixels under the walls are not known.
                game_test::CallNamed(editor, "draw_point", -5, -5);
                ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
            });
        });
        expected.Draw([&] {
            setUp();
            DrawEveryWall(editor);
        });
        game.Check(expected.Lit({0, 0, kWidthShown, kHeightShown}) > 0, label + ": walls drawn");
        game.CheckEqual(DifferingPixels(drawn, expected, kWidthShown, kHeightShown), 0, label + ": pixels unlike every wall drawn");
    }
    game_test::CallNamed(editor, "texture_set_interpolation", filtering ? 1 : 0);
    for (int g : used)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) SetCell(GroupOf(editor, 0, g), slot::rect_active, column, row, 0.0);
    for (size_t picture = 0; picture < pictures.size(); ++picture)
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(picture)), pictures[picture]);
}

// A layer of walls larger than their cells with clear parts (so that walls overlap their neighbours
// and show those under them) in three groups, edited frame after frame as a player edits: each
// frame after an edit draws again only around it, and gives the picture of every wall drawn.
void EditsOfAFullWallLayerAreDrawnAgainAroundThem(GameChild& game, CInstance* editor)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800, kColumns = 14, kRows = 9;
    const std::vector<double> pictures = GiveWallsOverlappingPictures(editor);
    const int groups = int(Var(editor, slot::max_groups));
    const int used[] = {0, 7, groups - 1};
    for (int g : used)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, g, column, row, (column + 2 * row + g) % 5);
    const double first = GroupOf(editor, 0, 0), last = GroupOf(editor, 0, groups - 1);
    struct Edit {
        const char* label;
        std::function<void()> make;
        bool within;   // drawn again only around it
    };
    const double movedX = CellOf(last, slot::xx, 6, 4);
    const Edit edits[] = {
        {"nothing changed", [] {}, false},
        {"a wall of the last group taken away", [&] { SetCell(last, slot::rect_active, 6, 4, 0.0); }, true},
        {"placed again", [&] { SetCell(last, slot::rect_active, 6, 4, 1.0); }, true},
        {"a wall under the others given another picture", [&] { SetCell(first, slot::type, 7, 5, 0.0); }, true},
        {"a wall moved a fraction of a pixel", [&] { SetCell(last, slot::xx, 6, 4, movedX + 0.37); }, true},
        {"two walls apart taken away", [&] {
             SetCell(last, slot::rect_active, 1, 1, 0.0);
             SetCell(first, slot::rect_active, 3, 2, 0.0);
         }, true},
        {"a wall placed in an empty group", [&] { PlaceWall(editor, 0, 3, 2, 6, 3.0); }, true},
        {"a wall's place given as text", [&] { SetCellText(last, slot::xx, 6, 4, movedX + 2.0); }, true},
    };
    const auto setUp = [&] {
        game_test::CallNamed(editor, "draw_set_halign", 0);
        game_test::CallNamed(editor, "draw_set_valign", 0);
    };
    Picture drawn(editor, kWidthShown, kHeightShown), expected(editor, kWidthShown, kHeightShown);
    const auto drawFrame = [&] {
        InFrame([&] {
            drawn.Draw([&] {
                setUp();
                ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
            });
        });
    };
    // The first frame also makes the pictures' textures (their opacity is read anew after it).
    drawFrame();
    drawFrame();
    for (const Edit& edit : edits) {
        const std::string label = std::string("wall layer edited: ") + edit.label;
        edit.make();
        const uint64_t within = KeptPixels_State().drawnWithin, putBack = KeptPixels_State().putBack;
        drawFrame();
        expected.Draw([&] {
            setUp();
            DrawEveryWall(editor);
        });
        game.CheckEqual(KeptPixels_State().drawnWithin - within, uint64_t(edit.within ? 1 : 0), label + ": drawn again around it");
        game.CheckEqual(KeptPixels_State().putBack - putBack, uint64_t(edit.within ? 0 : 1), label + ": put back");
        game.Check(expected.Lit({0, 0, kWidthShown, kHeightShown}) > 0, label + ": walls drawn");
        game.CheckEqual(DifferingPixels(drawn, expected, kWidthShown, kHeightShown), 0, label + ": pixels unlike every wall drawn");
    }
    for (size_t picture = 0; picture < pictures.size(); ++picture)
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(picture)), pictures[picture]);
    SetCell(last, slot::xx, 6, 4, movedX);
    for (int g : {0, 3, 7, groups - 1})
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) SetCell(GroupOf(editor, 0, g), slot::rect_active, column, row, 0.0);
}

// The walls do not follow from the current group; only the panel's text does, so a change of
// group is drawn again within the panel's old and new text alone, over the walls and grid there.
void GroupChangesOfAnActiveWallEditorAreDrawnAgainInThePanel(GameChild& game, CInstance* editor)
{
    constexpr int kWidthShown = 1400, kHeightShown = 800, kColumns = 14, kRows = 9;
    const std::vector<double> pictures = GiveWallsOverlappingPictures(editor);
    const int groups = int(Var(editor, slot::max_groups));
    for (int g : {0, groups - 1})
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, g, column, row, (column + 2 * row + g) % 5);
    for (int g = 0; g < groups; ++g) {
        Target_SetReal(GroupOf(editor, 0, g), slot::delay, g == 2 ? 10.0 : 10.0 * g);
        Target_SetReal(GroupOf(editor, 0, g), slot::subgroup, 0.0);
    }
    SetVar(editor, slot::active, 1.0);
    SetVar(editor, slot::grid, 1.0);
    const auto current = [](int g) { return [g] { SetGlobal(global::editor_currentgroup, g); }; };
    struct Change {
        const char* label;
        std::function<void()> make;
        bool within;   // drawn again only in the panel (and around the edit)
    };
    const Change changes[] = {
        {"nothing changed", [] {}, false},
        {"the next group, another delay", current(1), true},
        {"a group of the same settings", current(2), false},
        {"a group with its subgroup on", [&] {
             Target_SetReal(GroupOf(editor, 0, 3), slot::subgroup, 1.0);
             SetGlobal(global::editor_currentgroup, 3);
         }, true},
        {"a delay of more digits", current(groups - 1), true},
        {"the enemy editor made active", [&] { Target_SetReal(Var(editor, slot::enemy_editor), slot::active, 1.0); }, true},
        {"another group and a wall taken away in one frame", [&] {
             Target_SetReal(Var(editor, slot::enemy_editor), slot::active, 0.0);
             SetGlobal(global::editor_currentgroup, 0);
             SetCell(GroupOf(editor, 0, groups - 1), slot::rect_active, 6, 4, 0.0);
         }, true},
    };
    Target_SetReal(GroupOf(editor, 0, groups - 1), slot::delay, 123456.25);
    const auto setUp = [&] {
        game_test::CallNamed(editor, "draw_set_halign", 0);
        game_test::CallNamed(editor, "draw_set_valign", 0);
    };
    Picture drawn(editor, kWidthShown, kHeightShown);
    // The picture drawn in full after this change and after the one before.
    Picture expected[2] = {Picture(editor, kWidthShown, kHeightShown), Picture(editor, kWidthShown, kHeightShown)};
    const auto drawFrame = [&] {
        InFrame([&] {
            drawn.Draw([&] {
                setUp();
                ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
            });
        });
    };
    drawFrame();
    drawFrame();
    int now = 0;
    for (const Change& change : changes) {
        const std::string label = std::string("active wall editor: ") + change.label;
        change.make();
        const uint64_t within = KeptPixels_State().drawnWithin, putBack = KeptPixels_State().putBack;
        drawFrame();
        game.CheckEqual(KeptPixels_State().drawnWithin - within, uint64_t(change.within ? 1 : 0), label + ": drawn again within");
        game.CheckEqual(KeptPixels_State().putBack - putBack, uint64_t(change.within ? 0 : 1), label + ": put back");
        // The same draw event over pixels not known draws all of it.
        now = 1 - now;
        expected[now].Draw([&] {
            game_test::CallNamed(editor, "draw_point", -5, -5);
            setUp();
            ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
        });
        game.CheckEqual(DifferingPixels(drawn, expected[now], kWidthShown, kHeightShown), 0, label + ": pixels unlike drawing all of it");
        if (&change != &changes[0])
            game.CheckEqual(DifferingPixels(expected[now], expected[1 - now], kWidthShown, kHeightShown) > 0, change.within,
                            label + ": the picture changed");
    }
    for (size_t picture = 0; picture < pictures.size(); ++picture)
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(picture)), pictures[picture]);
    for (int g = 0; g < groups; ++g) {
        Target_SetReal(GroupOf(editor, 0, g), slot::delay, 0.0);
        Target_SetReal(GroupOf(editor, 0, g), slot::subgroup, 0.0);
    }
    for (int g : {0, groups - 1})
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) SetCell(GroupOf(editor, 0, g), slot::rect_active, column, row, 0.0);
    SetVar(editor, slot::active, 0.0);
    SetGlobal(global::editor_currentgroup, 0);
}

void TrianglesGridAndNoteOfTheTriangleEditors(GameChild& game)
{
    SaveFolder folder("editor_drawing_triangles");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance* vertical = editors.triangle;
    CInstance* rotated = editors.rotated;
    if (!vertical || !rotated) return;
    std::unique_ptr<Picture> shown;
    auto draw = [&](CInstance* editor) {
        shown = std::make_unique<Picture>(editor, 1400, 800);
        shown->Draw([&] {
            game_test::CallNamed(editor, "draw_set_halign", 0);
            game_test::CallNamed(editor, "draw_set_valign", 0);
            if (editor == vertical) ksl_Object_obj_triangle_editor_Draw_0(editor, editor);
            else ksl_Object_obj_triangle_editor_90rotate_Draw_0(editor, editor);
        });
    };
    auto picture = [&]() -> const Picture& { return *shown; };
    // An up triangle of group 5 at [3, 2] (apex (120.7, 80.5)), a left triangle of the rotated editor.
    SetCell(GroupOf(vertical, 0, 5), slot::triangle_pointup_active, 3, 2, 1.0);
    SetCell(GroupOf(vertical, 1, 5), slot::triangle_pointup_active, 10, 10, 1.0);
    draw(vertical);
    game.Check(picture().Lit({112, 100, 130, 118}) > 0, "the up triangle below its apex");
    game.CheckEqual(picture().Lit({100, 60, 140, 78}), 0, "nothing above its apex");
    game.CheckEqual(picture().Lit({380, 400, 440, 450}), 0, "the triangle of layer 1 is not drawn");
    game.CheckEqual(picture().Lit({600, 30, 1300, 50}), 0, "no grid while inactive");
    SetVar(vertical, slot::active, 1.0);
    draw(vertical);
    const double white = 16777215.0;
    game.Check(LitNear(picture(), 800, 40, false, white), "a white grid line once a triangle was drawn");
    SetCell(GroupOf(vertical, 0, 5), slot::triangle_pointup_active, 3, 2, 0.0);
    draw(vertical);
    game.Check(LitNear(picture(), 800, 40, false) && !LitNear(picture(), 800, 40, false, white), "the grid line in the walls' colour otherwise");
    SetVar(vertical, slot::grid, 0.0);
    draw(vertical);
    game.Check(!LitNear(picture(), 800, 40, false), "no grid with the grid off");
    SetVar(vertical, slot::grid, 1.0);
    SetVar(vertical, slot::active, 0.0);

    SetCell(GroupOf(rotated, 0, 2), slot::triangle_left_active, 2, 2, 1.0);
    SetVar(rotated, slot::active, 1.0);
    SetGlobal(global::global_blend_mode, 1.0);
    draw(rotated);
    game.Check(picture().Lit({90, 76, 115, 86}) > 0, "the left triangle right of its apex");
    game.Check(LitNear(picture(), 161, 500, true), "a vertical grid line at 4 pitches");
    game.CheckEqual(picture().Lit({500, 300, 520, 500}), 0, "no horizontal lines");
    SetVar(rotated, slot::active, 0.0);
    SetGlobal(global::global_blend_mode, 0.0);

    const DrawnKind(&upDown)[2] = kUpDownKinds;
    const DrawnKind(&leftRight)[2] = kLeftRightKinds;
    OverlappingGroupsGiveThePictureOfEveryTriangleDrawn(game, vertical, upDown, "up/down editor");
    OverlappingGroupsGiveThePictureOfEveryTriangleDrawn(game, rotated, leftRight, "rotated editor");
    FullLayerGivesThePictureOfEveryNumberDrawn(game, vertical, upDown, "full up/down layer");
    FullLayerGivesThePictureOfEveryNumberDrawn(game, rotated, leftRight, "full rotated layer");
}

// The wall editor and the two triangle editors drawn one after another over a fresh clear, as
// the room draws them frame after frame, the up/down editor active with its grid and subgroup note:
// a frame like the one before hands the device no drawing (all three pictures are put back, each
// over the one before it); with a wall moved the walls are drawn again and, over their new pixels,
// both triangle editors too. Each picture is that of the same events drawn over pixels not known
// (after a point drawn off the surface), which draw everything. The up/down editor's grid and note
// are a block of their own after its layer: with the editor made inactive and active again (F1)
// its layer is put back both times, and the grid and note put back once kept.
void EditorsDrawnInTurnAreKeptTogether(GameChild& game)
{
    SaveFolder folder("editor_drawing_kept");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance *walls = editors.rectangle, *upDown = editors.triangle, *rotated = editors.rotated;
    if (!walls || !upDown || !rotated) return;
    for (int column = 2; column < 8; ++column) {
        PlaceWall(walls, 0, 1, column, 3, column % 3);
        SetCell(GroupOf(upDown, 0, 2), slot::triangle_pointup_active, column, 4, 1.0);
        SetCell(GroupOf(rotated, 0, 3), slot::triangle_left_active, column, 5, 1.0);
    }
    SetVar(upDown, slot::active, 1.0);
    SetVar(upDown, slot::grid, 1.0);
    Target_SetReal(GroupOf(upDown, 0, 0), slot::subgroup, 1.0);
    SetVar(upDown, slot::current_subgroup_master, 3.0);
    constexpr int kWidthShown = 1400, kHeightShown = 800;
    const auto frame = [&](Picture& picture, int64_t (&draws)[3], bool overUnknown) {
        InFrame([&] {
            picture.Draw([&] {
            game_test::CallNamed(walls, "draw_set_halign", 0);
            game_test::CallNamed(walls, "draw_set_valign", 0);
            if (overUnknown) game_test::CallNamed(walls, "draw_point", -5, -5);
            draws[0] = DrawsOf([&] { ksl_Object_obj_rectangle_editor_Draw_0(walls, walls); });
            draws[1] = DrawsOf([&] { ksl_Object_obj_triangle_editor_Draw_0(upDown, upDown); });
            draws[2] = DrawsOf([&] { ksl_Object_obj_triangle_editor_90rotate_Draw_0(rotated, rotated); });
            });
        });
    };
    Picture first(walls, kWidthShown, kHeightShown), again(walls, kWidthShown, kHeightShown), expected(walls, kWidthShown, kHeightShown);
    int64_t firstDraws[3] = {}, againDraws[3] = {-1, -1, -1}, expectedDraws[3] = {};
    // The first frame also makes the textures its pictures are drawn from (which leaves what lies
    // under the editors unknown), the second keeps what they draw.
    frame(first, firstDraws, false);
    frame(first, firstDraws, false);
    frame(again, againDraws, false);
    frame(expected, expectedDraws, true);
    const char* names[3] = {"walls", "up/down triangles", "rotated triangles"};
    for (int n = 0; n < 3; ++n) {
        game.Check(firstDraws[n] > 0 && expectedDraws[n] > 0, std::string(names[n]) + " drawn in the second frame and over unknown pixels");
        game.CheckEqual(againDraws[n], int64_t(0), std::string(names[n]) + " put back in the frame after");
    }
    game.Check(again.Lit({25, 40, 200, 66}) > 0, "the subgroup note put back");
    game.CheckEqual(DifferingPixels(again, expected, kWidthShown, kHeightShown), 0, "three editors put back: pixels unlike drawing them");
    const double movedX = CellOf(GroupOf(walls, 0, 1), slot::xx, 4, 3);
    SetCell(GroupOf(walls, 0, 1), slot::xx, 4, 3, movedX + 5.0);
    int64_t movedDraws[3] = {};
    const uint64_t within = KeptPixels_State().drawnWithin;
    frame(again, movedDraws, false);
    frame(expected, expectedDraws, true);
    // The walls are drawn again around the moved wall and, over their new pixels there, both
    // triangle editors too (the up/down one's layer, then its grid and note): each puts its
    // picture back elsewhere.
    game.Check(movedDraws[0] > 0, "walls drawn again around the moved wall");
    game.CheckEqual(KeptPixels_State().drawnWithin - within, uint64_t(4), "the three editors drawn again only around the moved wall");
    game.CheckEqual(DifferingPixels(again, expected, kWidthShown, kHeightShown), 0, "a wall moved: pixels unlike drawing them");
    SetCell(GroupOf(walls, 0, 1), slot::xx, 4, 3, movedX);

    // F1 on the up/down editor and again: its grid and note go and come back over its layer's
    // picture put back (the rotated editor after them is drawn again over the pixels they changed).
    int64_t settledDraws[3] = {};
    frame(again, settledDraws, false);
    for (const double active : {0.0, 1.0}) {
        SetVar(upDown, slot::active, active);
        int64_t toggledDraws[3] = {-1, -1, -1};
        frame(again, toggledDraws, false);
        frame(expected, expectedDraws, true);
        const std::string label = active > 0.0 ? "the up/down editor made active again" : "the up/down editor made inactive";
        game.CheckEqual(toggledDraws[1], int64_t(0), label + ": its layer put back, its grid and note put back or none");
        game.Check(toggledDraws[2] > 0, label + ": the rotated editor drawn again over the grid's change");
        game.CheckEqual(DifferingPixels(again, expected, kWidthShown, kHeightShown), 0, label + ": pixels unlike drawing them");
    }

    // The room's own frames: its clear and the three editors' draw events, each put back frame
    // after frame once the first frames have drawn and kept them.
    GameState_Get().drawEnabled = 1;
    game.RunFrames(2);
    const uint64_t before = KeptPixels_State().putBack;
    game.RunFrames(1);
    game.CheckEqual(KeptPixels_State().putBack - before, uint64_t(4),
                    "the room's frame put back the three editors' pictures (and the up/down editor's grid and note)");
    GameState_Get().drawEnabled = 0;
    Target_SetReal(GroupOf(upDown, 0, 0), slot::subgroup, 0.0);
    SetVar(upDown, slot::active, 0.0);
}

// Each placed wall's turn of the loops sets the numbers' font and white: the event leaves them so
// whether its layer is drawn in turn, in passes over pixels not known, put back or drawn again
// around an edit, and leaves the font as it found it and the walls' colour when no wall is placed.
void WallLoopsLeaveTheirFontAndColour(GameChild& game, CInstance* editor)
{
    constexpr int kColumns = 20, kRows = 12;
    const int groups = int(Var(editor, slot::max_groups));
    const double wallColour = Global(global::first_colour + palette::wallColor);
    struct Frame {
        const char* label;
        std::function<void()> before;
        bool walls, overUnknown;
    };
    const auto clearLayer = [&] {
        for (int g = 0; g < groups; ++g)
            for (int column = 0; column < int(std::ceil(Var(editor, slot::num_of_rect_wide))); ++column)
                for (int row = 0; row < int(std::ceil(Var(editor, slot::num_of_rect_high))); ++row)
                    SetCell(GroupOf(editor, 0, g), slot::rect_active, column, row, 0.0);
    };
    const Frame frames[] = {
        {"no wall placed", clearLayer, false, false},
        {"whole layer over pixels not known", [&] {
             for (int g : {0, groups - 1})
                 for (int column = 0; column < kColumns; ++column)
                     for (int row = 0; row < kRows; ++row) PlaceWall(editor, 0, g, column, row, (column + row) % 3);
         }, true, true},
        {"whole layer", [] {}, true, false},
        {"put back", [] {}, true, false},
        {"drawn again around an edit", [&] { SetCell(GroupOf(editor, 0, groups - 1), slot::rect_active, 3, 4, 0.0); }, true, false},
        {"put back again", [] {}, true, false},
    };
    SetVar(editor, slot::active, 0.0);
    Picture shown(editor, 1400, 800);
    uint64_t putBack = KeptPixels_State().putBack, within = KeptPixels_State().drawnWithin;
    for (const Frame& frame : frames) {
        const std::string label = std::string("wall editor, ") + frame.label;
        frame.before();
        int32_t font = -1;
        uint32_t colour = 0;
        InFrame([&] {
            shown.Draw([&] {
                game_test::CallNamed(editor, "draw_set_halign", 0);
                game_test::CallNamed(editor, "draw_set_valign", 0);
                game_test::CallNamed(editor, "draw_set_font", game_font::font_arial16);
                game_test::CallNamed(editor, "draw_set_colour", 255);
                if (frame.overUnknown) game_test::CallNamed(editor, "draw_point", -5, -5);
                ksl_Object_obj_rectangle_editor_Draw_0(editor, editor);
                font = TextState_Get().font;
                colour = uint32_t(game_test::CallNamed(editor, "draw_get_colour").Real());
            });
        });
        game.CheckEqual(font, frame.walls ? int32_t(game_font::font_arial10) : int32_t(game_font::font_arial16), label + ": the font left");
        game.CheckEqual(colour, frame.walls ? 16777215u : uint32_t(wallColour), label + ": the colour left");
    }
    game.Check(KeptPixels_State().putBack - putBack >= 2, "wall editor: the layer put back");
    game.Check(KeptPixels_State().drawnWithin - within >= 1, "wall editor: the layer drawn again around the edit");
    clearLayer();
}

// One game started for all of them: each part enters the editor room afresh.
TEST(EditorDrawing, WallsAndTriangles)
{
    ExpectInGameChild([](GameChild& game) {
        WallsGridAndPanelOfTheWallEditor(game);
        TrianglesGridAndNoteOfTheTriangleEditors(game);
        EditorsDrawnInTurnAreKeptTogether(game);
    });
}

}  // namespace
