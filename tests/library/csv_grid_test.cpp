#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "builtin_call_fixture.h"
#include "core/allocation_watch.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/memory_manager.h"
#include "core/text_routines.h"
#include "io/file_test_support.h"
#include "library/csv_grid.h"

namespace {

using namespace ds_test;

class CsvGridTest : public BuiltinCallTest {
protected:
    // Splits the text into lines as the CSV loader does and fills grid `index` with them.
    static bool Fill(const std::string& csv, int32_t index)
    {
        std::vector<char> text(csv.begin(), csv.end());
        text.push_back('\0');
        const int lineCount = Text_CountLineBreaks(text.data()) + 1;
        char** lines = Text_SplitLines(text.data(), lineCount);
        const bool filled = CSV_FillGridRows(lines, lineCount, index);
        MemFree(lines);
        return filled;
    }
    static std::string Cell(int32_t index, int32_t x, int32_t y)
    {
        const ScriptValue* cell = DataStructures_Get().gridPool.Get(index)->Cell(x, y);
        EXPECT_TRUE(cell->Is(ValueKind::String)) << x << "," << y << " holds kind " << cell->Kind();
        return TextOf(*cell);
    }
};

TEST_F(CsvGridTest, QuotingOfOneLine)
{
    // The cells listed are the line's fields; the columns after them keep the initial value.
    const struct {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"1,2.5,", {"1", "2.5", ""}},                  // numbers stay text
        {"\"x,y\",z", {"x,y", "z"}},                   // a quoted comma is text
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}}, // a pair inside gives one quote
        {"ab\"c,d", {"abc", "d"}},                     // a lone stray quote is dropped
        {"a\"b\"c\"d", {"ab\"cd"}},                    // strays dropped and kept by turns
        {"a\"\"b,\"\"\"\"", {"a\"b", "\""}},           // pairs in and out of quoted parts
        {"x\",y\"", {"x", "y\""}},                     // the turns run along the whole line
        {"\"\",x", {"", "x"}},                         // an empty quoted field
        {"\"x,\"y\",z", {"x,y", "z"}},                 // a quote after a quoted comma is stray
        {"\"open,never closed", {"open,never closed"}},
        {"\"a\"\",b\"", {"a", "b\""}},                 // a quote before a comma closes
        {"p,q,r,s", {"p", "q", "r"}},                  // the fourth field is dropped
    };
    for (const auto& c : cases) {
        const int32_t g = DsGrid_Create(3, 1);
        ASSERT_TRUE(Fill(c.line, g)) << c.line;
        for (int32_t x = 0; x < 3; ++x) {
            if (size_t(x) < c.cells.size())
                EXPECT_EQ(Cell(g, x, 0), c.cells[size_t(x)]) << c.line << " column " << x;
            else
                EXPECT_TRUE(DataStructures_Get().gridPool.Get(g)->Cell(x, 0)->Is(ValueKind::Real)) << c.line << " column " << x;
        }
    }
}

TEST_F(CsvGridTest, LinesBeyondTheGridAndEmptyLines)
{
    const int32_t g = DsGrid_Create(2, 2);
    ASSERT_TRUE(Fill("a,b,c,d\n\ne,f", g));
    EXPECT_EQ(Cell(g, 0, 0), "a");
    EXPECT_EQ(Cell(g, 1, 0), "b");
    // The empty second line leaves its row as it was; the third line has no row.
    EXPECT_TRUE(DataStructures_Get().gridPool.Get(g)->Cell(0, 1)->Is(ValueKind::Real));
    CDS_Grid& grid = *DataStructures_Get().gridPool.Get(g);
    CSV_SetGridCell(&grid, 2, 0, "outside");
    CSV_SetGridCell(&grid, -1, 0, "outside");
    CSV_SetGridCell(&grid, 0, 2, "outside");
    CSV_SetGridCell(&grid, 0, 0, nullptr);
    CSV_SetGridCell(nullptr, 0, 0, "nowhere");
    EXPECT_EQ(Cell(g, 0, 0), "a");
}

