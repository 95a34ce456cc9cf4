// Each triangle editor's draw event over a full current layer: 16 groups with every triangle of
// both kinds placed (576 cells in the up/down editor, 702 in the rotated one), each frame on the
// offscreen GL device, vs a draw event that does nothing in the same kind of frame; each row also
// counts the draws a frame hands to the device and the CPU time of all the process's threads per
// frame (cpu_ms: the software rasteriser's threads included, which on a busy machine is steadier
// than the wall time). A frame's budget at 60 frames a second is 16.7 ms. Only the last group's
// triangles are drawn (each earlier one lies under an identical later one), and of the 18,432
// group numbers only those the later triangles do not paint over for certain (a frame hands the
// device some 10,500-13,700 triangles instead of 52,000: the numbers left lie under the triangles
// but too near an edge to be sure, where two triangles meet without sharing the very same corners,
// or past the last row); the triangles go in passes of their own
// without blending, the numbers in passes between them, some 20 draws, and the plan of what to
// leave out is kept while the layer and the view stay as they are. The enemy editor's draw at current layer 15, which looks at every cell of every
// group of the 16 layers (16 x 16 x 920) in every frame for turrets to draw, against the same
// baseline; the world has no sprites, so its cells stay empty and the figure is the cost of the
// visit (0.7-1.5 ms on one CPU of the shared machine, in Release; 2.5-3.5 ms while the cells were
// walked across the columns, row by row, which misses the cache on most cells: each array's cells
// are now looked at column by column first, as they lie in memory). The wall
// editor's draw event over a full current layer: every cell of the 16 groups holds a wall (40 x 23
// cells of 32 pixels), each drawn as its type's sprite with its group number; the world has no
// sprites of its own, so the bench gives the editor's wall pictures 19 opaque 32 x 32 sprites on one
// texture page, as the game data's share pages (the first and last lie beside the page's clear
// padding, which linear filtering may reach, so they do not count as opaque). A wall under a later
// opaque wall of the same quad is not drawn, nor a number later opaque walls paint over; what is
// left goes in passes of walls and of numbers (walls of a pass all opaque without blending): some
// 6,500 triangles in about 7 draws, instead of 16 layers of walls over the whole room (some 15
// million blended pixels) and a change of texture between every two of 29,000 draws.
// The same layer of the game's own wall pictures (their sizes, origins and shapes: most 64 pixels
// over cells of 32, many with clear parts, up to 320 pixels square) draws every group's walls over
// each other and over their neighbours (seconds a frame drawn whole). A whole-layer frame cuts each
// wall left to the pieces (rectangles on pixel borders, the texels one to one on the pixels and
// sampled at the nearest, as the game samples them) that the opaque insides of later walls do not
// paint over: some 3,400 triangles in about 60 draws.
// Each frame draws as the room does, into a surface standing for the application surface, cleared
// with the room's colour; a layer drawn the same as in the frame before over the same pixels is not
// drawn again: the picture it left is put back by one copy (graphics/kept_pixels.h), so a still
// frame of any editor costs its draw event's visit of the layer and a copy. Warm frames: the first,
// the one whose picture is kept and the first put back. None may allocate once warm.
//
// A frame after an edit (the "one edit a frame" rows: a cell of the last group placed or taken away,
// a cell further on each frame, as a player painting with the button held) is drawn again only
// around the edit: the picture is put back elsewhere and the walls, triangles and numbers touching
// the edit's pixels are drawn there, less those that later opaque drawing (or the opaque insides of
// later walls' pictures) paints over there. The "whole layer drawn" rows draw the layer each frame
// over pixels not known (the first frame of a layer shown, or of a view moved), with the plan of
// what to leave out kept.
//
// The "made active and inactive" rows (F1 each frame, as F1 and F2 between editors do) change only
// what the triangle editor draws after its layer, the grid: the layer's picture is put back and the
// grid drawn over it, or put back too, as a block of its own.
//
// Every row's goal is a frame within 16.7 ms, on 4 CPUs (taskset -c 11-14): the software
// rasteriser runs a thread for each CPU the process may run on (none of its own on one CPU, where
// the draw event's thread rasterises too), so a whole-layer frame's wall time depends on how many
// it gets, while its cpu_ms grows a little with each thread. Whole layer drawn, wall ms / cpu_ms on
// the shared machine (load about 16, medians of 3), on 1, 2 and 4 CPUs: up/down triangle editor
// 17.8 / 17.8, 15.8 / 23.1, 14.5 / 25.0; rotated 17.2 / 17.2, 12.9 / 19.4, 11.7 / 21.2; wall editor
// 15.5 / 15.5, 14.5 / 19.4, 11.1 / 19.5; the game's wall pictures 19.0 / 19.0, 14.9 / 22.2,
// 12.1 / 23.0. Of a whole-layer frame on one CPU the rasteriser takes about five sixths, the draw
// event's visit and planning the rest; on a machine busy elsewhere the 4-CPU wall times swing by
// half again. With the device's pictures stored blue first (graphics/gl/gl_textures.cpp), wall ms
// before / after, medians of 3 runs taken in turn (taskset -c 12, 12-13, 11-14): up/down triangle
// editor 21.2 / 16.7, 16.9 / 14.7, 13.7 / 11.8; rotated 18.0 / 14.9, 13.4 / 11.7, 11.7 / 9.4; wall
// editor 15.1 / 11.7, 12.7 / 8.3, 10.1 / 8.6; the game's wall pictures 18.9 / 13.5, 15.1 / 11.7,
// 12.9 / 8.7.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "editor_world.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/kept_pixels.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "support/bench_support.h"
#include "support/gl_bench_device.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

