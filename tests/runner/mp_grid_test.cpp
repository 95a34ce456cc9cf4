/*
 * Calls the grid built-ins by name and checks the cells they block, the routes they write into
 * paths and what they draw. A typical case creates a grid, blocks cells, searches into a path made
 * beforehand, then reads the path's points and the cells back. Grids, paths, data-structure grids
 * and the installed drawer live outside the test objects, so teardown empties them and ids start
 * from 0 in each case. The queue of cells is tested separately, without a grid.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/error_variables.h"

#include "library/ds_grid.h"
#include "library/ds_state.h"
#include "motion_test_support.h"
#include "runner/instances/cell_queue.h"
#include "runner/instances/grid_drawing_service.h"
#include "runner/instances/instance_geometry.h"

using motion_test::Call;
using motion_test::CallReal;
using motion_test::LastErrorHas;
using motion_test::MotionWorld;

namespace {

using Points = std::vector<std::pair<float, float>>;

class MotionGrids : public MotionWorld {
protected:
    // Runs after a failed assertion too. The drawer must be uninstalled here because the one a
    // test installs is a local object that is already gone by now, and the base teardown then
    // frees the paths and grids.
    void TearDown() override
    {
        DataStructures_Get().gridPool.DestroyAll();
        GridDrawing.Install(nullptr);
        MotionWorld::TearDown();
    }

    static int32_t NewGrid(int32_t left, int32_t top, int32_t h, int32_t v, int32_t w, int32_t ht)
    {
        return static_cast<int32_t>(CallReal("mp_grid_create", nullptr, {double(left), double(top), double(h),
                                                                          double(v), double(w), double(ht)}));
    }
    // Gives 1 when a route was written into the path and 0 when there is none. The path must
    // already exist; a missing one raises an error and yields no real result, so that case calls
    // the built-in directly.
    static double PathSearch(int32_t grid, int32_t path, double xs, double ys, double xg, double yg, bool diagonal)
    {
        return CallReal("mp_grid_path", nullptr,
                        {double(grid), double(path), xs, ys, xg, yg, diagonal ? 1.0 : 0.0});
    }
    // Reads the stored points, not the computed ones, so it shows exactly what the search added.
    // The path is dereferenced unchecked and has to exist.
    static Points PointsOf(int32_t path)
    {
        Points points;
        const CMotionPath* p = Path_Get(path);
        for (int32_t i = 0; i < p->Count(); ++i)
            points.emplace_back(p->GetPoint(i).x, p->GetPoint(i).y);
        return points;
    }
    // The cells row by row: 'x' blocked, '.' free, '?' anything else.
    static std::vector<std::string> Cells(int32_t grid)
    {
        const CGrid* g = Motion_Grid_Get(grid);
        std::vector<std::string> rows;
        for (int32_t v = 0; v < g->vcells; ++v) {
            std::string row;
            for (int32_t h = 0; h < g->hcells; ++h) {
                const double cell = CallReal("mp_grid_get_cell", nullptr, {double(grid), double(h), double(v)});
                // A search that left its own marks in the grid would show up as '?', so comparing
                // the rows after a search also checks that the cells were put back.
                row += cell == -1 ? 'x' : cell == 0 ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(MotionGrids, IdsAreSlotsAndAFreedSlotIsReused)
{
    EXPECT_EQ(NewGrid(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(NewGrid(0, 0, 2, 2, 8, 8), 1);
    Call("mp_grid_destroy", nullptr, {0});
    // A missing grid, a freed one and a cell outside the grid all answer -1, the same value as a
    // blocked cell.
    EXPECT_EQ(CallReal("mp_grid_get_cell", nullptr, {0, 0, 0}), -1.0);
    EXPECT_EQ(NewGrid(0, 0, 3, 3, 8, 8), 0);
    // The freed slot 0 was taken again, so the table did not grow. Cell (2, 2) below exists only
    // in the new 3 x 3 grid, which shows that the old 2 x 2 size is gone.
    EXPECT_EQ(Motion_Grid_TableLength(), 2);
    EXPECT_EQ(CallReal("mp_grid_get_cell", nullptr, {0, 2, 2}), 0.0);
    EXPECT_EQ(CallReal("mp_grid_get_cell", nullptr, {-1, 0, 0}), -1.0);
    EXPECT_EQ(CallReal("mp_grid_get_cell", nullptr, {7, 0, 0}), -1.0);
    EXPECT_EQ(CallReal("mp_grid_get_cell", nullptr, {0, 3, 0}), -1.0);   // outside the grid
    for (const char* name : {"mp_grid_destroy", "mp_grid_clear_all", "mp_grid_draw"})
        EXPECT_TRUE(Call(name, nullptr, {9}).Is(ValueKind::Undefined)) << name;
}

TEST_F(MotionGrids, CellsAndRectanglesBlockAndFreeTheCellsTheyCover)
{
    const int32_t grid = NewGrid(0, 0, 3, 3, 10, 10);
    Call("mp_grid_add_cell", nullptr, {double(grid), 1, 2});
    Call("mp_grid_add_cell", nullptr, {double(grid), 3, 0});   // outside: nothing
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"...", "...", ".x."}));
    // Sorted, the corners are x 15..100 and y 5..12. Divided by 10 that is columns 1..10, cut to
    // 1..2, and rows 0..1.
    Call("mp_grid_add_rectangle", nullptr, {double(grid), 100, 12, 15, 5});   // corners in any order, clamped
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{".xx", ".xx", ".x."}));
    Call("mp_grid_clear_cell", nullptr, {double(grid), 2, 1});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{".xx", ".x.", ".x."}));
    Call("mp_grid_add_rectangle", nullptr, {double(grid), 0, 0, 29, 29});
    // Left of the grid, yet (-1 - 0) / 10 rounds to 0: the first column is freed.
    Call("mp_grid_clear_rectangle", nullptr, {double(grid), -10, 0, -1, 29});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{".xx", ".xx", ".xx"}));
    Call("mp_grid_clear_rectangle", nullptr, {double(grid), -30, 0, -11, 29});   // wholly left: nothing
    Call("mp_grid_clear_all", nullptr, {double(grid)});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(MotionGrids, PathsOnAnEmptyGridWithAndWithoutDiagonals)
{
    const int32_t grid = NewGrid(0, 0, 3, 3, 10, 10);
    const int32_t path = Path_Add();
    EXPECT_EQ(PathSearch(grid, path, 5, 5, 25, 25, false), 1.0);
    // The ends are the exact points asked for and the points between are cell centres. Several
    // routes have four moves; this expectation fixes the choice among them, down before right, so
    // a change in the order neighbours are tried fails here.
    EXPECT_EQ(PointsOf(path), (Points{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}}));
    EXPECT_EQ(Path_Get(path)->Kind(), PathKind::Straight);
    EXPECT_FALSE(Path_Get(path)->Closed());
    EXPECT_EQ(PathSearch(grid, path, 5, 5, 25, 25, true), 1.0);
    EXPECT_EQ(PointsOf(path), (Points{{5, 5}, {15, 15}, {25, 25}}));
    EXPECT_EQ(PathSearch(grid, path, 2, 3, 7, 8, true), 1.0);   // one cell: just the two points
    EXPECT_EQ(PointsOf(path), (Points{{2, 3}, {7, 8}}));
    EXPECT_EQ(Path_Get(path)->GetPoint(1).speed, 100.0f);
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(MotionGrids, ADiagonalNeverCutsABlockedCorner)
{
    const int32_t grid = NewGrid(0, 0, 2, 2, 10, 10);
    const int32_t path = Path_Add();
    Call("mp_grid_add_cell", nullptr, {double(grid), 1, 0});
    // The straight diagonal from cell (0, 0) to (1, 1) would brush past blocked cell (1, 0), so
    // the route goes through the centre of (0, 1) even though diagonals are allowed.
    EXPECT_EQ(PathSearch(grid, path, 5, 5, 15, 15, true), 1.0);
    EXPECT_EQ(PointsOf(path), (Points{{5, 5}, {5, 15}, {15, 15}}));
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{".x", ".."}));
}

TEST_F(MotionGrids, ARouteRoundAWallIsTheShortest)
{
    const int32_t grid = NewGrid(100, 200, 5, 5, 10, 10);
    const int32_t path = Path_Add();
    // Offsets from the grid's corner count: (120 - 100) / 10 and (129 - 100) / 10 are both 2, and
    // (239 - 200) / 10 is 3. Only row 4 stays open, so the way is four down, four right and four
    // up.
    Call("mp_grid_add_rectangle", nullptr, {double(grid), 120, 200, 129, 239});   // column 2, rows 0..3
    EXPECT_EQ(PathSearch(grid, path, 101, 201, 148, 203, false), 1.0);
    const Points route = PointsOf(path);
    ASSERT_EQ(route.size(), 13u);   // 12 moves: 11 cell centres between the two points
    EXPECT_EQ(route.front(), (std::pair<float, float>{101, 201}));
    EXPECT_EQ(route.back(), (std::pair<float, float>{148, 203}));
    // The first and last points are skipped because they are the caller's coordinates, not cell
    // centres.
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const auto [x, y] = route[i];
        EXPECT_FALSE(x == 125 && y < 240) << "through the wall at " << x << "," << y;
    }
    EXPECT_EQ(route[4], (std::pair<float, float>{105, 245}));   // down the first column first
    EXPECT_EQ(route[5], (std::pair<float, float>{115, 245}));
    EXPECT_EQ(PathSearch(grid, path, 101, 201, 148, 203, true), 1.0);
    EXPECT_LT(PointsOf(path).size(), route.size());   // diagonals shorten the way round
}

TEST_F(MotionGrids, NoRouteOrAPointOffTheGridLeavesThePathAlone)
{
    const int32_t grid = NewGrid(0, 0, 3, 3, 10, 10);
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(1, 1, 100);
    Call("mp_grid_add_rectangle", nullptr, {double(grid), 10, 0, 19, 29});   // the middle column
    struct Case {
        double xs, ys, xg, yg;
    };
    // In turn: a wall between the points, a blocked start, a blocked goal, then points off the
    // left, right and bottom edges. The start at x = -1 must be refused before dividing, since -1
    // / 10 truncates to column 0. The right edge is exclusive: 30 is already outside. The path
    // keeps its old point in each case, so it may be cleared only once a route is known.
    for (const Case& c : {Case{5, 5, 25, 5}, Case{15, 5, 25, 5}, Case{5, 5, 15, 25}, Case{-1, 5, 5, 5},
                          Case{5, 5, 30, 5}, Case{5, 30, 5, 5}}) {
        EXPECT_EQ(PathSearch(grid, path, c.xs, c.ys, c.xg, c.yg, true), 0.0) << c.xs << "," << c.ys;
        EXPECT_EQ(PointsOf(path), (Points{{1, 1}}));
        EXPECT_EQ(Cells(grid), (std::vector<std::string>{".x.", ".x.", ".x."}));
    }
    EXPECT_EQ(PathSearch(7, path, 5, 5, 5, 5, true), 0.0);   // no grid
    // A missing path is an error with an undefined result, whereas a missing grid simply answers
    // 0.
    EXPECT_TRUE(Call("mp_grid_path", nullptr, {double(grid), 9, 5, 5, 5, 5, 0}).Is(ValueKind::Undefined));
    EXPECT_TRUE(LastErrorHas("Trying to assign to a non-existing path."));
}

TEST_F(MotionGrids, ALargeOpenGridIsCrossedCornerToCorner)
{
    const int32_t grid = NewGrid(0, 0, 100, 100, 4, 4);
    const int32_t path = Path_Add();
    // Without diagonals the way takes 99 + 99 = 198 moves, hence 199 points. The two cells read
    // afterwards must be free again.
    EXPECT_EQ(PathSearch(grid, path, 1, 1, 398, 398, false), 1.0);
    const Points route = PointsOf(path);
    EXPECT_EQ(route.size(), 199u);
    EXPECT_EQ(route.back(), (std::pair<float, float>{398, 398}));
    EXPECT_EQ(Motion_Grid_GetCell(grid, 50, 50), 0);
    EXPECT_EQ(Motion_Grid_GetCell(grid, 99, 99), 0);
}

TEST_F(MotionGrids, DegenerateGridsAnswerWithoutTouchingMemory)
{
    const int32_t path = Path_Add();
    // Turning a coordinate into a column divides by the cell width, so a width of 0 has to be
    // caught first; the rectangle then blocks nothing and the search finds nothing.
    const int32_t flat = NewGrid(0, 0, 3, 3, 0, 10);   // no cell width
    Call("mp_grid_add_rectangle", nullptr, {double(flat), 0, 0, 50, 50});
    EXPECT_EQ(Motion_Grid_GetCell(flat, 0, 0), 0);
    EXPECT_EQ(PathSearch(flat, path, 0, 0, 0, 5, false), 0.0);
    // With a negative column count no cell exists: adding is ignored and reading answers -1, as
    // for a cell outside the grid.
    const int32_t negative = NewGrid(0, 0, -3, 5, 10, 10);
    Call("mp_grid_add_rectangle", nullptr, {double(negative), 0, 0, 50, 50});
    Call("mp_grid_add_cell", nullptr, {double(negative), 0, 0});
    EXPECT_EQ(Motion_Grid_GetCell(negative, 0, 0), -1);
    EXPECT_EQ(PathSearch(negative, path, 5, 5, 5, 5, false), 0.0);
    // The right edge is 2147483000 + 3 * 1000 = 2147486000, above the int32 maximum of 2147483647.
    // Computed in 32 bits it would overflow and the points would seem to lie outside. Both are in
    // column 0, so a route exists.
    const int32_t huge = NewGrid(2147483000, 0, 3, 3, 1000, 10);   // right edge past the int32 range
    EXPECT_EQ(PathSearch(huge, path, 2147483600, 5, 2147483000, 5, false), 1.0);
}

TEST(CellQueue, GrowsByDoublingAndKeepsItsOrderAcrossTheWrap)
{
    CellQueue queue;
    EXPECT_EQ(queue.Capacity(), 0u);
    for (int64_t i = 0; i < 3000; ++i)
        queue.Push(i);
    for (int64_t i = 0; i < 2500; ++i)
        ASSERT_EQ(queue.Pop(), i);
    // The ring now wraps: 500 queued from slot 2500 on; 3595 more fill it to 4095 entries.
    for (int64_t i = 3000; i < 6595; ++i)
        queue.Push(i);
    // Slots 2500..4095 hold 1596 entries and the other 2499 start again at slot 0, leaving one
    // slot unused at the same capacity.
    EXPECT_EQ(queue.Capacity(), 4096u);
    EXPECT_EQ(queue.Size(), 4095u);
    queue.Push(6595);   // full: doubles
    EXPECT_EQ(queue.Capacity(), 8192u);
    EXPECT_EQ(queue.Size(), 4096u);
    // Growing has to put the wrapped entries behind those from the end of the old ring. If the
    // slots were merely copied in place, reading on past old slot 4095 would reach empty slots
    // instead of the next entry.
    for (int64_t i = 2500; i <= 6595; ++i)
        ASSERT_EQ(queue.Pop(), i);
    EXPECT_TRUE(queue.Empty());
    queue.Push(1);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
}

// Sprite 4: a precise 16 x 16 sprite whose mask holds only its top-left pixel.
const uint8_t kCornerMask[256] = {1};
const uint8_t* const kCornerMasks[1] = {kCornerMask};

// Index 4 is answered here and all others go to the box finder, so the objects' sprite 0 keeps
// working. Resetting the output first clears whatever the caller's structure held.
bool FindSpritesWithPreciseCorner(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 4)
        return room_test::FindBoxSprite(index, out);
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 16;
    out.height = 16;
    out.box = InstanceBox{0, 0, 15, 15};
    out.precise = true;
    out.maskCount = 1;
    out.masks = kCornerMasks;
    return true;
}

TEST_F(MotionGrids, InstancesBlockTheCellsOfTheirBoxOrOfTheirMask)
{
    // The finder must be in place before an instance is switched to sprite 4. It belongs to this
    // test's own world, so it needs no putting back.
    world.sprites.find = FindSpritesWithPreciseCorner;
    CInstance* ball = Make(kBall, 5, 5);   // box 5..20: columns and rows 0..2 of 10-pixel cells
    const int32_t grid = NewGrid(0, 0, 4, 4, 10, 10);
    Call("mp_grid_add_instances", nullptr, {double(grid), kBall, 0});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"xxx.", "xxx.", "xxx.", "...."}));

    Call("mp_grid_clear_all", nullptr, {double(grid)});
    Instance_SetSprite(*ball, 4);
    Call("mp_grid_add_instances", nullptr, {double(grid), kBall, 1});
    // The last argument 1 asks for the precise test: the mask's single pixel lies at (5, 5), so
    // only cell (0, 0) is blocked. With 0 the same sprite blocks the cells of its whole box again.
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"x...", "....", "....", "...."}));
    Call("mp_grid_add_instances", nullptr, {double(grid), kBall, 0});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"xxx.", "xxx.", "xxx.", "...."}));
}

TEST_F(MotionGrids, TheTargetNamesSelfOtherAllAnIdOrAnObject)
{
    CInstance* ball = Make(kBall, 0, 0);     // cell (0, 0) of 16-pixel cells
    CInstance* wall = Make(kWall, 16, 16);   // cell (1, 1)
    CInstance* post = Make(kPost, 32, 32);   // cell (2, 2)
    const int32_t grid = NewGrid(0, 0, 3, 3, 16, 16);
    struct Case {
        double target;
        CInstance* self;
        CInstance* other;
        std::vector<std::string> cells;
    };
    // The targets are -1 for self, -2 for other and -3 for all; other values are an instance id or
    // an object index. A null other or an object that does not exist blocks nothing.
    const std::vector<Case> cases = {
        {-1, ball, wall, {"x..", "...", "..."}},
        {-2, ball, wall, {"...", ".x.", "..."}},
        {-2, ball, nullptr, {"...", "...", "..."}},
        {-3, nullptr, nullptr, {"x..", ".x.", "..x"}},
        {double(post->id), nullptr, nullptr, {"...", "...", "..x"}},
        {kWall, nullptr, nullptr, {"...", ".x.", "..."}},
        {99, nullptr, nullptr, {"...", "...", "..."}},
    };
    for (const Case& c : cases) {
        // Adding never frees a cell, so without this the marks of the previous row would remain.
        Call("mp_grid_clear_all", nullptr, {double(grid)});
        Call("mp_grid_add_instances", c.self, {double(grid), c.target, 0}, c.other);
        EXPECT_EQ(Cells(grid), c.cells) << c.target;
    }
    // An instance marked for destruction no longer blocks cells, even when it is named by its id.
    post->markedForDestruction = true;
    Call("mp_grid_clear_all", nullptr, {double(grid)});
    Call("mp_grid_add_instances", nullptr, {double(grid), double(post->id), 0});
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(MotionGrids, CopyingIntoADataStructureGridNeedsBothGridsOfTheSameSize)
{
    const int32_t grid = NewGrid(0, 0, 10, 10, 4, 4);
    Call("mp_grid_add_cell", nullptr, {double(grid), 9, 3});
    const int32_t narrow = DsGrid_Create(8, 10);
    DataStructures_Get().gridPool.Get(narrow)->SetCell(0, 0, ScriptValue::MakeReal(5));
    Call("mp_grid_to_ds_grid", nullptr, {double(grid), double(narrow)});
    // The sizes differ, 10 x 10 against 8 x 10, so nothing is copied and the 5 stays. The error is
    // recorded but does not end the run.
    EXPECT_TRUE(LastErrorHas("Error, grid sizes do not match (mp_grid_to_ds_grid) "));
    EXPECT_EQ(DataStructures_Get().gridPool.Get(narrow)->Cell(0, 0)->real, 5.0);
    EXPECT_FALSE(ErrorState_Get().endedByError);

    // Clears the recorded error so that text left by the previous call cannot satisfy the next
    // check.
    ErrorVariables_Clear();
    Call("mp_grid_to_ds_grid", nullptr, {double(grid + 1), double(narrow)});
    EXPECT_TRUE(LastErrorHas("Invalid source or destination grid"));
    ErrorVariables_Clear();
    Call("mp_grid_to_ds_grid", nullptr, {double(grid), 99});
    EXPECT_TRUE(LastErrorHas("Invalid source or destination grid"));

    const int32_t same = DsGrid_Create(10, 10);
    DataStructures_Get().gridPool.Get(same)->SetCell(4, 4, ScriptValue::MakeReal(7));
    ErrorVariables_Clear();
    Call("mp_grid_to_ds_grid", nullptr, {double(grid)});   // registered with one argument: reads two
    EXPECT_EQ(DataStructures_Get().gridPool.Get(same)->Cell(4, 4)->real, 7.0);
    EXPECT_FALSE(Error_Occurred());
    Call("mp_grid_to_ds_grid", nullptr, {double(grid), double(same)});
    // The copy overwrites the whole target: blocked becomes -1, free becomes 0, and the 7 is lost.
    // Checking (3, 9) as well as (9, 3) would reveal swapped columns and rows.
    EXPECT_EQ(DataStructures_Get().gridPool.Get(same)->Cell(9, 3)->real, -1.0);
    EXPECT_EQ(DataStructures_Get().gridPool.Get(same)->Cell(4, 4)->real, 0.0);
    EXPECT_EQ(DataStructures_Get().gridPool.Get(same)->Cell(3, 9)->real, 0.0);
    EXPECT_FALSE(Error_Occurred());
}

struct Drawn {
    float x1, y1, x2, y2;
    uint32_t colour;
    bool operator==(const Drawn&) const = default;
};

// Static storage is needed because a class local to a test cannot use that test's automatic
// variables. The list outlives the test, so it must be cleared before recording.
std::vector<Drawn>& DrawnRectangles()
{
    static std::vector<Drawn> drawn;
    return drawn;
}

TEST_F(MotionGrids, DrawingFillsEachCellRedWhenBlockedAndGreenWhenFree)
{
    const int32_t grid = NewGrid(10, 20, 2, 1, 8, 6);
    Call("mp_grid_add_cell", nullptr, {double(grid), 1, 0});
    Call("mp_grid_draw", nullptr, {double(grid)});   // no drawer: nothing, no crash
    DrawnRectangles().clear();
    struct Recorder final : GridDrawingService {
        void FillRectangle(float x1, float y1, float x2, float y2, uint32_t colour) override
        {
            DrawnRectangles().push_back({x1, y1, x2, y2, colour});
        }
    } recorder;
    GridDrawing.Install(&recorder);
    Call("mp_grid_draw", nullptr, {double(grid)});
    // Cell 0 spans x 10..10 + 8 and y 20..20 + 6, and cell 1 starts at 18, so neighbours share an
    // edge coordinate. Red sits in the lowest byte of the colour. The order, left to right, is
    // part of the comparison.
    EXPECT_EQ(DrawnRectangles(), (std::vector<Drawn>{{10, 20, 18, 26, 0x008000}, {18, 20, 26, 26, 0x0000FF}}));
}

}  // namespace