TEST_F(CsvGridTest, RefusesMissingLinesAndDeadGrids)
{
    EXPECT_FALSE(CSV_FillGridRows(nullptr, 1, DsGrid_Create(1, 1)));
    EXPECT_FALSE(Fill("a", 7));
    EXPECT_FALSE(Fill("a", -1));
    const int32_t g = DsGrid_Create(1, 1);
    DataStructures_Get().gridPool.Destroy(g);
    EXPECT_FALSE(Fill("a", g));
}

// load_csv over files in a save area and a game folder of the test's own.
class CsvLoadTest : public CsvGridTest, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        CsvGridTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_IdFromName("load_csv", id))
            Csv_RegisterBuiltins();
        Make();
    }
    void TearDown() override
    {
        Remove();
        CsvGridTest::TearDown();
    }
    static void ExpectSize(int32_t g, int32_t width, int32_t height, const char* what)
    {
        ASSERT_GE(g, 0) << what;
        EXPECT_EQ(DataStructures_Get().gridPool.Get(g)->Width(), width) << what;
        EXPECT_EQ(DataStructures_Get().gridPool.Get(g)->Height(), height) << what;
    }
};

TEST_F(CsvLoadTest, GridSizeFromFirstLineAndLineCount)
{
    const struct {
        const char* text;
        int32_t width, height;
    } cases[] = {
        {"a,b\nc,d", 2, 2},          // no final line end
        {"a,b\r\nc,d\r\n", 2, 2},    // CR LF, final line end
        {"a,b\rc,d\r", 2, 2},        // CR alone
        {"\"x,y\",z\n1", 2, 2},      // the first line's quoted comma is not a separator
        {"a\nb,c,d\n", 1, 2},        // the first line decides the width
        {"\n\na,b", 1, 3},           // an empty first line is one empty field
        {"a,b\n\n\nc", 2, 4},        // empty lines are rows
    };
    for (const auto& c : cases) {
        file_test::WriteFile(save / "t.csv", c.text);
        const int32_t g = CSV_LoadToGrid("t.csv");
        ExpectSize(g, c.width, c.height, c.text);
        if (g >= 0)
            DataStructures_Get().gridPool.Destroy(g);
    }
}

// Every cell of the grid is allocated: a file whose first line is far wider than the rest could
// ask for billions of cells from a few kilobytes. Such a grid is refused; a wide header over many
// short rows within the bound loads.
TEST_F(CsvLoadTest, AGridTheFileCannotFillIsRefused)
{
    const std::string wide = std::string(100000, ',') + "\n" + std::string(50000, '\n');
    file_test::WriteFile(save / "wide.csv", wide);
    {
        allocation_test::LargestAllocation largest;
        EXPECT_EQ(CSV_LoadToGrid("wide.csv"), -1);
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LT(largest.Bytes(), size_t(8) << 20);
        }
    }
    EXPECT_EQ(DataStructures_Get().gridPool.Count(), 0);

    std::string header = "a,b,c,d,e,f,g,h,i,j";
    for (int row = 0; row < 5000; ++row) header += "\nx";
    file_test::WriteFile(save / "tall.csv", header);
    const int32_t g = CSV_LoadToGrid("tall.csv");
    ExpectSize(g, 10, 5001, "a wide header over short rows");
    EXPECT_EQ(Cell(g, 9, 0), "j");
    EXPECT_EQ(Cell(g, 0, 5000), "x");
}

// The grid's size is weighed against the cells the lines fill, not the file's bytes: 14 commas over
// 4 MiB of empty lines would be a grid of 15 x 4,194,305 cells (1 GB) that the file leaves empty
// (over 100 MiB of them, 24 GB). It is refused with no allocation larger than the file itself; a
// first line as wide over rows that fill it loads.
TEST_F(CsvLoadTest, ATallFileOfEmptyLinesIsRefusedWithoutSizingItsGrid)
{
    constexpr size_t kNewlines = size_t(4) << 20;
    {
        std::string tall = std::string(14, ',');
        tall.append(kNewlines, '\n');
        tall += "x";
        file_test::WriteFile(save / "tall.csv", tall);
    }
    {
        allocation_test::LargestAllocation largest;
        EXPECT_EQ(CSV_LoadToGrid("tall.csv"), -1);
        if (allocation_test::LargestAllocation::Available()) {
            EXPECT_LE(largest.Bytes(), 14 + kNewlines + 2);
        }
    }
    EXPECT_EQ(DataStructures_Get().gridPool.Count(), 0);
    std::filesystem::remove(save / "tall.csv");

    std::string filled = std::string(14, ',');
    for (int row = 0; row < 20000; ++row) filled += "\n" + std::to_string(row) + ",a,b";
    file_test::WriteFile(save / "filled.csv", filled);
    const int32_t g = CSV_LoadToGrid("filled.csv");
    ExpectSize(g, 15, 20001, "15 columns over rows of 3 fields");
    EXPECT_EQ(Cell(g, 0, 20000), "19999");
    EXPECT_EQ(Cell(g, 2, 1), "b");
}