namespace slot = instance_slot;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

// Every triangle of both kinds of every group of layer 0.
void FillLayer(CInstance* editor, int32_t first, int32_t second)
{
    const int32_t columns = int32_t(std::ceil(Self_Real(editor, slot::num_of_triangles_wide)));
    const int32_t rows = int32_t(std::ceil(Self_Real(editor, slot::num_of_triangles_high)));
    const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, 0));
    for (int32_t g = 0; g < 16; ++g) {
        const double group = Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real();
        for (int32_t column = 0; column < columns; ++column)
            for (int32_t row = 0; row < rows; ++row)
                for (int32_t array : {first, second}) Target_SetReal(group, array, 1.0, ArrayIndex_Pack(column, row));
    }
}

// Every cell of every group of layer 0 holds a wall, the types taken in turn.
void FillWalls(CInstance* editor, int32_t types)
{
    const int32_t columns = int32_t(std::ceil(Self_Real(editor, slot::num_of_rect_wide)));
    const int32_t rows = int32_t(std::ceil(Self_Real(editor, slot::num_of_rect_high)));
    const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, 0));
    for (int32_t g = 0; g < 16; ++g) {
        const double group = Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real();
        for (int32_t column = 0; column < columns; ++column)
            for (int32_t row = 0; row < rows; ++row) {
                Target_SetReal(group, slot::rect_active, 1.0, ArrayIndex_Pack(column, row));
                Target_SetReal(group, slot::type, double((column + row + g) % types), ArrayIndex_Pack(column, row));
            }
    }
}

constexpr int32_t kWallSide = 32;
constexpr int32_t kWallPictures = 19;

// The wall pictures: opaque squares of their own colour with a darker rim, side by side on one
// texture page; the editor's picture of type t becomes sprite t's.
void MakeWallPictures(CInstance* editor)
{
    std::vector<uint32_t> page(size_t(kWallSide * kWallSide * kWallPictures));
    for (int32_t picture = 0; picture < kWallPictures; ++picture) {
        const uint32_t colour = 0xFF000000u | (uint32_t(picture + 1) * 2654435761u >> 8);
        for (int32_t y = 0; y < kWallSide; ++y)
            for (int32_t x = 0; x < kWallSide; ++x) {
                const bool rim = x < 2 || y < 2 || x >= kWallSide - 2 || y >= kWallSide - 2;
                page[size_t(y * kWallSide * kWallPictures + picture * kWallSide + x)] = rim ? (colour >> 1 & 0xFF7F7F7Fu) | 0xFF000000u : colour;
            }
    }
    const int32_t texture = Texture_CreateFromPixels(kWallSide * kWallPictures, kWallSide,
                                                     reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4);
    const auto side = int16_t(kWallSide);
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    for (int32_t picture = 0; picture < kWallPictures; ++picture) {
        const int32_t sprite = Sprite_CreateEmpty();
        CSprite& made = *Sprite_Get(sprite);
        made.LoadFromPixels(page.data(), kWallSide, kWallSide, settings);
        made.frameEntries = {uint32_t(picture + 1)};
        made.pageEntries = {{int16_t(picture * kWallSide), 0, side, side, 0, 0, side, side, side, side, int16_t(texture)}};
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, picture), double(sprite));
    }
}

// The game's wall pictures as its sprites describe them, types 0 to 18: size, origin and shape
// (filled, a disc, or a triangle standing on its base), each in a colour of its own with a darker
// rim; most are 64 pixels wide over cells of 32, and many have clear parts, so a full layer of them
// draws every group's walls over each other and over their neighbours.
struct GamePicture {
    int16_t width, height, originX, originY;
    char shape;   // 'f' filled, 'd' disc, 't' triangle
};
constexpr GamePicture kGamePictures[] = {
    {32, 32, 0, 0, 'f'},     {64, 64, 32, 32, 'd'},   {128, 128, 64, 64, 'd'}, {64, 64, 0, 0, 'f'},  {64, 64, 0, 0, 'f'},
    {64, 64, 0, 0, 'f'},     {64, 64, 0, 0, 'f'},     {64, 64, 0, 0, 'd'},     {64, 64, 0, 0, 'f'},  {223, 193, 111, 129, 't'},
    {64, 64, 0, 0, 'f'},     {64, 64, 0, 0, 'd'},     {64, 64, 0, 0, 'f'},     {320, 320, 160, 160, 'f'},
    {64, 64, 0, 0, 'f'},     {64, 64, 0, 0, 'd'},     {64, 64, 0, 0, 'f'},     {64, 64, 0, 0, 'f'},  {64, 64, 0, 0, 'd'},
};
static_assert(std::size(kGamePictures) == 19);

bool InsideShape(const GamePicture& picture, int32_t x, int32_t y, double inset)
{
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    const double px = x + 0.5, py = y + 0.5;
    switch (picture.shape) {
    case 'd': return std::hypot(px - cx, py - cy) <= std::min(cx, cy) - inset;
    case 't': return py >= inset && py <= picture.height - inset && std::fabs(px - cx) <= py * cx / picture.height - inset;
    default: return px >= inset && py >= inset && px <= picture.width - inset && py <= picture.height - inset;
    }
}