// A list under a wide header, one value a row, fills few of its cells but makes a grid of a few
// megabytes: it loads.
TEST_F(CsvLoadTest, AListOfOneValueARowUnderAWideHeaderLoads)
{
    std::string list = "c0";
    for (int column = 1; column < 20; ++column) list += ",c" + std::to_string(column);
    for (int row = 0; row < 20000; ++row) list += "\n" + std::to_string(row);
    file_test::WriteFile(save / "list.csv", list);
    const int32_t g = CSV_LoadToGrid("list.csv");
    ASSERT_GE(g, 0) << "refused";
    ExpectSize(g, 20, 20001, "20 columns over rows of one field");
    EXPECT_EQ(Cell(g, 19, 0), "c19");
    EXPECT_EQ(Cell(g, 0, 20000), "19999");
    EXPECT_TRUE(DataStructures_Get().gridPool.Get(g)->Cell(1, 20000)->Is(ValueKind::Real)) << "a short row keeps the initial value";
}

TEST_F(CsvLoadTest, LoadCsvFillsCellsFromTheSaveAreaFirst)
{
    file_test::WriteFile(game / "data.csv", "game,copy");
    Held name("data.csv");
    const int32_t fromGame = int32_t(CallReal("load_csv", {*name}));
    ExpectSize(fromGame, 2, 1, "game copy");
    EXPECT_EQ(Cell(fromGame, 0, 0), "game");

    file_test::WriteFile(save / "data.csv", "a,\"b,c\"\r\nd,e,f\r\ng");
    const int32_t g = int32_t(CallReal("load_csv", {*name}));
    ExpectSize(g, 2, 3, "save copy");
    EXPECT_NE(g, fromGame);
    EXPECT_EQ(Cell(g, 0, 0), "a");
    EXPECT_EQ(Cell(g, 1, 0), "b,c");
    EXPECT_EQ(Cell(g, 0, 1), "d");
    EXPECT_EQ(Cell(g, 1, 1), "e");
    EXPECT_EQ(Cell(g, 0, 2), "g");
    EXPECT_TRUE(DataStructures_Get().gridPool.Get(g)->Cell(1, 2)->Is(ValueKind::Real)) << "a short row keeps the initial value";
}

TEST_F(CsvLoadTest, MissingEmptyRefusedAndNonStringNamesGiveMinusOne)
{
    file_test::WriteFile(save / "empty.csv", "");
    file_test::WriteFile(save / "zero.csv", std::string("\0a,b", 4));
    file_test::WriteFile(root / "outside.csv", "a,b");
    for (const char* text : {"missing.csv", "empty.csv", "zero.csv", "../../outside.csv", "/etc/passwd"}) {
        Held name(text);
        EXPECT_EQ(CallReal("load_csv", {*name}), -1) << text;
    }
    EXPECT_EQ(DataStructures_Get().gridPool.Count(), 0) << "no grid is made for a refused file";
    ErrorVariables_Clear();
    EXPECT_EQ(CallReal("load_csv", {Real(3)}), -1);
    EXPECT_NE(Error_LastText().find("load_csv - parameter should be a filename"), std::string::npos);
}

TEST_F(CsvLoadTest, TheRowCarriesTheFlagByteOne)
{
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_IdFromName("load_csv", id));
    const BuiltinFunction* row = Code_Function_Row(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->flags, 1);
    EXPECT_EQ(row->argumentCount, 1);
}

}  // namespace