// The pictures side by side in rows on one texture page, two clear texels between them.
void MakeGameWallPictures(CInstance* editor)
{
    constexpr int32_t kPageWidth = 1024, kGap = 2;
    struct Placed {
        int32_t x, y;
    };
    std::vector<Placed> placed;
    int32_t x = 0, y = 0, rowHeight = 0;
    for (const GamePicture& picture : kGamePictures) {
        if (x + picture.width > kPageWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({x, y});
        x += picture.width + kGap;
        rowHeight = std::max(rowHeight, int32_t(picture.height));
    }
    const int32_t pageHeight = y + rowHeight;
    std::vector<uint32_t> page(size_t(kPageWidth) * size_t(pageHeight), 0x00000000u);
    for (size_t n = 0; n < placed.size(); ++n) {
        const GamePicture& picture = kGamePictures[n];
        const uint32_t colour = 0xFF000000u | (uint32_t(n + 1) * 2654435761u >> 8);
        for (int32_t py = 0; py < picture.height; ++py)
            for (int32_t px = 0; px < picture.width; ++px) {
                if (!InsideShape(picture, px, py, 0.0)) continue;
                const bool rim = !InsideShape(picture, px, py, 2.0);
                page[size_t(placed[n].y + py) * kPageWidth + size_t(placed[n].x + px)] =
                    rim ? (colour >> 1 & 0xFF7F7F7Fu) | 0xFF000000u : colour;
            }
    }
    const int32_t texture = Texture_CreateFromPixels(kPageWidth, pageHeight, reinterpret_cast<const uint8_t*>(page.data()),
                                                     page.size() * 4);
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    settings.precise = false;
    for (size_t n = 0; n < placed.size(); ++n) {
        const GamePicture& picture = kGamePictures[n];
        std::vector<uint32_t> pixels(size_t(picture.width) * size_t(picture.height));
        for (int32_t py = 0; py < picture.height; ++py)
            for (int32_t px = 0; px < picture.width; ++px)
                pixels[size_t(py) * size_t(picture.width) + size_t(px)] = page[size_t(placed[n].y + py) * kPageWidth + size_t(placed[n].x + px)];
        const int32_t sprite = Sprite_CreateEmpty();
        CSprite& made = *Sprite_Get(sprite);
        made.LoadFromPixels(pixels.data(), picture.width, picture.height, settings);
        made.originX = picture.originX;
        made.originY = picture.originY;
        made.frameEntries = {uint32_t(n + 1)};
        made.pageEntries = {{int16_t(placed[n].x), int16_t(placed[n].y), picture.width, picture.height, 0, 0, picture.width,
                             picture.height, picture.width, picture.height, int16_t(texture)}};
        Cell_SetElement(Self_Cell(editor, slot::wall_image), ArrayIndex_Pack(0, int32_t(n)), double(sprite));
    }
}

// CPU time of every thread of the process so far.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void EmptyDraw(CInstance* self, CInstance* other) { GameCode code(self, other, "empty draw"); }

// Frames drawn before a row that changes something each frame is timed: the software rasteriser
// makes a variant of its code for each new kind of draw it meets (within some drawing areas first),
// once in the process. The triangle editors' one-edit rows warm up over a whole round of their
// edits instead (see CellToggler::Round).
constexpr int32_t kEditWarmFrames = 48;

// One edit a frame, as a player painting with the button held makes: a cell of the last group
// placed where it was empty or taken away where it was placed, a cell further on each frame.
class CellToggler {
public:
    CellToggler(CInstance* editor, int32_t active, int32_t columnsSlot, int32_t rowsSlot)
        : m_editor(editor),
          m_active(active),
          m_columns(int32_t(std::ceil(Self_Real(editor, columnsSlot)))),
          m_rows(int32_t(std::ceil(Self_Real(editor, rowsSlot))))
    {
        const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, 0));
        m_group = Target_Get(layer, slot::group, ArrayIndex_Pack(0, 15)).Real();
    }
    void Toggle()
    {
        const int32_t cell = int32_t((m_next++ * 37) % (m_columns * m_rows));
        const int64_t index = ArrayIndex_Pack(cell % m_columns, cell / m_columns);
        const bool placed = Real_IsTrue(Target_Get(m_group, m_active, index).Real());
        Target_SetReal(m_group, m_active, placed ? 0.0 : 1.0, index);
    }
    // Frames after which the edits repeat: every cell taken away, then placed again. A triangle
    // editor's frame drawn again within an edit's area hands the device its triangles and numbers
    // in batches that mix untextured and textured triangles, split wherever the batcher's buffer
    // runs out; the rasteriser meets some kinds of draw only a few hundred frames into a round
    // (at a frame that is the same in every run). Its timed frames follow a whole round drawn
    // untimed, so that every kind of draw they hand the rasteriser, and every count the layer's
    // tables grow to, has been met before.
    int32_t Round() const { return 2 * m_columns * m_rows; }
    // The editor made active where it was inactive, or inactive (F1).
    void ToggleEditor()
    {
        Cell_Set(Self_Cell(m_editor, slot::active), Real_IsTrue(Self_Real(m_editor, slot::active)) ? 0.0 : 1.0);
    }

private:
    CInstance* m_editor;
    int32_t m_active, m_columns, m_rows;
    double m_group = 0.0;
    int64_t m_next = 0;
};

// The level editor room's colour, as the room clears its application surface with it.
constexpr uint32_t kRoomColour = 0xFF808040u;   // 64, 128, 128 as 0xAABBGGRR

// Each frame draws as the room does: into a surface of the room's size standing for the
// application surface, cleared with the room's colour. Also reports the draws and triangles
// handed to the device in a frame of the draw event.
template <typename DrawFrame>
void TimeFrames(benchmark::State& state, DrawFrame drawFrame, int32_t warmFrames = 3)
{
    const int32_t surface = Surface_Create(kWidth, kHeight, -1);
    int64_t draws = 0, triangles = 0;
    const auto counted = [&] {
        Surface_SetTarget(0, surface);
        GR_D3D_Clear(kRoomColour, 1.0f, 0, 7);
        const int64_t before = Batcher_State().drawsThisFrame, trianglesBefore = Batcher_State().trianglesThisFrame;
        drawFrame();
        GraphicsFlush();
        draws = Batcher_State().drawsThisFrame - before;
        triangles = Batcher_State().trianglesThisFrame - trianglesBefore;
        Surface_ResetTarget();
    };
    bench::DrawFrames(warmFrames, counted);
    const double cpuBefore = ProcessCpuSeconds();
    const uint64_t withinBefore = KeptPixels_State().drawnWithin, putBackBefore = KeptPixels_State().putBack;
    bench::TimeGlFrames(state, counted);
    // Frames whose editor picture was put back whole or drawn again only where an edit changed it.
    state.counters["put_back"] = double(KeptPixels_State().putBack - putBackBefore);
    state.counters["within"] = double(KeptPixels_State().drawnWithin - withinBefore);
    state.counters["draws"] = double(draws);
    state.counters["triangles"] = double(triangles);
    // The rasteriser's threads included: on a busy machine the wall time also holds their waits.
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    Surface_Free(surface, true);
}

// How each timed frame meets the layer: as the frame before left it, after one edit (the cell
// toggler's), over pixels not known (a point drawn off the surface before the editor, so that
// nothing is put back), with the editor active and the next group made current (F7/F8), or with
// the editor made active and inactive in turn (F1).
enum class Frames { Still, OneEdit, OverUnknown, NextGroup, EditorToggled };

template <typename DrawEvent>
void TimeEditorFrames(benchmark::State& state, Frames frames, CellToggler& edits, DrawEvent drawEvent,
                      int32_t editWarmFrames = kEditWarmFrames)
{
    switch (frames) {
    case Frames::Still: TimeFrames(state, drawEvent); break;
    case Frames::OneEdit:
        TimeFrames(
            state,
            [&] {
                edits.Toggle();
                drawEvent();
            },
            editWarmFrames);
        break;
    case Frames::OverUnknown:
        TimeFrames(state, [&] {
            Draw_Point(-5.0f, -5.0f);
            drawEvent();
        });
        break;
    case Frames::NextGroup:
        TimeFrames(
            state,
            [&] {
                const double group = Global_Real(global_slot::editor_currentgroup) + 1.0;
                Cell_Set(Global_Cell(global_slot::editor_currentgroup), group < 16.0 ? group : 0.0);
                drawEvent();
            },
            kEditWarmFrames);
        Cell_Set(Global_Cell(global_slot::editor_currentgroup), 0.0);
        break;
    case Frames::EditorToggled:
        TimeFrames(
            state,
            [&] {
                edits.ToggleEditor();
                drawEvent();
            },
            kEditWarmFrames);
        break;
    }
}

// A full layer of the up/down (or rotated) triangle editor.
void TimeTriangleEditor(benchmark::State& state, bool rotated, Frames frames)
{
    auto world = std::make_unique<editor_kit::EditorWorld>();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* editor = rotated ? world->rotated : world->triangle;
    const int32_t first = rotated ? slot::triangle_left_active : slot::triangle_pointup_active;
    FillLayer(editor, first, rotated ? slot::triangle_right_active : slot::triangle_pointdown_active);
    CellToggler edits(editor, first, slot::num_of_triangles_wide, slot::num_of_triangles_high);
    TimeEditorFrames(
        state, frames, edits,
        [&] {
            if (rotated) ksl_Object_obj_triangle_editor_90rotate_Draw_0(editor, editor);
            else ksl_Object_obj_triangle_editor_Draw_0(editor, editor);
        },
        edits.Round());
    bench::StopGlDevice();
}

// A full layer of the wall editor, with opaque pictures or the game's own.
void TimeWallEditor(benchmark::State& state, bool gamePictures, Frames frames)
{
    auto world = std::make_unique<editor_kit::EditorWorld>();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    CInstance* editor = world->rectangle;
    if (gamePictures) MakeGameWallPictures(editor);
    else MakeWallPictures(editor);
    FillWalls(editor, gamePictures ? int32_t(std::size(kGamePictures)) : kWallPictures);
    CellToggler edits(editor, slot::rect_active, slot::num_of_rect_wide, slot::num_of_rect_high);
    if (frames == Frames::NextGroup) {
        // Each group with a delay of its own, so that the panel shows another number each frame.
        Cell_Set(Self_Cell(editor, slot::active), 1.0);
        const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, 0));
        for (int32_t g = 0; g < 16; ++g) Target_SetReal(Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real(), slot::delay, 10.0 * g);
    }
    TimeEditorFrames(state, frames, edits, [&] { ksl_Object_obj_rectangle_editor_Draw_0(editor, editor); });
    SpriteTable_Reset();
    bench::StopGlDevice();
}

void BM_TriangleEditorDraw(benchmark::State& state) { TimeTriangleEditor(state, false, Frames::Still); }
void BM_RotatedTriangleEditorDraw(benchmark::State& state) { TimeTriangleEditor(state, true, Frames::Still); }
void BM_WallEditorDraw(benchmark::State& state) { TimeWallEditor(state, false, Frames::Still); }
void BM_WallEditorDrawGamePictures(benchmark::State& state) { TimeWallEditor(state, true, Frames::Still); }
void BM_TriangleEditorEdit(benchmark::State& state) { TimeTriangleEditor(state, false, Frames::OneEdit); }
void BM_RotatedTriangleEditorEdit(benchmark::State& state) { TimeTriangleEditor(state, true, Frames::OneEdit); }
void BM_WallEditorEdit(benchmark::State& state) { TimeWallEditor(state, false, Frames::OneEdit); }
void BM_WallEditorEditGamePictures(benchmark::State& state) { TimeWallEditor(state, true, Frames::OneEdit); }
void BM_TriangleEditorRedraw(benchmark::State& state) { TimeTriangleEditor(state, false, Frames::OverUnknown); }
void BM_WallEditorNextGroup(benchmark::State& state) { TimeWallEditor(state, false, Frames::NextGroup); }
void BM_WallEditorNextGroupGamePictures(benchmark::State& state) { TimeWallEditor(state, true, Frames::NextGroup); }
void BM_RotatedTriangleEditorRedraw(benchmark::State& state) { TimeTriangleEditor(state, true, Frames::OverUnknown); }
void BM_TriangleEditorToggled(benchmark::State& state) { TimeTriangleEditor(state, false, Frames::EditorToggled); }
void BM_RotatedTriangleEditorToggled(benchmark::State& state) { TimeTriangleEditor(state, true, Frames::EditorToggled); }
void BM_WallEditorRedraw(benchmark::State& state) { TimeWallEditor(state, false, Frames::OverUnknown); }
void BM_WallEditorRedrawGamePictures(benchmark::State& state) { TimeWallEditor(state, true, Frames::OverUnknown); }

void BM_EnemyEditorDraw(benchmark::State& state)
{
    auto world = std::make_unique<editor_kit::EditorWorld>();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    Cell_Set(Global_Cell(global_slot::editor_currentlayer), 15.0);
    TimeFrames(state, [&] { ksl_Object_obj_enemy_editor_grid_Draw_0(world->enemies, world->enemies); });
    Cell_Set(Global_Cell(global_slot::editor_currentlayer), 0.0);
    bench::StopGlDevice();
}

void BM_EmptyDrawEvent(benchmark::State& state)
{
    auto world = std::make_unique<editor_kit::EditorWorld>();
    if (!bench::StartGlDevice(state, kWidth, kHeight)) return;
    TimeFrames(state, [&] {
        EmptyDraw(world->triangle, world->triangle);
        EmptyDraw(world->rotated, world->rotated);
    });
    bench::StopGlDevice();
}

BENCHMARK(BM_TriangleEditorDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedTriangleEditorDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorDrawGamePictures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleEditorEdit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedTriangleEditorEdit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorEdit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorEditGamePictures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleEditorRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedTriangleEditorRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorRedrawGamePictures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorNextGroup)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallEditorNextGroupGamePictures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleEditorToggled)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedTriangleEditorToggled)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemyEditorDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyDrawEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every row's goal: a frame within the budget of 60 frames a second.
constexpr const char* kFrameGoal = "at most 16.7 ms";

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Level editors' draw events against an empty draw event (same run)",
                                  {-40, 12, 4, "ms"}, "", "ms", "baseline");
    const auto row = [&](const char* label, const char* benchmark) {
        table.Row(label, benchmark, "BM_EmptyDrawEvent/manual_time", 1, kFrameGoal);
    };
    row("up/down triangle editor, 16 full groups", "BM_TriangleEditorDraw/manual_time");
    row("rotated triangle editor, 16 full groups", "BM_RotatedTriangleEditorDraw/manual_time");
    row("wall editor, 16 full groups", "BM_WallEditorDraw/manual_time");
    row("wall editor, 16 full groups, the game's pictures", "BM_WallEditorDrawGamePictures/manual_time");
    row("up/down triangle editor, one edit a frame", "BM_TriangleEditorEdit/manual_time");
    row("rotated triangle editor, one edit a frame", "BM_RotatedTriangleEditorEdit/manual_time");
    row("wall editor, one edit a frame", "BM_WallEditorEdit/manual_time");
    row("wall editor, the game's pictures, one edit a frame", "BM_WallEditorEditGamePictures/manual_time");
    row("up/down triangle editor, whole layer drawn", "BM_TriangleEditorRedraw/manual_time");
    row("rotated triangle editor, whole layer drawn", "BM_RotatedTriangleEditorRedraw/manual_time");
    row("wall editor, whole layer drawn", "BM_WallEditorRedraw/manual_time");
    row("wall editor, the game's pictures, whole layer drawn", "BM_WallEditorRedrawGamePictures/manual_time");
    row("wall editor, active, the next group current each frame", "BM_WallEditorNextGroup/manual_time");
    row("wall editor, the game's pictures, active, the next group current each frame",
        "BM_WallEditorNextGroupGamePictures/manual_time");
    row("up/down triangle editor, made active and inactive each frame", "BM_TriangleEditorToggled/manual_time");
    row("rotated triangle editor, made active and inactive each frame", "BM_RotatedTriangleEditorToggled/manual_time");
    row("enemy editor at current layer 15, 16 x 16 groups", "BM_EnemyEditorDraw/manual_time");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
